#pragma once

#include "finance/RealisedMovements.h"
#include "platform/text/Decimal.h"

#include <QDate>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The day-by-day cash projection of the company (lstv_Fluxo_Caixa): what falls due, what was
// settled and the stored closing balance of every day of a period. Reads each daily view and
// the stored balances once for the whole period; writes nothing.
namespace finance {

struct CashFlowOpening {
    QDate day;
    platform::Decimal balance;
};

struct CashFlowDay {
    QDate day;
    // Nothing when the view has no row for the day.
    std::optional<platform::Decimal> receivableDue;
    std::optional<platform::Decimal> payableDue;
    std::optional<platform::Decimal> received;
    std::optional<platform::Decimal> paid;
    // The day's stored balance; a day without one repeats the last balance read (0 before).
    platform::Decimal accumulated;

    [[nodiscard]] platform::Decimal dueDifference() const;
    [[nodiscard]] platform::Decimal settledDifference() const;
};

struct CashFlowProjection {
    std::optional<CashFlowOpening> opening; // the latest stored balance before the period
    std::vector<CashFlowDay> days;
};

[[nodiscard]] CashFlowProjection CARREGA_LISTVIEW_FLUXO_CAIXA(platform::Database& db, qint64 idEmpresa, const QDate& first,
    const QDate& last);

// The same, with the amounts settled each day summed from `realised`, the period listing of
// the same company and days just read, in place of the two daily settled-totals views: they
// count the same settlements, and the two lists then agree even if one was written between.
[[nodiscard]] CashFlowProjection CARREGA_LISTVIEW_FLUXO_CAIXA(platform::Database& db, qint64 idEmpresa, const QDate& first,
    const QDate& last, const std::vector<MovementRow>& realised);

} // namespace finance
