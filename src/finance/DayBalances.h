#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The company's closing cash balance per day (C_PAGAR_RECEBER_MOV_SALDOS), one row per
// company and day. The cash flow stores the computed balances; a balance typed by hand
// (LANCAMENTO_MANUAL) takes the place of the computed one and the running balance goes on
// from it. Every write is an insert-or-update on the (ID_EMPRESA, DATA_SALDO) pair, so two
// workstations writing the same day never fail on the unique index nor double the day.
namespace finance {

struct DayBalance {
    qint64 ID_MOV_SALDOS = 0;
    QDate DATA_SALDO;
    std::optional<platform::Decimal> VALOR_SALDO; // a row from older versions may hold none
    bool LANCAMENTO_MANUAL = false;
    // What the manual balances' editor loaded of the row, for its save to compare.
    common::LoadedRecord loaded {};
};

// "O Saldo foi alterado em outra estação.": the save of a balance another workstation saved
// since the editor loaded it.
[[nodiscard]] QString balanceChangedMessage();

// The company's live manual balances, oldest day first.
[[nodiscard]] std::vector<DayBalance> CARREGA_LISTVIEW_SALDOS(platform::Database& db, qint64 idEmpresa);

// The company's row by key; nothing for another company's row or a key that is gone.
[[nodiscard]] std::optional<DayBalance> CARREGA_SALDO_EDITANDO(platform::Database& db, qint64 idEmpresa, qint64 idSaldo);

// The latest stored balance strictly before the day, manual or computed: the opening
// balance of a listing that starts on that day.
[[nodiscard]] std::optional<DayBalance> openingBalance(platform::Database& db, qint64 idEmpresa, const QDate& firstDay);

// A manual balance as typed: a valid day and a number are both required, since a manual
// row without an amount would make every later stored balance empty.
struct ManualBalance {
    QDate day;
    platform::Decimal amount;
};
// The boxes read as a manual balance, or nothing ("Informe a Data e o Valor do Saldo.").
[[nodiscard]] std::optional<ManualBalance> parseManualBalance(const QString& dateText, const QString& valueText);
inline constexpr const char16_t* kManualBalanceMissing = u"Informe a Data e o Valor do Saldo.";

// Stores a manual balance and returns the key of the row written. The day's row, computed or
// manual, becomes the manual one; while editing (idEditando not 0) a row moves to the typed
// day when that day has no row yet. The computed balances from the earlier of the days
// touched on are dropped (markBalancesStale). Throws DatabaseError and writes nothing when the amount
// does not fit the column or the database refuses. While editing, `loaded` is what the editor
// loaded of the row (CARREGA_SALDO_EDITANDO; empty is a usage error): a row saved or deleted
// on another workstation since is refused (common::DocumentRefused, balanceChangedMessage),
// nothing written.
qint64 SALVAR_SALDOS(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idEditando,
    const ManualBalance& balance, const common::LoadedRecord& loaded = {});

// The lock a listing that stores balances and every write that moves them take, one
// workstation at a time per company, so that a listing never stores balances worked out
// before a write that dropped them. Taken before any title's row, in the caller's transaction.
void lockCompanyBalances(platform::Database& db, qint64 idEmpresa);

// A settlement dated `from` was written, corrected or removed (or its title deleted or
// cancelled), or a manual balance of that day changed: the computed balances from that day on
// no longer hold, so they are dropped and the next listing works them out again from the
// latest balance before them. Manual balances stay, and so does the company's earliest stored
// balance, which every later one goes on from. Joins the caller's transaction, which already
// holds the company's lock (lockCompanyBalances, taken before any title's row).
void markBalancesStale(platform::Database& db, qint64 idEmpresa, const QDate& from);

// Stores the computed closing balance of a day, joining the caller's transaction, and
// returns the balance the listing goes on from: the manual amount when the day holds a
// manual row (left unchanged), else the computed one.
[[nodiscard]] platform::Decimal storeComputedBalance(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa,
    const QDate& day, const platform::Decimal& computed);

// The amounts of the manual balances stored for the company's days in [first, last]: the
// balances storeComputedBalance hands on in place of the computed ones on those days.
[[nodiscard]] std::map<QDate, platform::Decimal> manualAmounts(platform::Database& db, qint64 idEmpresa, const QDate& first,
    const QDate& last);

struct ComputedBalance {
    QDate day;
    platform::Decimal computed;
};

// Stores the computed closing balances of many days at once, each as storeComputedBalance
// stores one, joining the caller's transaction. `manual` holds the manual amounts the caller
// handed on (from manualAmounts); false when the stored rows disagree with it (a manual
// balance written or changed meanwhile): the balances after such a day are then wrong and
// must be worked out again day by day.
[[nodiscard]] bool storeComputedBalances(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa,
    const std::vector<ComputedBalance>& days, const std::map<QDate, platform::Decimal>& manual);

} // namespace finance
