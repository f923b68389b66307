#pragma once

#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>

#include <vector>

namespace platform {
class Database;
}

namespace purchasing {

// One purchase order line of an item, with its order's date and supplier.
struct LastPurchase {
    qint64 ID_PEDIDO_COMPRA_ITEM = 0;
    qint64 ID_PEDIDO_COMPRA = 0;
    qint64 ID_COTACAO = 0;
    QDate Data_Pedido;
    qint64 ID_ENTIDADE = 0;
    QString RazaoSocial;
    platform::Decimal Quantidade;
    platform::Decimal Valor_Unitario;
    platform::Decimal SubTotal;
};

// The five newest live purchase order lines of the item in the company, newest order first.
[[nodiscard]] std::vector<LastPurchase> CARREGA_LISTVIEW_PRODUTOS_COM_PEDIDOS_GERADOS(
    platform::Database& db, qint64 idEmpresa, qint64 idItem);

} // namespace purchasing
