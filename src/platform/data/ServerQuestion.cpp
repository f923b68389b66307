#include "platform/data/ServerQuestion.h"

#include "platform/data/LibPq.h"
#include "platform/data/PostgresConnect.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

using Clock = postgres_connect::Clock;
using postgres_connect::awaitSocket;

// Sends the statement without blocking, all of it by `until`.
bool sendBy(PGconn* connection, const char* sql, const QList<QByteArray>& values, Clock::time_point until)
{
    std::vector<const char*> texts;
    for (const QByteArray& value : values)
        texts.push_back(value.constData());
    if (PQsetnonblocking(connection, 1) != 0
        || !PQsendQueryParams(connection, sql, int(texts.size()), nullptr, texts.data(), nullptr, nullptr, 0))
        return false;
    for (int sent = PQflush(connection); sent != 0; sent = PQflush(connection)) {
        if (sent < 0 || !awaitSocket(PQsocket(connection), false, until))
            return false;
    }
    return true;
}

enum class Heard { Answer, Refusal, Nothing };

// Reads the answer to what was sent, by `until`: its first row in `row`; whether the server
// answered, refused it, or said nothing by then (or the connection failed: `gone`).
Heard answerBy(PGconn* connection, Clock::time_point until, std::optional<AnsweredRow>& row, bool& gone)
{
    gone = false;
    while (PQisBusy(connection)) {
        if (!awaitSocket(PQsocket(connection), true, until))
            return Heard::Nothing;
        if (!PQconsumeInput(connection)) {
            gone = true;
            return Heard::Nothing;
        }
    }
    PGresult* result = PQgetResult(connection);
    if (!result) {
        gone = true;
        return Heard::Nothing;
    }
    // What follows the result (its end) is taken too, so that the connection may ask again.
    while (PGresult* more = PQgetResult(connection))
        PQclear(more);
    const ExecStatusType status = PQresultStatus(result);
    Heard heard = Heard::Answer;
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
        row.emplace();
        for (int column = 0; PQntuples(result) > 0 && column < PQnfields(result); ++column)
            row->append(PQgetisnull(result, 0, column) ? std::nullopt : std::optional<QByteArray>(PQgetvalue(result, 0, column)));
    } else if (PQresultErrorField(result, PG_DIAG_SQLSTATE) != nullptr) {
        heard = Heard::Refusal;
    } else {
        gone = true;
        heard = Heard::Nothing;
    }
    PQclear(result);
    return heard;
}

} // namespace

ServerConversation::ServerConversation(const ConnectionSettings& settings, std::chrono::milliseconds budget)
    : m_until(Clock::now() + budget)
{
    if (budget.count() <= 0)
        return;
    const postgres_connect::Words words(settings, budget);
    m_connection = PQconnectStartParams(words.keywords(), words.values(), 0);
    m_connected = postgres_connect::connectBy(m_connection, m_until) == postgres_connect::Connecting::Done;
}

ServerConversation::~ServerConversation()
{
    // Closed without waiting for anything more from the server.
    if (m_connection)
        PQfinish(m_connection);
}

bool ServerConversation::send(const char* sql, const QList<QByteArray>& values)
{
    m_timedOut = true;
    m_waiting = false;
    if (!m_connected || PQstatus(m_connection) != CONNECTION_OK || PQisBusy(m_connection))
        return false;
    m_waiting = sendBy(m_connection, sql, values, m_until);
    return m_waiting;
}

std::optional<AnsweredRow> ServerConversation::answer(std::chrono::milliseconds within)
{
    std::optional<AnsweredRow> row;
    if (!m_waiting)
        return row;
    bool gone = false;
    const Heard heard = answerBy(m_connection, std::min(m_until, Clock::now() + within), row, gone);
    // Still awaited only while the budget lasts and the connection stands.
    m_waiting = heard == Heard::Nothing && !gone && Clock::now() < m_until;
    m_timedOut = heard == Heard::Nothing;
    return row;
}

std::optional<AnsweredRow> ServerConversation::ask(const char* sql, const QList<QByteArray>& values)
{
    if (!send(sql, values))
        return std::nullopt;
    std::optional<AnsweredRow> row = answer(std::chrono::duration_cast<std::chrono::milliseconds>(m_until - Clock::now()));
    m_waiting = false;
    return row;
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
