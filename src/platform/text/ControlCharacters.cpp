#include "platform/text/ControlCharacters.h"

#include <algorithm>

namespace platform {

namespace {

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

} // namespace

QString withoutControlCharacters(const QString& text)
{
    QString cleaned = text;
    cleaned.removeIf(isControl);
    return cleaned;
}

bool hasControlCharacter(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), isControl);
}

} // namespace platform
