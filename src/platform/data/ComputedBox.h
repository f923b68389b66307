#pragma once

#include "platform/data/TypedValue.h"
#include "platform/text/Decimal.h"

#include <QString>

#include <functional>
#include <vector>

namespace platform {

// A value the program computes from typed ones (a line's total, a header's sum), the column
// it is written to and the caption of the box that shows it.
struct ComputedBox {
    QString column;
    QString caption;
    Decimal value;
};

// Computes the values and holds each to its column of the boxes' table, keeping the first
// refusal. Sums of many typed values can overflow the arithmetic itself before any column is
// reached: that is refused naming `overflowCaption`, the box where the user reads the result.
// Returns the refusal kept (also any the boxes already held); empty when all fit.
[[nodiscard]] QString fitComputed(
    TypedBoxes& boxes, const QString& overflowCaption, const std::function<std::vector<ComputedBox>()>& compute);

} // namespace platform
