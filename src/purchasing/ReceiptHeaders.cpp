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
constexpr int kAccessKeyLength = 44;
constexpr qint64 kLargestNumber = 999'999'999; // nine digits, as the NF-e numbers them

// The invoice number: digits only, 1 to nine digits; nothing otherwise.
std::optional<qint64> numberOf(const QString& text)
{
    const QString digits = text.trimmed();
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    if (!ok || digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); })
        || value < 1 || value > kLargestNumber)
        return std::nullopt;
    return value;
}

QVariant decimalBox(const QString& text, const QString& label, const QString& field)
{
    return QVariant::fromValue(readNumberBox(text, label, field).value_or(Decimal()));
}

// A whole-number box (volumes); empty is 0.
QVariant wholeBox(const QString& text, const QString& label, const QString& field)
{
    const Decimal value = readNumberBox(text, label, field).value_or(Decimal());
    if (value != value.rounded(0) || value.isNegative() || value > Decimal::fromInt(2'000'000'000))
        throw ReceiptRefusal(u"Valor inválido em \"%1\": informe um número inteiro."_s.arg(label), field);
    return value.rounded(0).toSql().toLongLong();
}

QVariant optionalDate(const QString& text, const QString& message, const QString& field)
{
    if (text.trimmed().isEmpty())
        return common::dateOrNull(QDate());
    const auto date = platform::parseDate(text);
    if (!date)
        throw ReceiptRefusal(message, field);
    return *date;
}

QVariant optionalTime(const QString& text)
{
    const QString trimmed = text.trimmed();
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
    if (c.idEntidade <= 0)
        throw ReceiptRefusal(QString::fromUtf8(kReceiptNoSupplierMessage), u"cbo_fornecedor"_s);
    const auto emissao = platform::parseDate(t.dataEmissao);
    if (!emissao)
        throw ReceiptRefusal(QString::fromUtf8(kInvalidIssueDateMessage), u"txt_DataEmissao"_s);
    const auto numero = numberOf(t.numero);
    if (!numero)
        throw ReceiptRefusal(QString::fromUtf8(kInvalidNumberMessage), u"txt_NNF"_s);
    if (checkAccessKey(t.chave) == AccessKeyCheck::TooLong)
        throw ReceiptRefusal(QString::fromUtf8(kKeyTooLongMessage), u"txt_Chave_NFe"_s);

    platform::ColumnValues values { { u"ID_ENTIDADE"_s, c.idEntidade }, { u"ID_FORMA_PGTO"_s, std::max<qint64>(c.idFormaPgto, 0) },
        { u"ID_ENTIDADE_TRANSP"_s, std::max<qint64>(c.idTransportadora, 0) }, { u"NUMERO_NFe"_s, *numero },
        { u"DATA_ENTRADA"_s, optionalDate(t.dataEntrada, u"Data de Entrada inválida, Adicione uma Data Válida."_s, u"txt_DataEntrada"_s) },
        { u"DATA_EMISSAO"_s, *emissao }, { u"HORA_EMISSAO"_s, optionalTime(t.horaEmissao) },
        { u"ESPECIE_VOLUME"_s, common::textOrNull(t.especieVolume) }, { u"SERIE"_s, common::textOrNull(t.serie) },
        { u"MODALIDADE_FRETE"_s, common::textOrNull(t.modalidadeFrete) },
        { u"TT_VALOR_SEGURO"_s, decimalBox(t.valorSeguro, u"Valor Seguro"_s, u"txt_ValorSeguro"_s) },
        { u"TT_VALOR_FRETE"_s, decimalBox(t.valorFrete, u"Valor Frete"_s, u"txt_ValorFrete"_s) },
        { u"PESO_BRUTO"_s, decimalBox(t.pesoBruto, u"Peso Bruto"_s, u"txt_PesoBruto"_s) },
        { u"PESO_LIQUIDO"_s, decimalBox(t.pesoLiquido, u"Peso Liq"_s, u"txt_PesoLiquido"_s) },
        { u"MARCA_VOLUME"_s, common::textOrNull(t.marcaVolume) },
        { u"QUANT_VOLUME"_s, wholeBox(t.quantVolume, u"Qde.Volume"_s, u"txt_QuantidadeVolume"_s) },
        { u"NUMERACAO_VOLUME"_s, wholeBox(t.numeracaoVolume, u"Nº.Volume"_s, u"txt_NumeroVolume"_s) },
        { u"TT_OUTRAS"_s, decimalBox(t.valorOutros, u"Valor Outros"_s, u"txt_ValorOutros"_s) },
        { u"MODO_PAGAMENTO"_s, common::textOrNull(t.modoPagamento) }, { u"CHAVE_NFE"_s, common::textOrNull(t.chave) },
        { u"ID_CFOP_PADRAO"_s, std::max<qint64>(c.idCfopPadrao, 0) },
        { u"ID_TIPO_DOCUMENTO"_s, std::max<qint64>(c.idTipoDocumento, 0) },
        { u"TT_ISS"_s, decimalBox(t.iss, u"Valor ISS"_s, u"txt_ISS"_s) },
        { u"TT_INSS"_s, decimalBox(t.inss, u"Valor do INSS"_s, u"txt_INSS"_s) },
        { u"TT_PIS"_s, decimalBox(t.pis, u"Valor PIS/PASEP"_s, u"txt_PIS"_s) },
        { u"TT_COFINS"_s, decimalBox(t.cofins, u"Valor COFINS"_s, u"txt_COFINS"_s) },
        { u"TT_CSLL"_s, decimalBox(t.csll, u"Valor CSLL"_s, u"txt_CSLL"_s) },
        { u"TT_IR"_s, decimalBox(t.ir, u"Valor IR"_s, u"txt_IR"_s) } };

    struct Box {
        const char16_t* column;
        const char16_t* field;
        const char16_t* caption;
    };
    static const Box boxes[] = { { u"ESPECIE_VOLUME", u"txt_EspecieNf", u"Espécie" }, { u"SERIE", u"txt_Serie", u"Série" },
        { u"MODALIDADE_FRETE", u"cbo_FreteporConta", u"Frete" }, { u"TT_VALOR_SEGURO", u"txt_ValorSeguro", u"Valor Seguro" },
        { u"TT_VALOR_FRETE", u"txt_ValorFrete", u"Valor Frete" }, { u"PESO_BRUTO", u"txt_PesoBruto", u"Peso Bruto" },
        { u"PESO_LIQUIDO", u"txt_PesoLiquido", u"Peso Liq" }, { u"MARCA_VOLUME", u"txt_Marca", u"Marca" },
        { u"TT_OUTRAS", u"txt_ValorOutros", u"Valor Outros" }, { u"MODO_PAGAMENTO", u"cbo_Meio_Pagamento", u"Meio de Pagamento" },
        { u"CHAVE_NFE", u"txt_Chave_NFe", u"Chave NFe" }, { u"TT_ISS", u"txt_ISS", u"Valor ISS" }, { u"TT_INSS", u"txt_INSS", u"Valor do INSS" },
        { u"TT_PIS", u"txt_PIS", u"Valor PIS/PASEP" }, { u"TT_COFINS", u"txt_COFINS", u"Valor COFINS" }, { u"TT_CSLL", u"txt_CSLL", u"Valor CSLL" },
        { u"TT_IR", u"txt_IR", u"Valor IR" } };
    for (const auto& [column, value] : values)
        for (const Box& box : boxes)
            if (column == QStringView(box.column))
                refuseUnfitValue(db, kTable, column, value, QString::fromUtf16(box.field), QString::fromUtf16(box.caption));
    return values;
}

QString money(const platform::RowReader& row, const QString& column)
{
    return platform::formatNumber(row.decimal(column), kMoneyMask);
}

} // namespace

AccessKeyCheck checkAccessKey(const QString& chave)
{
    if (chave.size() > kAccessKeyLength)
        return AccessKeyCheck::TooLong;
    return chave.size() == kAccessKeyLength ? AccessKeyCheck::Complete : AccessKeyCheck::Ask;
}

bool duplicateQuestionDue(platform::Database& db, qint64 company, const ReceiptHeaderInput& input)
{
    const auto numero = numberOf(input.texts.numero);
    if (!numero || input.choice.idEntidade <= 0)
        return false;
    if (input.id > 0) {
        const auto stored = db.selectOne(u"SELECT NUMERO_NFe, ID_ENTIDADE FROM NOTA_FISCAL_ENTRADA "
                                         u"WHERE ID_NOTA_FISCAL_ENTRADA = ? AND ID_EMPRESA = ?"_s,
            { input.id, company });
        if (stored && stored->int64(u"NUMERO_NFe"_s) == *numero && stored->int64(u"ID_ENTIDADE"_s) == input.choice.idEntidade)
            return false;
    }
    return db.scalar(u"SELECT COUNT(*) FROM NOTA_FISCAL_ENTRADA WHERE NUMERO_NFe = ? AND ID_ENTIDADE = ? AND ID_EMPRESA = ? "
                     u"AND EXCLUIDO = ? AND ID_NOTA_FISCAL_ENTRADA <> ?"_s,
               { *numero, input.choice.idEntidade, company, false, input.id })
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
    const platform::ColumnValues values = headerColumns(db, input);
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        platform::ColumnValues row = values;
        qint64 id = input.id;
        if (id > 0) {
            if (!lockLiveReceipt(db, author.company, id))
                throw ReceiptRefusal(QString::fromUtf8(kInvoiceNotFoundMessage));
            author.stamp.addTo(row, common::AuditWrite::Change);
            db.update(kTable, kKey, id, row);
        } else {
            row.emplace_back(u"ID_EMPRESA"_s, author.company);
            row.emplace_back(u"EXCLUIDO"_s, false);
            author.stamp.addTo(row, common::AuditWrite::Insert);
            id = db.insert(kTable, kKey, row);
        }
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
    ReceiptHeaderRecord r;
    ReceiptHeaderChoice& c = r.choice;
    c.idEntidade = row->int64(u"ID_ENTIDADE"_s);
    c.idFormaPgto = row->int64(u"ID_FORMA_PGTO"_s);
    c.idTransportadora = row->int64(u"ID_ENTIDADE_TRANSP"_s);
    c.idCfopPadrao = row->int64(u"ID_CFOP_PADRAO"_s);
    c.idTipoDocumento = row->int64(u"ID_TIPO_DOCUMENTO"_s);
    ReceiptHeaderTexts& t = r.texts;
    t.numero = common::wholeNumberOrEmpty(*row, u"NUMERO_NFe"_s);
    t.dataEntrada = platform::formatDate(row->date(u"DATA_ENTRADA"_s));
    t.dataEmissao = platform::formatDate(row->date(u"DATA_EMISSAO"_s));
    t.horaEmissao = platform::formatTime(row->time(u"HORA_EMISSAO"_s));
    t.especieVolume = row->text(u"ESPECIE_VOLUME"_s);
    t.serie = row->text(u"SERIE"_s);
    t.modalidadeFrete = row->text(u"MODALIDADE_FRETE"_s);
    t.valorSeguro = money(*row, u"TT_VALOR_SEGURO"_s);
    t.valorFrete = money(*row, u"TT_VALOR_FRETE"_s);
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
    r.fornecedor = c.idEntidade > 0 ? common::RETORNA_NOME_ENTIDADE(db, c.idEntidade, common::kRazaoSocial) : QString();
    r.transportadora = c.idTransportadora > 0 ? common::RETORNA_NOME_ENTIDADE(db, c.idTransportadora, common::kRazaoSocial) : QString();
    r.formaPgto = c.idFormaPgto > 0 ? common::RETORNA_DESCRICAO_FORMA_PGTO(db, c.idFormaPgto) : QString();
    r.cfopPadrao = c.idCfopPadrao > 0 ? common::RETORNA_CFOP(db, c.idCfopPadrao) : QString();
    r.tipoDocumento = c.idTipoDocumento > 0 ? common::RETORNA_DOCUMENTO_ELETRONICO(db, c.idTipoDocumento, common::kDocumentoCodigoEDescricao) : QString();
    r.bcIcms = money(*row, u"TT_BC_ICMS"_s);
    r.valorIcms = money(*row, u"TT_VALOR_ICMS"_s);
    r.valorIpi = money(*row, u"TT_VALOR_IPI"_s);
    r.valorNota = money(*row, u"TT_VALOR_NOTA"_s);
    r.valorFatura = money(*row, u"TT_VALOR_FATURA"_s);
    r.desconto = money(*row, u"TT_DESCONTO"_s);
    r.bcIcmsSt = money(*row, u"TT_BC_ICMS_ST"_s);
    r.valorIcmsSt = money(*row, u"TT_VALOR_ICMS_ST"_s);
    r.produtos = money(*row, u"TT_VALOR_PRODUTOS"_s);
    r.alteracao = row->text(u"USUARIO_ULT_ALT"_s) + u" No dia : "_s + platform::formatDate(row->date(u"DATA_ULT_ALT"_s))
        + u" as "_s + platform::formatTime(row->time(u"HORA_ULT_ALT"_s));
    return r;
}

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
        if (finance::documentHasSettledTitles(db, author.company, document))
            throw ReceiptRefusal(QString::fromUtf8(kInvoiceSettledMessage), QString(), u"EXCLUINDO"_s);
        ESTORNAR_ESTOQUE_TODOS_ITENS(db, author, id);
        (void)common::softDelete(db, { u"NOTA_FISCAL_ENTRADA_ITENS"_s, { { kKey, id } } }, author.stamp);
        platform::ColumnValues deleted { { u"EXCLUIDO"_s, true } };
        author.stamp.addTo(deleted, common::AuditWrite::Change);
        db.update(kTable, kKey, id, deleted);
        transaction.commit();
        return true;
    });
}

} // namespace purchasing
