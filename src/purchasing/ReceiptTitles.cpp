/*
 * Turns a stored supplier invoice into payable titles, lists them and lets one be edited.
 * Generation locks the invoice, splits its amount by the payment terms and hands the instalments
 * to the finance title writer, which does the writing. Editing goes in two steps:
 * CARREGA_DADOS_MOVIMENTO returns the box texts with a snapshot of the stored values, and
 * SALVAR_DADOS_MOVIMENTO passes that snapshot back so the writer can tell whether the title
 * changed in between.
 */
#include "purchasing/ReceiptTitles.h"

#include "purchasing/ReceiptInvoiceLock.h"

#include "common/AccountLookup.h"
#include "finance/InstalmentSplit.h"
#include "finance/PaymentTermsRow.h"
#include "finance/TitleWriter.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

namespace purchasing {

using namespace Qt::StringLiterals;
using finance::TitleError;

std::vector<qint64> GERAR_CONTAS_PAGAR(platform::Database& db, const ReceiptAuthor& author, const PayableGenerationRequest& request)
{
    // Checked before a transaction is opened, so a missing key costs no lock.
    if (request.idFormaPgto <= 0 || request.idNotaFiscalEntrada <= 0)
        throw TitleError(kNoPaymentFormMessage);
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // The lock comes before the amount and date are used, so the instalments are worked out
        // from the row this transaction holds.
        const common::GuardedRow locked
            = lockReceipt(db, author.company, request.idNotaFiscalEntrada, QString::fromUtf8(kNoPaymentFormMessage));
        if (!locked)
            throw TitleError(locked.refusal.toStdString());
        const std::optional<platform::Row>& invoice = locked.row;
        const auto terms = finance::paymentTermsOf(db, request.idFormaPgto);
        if (!terms || terms->parcelas < 1)
            throw TitleError(kNoPaymentFormMessage);
        std::vector<finance::Instalment> instalments;
        // Callers handle refusals as TitleError, so a failed split is passed on as one with its
        // message kept.
        try {
            instalments = finance::CALCULA_PARCELAS(invoice->decimal(u"TT_VALOR_FATURA"_s), *terms,
                invoice->date(u"DATA_EMISSAO"_s));
        } catch (const finance::InstalmentError& error) {
            throw TitleError(error.what());
        }
        // The common part of all the instalments. Supplier and entry date come from the request,
        // while invoice number, emission date and means of payment come from the locked row.
        finance::TitleRow base;
        base.pagar = true;
        base.idEntidade = request.idFornecedor;
        base.notaFiscal = invoice->text(u"NUMERO_NFe"_s);
        base.dataLancamento = request.dataLancamento;
        base.dataEmissao = invoice->date(u"DATA_EMISSAO"_s);
        base.idMoeda = 1;
        base.modoPagamento = invoice->text(u"MODO_PAGAMENTO"_s);
        // The accounts are looked up for the supplier in the request, the same one the titles are
        // made out to: credit here, debit next.
        base.idContaContabil = common::CONTA_CONTABIL_MAPA(db, author.company, request.idFornecedor,
            common::AccountMapKind::FornecedorProvisaoCredito);
        base.idContaContabilDebito = common::CONTA_CONTABIL_MAPA(db, author.company, request.idFornecedor,
            common::AccountMapKind::FornecedorProvisaoDebito);
        // An invoice without a number numbers its titles from "0"; base.notaFiscal above still
        // takes the column as it is.
        const QString number = invoice->isNull(u"NUMERO_NFe"_s) ? u"0"_s : invoice->text(u"NUMERO_NFe"_s);
        // Deleting the old titles and writing the new ones happens within this transaction, so a
        // refusal by the writer leaves the old ones in place.
        std::vector<qint64> keys = finance::regenerateDocumentTitles(db, author.titleAuthor(),
            { finance::TitleDocumentKind::NotaFiscalEntrada, request.idNotaFiscalEntrada }, base, number, instalments);
        transaction.commit();
        return keys;
    });
}

