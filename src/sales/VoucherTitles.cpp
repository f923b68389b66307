/*
 * Splits a voucher's total into receivable titles and marks the voucher as titled in one
 * transaction, for a single voucher or a list. A generation locks the voucher row, reads its
 * payment terms, has the finance code split the total, claims the CReceber_Gerado flag and then
 * writes the titles; a throw on the way leaves none of it behind. The list run wraps the same
 * function in one transaction per group with a nested one per voucher. Deletion takes the voucher
 * first and its titles after.
 */
#include "sales/VoucherTitles.h"

#include "finance/InstalmentSplit.h"
#include "finance/TitleWriter.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include <algorithm>

namespace sales {

using namespace Qt::StringLiterals;

namespace {

// Vouchers titled per commit by the list generator: a commit per voucher would cost a disk
// sync each, while a group keeps the time other workstations wait for these vouchers short.
constexpr std::size_t kVoucherBatchSize = 100;

// "Titulo: <number> - <reason>", as the generator tells what stopped it.
VoucherRefusal titleRefusal(qint64 number, const QString& reason)
{
    return VoucherRefusal(u"Titulo: %1 - %2"_s.arg(number).arg(reason));
}

finance::PaymentTerms termsOf(const platform::Row& row)
{
    // Filled by position, so the order must stay that of PaymentTerms; Fator and Incremental are
    // both int and would swap unnoticed.
    return { static_cast<int>(row.int64(u"Parcelas"_s)), row.decimal(u"Taxa"_s), static_cast<int>(row.int64(u"Fator"_s)),
        static_cast<int>(row.int64(u"Incremental"_s)) };
}

} // namespace

VoucherTitlesOutcome GERAR_CONTAS_RECEBER(platform::Database& db, const finance::TitleAuthor& author, qint64 idVale)
{
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // Read with the dialect's lock suffix, so the split works on the same total and date the
        // flag is then set for.
        const auto voucher = db.selectOne(u"SELECT NUMERO_VALE, Data_Vale, Valor_Total_Vale, ID_ENTIDADE, ID_FORMA_PGTO, CReceber_Gerado "
                                          u"FROM VALES WHERE ID_VALE = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s
                + db.dialect().rowLockSuffix,
            { idVale, author.company, false });
        if (!voucher)
            throw VoucherRefusal(QString::fromUtf8(kVoucherNotFoundMessage));
        if (voucher->flag(u"CReceber_Gerado"_s))
            throw VoucherRefusal(QString::fromUtf8(kTitlesExistMessage));
        // EXCLUIDO is not tested, so a voucher still generates by payment terms deleted since it
        // was saved.
        const auto terms = db.selectOne(u"SELECT Parcelas, Taxa, Fator, Incremental FROM FORMA_PGTO WHERE ID_FORMA_PGTO = ?"_s,
            { voucher->int64(u"ID_FORMA_PGTO"_s) });
        if (!terms)
            throw VoucherRefusal(QString::fromUtf8(kNoPaymentTermsMessage), u"ERRO"_s);

        const qint64 number = voucher->int64(u"NUMERO_VALE"_s);
        const finance::PaymentTerms paymentTerms = termsOf(*terms);
        if (paymentTerms.parcelas < 1)
            throw titleRefusal(number, u"Forma de Pagamento sem Parcelas."_s);
        const QDate date = voucher->date(u"Data_Vale"_s);
        if (!date.isValid())
            throw titleRefusal(number, u"Vale sem Data."_s);

        std::vector<finance::Instalment> instalments;
        // Finance errors become refusals here and below. The list run catches only refusals and
        // database errors per voucher, so another type would end the whole run.
        try {
            instalments = finance::CALCULA_PARCELAS(voucher->decimal(u"Valor_Total_Vale"_s), paymentTerms, date);
        } catch (const finance::InstalmentError& error) {
            throw titleRefusal(number, QString::fromUtf8(error.what()));
        }
        // Leaves without a commit and with the flag unset, so the voucher can still be generated
        // after its total changes.
        if (instalments.empty())
            return VoucherTitlesOutcome::NothingToSplit;

        // The flag is taken by an update that requires it unset: of two workstations one wins.
        const int taken = db.execute(u"UPDATE VALES SET CReceber_Gerado = ? WHERE ID_VALE = ? AND ID_EMPRESA = ? AND CReceber_Gerado = ?"_s,
            { true, idVale, author.company, false });
        if (taken != 1)
            throw VoucherRefusal(QString::fromUtf8(kTitlesExistMessage));

        // What the titles of all instalments share. notaFiscal carries the voucher's key while the
        // titles are numbered from its number: key 57 with number 1200 gives notaFiscal "57" and
        // titles "1200-1", "1200-2".
        finance::TitleRow base;
        base.receber = true;
        base.idEntidade = voucher->int64(u"ID_ENTIDADE"_s);
        base.notaFiscal = QString::number(idVale);
        base.dataLancamento = author.stamp.date;
        base.dataEmissao = date;
        base.idMoeda = 1;
        try {
            (void)finance::regenerateDocumentTitles(
                db, author, { finance::TitleDocumentKind::Vale, idVale }, base, QString::number(number), instalments);
        } catch (const finance::TitleError& error) {
            throw titleRefusal(number, QString::fromUtf8(error.what()));
        }
        transaction.commit();
        return VoucherTitlesOutcome::Written;
    });
}

