#pragma once

#include <QChar>
#include <QRandomGenerator>
#include <QString>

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
