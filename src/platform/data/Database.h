#pragma once

#include "platform/data/ConnectionSettings.h"
#include "platform/data/Dialect.h"
#include "platform/data/Query.h"

#include <QSqlDatabase>
#include <QVariantList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

// Column values for an insert or update, by column name.
using ColumnValues = std::vector<std::pair<QString, QVariant>>;

// The one road to the company database. Every statement is prepared and every value is
// bound; table and column names given to the helpers must be plain identifiers. Errors are
// thrown as DatabaseError with the driver's number and text. Statements are bounded by the
// configured time-out (10 s).
class Database {
public:
    // Opens the connection; throws DatabaseError when the driver is missing or the server
    // refuses.
    static std::unique_ptr<Database> open(const ConnectionSettings& settings);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const Dialect& dialect() const { return *m_dialect; }
    Engine engine() const { return m_dialect->engine; }
    const ConnectionSettings& settings() const { return m_settings; }
    // Whether a Transaction guard is open on this connection.
    bool inTransaction() const { return m_transactionDepth > 0; }

    // Runs a select and returns a cursor before its first row.
    Query select(const QString& sql, const QVariantList& params = {});
    // The first row of a select, if any.
    std::optional<Row> selectOne(const QString& sql, const QVariantList& params = {});
    // The first column of the first row, or a null value.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Runs a statement that returns no rows; the count of rows it changed.
    int execute(const QString& sql, const QVariantList& params = {});

    // Schema, session and transaction statements (CREATE, SET, BEGIN ...), which PostgreSQL
    // cannot prepare. They carry no values: never build one from a value.
    void executeUnprepared(const QString& sql);

    // INSERT ... RETURNING the generated key.
    qint64 insert(const QString& table, const QString& keyColumn, const ColumnValues& values);
    // Many rows at once (reference lists), in statements of a few hundred rows each.
    void insertRows(const QString& table, const QStringList& columns, const std::vector<QVariantList>& rows);
    // UPDATE ... WHERE keyColumn = key; the count of rows changed.
    int update(const QString& table, const QString& keyColumn, qint64 key, const ColumnValues& values);
    // DELETE ... WHERE keyColumn = key; the count of rows deleted.
    int remove(const QString& table, const QString& keyColumn, qint64 key);

    // A stored document's exact bytes; nothing when the row does not exist.
    std::optional<QByteArray> readBlob(const QString& table, const QString& column, const QString& keyColumn, qint64 key);
    void writeBlob(const QString& table, const QString& column, const QString& keyColumn, qint64 key, const QByteArray& bytes);

    bool tableExists(const QString& table);
    bool viewExists(const QString& view);
    bool columnExists(const QString& table, const QString& column);
    // The server's current local date.
    QDate currentDate();

    // The state behind the SQLite statement time-out.
    struct TimeoutState;

private:
    friend class Transaction;
    Database(ConnectionSettings settings, const Dialect& dialect, QString connectionName);
    QSqlQuery run(const QString& sql, const QVariantList& params);
    void armTimeout();
    void disarmTimeout();

    ConnectionSettings m_settings;
    const Dialect* m_dialect;
    QString m_connectionName;
    QSqlDatabase m_db;
    int m_transactionDepth = 0;
    std::unique_ptr<TimeoutState> m_timeout;
};

// Checks that a table, view or index name handed to the helpers is a plain identifier, so
// that no value can ever change what a statement does.
const QString& checkedIdentifier(const QString& name);
// The same for column names, which may also be words separated by single blanks.
const QString& checkedColumnName(const QString& name);
// A checked column name as SQL text: the few old column names that hold a blank are quoted.
QString sqlIdentifier(const QString& name);

} // namespace platform
