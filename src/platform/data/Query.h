#pragma once

#include "platform/data/RowReader.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace platform {

// One row copied out of a result, for small result sets kept after the query is gone.
class Row : public RowReader {
public:
    Row(std::shared_ptr<const QStringList> columns, QVariantList values);
    int indexOf(const QString& column) const override;
    QVariant valueAt(int index) const override { return m_values.value(index); }
    int columnCount() const { return static_cast<int>(m_values.size()); }

private:
    std::shared_ptr<const QStringList> m_columns;
    QVariantList m_values;
};

// A forward-only cursor over the rows of an executed select.
//
//     Query q = db.select("SELECT ID_CCUSTO, Descricao FROM CCUSTO WHERE EXCLUIDO = ?", {false});
//     while (q.next()) use(q.int64("ID_CCUSTO"), q.text("Descricao"));
class Query : public RowReader {
public:
    explicit Query(QSqlQuery query);
    [[nodiscard]] bool next();
    int indexOf(const QString& column) const override;
    QVariant valueAt(int index) const override { return m_query.value(index); }
    int columnCount() const { return static_cast<int>(m_columns->size()); }
    // The current row, copied.
    Row row() const;

private:
    QSqlQuery m_query;
    std::shared_ptr<QStringList> m_columns;
};

} // namespace platform
