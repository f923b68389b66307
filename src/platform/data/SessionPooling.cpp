// What stands between the program and its server: asked at every connection the program opens or
// reopens, and again wherever the server connection behind one is found changed.
#include "platform/data/Database.h"

#include "platform/data/ServerQuestion.h"

#include <QDebug>
#include <QElapsedTimer>

#include <algorithm>
#include <thread>

namespace platform {

namespace {

constexpr const char* kOwnProcess = "SELECT pg_backend_pid()";
// Enough rounds for a pooler to show itself whether it hands out its server connections last
// used first or in turn (server_round_robin): with one or two of them the second connection's
// unit meets the program's, with more the program's answers come from another one.
constexpr int kRounds = 3;
// The second connection's whole conversation, connecting included: one that cannot even log in by
// then (a link that carries nothing) tells nothing.
constexpr std::chrono::seconds kSecondConnection { 3 };
// How long the second connection's unit may wait for a server connection before it counts as kept
// waiting: a few of the program's own round trips, so that a busy machine's slow answer is not
// taken for a wait, yet a full pool costs the question no more than a moment.
std::chrono::milliseconds momentAfter(qint64 roundTripNs)
{
    return std::clamp(std::chrono::milliseconds(roundTripNs * 5 / 1000000), std::chrono::milliseconds(100),
        std::chrono::milliseconds(200));
}
// Times the program's connection is answered while the second connection's unit still waits, a
// moment before and a moment after: a full pool then costs the question two moments and a round trip.
constexpr int kAnsweredWhileWaiting = 1;
// Between two questions that could not tell, before anything is written.
constexpr std::chrono::milliseconds kAskAgainAfter { 250 };

} // namespace

Database::SessionVerdict Database::askSessionKept()
{
    // The server process behind the program's connection, asked outside any unit: a pooler that
    // keeps the session for it gives the same one every time, and to nobody else meanwhile.
    const auto ownProcess = [this] { return executeControl(QString::fromLatin1(kOwnProcess)).toLongLong(); };
    QElapsedTimer roundTrip;
    roundTrip.start();
    const qint64 own = ownProcess();
    const std::chrono::milliseconds moment = momentAfter(roundTrip.nsecsElapsed());
    // A second connection opens a unit and asks the same. One refused (the pooler's limit of
    // clients), or that cannot log in, tells nothing.
    ServerConversation other(m_settings, std::min<std::chrono::milliseconds>(kSecondConnection, m_settings.clerkWait()));
    if (!other.connected()) {
        qInfo().noquote() << "the pooler's mode could not be asked: a second connection was not taken";
        return SessionVerdict::Untold;
    }
    // A question of the second connection's that went unanswered tells nothing; one refused does:
    // a pooler in statement mode refuses a unit of several statements outright.
    const auto unanswered = [&other] { return other.timedOut() ? SessionVerdict::Untold : SessionVerdict::NotKept; };
    bool unitOpen = false;
    for (int round = 0; round < kRounds; ++round) {
        if (ownProcess() != own)
            return SessionVerdict::NotKept;
        if (unitOpen && !other.ask("COMMIT"))
            return unanswered();
        if (!other.send("BEGIN"))
            return SessionVerdict::Untold;
        std::optional<AnsweredRow> begun = other.answer(moment);
        // Kept waiting for a server connection, as a full pool keeps it: the program's connection is
        // asked meanwhile. Only a pooler that keeps the program's server connection for it answers
        // it while another client waits for one: one that hands them out per transaction gives a
        // connection set free to the client that has waited longest.
        for (int answered = 0; !begun && other.waiting(); ++answered) {
            if (answered == kAnsweredWhileWaiting) {
                qInfo().noquote() << "the pool has no server connection free: the program's own stays its own";
                return SessionVerdict::Kept;
            }
            if (ownProcess() != own)
                return SessionVerdict::NotKept;
            begun = other.answer(moment);
        }
        if (!begun)
            return unanswered();
        unitOpen = true;
        const std::optional<AnsweredRow> theirs = other.ask(kOwnProcess);
        if (!theirs)
            return unanswered();
        if (!theirs->isEmpty() && theirs->first() && theirs->first()->toLongLong() == own)
            return SessionVerdict::NotKept;
    }
    return SessionVerdict::Kept;
}

void Database::checkSessionAtOpening()
{
    m_sessionVerdict = askSessionKept();
    if (m_sessionVerdict == SessionVerdict::NotKept)
        notInSessionMode();
}

void Database::sessionChanged(bool writes)
{
    checkSessionAtOpening();
    if (writes)
        requireSessionKept();
}

void Database::requireSessionKept()
{
    if (engine() != Engine::Postgres || m_sessionVerdict != SessionVerdict::Untold)
        return;
    reopenIfLost();
    QElapsedTimer asking;
    asking.start();
    for (;;) {
        checkSessionAtOpening();
        if (m_sessionVerdict == SessionVerdict::Kept)
            return;
        // Still untold: whatever keeps the second connection out (a full pool, the pooler's limit
        // of clients) leaves no connection free.
        if (asking.elapsed() + kAskAgainAfter.count() >= qint64(m_settings.statementTimeoutSeconds) * 1000)
            throw DatabaseError::usage(DatabaseError::sentence(DatabaseFailure::NoFreeConnection)).as(DatabaseFailure::NoFreeConnection);
        std::this_thread::sleep_for(kAskAgainAfter);
    }
}

void Database::notInSessionMode()
{
    qWarning().noquote() << "a connection pooler hands the session's units to other server connections: the connection is closed";
    closeServerConnection();
    m_lost = true;
    throw DatabaseError::usage(DatabaseError::sentence(DatabaseFailure::PoolerNotInSessionMode)).as(DatabaseFailure::PoolerNotInSessionMode);
}

} // namespace platform
