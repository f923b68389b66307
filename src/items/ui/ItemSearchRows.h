#pragma once

#include "items/ItemSearchQuery.h"
#include "platform/widgets/ListRowSource.h"

namespace items {

// The rows of the item search's list ("Código Item", "Descrição Ext.", "Código Ext.",
// "Finalidade"), read from the session's database a page at a time.
class ItemSearchRows : public platform::ListRowSource {
public:
    explicit ItemSearchRows(ItemSearch search);

    [[nodiscard]] qint64 count() override;
    [[nodiscard]] std::vector<platform::ListRow> rows(qint64 offset, int limit) override;
    bool sortBy(int column, Qt::SortOrder order) override;

private:
    ItemSearch m_search;
};

} // namespace items
