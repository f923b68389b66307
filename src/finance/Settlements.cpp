/*
 * Records and corrects payments against titles, and keeps each touched title's paid total and
 * balance equal to the sum of its live settlements. The writes that touch a settlement share one
 * path: take the company's balance lock, read the title under a row lock, check it, write the
 * settlement, mark the day balances stale, then store the title's totals. All of that runs inside
 * one transaction that inTransaction opens and may run again. Business refusals come back as a
 * SettlementResult carrying a SettlementRefusal, which settlementRefusalText turns into words. The
 * remaining functions read without locks: they list or load settlements and propose ledger
 * accounts.
 */
#include "finance/Settlements.h"

#include "common/DocumentGuard.h"

#include "common/LookupKinds.h"
#include "finance/DayBalances.h"
#include "finance/TitleWriter.h"

#include "common/AccountLookup.h"
#include "common/LookupRoutinesFinance.h"
#include "common/NullableValues.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/TypedValue.h"

namespace finance {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

// Valor_Pago and Valor_Saldo are left out on purpose: readTitle works them out from the
// settlements instead of trusting the stored columns.
const QString kTitleColumns = u"ID_C_PAGAR_RECEBER, ID_ENTIDADE, C_PAGAR, C_RECEBER, CANCELADA, EXCLUIDO, "
                              u"MODO_PAGAMENTO, Valor, Valor_Desconto, Valor_Acrescimo, Valor_Final"_s;

// The title and its live totals; lockForUpdate holds the row until the transaction ends, so
// that the sum read after it cannot change under the write that follows.
std::optional<TitleSettlementState> readTitle(platform::Database& db, qint64 idEmpresa, qint64 idTitulo, bool lockForUpdate)
{
    // The company is part of the condition, so a title of another company reads as not found, just
    // like a missing key.
    const auto row = db.selectOne(u"SELECT "_s + kTitleColumns + u" FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ? AND ID_EMPRESA = ?"_s
                                      + (lockForUpdate ? db.dialect().rowLockSuffix : QString()),
                                  { idTitulo, idEmpresa });
    if (!row)
        return std::nullopt;
    TitleSettlementState title;
    title.ID_C_PAGAR_RECEBER = row->int64(u"ID_C_PAGAR_RECEBER"_s);
    title.ID_ENTIDADE = row->int64(u"ID_ENTIDADE"_s);
    title.C_PAGAR = row->flag(u"C_PAGAR"_s);
    title.C_RECEBER = row->flag(u"C_RECEBER"_s);
    title.CANCELADA = row->flag(u"CANCELADA"_s);
    title.EXCLUIDO = row->flag(u"EXCLUIDO"_s);
    title.MODO_PAGAMENTO = row->text(u"MODO_PAGAMENTO"_s);
    title.Valor = row->decimal(u"Valor"_s);
    title.Valor_Desconto = row->decimal(u"Valor_Desconto"_s);
    title.Valor_Acrescimo = row->decimal(u"Valor_Acrescimo"_s);
    title.Valor_Final = row->decimal(u"Valor_Final"_s);
    // Summed by a second statement, after the row lock when one was asked for. The balance keeps
    // its sign here, unlike in storeTotals: a final value of 100 with 120 paid gives -20, which
    // newSettlementRefusal treats as fully settled.
    title.Valor_Pago = totalPaid(db, idTitulo);
    title.Valor_Saldo = title.Valor_Final - title.Valor_Pago;
    return title;
}

// The title of a live settlement of the company, or 0.
qint64 titleOfSettlement(platform::Database& db, qint64 idEmpresa, qint64 idMovimento)
{
    // The join is there for the company, which is checked on the title. The title's own flags are
    // not tested, so a live settlement of a cancelled title is still found.
    return db.scalar(u"SELECT M.ID_C_PAGAR_RECEBER FROM C_PAGAR_RECEBER_MOV M "
                     u"JOIN C_PAGAR_RECEBER T ON T.ID_C_PAGAR_RECEBER = M.ID_C_PAGAR_RECEBER "
                     u"WHERE M.ID_C_PAGAR_RECEBER_MOV = ? AND T.ID_EMPRESA = ? AND M.EXCLUIDO = ? AND M.CANCELADA = ?"_s,
                     { idMovimento, idEmpresa, false, false })
        .toLongLong();
}

// The title of a settlement of the company, live or flagged since; 0 when there is none.
qint64 titleOfAnySettlement(platform::Database& db, qint64 idEmpresa, qint64 idMovimento)
{
    return db.scalar(u"SELECT M.ID_C_PAGAR_RECEBER FROM C_PAGAR_RECEBER_MOV M "
                     u"JOIN C_PAGAR_RECEBER T ON T.ID_C_PAGAR_RECEBER = M.ID_C_PAGAR_RECEBER "
                     u"WHERE M.ID_C_PAGAR_RECEBER_MOV = ? AND T.ID_EMPRESA = ?"_s,
                     { idMovimento, idEmpresa })
        .toLongLong();
}

// The settlement row a correction writes back; its company is its title's, checked first.
common::GuardedDocument settlementDocument(qint64 idMovimento, const common::LoadedRecord& loaded)
{
    // Also built with key 0 and an empty record by settlementRefusalText, for its wording alone.
    return { u"C_PAGAR_RECEBER_MOV"_s, u"ID_C_PAGAR_RECEBER_MOV"_s, idMovimento, u"A Baixa"_s, std::nullopt, loaded };
}

// The columns a clerk's entry fills, shared by the insert, the correction and the loading of a
// settlement for editing; a column added here takes part in all three. A negative bank, bank
// account or ledger account key is written as 0, and loading applies the same floor.
platform::ColumnValues entryColumns(const SettlementEntry& entry)
{
    return {
        { u"Valor_Baixa"_s, QVariant::fromValue(entry.Valor_Baixa) },
        { u"Data_Baixa"_s, common::dateOrNull(entry.Data_Baixa) },
        { u"ID_BANCO"_s, qMax<qint64>(entry.ID_BANCO, 0) },
        { u"ID_BANCO_CONTA"_s, qMax<qint64>(entry.ID_BANCO_CONTA, 0) },
        { u"MODO_PAGAMENTO"_s, common::textOrNull(entry.MODO_PAGAMENTO) },
        { u"OBS"_s, common::textOrNull(entry.OBS) },
        { u"ID_Conta_Contabil"_s, qMax<qint64>(entry.ID_Conta_Contabil, 0) },
        { u"ID_Conta_Contabil_Debito"_s, qMax<qint64>(entry.ID_Conta_Contabil_Debito, 0) },
    };
}

// Leaves the totals and the settlement key of the result at their defaults; callers should look at
// the refusal before using them.
SettlementResult refused(SettlementRefusal refusal)
{
    SettlementResult result;
    result.refusal = refusal;
    return result;
}

// Stores the title's totals from its live settlements; the title is already read (and
// locked, when writing).
SettlementResult storeTotals(platform::Database& db, qint64 idTitulo, const Decimal& valorFinal)
{
    SettlementResult result;
    // Summed anew after the caller's insert or update, in the same transaction, so the amount just
    // written is counted. The total read with the title beforehand is out of date by then.
    result.Valor_Pago = totalPaid(db, idTitulo);
    result.Valor_Saldo = valorFinal - result.Valor_Pago;
    // An overpaid title is stored with nothing left to pay: a final value of 100 with 120 paid
    // stores 120 as paid and 0 as balance.
    if (result.Valor_Saldo.isNegative())
        result.Valor_Saldo = Decimal();
    (void)db.update(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, idTitulo,
                    { { u"Valor_Pago"_s, QVariant::fromValue(result.Valor_Pago) },
                      { u"Valor_Saldo"_s, QVariant::fromValue(result.Valor_Saldo) } });
    return result;
}

// Runs one settlement write in its own transaction (again when the server broke a deadlock).
template <typename Work> SettlementResult inTransaction(platform::Database& db, Work&& work)
{
    // The work may run more than once, so it has to read its rows again on every run and must not
    // use up anything it captured. The callers here capture by reference but build their column
    // values inside the work.
    return platform::TransactionRetry::run(db, [&db, &work] {
        platform::Transaction transaction(db);
        SettlementResult result = work();
        // A refusal leaves without a commit, so checks may return at any point of the work, even
        // after locks are taken.
        if (result.written())
            transaction.commit();
        return result;
    });
}

} // namespace

