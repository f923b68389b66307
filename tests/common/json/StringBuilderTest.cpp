/*
 * Pins down how cStringBuilder grows, shrinks, edits, searches and refuses bad arguments. Capacity
 * is counted in characters and moves in whole chunks, so most expected figures are a length
 * rounded up to a multiple of the chunk size. The capacity cases run as a parameterized suite on a
 * new builder apiece, while content, search and errors have tests of their own. Edits count from
 * zero, but Find counts from one and returns 0 for no match.
 */
#include "common/StringBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using common::cStringBuilder;

// Gives text of an exact length, so that cases can land on a chunk boundary or just past it.
QString repeated(char16_t c, qsizetype count)
{
    return QString(count, QChar(c));
}

TEST(StringBuilderTest, ANewBuilderIsEmptyWithTheDefaultChunk)
{
    const cStringBuilder builder;
    EXPECT_EQ(builder.Length(), 0);
    // No storage is taken until there is something to keep; the chunk size is just the step for
    // later growth.
    EXPECT_EQ(builder.Capacity(), 0);
    EXPECT_EQ(builder.ChunkSize(), 8192);
    EXPECT_EQ(builder.toString(), QString());
}

// Length and capacity after a sequence of operations on a new builder.
struct CapacityCase {
    const char* name;
    // Runs on a builder that the test has just made, so a case must set up its own chunk size and
    // content.
    std::function<void(cStringBuilder&)> operations;
    qint32 length;
    qint32 capacity;
};

class StringBuilderCapacityTest : public ::testing::TestWithParam<CapacityCase> { };

TEST_P(StringBuilderCapacityTest, LengthAndCapacityFollowTheChunks)
{
    cStringBuilder builder;
    GetParam().operations(builder);
    EXPECT_EQ(builder.Length(), GetParam().length);
    EXPECT_EQ(builder.Capacity(), GetParam().capacity);
}

// The lambda at the end turns a case name into part of the test's name, so names must be unique
// and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StringBuilderCapacityTest,
    ::testing::Values(CapacityCase { "append_short", [](cStringBuilder& b) { b.Append(u"abc"); }, 3, 8192 },
        CapacityCase { "append_empty_allocates_nothing", [](cStringBuilder& b) { b.Append(u""); }, 0, 0 },
        CapacityCase { "append_one_chunk_exactly", [](cStringBuilder& b) { b.Append(repeated(u'x', 8192)); }, 8192, 8192 },
        CapacityCase { "append_20000_in_one_step", [](cStringBuilder& b) { b.Append(repeated(u'x', 20000)); }, 20000, 24576 },
        CapacityCase { "second_chunk",
            [](cStringBuilder& b) {
                // The first append fills the chunk to its last character, so one more character
                // needs a second chunk: 2 * 8192 = 16384.
                b.Append(repeated(u'x', 8192));
                b.Append(u"y");
            },
            8193, 16384 },
        CapacityCase { "insert_beyond_spare_and_a_chunk",
            [](cStringBuilder& b) {
                // After "abc" the spare room is 8189, too little for 20000 more, and one extra
                // chunk would not do either. 20003 characters need three chunks, 24576.
                b.Append(u"abc");
                b.Insert(1, repeated(u'x', 20000));
            },
            20003, 24576 },
        CapacityCase { "insert_at_length_is_append",
            [](cStringBuilder& b) {
                // An index equal to the length is valid and adds at the end; one more is refused,
                // as the error cases show.
                b.Append(u"ab");
                b.Insert(2, u"c");
            },
            3, 8192 },
        CapacityCase { "remove_all_keeps_capacity",
            [](cStringBuilder& b) {
                // Removing the content frees no storage, in contrast to setting an empty string in
                // the next case.
                b.Append(repeated(u'x', 20000));
                b.Remove(0, b.Length());
            },
            0, 24576 },
        CapacityCase { "the_string_empty_releases",
            [](cStringBuilder& b) {
                b.Append(u"abc");
                b.TheString(u"");
            },
            0, 0 },
        CapacityCase { "the_string_shorter_keeps_capacity",
            [](cStringBuilder& b) {
                // The new text fits in the chunk already held, so the capacity stays and just the
                // length drops to 3.
                b.Append(repeated(u'x', 100));
                b.TheString(u"abc");
            },
            3, 8192 },
        CapacityCase { "the_string_grows_chunk_by_chunk",
            [](cStringBuilder& b) {
                // 17000 is more than two chunks (16384), so the capacity ends at three.
                b.Append(u"a");
                b.TheString(repeated(u'x', 17000));
            },
            17000, 24576 },
        CapacityCase { "heap_minimize",
            [](cStringBuilder& b) {
                // 10 characters are left in three chunks, and HeapMinimize gives back the two that
                // are not needed.
                b.Append(repeated(u'x', 20000));
                b.Remove(10, 19990);
                b.HeapMinimize();
            },
            10, 8192 },
        CapacityCase { "heap_minimize_with_little_spare_changes_nothing",
            [](cStringBuilder& b) {
                // The spare room is 24576 - 20000 = 4576, less than a chunk, so there is no whole
                // chunk to give back.
                b.Append(repeated(u'x', 20000));
                b.HeapMinimize();
            },
            20000, 24576 },
        CapacityCase { "small_chunk",
            [](cStringBuilder& b) {
                // 250 characters in steps of 100 need three chunks, hence 300.
                b.ChunkSize(100);
                b.Append(repeated(u'x', 250));
            },
            250, 300 },
        CapacityCase { "clear_keeps_chunk_size",
            [](cStringBuilder& b) {
                // The single character after Clear takes 100 and not 8192, which shows that Clear
                // keeps the chunk size while dropping the storage.
                b.ChunkSize(100);
                b.Append(u"abc");
                b.Clear();
                b.Append(u"d");
            },
            1, 100 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StringBuilderTest, EditsGiveTheExpectedContent)
{
    cStringBuilder builder;
    builder.AppendNL(u"a");
    EXPECT_EQ(builder.toString(), QStringLiteral("a\r\n"));

    builder.TheString(u"hello world");
    builder.Insert(0, u">> ");
    builder.Insert(builder.Length(), u"!");
    // The text is ">> hello world!" by now; six characters from index 3 are "hello ", which leaves
    // ">> world!".
    builder.Remove(3, 6);
    EXPECT_EQ(builder.toString(), QStringLiteral(">> world!"));

    // Content only: the spare room after it never shows.
    builder.TheString(u"ab");
    EXPECT_EQ(builder.toString(), QStringLiteral("ab"));
}

TEST(StringBuilderTest, FindLooksOnlyInsideTheContent)
{
    cStringBuilder builder;
    builder.Append(u"abcABCabc");
    // Positions start at 1, and a start below 1 searches from the beginning. Compare 0 respects
    // case and 1 ignores it: "ABC" from 5 skips the match at 4 and finds "abc" at 7. A start past
    // the ninth character, or an empty text, gives 0.
    const struct {
        const char16_t* text;
        qint64 start;
        int compare;
        qint32 position;
    } cases[] = {
        { u"abc", 1, 0, 1 }, { u"abc", 2, 0, 7 }, { u"ABC", 0, 0, 4 }, { u"ABC", -5, 0, 4 }, { u"ABC", 5, 1, 7 },
        { u"c", 8, 0, 9 }, // a match on the last character counts
        { u"bcx", 1, 0, 0 }, { u"abc", 10, 0, 0 }, { u"", 1, 0, 0 }, { u"  ", 1, 0, 0 }, // the blanks of the spare room are not content
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString() + " from " + std::to_string(c.start));
        EXPECT_EQ(builder.Find(QString::fromUtf16(c.text), c.start, c.compare), c.position);
    }
}

