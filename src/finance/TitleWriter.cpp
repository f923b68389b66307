/*
 * Inserts, rewrites, deletes and cancels the payable and receivable rows of one company and keeps
 * their derived amounts in step: the final value is recomputed from three amounts, the balance
 * from it and the amount paid. Apart from the plain insert, a write runs inside a retry that opens
 * a transaction, locks rows, checks the locked values, writes and commits; a refusal throws before
 * the commit. Where several locks are taken they go from invoice header to company balances to
 * titles, and breaking that order lets two workstations block each other. Taking settled titles
 * out of the cash flow also marks the stored day balances stale.
 */
#include "finance/TitleWriter.h"

#include "common/DocumentGuard.h"
#include "common/LiveRows.h"
#include "common/NullableValues.h"
#include "finance/DayBalances.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

namespace finance {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

const QString kTable = u"C_PAGAR_RECEBER"_s;
const QString kKey = u"ID_C_PAGAR_RECEBER"_s;

// The result is spliced into SQL text as a column name, so it must stay one of these literals and
// never come from input.
QString documentColumn(TitleDocumentKind kind)
{
    switch (kind) {
    case TitleDocumentKind::NotaFiscalEntrada:
        return u"ID_NOTA_FISCAL_ENTRADA"_s;
    case TitleDocumentKind::NotaFiscalSaida:
        return u"ID_NOTA_FISCAL_SAIDA"_s;
    case TitleDocumentKind::Vale:
        break;
    }
    return u"ID_VALE"_s;
}

// Rounding happens only at the write; sums and the negative check before it use the amounts as
// given.
QVariant money(const Decimal& value)
{
    return QVariant::fromValue(value.rounded(2));
}

// Zero passes: 100 against 100 paid is accepted, while 99.99 against 100 paid gives -0.01 and
// throws.
void refuseNegative(const Decimal& balance)
{
    if (balance.isNegative())
        throw TitleError(kNegativeBalanceMessage);
}

// The columns every write of the row sets.
platform::ColumnValues commonColumns(const TitleRow& row)
{
    // The partner, currency, cost centre and bank are left out because an update must not
    // overwrite them with 0: insertRow adds them always, updateTitleRow only when set. loadedTitle
    // takes its column names from this list, so a column added here is loaded for the comparison
    // too.
    return { { u"C_PAGAR"_s, row.pagar }, { u"C_RECEBER"_s, row.receber },
        { u"NotaFiscal"_s, row.notaFiscal.isEmpty() ? u"0"_s : row.notaFiscal }, { u"Data_Vencimento"_s, row.dataVencimento },
        { u"Data_Lancamento"_s, common::dateOrNull(row.dataLancamento) }, { u"Valor"_s, money(row.valor) },
        { u"Valor_Desconto"_s, money(row.valorDesconto) }, { u"Valor_Acrescimo"_s, money(row.valorAcrescimo) },
        { u"Valor_Final"_s, money(row.valorFinal()) }, { u"Titulo"_s, row.titulo }, { u"Parcela_Atual"_s, row.parcelaAtual },
        { u"Parcelas_Totais"_s, row.parcelasTotais }, { u"Data_Emissao"_s, common::dateOrNull(row.dataEmissao) },
        { u"OBS"_s, common::textOrNull(row.obs) }, { u"MODO_PAGAMENTO"_s, common::textOrNull(row.modoPagamento) },
        { u"ID_Conta_Contabil"_s, row.idContaContabil }, { u"ID_Conta_Contabil_Debito"_s, row.idContaContabilDebito } };
}

// Adds to the common columns what is fixed at creation, such as the company and the initial value
// and due date. A value of 100 with 5 added and 10 off stores Valor_Inicial 100, Valor_Final and
// Valor_Saldo 95, and Valor_Pago 0.
qint64 insertRow(platform::Database& db, const TitleAuthor& author, const TitleRow& row, const TitleDocument* document)
{
    const Decimal final = row.valorFinal();
    refuseNegative(final);
    platform::ColumnValues values = commonColumns(row);
    values.insert(values.end(),
        { { u"ID_EMPRESA"_s, author.company }, { u"ID_ENTIDADE"_s, row.idEntidade }, { u"ID_MOEDA"_s, row.idMoeda },
            { u"ID_CCusto"_s, row.idCCusto }, { u"ID_BANCO"_s, row.idBanco }, { u"Valor_Inicial"_s, money(row.valor) },
            { u"Data_Vencimento_Inicial"_s, row.dataVencimento }, { u"Valor_Pago"_s, money(Decimal()) },
            { u"Valor_Saldo"_s, money(final) } });
    // Document columns that are not written take the table's default of 0, which means none.
    if (document)
        values.emplace_back(documentColumn(document->kind), document->id);
    author.stamp.addTo(values, common::AuditWrite::Insert);
    return db.insert(kTable, kKey, values);
}

// The stored amounts of a title of the company, its row locked until the transaction ends.
std::optional<platform::Row> lockedTitle(platform::Database& db, qint64 company, qint64 titleId)
{
    // Deleted and cancelled titles are returned as well, with their flags, so that each caller
    // decides what they mean; no row means the company has no such title.
    return db.selectOne(u"SELECT Valor, Valor_Desconto, Valor_Acrescimo, Valor_Pago, EXCLUIDO, CANCELADA FROM C_PAGAR_RECEBER "
                        u"WHERE ID_C_PAGAR_RECEBER = ? AND ID_EMPRESA = ?"_s
            + db.dialect().rowLockSuffix,
        { titleId, company });
}

// The header of the invoice the title belongs to, locked before the title (the order in which
// the invoice's own writers, its cancellation first, take them) and checked on the locked row:
// a title of an invoice deleted or cancelled meanwhile takes no change. A title of no invoice,
// or of one this company does not hold, locks nothing here.
void lockTitleDocument(platform::Database& db, qint64 company, qint64 titleId)
{
    // This read only finds the invoice and takes no lock, since locking the title here would
    // reverse the order. Callers read the title again under its lock.
    const auto title = db.selectOne(u"SELECT ID_NOTA_FISCAL_SAIDA, ID_NOTA_FISCAL_ENTRADA FROM C_PAGAR_RECEBER "
                                    u"WHERE ID_C_PAGAR_RECEBER = ? AND ID_EMPRESA = ?"_s,
        { titleId, company });
    if (!title)
        return;
    struct Header {
        QString table;
        QString key;
        QString name;
        bool cancellable;
    };
    const Header headers[] = {
        { u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, u"A Nota Fiscal"_s, true },
        { u"NOTA_FISCAL_ENTRADA"_s, u"ID_NOTA_FISCAL_ENTRADA"_s, u"A Nota Fiscal de Entrada"_s, false },
    };
    for (const Header& header : headers) {
        // Null and 0 both mean no invoice of this kind.
        const qint64 id = title->isNull(header.key) ? 0 : title->int64(header.key);
        if (id <= 0)
            continue;
        if (!db.selectOne(u"SELECT %1 FROM %2 WHERE %1 = ? AND ID_EMPRESA = ?"_s.arg(header.key, header.table), { id, company }))
            continue;
        const common::GuardedDocument document { header.table, header.key, id, header.name, company };
        // CANCELADA is requested for the outgoing invoice only, so the callback must test
        // cancellable before it reads the flag. An empty text from it means no objection.
        const common::GuardedRow locked = common::lockLiveDocument(db, document,
            header.cancellable ? QStringList { u"CANCELADA"_s } : QStringList {}, [&](const platform::Row& row) {
                return header.cancellable && row.flag(u"CANCELADA"_s) ? document.happenedElsewhere(u"cancelado"_s) : QString();
            });
        if (!locked)
            throw TitleError(locked.refusal.toStdString());
    }
}

// The titles, just deleted or cancelled, took their live settlements out of the cash flow:
// the stored day balances from the earliest of them on no longer hold.
void dropBalancesOfSettlements(platform::Database& db, qint64 company, const QVariantList& titleIds)
{
    if (titleIds.isEmpty())
        return;
    QVariantList params = titleIds;
    params << false << false;
    // One placeholder per title: three keys give IN (?, ?, ?), followed by the two false flags in
    // the order of the text. MIN over no rows still yields one row holding null, so the null test
    // below is what detects that there is no live settlement.
    const auto earliest = db.selectOne(u"SELECT MIN(Data_Baixa) AS EARLIEST FROM C_PAGAR_RECEBER_MOV WHERE ID_C_PAGAR_RECEBER IN (%1) "
                                       u"AND EXCLUIDO = ? AND CANCELADA = ?"_s.arg(QStringList(titleIds.size(), u"?"_s).join(u", "_s)),
        params);
    if (earliest && !earliest->isNull(u"EARLIEST"_s))
        markBalancesStale(db, company, earliest->date(u"EARLIEST"_s));
}

} // namespace