// Fills the entry from the typed boxes and returns the refusal text gathered over all four. The
// fields are assigned even when a box is refused, so the entry is to be used after the returned
// text has been checked. Bank and ledger account keys are not touched.
QString readSettlementTexts(platform::Database& db, const SettlementTexts& texts, SettlementEntry& entry)
{
    platform::TypedBoxes typed(db, u"C_PAGAR_RECEBER_MOV"_s);
    platform::BoxRule required;
    required.required = true;
    // The entry functions below turn away negative amounts but let zero through; the positive rule
    // for a typed amount is applied here.
    platform::BoxRule aboveZero = platform::BoxRule::positive();
    aboveZero.required = true;
    entry.Data_Baixa = typed.date(u"Data_Baixa"_s, u"Data Baixa"_s, texts.dataBaixa, required);
    entry.Valor_Baixa = typed.decimal(u"Valor_Baixa"_s, u"Valor"_s, texts.valor, aboveZero);
    entry.MODO_PAGAMENTO = typed.text(u"MODO_PAGAMENTO"_s, u"Meio de Pagamento"_s, texts.meioPagamento);
    entry.OBS = typed.text(u"OBS"_s, u"Observações da Baixa"_s, texts.obs);
    return typed.refusal();
}

// These texts are more than display: CORRIGE_BAIXA recognises a refusal by comparing its message
// with them. The three settlement cases at the end must therefore keep taking their wording from
// settlementDocument.
QString settlementRefusalText(SettlementRefusal refusal)
{
    switch (refusal) {
    case SettlementRefusal::None:
        return {};
    case SettlementRefusal::TitleNotFound:
        return u"Título não encontrado."_s;
    case SettlementRefusal::CancelledOrDeleted:
        return u"Título cancelado ou excluído."_s;
    case SettlementRefusal::FullySettled:
        return u"Título Baixado Integralmente"_s;
    case SettlementRefusal::AboveBalance:
        return u"Valor Acima do Saldo a Baixar. Corrija os valores do Título."_s;
    case SettlementRefusal::NegativeAmount:
        return u"Valor da Baixa negativo. Corrija o Valor."_s;
    case SettlementRefusal::SettlementNotFound:
        return u"Baixa não encontrada."_s;
    case SettlementRefusal::TitleCancelledElsewhere:
        return kTitleCancelledElsewhereMessage;
    case SettlementRefusal::TitleDeletedElsewhere:
        return kTitleDeletedElsewhereMessage;
    case SettlementRefusal::ChangedMeanwhile:
        return common::happenedElsewhere(u"O Título"_s, u"alterado"_s);
    case SettlementRefusal::SettlementChangedElsewhere:
        // Built without the real key or record. The comparison in CORRIGE_BAIXA relies on the
        // wording not depending on either.
        return settlementDocument(0, {}).happenedElsewhere(u"alterado"_s);
    case SettlementRefusal::SettlementDeletedElsewhere:
        return settlementDocument(0, {}).deletedElsewhere();
    case SettlementRefusal::SettlementCancelledElsewhere:
        return settlementDocument(0, {}).happenedElsewhere(u"cancelado"_s);
    }
    // Reached by a value that no case handles; it gives the same empty text as None.
    return {};
}