QString nothingToBillMessage(platform::Database& db, qint64 company, qint64 idNotaFiscalEntrada)
{
    // A missing invoice or a null total becomes zero, so the message can still be built.
    const auto total = platform::Decimal::fromVariant(db.scalar(
        u"SELECT TT_VALOR_FATURA FROM NOTA_FISCAL_ENTRADA WHERE ID_NOTA_FISCAL_ENTRADA = ? AND ID_EMPRESA = ?"_s, { idNotaFiscalEntrada, company }));
    return u"Nenhum Título foi gerado: o Total Fatura da Nota Fiscal é %1, sem valor a pagar em parcelas.\n"
           "Os itens cujo CFOP não gera movimento financeiro ficam fora desse valor."_s.arg(
               platform::formatNumber(total.value_or(platform::Decimal()), u"###,##0.00"_s));
}

std::vector<PayableLine> payableLines(platform::Database& db, qint64 company, qint64 idNotaFiscalEntrada)
{
    std::vector<PayableLine> lines;
    // C_PAGAR = true keeps out receivables, which share this table. Titles due on the same day
    // follow key order.
    platform::Query q = db.select(u"SELECT ID_C_PAGAR_RECEBER, Data_Vencimento, Valor FROM C_PAGAR_RECEBER "
                                  u"WHERE ID_EMPRESA = ? AND C_PAGAR = ? AND ID_NOTA_FISCAL_ENTRADA = ? AND EXCLUIDO = ? "
                                  u"ORDER BY Data_Vencimento, ID_C_PAGAR_RECEBER"_s,
        { company, true, idNotaFiscalEntrada, false });
    while (q.next())
        lines.push_back({ q.int64(u"ID_C_PAGAR_RECEBER"_s), q.date(u"Data_Vencimento"_s), q.decimal(u"Valor"_s) });
    return lines;
}

std::optional<PayableEditorTexts> CARREGA_DADOS_MOVIMENTO(platform::Database& db, qint64 company, qint64 idTitulo)
{
    const auto row = db.selectOne(u"SELECT Data_Vencimento, Valor FROM C_PAGAR_RECEBER "
                                  u"WHERE ID_C_PAGAR_RECEBER = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s,
        { idTitulo, company, false });
    if (!row)
        return std::nullopt;
    // The snapshot is taken from the row and not from the formatted texts, so formatting to two
    // decimals does not affect the later comparison.
    return PayableEditorTexts { platform::formatDate(row->date(u"Data_Vencimento"_s)),
        platform::formatNumber(row->decimal(u"Valor"_s), u"###,##0.00"_s),
        common::LoadedRecord::of(*row, { u"Data_Vencimento"_s, u"Valor"_s }) };
}

void SALVAR_DADOS_MOVIMENTO(platform::Database& db, const ReceiptAuthor& author, qint64 idTitulo, const PayableEditorTexts& texts)
{
    // Starts with nothing set; a box left blank sets nothing, and its column is left alone. Both
    // boxes are parsed before changeTitle is called, so an invalid amount also keeps a valid new
    // date from being written.
    finance::TitleChange change;
    if (!texts.vencimento.trimmed().isEmpty()) {
        const auto due = platform::parseDate(texts.vencimento);
        if (!due)
            throw TitleError("Vencimento inválido: informe a data no formato dd/mm/aaaa.");
        change.dataVencimento = *due;
    }
    if (!texts.valor.trimmed().isEmpty()) {
        const auto value = platform::parseNumber(texts.valor);
        if (!value)
            throw TitleError("Valor inválido: informe um número.");
        // Rounded to cents before it reaches the writer: 33.333 is saved as 33.33.
        change.valor = value->rounded(2);
    }
    change.loaded = texts.loaded;
    finance::changeTitle(db, author.titleAuthor(), idTitulo, change);
}

} // namespace purchasing
