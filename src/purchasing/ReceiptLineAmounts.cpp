/*
 * Turns the typed boxes of an invoice line into decimals and computes its subtotal and taxes from
 * them, without touching the database. Reading comes first and throws at the first bad box, so the
 * arithmetic works only on numbers already read.
 */
#include "purchasing/ReceiptLineAmounts.h"

#include "purchasing/ReceiptRefusal.h"

#include "platform/text/NumberFormat.h"

namespace purchasing {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

Decimal numberOrZero(const QString& text, const QString& label, const QString& field)
{
    return readNumberBox(text, label, field).value_or(Decimal());
}

Decimal taxOf(const Decimal& base, const std::optional<Decimal>& rate)
{
    if (!rate)
        return {};
    return (base * *rate).divided(Decimal::fromInt(100), 2);
}

} // namespace

ReceiptLineNumbers readReceiptLine(const ReceiptLineTexts& texts)
{
    ReceiptLineNumbers line;
    // Blank text is sorted out before parsing, so an empty quantity is refused like an unreadable
    // one and never counts as 0.
    const auto quantidade = texts.quantidade.trimmed().isEmpty() ? std::nullopt : platform::parseNumber(texts.quantidade);
    if (!quantidade)
        throw ReceiptRefusal(QString::fromUtf8(kInvalidQuantityMessage), u"txt_Quantidade"_s, QString());
    line.quantidade = *quantidade;
    line.valorUnitario = readNumberBox(texts.valorUnitario, u"Valor Unitário"_s, u"txt_ValorUnitario"_s);
    line.aliqIpi = readNumberBox(texts.ipi, u"IPI"_s, u"txt_IPI"_s);
    line.aliqIcms = readNumberBox(texts.icms, u"ICMS"_s, u"txt_ICMS"_s);
    line.desconto = numberOrZero(texts.desconto, u"Valor Desconto"_s, u"txt_Desconto"_s);
    line.bcIcmsSt = numberOrZero(texts.bcIcmsSt, u"B.C. ICMS ST"_s, u"txt_BC_ICMS_ST"_s);
    line.vlIcmsSt = numberOrZero(texts.vlIcmsSt, u"Valor ICMS ST"_s, u"txt_Vl_ICMS_ST"_s);
    return line;
}

ReceiptLineAmounts CALCULA_VALOR_SUBTOTAL_ITEM(const ReceiptLineNumbers& line)
{
    ReceiptLineAmounts amounts;
    if (line.valorUnitario)
        amounts.subtotalExato = line.quantidade * *line.valorUnitario;
    amounts.subtotal = amounts.subtotalExato.rounded(2);
    // The taxes start from the unrounded subtotal, which can change the cents: 2 x 0.458 is 0.916,
    // stored as 0.92; 18% of 0.916 is 0.16488, so 0.16, while 18% of 0.92 would give 0.17.
    const Decimal base = amounts.subtotalExato - line.desconto;
    amounts.ipi = taxOf(base, line.aliqIpi);
    amounts.icms = taxOf(base, line.aliqIcms);
    return amounts;
}

} // namespace purchasing
