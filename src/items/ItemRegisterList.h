#pragma once

#include <QString>

#include <vector>

namespace platform {
class Database;
}

namespace items {

// Which column the item window's search box matches, as a prefix.
enum class ItemSearchColumn { DescricaoInterna, DescricaoComercial, CodigoInterno };

// What the item window's list asks for. A limit below 1 lists every matching item; a purpose
// of 0 with the filter on lists nothing, as no item names purpose 0.
struct ItemListFilter {
    QString text;
    ItemSearchColumn column = ItemSearchColumn::DescricaoInterna;
    bool filterPurpose = false;
    qint64 idFinalidade = 0;
    qint64 limit = 0;
};

struct ItemListRow {
    qint64 idItem = 0;
    QString descricaoInterna;
    QString descricaoComercial;
    QString codigoInterno;
    bool inativo = false;
};

// The live items of the item window's list: the internal description search and the empty
// search order by the internal description, the other two by the commercial one.
[[nodiscard]] std::vector<ItemListRow> itemListRows(platform::Database& db, const ItemListFilter& filter);

} // namespace items
