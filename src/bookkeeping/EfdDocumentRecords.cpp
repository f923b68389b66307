#include "bookkeeping/EfdDocumentRecords.h"

#include "bookkeeping/EfdBlockZeroRecords.h"
#include "bookkeeping/EfdFieldFormat.h"
#include "common/ExactPercent.h"
#include "common/InvoiceBill.h"
#include "nfe_text/NfeFieldFormat.h"
#include "platform/data/RowReader.h"
#include "platform/text/ControlCharacters.h"

#include <optional>

namespace bookkeeping {

namespace {

const QString kZero = QStringLiteral("0,00");
const QString kZero3 = QStringLiteral("0,000");
const QString kZero4 = QStringLiteral("0,0000");

int positionOf(const platform::RowReader& row, const QString& column)
{
    return row.indexOf(column);
}

int positionOf(const platform::RowReader& row, const char* column)
{
    return row.indexOfLiteral(column);
}

template <class Name>
std::optional<platform::Decimal> number(const platform::RowReader& row, const Name& column)
{
    const int index = positionOf(row, column);
    if (row.isNullAt(index))
        return std::nullopt;
    return row.decimalAt(index);
}

QString amount(const platform::RowReader& row, const char* column)
{
    return FORMATA_VALOR_EFD(number(row, column));
}

// A rate per unit: the 4 places of the layout, so quantity x rate is the line's value.
QString perUnitRate(const platform::RowReader& row, const char* column)
{
    return formatPerUnitEfd(number(row, column));
}

// A quantity base: the 3 places of the layout, so quantity x rate per unit is the line's
// value within the last place of the quantity.
QString quantityBase(const platform::RowReader& row, const char* column)
{
    return formatQuantityBaseEfd(number(row, column));
}

QString text(const platform::RowReader& row, const char* column)
{
    return row.text(column);
}

// The first n characters as the file writes them, as every cut field of the files.
QString first(const platform::RowReader& row, const char* column, int n)
{
    return nfe_text::firstChars(text(row, column), n);
}

// Nothing for a series the field cannot hold (efdSeriesCarried).
std::optional<QString> series(const platform::RowReader& row)
{
    if (row.isNull(QStringLiteral("SERIE")))
        return QString();
    return COMPLETA_ZEROS_3(text(row, "SERIE").trimmed());
}

// CST_ICMS: the origin of the goods (1 character) and the ICMS situation (2), as the file
// carries them; empty when the reference row gives none.
QString originCode(const platform::RowReader& line)
{
    return platform::fileFieldText(text(line, "ORIGEM")).left(1);
}

QString situationCode(const platform::RowReader& line)
{
    return platform::fileFieldText(text(line, "CST_ICMS")).left(2).trimmed();
}

// The base an entry line's ICMS and IPI were computed on: its subtotal less its discount.
QString entryTaxBase(const platform::RowReader& line)
{
    const platform::Decimal subtotal = number(line, QStringLiteral("VALOR_SUBTOTAL")).value_or(platform::Decimal());
    const platform::Decimal discount = number(line, QStringLiteral("VALOR_DESCONTO")).value_or(platform::Decimal());
    return FORMATA_VALOR_EFD(subtotal - discount);
}

// subtotal x rate / 100, exact, then cents.
QString computedTax(const platform::RowReader& line, const char* rate)
{
    const platform::Decimal subtotal = number(line, QStringLiteral("VALOR_SUBTOTAL")).value_or(platform::Decimal());
    const platform::Decimal percent = number(line, rate).value_or(platform::Decimal());
    // Exact: rounding before the cents would round twice and could move the cent.
    return FORMATA_VALOR_EFD(common::exactPercentOf(percent, subtotal));
}

// COD_SIT: a complementary NF-e (finalidade 2) is "06", every other document regular, "00".
QString situation(const platform::RowReader& document, bool exits)
{
    return exits && first(document, "FINALIDADE_EMISSAO", 1) == QStringLiteral("2") ? QStringLiteral("06") : QStringLiteral("00");
}

// IND_PGTO: "2" (Outros) for an exit that moves no money, as its NF-e's "90 - Sem Pagamento";
// else the exit's payment type ("0" cash, "1" term); entries "1".
QString paymentIndicator(const platform::RowReader& document, bool exits)
{
    if (!exits)
        return QStringLiteral("1");
    return common::movesNoMoney(document) ? QStringLiteral("2") : first(document, "TIPO_PAGAMENTO", 1);
}

} // namespace

QString efdDocumentLine(const platform::RowReader& document, EfdDirection direction, const QString& participant)
{
    const bool exits = direction == EfdDirection::Exits;
    QDate entered = document.date(exits ? "DATA_SAIDA" : "DATA_ENTRADA");
    if (exits && !entered.isValid())
        entered = document.date(QStringLiteral("DATA_EMISSAO"));
    return efdRecordLine(QStringLiteral("C100"),
        {exits ? first(document, "TIPO_OPERACAO", 1) : QStringLiteral("0"), exits ? QStringLiteral("0") : QStringLiteral("1"),
            participant, exits ? text(document, "MODELO") : text(document, "COD_TIPO_DOC"), situation(document, exits),
            series(document).value_or(QString()),
            text(document, "NUMERO_NFe"), text(document, exits ? "ChaveXML" : "CHAVE_NFE"),
            FORMATA_DATA_EFD(document.date(QStringLiteral("DATA_EMISSAO"))), FORMATA_DATA_EFD(entered),
            amount(document, "TT_VALOR_NOTA"), paymentIndicator(document, exits),
            amount(document, exits ? "TT_VALOR_DESCONTO" : "TT_DESCONTO"), exits ? amount(document, "VALOR_ICMS_DESON") : kZero,
            amount(document, "TT_VALOR_PRODUTOS"), first(document, "MODALIDADE_FRETE", 1), amount(document, "TT_VALOR_FRETE"),
            amount(document, "TT_VALOR_SEGURO"), amount(document, "TT_OUTRAS"), amount(document, "TT_BC_ICMS"),
            amount(document, "TT_VALOR_ICMS"), amount(document, "TT_BC_ICMS_ST"), amount(document, "TT_VALOR_ICMS_ST"),
            amount(document, "TT_VALOR_IPI"), amount(document, exits ? "TT_VALOR_PIS" : "TT_PIS"),
            amount(document, exits ? "TT_VALOR_COFINS" : "TT_COFINS"), kZero, kZero});
}

bool efdSeriesCarried(const platform::RowReader& document)
{
    return series(document).has_value();
}

QString efdDocumentItemLine(const platform::RowReader& line, EfdDirection direction, int itemNumber)
{
    const bool exits = direction == EfdDirection::Exits;
    const QString cfop = first(line, "CFOP", 4);
    const bool noWarehouse = line.int64(QStringLiteral("ID_ESTOQUE_DEPOSITO")) == 0;
    const QString subtotal = amount(line, "VALOR_SUBTOTAL");
    const QString taxBase = exits ? QString() : entryTaxBase(line);
    return efdRecordLine(QStringLiteral("C170"),
        {QString::number(itemNumber), line.isNull(QStringLiteral("ID_ITEM")) ? QString() : QStringLiteral("i%1").arg(line.int64(QStringLiteral("ID_ITEM"))),
            text(line, "DESCRI_EXT_ITEM"), formatQuantityEfd(number(line, QStringLiteral("QUANTIDADE"))),
            EfdBlockZeroRecords::unitCode(text(line, "UNIDADE")), subtotal, amount(line, "VALOR_DESCONTO"),
            noWarehouse ? QStringLiteral("1") : QStringLiteral("0"), originCode(line) + situationCode(line), cfop, cfop,
            exits ? amount(line, "VALOR_BC_ICMS") : taxBase, amount(line, "ALIQ_ICMS"), amount(line, "VALOR_ICMS"),
            amount(line, exits ? "VALOR_BC_ICMS_ST" : "BC_ICMS_ST"), exits ? amount(line, "ALIQ_ICMS_ST") : kZero,
            amount(line, "VALOR_ICMS_ST"), QStringLiteral("0"), first(line, "CST_IPI", 2), text(line, "COD"),
            exits ? amount(line, "VALOR_BC_IPI") : taxBase, amount(line, "ALIQ_IPI"), amount(line, "VALOR_IPI"),
            first(line, "CST_PIS", 2), exits ? amount(line, "VALOR_BC_PIS") : subtotal, amount(line, "ALIQ_PIS"),
            exits ? quantityBase(line, "QUANT_BC_PROD_PIS") : kZero3, exits ? perUnitRate(line, "VALOR_ALIQ_PIS") : kZero4,
            exits ? amount(line, "VALOR_PIS") : computedTax(line, "ALIQ_PIS"), first(line, "CST_COFINS", 2),
            exits ? amount(line, "VALOR_BC_COFINS") : subtotal, amount(line, "ALIQ_COFINS"),
            exits ? quantityBase(line, "QUANT_BC_PROD_COFINS") : kZero3, exits ? perUnitRate(line, "VALOR_ALIQ_COFINS") : kZero4,
            exits ? amount(line, "VALOR_COFINS") : computedTax(line, "ALIQ_COFINS"), QString(), kZero});
}

QString missingIcmsCode(const platform::RowReader& line)
{
    if (originCode(line).isEmpty())
        return QStringLiteral("Origem da mercadoria");
    if (situationCode(line).size() < 2)
        return QStringLiteral("CST ICMS");
    return {};
}

} // namespace bookkeeping
