#pragma once

#include "common/AuditStamp.h"

#include <QString>

#include <vector>

namespace platform {
class Database;
}

namespace purchasing {

inline constexpr auto kNothingSelectedMessage = "Nenhuma requisição Selecionada. Ou não encontrado Cotações aptas a gerar pedido.";
inline constexpr auto kNothingCreatedMessage = "Nenhum pedido criado. Verifique as Cotações.";
inline constexpr auto kOrdersGeneratedMessage = "PEDIDOS GERADOS COM SUCESSO.";

// What a generation run did, for the buyer's window to tell and to untick.
struct PurchaseOrderGenerationResult {
    enum class Outcome {
        NothingSelected, // no ticked requisition has a fit quotation: nothing written
        NothingCreated, // requisitions collected, but every fit quotation is already ordered
        Generated, // at least one order created
    };
    Outcome outcome = Outcome::NothingSelected;
    std::vector<qint64> collected; // ticked requisitions with a fit quotation, in list order
    std::vector<qint64> unticked; // ticked requisitions without one: the window unticks them
    std::vector<qint64> orders; // the orders created, in the order of their suppliers

    // The notice for the outcome: its text and title ("ERRO." or "GERANDO.").
    [[nodiscard]] QString message() const;
    [[nodiscard]] QString title() const;
};

// Generates one purchase order per supplier from the fit quotations (Gerar_Pedido) of the
// company's ticked requisitions that are not in an order yet, in one transaction: orders
// numbered by their keys in ascending supplier order, lines numbered 1, 2, ... in quotation
// order, the quotations locked before any header is inserted (those another workstation
// took meanwhile are left out, and a run left with none inserts nothing), the customer references of the requisitions appended to the
// order's note ("<item> - <reference>", lines joined by CR LF), the totals once per order,
// and Pedido_Gerado on each collected requisition that has a quotation in a live order.
// A failure leaves nothing and is thrown.
[[nodiscard]] PurchaseOrderGenerationResult generatePurchaseOrders(
    platform::Database& db, qint64 idEmpresa, const common::AuditStamp& stamp, const std::vector<qint64>& tickedRequisitions);

// Whether the requisition has a live quotation fit to buy (in an order or not).
[[nodiscard]] bool hasFitQuotation(platform::Database& db, qint64 idEmpresa, qint64 idRequisicao);

} // namespace purchasing
