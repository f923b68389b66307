/*
 * Pins down how the lenient JSON reader treats good, odd and broken text. Most cases go through
 * one table: a text is parsed, the tree is written back with JSON_TO_STRING, and the result is
 * compared with the expected text. A fault raises no error; the tree keeps what was read before
 * it, and a text without an object or list gives the Empty value. The remaining tests look into
 * the tree directly for kinds, member order, exact numbers and depth.
 */
#include "common/JsonReader.h"
#include "common/JsonDictionary.h"
#include "common/JsonList.h"
#include "common/JsonWriter.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

using common::JSON_PARSE;
using common::JSON_TO_STRING;
using common::JsonValue;
using platform::Decimal;

// A text read and what the tree reads as, written back with JSON_TO_STRING (in a list or
// dictionary the Empty value is written as null).
struct ReadCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    const char16_t* text;
    const char16_t* written;
    // False where a key holds a backslash: keys know no escapes, so "\\" reads as two.
    bool readsBack = true;
};

class JsonReadTest : public ::testing::TestWithParam<ReadCase> { };

// Comparing written text checks reader and writer together, so a difference here may come from
// either of them.
TEST_P(JsonReadTest, ReadsAsExpected)
{
    const JsonValue value = JSON_PARSE(QString::fromUtf16(GetParam().text));
    const QString written = JSON_TO_STRING(value);
    EXPECT_EQ(written, QString::fromUtf16(GetParam().written));
    // What the writer gives reads back to the same tree.
    if (GetParam().readsBack) {
        // The written form must be stable: parsing it and writing it again gives the same text.
        EXPECT_EQ(JSON_TO_STRING(JSON_PARSE(written)), written);
    }
}

