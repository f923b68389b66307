#include "platform/data/ServerQuestion.h"

#include "platform/data/LibPq.h"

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

// Sends the statement and reads its answer within the time left; `refused` tells an answer that
// refused it from none.
std::optional<AnsweredRow> askBy(PGconn* connection, const char* sql, const QList<QByteArray>& values, Clock::time_point until,
    bool& refused)
{
    refused = false;
    std::vector<const char*> texts;
    for (const QByteArray& value : values)
        texts.push_back(value.constData());
    if (PQsetnonblocking(connection, 1) != 0
        || !PQsendQueryParams(connection, sql, int(texts.size()), nullptr, texts.data(), nullptr, nullptr, 0))
        return std::nullopt;
    for (int sent = PQflush(connection); sent != 0; sent = PQflush(connection)) {
        if (sent < 0 || !awaitSocket(PQsocket(connection), false, until))
            return std::nullopt;
    }
    while (PQisBusy(connection)) {
        if (!awaitSocket(PQsocket(connection), true, until) || !PQconsumeInput(connection))
            return std::nullopt;
    }
    PGresult* result = PQgetResult(connection);
    if (!result)
        return std::nullopt;
    // What follows the result (its end) is taken too, so that the connection may ask again.
    while (PGresult* more = PQgetResult(connection))
        PQclear(more);
    std::optional<AnsweredRow> row;
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
        row.emplace();
        for (int column = 0; PQntuples(result) > 0 && column < PQnfields(result); ++column)
            row->append(PQgetisnull(result, 0, column) ? std::nullopt : std::optional<QByteArray>(PQgetvalue(result, 0, column)));
    } else {
        refused = PQresultErrorField(result, PG_DIAG_SQLSTATE) != nullptr;
    }
    PQclear(result);
    return row;
}

} // namespace

ServerConversation::ServerConversation(const ConnectionSettings& settings, std::chrono::milliseconds budget)
    : m_until(Clock::now() + budget)
{
    if (budget.count() <= 0)
        return;
    const ConnectionWords words(settings, budget);
    m_connection = PQconnectStartParams(words.keywords.data(), words.values.data(), 0);
    m_connected = m_connection && connectBy(m_connection, m_until);
}

ServerConversation::~ServerConversation()
{
    // Closed without waiting for anything more from the server.
    if (m_connection)
        PQfinish(m_connection);
}

std::optional<AnsweredRow> ServerConversation::ask(const char* sql, const QList<QByteArray>& values)
{
    m_timedOut = true;
    if (!m_connected || PQstatus(m_connection) != CONNECTION_OK || PQisBusy(m_connection))
        return std::nullopt;
    bool refused = false;
    std::optional<AnsweredRow> answer = askBy(m_connection, sql, values, m_until, refused);
    m_timedOut = !answer && !refused;
    return answer;
}

std::optional<AnsweredRow> askServer(const ConnectionSettings& settings, const QList<ServerStatement>& statements,
    std::chrono::milliseconds budget)
{
    ServerConversation conversation(settings, budget);
    std::optional<AnsweredRow> answer;
    for (const ServerStatement& statement : statements) {
        answer = conversation.ask(statement.sql, statement.values);
        // One refused before the last leaves the others to ask (on a connection still open); a
        // server gone quiet does not.
        if (!answer && conversation.timedOut())
            break;
    }
    return answer;
}

} // namespace platform
