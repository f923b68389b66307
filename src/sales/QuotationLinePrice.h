#pragma once

#include "platform/text/Decimal.h"

#include <QString>

#include <optional>

namespace sales {

// The one price rule of a quotation line, used by the line frame, the general discount and
// the structure recalculation alike, so that the stored total always means the same thing.
struct QuotationLinePrice {
    platform::Decimal unit;  // after the discount, at the nine places of the column
    platform::Decimal total; // quantity x unit + freight + insurance + other, to the cent

    // unit = original x (100 - discount) / 100 when the discount is above 0, else the
    // original; total rounded half away from zero.
    [[nodiscard]] static QuotationLinePrice of(const platform::Decimal& original, const platform::Decimal& discount,
                                               const platform::Decimal& quantity, const platform::Decimal& frete,
                                               const platform::Decimal& seguro, const platform::Decimal& outras);
};

// The places Valor_Unitario and Valor_Unitario_Original keep.
inline constexpr int kQuotationUnitPlaces = 9;

// A delivery term in whole days, 0 or more; an empty box is 0. Nothing for any other text
// ("2,5" included: no date can be formed from half a day).
[[nodiscard]] std::optional<int> parsePrazoEntrega(const QString& text);

// The refusal of a term that parsePrazoEntrega does not take.
[[nodiscard]] QString prazoEntregaRefusal();

} // namespace sales
