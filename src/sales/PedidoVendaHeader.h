#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace sales {

// The header of a sales order as the order screen saves it. Zero identifiers mean none.
struct PedidoVendaHeader {
    qint64 idEntidade = 0;
    qint64 idFormaPgto = 0;
    std::optional<QDate> dataPedido;
    QString tipoFrete;
    qint64 idEntidadeTransp = 0;
};

} // namespace sales
