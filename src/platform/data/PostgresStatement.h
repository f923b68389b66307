#pragma once

#include "platform/data/DatabaseError.h"
#include "platform/data/PostgresSessionOptions.h"
#include "platform/data/Statement.h"
#include "platform/data/StatementDeadline.h"

#include <QByteArray>
#include <QString>

#include <functional>

#include <memory>
#include <utility>
#include <vector>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace platform {

// What the statements of one connection share.
struct PostgresSession {
    // Drawn as the connection opens: it names the connection's kept statements and marks its
    // session. No other connection, of this program or another workstation's, has it, so a server
    // connection that a pooler hands from one to another can never run one's kept statement as the
    // other's, nor pass its session off as the other's.
    explicit PostgresSession(QByteArray drawnToken)
        : token(std::move(drawnToken))
    {
    }
    const QByteArray token;
    // Sent ahead of every statement run outside a unit (sessionProof), with the settings it carries,
    // once the connection is open.
    QByteArray proof;
    // Kept statements named so far.
    quint64 named = 0;
    // False once the connection closed: its statements leave the server alone (the server
    // dropped them with it).
    bool open = true;
    // How many times the server was found to have forgotten the connection's prepared
    // statements (a connection pooler's DISCARD ALL between two uses of the session): a
    // statement prepared before the last of them prepares again before it runs.
    quint64 forgotten = 0;
};

// A statement on libpq's own interface, on the program's connection (PostgresConnection): prepared once
// on the server and run again with its values sent apart from the text, as libpq's protocol
// for prepared statements does. The Qt driver would run it as an EXECUTE whose text carries
// the values, which the server parses and plans again at every run.
//
// A run takes its whole result off the link before it returns. Row by row, a program slower
// than the server's statement time-out kept the server waiting to send while that time-out
// ran: the server then cut the result short, or, with its last rows sent, left the cancel for
// the connection's next statement. Taken whole, the time-out covers the server's work alone,
// and reading the rows waits for nobody.
//
// Values read back as the Qt driver gives them (a number column as its exact text, a date as
// a QDate ...), except that a text keeps a leading U+FEFF and a date and time is the
// workstation's wall-clock time both ways.
class PostgresStatement final : public Statement {
public:
    using Session = std::shared_ptr<PostgresSession>;
    // The kind of value a column's type reads into.
    enum class Kind : unsigned char;

    // Throws DatabaseError when the server refuses to prepare the text. Every wait for the
    // server (the prepare, each run with its whole result) is bounded by the deadline; one given
    // up throws as the deadline tells it (givenUpAs()).
    //
    // A run that finds the statement forgotten by the server throws the server's failure
    // (kForgottenStatement) and counts the session's statements forgotten: each prepares again
    // before its next run, under its own name, so that no name is left prepared behind it.
    //
    // Outside a unit a run proves the session first, in the same message: the statement runs only
    // on a server connection that carries the session's mark, and the proof's failure is thrown
    // otherwise (sessionUnprovenOn), nothing of the statement run.
    PostgresStatement(PGconn* connection, Session session, const QString& sql, std::shared_ptr<StatementDeadline> deadline);
    ~PostgresStatement() override;
    PostgresStatement(const PostgresStatement&) = delete;
    PostgresStatement& operator=(const PostgresStatement&) = delete;

    // The server's code for a prepared statement it does not know.
    static constexpr const char* kForgottenStatement = "26000";

    void run(const QVariantList& params) override;
    bool next() override;
    int rowsAffected() const override;
    std::shared_ptr<const ResultColumns> columns() const override { return m_columns; }
    void finish() override;

    QVariant value(int index) const override;
    bool isNull(int index) const override;
    qint64 int64(int index) const override;
    QString text(int index) const override;
    std::optional<Decimal> decimal(int index) const override;
    QDate date(int index) const override;

    // The statement's text with its "?" placeholders numbered as the server takes them ($1,
    // $2 ...), and how many there are; a "?" inside a quoted literal or name stays.
    static QString numberedParameters(const QString& sql, int& count);

private:
    // Prepares the text on the server: under a new name of the session's the first time; after the server forgot
    // statements of the connection, under the same name again, unless it still knows that one.
    void prepare(PGconn* pg);
    [[nodiscard]] bool stillPrepared(PGconn* pg);
    // Sends what `send` queues and takes its whole answer: outside a unit behind the session's proof,
    // in the same message; inside one behind a Flush where it carries `longValues`. The result, or
    // the failure (the proof's, where it failed); null when the connection gave none.
    [[nodiscard]] PGresult* exchange(PGconn* pg, const std::function<int(PGconn*)>& send, bool longValues = false) const;
    // libpq's connection, while the session that prepared the statement stands; null otherwise.
    [[nodiscard]] PGconn* connection() const;
    // The failure the result (or, without one, the connection) tells; the result is let go.
    [[nodiscard]] DatabaseError failure(PGresult* result, const char* driverText) const;
    [[nodiscard]] const char* cell(int index) const;
    [[nodiscard]] int cellLength(int index) const;
    [[nodiscard]] Kind kindAt(int index) const;

    Session m_session;
    std::shared_ptr<StatementDeadline> m_deadline;
    QString m_sql;
    QByteArray m_text; // as the server takes it
    QByteArray m_name;
    quint64 m_preparedAt = 0; // the session's count of forgotten statements when prepared
    PGconn* m_connection = nullptr; // for the session's life
    int m_parameterCount = 0;
    std::shared_ptr<ResultColumns> m_columns;
    bool m_columnsRead = false;
    // Each column's kind, told once by the result's types: every row of every run has the same.
    std::vector<Kind> m_kinds;
    // The values of a run as libpq takes them, kept to spare the allocations.
    std::vector<char> m_bytes;
    std::vector<size_t> m_starts;
    std::vector<const char*> m_values;
    std::vector<int> m_lengths;
    std::vector<int> m_formats;
    PGresult* m_result = nullptr; // of the last run
    int m_rows = 0;
    int m_row = -1;
};

} // namespace platform
