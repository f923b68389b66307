/*
 * Encodes text one byte per character: file characters keep their own code, the others become the
 * bytes of their plain equivalent, and the function returning a new array relies on the appending
 * one.
 */
#include "platform/text/Windows1252.h"

#include "platform/text/FileCharacters.h"

#include <algorithm>

namespace platform {

QByteArray toWindows1252(const QString& text)
{
    QByteArray bytes;
    appendWindows1252(bytes, text);
    return bytes;
}

void appendWindows1252(QByteArray& bytes, QStringView text)
{
    // Room doubles, so a file appended line by line is copied a bounded number of times.
    const qsizetype needed = bytes.size() + text.size();
    if (bytes.capacity() < needed)
        bytes.reserve(std::max(needed, 2 * bytes.capacity()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text[i].unicode();
        if (isFileCharacter(code)) {
            bytes.append(static_cast<char>(code));
            continue;
        }
        // A valid pair is looked up once as a single code point and both halves are consumed; a
        // lone surrogate goes to the lookup as it stands.
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        for (const QChar c : plainEquivalent(code))
            bytes.append(static_cast<char>(c.unicode()));
    }
}

} // namespace platform
