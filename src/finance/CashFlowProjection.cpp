#include "finance/CashFlowProjection.h"

#include "finance/DayBalances.h"
#include "platform/data/Database.h"

#include <QString>

#include <functional>
#include <map>

namespace finance {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

using DailyAmounts = std::map<QDate, Decimal>;

// One daily view over the whole period; the views hold one row per company and day.
DailyAmounts readDaily(platform::Database& db, const QString& view, const QString& dayColumn, const QString& amountColumn,
    qint64 idEmpresa, const QDate& first, const QDate& last)
{
    DailyAmounts amounts;
    platform::Query q = db.select(u"SELECT %1, %2 FROM %3 WHERE ID_EMPRESA = ? AND %1 >= ? AND %1 <= ?"_s.arg(
                                      platform::checkedColumnName(dayColumn), platform::checkedColumnName(amountColumn),
                                      platform::checkedIdentifier(view)),
        { idEmpresa, first, last });
    while (q.next()) {
        if (!q.isNullAt(1))
            amounts.emplace(q.dateAt(0), q.decimalAt(1));
    }
    return amounts;
}

struct SettledPerDay {
    DailyAmounts received;
    DailyAmounts paid;
};

SettledPerDay readSettled(platform::Database& db, qint64 idEmpresa, const QDate& first, const QDate& last)
{
    return { readDaily(db, u"CON_C_RECEBER_TOTAL_BAIXAS_DIARIAS"_s, u"Data_Baixa"_s, u"Valor_Total_Baixas_Receber"_s, idEmpresa,
                 first, last),
        readDaily(db, u"CON_C_PAGAR_TOTAL_BAIXAS_DIARIAS"_s, u"Data_Baixa"_s, u"Valor_Total_Baixas_Pagar"_s, idEmpresa, first,
            last) };
}

// As the views sum them: a day gets a total only for the side it has settlements on.
SettledPerDay sumSettled(const std::vector<MovementRow>& realised, const QDate& first, const QDate& last)
{
    SettledPerDay settled;
    for (const MovementRow& row : realised) {
        if (row.kind != MovementRowKind::Settlement || row.day < first || row.day > last)
            continue;
        if (row.received)
            settled.received[row.day] += *row.received;
        else if (row.paid)
            settled.paid[row.day] += *row.paid;
    }
    return settled;
}

std::optional<Decimal> amountOf(const DailyAmounts& amounts, const QDate& day)
{
    const auto found = amounts.find(day);
    if (found == amounts.end())
        return std::nullopt;
    return found->second;
}

} // namespace

Decimal CashFlowDay::dueDifference() const
{
    return receivableDue.value_or(Decimal()) - payableDue.value_or(Decimal());
}

Decimal CashFlowDay::settledDifference() const
{
    return received.value_or(Decimal()) - paid.value_or(Decimal());
}

namespace {

CashFlowProjection project(platform::Database& db, qint64 idEmpresa, const QDate& first, const QDate& last,
    const std::function<SettledPerDay()>& settledPerDay)
{
    CashFlowProjection projection;
    if (const std::optional<DayBalance> opening = openingBalance(db, idEmpresa, first))
        projection.opening = CashFlowOpening { opening->DATA_SALDO, opening->VALOR_SALDO.value_or(Decimal()) };
    if (last < first)
        return projection;

    const DailyAmounts receivableDue = readDaily(db, u"CON_C_RECEBER_PROVISAO_DIARIA"_s, u"Data_Vencimento"_s,
        u"Saldo_Receber_Provisao"_s, idEmpresa, first, last);
    const DailyAmounts payableDue = readDaily(db, u"CON_C_PAGAR_PROVISAO_DIARIA"_s, u"Data_Vencimento"_s,
        u"Saldo_Pagar_Provisao"_s, idEmpresa, first, last);
    const auto [received, paid] = settledPerDay();
    const DailyAmounts stored = readDaily(db, u"C_PAGAR_RECEBER_MOV_SALDOS"_s, u"DATA_SALDO"_s, u"VALOR_SALDO"_s, idEmpresa,
        first, last);

    Decimal lastBalance;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        if (const std::optional<Decimal> balance = amountOf(stored, day))
            lastBalance = *balance;
        projection.days.push_back({ day, amountOf(receivableDue, day), amountOf(payableDue, day), amountOf(received, day),
            amountOf(paid, day), lastBalance });
    }
    return projection;
}

} // namespace

CashFlowProjection CARREGA_LISTVIEW_FLUXO_CAIXA(platform::Database& db, qint64 idEmpresa, const QDate& first, const QDate& last)
{
    return project(db, idEmpresa, first, last, [&] { return readSettled(db, idEmpresa, first, last); });
}

CashFlowProjection CARREGA_LISTVIEW_FLUXO_CAIXA(platform::Database& db, qint64 idEmpresa, const QDate& first, const QDate& last,
    const std::vector<MovementRow>& realised)
{
    return project(db, idEmpresa, first, last, [&] { return sumSettled(realised, first, last); });
}

} // namespace finance
