/*
 * Checks, saves, loads and deletes the header of a supplier invoice in NOTA_FISCAL_ENTRADA. A save
 * first turns the typed texts into column values through headerColumns and HeaderBoxes, and opens
 * its transaction only when all of them passed; it then locks and compares the stored row, or
 * inserts a new one, and recalculates the totals before the commit. The load gives the same texts
 * back formatted, with the LoadedRecord a later save compares. The duplicate question stands
 * apart: the save does not ask it, so a caller has to do so beforehand. A deletion takes titles,
 * stock, lines and header in one transaction.
 */
#include "purchasing/ReceiptHeaders.h"

#include "common/LookupKinds.h"
#include "common/NumberCells.h"
#include "purchasing/ReceiptInvoiceLock.h"
#include "purchasing/ReceiptRefusal.h"
#include "purchasing/ReceiptStock.h"
#include "purchasing/ReceiptTotals.h"

#include "common/LiveRows.h"
#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesPartners.h"
#include "common/NullableValues.h"
#include "finance/TitleWriter.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/TypedValue.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

#include <algorithm>

namespace purchasing {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

const QString kTable = u"NOTA_FISCAL_ENTRADA"_s;
const QString kKey = u"ID_NOTA_FISCAL_ENTRADA"_s;
const QString kMoneyMask = u"###,##0.00"_s;
// An access key of an NF-e has 44 digits; checkAccessKey compares the length of the text with
// this.
constexpr int kAccessKeyLength = 44;

constexpr qint64 kLargestNumber = 999'999'999; // nine digits, as the NF-e numbers them

// The invoice number from 1 to nine digits, as the header's check reads it.
platform::BoxRule numberRule()
{
    platform::BoxRule rule;
    rule.least = Decimal::fromInt(1);
    rule.most = Decimal::fromInt(kLargestNumber);
    return rule;
}

const QString kNumberCaption = u"Nº NF-e"_s;

// The series as the NF-e's key carries it (its digits 23-25) and the entries file's C100
// writes it: up to three digits, the file filling zeros before.
constexpr int kSeriesDigits = 3;

// The header's boxes, each checked once against its column of NOTA_FISCAL_ENTRADA before
// anything is written: the first refusal names its box and puts the focus on it.
class HeaderBoxes {
public:
    // The checker is tied to NOTA_FISCAL_ENTRADA, so the column names passed to the methods below
    // must be columns of that table.
    explicit HeaderBoxes(platform::Database& db)
        : m_typed(db, kTable)
    {
    }

    // In these methods column is the database column, field the window's box that receives the
    // focus, and caption the name the user reads in the refusal. An empty text is stored as null,
    // not as an empty string.
    QVariant text(const QString& column, const QString& field, const QString& caption, const QString& typed,
        const platform::BoxRule& rule = {})
    {
        return common::textOrNull(check(column, field, caption, typed, rule).text());
    }
    // Empty is 0.
    QVariant amount(const QString& column, const QString& field, const QString& caption, const QString& typed,
        platform::BoxRule rule = {})
    {
        // The rule is taken by value, so setting the flag here does not touch the caller's. Unlike
        // measure, this adds no lower limit of its own.
        rule.emptyIsZero = true;
        return QVariant::fromValue(check(column, field, caption, typed, rule).decimal());
    }
    // Weights and volumes are never negative; empty is 0.
    QVariant measure(const QString& column, const QString& field, const QString& caption, const QString& typed)
    {
        return check(column, field, caption, typed, zeroOrMore()).value;
    }
    // An empty date passes here and is stored as null. The issue date is mandatory only because
    // headerColumns tests it beforehand.
    QVariant date(const QString& column, const QString& field, const QString& caption, const QString& typed)
    {
        return common::dateOrNull(check(column, field, caption, typed, {}).date());
    }
    // The single way to a refusal for the boxes: the other methods convert what this returns, so
    // they handle accepted values only. The throw ends the save at the first bad box.
    platform::TypedValue check(const QString& column, const QString& field, const QString& caption, const QString& typed,
        const platform::BoxRule& rule)
    {
        platform::TypedValue value = m_typed.check(column, caption, typed, rule);
        if (!value.ok())
            throw ReceiptRefusal(value.refusal, field);
        return value;
    }

private:
    // Joins the two conditions that measure needs: a lower limit of zero, and an empty box counted
    // as zero.
    static platform::BoxRule zeroOrMore()
    {
        platform::BoxRule rule = platform::BoxRule::notNegative();
        rule.emptyIsZero = true;
        return rule;
    }