bool VERIFICAR_SE_CONTA_ESTA_GERADA_PELO_ID_VALE(platform::Database& db, qint64 idEmpresa, qint64 idVale)
{
    // Takes no lock, and a missing voucher answers false, so a false is no promise:
    // GERAR_CONTAS_RECEBER tests again on the row it locks.
    const auto row = db.selectOne(u"SELECT CReceber_Gerado FROM VALES WHERE ID_VALE = ? AND ID_EMPRESA = ?"_s, { idVale, idEmpresa });
    return row && row->flag(u"CReceber_Gerado"_s);
}

void CANCELAR_TITULOS_AO_CANCELAR_VALE(platform::Database& db, const finance::TitleAuthor& author, qint64 idVale)
{
    (void)finance::cancelDocumentTitles(db, author, { finance::TitleDocumentKind::Vale, idVale });
}

void excluirValeCancelandoTitulos(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idVale)
{
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // Goes first because it locks the voucher and refuses one that is gone, so titles are
        // cancelled only for a voucher this call has deleted.
        EXCLUIR_VALE(db, stamp, idEmpresa, idVale);
        CANCELAR_TITULOS_AO_CANCELAR_VALE(db, finance::TitleAuthor { idEmpresa, stamp }, idVale);
        transaction.commit();
    });
}

VoucherBatchResult GERAR_CONTAS_TODOS_ITENS_LISTA(platform::Database& db, const finance::TitleAuthor& author,
    const std::vector<qint64>& idsVales, const std::function<void(const QString& message, const QString& title)>& onFailure)
{
    VoucherBatchResult result;
    const auto failed = [&](const QString& message, const QString& title) {
        ++result.failed;
        onFailure(message, title);
    };
    for (std::size_t first = 0; first < idsVales.size(); first += kVoucherBatchSize) {
        const std::size_t last = std::min(idsVales.size(), first + kVoucherBatchSize);
        int writtenHere = 0;
        // Told once the group's run is over: a group run again must not tell them twice.
        std::vector<std::pair<QString, QString>> refusals;
        try {
            platform::TransactionRetry::run(db, [&] {
                // A rerun begins after a rollback, so the count starts over; otherwise 95 titled
                // vouchers run twice would count as 190.
                writtenHere = 0;
                refusals.clear();
                platform::Transaction batch(db);
                for (std::size_t i = first; i < last; ++i) {
                    // Each voucher is a savepoint of its own: its failure undoes it alone.
                    try {
                        platform::Transaction voucher(db);
                        // A voucher already titled is passed over, counted neither as written nor
                        // as failed; its savepoint has nothing to keep.
                        if (VERIFICAR_SE_CONTA_ESTA_GERADA_PELO_ID_VALE(db, author.company, idsVales[i]))
                            continue;
                        const VoucherTitlesOutcome outcome = GERAR_CONTAS_RECEBER(db, author, idsVales[i]);
                        // Committed before it is counted, so a savepoint that fails is not
                        // reported as written.
                        voucher.commit();
                        if (outcome == VoucherTitlesOutcome::Written)
                            ++writtenHere;
                    } catch (const VoucherRefusal& refusal) {
                        refusals.emplace_back(refusal.message(), refusal.title());
                    } catch (const platform::DatabaseError& error) {
                        refusals.emplace_back(error.userText(), u"ERRO."_s);
                    }
                }
                batch.commit();
            });
            for (const auto& [message, title] : refusals)
                failed(message, title);
            result.written += writtenHere;
        } catch (const platform::DatabaseError& error) {
            // The last attempt's refusals are still told one by one; the vouchers written are then
            // counted as failed, at least one so that the error shows in the count. With 3
            // refused, 95 written and 2 already titled, failed grows by 98.
            for (const auto& [message, title] : refusals)
                failed(message, title);
            // The group's titles are gone with its transaction.
            result.failed += std::max(writtenHere, 1);
            onFailure(error.userText(), u"ERRO."_s);
        }
    }
    return result;
}

} // namespace sales
