#include "platform/text/ControlCharacters.h"

#include "platform/text/FileCharacters.h"

namespace platform {

namespace {

// C0 controls, DEL and the C1 controls U+0080 to U+009F.
bool isControl(QChar c)
{
    return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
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
    // Plain first: a plain form may hold a blank (a spacing accent decomposes to a space and its
    // mark) or the separator (the fullwidth "|"), which are then blanks like any other; a
    // character left out leaves the blanks around it to fold.
    QString plain;
    if (!isPlainFileText(text)) {
        plain = plainFileText(text);
        text = plain;
    }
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
    if (text.front() == QLatin1Char(' ') || text.back() == QLatin1Char(' '))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(' ')) {
            if (text[i - 1] == QLatin1Char(' '))
                return false;
        } else if (isBlank(c, separator) || !isFileCharacter(c.unicode())) {
            return false; // a blank other than the space, or a character the files do not hold
        }
    }
    return true;
}

} // namespace platform
