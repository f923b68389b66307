#include "items/ui/ItemSearchRows.h"

#include "common/Session.h"

namespace items {

ItemSearchRows::ItemSearchRows(ItemSearch search)
    : m_search(std::move(search))
{
}

qint64 ItemSearchRows::count()
{
    return countItems(common::currentSession().database(), m_search);
}

std::vector<platform::ListRow> ItemSearchRows::rows(qint64 offset, int limit)
{
    const std::vector<ItemSearchRow> found = searchItems(common::currentSession().database(), m_search, offset, limit);
    std::vector<platform::ListRow> rows;
    rows.reserve(found.size());
    for (const ItemSearchRow& row : found) {
        rows.push_back(platform::ListRow::of(row.idItem,
            {QString::number(row.idItem), row.descricaoExterna, row.codigoExterno, row.finalidade}));
    }
    return rows;
}

bool ItemSearchRows::sortBy(int column, Qt::SortOrder order)
{
    static constexpr ItemSearchOrder columns[] = {ItemSearchOrder::Codigo, ItemSearchOrder::DescricaoExterna,
        ItemSearchOrder::CodigoExterno, ItemSearchOrder::Finalidade};
    if (column < 0 || column >= static_cast<int>(std::size(columns)))
        return false;
    m_search.orderBy = columns[column];
    m_search.descending = order == Qt::DescendingOrder;
    return true;
}

} // namespace items
