#pragma once

#include "common/JsonValue.h"

#include <utility>
#include <vector>

namespace common {

// A JSON array: items in the order added, read by 1-based position.
class JsonList {
public:
    void append(JsonValue value) { m_items.push_back(std::move(value)); }
    [[nodiscard]] qsizetype count() const { return static_cast<qsizetype>(m_items.size()); }
    [[nodiscard]] bool isEmpty() const { return m_items.empty(); }
    // The item at 1-based `position`, or the Empty value outside the list.
    [[nodiscard]] const JsonValue& at(qsizetype position) const;
    [[nodiscard]] const std::vector<JsonValue>& items() const { return m_items; }

    friend bool operator==(const JsonList& a, const JsonList& b) { return a.m_items == b.m_items; }

private:
    std::vector<JsonValue> m_items;
};

} // namespace common
