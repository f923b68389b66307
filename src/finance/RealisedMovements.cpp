#include "finance/RealisedMovements.h"

#include "finance/DayBalances.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <tuple>

namespace finance {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

using Rows = std::vector<MovementRow>;

// The columns the listing reads, in this order.
enum SettlementColumn {
    IdMov,
    IdTitle,
    SettledOn,
    Amount,
    Receivable,
    Payable,
    IdBank,
    Bank,
    IdAccount,
    Account,
    IdPartner,
    PartnerName,
    Cnpj,
    Invoice,
    Title,
};

// The period's settlements on PostgreSQL come in no set order: it would sort them after joining
// their titles, partners and banks, wide rows, at several times the cost of the join. They are
// put in the same order here, on the same keys (the day, then the unique key; no text).
void sortByDayAndKey(Rows& rows, size_t start)
{
    const size_t count = rows.size() - start;
    if (count < 2)
        return;
    // The keys, read once in row order: the rows are too wide to be visited again and again.
    struct Key {
        qint64 day;
        qint64 id;
    };
    std::vector<Key> keys;
    keys.reserve(count);
    bool sorted = true;
    for (size_t i = start; i < rows.size(); ++i) {
        const Key key { rows[i].day.toJulianDay(), rows[i].ID_C_PAGAR_RECEBER_MOV };
        if (!keys.empty() && std::tie(key.day, key.id) < std::tie(keys.back().day, keys.back().id))
            sorted = false;
        keys.push_back(key);
    }
    if (sorted)
        return;
    // Where each row goes: counted by day, in read order within a day, then each day by key.
    const auto [lowest, highest] = std::minmax_element(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.day < b.day; });
    const qint64 firstDay = lowest->day;
    std::vector<size_t> dayEnd(static_cast<size_t>(highest->day - firstDay) + 2);
    for (const Key& key : keys)
        ++dayEnd[static_cast<size_t>(key.day - firstDay) + 1];
    std::partial_sum(dayEnd.begin(), dayEnd.end(), dayEnd.begin());
    std::vector<size_t> order(count); // order[n]: the row, counted from start, that goes to place n
    for (size_t i = 0; i < count; ++i)
        order[dayEnd[static_cast<size_t>(keys[i].day - firstDay)]++] = i;
    const auto byKey = [&keys](size_t a, size_t b) { return keys[a].id < keys[b].id; };
    for (size_t day = 0, from = 0; day + 1 < dayEnd.size(); from = dayEnd[day++]) {
        const auto first = order.begin() + static_cast<std::ptrdiff_t>(from);
        const auto last = order.begin() + static_cast<std::ptrdiff_t>(dayEnd[day]);
        if (!std::is_sorted(first, last, byKey))
            std::sort(first, last, byKey);
    }
    // Each row moved once, following the cycles of the order; the row after next is fetched
    // ahead, as the rows sit far apart.
    std::vector<bool> placed(count);
    for (size_t cycle = 0; cycle < count; ++cycle) {
        if (placed[cycle])
            continue;
        MovementRow held = std::move(rows[start + cycle]);
        size_t to = cycle;
        while (order[to] != cycle) {
            const size_t nextFrom = order[order[to]];
            const char* ahead = reinterpret_cast<const char*>(&rows[start + nextFrom]);
            for (size_t line = 0; line < sizeof(MovementRow); line += 64)
                __builtin_prefetch(ahead + line);
            rows[start + to] = std::move(rows[start + order[to]]);
            placed[to] = true;
            to = order[to];
        }
        rows[start + to] = std::move(held);
        placed[to] = true;
    }
}

} // namespace

QString settlementsStatement(platform::Engine engine)
{
    // SQLite would start from every title of the company, of any date, and sort their
    // settlements afterwards; the unary plus keeps it off the company's index, so it walks the
    // period's settlements through the date index, already in order.
    const bool sqlite = engine == platform::Engine::Sqlite;
    return u"SELECT ID_C_PAGAR_RECEBER_MOV, ID_C_PAGAR_RECEBER, Data_Baixa, Valor_Baixa, C_RECEBER, C_PAGAR, ID_BANCO, BANCO, "
           "ID_BANCO_CONTA, Conta, ID_ENTIDADE, RazaoSocial, CNPJ, NotaFiscal, Titulo FROM CON_C_PAGAR_RECEBER_MOV_FLUXO "
           "WHERE %1 = ? AND Data_Baixa >= ? AND Data_Baixa <= ? AND EXCLUIDO = ? AND CANCELADA = ? AND EXCLUIDO_TITULO = ? "
           "AND CANCELADA_TITULO = ?%2"_s.arg(sqlite ? u"+ID_EMPRESA"_s : u"ID_EMPRESA"_s,
               sqlite ? u" ORDER BY Data_Baixa, ID_C_PAGAR_RECEBER_MOV"_s : QString());
}

