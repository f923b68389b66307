// The typed readers of a result read numbers and dates from the server's own text, each exactly
// as the number's and the date's general readers read that text: every form the server writes,
// whether the reader's short way takes it or hands it on.
#include "TestDatabase.h"

#include "platform/data/Database.h"
#include "platform/data/Query.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using platform::Decimal;

// Each test gets a fixture object of its own, and with it a database of its own. The expected
// values come from running the general readers over text fetched from the same server, so few
// results are written out by hand.
class ServerTextRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (testing_support::TestDatabase::engine() != platform::Engine::Postgres)
            GTEST_SKIP() << "SQLite hands numbers and dates over as its own values, not as text";
    }
    platform::Database& db() { return m_database.db(); }

    testing_support::TestDatabase m_database;
};

TEST_F(ServerTextRead, NumbersReadAsTheirTextReads)
{
    // The values crowd the edge of 64 bits: eighteen nines fit a signed 64-bit integer, nineteen
    // exceed its 9223372036854775807.
    const char* const numbers[] {"0", "-0.00", "12.5000", "-7", "0.01", ".5", "999999999999999999", "-999999999999999999",
        "99999999999999999.9", "9999999999999999999", "-12345678901234567.89", "0.000000000000000001", "1.0000000000000000005",
        "123456789012345678901234567890.12", "NaN"};
    for (const char* number : numbers) {
        SCOPED_TRACE(number);
        // One input gives two texts: n keeps the digits as given, while m is rounded or padded to
        // four decimals, so .5 comes back as 0.5 and 0.5000.
        platform::Query query = db().select(u"SELECT CAST(? AS NUMERIC) AS n, CAST(? AS NUMERIC(40,4)) AS m"_s,
            {QString::fromLatin1(number), QString::fromLatin1(number)});
        ASSERT_TRUE(query.next());
        for (const char* column : {"n", "m"}) {
            const QString told = query.text(QString::fromLatin1(column));
            // Where fromSql yields nothing for the text, the typed reader must yield a default
            // Decimal too.
            EXPECT_EQ(query.decimal(QString::fromLatin1(column)), Decimal::fromSql(told).value_or(Decimal())) << told.toStdString();
            // Scale is compared by itself, so a reader that dropped the trailing zeros of 12.5000
            // fails here whatever equality makes of them.
            EXPECT_EQ(query.decimal(QString::fromLatin1(column)).scale(), Decimal::fromSql(told).value_or(Decimal()).scale());
        }
    }
    platform::Query integers = db().select(u"SELECT CAST(-9223372036854775808 AS BIGINT) AS b, CAST(2147483647 AS INTEGER) AS i"_s);
    ASSERT_TRUE(integers.next());
    // The optional is compared unopened: if fromSql refused the text, the check would fail instead
    // of matching a default.
    EXPECT_EQ(integers.decimal("b"), Decimal::fromSql(u"-9223372036854775808"_s));
    EXPECT_EQ(integers.decimal("i"), Decimal::fromInt(2147483647));
}

TEST_F(ServerTextRead, DatesReadAsTheirTextReads)
{
    // Past the four-digit years come a five-digit year, an era suffix and two words that are no
    // calendar date.
    const char* const dates[] {"2024-02-29", "1900-01-01", "2099-12-31", "0001-01-01", "9999-12-31", "10000-01-01", "0044-03-15 BC",
        "infinity", "-infinity"};
    for (const char* date : dates) {
        SCOPED_TRACE(date);
        platform::Query query = db().select(u"SELECT CAST(? AS DATE) AS d, CAST(? AS TEXT) AS t"_s,
            {QString::fromLatin1(date), QString::fromLatin1(date)});
        ASSERT_TRUE(query.next());
        // Column t only echoes the parameter; casting through DATE first gives the text as the
        // server writes it. For infinity that is no ISO date, so the expected QDate is invalid.
        const QString told = db().scalar(u"SELECT CAST(CAST(? AS DATE) AS TEXT)"_s, {QString::fromLatin1(date)}).toString();
        const QDate expected = QDate::fromString(told, Qt::ISODate);
        EXPECT_EQ(query.date("d"), expected) << told.toStdString();
        EXPECT_EQ(query.value("d").toDate(), expected);
    }
    platform::Query none = db().select(u"SELECT CAST(NULL AS DATE) AS d, CAST(NULL AS NUMERIC) AS n"_s);
    ASSERT_TRUE(none.next());
    EXPECT_FALSE(none.date("d").isValid());
    EXPECT_TRUE(none.isNull("n"));
    // A NULL reads as a default Decimal, so only isNull tells it from a stored value equal to
    // that.
    EXPECT_EQ(none.decimal("n"), Decimal());
}

} // namespace