// Two kinds of fault behave differently. A repeated key, a stray character or a bad number ends
// the reading at every level, so {"x":{"a":1,"a":2},"y":3} loses "y" too. A misspelt word yields a
// value but its letters are not consumed. In {"a":tru, "b":1} "a" becomes false, and the next key
// is then read from "tru" up to the colon; with blanks and quotes dropped it is "tru,b". In a list
// the leftover letters are passed over, so [nul, 1, fals, 2] keeps all four places.
INSTANTIATE_TEST_SUITE_P(Grammar, JsonReadTest,
    ::testing::Values(ReadCase { "comment_before_object", u"  /*c*/ {a:1}", u"{\"a\":1}" },
        ReadCase { "line_comment", u"// answer\n[1, /* two */ 2]", u"[1,2]" }, ReadCase { "parentheses_are_blanks", u"([1])", u"[1]" },
        ReadCase { "numbers", u"[1,2,3]", u"[1,2,3]" }, ReadCase { "words", u"[true,false,null]", u"[true,false,null]" },
        ReadCase { "empty_object", u"{}", u"{}" }, ReadCase { "empty_array", u" [ ] ", u"[]" },
        ReadCase { "web_page", u"<html><body>502</body></html>", u"" }, ReadCase { "empty_text", u"", u"" },
        ReadCase { "only_blanks_and_comments", u" \t\r\n/* x */ // y", u"" }, ReadCase { "bare_value_is_no_object", u"\"text\"", u"" },
        ReadCase { "key_forms", u"{'a':1, b:2, \"first name\":3}", u"{\"a\":1,\"b\":2,\"firstname\":3}" },
        ReadCase { "colon_inside_quoted_key", u"{\"a:b\":1}", u"{\"a:b\":1}" },
        ReadCase { "no_comma_between_members", u"{\"a\":1 \"b\":2}", u"{\"a\":1,\"b\":2}" },
        ReadCase { "comma_before_brace_adds_a_member", u"{\"a\":1,}", u"{\"a\":1,\"}\":null}" },
        ReadCase { "nested", u"{\"x\":{\"y\":[1,{\"z\":\"w\"}]},\"v\":[]}", u"{\"x\":{\"y\":[1,{\"z\":\"w\"}]},\"v\":[]}" },
        ReadCase { "after_the_first_object_nothing_is_read", u"{\"a\":1} {\"b\":2", u"{\"a\":1}" },
        // escapes
        ReadCase { "unicode_escape", u"[\"\\u00e9\"]", u"[\"\\u00E9\"]" },
        ReadCase { "unknown_escape_keeps_the_character", u"[\"a\\qb\"]", u"[\"aqb\"]" },
        ReadCase { "short_unicode_escape_swallows_four", u"[\"\\u41\"]", u"[\"A\"]" },
        ReadCase { "surrogate_pair", u"[\"\\uD83D\\uDE00\"]", u"[\"\\uD83D\\uDE00\"]" },
        ReadCase { "every_escape", u"[\"\\\"\\\\\\/\\'\\b\\f\\n\\r\\t\"]", u"[\"\\\"\\\\\\/'\\b\\f\\n\\r\\t\"]" },
        ReadCase { "single_quoted_string", u"['say \"hi\"']", u"[\"say \\\"hi\\\"\"]" },
        ReadCase { "slash_is_escaped_when_written", u"{\"u\":\"a/b\"}", u"{\"u\":\"a\\/b\"}" },
        ReadCase { "accented_text", u"[\"São\"]", u"[\"S\\u00E3o\"]" },
        ReadCase { "keys_know_no_escapes", u"{\"a\\u0041\":1}", u"{\"a\\\\u0041\":1}", false },
        // cut off by the end of the text
        ReadCase { "string_without_closing_quote", u"[\"abc", u"[\"abc\"]" },
        ReadCase { "object_cut_after_colon", u"{\"a\":", u"{\"a\":null}" }, ReadCase { "number_cut_off", u"[12", u"[null]" },
        ReadCase { "key_cut_off", u"{\"ab", u"{\"ab\":null}" },
        // faults
        ReadCase { "repeated_key_keeps_the_first_and_stops", u"{\"a\":1,\"a\":2,\"b\":3}", u"{\"a\":1}" },
        ReadCase { "repeated_key_stops_the_enclosing_ones_too", u"{\"x\":{\"a\":1,\"a\":2},\"y\":3}", u"{\"x\":{\"a\":1}}" },
        ReadCase { "stray_character_as_value", u"{\"a\":1,\"b\":}", u"{\"a\":1}" },
        ReadCase { "stray_character_in_nested_list", u"[[1,}],2]", u"[[1]]" }, ReadCase { "malformed_number", u"[1-2,3]", u"[]" },
        ReadCase { "number_out_of_range", u"[1, 1e999999, 2]", u"[1]" },
        ReadCase { "number_beyond_128_bits", u"[123456789012345678901234567890123456789012]", u"[]" },
        ReadCase { "failed_word_in_list_is_passed", u"[tru]", u"[false]" },
        ReadCase { "failed_null_in_list", u"[nul, 1, fals, 2]", u"[null,1,false,2]" },
        ReadCase { "failed_word_in_object_starts_the_next_key", u"{\"a\":tru, \"b\":1}", u"{\"a\":false,\"tru,b\":1}" },
        ReadCase { "failed_null_in_object", u"{\"a\":nul}", u"{\"a\":null,\"nul}\":null}" },
        ReadCase { "closing_quote_without_colon", u"{\"a\" 1}", u"{\"a\":1}" }),
    [](const auto& info) { return std::string(info.param.name); });

// A stored null and an absent member are different: "z" is null, while "missing" is Empty.
TEST(JsonReaderTest, ValuesHaveTheirKinds)
{
    const JsonValue value = JSON_PARSE(u"{\"n\":1.5,\"t\":\"x\",\"b\":true,\"z\":null,\"l\":[1,2],\"d\":{}}");
    ASSERT_TRUE(value.isDictionary());
    // The second argument is the number of decimal places, so 15 with 1 is 1.5.
    EXPECT_EQ(value["n"].toDecimal(), Decimal::fromUnscaled(15, 1));
    EXPECT_EQ(value["t"].toText(), QStringLiteral("x"));
    EXPECT_TRUE(value["b"].isTrue());
    EXPECT_TRUE(value["z"].isNull());
    EXPECT_EQ(value["l"].toList()->count(), 2);
    // List positions start at 1: at(2) is the second element, and at(3), past the end of this list
    // of two, gives Empty.
    EXPECT_EQ(value["l"].at(2).toDecimal(), Decimal::fromInt(2));
    EXPECT_TRUE(value["l"].at(3).isEmpty());
    EXPECT_TRUE(value["d"].isDictionary());
    EXPECT_TRUE(value["missing"].isEmpty());
    EXPECT_EQ(value["missing"].toText(), QString());
    // Looking up a key in something that is not a dictionary also gives Empty, so lookups can be
    // chained without checking each step.
    EXPECT_TRUE(value["t"]["not a dictionary"].isEmpty());
}

