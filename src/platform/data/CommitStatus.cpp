#include "platform/data/CommitStatus.h"

#include "platform/data/LibPq.h"

#include <QByteArray>
#include <QtDebug>

#include <algorithm>
#include <vector>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <poll.h>
#endif

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Waits until the socket can be read (or written), at most until `until`; false when it cannot.
bool awaitSocket(int socket, bool forReading, Clock::time_point until)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (socket < 0 || left <= 0)
        return false;
#ifdef Q_OS_WIN
    WSAPOLLFD waiting { static_cast<SOCKET>(socket), static_cast<SHORT>(forReading ? POLLRDNORM : POLLWRNORM), 0 };
    return ::WSAPoll(&waiting, 1, int(left)) > 0;
#else
    pollfd waiting { socket, static_cast<short>(forReading ? POLLIN : POLLOUT), 0 };
    return ::poll(&waiting, 1, int(left)) > 0;
#endif
}

// The connection's keywords and values, as the program's own connection is made.
struct ConnectionWords {
    explicit ConnectionWords(const ConnectionSettings& settings, std::chrono::milliseconds budget)
    {
        add("host", settings.host);
        if (settings.port > 0)
            add("port", QString::number(settings.port));
        add("dbname", settings.database);
        add("user", settings.user);
        add("password", settings.password);
        add("sslmode", settings.sslMode);
        // libpq's own limit behind the program's: never shorter than its minimum of 2 s.
        add("connect_timeout", QString::number(std::max<qint64>(2, (budget.count() + 999) / 1000)));
        for (const QByteArray& word : words)
            keywords.push_back(word.constData());
        for (const QByteArray& value : texts)
            values.push_back(value.constData());
        keywords.push_back(nullptr);
        values.push_back(nullptr);
    }

    void add(const char* word, const QString& value)
    {
        if (value.isEmpty())
            return;
        words.append(QByteArray(word));
        texts.append(value.toUtf8());
    }

    QList<QByteArray> words;
    QList<QByteArray> texts;
    std::vector<const char*> keywords;
    std::vector<const char*> values;
};

// Connects within the time left; false when the server did not take the connection by then.
bool connectBy(PGconn* connection, Clock::time_point until)
{
    if (PQstatus(connection) == CONNECTION_BAD)
        return false;
    // As libpq asks: wait until the socket can be written, then poll, and so on.
    PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
    while (polling != PGRES_POLLING_OK) {
        if (polling == PGRES_POLLING_FAILED || !awaitSocket(PQsocket(connection), polling == PGRES_POLLING_READING, until))
            return false;
        polling = PQconnectPoll(connection);
    }
    return true;
}

// The status of the noted id (none for an id the server has not handed out since it started
// again: it refuses to tell of one "in the future"; the question's own id is the next one it hands
// out, since a snapshot's bound leaves out ids still running), whether every statement starting
// now sees it as ended, and whether the unit's mark is stored, all in one snapshot.
const char* const kStatusQuestion = "SELECT CASE WHEN noted.id < pg_current_xact_id() THEN pg_xact_status(noted.id) END, "
                                    "pg_visible_in_snapshot(noted.id, pg_current_snapshot()), "
                                    "EXISTS (SELECT 1 FROM COMMIT_MARKS WHERE TOKEN = $2) "
                                    "FROM (SELECT CAST($1 AS xid8) AS id) AS noted";
// The same for a unit that left no mark (a database without the marks' table): the id alone.
const char* const kUnmarkedStatusQuestion = "SELECT CASE WHEN noted.id < pg_current_xact_id() THEN pg_xact_status(noted.id) END, "
                                            "pg_visible_in_snapshot(noted.id, pg_current_snapshot()) "
                                            "FROM (SELECT CAST($1 AS xid8) AS id) AS noted";

// While the id runs, the unit may still commit or abort: unknown. Committed a moment ago but not
// yet seen by a statement starting now: unknown for an instant, so that what the window reads next
// holds its rows. Otherwise the unit is not running (the id ended, or was never handed out since
// the server started again, or was handed out again to another workstation's unit, the lost one
// gone with the crash): its mark, stored exactly when the unit was, decides. Without a mark only
// the id's own "committed" or "aborted" says.
CommitOutcome outcomeOf(const PGresult* result, bool marked)
{
    if (PQresultStatus(result) != PGRES_TUPLES_OK || PQntuples(result) != 1 || (marked && PQgetisnull(result, 0, 2)))
        return CommitOutcome::Unknown;
    const QByteArray status = PQgetisnull(result, 0, 0) ? QByteArray() : QByteArray(PQgetvalue(result, 0, 0));
    if (status == "in progress" || (status == "committed" && QByteArray(PQgetvalue(result, 0, 1)) != "t"))
        return CommitOutcome::Unknown;
    if (marked)
        return QByteArray(PQgetvalue(result, 0, 2)) == "t" ? CommitOutcome::Committed : CommitOutcome::Aborted;
    if (status == "committed")
        return CommitOutcome::Committed;
    return status == "aborted" ? CommitOutcome::Aborted : CommitOutcome::Unknown;
}

// Sends the question and reads its answer within the time left.
CommitOutcome askBy(PGconn* connection, quint64 transactionId, const QString& markToken, Clock::time_point until)
{
    const QByteArray id = QByteArray::number(transactionId);
    const QByteArray token = markToken.toLatin1();
    const char* const values[] = {id.constData(), token.constData()};
    const bool marked = !token.isEmpty();
    if (PQsetnonblocking(connection, 1) != 0
        || !PQsendQueryParams(connection, marked ? kStatusQuestion : kUnmarkedStatusQuestion, marked ? 2 : 1, nullptr, values, nullptr,
            nullptr, 0))
        return CommitOutcome::Unknown;
    for (int sent = PQflush(connection); sent != 0; sent = PQflush(connection)) {
        if (sent < 0 || !awaitSocket(PQsocket(connection), false, until))
            return CommitOutcome::Unknown;
    }
    while (PQisBusy(connection)) {
        if (!awaitSocket(PQsocket(connection), true, until) || !PQconsumeInput(connection))
            return CommitOutcome::Unknown;
    }
    PGresult* result = PQgetResult(connection);
    if (!result)
        return CommitOutcome::Unknown;
    const CommitOutcome outcome = outcomeOf(result, marked);
    PQclear(result);
    return outcome;
}

} // namespace

CommitOutcome askCommitStatus(const ConnectionSettings& settings, quint64 transactionId, const QString& markToken,
    std::chrono::milliseconds budget)
{
    if (budget.count() <= 0)
        return CommitOutcome::Unknown;
    const Clock::time_point until = Clock::now() + budget;
    const ConnectionWords words(settings, budget);
    PGconn* connection = PQconnectStartParams(words.keywords.data(), words.values.data(), 0);
    if (!connection)
        return CommitOutcome::Unknown;
    const CommitOutcome outcome = connectBy(connection, until) ? askBy(connection, transactionId, markToken, until) : CommitOutcome::Unknown;
    // Closed without waiting for anything more from the server.
    PQfinish(connection);
    if (outcome == CommitOutcome::Unknown)
        qWarning().noquote() << "the database server has not said what became of transaction" << transactionId;
    return outcome;
}

} // namespace platform
