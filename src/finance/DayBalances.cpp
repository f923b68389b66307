/*
 * Keeps the stored closing balances of a company, where typed and computed amounts share one
 * table. Saving a typed balance locks the company, writes the row and deletes the computed
 * balances that depended on it. Computed balances come back through an insert that leaves a manual
 * row's amount alone and returns what the row now holds, so the caller learns which amount to
 * carry forward. That works for one day or in batches, and a batch is checked against the manual
 * amounts the caller had assumed. The helpers at the top build the SQL and its parameters from the
 * same list of column values, which keeps names, placeholders and values in step.
 */
#include "finance/DayBalances.h"

#include "common/DocumentGuard.h"
#include "common/LiveRows.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

#include <algorithm>

namespace finance {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

// The column's two places: running balances of amounts in cents stay exact at them.
constexpr int kPlaces = 2;

// The columns the editor's save writes: what it loads to compare.
const QStringList kSavedColumns { u"DATA_SALDO"_s, u"VALOR_SALDO"_s, u"LANCAMENTO_MANUAL"_s };

// Needs a row selected with kColumns. A null amount stays an empty optional, so it is not mistaken
// for a balance of 0, and the snapshot for the later save comes from this same read.
DayBalance readBalance(const platform::RowReader& row)
{
    return { row.int64(u"ID_MOV_SALDOS"_s), row.date(u"DATA_SALDO"_s),
        row.isNull(u"VALOR_SALDO"_s) ? std::nullopt : std::optional<Decimal>(row.decimal(u"VALOR_SALDO"_s)),
        row.flag(u"LANCAMENTO_MANUAL"_s), common::LoadedRecord::of(row, kSavedColumns) };
}

// The table, key, label and company that the guard needs, built in one place so that the save's
// check and balanceChangedMessage word the refusal alike.
common::GuardedDocument balanceDocument(qint64 idEmpresa, qint64 idSaldo, const common::LoadedRecord& loaded)
{
    return { u"C_PAGAR_RECEBER_MOV_SALDOS"_s, u"ID_MOV_SALDOS"_s, idSaldo, u"O Saldo"_s, idEmpresa, loaded };
}

// Must keep the key and each of kSavedColumns, because readBalance takes all of them from the row.
const QString kColumns = u"ID_MOV_SALDOS, DATA_SALDO, VALOR_SALDO, LANCAMENTO_MANUAL"_s;

// Joins column names and placeholders of an insert written by hand (for its ON CONFLICT), of
// `rows` rows.
QString insertText(const platform::ColumnValues& values, qsizetype rows = 1)
{
    QStringList names;
    QStringList marks;
    for (const auto& [name, value] : values) {
        // Names become part of the SQL text and so are checked; values are only ever bound.
        names << platform::checkedColumnName(name);
        marks << u"?"_s;
    }
    // Two columns and two rows give "(?, ?), (?, ?)", so the parameters must follow row by row, in
    // the order of the names.
    const QString tuple = u"("_s + marks.join(u", "_s) + u")"_s;
    return u"INSERT INTO C_PAGAR_RECEBER_MOV_SALDOS (%1) VALUES %2 "_s.arg(names.join(u", "_s), QStringList(rows, tuple).join(u", "_s));
}

// A manual row keeps its amount and hands it on; a computed one takes the new balance.
const QString kKeepManual = u"ON CONFLICT (ID_EMPRESA, DATA_SALDO) DO UPDATE SET VALOR_SALDO = CASE WHEN "
                            "C_PAGAR_RECEBER_MOV_SALDOS.LANCAMENTO_MANUAL = TRUE THEN C_PAGAR_RECEBER_MOV_SALDOS.VALOR_SALDO "
                            "ELSE excluded.VALOR_SALDO END RETURNING "_s;

// The day's columns of a computed balance, in insert order.
platform::ColumnValues computedValues(const common::AuditStamp& stamp, qint64 idEmpresa, const QDate& day, const Decimal& computed)
{
    platform::ColumnValues values = stamp.columns(common::AuditWrite::Insert, common::AuditColumns::CreationOnly);
    values.emplace_back(u"ID_EMPRESA"_s, idEmpresa);
    // Rounded before binding, so the stored amount has the column's two places.
    values.emplace_back(u"VALOR_SALDO"_s, QVariant::fromValue(computed.rounded(kPlaces)));
    values.emplace_back(u"DATA_SALDO"_s, day);
    return values;
}

// Days per statement: well under either engine's limit of parameters.
constexpr size_t kDaysPerStatement = 500;

// Keeps the order of the pairs, which is the order in which insertText writes its placeholders.
QVariantList valuesOf(const platform::ColumnValues& values)
{
    QVariantList list;
    for (const auto& entry : values)
        list << entry.second;
    return list;
}

} // namespace