namespace {

// Appends the live settlements of the company's live titles over the days to `rows`, in one
// read, by day and in the order they were written within each day.
void readSettlements(platform::Database& db, qint64 idEmpresa, const QDate& first, const QDate& last, Rows& rows)
{
    const size_t start = rows.size();
    platform::Query q = db.select(settlementsStatement(db.engine()), { idEmpresa, first, last, false, false, false, false });
    while (q.next()) {
        MovementRow& row = rows.emplace_back();
        row.ID_C_PAGAR_RECEBER_MOV = q.int64At(IdMov);
        row.ID_C_PAGAR_RECEBER = q.int64At(IdTitle);
        row.ID_EMPRESA = idEmpresa;
        row.Data_Baixa = q.dateAt(SettledOn);
        row.day = row.Data_Baixa;
        // A title flagged both ways is a receivable; one flagged neither moves nothing.
        const Decimal amount = q.decimalAt(Amount);
        if (q.flagAt(Receivable))
            row.received = amount;
        else if (q.flagAt(Payable))
            row.paid = amount;
        row.ID_BANCO = q.int64At(IdBank);
        row.BANCO = q.textAt(Bank);
        row.ID_BANCO_CONTA = q.int64At(IdAccount);
        row.Conta = q.textAt(Account);
        row.ID_ENTIDADE = q.int64At(IdPartner);
        row.RazaoSocial = q.textAt(PartnerName);
        row.CNPJ = q.textAt(Cnpj);
        row.NotaFiscal = q.textAt(Invoice);
        row.Titulo = q.textAt(Title);
    }
    sortByDayAndKey(rows, start);
}

// Moves a settlement's amount onto the running balance and the totals.
void settle(const MovementRow& row, Decimal& balance, Decimal& received, Decimal& paid)
{
    if (row.received) {
        balance += *row.received;
        received += *row.received;
    } else if (row.paid) {
        balance -= *row.paid;
        paid += *row.paid;
    }
}

// The settlements read from `start` on, spread over every day of [first, last]: a day without
// settlements gets its quiet row in place. Each settlement is moved once, from the back.
void addQuietDays(Rows& rows, size_t start, const QDate& first, const QDate& last)
{
    qint64 busyDays = 0;
    for (size_t i = start; i < rows.size(); ++i) {
        if (i == start || rows[i].day != rows[i - 1].day)
            ++busyDays;
    }
    const qint64 quietDays = first.daysTo(last) + 1 - busyDays;
    if (quietDays <= 0)
        return;
    size_t read = rows.size();
    rows.resize(rows.size() + static_cast<size_t>(quietDays));
    size_t write = rows.size();
    for (QDate day = last; write > read; day = day.addDays(-1)) {
        if (read > start && rows[read - 1].day == day) {
            while (read > start && rows[read - 1].day == day)
                rows[--write] = std::move(rows[--read]);
        } else {
            MovementRow& quiet = rows[--write];
            quiet = MovementRow();
            quiet.kind = MovementRowKind::QuietDay;
            quiet.day = day;
        }
    }
}

// Stores each day's closing balance and tells the balance the next day starts from: gathered
// and written at once, with the days' manual balances read first, or else one day at a time.
class ClosingBalances {
public:
    enum class Writes { AtOnce, DayByDay };

    ClosingBalances(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, Writes writes)
        : m_db(db), m_stamp(stamp), m_idEmpresa(idEmpresa), m_writes(writes)
    {
    }

    // The days to be closed are within [first, last].
    void expect(const QDate& first, const QDate& last)
    {
        if (m_writes == Writes::AtOnce && first <= last) {
            m_manual = manualAmounts(m_db, m_idEmpresa, first, last);
            m_days.reserve(static_cast<size_t>(first.daysTo(last) + 1));
        }
    }

