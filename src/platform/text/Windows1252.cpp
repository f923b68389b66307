#include "platform/text/Windows1252.h"

#include <algorithm>
#include <array>
#include <optional>

namespace platform {

namespace {

// The characters of bytes 0x80 to 0x9F; 0 where the code page has none.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

std::optional<char> exactByteOf(char32_t code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(code);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == code)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

// A letter the code page lacks ("ő", "ł" has none) is written as its base letter when its
// canonical decomposition starts with one the code page holds.
char byteOf(char32_t code)
{
    if (const auto exact = exactByteOf(code))
        return *exact;
    const QString decomposed = QString::fromUcs4(&code, 1).normalized(QString::NormalizationForm_D);
    if (decomposed.size() > 1 && !decomposed.front().isMark()) {
        if (const auto base = exactByteOf(decomposed.front().unicode()); base && *base != '?')
            return *base;
    }
    return '?';
}

} // namespace

QByteArray toWindows1252(const QString& text)
{
    QByteArray bytes;
    appendWindows1252(bytes, text);
    return bytes;
}

void appendWindows1252(QByteArray& bytes, QStringView text)
{
    // Outside surrogate pairs a UTF-16 unit is its own code point: no copy to UCS-4.
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSurrogate(); })) {
        for (const char32_t code : text.toUcs4())
            bytes.append(byteOf(code));
        return;
    }
    const qsizetype at = bytes.size();
    // Room doubles, so a file appended line by line is copied a bounded number of times.
    if (bytes.capacity() < at + text.size())
        bytes.reserve(std::max(at + text.size(), 2 * bytes.capacity()));
    bytes.resize(at + text.size());
    char* out = bytes.data() + at;
    for (const QChar c : text)
        *out++ = byteOf(c.unicode());
}

} // namespace platform
