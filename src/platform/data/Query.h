#pragma once

#include "platform/data/ResultColumns.h"
#include "platform/data/RowReader.h"
#include "platform/data/StatementCache.h"

#include <QStringList>
#include <QVariantList>

#include <memory>

namespace platform {

// One row copied out of a result, for small result sets kept after the query is gone.
class Row : public RowReader {
public:
    Row(std::shared_ptr<const ResultColumns> columns, QVariantList values);
    int indexOf(const QString& column) const override { return m_columns->indexOf(column); }
    int indexOfLiteral(const char* column) const override { return m_columns->indexOf(column); }
    QVariant valueAt(int index) const override { return m_values.value(index); }
    // The typed readers read the kept value where it is, without a copy of it.
    bool isNullAt(int index) const override { return held(index).isNull(); }
    qint64 int64At(int index) const override;
    QString textAt(int index) const override { return held(index).toString(); }
    Decimal decimalAt(int index) const override;
    QDate dateAt(int index) const override;
    int columnCount() const { return static_cast<int>(m_values.size()); }

private:
    const QVariant& held(int index) const;

    std::shared_ptr<const ResultColumns> m_columns;
    QVariantList m_values;
};

// A forward-only cursor over the rows of an executed select. It holds one of the
// connection's prepared statements until it is destroyed.
//
//     Query q = db.select("SELECT ID_CCUSTO, Descricao FROM CCUSTO WHERE EXCLUIDO = ?", {false});
//     while (q.next()) use(q.int64("ID_CCUSTO"), q.text("Descricao"));
class Query : public RowReader {
public:
    explicit Query(StatementCache::Lease statement);
    [[nodiscard]] bool next() { return m_statement->next(); }
    int indexOf(const QString& column) const override { return m_columns->indexOf(column); }
    int indexOfLiteral(const char* column) const override { return m_columns->indexOf(column); }
    QVariant valueAt(int index) const override { return m_statement->value(index); }
    bool isNullAt(int index) const override { return m_statement->isNull(index); }
    qint64 int64At(int index) const override { return m_statement->int64(index); }
    QString textAt(int index) const override { return m_statement->text(index); }
    Decimal decimalAt(int index) const override { return m_statement->decimal(index).value_or(Decimal()); }
    QDate dateAt(int index) const override { return m_statement->date(index); }
    int columnCount() const { return static_cast<int>(m_columns->names.size()); }
    // The current row, copied.
    Row row() const;

private:
    StatementCache::Lease m_statement;
    std::shared_ptr<const ResultColumns> m_columns;
};

} // namespace platform