QString balanceChangedMessage()
{
    // Only the wording is wanted here, so the keys are 0 and the loaded record is empty.
    return balanceDocument(0, 0, {}).happenedElsewhere(u"alterado"_s);
}

std::vector<DayBalance> CARREGA_LISTVIEW_SALDOS(platform::Database& db, qint64 idEmpresa)
{
    std::vector<DayBalance> balances;
    platform::Query q = db.select(u"SELECT %1 FROM C_PAGAR_RECEBER_MOV_SALDOS WHERE EXCLUIDO = ? AND ID_EMPRESA = ? "
                                  "AND LANCAMENTO_MANUAL = ? ORDER BY DATA_SALDO, ID_MOV_SALDOS"_s.arg(kColumns),
        { false, idEmpresa, true });
    while (q.next())
        balances.push_back(readBalance(q));
    return balances;
}

std::optional<DayBalance> CARREGA_SALDO_EDITANDO(platform::Database& db, qint64 idEmpresa, qint64 idSaldo)
{
    const auto row = db.selectOne(
        u"SELECT %1 FROM C_PAGAR_RECEBER_MOV_SALDOS WHERE ID_MOV_SALDOS = ? AND ID_EMPRESA = ?"_s.arg(kColumns), { idSaldo, idEmpresa });
    if (!row)
        return std::nullopt;
    return readBalance(*row);
}

std::optional<DayBalance> openingBalance(platform::Database& db, qint64 idEmpresa, const QDate& firstDay)
{
    // Strictly before the day: with rows on the 3rd and the 5th, a listing from the 5th opens with
    // the 3rd. The row found may still hold no amount, which the caller must allow for.
    const auto row = db.selectOne(u"SELECT %1 FROM C_PAGAR_RECEBER_MOV_SALDOS WHERE ID_EMPRESA = ? AND DATA_SALDO < ? "
                                  "ORDER BY DATA_SALDO DESC LIMIT 1"_s.arg(kColumns),
        { idEmpresa, firstDay });
    if (!row)
        return std::nullopt;
    return readBalance(*row);
}

std::optional<ManualBalance> parseManualBalance(const QString& dateText, const QString& valueText)
{
    const std::optional<QDate> day = platform::parseDate(dateText);
    // An empty box would read as 0: a manual balance needs its amount typed.
    const std::optional<Decimal> amount = valueText.trimmed().isEmpty() ? std::nullopt : platform::parseNumber(valueText);
    if (!day || !amount)
        return std::nullopt;
    return ManualBalance { *day, *amount };
}

