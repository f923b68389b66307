#pragma once

#include "invoicing/InvoiceItemRecord.h"
#include "platform/data/Database.h"

#include <QString>

namespace platform {
class RowReader;
}

// How an invoice item's boxes map onto the columns of NOTA_FISCAL_SAIDA_ITENS and of its two
// import rows, both ways.
namespace invoicing {

// The three tables an item writes.
enum class ItemTable { Item, Declaration, Addition };

// The table's name and its key column.
[[nodiscard]] QString itemTableName(ItemTable table);
[[nodiscard]] QString itemTableKey(ItemTable table);

// The columns of the table a save writes from the boxes.
[[nodiscard]] QStringList itemColumns(ItemTable table);

// The values a save writes into the table, checked against each column: an empty message and
// the values, or the message naming the first box that does not fit (values then unusable).
struct ItemColumnValues {
    platform::ColumnValues values;
    QString message;
};
[[nodiscard]] ItemColumnValues itemColumnValues(platform::Database& db, ItemTable table, const InvoiceItemRecord& item);

// Fills the boxes of the table's columns from a stored row: typed values with every place
// their columns keep, the tax chain's values in the frame's display masks; a null column
// leaves its box as it is.
void fillItemFromRow(platform::Database& db, const platform::RowReader& row, ItemTable table, InvoiceItemRecord& item);

} // namespace invoicing
