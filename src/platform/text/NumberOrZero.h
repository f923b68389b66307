#pragma once

#include "platform/text/Decimal.h"
#include "platform/text/NumberFormat.h"

#include <QStringView>

namespace platform {

// What a number box adds to a figure worked out as the user types: its number, or 0 while its
// text is no number (the save's own check refuses that text by the box's caption).
[[nodiscard]] inline Decimal numberOrZero(QStringView text)
{
    return parseNumber(text).value_or(Decimal());
}

} // namespace platform