// Takes no lock, so the state can be out of date by the time something is written. The writing
// functions read the title again under the lock and do not accept this one.
std::optional<TitleSettlementState> loadTitleSettlementState(platform::Database& db, qint64 idEmpresa, qint64 idTitulo)
{
    return readTitle(db, idEmpresa, idTitulo, false);
}

// Whether a title can take a new settlement at all, whatever the amount. Corrections do not use
// it, because a fully settled title may still have a settlement corrected.
SettlementRefusal newSettlementRefusal(const std::optional<TitleSettlementState>& title)
{
    if (!title)
        return SettlementRefusal::TitleNotFound;
    if (title->CANCELADA || title->EXCLUIDO)
        return SettlementRefusal::CancelledOrDeleted;
    // With a final value of 100 and 100 paid the balance is 0 and the title is refused. A title
    // whose final value is 0 is refused the same way, even with no settlement.
    if (title->Valor_Saldo <= Decimal())
        return SettlementRefusal::FullySettled;
    return SettlementRefusal::None;
}

Decimal totalPaid(platform::Database& db, qint64 idTitulo)
{
    // Rounded to the column's cents: SQLite adds the amounts as binary fractions.
    const QVariant sum = db.scalar(u"SELECT ROUND(SUM(Valor_Baixa), 2) FROM C_PAGAR_RECEBER_MOV "
                                   u"WHERE ID_C_PAGAR_RECEBER = ? AND EXCLUIDO = ? AND CANCELADA = ?"_s,
                                   { idTitulo, false, false });
    // SUM over no rows is NULL in SQL, so a title without live settlements falls back to zero
    // paid.
    return Decimal::fromVariant(sum).value_or(Decimal()).rounded(2);
}

