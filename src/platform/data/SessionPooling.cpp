// What stands between the program and its server, asked behind a pooler only where the program is
// about to take state that outlives a unit (the upgrade's lock): everything else proves the session
// on its own connection, in the message that carries it, and needs no second connection.
//
// The question rests on what a pooler does with a notification. The program's connection listens
// on a channel of its own session, and a second, short connection notifies it. The server sends a
// notification to the server connection that listens as soon as that one is idle, and before the
// answer to any statement it runs. A pooler that keeps the server connection for its client (a
// server, a pooler in session mode) passes it on at once. One that hands its server connections
// out per transaction or statement has that server connection back in its pool while the program
// sends nothing, and a notification that comes to a server connection no client holds is dropped
// (PgBouncer: "got packet 'A' from server when not linked"). So the notification reaching the
// program while it sent nothing proves the session kept, whatever other clients do meanwhile;
// nothing else does.
#include "platform/data/Database.h"

#include "platform/data/LibPq.h"
#include "platform/data/PostgresConnect.h"
#include "platform/data/PostgresStatement.h"
#include "platform/data/ServerQuestion.h"

#include <QDebug>
#include <QElapsedTimer>

#include <algorithm>

namespace platform {

namespace {

constexpr const char* kOwnProcess = "SELECT pg_backend_pid()";
// The second connection's notification, and the server process it ran on.
constexpr const char* kNotify = "SELECT pg_backend_pid(), pg_notify($1, '')";
// The second connection's whole conversation, connecting included: one that cannot even log in by
// then (a link that carries nothing) tells nothing.
constexpr std::chrono::seconds kSecondConnection { 3 };
// How long the notification is awaited while the program sends nothing, once the moment passed
// and the question still could not tell: a server process that was not given the processor for
// that long on a busy machine is still heard.
constexpr std::chrono::seconds kNotificationWait { 2 };
// How long the second connection may wait for a server connection before it counts as kept
// waiting, and the notification is awaited before the program asks on its own: a few of the
// program's own round trips, so that a busy machine's slow answer is not taken for a wait, yet a
// full pool costs the question no more than a moment.
std::chrono::milliseconds momentAfter(qint64 roundTripNs)
{
    return std::clamp(std::chrono::milliseconds(roundTripNs * 5 / 1000000), std::chrono::milliseconds(100),
        std::chrono::milliseconds(200));
}

// Whether the notification on `channel` has come to the connection (read off it by now).
bool notified(PGconn* connection, const QByteArray& channel)
{
    bool heard = false;
    while (PGnotify* notification = PQnotifies(connection)) {
        heard = heard || channel == notification->relname;
        PQfreemem(notification);
    }
    return heard;
}

// Awaits the notification on `channel` until `until`, sending nothing.
bool awaitNotification(PGconn* connection, const QByteArray& channel, postgres_connect::Clock::time_point until)
{
    for (;;) {
        if (!PQconsumeInput(connection))
            return false;
        if (notified(connection, channel))
            return true;
        if (!postgres_connect::awaitSocket(PQsocket(connection), true, until))
            return false;
    }
}

} // namespace

Database::SessionVerdict Database::askSessionKept()
{
    const QByteArray channel = "quintara_" + m_session->token;
    const SessionVerdict verdict = askSessionKept(channel);
    // The listening outlives the question: let go where the session proves itself, so that none is
    // left on a server connection other clients are handed; elsewhere nothing runs.
    try {
        if (serverStands() && !m_lost)
            (void)executeControl(QString::fromLatin1(m_session->proof) + QStringLiteral("; UNLISTEN ") + QString::fromLatin1(channel));
    } catch (const DatabaseError& error) {
        qInfo().noquote() << "the question's listening was not let go here:" << error.reason();
    }
    return verdict;
}

Database::SessionVerdict Database::askSessionKept(const QByteArray& channel)
{
    using postgres_connect::Clock;
    // The program's connection listens, and says which server process it is on, outside any unit.
    QElapsedTimer roundTrip;
    roundTrip.start();
    // The listening proves the session first, in the same message: it is taken only on the program's
    // own server connection.
    qint64 listener = 0;
    outsideUnit([&] {
        listener = executeControl(QStringLiteral("%1; LISTEN %2; %3")
                                      .arg(QString::fromLatin1(m_session->proof), QString::fromLatin1(channel), QLatin1String(kOwnProcess)))
                       .toLongLong();
    });
    const std::chrono::milliseconds moment = momentAfter(roundTrip.nsecsElapsed());
    PGconn* const own = serverConnection();
    (void)notified(own, channel);
    ServerConversation other(m_settings, std::min<std::chrono::milliseconds>(kSecondConnection, m_settings.clerkWait()));
    if (!other.connected()) {
        qInfo().noquote() << "the pooler's mode could not be asked: a second connection was not taken";
        return SessionVerdict::Untold;
    }
    const auto notify = [&]() -> std::optional<SessionVerdict> {
        if (!other.send(kNotify, {channel}))
            return SessionVerdict::Untold;
        std::optional<AnsweredRow> sent = other.answer(moment);
        // Kept waiting for a server connection, as a full pool keeps it: the program's connection is
        // asked meanwhile. Only a pooler that keeps the program's server connection for it answers
        // it while another client waits for one: one that hands them out per transaction gives a
        // connection set free to the client that has waited longest.
        if (!sent && other.waiting()) {
            if (executeControl(QLatin1String(kOwnProcess)).toLongLong() != listener)
                return SessionVerdict::NotKept;
            sent = other.answer(moment);
            if (!sent && other.waiting()) {
                qInfo().noquote() << "the pool has no server connection free: the program's own stays its own";
                return SessionVerdict::Kept;
            }
        }
        // Refused, or never answered: nothing told.
        if (!sent || sent->isEmpty() || !sent->first())
            return SessionVerdict::Untold;
        // The notification ran on the server connection that listens: the program's was handed on.
        if (sent->first()->toLongLong() == listener)
            return SessionVerdict::NotKept;
        return std::nullopt;
    };
    if (const std::optional<SessionVerdict> told = notify())
        return *told;
    // Heard while the program sent nothing: its server connection stayed its own.
    if (awaitNotification(own, channel, Clock::now() + moment))
        return SessionVerdict::Kept;
    // Not yet heard: the program asks which server process it is on. A server connection that keeps
    // the session is the same one, and has sent the notification before this answer.
    const qint64 now = executeControl(QLatin1String(kOwnProcess)).toLongLong();
    const bool heardWithAnswer = notified(own, channel);
    if (now != listener || !heardWithAnswer)
        return SessionVerdict::NotKept;
    // Heard only with the answer, on the listening server process: a pooler could have handed it to
    // the program for that statement. Asked once more, the program sending nothing meanwhile.
    if (const std::optional<SessionVerdict> told = notify())
        return *told;
    return awaitNotification(own, channel, Clock::now() + kNotificationWait) ? SessionVerdict::Kept : SessionVerdict::NotKept;
}

void Database::requireSessionKept()
{
    // Nothing between: the session is the server's own, and no second connection is needed.
    if (engine() != Engine::Postgres || m_directLink)
        return;
    switch (askSessionKept()) {
    case SessionVerdict::Kept:
        return;
    case SessionVerdict::NotKept:
        notInSessionMode();
    case SessionVerdict::Untold:
        break;
    }
    // Whatever keeps the second connection out (a full pool, the pooler's limit of clients, the
    // server's) leaves the mode untold: said at once, never waited out, nothing taken.
    qInfo().noquote() << "the pooler's mode could not be asked: nothing that outlives a unit is taken";
    throw DatabaseError::usage(DatabaseError::sentence(DatabaseFailure::PoolerModeUntold)).as(DatabaseFailure::PoolerModeUntold);
}

void Database::sessionNotFound(int process, bool unitOpen)
{
    // A session the program holds never loses its mark: the server connection is another's (a
    // pooler that hands units out), or another hand reset the session. Nothing of the program's is
    // set again there; a mark found there is taken off, in the message that ends the unit.
    qInfo().noquote() << "the session's mark was not found on the server process that answered:" << process;
    try {
        (void)executeControl((unitOpen ? QStringLiteral("ROLLBACK; ") : QString()) + QLatin1String(kMarkTakenOff));
    } catch (const DatabaseError& error) {
        qInfo().noquote() << "the mark found there was not taken off:" << error.reason();
    }
    notInSessionMode();
}

void Database::requireSessionKeptAgain()
{
    if (!m_directLink && askSessionKept() != SessionVerdict::Kept)
        notInSessionMode();
    m_sessionsHandedOut = false;
}

void Database::notInSessionMode()
{
    m_sessionsHandedOut = true;
    qWarning().noquote() << "a connection pooler hands the session's units to other server connections: the connection is closed";
    closeServerConnection();
    m_lost = true;
    throw DatabaseError::usage(DatabaseError::sentence(DatabaseFailure::PoolerNotInSessionMode)).as(DatabaseFailure::PoolerNotInSessionMode);
}

} // namespace platform
