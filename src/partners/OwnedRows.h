#pragma once

#include <QString>
#include <QVariant>

// Values of the partner rows as their windows write them.
namespace partners {

// A text box's value: the text as typed, or null when empty.
[[nodiscard]] QVariant textOrNull(const QString& text);

} // namespace partners
