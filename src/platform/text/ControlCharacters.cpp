#include "platform/text/ControlCharacters.h"

namespace platform {

namespace {

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || isControl(c);
}

} // namespace

QString fileFieldText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool pendingSpace = false; // blanks seen since the last word character
    for (const QChar c : text) {
        if (isBlank(c)) {
            pendingSpace = true;
            continue;
        }
        if (pendingSpace && !out.isEmpty())
            out.append(QLatin1Char(' '));
        pendingSpace = false;
        out.append(c);
    }
    return out;
}

bool isFileFieldText(QStringView text)
{
    if (text.isEmpty())
        return true;
    if (isBlank(text.front()) || isBlank(text.back()))
        return false;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (isControl(text[i]) || (text[i] == QLatin1Char(' ') && text[i - 1] == QLatin1Char(' ')))
            return false;
    }
    return true;
}

} // namespace platform