    platform::TypedBoxes m_typed;
};

// Seconds are optional: "14:30" fails the first format, passes the second and is stored as
// 14:30:00, while "25:00" fails both and is refused.
QVariant optionalTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    // The null carries the QTime type, so an empty box is bound as a missing time and not as
    // midnight.
    if (trimmed.isEmpty())
        return QVariant(QMetaType::fromType<QTime>());
    QTime time = QTime::fromString(trimmed, u"HH:mm:ss"_s);
    if (!time.isValid())
        time = QTime::fromString(trimmed, u"HH:mm"_s);
    if (!time.isValid())
        throw ReceiptRefusal(u"Hora de Emissão inválida: informe hh:mm."_s, u"txt_HoraEmissao"_s);
    return time;
}

// The columns the header save writes, after its checks, in the table's order.
platform::ColumnValues headerColumns(platform::Database& db, const ReceiptHeaderInput& input)
{
    const ReceiptHeaderChoice& c = input.choice;
    const ReceiptHeaderTexts& t = input.texts;
    // These four tests come before the box checks, so a missing supplier, issue date or number and
    // an overlong key get their own messages, in this order, whatever else is wrong in the header.
    if (c.idEntidade <= 0)
        throw ReceiptRefusal(QString::fromUtf8(kReceiptNoSupplierMessage), u"cbo_fornecedor"_s);
    // Refuses an empty date too, which the box check further down would accept as null.
    if (!platform::parseCalendarDate(t.dataEmissao))
        throw ReceiptRefusal(QString::fromUtf8(kInvalidIssueDateMessage), u"txt_DataEmissao"_s);
    if (t.numero.trimmed().isEmpty())
        throw ReceiptRefusal(QString::fromUtf8(kInvalidNumberMessage), u"txt_NNF"_s);
    if (checkAccessKey(t.chave) == AccessKeyCheck::TooLong)
        throw ReceiptRefusal(QString::fromUtf8(kKeyTooLongMessage), u"txt_Chave_NFe"_s);

    HeaderBoxes boxes(db);
    // Number and issue date are converted before the list is built, so their refusals come ahead
    // of those of the remaining boxes.
    const qint64 numero = boxes.check(u"NUMERO_NFe"_s, u"txt_NNF"_s, kNumberCaption, t.numero, numberRule()).whole();
    const QVariant emissao = boxes.date(u"DATA_EMISSAO"_s, u"txt_DataEmissao"_s, u"Dt. Emissão"_s, t.dataEmissao);
    // A braced list is evaluated from left to right, so the order of the entries is also the order
    // in which bad boxes are reported. Optional keys are raised to at least 0: a choice of -1 is
    // stored as 0, which the load then treats as nothing chosen.
    platform::ColumnValues values { { u"ID_ENTIDADE"_s, c.idEntidade }, { u"ID_FORMA_PGTO"_s, std::max<qint64>(c.idFormaPgto, 0) },
        { u"ID_ENTIDADE_TRANSP"_s, std::max<qint64>(c.idTransportadora, 0) }, { u"NUMERO_NFe"_s, numero },
        { u"DATA_ENTRADA"_s, boxes.date(u"DATA_ENTRADA"_s, u"txt_DataEntrada"_s, u"Data Entrada"_s, t.dataEntrada) },
        { u"DATA_EMISSAO"_s, emissao }, { u"HORA_EMISSAO"_s, optionalTime(t.horaEmissao) },
        { u"ESPECIE_VOLUME"_s, boxes.text(u"ESPECIE_VOLUME"_s, u"txt_EspecieNf"_s, u"Espécie"_s, t.especieVolume) },
        { u"SERIE"_s, boxes.text(u"SERIE"_s, u"txt_Serie"_s, u"Série"_s, t.serie, platform::BoxRule::digitsUpTo(kSeriesDigits)) },
        { u"MODALIDADE_FRETE"_s, boxes.text(u"MODALIDADE_FRETE"_s, u"cbo_FreteporConta"_s, u"Frete"_s, t.modalidadeFrete) },
        { u"TT_VALOR_SEGURO"_s, boxes.amount(u"TT_VALOR_SEGURO"_s, u"txt_ValorSeguro"_s, u"Valor Seguro"_s, t.valorSeguro) },
        { u"TT_VALOR_FRETE"_s, boxes.amount(u"TT_VALOR_FRETE"_s, u"txt_ValorFrete"_s, u"Valor Frete"_s, t.valorFrete) },
        { u"PESO_BRUTO"_s, boxes.measure(u"PESO_BRUTO"_s, u"txt_PesoBruto"_s, u"Peso Bruto"_s, t.pesoBruto) },
        { u"PESO_LIQUIDO"_s, boxes.measure(u"PESO_LIQUIDO"_s, u"txt_PesoLiquido"_s, u"Peso Liq"_s, t.pesoLiquido) },
        { u"MARCA_VOLUME"_s, boxes.text(u"MARCA_VOLUME"_s, u"txt_Marca"_s, u"Marca"_s, t.marcaVolume) },
        { u"QUANT_VOLUME"_s, boxes.measure(u"QUANT_VOLUME"_s, u"txt_QuantidadeVolume"_s, u"Qde.Volume"_s, t.quantVolume) },
        { u"NUMERACAO_VOLUME"_s, boxes.measure(u"NUMERACAO_VOLUME"_s, u"txt_NumeroVolume"_s, u"Nº.Volume"_s, t.numeracaoVolume) },
        { u"TT_OUTRAS"_s, boxes.amount(u"TT_OUTRAS"_s, u"txt_ValorOutros"_s, u"Valor Outros"_s, t.valorOutros) },
        { u"MODO_PAGAMENTO"_s, boxes.text(u"MODO_PAGAMENTO"_s, u"cbo_Meio_Pagamento"_s, u"Meio de Pagamento"_s, t.modoPagamento) },
        { u"CHAVE_NFE"_s, boxes.text(u"CHAVE_NFE"_s, u"txt_Chave_NFe"_s, u"Chave NFe"_s, t.chave) },
        { u"ID_CFOP_PADRAO"_s, std::max<qint64>(c.idCfopPadrao, 0) },
        { u"ID_TIPO_DOCUMENTO"_s, std::max<qint64>(c.idTipoDocumento, 0) },
        { u"TT_ISS"_s, boxes.amount(u"TT_ISS"_s, u"txt_ISS"_s, u"Valor ISS"_s, t.iss) },
        { u"TT_INSS"_s, boxes.amount(u"TT_INSS"_s, u"txt_INSS"_s, u"Valor do INSS"_s, t.inss) },
        { u"TT_PIS"_s, boxes.amount(u"TT_PIS"_s, u"txt_PIS"_s, u"Valor PIS/PASEP"_s, t.pis) },
        { u"TT_COFINS"_s, boxes.amount(u"TT_COFINS"_s, u"txt_COFINS"_s, u"Valor COFINS"_s, t.cofins) },
        { u"TT_CSLL"_s, boxes.amount(u"TT_CSLL"_s, u"txt_CSLL"_s, u"Valor CSLL"_s, t.csll) },
        { u"TT_IR"_s, boxes.amount(u"TT_IR"_s, u"txt_IR"_s, u"Valor IR"_s, t.ir) } };
    return values;
}

