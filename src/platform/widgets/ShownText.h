#pragma once

#include <QString>

class QWidget;

namespace platform {

// What a control shows, as the program reads it: a box's, a combo's or a spin box's text, a
// multi-line box's lines, a label's text; empty for any other control.
[[nodiscard]] QString shownText(const QWidget* control);

} // namespace platform
