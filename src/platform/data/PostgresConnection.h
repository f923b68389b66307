#pragma once

#include "platform/data/ConnectionSettings.h"
#include "platform/data/ServerQuestion.h"

#include <QByteArray>

#include <chrono>
#include <memory>

typedef struct pg_conn PGconn;

namespace platform {

// The program's own connection to its PostgreSQL server, on libpq's interface, opened within a
// bound of the program's own clock as every statement is. Behind a connection pooler the log-in
// is answered by the pooler at once, and the wait for a server connection (a full pool) comes
// with the first statement: the open runs that statement (the session's settings) before it is
// done, so that no wait of it goes unbounded.
class PostgresConnection {
public:
    // Connects and runs `first` within `wait`. Throws DatabaseError: the server's (or pooler's)
    // refusal as a Refusal in its own words, with its code where it gives one (a database that does
    // not exist: 3D000); ServerUnreachable when the connection was not taken in time; ServerFull,
    // LoginFull or PoolerLoginPaused when refused at the server's limit, the login's, or in a pooler's
    // pause (refusedAs); NoFreeConnection when a pooler took it (its key) but `first` was not answered
    // in time, nor its request to stop, ServerUnreachable where no pooler is known; ServerUnreachable
    // when the server stopped `first` at that request, or nothing took the request; the failure of
    // `first` otherwise.
    [[nodiscard]] static std::unique_ptr<PostgresConnection> open(const ConnectionSettings& settings, const QByteArray& first,
        std::chrono::milliseconds wait);
    ~PostgresConnection();
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    [[nodiscard]] PGconn* handle() const { return m_connection; }
    // The first row of the last answer to the statements the connection opened with.
    [[nodiscard]] const AnsweredRow& openingAnswer() const { return m_lastAnswer; }
    // Whether libpq still counts the connection open.
    [[nodiscard]] bool stands() const;
    // Whether the connection was closed at its other end since it was last used, and how: after last
    // words (the server's or a pooler's, which speak before they close) or without a word (the link
    // cut between). What already came on the socket is read, without waiting and sending nothing.
    enum class Closing { None, AfterLastWords, Silent };
    [[nodiscard]] Closing closingFound();
    // Whether the first statement was asked to stop and answered all the same: a request that went
    // through a pooler may still land, later, on whatever the pooler then links the connection to.
    [[nodiscard]] bool askedToStop() const { return m_askedToStop; }

private:
    explicit PostgresConnection(PGconn* connection);

    PGconn* m_connection;
    AnsweredRow m_lastAnswer;
    bool m_askedToStop = false;
};

} // namespace platform