// Amounts are shown with two decimals, whatever precision the column holds.
QString money(const platform::RowReader& row, const QString& column)
{
    return platform::formatNumber(row.decimal(column), kMoneyMask);
}

} // namespace

AccessKeyCheck checkAccessKey(const QString& chave)
{
    // Only the length counts, blanks included: 45 characters are too long, 44 complete, and 0 to
    // 43 give Ask. The save refuses only TooLong, so the handling of Ask is left to the caller.
    if (chave.size() > kAccessKeyLength)
        return AccessKeyCheck::TooLong;
    return chave.size() == kAccessKeyLength ? AccessKeyCheck::Complete : AccessKeyCheck::Ask;
}

// Tells whether the window should ask before saving a number this supplier already has. It writes
// and locks nothing, so it is a question for the user and no guarantee of uniqueness.
bool duplicateQuestionDue(platform::Database& db, qint64 company, const ReceiptHeaderInput& input)
{
    // Uses the same rule and caption as the save, so both read the number alike. An unreadable
    // number or a missing supplier gives false, because the save refuses these with a message of
    // its own.
    const platform::TypedValue typed = platform::typedValue(db, kTable, u"NUMERO_NFe"_s, kNumberCaption, input.texts.numero, numberRule());
    if (!typed.ok() || typed.isNull() || input.choice.idEntidade <= 0)
        return false;
    const qint64 numero = typed.whole();
    // An invoice already stored with this number and supplier is not questioned again, even if
    // another one shares them. Changing either of the two brings the question back.
    if (input.id > 0) {
        const auto stored = db.selectOne(u"SELECT NUMERO_NFe, ID_ENTIDADE FROM NOTA_FISCAL_ENTRADA "
                                         u"WHERE ID_NOTA_FISCAL_ENTRADA = ? AND ID_EMPRESA = ?"_s,
            { input.id, company });
        if (stored && stored->int64(u"NUMERO_NFe"_s) == numero && stored->int64(u"ID_ENTIDADE"_s) == input.choice.idEntidade)
            return false;
    }
    // The invoice itself is left out of the count by its key. For a new one the id is 0, which
    // excludes no stored row.
    return db.scalar(u"SELECT COUNT(*) FROM NOTA_FISCAL_ENTRADA WHERE NUMERO_NFe = ? AND ID_ENTIDADE = ? AND ID_EMPRESA = ? "
                     u"AND EXCLUIDO = ? AND ID_NOTA_FISCAL_ENTRADA <> ?"_s,
               { numero, input.choice.idEntidade, company, false, input.id })
               .toLongLong()
        > 0;
}

