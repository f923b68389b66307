#pragma once

#include "platform/text/Decimal.h"

#include <QString>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

namespace items {

// One live line of an item's bill of materials as the list shows it: the component's two
// descriptions (deleted components included) and the line's unit text.
struct EstruturaLine {
    qint64 idItemEstrutura = 0;
    QString descricaoExterna;
    QString descricaoInterna;
    std::optional<platform::Decimal> quantidade;
    QString unidade;
    QString obs;
};

// The live lines of the item (CARREGA_LISTVIEW_ESTRUTURA), in the order they were added.
[[nodiscard]] std::vector<EstruturaLine> estruturaLines(platform::Database& db, qint64 idItem);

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
