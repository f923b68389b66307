#pragma once

#include "common/AuditStamp.h"
#include "finance/TitleRow.h"

#include <QString>

#include <functional>
#include <stdexcept>

namespace platform {
class Database;
}

// The cancellation of an outgoing invoice in the program's own records: the header marked
// cancelled with its reason, the stock and order balances its items took put back, and its
// titles cancelled, all in one transaction. Nothing is sent to the tax authority.
namespace invoicing {

inline constexpr int kMinimumCancellationReason = 15;
inline constexpr auto kCancelQuestion = "Deseja realmente CANCELAR essa NF-e? Essa ação é irreversível.";
inline constexpr auto kCancelQuestionTitle = "CANCELANDO";
inline constexpr auto kAlreadyCancelledMessage = "Esta Nota Fiscal já está cancelada.";
inline constexpr auto kReturnedMessage = "Nota Fiscal de devolução: não pode ser cancelada.";
inline constexpr auto kReasonCaption = "Motivo do Cancelamento";
inline constexpr auto kShortReasonMessage = "Informe o Motivo do Cancelamento com pelo menos 15 caracteres.";

// Whether the reason is long enough for "CANCELAR" to be offered (15 characters or more).
[[nodiscard]] bool reasonAllowsCancellation(const QString& motivo);

// A cancellation refused for a reason the user can see; nothing was written. what() is the
// message to show.
class CancellationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // stale: the invoice was deleted, cancelled or returned by another workstation meanwhile.
    CancellationError(const std::string& message, bool stale)
        : std::runtime_error(message)
        , m_stale(stale)
    {
    }
    [[nodiscard]] bool stale() const { return m_stale; }

private:
    bool m_stale = false;
};

// Cancels the author's company's invoice: refused (CancellationError) when the invoice is not there,
// is cancelled already or is a return, or the reason is too short or does not fit its column
// (a NUL, too long), the refusal naming the box. Otherwise, with the
// invoice's row locked, runs writeHeader when given (the window's header save, inside this
// transaction), stores CANCELADA and MOTIVO_CANCELAMENTO, puts back the stock and order
// balances of its items (ESTORNAR_ESTOQUE_SALDOS_TODOS_ITENS) and cancels its titles
// (CANCELAR_TITULOS_AO_CANCELAR_NOTA). A failure anywhere leaves everything as it was.
void CANCELAR_NOTA_FISCAL(platform::Database& db, const finance::TitleAuthor& author, qint64 idNotaFiscalSaida,
    const QString& motivo, const std::function<void()>& writeHeader = {});

// Each live item stored with a warehouse goes back into stock (one movement row, the invoice
// named) and comes off its order line's delivered quantity; items without a warehouse took
// neither and are passed over. Runs in the caller's transaction.
void ESTORNAR_ESTOQUE_SALDOS_TODOS_ITENS(platform::Database& db, const common::AuditStamp& stamp, qint64 idNotaFiscalSaida);

// The invoice's titles that are not deleted become cancelled and deleted, settled ones too.
void CANCELAR_TITULOS_AO_CANCELAR_NOTA(platform::Database& db, const finance::TitleAuthor& author, qint64 idNotaFiscalSaida);

} // namespace invoicing
