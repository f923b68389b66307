/*
 * Reads the typed texts of a voucher's header and line into values, and works out the line's
 * subtotal for display. The two readers return an empty text on success or the message for the
 * first box that fails, and they assign to the caller's object only after all boxes have passed,
 * so a refusal leaves it unchanged. The subtotal is calculated separately and is not fed into the
 * line by this code.
 */
#include "sales/VoucherBoxes.h"

#include "platform/data/ComputedBox.h"
#include "platform/data/TypedValue.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

#include <stdexcept>

namespace sales {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

QString notANumber(const QString& label)
{
    return u"Digite apenas números no campo %1."_s.arg(label);
}

} // namespace

QString VoucherBoxes::readHeaderInto(VoucherHeader& header) const
{
    // Blank boxes are accepted: number and freight stay unset and the date stays invalid.
    std::optional<qint64> number;
    const QString typedNumber = numero.trimmed();
    if (!typedNumber.isEmpty()) {
        bool whole = false;
        const qint64 value = typedNumber.toLongLong(&whole);
        // toLongLong already refuses "12a" and numbers too large for 64 bits, but it accepts
        // signs. Hence "-3" and "+5" are refused here, while "007" is read as 7.
        if (!whole || value < 0 || typedNumber.startsWith(u'+'))
            return notANumber(u"Numero Vale"_s);
        number = value;
    }
    QDate date;
    if (!data.trimmed().isEmpty()) {
        const auto parsed = platform::parseDate(data);
        if (!parsed)
            return u"Adicione uma data do tipo DD/MM/AAAA no campo Data."_s;
        date = *parsed;
    }
    std::optional<Decimal> freight;
    if (!frete.trimmed().isEmpty()) {
        freight = platform::parseNumber(frete);
        if (!freight)
            return notANumber(u"Valor Frete"_s);
    }
    header.NUMERO_VALE = number;
    header.Data_Vale = date;
    header.Valor_Frete = freight;
    return {};
}

QString VoucherBoxes::readLineInto(VoucherLine& line) const
{
    // The order of this table fixes the indexes used below: 0 quantity, 1 unit price, 2 subtotal.
    const struct {
        const QString& text;
        const char16_t* label;
    } boxes[] = { { quantidade, u"Quantidade" }, { valorUnitario, u"Valor Unitário" }, { valorTotal, u"Vl. SubTotal" } };
    Decimal values[3];
    for (int i = 0; i < 3; ++i) {
        const auto value = platform::parseNumber(boxes[i].text);
        if (!value)
            return notANumber(QString::fromUtf16(boxes[i].label));
        values[i] = *value;
    }
    line.Quantidade = values[0];
    line.Valor_Unit = values[1];
    // The subtotal is taken from its own box and is not recalculated from quantity and price.
    line.Valor_SubTotal = values[2];
    return {};
}

VoucherBoxes::Subtotal VoucherBoxes::CALCULA_SUB_TOTAL_FRETE(platform::Database* db) const
{
    // While either factor is blank or unreadable the result carries neither a text nor a refusal,
    // so half-typed input raises no message.
    if (quantidade.trimmed().isEmpty() || valorUnitario.trimmed().isEmpty())
        return {};
    const auto quantity = platform::parseNumber(quantidade);
    const auto price = platform::parseNumber(valorUnitario);
    if (!quantity || !price)
        return {};
    if (db) {
        platform::TypedBoxes boxes(*db, u"VALES_ITENS"_s);
        const Decimal q = boxes.decimal(u"Quantidade"_s, u"Quantidade"_s, quantidade);
        const Decimal u = boxes.decimal(u"Valor_Unit"_s, u"Valor Unitário"_s, valorUnitario);
        Decimal subtotal;
        // The product is offered for the column check only when both factors passed theirs;
        // otherwise the refusal of the boxes is used.
        const QString refusal = boxes.ok() ? platform::fitComputed(boxes, u"Vl. SubTotal"_s, [&]() -> std::vector<platform::ComputedBox> {
            // Rounds to the cent with halves away from zero: 3 x 1.335 = 4.005 gives 4.01, and
            // -4.005 gives -4.01.
            subtotal = (q * u).rounded(2, platform::RoundingMode::HalfAwayFromZero);
            return { { u"Valor_SubTotal"_s, u"Vl. SubTotal"_s, subtotal } };
        })
                                           : boxes.refusal();
        if (!refusal.isEmpty())
            return { std::nullopt, refusal };
        return { platform::formatNumber(subtotal, u"###,##0.00"), {} };
    }
    // Without a database no column limits are consulted, so only an overflow of the decimal
    // arithmetic leads to a refusal.
    try {
        return { platform::formatNumber((*quantity * *price).rounded(2, platform::RoundingMode::HalfAwayFromZero), u"###,##0.00"), {} };
    } catch (const std::overflow_error&) {
        return { std::nullopt, platform::overflowRefusal(u"Vl. SubTotal"_s) };
    }
}

} // namespace sales