qint64 SALVAR_SALDOS(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idEditando,
    const ManualBalance& balance, const common::LoadedRecord& loaded)
{
    // The amount is checked against the column before the transaction opens, so a value that does
    // not fit is refused without taking any lock.
    const QVariant amount = QVariant::fromValue(balance.amount);
    const QString refusal = db.checkValue(u"C_PAGAR_RECEBER_MOV_SALDOS"_s, u"VALOR_SALDO"_s, amount);
    if (!refusal.isEmpty())
        throw platform::DatabaseError::usage(refusal);

    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // Comes before any balance is read or written, so that no listing can store balances
        // between this write and the deletion that follows it.
        lockCompanyBalances(db, idEmpresa);
        if (idEditando != 0) {
            // The opened row as the editor loaded it: one another workstation saved or deleted
            // since is not written over.
            const common::LockedRecord opened = common::requireLoadedRecord(db, balanceDocument(idEmpresa, idEditando, loaded));
            // The day the opened row leaves: the balances after it went on from its amount.
            const QDate left = opened.locked().date(u"DATA_SALDO"_s);
            // The opened row moves to the typed day unless that day already has its own row,
            // which then takes the amount instead.
            platform::ColumnValues values = stamp.columns(common::AuditWrite::Change);
            values.emplace_back(u"DATA_SALDO"_s, balance.day);
            values.emplace_back(u"VALOR_SALDO"_s, amount);
            values.emplace_back(u"LANCAMENTO_MANUAL"_s, true);
            // The test for another row on the typed day is part of the update itself. It leaves
            // out the opened row, so correcting only the amount on the same day still counts as a
            // move.
            const int moved = opened.writeInto(common::LiveRows::byKey(u"C_PAGAR_RECEBER_MOV_SALDOS"_s, u"ID_MOV_SALDOS"_s, idEditando)
                                                   .meeting(u"NOT EXISTS (SELECT 1 FROM C_PAGAR_RECEBER_MOV_SALDOS S WHERE S.ID_EMPRESA = ? "
                                                            "AND S.DATA_SALDO = ? AND S.ID_MOV_SALDOS <> ?)"_s,
                                                       { idEmpresa, balance.day, idEditando }),
                values);
            if (moved > 0) {
                // Balances change from the earlier of the two days: moving a row from the 10th to
                // the 5th, or from the 5th to the 10th, drops computed ones from the 5th on.
                markBalancesStale(db, idEmpresa, left.isValid() && left < balance.day ? left : balance.day);
                transaction.commit();
                return idEditando;
            }
        }
        // Reached for a new balance, and while editing when nothing was moved. The opened row then
        // stays on its own day, so only balances from the typed day on are affected.
        platform::ColumnValues values = stamp.columns(common::AuditWrite::Insert);
        values.emplace_back(u"ID_EMPRESA"_s, idEmpresa);
        values.emplace_back(u"DATA_SALDO"_s, balance.day);
        values.emplace_back(u"VALOR_SALDO"_s, amount);
        values.emplace_back(u"LANCAMENTO_MANUAL"_s, true);
        // The day's row, computed or manual, keeps its creation columns and becomes manual.
        const auto row = db.selectOne(insertText(values)
                + u"ON CONFLICT (ID_EMPRESA, DATA_SALDO) DO UPDATE SET DATA_ULT_ALT = excluded.DATA_ULT_ALT, "
                  "HORA_ULT_ALT = excluded.HORA_ULT_ALT, USUARIO_ULT_ALT = excluded.USUARIO_ULT_ALT, "
                  "VALOR_SALDO = excluded.VALOR_SALDO, LANCAMENTO_MANUAL = excluded.LANCAMENTO_MANUAL "
                  "RETURNING ID_MOV_SALDOS"_s,
            valuesOf(values));
        // Thrown before the commit, so the save is not reported as done without a key to return.
        if (!row)
            throw platform::DatabaseError::usage(u"Saldo não gravado."_s);
        // The row just written falls within this range but survives, because it is now marked
        // manual.
        markBalancesStale(db, idEmpresa, balance.day);
        transaction.commit();
        return row->int64(u"ID_MOV_SALDOS"_s);
    });
}

void lockCompanyBalances(platform::Database& db, qint64 idEmpresa)
{
    // The lock is on the company rather than on a balance row, so it also works for a company that
    // has no balances yet.
    common::lockCompanyRow(db, idEmpresa);
}

