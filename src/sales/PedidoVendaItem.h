#pragma once

#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>

#include <optional>

namespace sales {

// One sales order item as the item frame hands it to the save, already checked. The
// delivered and written-off quantities are not here: invoicing and the write-off own them.
struct PedidoVendaItem {
    qint64 idItem = 0;
    qint64 idUnidade = 0;
    qint64 idNcm = 0;
    qint64 idVendedor = 0;
    qint64 idRastreio = 0;
    platform::Decimal quantidade;
    platform::Decimal valorUnitario;
    platform::Decimal valorSubTotal;
    platform::Decimal aliqIcms;
    platform::Decimal aliqIpi;
    platform::Decimal valorFrete;
    platform::Decimal valorSeguro;
    platform::Decimal valorOutras;
    platform::Decimal percentualRep;
    std::optional<QDate> prazoEntrega;
    // Written only when given: the order window does not show the flag, so its saves keep it.
    std::optional<bool> destinadaProducao;
    QString pedidoCliente;
    QString nItemPedidoCliente;
    QString contrato;
    QString obs;
};

} // namespace sales
