/*
 * Connects the item search query to the paged list by supplying three functions: count, read a
 * page and change the order. The search value carries both filter and order, so a new sort reaches
 * the next page read through it.
 */
#include "items/ui/ItemSearchRows.h"

#include "common/ui/SessionSearchRows.h"

#include <iterator>

namespace items {

namespace {

std::vector<platform::ListRow> rowsOf(platform::Database& db, const ItemSearch& search, qint64 offset, int limit)
{
    const std::vector<ItemSearchRow> found = searchItems(db, search, offset, limit);
    std::vector<platform::ListRow> rows;
    rows.reserve(found.size());
    for (const ItemSearchRow& row : found) {
        // The item id is both the row's key and its first cell.
        rows.push_back(platform::ListRow::of(row.idItem,
            {QString::number(row.idItem), row.descricaoExterna, row.codigoExterno, row.finalidade}));
    }
    return rows;
}

bool orderBy(ItemSearch& search, int column, Qt::SortOrder order)
{
    // Indexed by list column, so it must keep the order of the cells in rowsOf: column 2 shows
    // codigoExterno and sorts by CodigoExterno.
    static constexpr ItemSearchOrder columns[] = {ItemSearchOrder::Codigo, ItemSearchOrder::DescricaoExterna,
        ItemSearchOrder::CodigoExterno, ItemSearchOrder::Finalidade};
    // A column outside 0 to 3 leaves the current order untouched.
    if (column < 0 || column >= static_cast<int>(std::size(columns)))
        return false;
    search.orderBy = columns[column];
    search.descending = order == Qt::DescendingOrder;
    return true;
}

} // namespace

std::unique_ptr<platform::ListRowSource> itemSearchRows(ItemSearch search)
{
    return std::make_unique<common::SessionSearchRows<ItemSearch>>(
        std::move(search), common::SessionSearchRows<ItemSearch>::Queries {&countItems, &rowsOf, &orderBy},
        common::CountOn::OwnConnection);
}

} // namespace items
