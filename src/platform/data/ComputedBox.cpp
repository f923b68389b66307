#include "platform/data/ComputedBox.h"

namespace platform {

QString fitComputed(TypedBoxes& boxes, const QString& overflowCaption, const std::function<std::vector<ComputedBox>()>& compute)
{
    // The same holding to the columns as the sums of typed lines, without keeping the values.
    static_cast<void>(boxes.sumLines(overflowCaption, compute));
    return boxes.refusal();
}

} // namespace platform
