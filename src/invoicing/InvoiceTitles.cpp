/*
 * Regenerates an invoice's receivable titles, lists them and changes one by hand. Both writing
 * routines check their plain input first, then open a transaction inside a retry, lock the invoice
 * before its titles, write through the finance functions and commit last, so a refusal thrown on
 * the way never reaches the commit. A regeneration takes total and dates from the locked invoice
 * row, but customer and terms from the request. An edit starts at
 * CARREGA_MOVIEMNTO_CRECEBER_EDITANDO, whose loaded record must come back with the texts to
 * SALVAR_MOVIMENTO_CRECEBER for the comparison with the stored title.
 */
#include "invoicing/InvoiceTitles.h"

#include "common/AccountLookup.h"
#include "common/InvoiceBill.h"
#include "finance/InstalmentSplit.h"
#include "finance/PaymentTermsRow.h"
#include "finance/TitleWriter.h"
#include "invoicing/InvoiceGuard.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/TypedValue.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

namespace invoicing {

using namespace Qt::StringLiterals;
using finance::TitleError;
using platform::Decimal;

namespace {

const QString kMoneyMask = u"###,##0.00"_s;

finance::TitleDocument invoiceDocument(qint64 idNotaFiscalSaida)
{
    return { finance::TitleDocumentKind::NotaFiscalSaida, idNotaFiscalSaida };
}

// The instalments of the invoice, or the refusal; nothing is written here.
std::vector<finance::Instalment> instalmentsOf(const platform::Row& invoice, const finance::PaymentTerms& terms)
{
    // Tested before the date, so terms without instalments get their own message even when the
    // exit date is missing too.
    if (terms.parcelas < 1)
        throw TitleError(kNoInstalmentsMessage);
    const QDate exit = invoice.date(u"DATA_SAIDA"_s);
    if (!exit.isValid())
        throw TitleError(kNoExitDateMessage);
    try {
        return finance::CALCULA_PARCELAS(common::billedTotal(invoice), terms, exit);
    } catch (const finance::InstalmentError& error) {
        // Rethrown as TitleError, the one family of refusals the callers of this code have to
        // catch.
        throw TitleError(error.what());
    }
}

} // namespace

InvoiceTitlesState invoiceTitlesState(platform::Database& db, qint64 company, qint64 idNotaFiscalSaida)
{
    InvoiceTitlesState state;
    // Cancelled titles are left out here but kept by invoiceTitleLines, so the window can list
    // rows while liveTitles is false.
    platform::Query q = db.select(u"SELECT Alterado_NFe FROM C_PAGAR_RECEBER WHERE ID_NOTA_FISCAL_SAIDA = ? AND ID_EMPRESA = ? "
                                  u"AND EXCLUIDO = ? AND CANCELADA = ?"_s,
        { idNotaFiscalSaida, company, false, false });
    while (q.next()) {
        state.liveTitles = true;
        // Once true it stays true: one title changed by hand is enough, whichever row is read
        // last.
        state.handEdited = state.handEdited || q.flag(u"Alterado_NFe"_s);
    }
    return state;
}

std::vector<qint64> GERAR_CONTAS_RECEBER(platform::Database& db, const finance::TitleAuthor& author,
    const TitleGenerationRequest& request)
{
    // An unsaved invoice (key 0) or a header without terms stops here, before a transaction is
    // opened; both get the same message.
    if (request.idFormaPgto <= 0 || request.idNotaFiscalSaida <= 0)
        throw TitleError(kNoPaymentTermsMessage);
    // The body may run more than once, so the invoice, the terms and the instalments are all read
    // or built inside it, never carried over from an earlier attempt.
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // Locked first, as the cancellation does, so that an invoice cannot be cancelled
        // between this check and the new titles.
        const common::GuardedRow guarded = common::lockLiveDocument(db, invoiceDocument(author.company, request.idNotaFiscalSaida),
            QStringList { u"NUMERO_NFe"_s, u"DATA_EMISSAO"_s, u"DATA_SAIDA"_s, u"CANCELADA"_s, u"DEVOLUCAO"_s } + common::storedTotalColumns(),
            [](const platform::Row& locked) {
                // The text returned is the refusal, and an empty one lets the invoice through. The
                // || binds tighter than the ?:, so either flag alone refuses.
                return locked.flag(u"CANCELADA"_s) || locked.flag(u"DEVOLUCAO"_s) ? QString::fromUtf8(kInvoiceClosedMessage) : QString();
            });
        if (!guarded)
            throw StaleTitleError(guarded.refusal.toStdString());
        const std::optional<platform::Row>& invoice = guarded.row;
        const auto terms = finance::paymentTermsOf(db, request.idFormaPgto);
        if (!terms)
            throw TitleError(kNoPaymentTermsMessage);
        // Worked out before any title is touched, so a refusal over terms or date leaves the
        // existing titles as they are.
        const std::vector<finance::Instalment> instalments = instalmentsOf(*invoice, *terms);

        finance::TitleRow base;
        base.receber = true;
        base.idEntidade = request.idCliente;
        base.notaFiscal = invoice->text(u"NUMERO_NFe"_s);
        base.dataLancamento = request.dataLancamento;
        base.dataEmissao = invoice->date(u"DATA_EMISSAO"_s);
        base.idMoeda = 1;
        base.idContaContabil = common::CONTA_CONTABIL_MAPA(db, author.company, request.idCliente,
            common::AccountMapKind::ClienteProvisaoCredito);
        base.idContaContabilDebito = common::CONTA_CONTABIL_MAPA(db, author.company, request.idCliente,
            common::AccountMapKind::ClienteProvisaoDebito);
        // An invoice still without a number hands "0" to the title writer, while base.notaFiscal
        // keeps the column's own text.
        const QString number = invoice->isNull(u"NUMERO_NFe"_s) ? u"0"_s : invoice->text(u"NUMERO_NFe"_s);
        std::vector<qint64> keys = finance::regenerateDocumentTitles(db, author, invoiceDocument(request.idNotaFiscalSaida),
            base, number, instalments);
        transaction.commit();
        return keys;
    });
}

