#pragma once

#include "platform/data/Statement.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// A statement on SQLite's own interface, on the connection Qt opened: values are bound and
// read in the engine's types, without Qt's per-value conversions. Values are bound as the
// Qt driver binds them (dates and times as ISO text, flags as 0/1), so rows written either
// way compare alike. A column declared DATE reads back as a QDate, as on PostgreSQL.
class SqliteStatement final : public Statement {
public:
    // Throws DatabaseError when the text does not compile or holds more than one statement.
    SqliteStatement(sqlite3* db, const QString& sql);
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void run(const QVariantList& params) override;
    bool next() override;
    int rowsAffected() const override { return m_changes; }
    qint64 insertedRowId() const override { return m_rowId; }
    std::shared_ptr<const ResultColumns> columns() const override { return m_columns; }
    void finish() override;

    QVariant value(int index) const override;
    bool isNull(int index) const override;
    qint64 int64(int index) const override;
    QString text(int index) const override;
    std::optional<Decimal> decimal(int index) const override;
    QDate date(int index) const override;

private:
    enum class Declared { Other, Date, Decimal, Expression };

    void bind(int position, const QVariant& value);
    [[noreturn]] void fail(int code);
    QString textAt(int index) const;

    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
    QString m_sql;
    std::shared_ptr<ResultColumns> m_columns;
    std::vector<Declared> m_declared;
    QVariantList m_params;           // the bound values stay alive while the rows are read
    std::vector<QByteArray> m_texts; // the bound texts, in UTF-8
    bool m_rowPending = false;       // run() stepped onto the first row already
    bool m_done = true;
    int m_changes = 0;
    qint64 m_rowId = 0;
};

} // namespace platform
