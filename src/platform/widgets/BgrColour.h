#pragma once

#include <QColor>

namespace platform {

// Colours reach the windows as the old 0x00BBGGRR numbers (red in the low byte).
[[nodiscard]] QColor colourFromBgr(qint64 bgr);

} // namespace platform