std::vector<InvoiceTitleLine> invoiceTitleLines(platform::Database& db, qint64 company, qint64 idNotaFiscalSaida)
{
    std::vector<InvoiceTitleLine> lines;
    // The key as second sort column gives titles of the same due date a fixed order.
    platform::Query q = db.select(u"SELECT ID_C_PAGAR_RECEBER, Titulo, Data_Vencimento, Valor FROM C_PAGAR_RECEBER "
                                  u"WHERE ID_EMPRESA = ? AND C_RECEBER = ? AND ID_NOTA_FISCAL_SAIDA = ? AND EXCLUIDO = ? "
                                  u"ORDER BY Data_Vencimento, ID_C_PAGAR_RECEBER"_s,
        { company, true, idNotaFiscalSaida, false });
    while (q.next())
        lines.push_back({ q.int64(u"ID_C_PAGAR_RECEBER"_s), q.text(u"Titulo"_s), q.date(u"Data_Vencimento"_s),
            q.decimal(u"Valor"_s) });
    return lines;
}

std::optional<TitleEditorTexts> CARREGA_MOVIEMNTO_CRECEBER_EDITANDO(platform::Database& db, qint64 company, qint64 idTitulo)
{
    const auto row = db.selectOne(u"SELECT Titulo, Data_Vencimento, Valor FROM C_PAGAR_RECEBER "
                                  u"WHERE ID_C_PAGAR_RECEBER = ? AND ID_EMPRESA = ?"_s,
        { idTitulo, company });
    if (!row)
        return std::nullopt;
    // The texts fill the boxes, so a value of 12.5 shows as 12,50; the loaded record comes from
    // the same row and is what a later save is compared with.
    return TitleEditorTexts { row->text(u"Titulo"_s), platform::formatDate(row->date(u"Data_Vencimento"_s)),
        platform::formatNumber(row->decimal(u"Valor"_s), kMoneyMask),
        common::LoadedRecord::of(*row, { u"Titulo"_s, u"Data_Vencimento"_s, u"Valor"_s }) };
}

void SALVAR_MOVIMENTO_CRECEBER(platform::Database& db, const finance::TitleAuthor& author, qint64 idTitulo,
    const TitleEditorTexts& texts)
{
    // The three boxes are read before anything is locked, each refused by its caption: a title
    // needs its number and due date, and a value above zero with no more places than the
    // column keeps.
    platform::TypedBoxes typed(db, u"C_PAGAR_RECEBER"_s);
    platform::BoxRule required;
    required.required = true;
    platform::BoxRule aboveZero = platform::BoxRule::positive();
    aboveZero.required = true;
    finance::TitleChange change;
    change.titulo = typed.check(u"Titulo"_s, u"Título"_s, texts.titulo, required).text();
    change.dataVencimento = typed.date(u"Data_Vencimento"_s, u"Vencimento"_s, texts.vencimento, required);
    change.valor = typed.decimal(u"Valor"_s, u"Valor"_s, texts.valor, aboveZero);
    // The checks above only collect their refusals in typed, so the fields of change must not be
    // used before this test has passed.
    if (!typed.ok())
        throw TitleError(typed.refusal().toStdString());
    // invoiceTitlesState reports this mark as handEdited, which brings up the notice before a
    // regeneration replaces the title.
    change.markAlteradoNFe = true;
    change.loaded = texts.loaded;
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // The invoice first, as its cancellation and regeneration lock it, then the title.
        const qint64 idNotaFiscalSaida = db.scalar(u"SELECT ID_NOTA_FISCAL_SAIDA FROM C_PAGAR_RECEBER "
                                                   u"WHERE ID_C_PAGAR_RECEBER = ? AND ID_EMPRESA = ?"_s,
                                               { idTitulo, author.company })
                                             .toLongLong();
        // A null invoice key reads as 0: such a title has no invoice to lock and goes straight to
        // its own check.
        if (idNotaFiscalSaida > 0) {
            const common::GuardedRow invoice = lockOpenInvoice(db, author.company, idNotaFiscalSaida);
            if (!invoice)
                throw StaleTitleError(invoice.refusal.toStdString());
        }
        // The title itself is locked and compared with what the editor loaded by the change.
        try {
            finance::changeTitle(db, author, idTitulo, change);
        } catch (const finance::TitleChangedElsewhere& refused) {
            // Becomes a StaleTitleError so that the window knows to show what is stored; other
            // refusals of changeTitle pass through unchanged.
            throw StaleTitleError(refused.what());
        }
        transaction.commit();
    });
}

} // namespace invoicing
