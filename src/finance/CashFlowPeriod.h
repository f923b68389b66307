#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace finance {

// The days a cash-flow listing covers, both ends included. A last day before the first
// lists no day at all.
struct CashFlowPeriod {
    QDate first;
    QDate last;
};

// Monday to Saturday of the week of the server's date; on a Sunday the week just ended.
[[nodiscard]] CashFlowPeriod CARREGAR_DATAS_SEMANA_CORRENTE(const QDate& serverDate);

// The two period boxes read strictly as dd/mm/yyyy, or the message naming the box that is
// not a date. Nothing may be read or stored with a bad bound: an unreadable first day once
// made the listing walk from 1899 on.
struct CashFlowPeriodCheck {
    std::optional<CashFlowPeriod> period;
    QString message;
};
[[nodiscard]] CashFlowPeriodCheck checkCashFlowPeriod(const QString& firstText, const QString& lastText);

// Whether the period covers more than a year: a listing day by day that long is asked first.
[[nodiscard]] bool longerThanAYear(const CashFlowPeriod& period);

// The day a projection row stands for: its first ten characters ("dd/mm/yyyy - Segunda-Feira").
[[nodiscard]] std::optional<QDate> dayOfRowText(const QString& rowText);

} // namespace finance
