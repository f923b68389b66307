#pragma once

#include <QString>

class QWidget;

namespace platform {

// The caption the clerk reads for a box: the label that names it (its buddy), else the label
// placed just before it in its row or just above it in its column, as the windows lay their
// boxes out; without '&', a trailing ':' or line breaks. Empty when no label is placed so.
[[nodiscard]] QString captionOf(const QWidget* box);

} // namespace platform
