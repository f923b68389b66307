#pragma once

#include "sales/PedidoVendaItem.h"

#include <QString>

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
    // as 0, so the line value can always be shown.
    [[nodiscard]] platform::Decimal CALCULA_SUBTOTAL_ITEM() const;

    // Fills the numbers and the delivery date of the item; the message refusing the first box
    // that does not hold a pt-BR number or a real date, empty when every box is good. With the
    // database, each number is checked against its column of PEDIDO_VENDA_ITENS as well.
    [[nodiscard]] QString readInto(PedidoVendaItem& item, platform::Database* db = nullptr) const;
    // The two halves of readInto: the delivery date (empty or a real date), then the numbers.
    [[nodiscard]] QString readDateInto(PedidoVendaItem& item) const;
    [[nodiscard]] QString readNumbersInto(PedidoVendaItem& item, platform::Database* db = nullptr) const;
};

} // namespace sales