// "a" and "A" are two keys. Were case ignored, the second would count as a repeated key and end
// the reading with two members.
TEST(JsonReaderTest, MembersKeepTheirOrderAndKeysTheirCase)
{
    const JsonValue value = JSON_PARSE(u"{\"b\":1,\"a\":2,\"A\":3}");
    const auto& members = value.toDictionary()->members();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].key, QStringLiteral("b"));
    EXPECT_EQ(members[1].key, QStringLiteral("a"));
    EXPECT_EQ(members[2].key, QStringLiteral("A"));
    EXPECT_EQ(value["A"].toDecimal(), Decimal::fromInt(3));
}

TEST(JsonReaderTest, NumbersAreExactWhateverTheLocale)
{
    // A default-built QLocale is a copy of the current default, kept here to be put back.
    const QLocale previous;
    // Brazilian Portuguese writes the decimal mark as a comma, so a reader that followed the
    // locale would misread 1.5.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const JsonValue value = JSON_PARSE(u"[1.5, 0.1, -1.25e2, 1E-3, +7, 1234567890123.4567, 0.000000000000000001]");
    // Put back before the first check, so that a failed assertion cannot leave the other tests
    // under this locale.
    QLocale::setDefault(previous);

    // Exponents are worked into the value: -1.25e2 is -125 and 1E-3 is 1 with three places. The
    // number with 17 digits is more than a double holds exactly, so passing through floating point
    // would show.
    const Decimal expected[] = {
        Decimal::fromUnscaled(15, 1),
        Decimal::fromUnscaled(1, 1),
        Decimal::fromInt(-125),
        Decimal::fromUnscaled(1, 3),
        Decimal::fromInt(7),
        Decimal::fromUnscaled(12345678901234567, 4),
        Decimal::fromUnscaled(1, 18),
    };
    const common::JsonList* list = value.toList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), static_cast<qsizetype>(std::size(expected)));
    // The list counts from 1 and the array from 0, hence i + 1.
    for (qsizetype i = 0; i < list->count(); ++i)
        EXPECT_EQ(list->at(i + 1).toDecimal(), expected[i]) << i;
    EXPECT_EQ(JSON_TO_STRING(value), QStringLiteral("[1.5,0.1,-125,0.001,7,1234567890123.4567,0.000000000000000001]"));
}

// Shows what callers rely on. An absent "erro" is simply not true, a rate sent as text keeps its
// last zero ("5.43210"), and asking for a currency that was not sent gives an empty text.
TEST(JsonReaderTest, AnswersOfTheWebServicesRead)
{
    const JsonValue cep = JSON_PARSE(u"{\n  \"cep\": \"01310-100\",\n  \"logradouro\": \"Avenida Paulista\",\n"
                                     u"  \"localidade\": \"S\\u00e3o Paulo\",\n  \"uf\": \"SP\"\n}");
    EXPECT_EQ(cep["localidade"].toText(), QStringLiteral("São Paulo"));
    EXPECT_FALSE(cep["erro"].isTrue());
    EXPECT_TRUE(JSON_PARSE(u"{\"erro\": true}")["erro"].isTrue());

    const JsonValue rate = JSON_PARSE(u"{\"USD\":{\"code\":\"USD\",\"bid\":\"5.4312\",\"ask\":\"5.43210\","
                                      u"\"create_date\":\"2024-05-02 17:59:00\"}}");
    EXPECT_EQ(rate["USD"]["ask"].toText(), QStringLiteral("5.43210"));
    EXPECT_EQ(rate["EUR"]["ask"].toText(), QString());
}

// The texts open 200000 times and never close. Parsing, writing and releasing the tree must all
// cope with that depth, which plain recursion could not be counted on to do.
TEST(JsonReaderTest, DeepNestingEndsWithoutExhaustingTheStack)
{
    // Lists alone, objects alone, and the two in turn; the last opens two levels each time, 400000
    // in all.
    for (const char16_t* opener : { u"[", u"{\"a\":", u"{a:[" }) {
        QString text;
        for (int i = 0; i < 200000; ++i)
            text += QString::fromUtf16(opener);
        const JsonValue value = JSON_PARSE(text);
        EXPECT_FALSE(value.isEmpty());
        EXPECT_FALSE(JSON_TO_STRING(value).isEmpty());
    }
}

} // namespace
