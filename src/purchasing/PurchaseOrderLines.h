#pragma once

#include "common/AuditStamp.h"
#include "platform/data/ComputedBox.h"
#include "common/DocumentGuard.h"
#include "platform/text/Decimal.h"
#include "purchasing/PurchaseOrderTotals.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

// Purchase order lines (COMPRAS_PEDIDO_ITENS). A save or a deletion is one transaction with the
// order's totals, taken with the order row locked, so two workstations adding lines to one
// order never share a line number. Lines generated from a quotation cannot be changed here.
namespace purchasing {

inline constexpr auto kNoItemMessage = "Adicione um Item válido.";
inline constexpr auto kBadDeliveryDateMessage = "Adicione uma data válida para o Prazo de Entrega.";
inline constexpr auto kGeneratedLineMessage = "Ação bloqueada.\nItem Gerado Através de uma cotação.";

// A line as its frame gives it: identifiers at 0 mean none; an empty note is stored as null.
struct PurchaseOrderLine {
    qint64 ID_ITEM = 0;
    qint64 ID_ENTIDADE = 0;
    qint64 ID_FORMA_PG0TO = 0;
    qint64 ID_CCusto = 0;
    qint64 ID_MOEDA = 0;
    qint64 ID_RASTREIO = 0;
    platform::Decimal Quantidade;
    platform::Decimal Valor_Unitario;
    platform::Decimal IPI;
    platform::Decimal ICMS;
    platform::Decimal Valor_Frete;
    platform::Decimal SubTotal;
    QDate Prazo_Entrega;
    QString OBS;
};

// The line frame's boxes as typed, by caption.
struct PurchaseOrderLineTexts {
    QString quantidade;    // "Qtde"
    QString valorUnitario; // "Valor Unitário"
    QString ipi;           // "% IPI"
    QString icms;          // "% ICMS"
    QString subTotal;      // "Sub Total"
    QString frete;         // "Valor Frete"
    QString prazoEntrega;  // "Prazo Entrega"
    QString obs;           // "Observações"
};

// The boxes checked against their columns of COMPRAS_PEDIDO_ITENS into the line (identifiers
// left as they are): amounts and rates are never negative (empty is 0) and the delivery date
// is required. The refusal names the first box that does not fit; refusedBox, when given, is
// set to it.
[[nodiscard]] QString readPurchaseOrderLineTexts(platform::Database& db, const PurchaseOrderLineTexts& texts, PurchaseOrderLine& line,
    QString PurchaseOrderLineTexts::**refusedBox = nullptr);

struct PurchaseOrderLineRecord {
    qint64 ID_PEDIDO_COMPRA_ITEM = 0;
    qint64 ID_PEDIDO_COMPRA = 0;
    qint64 NUM_ITEM = 0;
    qint64 ID_COTACAO = 0;
    qint64 ID_REQUISICAO = 0;
    PurchaseOrderLine line;
    QString DESCRI_EXT_ITEM;
    QString Unidade;
    common::LoadedRecord loaded {}; // what a window loaded of the line (loadPurchaseOrderLine), for its save
};

// The live lines of the company's order, by line number.
[[nodiscard]] std::vector<PurchaseOrderLineRecord> CARREGA_LISTVIEW_ITENS_PEDIDO_COMPRA(
    platform::Database& db, qint64 idEmpresa, qint64 idPedidoCompra);

// The company's live line; nothing for a deleted one.
[[nodiscard]] std::optional<PurchaseOrderLineRecord> loadPurchaseOrderLine(platform::Database& db, qint64 idEmpresa, qint64 idLinha);

// Whether the line was generated from a quotation (and so cannot be edited).
[[nodiscard]] bool CHECAR_REQUISICAO_PED_COMPRA_ITEM(platform::Database& db, qint64 idEmpresa, qint64 idLinha);

// Unit price times quantity at cents, half away from zero.
[[nodiscard]] platform::Decimal CALCULA_VALOR_SUBTOTAL(const platform::Decimal& quantidade, const platform::Decimal& valorUnitario);
// The same from the boxes as typed, on leaving one: nothing when either box is not a number
// (the subtotal box keeps its text); the refusal naming the box whose number its column
// cannot hold, or "Sub Total" when the product would not fit. Never throws for what was typed.
[[nodiscard]] platform::ComputedValue CALCULA_VALOR_SUBTOTAL(platform::Database& db, const PurchaseOrderLineTexts& texts);

// Stores a new line (idLinha 0, numbered after the order's highest live line) or changes a
// typed one, and the order's totals, in one transaction. Refused without an item, without a
// valid delivery date and for a generated line (PurchaseOrderRefusal), and for an order or a
// line that went away or was saved on another workstation since the window loaded `loaded`
// (DocumentRefused, with the message naming what happened). The totals.
PurchaseOrderTotals SALVAR_PEDIDO_COMPRA_ITEM(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa,
    qint64 idPedidoCompra, qint64 idLinha, const PurchaseOrderLine& line, const common::LoadedRecord& loaded = {});

// Deletes the live line with the order's totals in one transaction; a generated line gives its
// quotation and requisition back to purchasing. An order or a line already gone is refused with
// DocumentRefused, a line taken into a supplier invoice with PurchaseOrderRefusal ("Item já
// recebido."), and nothing is written.
PurchaseOrderTotals EXCLUIR_PEDIDO_ITEM(
    platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idPedidoCompra, qint64 idLinha);

} // namespace purchasing