// No transaction or retry is opened here; a caller inserting several titles must open one for them
// to stand or fall together.
qint64 insertTitleRow(platform::Database& db, const TitleAuthor& author, const TitleRow& row, const TitleDocument* document)
{
    return insertRow(db, author, row, document);
}

// The names come from the common columns of an empty row, so what a window loads stays equal to
// what updateTitleRow writes; the four references are listed by hand because that list omits them.
common::LoadedRecord loadedTitle(const platform::RowReader& row)
{
    QStringList columns { u"ID_ENTIDADE"_s, u"ID_MOEDA"_s, u"ID_CCusto"_s, u"ID_BANCO"_s };
    for (const auto& [column, value] : commonColumns({}))
        columns << column;
    return common::LoadedRecord::of(row, columns);
}

// Everything read is local to the retried body, so another attempt starts from fresh locks and
// values.
void updateTitleRow(platform::Database& db, const TitleAuthor& author, qint64 titleId, const TitleRow& row,
                    const common::LoadedRecord& loaded)
{
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        lockTitleDocument(db, author.company, titleId);
        const auto stored = lockedTitle(db, author.company, titleId);
        if (!stored)
            throw TitleError(kTitleNotFoundMessage);
        // Deleting or cancelling the title's document marks its titles in the same transaction,
        // so the lock above waited for it and the flags are those it left.
        if (stored->flag(u"CANCELADA"_s))
            throw TitleError(kTitleCancelledElsewhereMessage.toStdString());
        // Cancelled is tested before deleted because cancelDocumentTitles sets both flags; the
        // other way round, a title cancelled with its document would be reported as merely
        // deleted.
        if (stored->flag(u"EXCLUIDO"_s))
            throw TitleError(kTitleDeletedElsewhereMessage.toStdString());
        // The row is already locked, so no other save can come between this comparison and the
        // write.
        const common::LockedRecord title = common::lockLoadedRecord(db, { kTable, kKey, titleId, u"O Título"_s, author.company, loaded });
        if (!title)
            throw TitleChangedElsewhere(title.refusal.toStdString());
        // The amount paid comes from the locked row, so a settlement made while the window was
        // open counts: a final value of 95 with 30 paid leaves 65, and with 96 paid it is refused.
        const Decimal balance = row.valorFinal() - stored->decimal(u"Valor_Pago"_s);
        refuseNegative(balance);
        platform::ColumnValues values = commonColumns(row);
        // A window that holds none of these keeps the stored one.
        for (const auto& [column, id] : { std::pair { u"ID_ENTIDADE"_s, row.idEntidade }, { u"ID_MOEDA"_s, row.idMoeda },
                 { u"ID_CCusto"_s, row.idCCusto }, { u"ID_BANCO"_s, row.idBanco } })
            if (id > 0)
                values.emplace_back(column, id);
        author.stamp.addTo(values, common::AuditWrite::Change);
        // The balance follows the amount paid, which settlements keep.
        (void)title.write(values, { { u"Valor_Saldo"_s, money(balance) } });
        transaction.commit();
    });
}

