#pragma once

#include "platform/data/Statement.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <optional>

namespace platform {

// A statement through the Qt SQL driver (PostgreSQL): prepared once on the server and run
// again with new values. Numbers come back as text, exact.
class QtStatement final : public Statement {
public:
    // Throws DatabaseError when the server refuses to prepare the text.
    QtStatement(const QSqlDatabase& db, const QString& sql);

    void run(const QVariantList& params) override;
    bool next() override;
    int rowsAffected() const override { return m_query.numRowsAffected(); }
    std::shared_ptr<const ResultColumns> columns() const override { return m_columns; }
    void finish() override { m_query.finish(); }
    QVariant value(int index) const override;

private:
    // The driver decodes text with QString::fromUtf8, which drops a leading U+FEFF as a
    // byte-order mark: such a value is read again from the bytes of the driver's result.
    [[nodiscard]] std::optional<QString> textWithLeadingBom(int index) const;

    QSqlQuery m_query;
    QString m_sql;
    std::shared_ptr<ResultColumns> m_columns;
    bool m_columnsRead = false;
};

} // namespace platform
