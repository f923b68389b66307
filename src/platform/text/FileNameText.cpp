/*
 * Swaps characters one for one, so the text keeps its length, an empty name stays empty and the
 * replacement itself is not checked.
 */
#include "platform/text/FileNameText.h"

namespace platform {

QString safeFileName(const QString& text, QChar replacement)
{
    static const QString kForbidden = QStringLiteral("/\\:*?\"<>|");
    QString name = text;
    for (QChar& c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || kForbidden.contains(c))
            c = replacement;
    }
    return name;
}

} // namespace platform
