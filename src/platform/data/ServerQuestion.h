#pragma once

#include "platform/data/ConnectionSettings.h"

#include <QByteArray>
#include <QList>

#include <chrono>
#include <optional>

struct pg_conn;

namespace platform {

// One row the server gave, each value as its text (nothing for a null).
using AnsweredRow = QList<std::optional<QByteArray>>;

// A statement and its values, bound as texts.
struct ServerStatement {
    const char* sql;
    QList<QByteArray> values;
};

// Asks the PostgreSQL server the settings name the statements in turn, on a short connection of
// its own, and gives the first row of the last one's answer: an empty row for an answer without
// rows. The whole question, connecting included, ends within `budget`, by the program's own
// clock: nothing when the server did not take the connection or answer by then, or refused.
[[nodiscard]] std::optional<AnsweredRow> askServer(const ConnectionSettings& settings, const QList<ServerStatement>& statements,
    std::chrono::milliseconds budget);

// A short connection of its own to the PostgreSQL server the settings name, kept for several
// questions, each ending by the program's own clock within the budget the whole conversation was
// given, connecting included.
class ServerConversation {
public:
    ServerConversation(const ConnectionSettings& settings, std::chrono::milliseconds budget);
    ~ServerConversation();
    ServerConversation(const ServerConversation&) = delete;
    ServerConversation& operator=(const ServerConversation&) = delete;

    // Whether the server took the connection within the budget.
    [[nodiscard]] bool connected() const { return m_connected; }
    // The first row of the statement's answer (an empty row for an answer without rows); nothing
    // when the server refused it, or did not answer by the end of the budget (timedOut()).
    [[nodiscard]] std::optional<AnsweredRow> ask(const char* sql, const QList<QByteArray>& values = {});
    // The same in two steps, for a question whose answer may be kept waiting: sends the statement
    // (false when it could not go), then awaits its answer for at most `within`, never past the
    // budget; nothing while it is still awaited (waiting()), and then it may be awaited again.
    [[nodiscard]] bool send(const char* sql, const QList<QByteArray>& values = {});
    [[nodiscard]] std::optional<AnsweredRow> answer(std::chrono::milliseconds within);
    // Whether the statement sent last is still unanswered, with the budget not yet spent.
    [[nodiscard]] bool waiting() const { return m_waiting; }
    // Whether the last question went unanswered (the budget spent, the connection gone), rather
    // than refused by an answer of the server's.
    [[nodiscard]] bool timedOut() const { return m_timedOut; }

private:
    pg_conn* m_connection = nullptr;
    std::chrono::steady_clock::time_point m_until;
    bool m_connected = false;
    bool m_timedOut = false;
    bool m_waiting = false;
};

} // namespace platform
