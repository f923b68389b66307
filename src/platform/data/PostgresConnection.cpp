#include "platform/data/PostgresConnection.h"

#include "platform/data/ConnectRefusal.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/DirectLink.h"
#include "platform/data/LibPq.h"
#include "platform/data/PostgresCancel.h"
#include "platform/data/PostgresConnect.h"
#include "platform/data/PostgresSessionOptions.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <mutex>
#include <optional>

namespace platform {

namespace {

using postgres_connect::Clock;
using postgres_connect::Connecting;

// The driver's part of a failure to connect, for the log: the server's or libpq's words say why.
const QString kUnableToConnect = QStringLiteral("Unable to connect");

// libpq's words for a connection the server refused: its code taken out
// of the text the server sent at length (the code is in no other place while the connection is
// made), and the place in the server's source left out.
DatabaseError refusal(PGconn* connection)
{
    const QString told = connection ? QString::fromUtf8(PQerrorMessage(connection)) : QString();
    static const QRegularExpression codeAfterSeverity(QStringLiteral("([A-ZÀ-Ý]+):\\s+([0-9A-Z]{5}):\\s+"));
    QString code;
    QStringList lines;
    for (QString line : told.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("LOCATION:")))
            continue;
        if (const QRegularExpressionMatch m = codeAfterSeverity.match(line); m.hasMatch()) {
            if (code.isEmpty())
                code = m.captured(2);
            line.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + QStringLiteral(":  "));
        }
        lines << line;
    }
    // The server asked for a password the settings do not give: libpq refuses on its own, without
    // a code, what the server would have refused as a wrong password.
    if (code.isEmpty() && connection && PQconnectionNeedsPassword(connection))
        code = QStringLiteral("28P01");
    return DatabaseError(code, kUnableToConnect, lines.join(QLatin1Char('\n')));
}

// The failure of the first statement, or none: the first failure among its results, else the
// link's own. The first row of its last answer goes to `lastRow`.
std::optional<DatabaseError> firstFailure(PGconn* connection, const QByteArray& first, AnsweredRow* lastRow = nullptr)
{
    std::optional<DatabaseError> failed;
    bool answered = false;
    while (PGresult* result = PQgetResult(connection)) {
        answered = true;
        const ExecStatusType status = PQresultStatus(result);
        if (!failed && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            failed = DatabaseError(QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE)), QString(),
                QString::fromUtf8(PQresultErrorMessage(result)).trimmed(), QString::fromUtf8(first));
        if (lastRow) {
            lastRow->clear();
            for (int column = 0; PQntuples(result) > 0 && column < PQnfields(result); ++column)
                lastRow->append(PQgetisnull(result, 0, column) ? std::nullopt : std::optional<QByteArray>(PQgetvalue(result, 0, column)));
        }
        PQclear(result);
    }
    if (!answered || PQstatus(connection) != CONNECTION_OK) {
        // A failure without the server's code on a connection that is gone: the link's own.
        if (failed && failed->nativeCode().isEmpty())
            failed = failed->as(DatabaseFailure::ConnectionLost);
        if (!failed)
            failed = DatabaseError(QString(), kUnableToConnect,
                QString::fromUtf8(PQerrorMessage(connection)).trimmed(), QString::fromUtf8(first))
                         .as(DatabaseFailure::ConnectionLost);
    }
    return failed;
}

// How long before the end of the opening's wait its first statement, still unanswered, is asked to
// stop: time for the request and the server's answer to it, within the wait.
std::chrono::milliseconds stopRequestLead(std::chrono::milliseconds wait)
{
    return std::min(wait / 4, std::chrono::milliseconds(1500));
}

// The connections open now (libpq::openConnections).
std::mutex openMutex;
std::vector<PGconn*> openNow;

} // namespace

std::vector<PGconn*> libpq::openConnections()
{
    const std::lock_guard lock(openMutex);
    return openNow;
}

PostgresConnection::PostgresConnection(PGconn* connection)
    : m_connection(connection)
{
    if (!m_connection)
        return;
    const std::lock_guard lock(openMutex);
    openNow.push_back(m_connection);
}

PostgresConnection::~PostgresConnection()
{
    if (!m_connection)
        return;
    {
        const std::lock_guard lock(openMutex);
        std::erase(openNow, m_connection);
    }
    PQfinish(m_connection);
}

bool PostgresConnection::stands() const
{
    return m_connection && PQstatus(m_connection) == CONNECTION_OK;
}

PostgresConnection::Closing PostgresConnection::closingFound()
{
    // Each read takes what came, up to the end: last words in one read, the end met in the next; an
    // end that came alone is met by the first. On a link that stands each read finds nothing and
    // returns at once.
    for (int read = 0; read < 3 && stands(); ++read) {
        if (!PQconsumeInput(m_connection))
            return read == 0 ? Closing::Silent : Closing::AfterLastWords;
    }
    return stands() ? Closing::None : Closing::Silent;
}