// Recomputes the stored totals without touching a settlement, so it needs neither the company's
// balance lock nor stale day balances. Cancelled and deleted titles are recomputed as well; a
// missing title is the one refusal.
SettlementResult CALCULA_TOTAL_PAGO(platform::Database& db, qint64 idEmpresa, qint64 idTitulo)
{
    return inTransaction(db, [&] {
        const auto title = readTitle(db, idEmpresa, idTitulo, true);
        if (!title)
            return refused(SettlementRefusal::TitleNotFound);
        return storeTotals(db, idTitulo, title->Valor_Final);
    });
}

// Adds one settlement, partial or full. The sign is checked before the transaction, so a negative
// amount costs no lock.
SettlementResult LANCAR_BAIXA(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idTitulo,
                              const SettlementEntry& entry)
{
    if (entry.Valor_Baixa.isNegative())
        return refused(SettlementRefusal::NegativeAmount);
    return inTransaction(db, [&] {
        // Company first, title second: the correction and the full settlement lock in the same
        // order, so two of these writes cannot each hold the lock the other waits for. The
        // realised movements listing takes this company lock too, which keeps a settlement from
        // slipping in while balances are being stored.
        lockCompanyBalances(db, idEmpresa);
        const auto title = readTitle(db, idEmpresa, idTitulo, true);
        if (const SettlementRefusal refusal = newSettlementRefusal(title); refusal != SettlementRefusal::None)
            return refused(refusal);
        // The whole balance may be paid but not a cent more: with 100 final and 60 paid, 40.00 is
        // accepted and 40.01 refused.
        if (entry.Valor_Baixa > title->Valor_Saldo)
            return refused(SettlementRefusal::AboveBalance);
        platform::ColumnValues values { { u"ID_C_PAGAR_RECEBER"_s, idTitulo } };
        stamp.addTo(values, common::AuditWrite::Insert);
        // Moves out of a list built for this run; the entry itself stays intact for a possible
        // retry.
        for (auto& column : entryColumns(entry))
            values.push_back(std::move(column));
        const qint64 idMovimento = db.insert(u"C_PAGAR_RECEBER_MOV"_s, u"ID_C_PAGAR_RECEBER_MOV"_s, values);
        // In the same transaction as the insert, so the settlement and the day balances it affects
        // change together or not at all.
        markBalancesStale(db, idEmpresa, entry.Data_Baixa);
        SettlementResult result = storeTotals(db, idTitulo, title->Valor_Final);
        result.ID_C_PAGAR_RECEBER_MOV = idMovimento;
        return result;
    });
}

