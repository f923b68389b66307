#pragma once

#include "platform/data/Query.h"

namespace nfe_text {

// A row of a wide result (the invoice items, some two hundred columns) kept after its query:
// the rows of one result share the columns, each name found once for all of them.
class NfeIndexedRow : public platform::RowReader {
public:
    explicit NfeIndexedRow(platform::Row row);

    int indexOf(const QString& column) const override { return m_row.indexOf(column); }
    int indexOfLiteral(const char* column) const override { return m_row.indexOfLiteral(column); }
    QVariant valueAt(int index) const override { return m_row.valueAt(index); }
    bool isNullAt(int index) const override { return m_row.isNullAt(index); }
    qint64 int64At(int index) const override { return m_row.int64At(index); }
    QString textAt(int index) const override { return m_row.textAt(index); }
    platform::Decimal decimalAt(int index) const override { return m_row.decimalAt(index); }
    QDate dateAt(int index) const override { return m_row.dateAt(index); }

private:
    platform::Row m_row;
};

} // namespace nfe_text
