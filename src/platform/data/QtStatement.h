#pragma once

#include "platform/data/Statement.h"

#include <QSqlDatabase>
#include <QSqlQuery>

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
    QVariant value(int index) const override { return m_query.value(index); }

private:
    QSqlQuery m_query;
    QString m_sql;
    std::shared_ptr<ResultColumns> m_columns;
    bool m_columnsRead = false;
};

} // namespace platform