// Rewrites the amount, day and details of an existing settlement, provided that it still matches
// what was loaded for editing. The settlement keeps its key and its title.
SettlementResult CORRIGE_BAIXA(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idMovimento,
                               const SettlementEntry& entry, const common::LoadedRecord& loaded)
{
    if (entry.Valor_Baixa.isNegative())
        return refused(SettlementRefusal::NegativeAmount);
    return inTransaction(db, [&] {
        lockCompanyBalances(db, idEmpresa);
        // A settlement flagged since the correction opened is found too, so that the refusal
        // can say what happened to it.
        const qint64 idTitulo = titleOfAnySettlement(db, idEmpresa, idMovimento);
        if (idTitulo == 0)
            return refused(SettlementRefusal::SettlementNotFound);
        // Locked before the settlement row, so the paid total used in the limit check below cannot
        // be changed by another write that locks the title.
        const auto title = readTitle(db, idEmpresa, idTitulo, true);
        if (!title)
            return refused(SettlementRefusal::SettlementNotFound);
        // Cancelling or deleting the title marks it under the same lock: the flags are final.
        if (title->CANCELADA)
            return refused(SettlementRefusal::TitleCancelledElsewhere);
        if (title->EXCLUIDO)
            return refused(SettlementRefusal::TitleDeletedElsewhere);
        // The settlement itself, locked after its title, must still be what the correction loaded.
        const common::GuardedDocument movement = settlementDocument(idMovimento, loaded);
        // An extra check on the locked row: an empty text lets it pass, any other text is the
        // refusal.
        const auto notCancelled = [&movement](const platform::Row& row) {
            return row.flag(u"CANCELADA"_s) ? movement.happenedElsewhere(u"cancelado"_s) : QString();
        };
        std::optional<common::LockedRecord> before;
        try {
            // The amount and day are requested for the limit check and the stale balances below,
            // the flag for notCancelled.
            before = common::requireLoadedRecord(db, movement, { u"Valor_Baixa"_s, u"Data_Baixa"_s, u"CANCELADA"_s }, notCancelled);
        } catch (const common::DocumentRefused& refusal) {
            // The exception is matched by its message to get back to a refusal value. A message
            // that matches none of the three is reported as settlement not found.
            for (const SettlementRefusal told : { SettlementRefusal::SettlementChangedElsewhere, SettlementRefusal::SettlementDeletedElsewhere,
                                                  SettlementRefusal::SettlementCancelledElsewhere })
                if (refusal.message() == settlementRefusalText(told))
                    return refused(told);
            return refused(SettlementRefusal::SettlementNotFound);
        }
        const Decimal stored = before->locked().decimal(u"Valor_Baixa"_s);
        // Kept from before the update, which overwrites it. Balances are marked stale from the
        // earlier of the two days: a move from the 10th to the 5th and one from the 5th to the
        // 10th both mark the 5th. If one of the days is missing, the other is used.
        const QDate storedDay = before->locked().date(u"Data_Baixa"_s);
        // The paid total already includes the old amount, so that is taken out first. With 100
        // final, 70 paid and 30 stored, a new amount of 60 gives 70 - 30 + 60 = 100 and passes;
        // 60.01 is refused.
        if (title->Valor_Pago - stored + entry.Valor_Baixa > title->Valor_Final)
            return refused(SettlementRefusal::AboveBalance);
        platform::ColumnValues values = stamp.columns(common::AuditWrite::Change);
        for (auto& column : entryColumns(entry))
            values.push_back(std::move(column));
        (void)common::requireChanged(before->write(values), movement);
        // Both the day it left and the day it moved to.
        markBalancesStale(db, idEmpresa, storedDay.isValid() && (!entry.Data_Baixa.isValid() || storedDay < entry.Data_Baixa)
                ? storedDay
                : entry.Data_Baixa);
        SettlementResult result = storeTotals(db, idTitulo, title->Valor_Final);
        result.ID_C_PAGAR_RECEBER_MOV = idMovimento;
        return result;
    });
}

