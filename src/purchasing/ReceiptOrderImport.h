#pragma once

#include "purchasing/ReceiptAuthor.h"

#include "common/DocumentGuard.h"
#include "platform/text/Decimal.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {
class Database;
}

// The import of open purchase-order lines into a supplier invoice, and the freeing of an
// order line when the invoice line that took it is reversed. Receipt is per whole order line:
// COMPRAS_PEDIDO_ITENS.RECEBIDO is the only record of it.
namespace purchasing {

// One open line of an order, as the per-line question names it.
struct OpenOrderLine {
    qint64 id = 0; // ID_PEDIDO_COMPRA_ITEM
    qint64 idItem = 0;
    QString descricao;
    platform::Decimal subTotal;
    // The line's item, quantity, unit value and SubTotal as the question listed them, for the
    // import to compare.
    common::LoadedRecord loaded;
};

// The live, not yet received lines of a live order of the company, in line-number order.
[[nodiscard]] std::vector<OpenOrderLine> openOrderLines(platform::Database& db, qint64 company, qint64 idPedidoCompra);

// "Confirma Recebimento do Item: (" ... the question asked per line when not all are taken.
[[nodiscard]] QString receiptQuestionOf(const OpenOrderLine& line);

struct OrderImportResult {
    int imported = 0;
    QStringList skipped; // "(item) - description" of each line another workstation took meanwhile
};

// IMPORTAR_ITENS_DO_PEDIDO_DE_COMPRA: in one transaction, each chosen order line that is still
// open, live and of a live order of the company is copied into the invoice (the order's
// quantity, unit value, rates and SubTotal; the invoice's default CFOP; no warehouse) and
// marked received; the others are skipped and named. The totals are stored again. Nothing
// moves stock. Refused when the invoice is not a live one of the company, and, with nothing
// written, when a chosen line no longer holds what the question listed of it (its `loaded`:
// "Este item do Pedido de Compra foi alterado em outra estação.").
OrderImportResult IMPORTAR_ITENS_DO_PEDIDO_DE_COMPRA(platform::Database& db, const ReceiptAuthor& author,
    qint64 idNotaFiscalEntrada, qint64 idCfopPadrao, const std::vector<OpenOrderLine>& orderLines);

// EXTORNANDO_PEDIDO_COMPRA_ITEN_RECEBIDO: the order line is open again.
void EXTORNANDO_PEDIDO_COMPRA_ITEN_RECEBIDO(platform::Database& db, qint64 idPedidoCompraItem);

} // namespace purchasing
