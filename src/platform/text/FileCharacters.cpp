#include "platform/text/FileCharacters.h"

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

constexpr char32_t kSoftHyphen = 0x00AD;
// The Latin-1 letters whose capital is not one Latin-1 letter: the micro sign (Greek capital
// mu), the sharp s ("SS") and the y with diaeresis (U+0178).
constexpr char32_t kMicroSign = 0x00B5;
constexpr char32_t kSharpS = 0x00DF;
constexpr char32_t kYDiaeresis = 0x00FF;

struct PlainForm {
    char32_t code;
    const char* text;
};

// Characters whose Unicode decomposition holds no file character, or not the one a reader
// expects (the spacing circumflex and tilde decompose to a space and an accent mark). Ordered by
// code: the micro sign and the Greek mu it stands for (a unit "µm" is "um", never "m"), the sharp
// s, the letters Windows-1252 adds to Latin-1 and a few others of the Latin script, the dashes,
// the typographic quotes and primes, the ellipsis and the euro sign.
constexpr PlainForm kPlainForms[] = {
    {0x00B5, "u"}, {0x00DF, "ss"},
    {0x0110, "D"}, {0x0111, "d"}, {0x0126, "H"}, {0x0127, "h"}, {0x0131, "i"}, {0x0141, "L"}, {0x0142, "l"},
    {0x0152, "OE"}, {0x0153, "oe"}, {0x0166, "T"}, {0x0167, "t"}, {0x0192, "f"},
    {0x02B9, "'"}, {0x02BA, "\""}, {0x02BC, "'"}, {0x02C6, "^"}, {0x02DC, "~"},
    {0x039C, "U"}, {0x03BC, "u"}, {0x1E9E, "SS"},
    {0x2010, "-"}, {0x2011, "-"}, {0x2012, "-"}, {0x2013, "-"}, {0x2014, "-"}, {0x2015, "-"},
    {0x2018, "'"}, {0x2019, "'"}, {0x201A, "'"}, {0x201B, "'"},
    {0x201C, "\""}, {0x201D, "\""}, {0x201E, "\""}, {0x201F, "\""},
    {0x2026, "..."}, {0x2032, "'"}, {0x2033, "\""}, {0x2039, "<"}, {0x203A, ">"}, {0x2044, "/"},
    {0x20AC, "EUR"}, {0x2212, "-"},
};

static_assert(std::is_sorted(std::begin(kPlainForms), std::end(kPlainForms),
    [](const PlainForm& a, const PlainForm& b) { return a.code < b.code; }));

const char* plainForm(char32_t code)
{
    const auto found = std::lower_bound(std::begin(kPlainForms), std::end(kPlainForms), code,
        [](const PlainForm& form, char32_t c) { return form.code < c; });
    return found != std::end(kPlainForms) && found->code == code ? found->text : nullptr;
}

// Left to the field routine: it makes them blanks.
bool isBlankOrControl(char32_t code)
{
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || QChar::isSpace(code);
}

} // namespace

bool isFileCharacter(char32_t code)
{
    if (code >= 0x20 && code <= 0x7E)
        return true;
    return code >= 0xA0 && code <= 0xFF && code != kSoftHyphen && code != kMicroSign && code != kSharpS
        && code != kYDiaeresis;
}

QString plainEquivalent(char32_t code)
{
    if (isFileCharacter(code))
        return QString::fromUcs4(&code, 1);
    if (const char* text = plainForm(code))
        return QString::fromLatin1(text);
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {}; // half of a broken surrogate pair
    // The compatibility decomposition without its marks: "ő" gives "o", "Ǆ" "DZ", "ﬁ" "fi",
    // "™" "TM", a fullwidth letter its ASCII letter. A character it leaves alone has none.
    const QList<uint> decomposed = QString::fromUcs4(&code, 1).normalized(QString::NormalizationForm_KD).toUcs4();
    if (decomposed.size() == 1 && decomposed.front() == code)
        return {};
    QString plain;
    for (const char32_t part : decomposed) {
        if (isFileCharacter(part))
            plain += QString::fromUcs4(&part, 1);
        else if (const char* text = plainForm(part))
            plain += QString::fromLatin1(text);
    }
    return plain;
}

bool isPlainFileText(QStringView text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return isFileCharacter(c.unicode()) || isBlankOrControl(c.unicode());
    });
}

QString plainFileText(QStringView text)
{
    if (isPlainFileText(text))
        return text.toString();
    const QString composed = text.toString().normalized(QString::NormalizationForm_C);
    QString plain;
    plain.reserve(composed.size());
    for (qsizetype i = 0; i < composed.size(); ++i) {
        char32_t code = composed[i].unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < composed.size() && composed[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(composed[i], composed[i + 1]);
            ++i;
        }
        if (isBlankOrControl(code))
            plain += QChar(static_cast<char16_t>(code)); // the basic plane: no surrogate pair
        else
            plain += plainEquivalent(code);
    }
    return plain;
}

} // namespace platform
