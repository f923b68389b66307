/*
 * Works out the unit price and total of a quotation line, and reads its delivery term in days.
 */
#include "sales/QuotationLinePrice.h"

#include <QRegularExpression>

namespace sales {

using namespace Qt::StringLiterals;
using platform::Decimal;

// The total uses the unit already rounded, so it agrees with the stored price. Original 10,
// discount 5, quantity 3 and freight 2 give unit 9.5 and total 30.5.
QuotationLinePrice QuotationLinePrice::of(const Decimal& original, const Decimal& discount, const Decimal& quantity,
                                          const Decimal& frete, const Decimal& seguro, const Decimal& outras)
{
    Decimal unit = original;
    if (discount > Decimal())
        unit = (original * (Decimal::fromInt(100) - discount)).divided(Decimal::fromInt(100), kQuotationUnitPlaces);
    else
        unit = original.rounded(kQuotationUnitPlaces);
    const Decimal total = (quantity * unit + frete + seguro + outras).rounded(2);
    return { unit, total };
}

std::optional<int> parsePrazoEntrega(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    // At most five digits, so toInt cannot overflow: the largest term is 99999.
    static const QRegularExpression digits(u"^[0-9]{1,5}$"_s);
    if (!digits.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed.toInt();
}

QString prazoEntregaRefusal()
{
    return u"Digite apenas números no campo Prazo de Entrega (em dias)"_s;
}

} // namespace sales
