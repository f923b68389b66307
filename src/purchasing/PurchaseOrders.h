#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

// Purchase order headers (COMPRAS_PEDIDO) of the logged company: list, header entry, return to
// quotation, definitive deletion and the printed flag. Each write is one transaction.
namespace purchasing {

inline constexpr auto kOrderNoSupplierMessage = "Selecione um Fornecedor Válido.";
inline constexpr auto kNoOrderMessage = "Selecione um pedido de compra válido.";

// The order list's filter: without both dates every date; the number text is used only when it
// is a whole number.
struct PurchaseOrderFilter {
    QDate from;
    QDate to;
    bool printed = false; // "Já Impressos" instead of "Em Aberto"
    QString number;
};

struct PurchaseOrderListRow {
    qint64 ID_PEDIDO_COMPRA = 0;
    qint64 ID_EMPRESA = 0;
    qint64 ID_ENTIDADE = 0;
    QString RazaoSocial;
    bool Impresso = false;
};

struct PurchaseOrderHeader {
    qint64 ID_PEDIDO_COMPRA = 0;
    qint64 ID_ENTIDADE = 0;
    QString RazaoSocial;
    QString OBS;
    bool Impresso = false;
    common::LoadedRecord loaded {}; // what the window loaded, for its save to compare
};

// The company's live orders under the filter, newest first.
[[nodiscard]] std::vector<PurchaseOrderListRow> CARREGA_LISTVIEW_PEDIDOS_COMPRA(
    platform::Database& db, qint64 idEmpresa, const PurchaseOrderFilter& filter);

// The company's live order; nothing for a deleted order or one of another company.
[[nodiscard]] std::optional<PurchaseOrderHeader> loadPurchaseOrder(platform::Database& db, qint64 idEmpresa, qint64 idPedidoCompra);

// Stores a new header (idPedidoCompra 0) or changes a live one; empty observations are null.
// Refused without a supplier (PurchaseOrderRefusal), or when the order is no longer live or was
// saved on another workstation since the window loaded `loaded` (DocumentRefused, with the
// message naming what happened). The order's key.
qint64 SALVAR_PEDIDO_COMPRA(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idPedidoCompra,
    qint64 idEntidade, const QString& obs, const common::LoadedRecord& loaded = {});

// Returns a live order to quotation: the header and its live lines are deleted, and each
// generated line's quotation and requisition go back to purchasing (see returnGeneratedLine).
// False, with nothing written, when the order is not live (already returned or deleted);
// refused (PurchaseOrderRefusal, "Item já recebido.") while a line was taken into a supplier
// invoice.
[[nodiscard]] bool returnPurchaseOrderToQuotation(
    platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idPedidoCompra);

// Deletes the header for good; lines, quotations and requisitions stay as they are. False when
// the order is not live.
[[nodiscard]] bool deletePurchaseOrder(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idPedidoCompra);

// Whether the live order was printed; nothing when it is not a live order of the company.
[[nodiscard]] std::optional<bool> VERIFICAR_SE_JA_FOI_IMPRESSO(platform::Database& db, qint64 idEmpresa, qint64 idPedidoCompra);

// Sets Impresso and Data_Impressao (the stamp's date) on the live order, once its report ran.
[[nodiscard]] bool MARCAR_COMO_IMPRESSO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idPedidoCompra);

// The observations with a fiscal term's description appended: "<obs> / <description>".
[[nodiscard]] QString appendFiscalTerm(const QString& obs, const QString& description);

// The questions and notices of the order window's actions.
[[nodiscard]] QString returnQuestion(qint64 idPedidoCompra);
[[nodiscard]] QString returnedNotice(qint64 idPedidoCompra);
[[nodiscard]] QString deleteQuestion(qint64 idPedidoCompra);
[[nodiscard]] QString reprintQuestion(qint64 idPedidoCompra);

} // namespace purchasing
