/*
 * Pins how dates and times pass between text and Qt's types: a table of inputs goes through
 * parseDate, fixed values go through formatDate and formatTime, and one date makes the trip out
 * and back.
 */
#include "platform/text/DateText.h"

#include <gtest/gtest.h>

namespace {

TEST(DateTextTest, ParsesOnlyRealCalendarDaysInDdMmYyyy)
{
    // Outer blanks are dropped, but 1/2/2024 and 01/02/24 show that digits may not be left out.
    // Years start at 1900: 31/12/1899 is refused and 01/01/1900 read. 29/02/1900 fails by the
    // calendar, since a century year not divisible by 400 has no leap day.
    const struct {
        const char* text;
        QDate expected; // invalid = refused
    } cases[] = {
        {"29/02/2024", QDate(2024, 2, 29)},
        {"01/01/2000", QDate(2000, 1, 1)},
        {"31/12/1999", QDate(1999, 12, 31)},
        {" 15/08/2023  ", QDate(2023, 8, 15)},
        {"31/02/2024", QDate()},
        {"29/02/2023", QDate()},
        {"29/02/1900", QDate()},
        {"31/04/2024", QDate()},
        {"00/01/2024", QDate()},
        {"01/13/2024", QDate()},
        {"01/00/2024", QDate()},
        {"1/2/2024", QDate()},
        {"01/02/24", QDate()},
        {"01-02-2024", QDate()},
        {"2024-02-01", QDate()},
        {"01/02/2024x", QDate()},
        {"0a/02/2024", QDate()},
        {"01/02/0000", QDate()},
        {"01/01/1900", QDate(1900, 1, 1)},
        {"31/12/1899", QDate()},
        {"01/01/0024", QDate()},
        {"", QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto date = platform::parseDate(QString::fromLatin1(c.text));
        if (!c.expected.isValid()) {
            EXPECT_FALSE(date.has_value());
        } else {
            // Ends the whole test when empty, because the next line dereferences the optional.
            ASSERT_TRUE(date.has_value());
            EXPECT_EQ(*date, c.expected);
        }
    }
}

TEST(DateTextTest, FormatsDatesAndTimes)
{
    // An invalid date or time gives empty text; milliseconds are cut, not rounded, so 23:59:59.999
    // stays 23:59:59.
    EXPECT_EQ(platform::formatDate(QDate(2024, 2, 9)), u"09/02/2024");
    EXPECT_EQ(platform::formatDate(QDate()), u"");
    EXPECT_EQ(platform::formatTime(QTime(7, 5, 3)), u"07:05:03");
    EXPECT_EQ(platform::formatTime(QTime(23, 59, 59, 999)), u"23:59:59");
    EXPECT_EQ(platform::formatTime(QTime()), u"");
    const auto back = platform::parseDate(platform::formatDate(QDate(2031, 12, 1)));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, QDate(2031, 12, 1));
}

} // namespace
