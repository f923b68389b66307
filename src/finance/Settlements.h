#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace platform {
class Database;
}

// Settlements of payable and receivable titles (C_PAGAR_RECEBER_MOV). A title's paid amount
// and balance always follow from its stored Valor_Final and its live settlements (neither
// EXCLUIDO nor CANCELADA), never from what a window shows. Every write locks the title row
// first (after the company's balance lock, as the stored day balances follow each write), so
// two workstations settling the same title at once never pay it twice.
namespace finance {

// Why a settlement was not written; nothing is stored on any refusal.
enum class SettlementRefusal {
    None,
    TitleNotFound,       // no title of the company with that key
    CancelledOrDeleted,  // a new or full settlement of a cancelled or deleted title
    FullySettled,        // the live balance is not above 0
    AboveBalance,        // the live settlements would exceed Valor_Final
    NegativeAmount,
    SettlementNotFound,  // a correction of a row that is missing or no longer live
    TitleCancelledElsewhere, // a correction of a settlement whose title was cancelled meanwhile
    TitleDeletedElsewhere,   // the same for a title deleted meanwhile
    ChangedMeanwhile,    // the title no longer holds the value and balance the window showed
    SettlementChangedElsewhere,   // a correction of a settlement saved on another workstation since it was opened
    SettlementDeletedElsewhere,   // a correction of a settlement deleted meanwhile
    SettlementCancelledElsewhere, // a correction of a settlement cancelled meanwhile
};

// The message that tells the user why; empty for None.
[[nodiscard]] QString settlementRefusalText(SettlementRefusal refusal);

// What the settlement frame writes. An invalid date stores null; empty texts store null.
struct SettlementEntry {
    QDate Data_Baixa;
    platform::Decimal Valor_Baixa;
    qint64 ID_BANCO = 0;
    qint64 ID_BANCO_CONTA = 0;
    QString MODO_PAGAMENTO;
    QString OBS;
    qint64 ID_Conta_Contabil = 0;
    qint64 ID_Conta_Contabil_Debito = 0;
};

// The settlement frame's boxes as typed.
struct SettlementTexts {
    QString dataBaixa;     // "Data Baixa"
    QString valor;         // "Valor"
    QString meioPagamento; // "Meio de Pagamento"
    QString obs;           // "Observações da Baixa"
};

// The boxes checked against their columns of C_PAGAR_RECEBER_MOV into the entry's date, amount,
// payment means and note (its bank and accounts left as they are), or the refusal naming the
// first box that does not fit. A settlement needs its date, so that it falls in a day of the
// cash flow, and an amount above 0.
[[nodiscard]] QString readSettlementTexts(platform::Database& db, const SettlementTexts& texts, SettlementEntry& entry);

// A title as the settlements see it, its paid amount and balance computed from its live
// settlements.
struct TitleSettlementState {
    qint64 ID_C_PAGAR_RECEBER = 0;
    qint64 ID_ENTIDADE = 0;
    bool C_PAGAR = false;
    bool C_RECEBER = false;
    bool CANCELADA = false;
    bool EXCLUIDO = false;
    QString MODO_PAGAMENTO;
    platform::Decimal Valor;
    platform::Decimal Valor_Desconto;
    platform::Decimal Valor_Acrescimo;
    platform::Decimal Valor_Final;
    platform::Decimal Valor_Pago;
    platform::Decimal Valor_Saldo;
};

// What the title list showed of the title "BAIXAR" settles: its value and its balance.
struct TitleShown {
    platform::Decimal Valor;
    platform::Decimal Valor_Saldo;
};

// The outcome of a write: the row written and the title's totals after it.
struct SettlementResult {
    SettlementRefusal refusal = SettlementRefusal::None;
    qint64 ID_C_PAGAR_RECEBER_MOV = 0;
    platform::Decimal Valor_Pago;
    platform::Decimal Valor_Saldo;

