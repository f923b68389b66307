#pragma once

#include "platform/data/TypedValue.h"
#include "platform/text/Decimal.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace platform {

// A value computed while the user types (a line's total on leaving a box): the value to show,
// or the refusal naming the box that keeps it from being computed; neither when there is
// nothing to compute yet.
struct ComputedValue {
    std::optional<Decimal> value;
    QString refusal;
};

// Computes the values and holds each to its column of the boxes' table, keeping the first
// refusal. Sums of many typed values can overflow the arithmetic itself before any column is
// reached: that is refused naming `overflowCaption`, the box where the user reads the result.
// Returns the refusal kept (also any the boxes already held); empty when all fit.
[[nodiscard]] QString fitComputed(
    TypedBoxes& boxes, const QString& overflowCaption, const std::function<std::vector<ComputedBox>()>& compute);

} // namespace platform