QString duplicateQuestion(const QString& numero)
{
    return u"A nota fiscal de número: "_s + numero + u" já está cadastrado para esse fornecedor.\r\n\r\n"
                                                      u"Deseja realmente continuar com o mesmo número de Nota Fiscal?"_s;
}

qint64 SALVAR_RECEBIMENTO_NOTA(platform::Database& db, const ReceiptAuthor& author, const ReceiptHeaderInput& input)
{
    // Checked before the transaction opens, so a mistyped box is refused without any invoice being
    // locked.
    const platform::ColumnValues values = headerColumns(db, input);
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // A fresh copy for each run: the audit columns, and for an insert the company too, are
        // appended below, and appending to the shared list would repeat them when the body runs
        // again.
        platform::ColumnValues row = values;
        qint64 id = input.id;
        if (id > 0) {
            // The lock comes before the comparison, so the row cannot change between being
            // compared and being written. An invoice deleted meanwhile is refused here.
            if (!lockLiveReceipt(db, author.company, id))
                throw ReceiptRefusal(QString::fromUtf8(kInvoiceNotFoundMessage));
            // Compares the stored row with the values the window loaded, so a change saved
            // elsewhere since then is not silently overwritten.
            const common::LockedRecord header = common::requireLoadedRecord(db, receiptDocument(author.company, id, input.loaded));
            author.stamp.addTo(row, common::AuditWrite::Change);
            (void)header.write(row);
        } else {
            // Company and EXCLUIDO are set only at insertion; a change leaves both as stored.
            // Without the explicit false, the load's EXCLUIDO filter would depend on the column's
            // default.
            row.emplace_back(u"ID_EMPRESA"_s, author.company);
            row.emplace_back(u"EXCLUIDO"_s, false);
            author.stamp.addTo(row, common::AuditWrite::Insert);
            id = db.insert(kTable, kKey, row);
        }
        // Run for new and changed invoices alike, after the row exists and before the commit, so
        // the header and its totals become visible together.
        CALCULA_VALOR_TOTAL_NOTA_FISCAL_ENTRADA(db, id);
        transaction.commit();
        return id;
    });
}

