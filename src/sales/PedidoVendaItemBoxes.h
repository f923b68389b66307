#pragma once

#include "sales/PedidoVendaItem.h"

#include "platform/text/Decimal.h"

#include <QString>

#include <optional>

namespace platform {
class Database;
}

namespace sales {

// The item frame's boxes as typed, and what they make of them.
struct PedidoVendaItemBoxes {
    QString quantidade;
    QString valorUnitario;
    QString valorTotal;
    QString icms;
    QString ipi;
    QString frete;
    QString seguro;
    QString outras;
    QString comissao;
    QString prazoEntrega;

    // q x u + f + s + o to the cent, half away from zero; a box that is not a number counts
    // as 0. Nothing (never an exception) when a box holds more than its column of
    // PEDIDO_VENDA_ITENS (with the database) or the total cannot be computed or kept: the
    // line value is then left empty, errors being skipped here.
    [[nodiscard]] std::optional<platform::Decimal> CALCULA_SUBTOTAL_ITEM(platform::Database* db = nullptr) const;

    // Fills the numbers and the delivery date of the item; the message refusing the first box
    // that does not hold a pt-BR number or a real date, empty when every box is good. With the
    // database, each number is checked against its column of PEDIDO_VENDA_ITENS as well.
    // Quantity and unit price are not negative (the NF-e takes none), as in every document.
    [[nodiscard]] QString readInto(PedidoVendaItem& item, platform::Database* db = nullptr) const;
    // The two halves of readInto: the delivery date (empty or a real date), then the numbers.
    [[nodiscard]] QString readDateInto(PedidoVendaItem& item) const;
    [[nodiscard]] QString readNumbersInto(PedidoVendaItem& item, platform::Database* db = nullptr) const;
};

} // namespace sales
