/*
 * Unpacks red, green and blue from successive low bytes: 0x0000FF gives pure red.
 */
#include "platform/widgets/BgrColour.h"

namespace platform {

QColor colourFromBgr(qint64 bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

} // namespace platform
