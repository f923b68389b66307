#pragma once

#include "platform/text/Decimal.h"

#include <QDate>

#include <stdexcept>
#include <vector>

// The split of a document's total into instalments by its payment terms, the one rule
// behind the titles of invoices, supplier invoices and vouchers.
namespace finance {

// A payment-terms row (FORMA_PGTO) as the split reads it.
struct PaymentTerms {
    int parcelas = 0;           // number of instalments
    platform::Decimal taxa;     // surcharge in per cent of the total
    int fator = 0;              // days from the base date to the first due date
    int incremental = 0;        // days between two due dates
};

struct Instalment {
    int number = 0; // from 1
    platform::Decimal value;
    QDate due;
};

// A total or terms the split cannot work with; nothing is to be written.
class InstalmentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// CALCULA_PARCELAS: T = total + total x taxa / 100 rounded to cents; the first n - 1
// instalments get T / n cut to cents and the last one the remaining cents, so that they
// always add up to T. Instalment i falls due fator + (i - 1) x incremental calendar days
// after the base date. Nothing to create when T is 0 or T / n rounds to 0,00. A negative
// total, or fewer than one instalment for a total above 0, throws InstalmentError.
[[nodiscard]] std::vector<Instalment> CALCULA_PARCELAS(
    const platform::Decimal& total, const PaymentTerms& terms, const QDate& baseDate);

} // namespace finance
