#include "platform/data/ComputedBox.h"

#include <stdexcept>

namespace platform {

QString fitComputed(TypedBoxes& boxes, const QString& overflowCaption, const std::function<std::vector<ComputedBox>()>& compute)
{
    try {
        for (const ComputedBox& box : compute())
            boxes.fit(box.column, box.caption, box.value);
    } catch (const std::overflow_error&) {
        boxes.refuse(overflowRefusal(overflowCaption));
    }
    return boxes.refusal();
}

} // namespace platform