// Only flags the row, as settlement rows may still refer to it.
bool deleteTitleRow(platform::Database& db, const TitleAuthor& author, qint64 titleId)
{
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        lockTitleDocument(db, author.company, titleId);
        // Taken before the title, as cancelDocumentTitles does; otherwise each could hold what the
        // other waits for.
        lockCompanyBalances(db, author.company);
        const auto stored = lockedTitle(db, author.company, titleId);
        if (!stored || stored->flag(u"EXCLUIDO"_s))
            return false;
        const bool deleted = db.execute(u"UPDATE C_PAGAR_RECEBER SET EXCLUIDO = ?, DATA_ULT_ALT = ?, HORA_ULT_ALT = ?, USUARIO_ULT_ALT = ? "
                                        u"WHERE ID_C_PAGAR_RECEBER = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s,
                                 { true, author.stamp.date, author.stamp.time, author.stamp.user, titleId, author.company, false })
            > 0;
        // A cancelled title was out of the cash flow already.
        if (deleted && !stored->flag(u"CANCELADA"_s))
            dropBalancesOfSettlements(db, author.company, { titleId });
        transaction.commit();
        return deleted;
    });
}

// Any settlement row counts, even a deleted or cancelled one, because the enforced reference to
// the title would block its removal whatever the flags say. It takes no lock, so a caller acting
// on the answer must hold the titles first.
bool documentHasSettledTitles(platform::Database& db, qint64 company, const TitleDocument& document)
{
    const QString column = documentColumn(document.kind);
    return db
        .selectOne(u"SELECT T.ID_C_PAGAR_RECEBER FROM C_PAGAR_RECEBER T WHERE T.%1 = ? AND T.ID_EMPRESA = ? AND "
                   u"(T.Valor_Pago <> 0 OR EXISTS (SELECT 1 FROM C_PAGAR_RECEBER_MOV M "
                   u"WHERE M.ID_C_PAGAR_RECEBER = T.ID_C_PAGAR_RECEBER)) LIMIT 1"_s.arg(column),
            { document.id, company })
        .has_value();
}

