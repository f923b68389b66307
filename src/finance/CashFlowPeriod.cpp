#include "finance/CashFlowPeriod.h"

#include "platform/text/DateText.h"

namespace finance {

CashFlowPeriod CARREGAR_DATAS_SEMANA_CORRENTE(const QDate& serverDate)
{
    // Qt counts Monday as 1 and Sunday as 7; a Sunday belongs to the week before.
    const int back = serverDate.dayOfWeek() - 1;
    const QDate monday = serverDate.addDays(-back);
    return { monday, monday.addDays(5) };
}

CashFlowPeriodCheck checkCashFlowPeriod(const QString& firstText, const QString& lastText)
{
    const std::optional<QDate> first = platform::parseCalendarDate(firstText);
    if (!first)
        return { std::nullopt, QStringLiteral("Data Inicial incorreta! Verifique por favor.") };
    const std::optional<QDate> last = platform::parseCalendarDate(lastText);
    if (!last)
        return { std::nullopt, QStringLiteral("Data Fiinal incorreta! Verifique por favor.") };
    if (!platform::parseDate(firstText))
        return { std::nullopt, QStringLiteral("Data Inicial: a data é anterior a 01/01/1900.") };
    if (!platform::parseDate(lastText))
        return { std::nullopt, QStringLiteral("Data Final: a data é anterior a 01/01/1900.") };
    return { CashFlowPeriod { *first, *last }, QString() };
}

bool longerThanAYear(const CashFlowPeriod& period)
{
    return period.last > period.first.addYears(1);
}

std::optional<QDate> dayOfRowText(const QString& rowText)
{
    return platform::parseDate(QStringView(rowText).left(10));
}

} // namespace finance
