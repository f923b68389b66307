#pragma once

#include "common/JsonValue.h"

#include <QHash>
#include <QString>

#include <utility>
#include <vector>

namespace common {

// A JSON object: members keep the order they were added in; keys compare exactly (case
// matters) and appear once.
class JsonDictionary {
public:
    struct Member {
        QString key;
        JsonValue value;
    };

    // False, and nothing changes, when the key is already there.
    [[nodiscard]] bool add(const QString& key, JsonValue value);
    [[nodiscard]] bool contains(const QString& key) const;
    // The member's value, or the Empty value when the key is missing.
    [[nodiscard]] const JsonValue& value(const QString& key) const;
    [[nodiscard]] const JsonValue& operator[](const QString& key) const { return value(key); }
    [[nodiscard]] qsizetype count() const { return static_cast<qsizetype>(m_members.size()); }
    [[nodiscard]] bool isEmpty() const { return m_members.empty(); }
    [[nodiscard]] const std::vector<Member>& members() const { return m_members; }

    friend bool operator==(const JsonDictionary& a, const JsonDictionary& b) { return a.m_members == b.m_members; }
    friend bool operator==(const Member& a, const Member& b) { return a.key == b.key && a.value == b.value; }

private:
    // Small objects, the usual ones, are searched member by member; an index is built
    // only past this many members.
    static constexpr qsizetype kIndexedFrom = 16;

    [[nodiscard]] qsizetype positionOf(const QString& key) const;

    std::vector<Member> m_members;
    QHash<QString, qsizetype> m_positions;
};

} // namespace common