std::optional<ReceiptHeaderRecord> loadReceiptHeader(platform::Database& db, qint64 company, qint64 id)
{
    const auto row = db.selectOne(u"SELECT * FROM NOTA_FISCAL_ENTRADA WHERE ID_NOTA_FISCAL_ENTRADA = ? AND ID_EMPRESA = ? "
                                  u"AND EXCLUIDO = ?"_s,
        { id, company, false });
    if (!row)
        return std::nullopt;
    // The columns recorded for comparison have to match those headerColumns writes. One added only
    // there would be saved without another workstation's change to it being noticed.
    ReceiptHeaderRecord r;
    // Every column the save writes, the freight and insurance too: the totals only store them
    // again as they are.
    r.loaded = common::LoadedRecord::of(*row, { u"ID_ENTIDADE"_s, u"ID_FORMA_PGTO"_s, u"ID_ENTIDADE_TRANSP"_s, u"NUMERO_NFe"_s,
        u"DATA_ENTRADA"_s, u"DATA_EMISSAO"_s, u"HORA_EMISSAO"_s, u"ESPECIE_VOLUME"_s, u"SERIE"_s, u"MODALIDADE_FRETE"_s,
        u"TT_VALOR_SEGURO"_s, u"TT_VALOR_FRETE"_s, u"PESO_BRUTO"_s, u"PESO_LIQUIDO"_s, u"MARCA_VOLUME"_s, u"QUANT_VOLUME"_s, u"NUMERACAO_VOLUME"_s, u"TT_OUTRAS"_s,
        u"MODO_PAGAMENTO"_s, u"CHAVE_NFE"_s, u"ID_CFOP_PADRAO"_s, u"ID_TIPO_DOCUMENTO"_s, u"TT_ISS"_s, u"TT_INSS"_s, u"TT_PIS"_s,
        u"TT_COFINS"_s, u"TT_CSLL"_s, u"TT_IR"_s });
    // A reference into the result, as is t below: filling them fills r.
    ReceiptHeaderChoice& c = r.choice;
    c.idEntidade = row->int64(u"ID_ENTIDADE"_s);
    c.idFormaPgto = row->int64(u"ID_FORMA_PGTO"_s);
    c.idTransportadora = row->int64(u"ID_ENTIDADE_TRANSP"_s);
    c.idCfopPadrao = row->int64(u"ID_CFOP_PADRAO"_s);
    c.idTipoDocumento = row->int64(u"ID_TIPO_DOCUMENTO"_s);
    ReceiptHeaderTexts& t = r.texts;
    // The texts are written as the window's boxes show them, and the save parses them again, so
    // each format used here must be one the checks accept.
    t.numero = common::wholeNumberOrEmpty(*row, u"NUMERO_NFe"_s);
    t.dataEntrada = platform::formatDate(row->date(u"DATA_ENTRADA"_s));
    t.dataEmissao = platform::formatDate(row->date(u"DATA_EMISSAO"_s));
    t.horaEmissao = platform::formatTime(row->time(u"HORA_EMISSAO"_s));
    t.especieVolume = row->text(u"ESPECIE_VOLUME"_s);
    t.serie = row->text(u"SERIE"_s);
    t.modalidadeFrete = row->text(u"MODALIDADE_FRETE"_s);
    t.valorSeguro = money(*row, u"TT_VALOR_SEGURO"_s);
    t.valorFrete = money(*row, u"TT_VALOR_FRETE"_s);
    // Weights and volumes skip the money mask, which would cut them to two decimals and make a
    // plain load and save change the stored value.
    t.pesoBruto = common::plainNumberOrEmpty(*row, u"PESO_BRUTO"_s);
    t.pesoLiquido = common::plainNumberOrEmpty(*row, u"PESO_LIQUIDO"_s);
    t.marcaVolume = row->text(u"MARCA_VOLUME"_s);
    t.quantVolume = common::plainNumberOrEmpty(*row, u"QUANT_VOLUME"_s);
    t.numeracaoVolume = common::plainNumberOrEmpty(*row, u"NUMERACAO_VOLUME"_s);
    t.valorOutros = money(*row, u"TT_OUTRAS"_s);
    t.modoPagamento = row->text(u"MODO_PAGAMENTO"_s);
    t.chave = row->text(u"CHAVE_NFE"_s);
    t.iss = money(*row, u"TT_ISS"_s);
    t.inss = money(*row, u"TT_INSS"_s);
    t.pis = money(*row, u"TT_PIS"_s);
    t.cofins = money(*row, u"TT_COFINS"_s);
    t.csll = money(*row, u"TT_CSLL"_s);
    t.ir = money(*row, u"TT_IR"_s);
    // The names are looked up for display and are not saved. A key of 0 means nothing was chosen:
    // the lookup is skipped and the text stays empty.
    r.fornecedor = c.idEntidade > 0 ? common::RETORNA_NOME_ENTIDADE(db, c.idEntidade, common::kRazaoSocial) : QString();
    r.transportadora = c.idTransportadora > 0 ? common::RETORNA_NOME_ENTIDADE(db, c.idTransportadora, common::kRazaoSocial) : QString();
    r.formaPgto = c.idFormaPgto > 0 ? common::RETORNA_DESCRICAO_FORMA_PGTO(db, c.idFormaPgto) : QString();
    r.cfopPadrao = c.idCfopPadrao > 0 ? common::RETORNA_CFOP(db, c.idCfopPadrao) : QString();
    r.tipoDocumento = c.idTipoDocumento > 0 ? common::RETORNA_DOCUMENTO_ELETRONICO(db, c.idTipoDocumento, common::kDocumentoCodigoEDescricao) : QString();
    // From here on the amounts are for display only: they are not among the columns headerColumns
    // writes, so editing them in the record would not reach the database.
    r.bcIcms = money(*row, u"TT_BC_ICMS"_s);
    r.valorIcms = money(*row, u"TT_VALOR_ICMS"_s);
    r.valorIpi = money(*row, u"TT_VALOR_IPI"_s);
    r.valorNota = money(*row, u"TT_VALOR_NOTA"_s);
    r.valorFatura = money(*row, u"TT_VALOR_FATURA"_s);
    r.desconto = money(*row, u"TT_DESCONTO"_s);
    r.bcIcmsSt = money(*row, u"TT_BC_ICMS_ST"_s);
    r.valorIcmsSt = money(*row, u"TT_VALOR_ICMS_ST"_s);
    r.produtos = money(*row, u"TT_VALOR_PRODUTOS"_s);
    // The last change as one line of text: user, date and time, joined by fixed Portuguese words.
    r.alteracao = row->text(u"USUARIO_ULT_ALT"_s) + u" No dia : "_s + platform::formatDate(row->date(u"DATA_ULT_ALT"_s))
        + u" as "_s + platform::formatTime(row->time(u"HORA_ULT_ALT"_s));
    return r;
}