    [[nodiscard]] bool written() const { return refusal == SettlementRefusal::None; }
};

// One line of the settlement list, with the bank's name and the account's text.
struct SettlementRow {
    qint64 ID_C_PAGAR_RECEBER_MOV = 0;
    qint64 ID_C_PAGAR_RECEBER = 0;
    platform::Decimal Valor_Baixa;
    QDate Data_Baixa;
    qint64 ID_BANCO = 0;
    QString banco;
    qint64 ID_BANCO_CONTA = 0;
    QString contaCorrente; // "<agency>-<digit> <account>-<digit>"
};

// The company's title with its live totals; nothing for another company's or a missing one.
[[nodiscard]] std::optional<TitleSettlementState> loadTitleSettlementState(platform::Database& db, qint64 idEmpresa,
                                                                           qint64 idTitulo);

// Why "LANÇAR BAIXA" or "BAIXAR" may not start on this title (None when it may).
[[nodiscard]] SettlementRefusal newSettlementRefusal(const std::optional<TitleSettlementState>& title);

// Sum of the title's live settlements; 0 when it has none.
[[nodiscard]] platform::Decimal totalPaid(platform::Database& db, qint64 idTitulo);

// Recomputes the title's Valor_Pago and Valor_Saldo from its live settlements and stores
// them (a balance below 0 is stored as 0); joins the caller's transaction. Refused for a
// title not of the company.
[[nodiscard]] SettlementResult CALCULA_TOTAL_PAGO(platform::Database& db, qint64 idEmpresa, qint64 idTitulo);

// A new settlement of the company's title, with the title's totals, in one transaction.
[[nodiscard]] SettlementResult LANCAR_BAIXA(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa,
                                            qint64 idTitulo, const SettlementEntry& entry);

// Rewrites a live settlement of one of the company's titles (its title stays the same) and
// the title's totals, in one transaction. A title cancelled or deleted since the correction was
// opened takes no change (TitleCancelledElsewhere, TitleDeletedElsewhere), as no other write of
// it does; nor does a settlement that no longer holds what the correction loaded (`loaded`,
// SettlementRecord::loaded: SettlementChangedElsewhere), or that was deleted or cancelled
// meanwhile (SettlementDeletedElsewhere, SettlementCancelledElsewhere).
[[nodiscard]] SettlementResult CORRIGE_BAIXA(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa,
                                             qint64 idMovimento, const SettlementEntry& entry, const common::LoadedRecord& loaded);

// Settles the whole live balance of the title on the given day with one row that carries
// no bank, account or note, in one transaction. A title whose value or live balance is no
// longer what the list showed (`shown`) is refused (ChangedMeanwhile): the clerk settles
// only the balance seen.
[[nodiscard]] SettlementResult BAIXAR_TITULO_TOTAL(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa,
                                                   qint64 idTitulo, const QDate& dataBaixa, const TitleShown& shown);

// The live settlements of the company's title, by settlement date, then by key.
[[nodiscard]] std::vector<SettlementRow> CARREGA_LISTVIEW_MOVIMENTO_FINANCEIRO(platform::Database& db, qint64 idEmpresa,
                                                                               qint64 idTitulo);

// A settlement as its correction loads it.
struct SettlementRecord {
    SettlementEntry entry;
    common::LoadedRecord loaded; // the columns CORRIGE_BAIXA writes, as stored, for the correction to compare
};

// A live settlement of one of the company's titles, for correction; nothing otherwise.
[[nodiscard]] std::optional<SettlementRecord> CARREGA_MOVIMENTO_FINANCEIRO_EDITANDO(platform::Database& db, qint64 idEmpresa,
                                                                                    qint64 idMovimento);

// The movement kinds of the settlement frame; they are not stored.
enum class MovementKind { Titulo, Desconto, Acrescimo };

// The accounts proposed for a kind from the partner's account map (0: none); nothing for
// "Título" on a title that is neither payable nor receivable, whose accounts stay as they are.
[[nodiscard]] std::optional<std::pair<qint64, qint64>> proposedSettlementAccounts(platform::Database& db, qint64 idEmpresa,
                                                                                 const TitleSettlementState& title,
                                                                                 MovementKind kind);

} // namespace finance
