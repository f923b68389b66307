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
class QtStatement final : public Statement {
public:
    // Throws DatabaseError when the server refuses to prepare the text. Every wait for the
    // server (the prepare, each run, each row fetched, the end of a result) is bounded by the
    // deadline; one given up throws ServerUnreachable.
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
