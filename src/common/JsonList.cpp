/*
 * Reads a list by 1-based position: position 1 is index 0.
 */
#include "common/JsonList.h"

namespace common {

const JsonValue& JsonList::at(qsizetype position) const
{
    if (position < 1 || position > count())
        return emptyJsonValue();
    return m_items[static_cast<std::size_t>(position - 1)];
}

} // namespace common