std::unique_ptr<PostgresConnection> PostgresConnection::open(const ConnectionSettings& settings, const QByteArray& first,
    std::chrono::milliseconds wait)
{
    const Clock::time_point until = Clock::now() + wait;
    const postgres_connect::Words words(settings, std::min<std::chrono::milliseconds>(wait, std::chrono::seconds(settings.connectTimeoutSeconds)),
        postgresConnectOptions(settings));
    std::unique_ptr<PostgresConnection> opened(new PostgresConnection(PQconnectStartParams(words.keywords(), words.values(), 0)));
    PGconn* const connection = opened->m_connection;
    if (!connection)
        throw DatabaseError::usage(QStringLiteral("Não há memória para a conexão com o banco de dados PostgreSQL."));
    // A refusal's code comes only in the long form of the server's words.
    PQsetErrorVerbosity(connection, PQERRORS_VERBOSE);
    const Clock::time_point connectUntil = std::min(until, Clock::now() + std::chrono::seconds(std::max(settings.connectTimeoutSeconds, 2)));
    switch (postgres_connect::connectBy(connection, connectUntil)) {
    case Connecting::Refused: {
        // The server's limit of connections, the login's, or a pooler's pause after a log-in the
        // server refused it, is told as that (refusedAs); any other refusal in the server's own words.
        const DatabaseError refused = refusal(connection);
        throw refused.as(refusedAs(refused));
    }
    case Connecting::NotInTime:
        throw DatabaseError(QString(), kUnableToConnect,
            QStringLiteral("the server did not take the connection within %1 ms").arg(wait.count()))
            .as(DatabaseFailure::ServerUnreachable);
    case Connecting::Done:
        break;
    }
    PQsetErrorVerbosity(connection, PQERRORS_DEFAULT);
    // The first statement waits for whatever runs it: a server connection a pooler hands out only
    // once one is free, or the server itself. Near the end of the wait it is asked to stop: a server
    // running it stops it and says so, while a pooler still waiting for a free server connection
    // drops the request without a word. Only that silence, where a pooler answered the log-in, is a
    // pool with no free connection; elsewhere it is the server not answering.
    const auto notAnswered = [&] {
        return DatabaseError(QString(), kUnableToConnect,
            QStringLiteral("the server took the connection but gave it nothing to run on within %1 ms").arg(wait.count()),
            QString::fromUtf8(first))
            .as(direct_link::keyOfAPooler(connection) ? DatabaseFailure::NoFreeConnection : DatabaseFailure::ServerUnreachable);
    };
    const auto notRun = [&](const QString& why) {
        return DatabaseError(QString(), kUnableToConnect,
            QStringLiteral("the server took the connection but did not run its first statement within %1 ms: %2").arg(wait.count()).arg(why),
            QString::fromUtf8(first))
            .as(DatabaseFailure::ServerUnreachable);
    };
    if (PQsetnonblocking(connection, 1) != 0 || !PQsendQuery(connection, first.constData()))
        throw firstFailure(connection, first).value_or(notAnswered());
    for (int left = PQflush(connection); left != 0; left = PQflush(connection)) {
        if (left < 0)
            throw firstFailure(connection, first).value_or(notAnswered());
        if (!postgres_connect::awaitSocket(PQsocket(connection), false, until))
            throw notAnswered();
    }
    const Clock::time_point askToStopAt = until - stopRequestLead(wait);
    bool stopAsked = false;
    while (PQisBusy(connection)) {
        if (postgres_connect::awaitSocket(PQsocket(connection), true, stopAsked ? until : askToStopAt)) {
            if (!PQconsumeInput(connection))
                break;
            continue;
        }
        if (stopAsked)
            throw notAnswered();
        stopAsked = true;
        const std::shared_ptr<PostgresCancel> cancel = PostgresCancel::of(connection);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (!cancel || cancel->sendWithin(std::max(left, std::chrono::milliseconds(1))) != PostgresCancel::Delivery::Taken)
            throw notRun(QStringLiteral("nothing took the request to stop it"));
    }
    if (const std::optional<DatabaseError> failed = firstFailure(connection, first, &opened->m_lastAnswer)) {
        if (stopAsked && failed->nativeCode() == QLatin1String("57014"))
            throw notRun(QStringLiteral("stopped at the program's request"));
        // Ready again after the request with no answer at all: a pooler's word that it dropped the
        // statement.
        if (stopAsked && failed->failure() == DatabaseFailure::ConnectionLost && PQstatus(connection) == CONNECTION_OK)
            throw notAnswered();
        throw *failed;
    }
    opened->m_askedToStop = stopAsked;
    if (PQsetnonblocking(connection, 0) != 0)
        throw DatabaseError(QString(), kUnableToConnect,
            QString::fromUtf8(PQerrorMessage(connection)).trimmed())
            .as(DatabaseFailure::ConnectionLost);
    return opened;
}

} // namespace platform