// Pays off whatever is left on the title in one settlement, provided that the value and balance on
// the clerk's screen still hold. If the list showed a balance of 40 and another payment of 10 came
// in since, the locked balance is 30 and the write is refused.
SettlementResult BAIXAR_TITULO_TOTAL(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idTitulo,
                                     const QDate& dataBaixa, const TitleShown& shown)
{
    return inTransaction(db, [&] {
        lockCompanyBalances(db, idEmpresa);
        const auto title = readTitle(db, idEmpresa, idTitulo, true);
        if (const SettlementRefusal refusal = newSettlementRefusal(title); refusal != SettlementRefusal::None)
            return refused(refusal);
        // Compared on the locked title, to the cent the list shows: the balance recorded as
        // paid is the one the clerk saw.
        if (title->Valor.rounded(2) != shown.Valor.rounded(2) || title->Valor_Saldo.rounded(2) != shown.Valor_Saldo.rounded(2))
            return refused(SettlementRefusal::ChangedMeanwhile);
        platform::ColumnValues values { { u"ID_C_PAGAR_RECEBER"_s, idTitulo } };
        stamp.addTo(values, common::AuditWrite::Insert);
        // The amount comes from the locked title, not from the figures passed in. It is above
        // zero, since newSettlementRefusal has ruled out the rest. No bank, ledger account,
        // payment method or note is set.
        values.emplace_back(u"Valor_Baixa"_s, QVariant::fromValue(title->Valor_Saldo));
        values.emplace_back(u"Data_Baixa"_s, common::dateOrNull(dataBaixa));
        const qint64 idMovimento = db.insert(u"C_PAGAR_RECEBER_MOV"_s, u"ID_C_PAGAR_RECEBER_MOV"_s, values);
        markBalancesStale(db, idEmpresa, dataBaixa);
        SettlementResult result = storeTotals(db, idTitulo, title->Valor_Final);
        result.ID_C_PAGAR_RECEBER_MOV = idMovimento;
        return result;
    });
}

std::vector<SettlementRow> CARREGA_LISTVIEW_MOVIMENTO_FINANCEIRO(platform::Database& db, qint64 idEmpresa, qint64 idTitulo)
{
    std::vector<SettlementRow> rows;
    {
        // The inner block ends the query's life before the name lookups, which use the same
        // connection.
        platform::Query query = db.select(
            u"SELECT M.ID_C_PAGAR_RECEBER_MOV, M.ID_C_PAGAR_RECEBER, M.Valor_Baixa, M.Data_Baixa, M.ID_BANCO, M.ID_BANCO_CONTA "
            u"FROM C_PAGAR_RECEBER_MOV M JOIN C_PAGAR_RECEBER T ON T.ID_C_PAGAR_RECEBER = M.ID_C_PAGAR_RECEBER "
            u"WHERE M.ID_C_PAGAR_RECEBER = ? AND T.ID_EMPRESA = ? AND M.EXCLUIDO = ? AND M.CANCELADA = ? "
            u"ORDER BY M.Data_Baixa, M.ID_C_PAGAR_RECEBER_MOV"_s,
            { idTitulo, idEmpresa, false, false });
        while (query.next()) {
            SettlementRow row;
            row.ID_C_PAGAR_RECEBER_MOV = query.int64(u"ID_C_PAGAR_RECEBER_MOV"_s);
            row.ID_C_PAGAR_RECEBER = query.int64(u"ID_C_PAGAR_RECEBER"_s);
            row.Valor_Baixa = query.decimal(u"Valor_Baixa"_s);
            row.Data_Baixa = query.date(u"Data_Baixa"_s);
            row.ID_BANCO = query.int64(u"ID_BANCO"_s);
            row.ID_BANCO_CONTA = query.int64(u"ID_BANCO_CONTA"_s);
            rows.push_back(row);
        }
    }
    // One statement at a time per connection: the names once the rows are read.
    for (SettlementRow& row : rows) {
        // The account lookup is skipped for key 0, which is what entryColumns writes when no
        // account was chosen; the text then stays empty. An account that yields no description
        // also shows as empty.
        row.banco = common::RETORNA_BANCO(db, row.ID_BANCO, false);
        if (row.ID_BANCO_CONTA > 0)
            row.contaCorrente = common::RETORNA_DADOS_CONTA_BANCO(db, row.ID_BANCO_CONTA, common::kContaAgenciaEConta).value_or(QString());
    }
    return rows;
}