    Decimal close(const QDate& day, const Decimal& computed)
    {
        if (m_writes == Writes::DayByDay)
            return storeComputedBalance(m_db, m_stamp, m_idEmpresa, day, computed);
        m_days.push_back({ day, computed });
        const auto manual = m_manual.find(day);
        return manual == m_manual.end() ? computed : manual->second;
    }

    // False when the stored rows disagree with the manual balances handed on.
    [[nodiscard]] bool write()
    {
        return m_writes == Writes::DayByDay || storeComputedBalances(m_db, m_stamp, m_idEmpresa, m_days, m_manual);
    }

private:
    platform::Database& m_db;
    const common::AuditStamp& m_stamp;
    qint64 m_idEmpresa;
    Writes m_writes;
    std::map<QDate, Decimal> m_manual;
    std::vector<ComputedBalance> m_days;
};

// Lists into `rows` (emptied first); false when the balances written at once turned out wrong
// (a manual balance written meanwhile).
bool listPeriod(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, const QDate& first, const QDate& last,
    ClosingBalances::Writes writes, Rows& rows)
{
    rows.clear();
    Decimal balance;
    ClosingBalances closing(db, stamp, idEmpresa, writes);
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
        closing.expect(gapStart, std::max(gapEnd, last));
        if (gapStart <= gapEnd) {
            Rows earlier;
            readSettlements(db, idEmpresa, gapStart, gapEnd, earlier);
            Decimal received;
            Decimal paid;
            auto next = earlier.cbegin();
            for (QDate day = gapStart; day <= gapEnd; day = day.addDays(1)) {
                for (; next != earlier.cend() && next->day == day; ++next)
                    settle(*next, balance, received, paid);
                balance = closing.close(day, balance);
            }
            row.day = gapEnd;
            row.manualOpening = false;
        }
        row.balance = balance;
        rows.push_back(std::move(row));
    } else {
        closing.expect(first, last);
    }
    if (last < first)
        return closing.write();

    const size_t start = rows.size();
    readSettlements(db, idEmpresa, first, last, rows);
    addQuietDays(rows, start, first, last);
    Decimal received;
    Decimal paid;
    size_t next = start;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        // The day's rows: its settlements, or its quiet row.
        for (; next < rows.size() && rows[next].day == day; ++next) {
            MovementRow& row = rows[next];
            if (row.kind == MovementRowKind::Settlement)
                settle(row, balance, received, paid);
            row.balance = balance;
        }
        // The rows of a day with a manual balance keep the computed balances; the next day
        // starts from the manual one.
        balance = closing.close(day, balance);
    }
    return closing.write();
}

} // namespace

std::vector<MovementRow> CARREGA_LISTVIEW_MOVIMENTOS_REALIZADOS(platform::Database& db, const common::AuditStamp& stamp,
    qint64 idEmpresa, const QDate& first, const QDate& last)
{
    std::vector<MovementRow> rows;
    CARREGA_LISTVIEW_MOVIMENTOS_REALIZADOS(db, stamp, idEmpresa, first, last, rows);
    return rows;
}

void CARREGA_LISTVIEW_MOVIMENTOS_REALIZADOS(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa,
    const QDate& first, const QDate& last, std::vector<MovementRow>& rows)
{
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // A write that moves the balances waits until these are stored, and drops them after.
        lockCompanyBalances(db, idEmpresa);
        // A year's settlements (some 10 MB at 100,000) do not fit PostgreSQL's default sort
        // memory; the read would sort them on disk. For this transaction only.
        if (db.engine() == platform::Engine::Postgres)
            db.scalar(u"SELECT set_config('work_mem', '64MB', true)"_s);
        if (!listPeriod(db, stamp, idEmpresa, first, last, ClosingBalances::Writes::AtOnce, rows))
            (void)listPeriod(db, stamp, idEmpresa, first, last, ClosingBalances::Writes::DayByDay, rows);
        transaction.commit();
    });
}

std::vector<MovementRow> dayMovements(platform::Database& db, qint64 idEmpresa, const QDate& day)
{
    std::vector<MovementRow> rows;
    readSettlements(db, idEmpresa, day, day, rows);
    Decimal balance;
    Decimal received;
    Decimal paid;
    if (rows.empty()) {
        MovementRow row;
        row.kind = MovementRowKind::QuietDay;
        row.day = day;
        rows.push_back(std::move(row));
    } else {
        for (MovementRow& row : rows) {
            settle(row, balance, received, paid);
            row.balance = balance;
        }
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
