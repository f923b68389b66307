#pragma once

#include "platform/text/Decimal.h"

#include <QString>

#include <optional>

namespace platform {
class Database;
class Query;
}

namespace items {

// The live lines of the item (CARREGA_LISTVIEW_ESTRUTURA), in the order they were added, as
// the list shows them: ID_ITEM_ESTRUTURA, the component's DESCRI_EXT_ITEM and DESCRI_INT_ITEM
// (deleted components included), Quantidade, the unit's Unidade and OBS.
[[nodiscard]] platform::Query estruturaLineRows(platform::Database& db, qint64 idItem);

// A line's quantity as the list and the edit box show it: decimal comma, no grouping, no
// trailing zeros; empty for null.
[[nodiscard]] QString quantityText(const std::optional<platform::Decimal>& quantity);

// The component proposed by a pick: its unit and its commercial description and code.
struct EstruturaComponent {
    qint64 idUnidade = 0;
    QString unidade;
    QString descricaoExterna;
    QString codigoExterno;
};

// The live item picked as a component (CARREGA_DADOS_PRODUTO_ESTRUTURA); nothing for 0 or a
// deleted item.
[[nodiscard]] std::optional<EstruturaComponent> estruturaComponent(platform::Database& db, qint64 idItem);

} // namespace items
