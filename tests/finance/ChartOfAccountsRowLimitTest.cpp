// The account search's typed row limit.
#include "common/TextRoutines.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Zero is the answer for "no limit". Surrounding blanks are accepted, and a number too large for
// qint64 gives zero instead of a wrapped value.
TEST(ChartOfAccountsRowLimit, AWholeNumberAboveZeroLimitsAnythingElseListsAll)
{
    const std::pair<QString, qint64> cases[] = {
        {u"30"_s, 30}, {u" 7 "_s, 7}, {u"1"_s, 1}, {u"0"_s, 0}, {u"-5"_s, 0}, {u"abc"_s, 0}, {u""_s, 0}, {u"2,5"_s, 0},
        {u"1e3"_s, 0}, {u"99999999999999999999"_s, 0},
    };
    for (const auto& [text, limit] : cases)
        EXPECT_EQ(common::rowLimit(text), limit) << text.toStdString();
}
