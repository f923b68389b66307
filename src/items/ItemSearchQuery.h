#pragma once

#include <QString>

#include <vector>

namespace platform {
class Database;
}

namespace items {

// The columns the item search matches: the identifier and the commercial code as a prefix,
// the commercial description anywhere in it. The text is matched without regard to case.
enum class ItemSearchField { Codigo, DescricaoExterna, CodigoExterno };

struct ItemSearchRow {
    qint64 idItem = 0;
    QString descricaoExterna;
    QString codigoExterno;
    QString finalidade;
};

// The live items of CON_ITENS_LISTA for the search window (CARREGA_LISTVIEW_ITENS). An empty
// text lists by commercial description; otherwise the order is the matched column's. A limit
// below 1 lists every matching item. The text is bound: "%" and "_" act as wildcards, an
// apostrophe is only a character.
[[nodiscard]] std::vector<ItemSearchRow> searchItems(platform::Database& db, const QString& text, ItemSearchField field,
    qint64 limit);

} // namespace items