// Gives false when the company has no such live invoice, and throws when a title is settled. Both
// leave before the commit.
bool EXCLUIR_NOTA_FISCAL_ENTRADA(platform::Database& db, const ReceiptAuthor& author, qint64 id)
{
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        if (!lockLiveReceipt(db, author.company, id))
            return false;
        const finance::TitleDocument document { finance::TitleDocumentKind::NotaFiscalEntrada, id };
        // The titles are locked (and marked) before their settlements are read: a settlement
        // another workstation is posting holds its title, and is seen once it commits.
        finance::cancelDocumentTitles(db, author.titleAuthor(), document);
        // The titles are already marked as cancelled at this point; the throw leaves the
        // transaction uncommitted, so that marking does not last. The empty second argument names
        // no box to focus.
        if (finance::documentHasSettledTitles(db, author.company, document))
            throw ReceiptRefusal(QString::fromUtf8(kInvoiceSettledMessage), QString(), u"EXCLUINDO"_s);
        // The stock is given back while the item lines are still live; they are marked as deleted
        // only in the next step.
        ESTORNAR_ESTOQUE_TODOS_ITENS(db, author, id);
        (void)common::softDelete(db, { u"NOTA_FISCAL_ENTRADA_ITENS"_s, { { kKey, id } } }, author.stamp);
        platform::ColumnValues deleted { { u"EXCLUIDO"_s, true } };
        author.stamp.addTo(deleted, common::AuditWrite::Change);
        // The key alone is enough here, because lockLiveReceipt has already tied it to the company
        // and holds the row.
        db.update(kTable, kKey, id, deleted);
        transaction.commit();
        return true;
    });
}

} // namespace purchasing
