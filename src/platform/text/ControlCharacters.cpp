#include "platform/text/ControlCharacters.h"

namespace platform {

namespace {

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// QChar::isSpace is Unicode's White_Space: TAB to CR, the space, U+0085, U+00A0, U+1680,
// U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F and U+3000. The separator defaults to
// U+0000, a control character already.
bool isBlank(QChar c, QChar separator)
{
    return isControl(c) || c.isSpace() || c == separator;
}

} // namespace

QString fileFieldText(QStringView text, QChar separator)
{
    QString out;
    out.reserve(text.size());
    bool pendingSpace = false; // blanks seen since the last word character
    for (const QChar c : text) {
        if (isBlank(c, separator)) {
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

bool isFileFieldText(QStringView text, QChar separator)
{
    if (text.isEmpty())
        return true;
    if (isBlank(text.front(), separator) || isBlank(text.back(), separator))
        return false;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(' ')) {
            if (text[i - 1] == QLatin1Char(' '))
                return false;
        } else if (isBlank(c, separator)) {
            return false; // a blank other than the space is rewritten
        }
    }
    return true;
}

} // namespace platform
