#pragma once

#include "platform/data/Query.h"

#include <QHash>

#include <memory>

namespace nfe_text {

// A row of a wide result (the invoice items, some two hundred columns) whose columns are
// found by name once per result: the rows of one result share the positions already found.
class NfeIndexedRow : public platform::RowReader {
public:
    using Positions = QHash<QString, int>;

    NfeIndexedRow(platform::Row row, std::shared_ptr<Positions> positions);

    int indexOf(const QString& column) const override;
    QVariant valueAt(int index) const override { return m_row.valueAt(index); }
    bool isNullAt(int index) const override { return m_row.isNullAt(index); }
    qint64 int64At(int index) const override { return m_row.int64At(index); }
    QString textAt(int index) const override { return m_row.textAt(index); }
    platform::Decimal decimalAt(int index) const override { return m_row.decimalAt(index); }
    QDate dateAt(int index) const override { return m_row.dateAt(index); }

private:
    platform::Row m_row;
    std::shared_ptr<Positions> m_positions;
};

} // namespace nfe_text
