#include "finance/RealisedMovements.h"

#include "finance/DayBalances.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include <algorithm>
#include <deque>

namespace finance {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

// Read in blocks, so that a long read never moves the rows already read to a larger block.
using Settlements = std::deque<MovementRow>;

// The live settlements of the company's live titles over the days, in one read, by day and in
// the order they were written within each day.
Settlements settlementsByDay(platform::Database& db, qint64 idEmpresa, const QDate& first, const QDate& last)
{
    Settlements days;
    platform::Query q = db.select(u"SELECT * FROM CON_C_PAGAR_RECEBER_MOV_FLUXO WHERE ID_EMPRESA = ? AND Data_Baixa >= ? "
                                  "AND Data_Baixa <= ? AND EXCLUIDO = ? AND CANCELADA = ? AND EXCLUIDO_TITULO = ? "
                                  "AND CANCELADA_TITULO = ? ORDER BY Data_Baixa, ID_C_PAGAR_RECEBER_MOV"_s,
        { idEmpresa, first, last, false, false, false, false });
    // Each column's position is found once; every row then reads by position.
    const int idMov = q.indexOf(u"ID_C_PAGAR_RECEBER_MOV"_s);
    const int idTitle = q.indexOf(u"ID_C_PAGAR_RECEBER"_s);
    const int idCompany = q.indexOf(u"ID_EMPRESA"_s);
    const int settledOn = q.indexOf(u"Data_Baixa"_s);
    const int amountAt = q.indexOf(u"Valor_Baixa"_s);
    const int receivable = q.indexOf(u"C_RECEBER"_s);
    const int payable = q.indexOf(u"C_PAGAR"_s);
    const int idBank = q.indexOf(u"ID_BANCO"_s);
    const int bank = q.indexOf(u"BANCO"_s);
    const int idAccount = q.indexOf(u"ID_BANCO_CONTA"_s);
    const int account = q.indexOf(u"Conta"_s);
    const int idPartner = q.indexOf(u"ID_ENTIDADE"_s);
    const int partnerName = q.indexOf(u"RazaoSocial"_s);
    const int cnpj = q.indexOf(u"CNPJ"_s);
    const int invoice = q.indexOf(u"NotaFiscal"_s);
    const int title = q.indexOf(u"Titulo"_s);
    while (q.next()) {
        MovementRow& row = days.emplace_back();
        row.ID_C_PAGAR_RECEBER_MOV = q.int64At(idMov);
        row.ID_C_PAGAR_RECEBER = q.int64At(idTitle);
        row.ID_EMPRESA = q.int64At(idCompany);
        row.Data_Baixa = q.dateAt(settledOn);
        row.day = row.Data_Baixa;
        // A title flagged both ways is a receivable; one flagged neither moves nothing.
        const Decimal amount = q.decimalAt(amountAt);
        if (q.flagAt(receivable))
            row.received = amount;
        else if (q.flagAt(payable))
            row.paid = amount;
        row.ID_BANCO = q.int64At(idBank);
        row.BANCO = q.textAt(bank);
        row.ID_BANCO_CONTA = q.int64At(idAccount);
        row.Conta = q.textAt(account);
        row.ID_ENTIDADE = q.int64At(idPartner);
        row.RazaoSocial = q.textAt(partnerName);
        row.CNPJ = q.textAt(cnpj);
        row.NotaFiscal = q.textAt(invoice);
        row.Titulo = q.textAt(title);
    }
    // The listing walks the days in order; a read the engine ordered otherwise is put right.
    const auto byDay = [](const MovementRow& a, const MovementRow& b) { return a.day < b.day; };
    if (!std::is_sorted(days.begin(), days.end(), byDay))
        std::stable_sort(days.begin(), days.end(), byDay);
    return days;
}

// The settlements of `day` from `next` on (the read is ordered by day): [next, end of the day).
Settlements::iterator dayEnd(Settlements& settlements, Settlements::iterator next, const QDate& day)
{
    while (next != settlements.end() && next->day == day)
        ++next;
    return next;
}

// Lists one day's settlements onto the running balance and the totals.
void listDay(std::vector<MovementRow>& rows, Settlements::iterator from, Settlements::iterator to, Decimal& balance,
    Decimal& received, Decimal& paid)
{
    for (; from != to; ++from) {
        MovementRow& row = *from;
        if (row.received) {
            balance += *row.received;
            received += *row.received;
        } else if (row.paid) {
            balance -= *row.paid;
            paid += *row.paid;
        }
        row.balance = balance;
        rows.push_back(std::move(row));
    }
}

std::vector<MovementRow> listPeriod(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, const QDate& first,
    const QDate& last)
{
    std::vector<MovementRow> rows;
    Decimal balance;
    if (const std::optional<DayBalance> opening = openingBalance(db, idEmpresa, first)) {
        balance = opening->VALOR_SALDO.value_or(Decimal());
        MovementRow row;
        row.kind = MovementRowKind::Opening;
        row.day = opening->DATA_SALDO;
        row.manualOpening = opening->LANCAMENTO_MANUAL;
        // Days between the stored balance and the period (dropped by a back-dated settlement,
        // or never listed) are worked out and stored first: the period opens on their balance.
        const QDate gapStart = opening->DATA_SALDO.addDays(1);
        const QDate gapEnd = first.addDays(-1);
        if (gapStart <= gapEnd) {
            Settlements earlier = settlementsByDay(db, idEmpresa, gapStart, gapEnd);
            auto next = earlier.begin();
            for (QDate day = gapStart; day <= gapEnd; day = day.addDays(1)) {
                for (; next != earlier.end() && next->day == day; ++next) {
                    if (next->received)
                        balance += *next->received;
                    else if (next->paid)
                        balance -= *next->paid;
                }
                balance = storeComputedBalance(db, stamp, idEmpresa, day, balance);
            }
            row.day = gapEnd;
            row.manualOpening = false;
        }
        row.balance = balance;
        rows.push_back(std::move(row));
    }
    if (last < first)
        return rows;

    Settlements settlements = settlementsByDay(db, idEmpresa, first, last);
    rows.reserve(rows.size() + settlements.size() + static_cast<size_t>(first.daysTo(last)) + 1);
    Decimal received;
    Decimal paid;
    auto next = settlements.begin();
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        const auto end = dayEnd(settlements, next, day);
        if (next == end) {
            MovementRow row;
            row.kind = MovementRowKind::QuietDay;
            row.day = day;
            row.balance = balance;
            rows.push_back(std::move(row));
        } else {
            listDay(rows, next, end, balance, received, paid);
            next = end;
        }
        // The rows of a day with a manual balance keep the computed balances; the next day
        // starts from the manual one.
        balance = storeComputedBalance(db, stamp, idEmpresa, day, balance);
    }
    return rows;
}

} // namespace

std::vector<MovementRow> CARREGA_LISTVIEW_MOVIMENTOS_REALIZADOS(platform::Database& db, const common::AuditStamp& stamp,
    qint64 idEmpresa, const QDate& first, const QDate& last)
{
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        std::vector<MovementRow> rows = listPeriod(db, stamp, idEmpresa, first, last);
        transaction.commit();
        return rows;
    });
}

std::vector<MovementRow> dayMovements(platform::Database& db, qint64 idEmpresa, const QDate& day)
{
    std::vector<MovementRow> rows;
    Settlements settlements = settlementsByDay(db, idEmpresa, day, day);
    Decimal balance;
    Decimal received;
    Decimal paid;
    if (settlements.empty()) {
        MovementRow row;
        row.kind = MovementRowKind::QuietDay;
        row.day = day;
        rows.push_back(std::move(row));
    } else {
        listDay(rows, settlements.begin(), settlements.end(), balance, received, paid);
    }
    MovementRow totals;
    totals.kind = MovementRowKind::Totals;
    totals.day = day;
    totals.received = received;
    totals.paid = paid;
    rows.push_back(std::move(totals));
    return rows;
}

} // namespace finance
