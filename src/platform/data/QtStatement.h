#pragma once

#include "platform/data/DatabaseError.h"
#include "platform/data/Statement.h"
#include "platform/data/StatementDeadline.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>
#include <optional>

namespace platform {

// A statement through the Qt SQL driver (PostgreSQL): prepared once on the server and run
// again with new values. Numbers come back as text, exact.
//
// A run takes its whole result off the link before it returns. Row by row, a program slower
// than the server's statement time-out kept the server waiting to send while that time-out
// ran: the server then cut the result short, or, with its last rows sent, left the cancel for
// the connection's next statement. Taken whole, the time-out covers the server's work alone,
// and reading the rows waits for nobody.
class QtStatement final : public Statement {
public:
    // Throws DatabaseError when the server refuses to prepare the text. Every wait for the
    // server (the prepare, each run with its whole result) is bounded by the deadline; one given
    // up throws ServerUnreachable.
    QtStatement(const QSqlDatabase& db, const QString& sql, std::shared_ptr<StatementDeadline> deadline = {});

    void run(const QVariantList& params) override;
    bool next() override;
    int rowsAffected() const override { return m_query.numRowsAffected(); }
    std::shared_ptr<const ResultColumns> columns() const override { return m_columns; }
    void finish() override;
    QVariant value(int index) const override;

private:
    // The driver decodes text with QString::fromUtf8, which drops a leading U+FEFF as a
    // byte-order mark: such a value is read again from the bytes of the driver's result.
    [[nodiscard]] std::optional<QString> textWithLeadingBom(int index) const;
    // libpq's result behind the driver's; null when there is none.
    [[nodiscard]] const void* libpqResult() const;
    // The names of the result's columns, as libpq gives them: the driver's own record() of a
    // result read whole asks the server for the table of each column.
    [[nodiscard]] QStringList columnNames() const;

    // The driver's error, as the connection met it.
    [[nodiscard]] DatabaseError failure(const QSqlError& error) const;

    QSqlDatabase m_db;
    std::shared_ptr<StatementDeadline> m_deadline;
    QSqlQuery m_query;
    QString m_sql;
    std::shared_ptr<ResultColumns> m_columns;
    bool m_columnsRead = false;
};

} // namespace platform
