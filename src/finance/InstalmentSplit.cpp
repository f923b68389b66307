/*
 * Turns a total and its payment terms into numbered instalments with values and due dates, working
 * in exact decimals so that no cent is lost.
 */
#include "finance/InstalmentSplit.h"

#include "common/InvoiceBill.h"

namespace finance {

using platform::Decimal;
using platform::RoundingMode;

std::vector<Instalment> CALCULA_PARCELAS(const Decimal& total, const PaymentTerms& terms, const QDate& baseDate)
{
    if (total.isNegative())
        throw InstalmentError("O total das parcelas não pode ser negativo.");
    // A zero total returns before the terms are checked, so terms without instalments are an error
    // only when there is something to split.
    const Decimal withSurcharge = common::totalWithSurcharge(total, terms.taxa);
    if (withSurcharge.isZero())
        return {};
    if (terms.parcelas < 1)
        throw InstalmentError("A forma de pagamento não tem parcelas.");
    if (!baseDate.isValid())
        throw InstalmentError("Data base das parcelas inválida.");

    const Decimal count = Decimal::fromInt(terms.parcelas);
    if (withSurcharge.divided(count, 2).isZero())
        return {};
    // Whole cents for every instalment but the last, which takes the remainder.
    const Decimal share = withSurcharge.divided(count, 2, RoundingMode::TowardZero);
    // For 100,00 in three, the share is 33,33 and the last is 100,00 - 66,66 = 33,34.
    const Decimal last = withSurcharge - share * Decimal::fromInt(terms.parcelas - 1);

    std::vector<Instalment> instalments;
    instalments.reserve(static_cast<std::size_t>(terms.parcelas));
    for (int i = 1; i <= terms.parcelas; ++i) {
        // Widened to 64 bits before multiplying, so large terms do not overflow. With fator 30 and
        // incremental 30, the third falls due after 90 days.
        const qint64 days = qint64(terms.fator) + qint64(i - 1) * terms.incremental;
        instalments.push_back({ i, (i == terms.parcelas ? last : share).rounded(2), baseDate.addDays(days) });
    }
    return instalments;
}

} // namespace finance
