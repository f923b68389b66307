/*
 * Reads one payment-terms row by its key into the structure the instalment split works from.
 */
#include "finance/PaymentTermsRow.h"

#include "platform/data/Database.h"

namespace finance {

using namespace Qt::StringLiterals;

std::optional<PaymentTerms> paymentTermsOf(platform::Database& db, qint64 idFormaPgto)
{
    const auto row = db.selectOne(u"SELECT Parcelas, Taxa, Fator, Incremental FROM FORMA_PGTO WHERE ID_FORMA_PGTO = ?"_s,
        { idFormaPgto });
    // A missing row stays distinct from terms of 0, which CALCULA_PARCELAS would judge by the
    // total.
    if (!row)
        return std::nullopt;
    return PaymentTerms { static_cast<int>(row->int64(u"Parcelas"_s)), row->decimal(u"Taxa"_s),
        static_cast<int>(row->int64(u"Fator"_s)), static_cast<int>(row->int64(u"Incremental"_s)) };
}

} // namespace finance
