#include "platform/text/ControlCharacters.h"

#include <algorithm>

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

QString controlCharactersAsSpaces(QStringView text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype clean = 0; // the start of the stretch not yet written
    for (qsizetype i = 0; i < n; ++i) {
        if (!isControl(text[i]))
            continue;
        // The run of blanks around this control character: the spaces before it, then every
        // space and control character after it.
        qsizetype start = i;
        while (start > clean && text[start - 1] == QLatin1Char(' '))
            --start;
        qsizetype end = i;
        while (end < n && isBlank(text[end]))
            ++end;
        out.append(text.sliced(clean, start - clean));
        if (start == 0 || end == n) {
            for (qsizetype k = start; k < end; ++k) {
                if (!isControl(text[k]))
                    out.append(text[k]);
            }
        } else {
            out.append(QLatin1Char(' '));
        }
        clean = end;
        i = end - 1;
    }
    out.append(text.sliced(clean));
    return out;
}

bool hasControlCharacter(QStringView text)
{
    return std::any_of(text.cbegin(), text.cend(), isControl);
}

} // namespace platform
