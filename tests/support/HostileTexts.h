#pragma once

#include <QChar>
#include <QRandomGenerator>
#include <QString>

#include <iterator>
#include <vector>

// What a user may type into any box, for the tables of the editors' save tests: each editor's
// test gives, per box, the outcome of every text in this order.
namespace testing_support {

struct HostileText {
    const char* name;
    QString text;
};

// Letters of both cases, varied so that they do not compress below a column's limit.
inline QString randomLetters(int count, quint32 seed = 20240613)
{
    QRandomGenerator random(seed);
    QString text;
    text.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int pick = int(random.bounded(52));
        text += QChar(pick < 26 ? u'a' + pick : u'A' + pick - 26);
    }
    return text;
}

// The blanks pasted text brings besides the space (the no-break space of web pages, the en,
// em, thin, narrow no-break and ideographic spaces of PDFs and spreadsheets …), varied by seed.
inline QString unicodeBlanks(int count, quint32 seed)
{
    static const char16_t blanks[] = {0x00A0, 0x1680, 0x2000, 0x2002, 0x2003, 0x2007, 0x2009, 0x200A, 0x202F, 0x205F, 0x3000};
    QRandomGenerator random(seed);
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(blanks[random.bounded(int(std::size(blanks)))]);
    return text;
}

inline constexpr QChar kNoBreakSpace = QChar(0x00A0);

inline std::vector<HostileText> hostileTexts()
{
    using namespace Qt::StringLiterals;
    return {
        { "empty", QString() },
        { "letters in a number", u"doze"_s },
        { "exponent", u"1e3"_s },
        { "a day the calendar lacks", u"31/02/2024"_s },
        { "a year before 1900", u"01/01/0024"_s },
        { "negative", u"-5"_s },
        { "zero", u"0"_s },
        { "17 significant digits", u"12345678901234567"_s },
        { "31 significant digits", u"1234567890123456789012345678901"_s },
        { "more places than the column", u"2,12345678901"_s },
        { "a fraction", u"2,5"_s },
        { "10,000 random letters", randomLetters(10000) },
        { "an apostrophe", u"D'Ávila"_s },
        { "a NUL", u"ab"_s + QChar(u'\0') + u"cd"_s },
        { "a TAB", u"ab\tcd"_s },
    };
}

} // namespace testing_support