std::optional<SettlementRecord> CARREGA_MOVIMENTO_FINANCEIRO_EDITANDO(platform::Database& db, qint64 idEmpresa, qint64 idMovimento)
{
    // This is the company check: the select that follows goes by key alone. Flagged settlements
    // stop here too, so they cannot be opened for editing.
    if (titleOfSettlement(db, idEmpresa, idMovimento) == 0)
        return std::nullopt;
    const auto row = db.selectOne(u"SELECT * FROM C_PAGAR_RECEBER_MOV WHERE ID_C_PAGAR_RECEBER_MOV = ?"_s, { idMovimento });
    if (!row)
        return std::nullopt;
    SettlementEntry entry;
    entry.Data_Baixa = row->date(u"Data_Baixa"_s);
    entry.Valor_Baixa = row->decimal(u"Valor_Baixa"_s);
    entry.ID_BANCO = qMax<qint64>(row->int64(u"ID_BANCO"_s), 0);
    entry.ID_BANCO_CONTA = qMax<qint64>(row->int64(u"ID_BANCO_CONTA"_s), 0);
    entry.MODO_PAGAMENTO = row->text(u"MODO_PAGAMENTO"_s);
    entry.OBS = row->text(u"OBS"_s);
    entry.ID_Conta_Contabil = qMax<qint64>(row->int64(u"ID_Conta_Contabil"_s), 0);
    entry.ID_Conta_Contabil_Debito = qMax<qint64>(row->int64(u"ID_Conta_Contabil_Debito"_s), 0);
    // The empty entry serves to name the columns a correction writes, so the record kept for
    // comparison and the later update follow the same list. The caller hands this record back to
    // CORRIGE_BAIXA.
    return SettlementRecord { entry, common::LoadedRecord::of(*row, entryColumns(SettlementEntry {})) };
}

// Returns the credit account first and the debit account second. There is no proposal for the
// payment of a title flagged neither payable nor receivable; discounts and surcharges do not
// depend on those flags.
std::optional<std::pair<qint64, qint64>> proposedSettlementAccounts(platform::Database& db, qint64 idEmpresa,
                                                                   const TitleSettlementState& title, MovementKind kind)
{
    using common::AccountMapKind;
    std::pair<AccountMapKind, AccountMapKind> kinds;
    switch (kind) {
    case MovementKind::Titulo:
        // Payable is tested first, so a title with both flags gets the Fornecedor accounts.
        if (title.C_PAGAR)
            kinds = { AccountMapKind::FornecedorBaixaCredito, AccountMapKind::FornecedorBaixaDebito };
        else if (title.C_RECEBER)
            kinds = { AccountMapKind::ClienteBaixaCredito, AccountMapKind::ClienteBaixaDebito };
        else
            return std::nullopt;
        break;
    case MovementKind::Desconto:
        kinds = { AccountMapKind::DescontoCredito, AccountMapKind::DescontoDebito };
        break;
    case MovementKind::Acrescimo:
        kinds = { AccountMapKind::AcrescimoCredito, AccountMapKind::AcrescimoDebito };
        break;
    }
    return std::pair { common::CONTA_CONTABIL_MAPA(db, idEmpresa, title.ID_ENTIDADE, kinds.first),
                       common::CONTA_CONTABIL_MAPA(db, idEmpresa, title.ID_ENTIDADE, kinds.second) };
}

} // namespace finance