TEST(StringBuilderTest, RefusedOperationsThrowAndChangeNothing)
{
    // The content is six characters long, so removing 5 from index 2 would reach 7. For the
    // enormous length, 1 + 2147483647 does not fit in a signed 32-bit number, so a bounds check
    // that adds the two in that width would go wrong.
    const struct {
        const char* name;
        std::function<void(cStringBuilder&)> operation;
        bool overflow;
    } cases[] = {
        { "insert after the end", [](cStringBuilder& b) { b.Insert(b.Length() + 1, u"x"); }, false },
        { "insert before the start", [](cStringBuilder& b) { b.Insert(-1, u"x"); }, false },
        { "remove past the end", [](cStringBuilder& b) { b.Remove(2, 5); }, false },
        { "remove a negative length", [](cStringBuilder& b) { b.Remove(0, -1); }, false },
        { "remove from a negative index", [](cStringBuilder& b) { b.Remove(-1, 1); }, false },
        { "remove an enormous length", [](cStringBuilder& b) { b.Remove(1, 2147483647); }, false },
        { "chunk of 2^30 characters", [](cStringBuilder& b) { b.ChunkSize(1073741824); }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cStringBuilder builder;
        builder.Append(u"abcdef");
        if (c.overflow)
            EXPECT_THROW(c.operation(builder), std::overflow_error);
        else
            EXPECT_THROW(c.operation(builder), std::out_of_range);
        // A refusal must come before the first change: content, capacity and chunk size are all as
        // they were before the call.
        EXPECT_EQ(builder.toString(), QStringLiteral("abcdef"));
        EXPECT_EQ(builder.Capacity(), 8192);
        EXPECT_EQ(builder.ChunkSize(), 8192);
    }
}

TEST(StringBuilderTest, ChunkSizeLimits)
{
    cStringBuilder builder;
    // The largest size accepted is 2^30 - 1; 2^30 is the overflow case of the test above. Zero and
    // negative sizes throw a different exception, invalid_argument, and keep the last good size.
    builder.ChunkSize(1073741823);
    EXPECT_EQ(builder.ChunkSize(), 1073741823);
    EXPECT_THROW(builder.ChunkSize(0), std::invalid_argument);
    EXPECT_THROW(builder.ChunkSize(-8), std::invalid_argument);
    EXPECT_EQ(builder.ChunkSize(), 1073741823);
}

} // namespace
