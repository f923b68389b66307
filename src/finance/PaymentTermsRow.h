#pragma once

#include "finance/InstalmentSplit.h"

#include <optional>

namespace platform {
class Database;
}

namespace finance {

// A payment-terms row (FORMA_PGTO) as CALCULA_PARCELAS reads it, a null column counting as 0;
// nothing when there is no such row.
[[nodiscard]] std::optional<PaymentTerms> paymentTermsOf(platform::Database& db, qint64 idFormaPgto);

} // namespace finance
