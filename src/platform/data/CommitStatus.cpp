#include "platform/data/CommitStatus.h"

#include "platform/data/LibPq.h"

#include <QByteArray>
#include <QtDebug>

#include <algorithm>
#include <mutex>
#include <vector>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <poll.h>
#endif

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// libpq's calls for an asynchronous connection and query, whose every wait is the program's own
// and so bounded by the question's budget.
struct Calls {
    void* (*connectStart)(const char* const* keywords, const char* const* values, int expandDbname) = nullptr;
    int (*connectPoll)(void* connection) = nullptr;
    int (*status)(const void* connection) = nullptr;
    int (*socket)(const void* connection) = nullptr;
    int (*setNonblocking)(void* connection, int on) = nullptr;
    int (*sendQueryParams)(void* connection, const char* command, int count, const unsigned int* types, const char* const* values,
        const int* lengths, const int* formats, int resultFormat)
        = nullptr;
    int (*flush)(void* connection) = nullptr;
    int (*consumeInput)(void* connection) = nullptr;
    int (*isBusy)(void* connection) = nullptr;
    void* (*getResult)(void* connection) = nullptr;
    int (*resultStatus)(const void* result) = nullptr;
    int (*rows)(const void* result) = nullptr;
    int (*isNull)(const void* result, int row, int column) = nullptr;
    char* (*value)(const void* result, int row, int column) = nullptr;
    void (*clear)(void* result) = nullptr;
    void (*finish)(void* connection) = nullptr;
};

// libpq's values (libpq-fe.h).
constexpr int kConnectionBad = 1;
constexpr int kPollingFailed = 0;
constexpr int kPollingReading = 1;
constexpr int kPollingOk = 3;
constexpr int kTuplesOk = 2;

template <typename Call> void resolve(Call& call, const char* name)
{
    call = reinterpret_cast<Call>(libpq::call(name));
}

const Calls* resolvedCalls()
{
    static Calls calls;
    static std::once_flag resolved;
    std::call_once(resolved, [] {
        resolve(calls.connectStart, "PQconnectStartParams");
        resolve(calls.connectPoll, "PQconnectPoll");
        resolve(calls.status, "PQstatus");
        resolve(calls.socket, "PQsocket");
        resolve(calls.setNonblocking, "PQsetnonblocking");
        resolve(calls.sendQueryParams, "PQsendQueryParams");
        resolve(calls.flush, "PQflush");
        resolve(calls.consumeInput, "PQconsumeInput");
        resolve(calls.isBusy, "PQisBusy");
        resolve(calls.getResult, "PQgetResult");
        resolve(calls.resultStatus, "PQresultStatus");
        resolve(calls.rows, "PQntuples");
        resolve(calls.isNull, "PQgetisnull");
        resolve(calls.value, "PQgetvalue");
        resolve(calls.clear, "PQclear");
        resolve(calls.finish, "PQfinish");
        const bool complete = calls.connectStart && calls.connectPoll && calls.status && calls.socket && calls.setNonblocking
            && calls.sendQueryParams && calls.flush && calls.consumeInput && calls.isBusy && calls.getResult && calls.resultStatus
            && calls.rows && calls.isNull && calls.value && calls.clear && calls.finish;
        if (!complete) {
            calls = {};
            qWarning() << "libpq's asynchronous calls were not found: a lost COMMIT answer stays unknown.";
        }
    });
    return calls.connectStart ? &calls : nullptr;
}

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
bool connectBy(const Calls& pq, void* connection, Clock::time_point until)
{
    if (pq.status(connection) == kConnectionBad)
        return false;
    // As libpq asks: wait until the socket can be written, then poll, and so on.
    int polling = 2;
    while (polling != kPollingOk) {
        if (polling == kPollingFailed || !awaitSocket(pq.socket(connection), polling == kPollingReading, until))
            return false;
        polling = pq.connectPoll(connection);
    }
    return true;
}

// The status, and whether every statement starting now sees the transaction as ended. One
// committed a moment ago may still show as running to a new statement; it counts as committed
// only once none does, so that what the window reads next holds its rows.
const char* const kStatusQuestion = "SELECT pg_xact_status(noted.id), pg_visible_in_snapshot(noted.id, pg_current_snapshot()) "
                                    "FROM (SELECT CAST($1 AS xid8) AS id) AS noted";

CommitOutcome outcomeOf(const Calls& pq, const void* result)
{
    if (pq.resultStatus(result) != kTuplesOk || pq.rows(result) != 1 || pq.isNull(result, 0, 0))
        return CommitOutcome::Unknown;
    const QByteArray status(pq.value(result, 0, 0));
    if (status == "aborted")
        return CommitOutcome::Aborted;
    if (status == "committed" && QByteArray(pq.value(result, 0, 1)) == "t")
        return CommitOutcome::Committed;
    return CommitOutcome::Unknown;
}

// Sends the question and reads its answer within the time left.
CommitOutcome askBy(const Calls& pq, void* connection, quint64 transactionId, Clock::time_point until)
{
    const QByteArray id = QByteArray::number(transactionId);
    const char* const values[] = {id.constData()};
    if (pq.setNonblocking(connection, 1) != 0 || !pq.sendQueryParams(connection, kStatusQuestion, 1, nullptr, values, nullptr, nullptr, 0))
        return CommitOutcome::Unknown;
    for (int sent = pq.flush(connection); sent != 0; sent = pq.flush(connection)) {
        if (sent < 0 || !awaitSocket(pq.socket(connection), false, until))
            return CommitOutcome::Unknown;
    }
    while (pq.isBusy(connection)) {
        if (!awaitSocket(pq.socket(connection), true, until) || !pq.consumeInput(connection))
            return CommitOutcome::Unknown;
    }
    void* result = pq.getResult(connection);
    if (!result)
        return CommitOutcome::Unknown;
    const CommitOutcome outcome = outcomeOf(pq, result);
    pq.clear(result);
    return outcome;
}

} // namespace

CommitOutcome askCommitStatus(const ConnectionSettings& settings, quint64 transactionId, std::chrono::milliseconds budget)
{
    const Calls* pq = resolvedCalls();
    if (!pq || budget.count() <= 0)
        return CommitOutcome::Unknown;
    const Clock::time_point until = Clock::now() + budget;
    const ConnectionWords words(settings, budget);
    void* connection = pq->connectStart(words.keywords.data(), words.values.data(), 0);
    if (!connection)
        return CommitOutcome::Unknown;
    const CommitOutcome outcome = connectBy(*pq, connection, until) ? askBy(*pq, connection, transactionId, until) : CommitOutcome::Unknown;
    // Closed without waiting for anything more from the server.
    pq->finish(connection);
    if (outcome == CommitOutcome::Unknown)
        qWarning().noquote() << "the database server has not said what became of transaction" << transactionId;
    return outcome;
}

} // namespace platform