void markBalancesStale(platform::Database& db, qint64 idEmpresa, const QDate& from)
{
    // Without a valid day there is no starting point, and nothing is deleted. Otherwise, with
    // computed rows on the 1st, 2nd and 4th and a manual one on the 3rd, a change on the 1st
    // deletes the 2nd and the 4th: the 1st is the company's earliest row and the 3rd is manual. A
    // row whose manual flag is null counts as computed.
    if (!from.isValid())
        return;
    (void)db.execute(u"DELETE FROM C_PAGAR_RECEBER_MOV_SALDOS WHERE ID_EMPRESA = ? AND DATA_SALDO >= ? "
                     "AND (LANCAMENTO_MANUAL = ? OR LANCAMENTO_MANUAL IS NULL) AND DATA_SALDO > "
                     "(SELECT MIN(S.DATA_SALDO) FROM C_PAGAR_RECEBER_MOV_SALDOS S WHERE S.ID_EMPRESA = ?)"_s,
        { idEmpresa, from, false, idEmpresa });
}

Decimal storeComputedBalance(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, const QDate& day,
    const Decimal& computed)
{
    const platform::ColumnValues values = computedValues(stamp, idEmpresa, day, computed);
    // One statement writes and reads back, so the flag and amount tested below are those of the
    // row as it stands after the insert or the conflict.
    const auto row = db.selectOne(insertText(values) + kKeepManual + u"VALOR_SALDO, LANCAMENTO_MANUAL"_s, valuesOf(values));
    if (!row)
        throw platform::DatabaseError::usage(u"Saldo do dia não gravado."_s);
    // A manual row from older versions without an amount must not empty the balances after it.
    if (row->flag(u"LANCAMENTO_MANUAL"_s) && !row->isNull(u"VALOR_SALDO"_s))
        return row->decimal(u"VALOR_SALDO"_s);
    // The caller's own figure goes back, not the rounded one in the row.
    return computed;
}

std::map<QDate, Decimal> manualAmounts(platform::Database& db, qint64 idEmpresa, const QDate& first, const QDate& last)
{
    std::map<QDate, Decimal> amounts;
    // Manual rows without an amount are left out because storeComputedBalance hands on the
    // computed balance for them; the two must agree for the comparison in storeComputedBalances to
    // hold.
    platform::Query q = db.select(u"SELECT DATA_SALDO, VALOR_SALDO FROM C_PAGAR_RECEBER_MOV_SALDOS WHERE ID_EMPRESA = ? "
                                  "AND DATA_SALDO >= ? AND DATA_SALDO <= ? AND LANCAMENTO_MANUAL = ? AND VALOR_SALDO IS NOT NULL"_s,
        { idEmpresa, first, last, true });
    while (q.next())
        amounts.emplace(q.dateAt(0), q.decimalAt(1));
    return amounts;
}

bool storeComputedBalances(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa,
    const std::vector<ComputedBalance>& days, const std::map<QDate, Decimal>& manual)
{
    // 1200 days go out as statements of 500, 500 and 200. A return of false undoes nothing here:
    // the rows already written stay in the caller's transaction.
    for (size_t from = 0; from < days.size(); from += kDaysPerStatement) {
        const size_t to = std::min(days.size(), from + kDaysPerStatement);
        QVariantList params;
        for (size_t i = from; i < to; ++i)
            params << valuesOf(computedValues(stamp, idEmpresa, days[i].day, days[i].computed));
        // Only the column names of the first day are used; the values of all the days are in
        // params.
        const QString insert = insertText(computedValues(stamp, idEmpresa, days[from].day, days[from].computed), qsizetype(to - from));
        platform::Query q = db.select(insert + kKeepManual + u"DATA_SALDO, VALOR_SALDO, LANCAMENTO_MANUAL"_s, params);
        size_t stored = 0;
        while (q.next()) {
            ++stored;
            // What storeComputedBalance would have handed on for the day.
            const bool handsOnManual = q.flagAt(2) && !q.isNullAt(1);
            // Looked up by date, so the order in which the database returns the rows does not
            // matter.
            const auto expected = manual.find(q.dateAt(0));
            // Fails in three cases: a manual amount the caller did not know of, one it assumed
            // that is no longer there, or a different amount, such as 120,00 stored where 100,00
            // was carried forward.
            if (handsOnManual != (expected != manual.end()) || (handsOnManual && !(q.decimalAt(1) == expected->second)))
                return false;
        }
        // Each day sent must come back as a row; a smaller count means some day was not confirmed.
        if (stored != to - from)
            return false;
    }
    return true;
}

} // namespace finance
