/*
 * Keeps members in a vector in the order added. A linear scan finds a key until the sixteenth
 * member arrives; from then on a hash of keys to vector indexes answers instead.
 */
#include "common/JsonDictionary.h"

namespace common {

bool JsonDictionary::add(const QString& key, JsonValue value)
{
    if (positionOf(key) >= 0)
        return false;
    m_members.push_back({ key, std::move(value) });
    // The 16th member indexes positions 0 to 15 in one go; positionOf then trusts the index alone,
    // so every later add must enter its key too.
    if (count() == kIndexedFrom) {
        for (qsizetype i = 0; i < count(); ++i)
            m_positions.insert(m_members[static_cast<std::size_t>(i)].key, i);
    } else if (count() > kIndexedFrom) {
        m_positions.insert(key, count() - 1);
    }
    return true;
}

bool JsonDictionary::contains(const QString& key) const
{
    return positionOf(key) >= 0;
}

const JsonValue& JsonDictionary::value(const QString& key) const
{
    const qsizetype position = positionOf(key);
    return position < 0 ? emptyJsonValue() : m_members[static_cast<std::size_t>(position)].value;
}

qsizetype JsonDictionary::positionOf(const QString& key) const
{
    if (count() >= kIndexedFrom)
        return m_positions.value(key, -1);
    for (qsizetype i = 0; i < count(); ++i) {
        if (m_members[static_cast<std::size_t>(i)].key == key)
            return i;
    }
    return -1;
}

} // namespace common