// The old rows are removed outright and the new ones get new keys, so keys held from before no
// longer stand. With no instalments the old titles still go and the result is empty.
std::vector<qint64> regenerateDocumentTitles(platform::Database& db, const TitleAuthor& author, const TitleDocument& document,
    const TitleRow& base, const QString& documentNumber, const std::vector<Instalment>& instalments)
{
    // 0 in the column marks titles without such a document; let through, it would match and delete
    // those.
    if (document.id <= 0)
        throw TitleError("Documento não informado.");
    const QString column = documentColumn(document.kind);
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // The document's titles are locked first, so a settlement cannot slip in between
        // the check and the delete.
        platform::Query locked = db.select(
            u"SELECT ID_C_PAGAR_RECEBER FROM C_PAGAR_RECEBER WHERE %1 = ? AND ID_EMPRESA = ? ORDER BY ID_C_PAGAR_RECEBER"_s.arg(column)
                + db.dialect().rowLockSuffix,
            { document.id, author.company });
        // The rows themselves are not needed; reading to the end covers each title even where rows
        // are locked as they are fetched.
        while (locked.next()) {
        }
        if (documentHasSettledTitles(db, author.company, document))
            throw TitleError(kTitlesSettledMessage);
        // Neither flag is in the condition, so deleted and cancelled titles of the document go
        // too.
        db.execute(u"DELETE FROM C_PAGAR_RECEBER WHERE %1 = ? AND ID_EMPRESA = ?"_s.arg(column), { document.id, author.company });

        std::vector<qint64> keys;
        keys.reserve(instalments.size());
        const int count = static_cast<int>(instalments.size());
        for (const Instalment& instalment : instalments) {
            TitleRow row = base;
            // Document 1234 with three instalments numbered 1 to 3 gives 1234-1, 1234-2 and
            // 1234-3, each with a total of 3.
            row.titulo = documentNumber + u"-"_s + QString::number(instalment.number);
            row.parcelaAtual = instalment.number;
            row.parcelasTotais = count;
            row.dataVencimento = instalment.due;
            row.valor = instalment.value;
            // Zeroed so that the final value and balance equal the instalment; amounts left in
            // base would otherwise be applied to every title.
            row.valorDesconto = Decimal();
            row.valorAcrescimo = Decimal();
            keys.push_back(insertRow(db, author, row, &document));
        }
        transaction.commit();
        return keys;
    });
}

