#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

namespace items {

// The columns the item search matches: the identifier and the commercial code as a prefix,
// the commercial description anywhere in it. The text is matched without regard to case.
enum class ItemSearchField { Codigo, DescricaoExterna, CodigoExterno };

// The columns an item list can be ordered by (a click on a list header).
enum class ItemSearchOrder { Codigo, DescricaoExterna, CodigoExterno, Finalidade };

// One search of CON_ITENS_LISTA (CARREGA_LISTVIEW_ITENS). An empty text lists by commercial
// description; otherwise the order is the matched column's, unless orderBy says another. A
// limit below 1 lists every matching item. The text is bound: "%" and "_" act as wildcards,
// an apostrophe is only a character. The order ends on the identifier, so stretches read one
// after the other never overlap.
struct ItemSearch {
    QString text;
    ItemSearchField field = ItemSearchField::Codigo;
    qint64 limit = 0;
    std::optional<ItemSearchOrder> orderBy;
    bool descending = false;
};

struct ItemSearchRow {
    qint64 idItem = 0;
    QString descricaoExterna;
    QString codigoExterno;
    QString finalidade;
};

// The live items the search finds, limit included.
[[nodiscard]] qint64 countItems(platform::Database& db, const ItemSearch& search);
// At most count of them from offset on (count < 1: all that are left).
[[nodiscard]] std::vector<ItemSearchRow> searchItems(platform::Database& db, const ItemSearch& search,
    qint64 offset = 0, qint64 count = 0);

} // namespace items
