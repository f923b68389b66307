/*
 * Turns the texts typed for an order item into a line total and into the fields of a
 * PedidoVendaItem. The two uses differ in strictness: the total counts unreadable numbers as 0 and
 * gives nothing when it cannot be kept, while readInto stops at the first bad box and returns the
 * message for it. Both take an optional database; with one, numbers are also held to the declared
 * columns of PEDIDO_VENDA_ITENS.
 */
#include "sales/PedidoVendaItemBoxes.h"

#include "platform/data/TypedValue.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/NumberOrZero.h"

#include <stdexcept>

namespace sales {

using namespace Qt::StringLiterals;
using platform::Decimal;
using platform::numberOrZero;

namespace {

platform::BoxColumn boxColumn(platform::Database& db, const QString& column)
{
    return platform::BoxColumn::declared(db, u"PEDIDO_VENDA_ITENS"_s, column);
}

} // namespace

std::optional<Decimal> PedidoVendaItemBoxes::CALCULA_SUBTOTAL_ITEM(platform::Database* db) const
{
    // Without a database every value passes; with one, an empty refusal text means that the column
    // can hold the value.
    const auto fits = [db](const char16_t* column, const Decimal& value) {
        return !db
            || platform::ColumnCatalog::refusal(boxColumn(*db, QString::fromUtf16(column)).capacity, {}, QVariant::fromValue(value)).isEmpty();
    };
    const Decimal q = numberOrZero(quantidade);
    const Decimal u = numberOrZero(valorUnitario);
    const Decimal f = numberOrZero(frete);
    const Decimal s = numberOrZero(seguro);
    const Decimal o = numberOrZero(outras);
    if (!fits(u"Quantidade", q) || !fits(u"Valor_Unitario", u) || !fits(u"Valor_Frete", f) || !fits(u"Valor_Seguro", s)
        || !fits(u"Valor_Outras", o))
        return std::nullopt;
    try {
        // Rounding happens once, on the full sum: 3 x 1.335 + 0.50 is 4.505 and becomes 4.51.
        // Rounding the product first could shift the last cent.
        const Decimal total = (q * u + f + s + o).rounded(2, platform::RoundingMode::HalfAwayFromZero);
        if (!fits(u"Valor_SubTotal", total))
            return std::nullopt;
        return total;
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

QString PedidoVendaItemBoxes::readInto(PedidoVendaItem& item, platform::Database* db) const
{
    // The date goes first, so a bad date is reported ahead of any bad number and leaves the item's
    // numbers untouched.
    const QString refusal = readDateInto(item);
    return refusal.isEmpty() ? readNumbersInto(item, db) : refusal;
}

QString PedidoVendaItemBoxes::readDateInto(PedidoVendaItem& item) const
{
    if (!prazoEntrega.trimmed().isEmpty()) {
        const auto date = platform::parseDate(prazoEntrega);
        if (!date)
            return u"Adicione uma data do tipo DD/MM/AAAA no Prazo de Entrega."_s;
        item.prazoEntrega = *date;
    } else {
        // An item that already carries a date loses it when the box is blank, so clearing the box
        // clears the deadline.
        item.prazoEntrega.reset();
    }
    return {};
}

QString PedidoVendaItemBoxes::readNumbersInto(PedidoVendaItem& item, platform::Database* db) const
{
    // Each entry ties a box to the field it fills, the label used in its refusal and its column.
    // The fields are references, so the loop writes straight into item, and the order here decides
    // which bad box is reported first.
    const struct {
        const QString& text;
        Decimal& into;
        const char16_t* label;
        const char16_t* column;
    } numbers[] = {
        { quantidade, item.quantidade, u"Quantidade", u"Quantidade" },
        { valorUnitario, item.valorUnitario, u"Vl.Unitário", u"Valor_Unitario" },
        { frete, item.valorFrete, u"Valor Frete", u"Valor_Frete" },
        { seguro, item.valorSeguro, u"Valor Seguro", u"Valor_Seguro" },
        { outras, item.valorOutras, u"Outras Despesas", u"Valor_Outras" },
        { valorTotal, item.valorSubTotal, u"Valor Total", u"Valor_SubTotal" },
        { ipi, item.aliqIpi, u"% IPI", u"ALIQ_IPI" },
        { icms, item.aliqIcms, u"% ICMS", u"ALIQ_ICMS" },
        { comissao, item.percentualRep, u"% Comissão", u"Percentual_Rep" },
    };
    // Both rules read an empty box as 0; only the second also refuses negative values.
    platform::BoxRule zeroWhenEmpty;
    zeroWhenEmpty.emptyIsZero = true;
    platform::BoxRule notNegative = platform::BoxRule::notNegative();
    notNegative.emptyIsZero = true;
    for (const auto& number : numbers) {
        platform::BoxColumn anyNumber;
        anyNumber.type = platform::BoxColumn::Type::Decimal;
        const platform::BoxColumn column = db ? boxColumn(*db, QString::fromUtf16(number.column)) : anyNumber;
        // Addresses are compared, not values, so another field that happens to hold the same
        // number is not mistaken for quantity or unit price.
        const bool quantityOrPrice = &number.into == &item.quantidade || &number.into == &item.valorUnitario;
        const platform::TypedValue value
            = platform::typedValue(column, QString::fromUtf16(number.label), number.text, quantityOrPrice ? notNegative : zeroWhenEmpty);
        if (!value.ok())
            return value.refusal;
        // Fields are written one by one: a refusal on the fifth box leaves the first four already
        // changed, so after a refusal the item is only partly filled.
        number.into = value.decimal();
    }
    return {};
}

} // namespace sales