int cancelDocumentTitles(platform::Database& db, const TitleAuthor& author, const TitleDocument& document)
{
    // A key of 0 would match titles that have no such document, so nothing is touched.
    if (document.id <= 0)
        return 0;
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // The company's balances before the titles, as a settlement takes them.
        lockCompanyBalances(db, author.company);
        QVariantList keys;
        {
            // The inner block ends this query before the update runs on the same database.
            platform::Query live = db.select(u"SELECT ID_C_PAGAR_RECEBER FROM C_PAGAR_RECEBER WHERE %1 = ? AND ID_EMPRESA = ? "
                                             u"AND EXCLUIDO = ? ORDER BY ID_C_PAGAR_RECEBER"_s.arg(documentColumn(document.kind))
                    + db.dialect().rowLockSuffix,
                { document.id, author.company, false });
            while (live.next())
                keys << live.int64(kKey);
        }
        if (keys.empty())
            return 0;
        platform::ColumnValues values { { u"CANCELADA"_s, true }, { u"EXCLUIDO"_s, true } };
        author.stamp.addTo(values, common::AuditWrite::Change);
        // The rows locked above, in one statement.
        (void)common::updateMatchingRows(db, kTable, { { u"ID_EMPRESA"_s, author.company } }, values,
            { { kKey + u" IN ("_s + QStringList(keys.size(), u"?"_s).join(u", "_s) + u')', keys } });
        // The update flagged titles, not settlements, so the live settlements can still be found
        // by key.
        dropBalancesOfSettlements(db, author.company, keys);
        transaction.commit();
        return static_cast<int>(keys.size());
    });
}

// Discount, addition and amount paid come from the locked row, never from the editor.
void changeTitle(platform::Database& db, const TitleAuthor& author, qint64 titleId, const TitleChange& change)
{
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // The title as the editor loaded it: one cancelled, deleted or saved on another
        // workstation since is refused, nothing written.
        const common::GuardedDocument document { kTable, kKey, titleId, u"O Título"_s, author.company, change.loaded };
        const common::LockedRecord title = common::lockLoadedRecord(db, document,
            { u"Valor"_s, u"Valor_Desconto"_s, u"Valor_Acrescimo"_s, u"Valor_Pago"_s, u"CANCELADA"_s },
            [&document](const platform::Row& locked) { return locked.flag(u"CANCELADA"_s) ? document.happenedElsewhere(u"cancelado"_s) : QString(); });
        if (!title)
            throw TitleChangedElsewhere(title.refusal.toStdString());
        const platform::Row& stored = title.locked();
        // Without a new value the stored one is written back and the totals are recomputed all the
        // same. A new value of 120 with 5 added, 10 off and 30 paid gives a final value of 115 and
        // a balance of 85.
        const Decimal valor = change.valor.value_or(stored.decimal(u"Valor"_s));
        const Decimal final = valor + stored.decimal(u"Valor_Acrescimo"_s) - stored.decimal(u"Valor_Desconto"_s);
        const Decimal balance = final - stored.decimal(u"Valor_Pago"_s);
        refuseNegative(balance);
        platform::ColumnValues values { { u"Valor"_s, money(valor) } };
        if (change.dataVencimento)
            values.emplace_back(u"Data_Vencimento"_s, *change.dataVencimento);
        if (change.titulo)
            values.emplace_back(u"Titulo"_s, *change.titulo);
        author.stamp.addTo(values, common::AuditWrite::Change);
        // What follows the value on the locked row, and the mark of the invoice editor's edits.
        platform::ColumnValues derived { { u"Valor_Final"_s, money(final) }, { u"Valor_Saldo"_s, money(balance) } };
        if (change.markAlteradoNFe)
            derived.emplace_back(u"Alterado_NFe"_s, true);
        (void)title.write(values, derived);
        transaction.commit();
    });
}

} // namespace finance
