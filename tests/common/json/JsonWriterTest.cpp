/*
 * Checks the text that JSON_TO_STRING gives for values built by hand, and the rules of the
 * containers it walks. Expected texts are compared character for character, so member order,
 * escapes and number form are part of what is fixed here. The later tests turn to JsonDictionary
 * and JsonValue themselves: key uniqueness, deep copies, equality, and the plain text of toText,
 * which differs from the JSON text.
 */
#include "common/JsonWriter.h"
#include "common/JsonDictionary.h"
#include "common/JsonList.h"

#include <gtest/gtest.h>

namespace {

using common::JSON_TO_STRING;
using common::JsonDictionary;
using common::JsonList;
using common::JsonValue;
using platform::Decimal;

// Wraps append so that nested lists can be written inline in a table of cases; a list converts to
// a JsonValue, which is how the two-dimensional case is built.
JsonList listOf(std::initializer_list<JsonValue> items)
{
    JsonList list;
    for (const JsonValue& item : items)
        list.append(item);
    return list;
}

TEST(JsonWriterTest, EachKindIsWrittenInItsForm)
{
    JsonDictionary ordered;
    EXPECT_TRUE(ordered.add(QStringLiteral("z"), 1));
    EXPECT_TRUE(ordered.add(QStringLiteral("a"), JsonValue(u"x")));
    // An empty JsonValue written alone gives no text, but as a member it must still leave valid
    // JSON, so it comes out as null.
    EXPECT_TRUE(ordered.add(QStringLiteral("gone"), JsonValue()));

    const struct {
        const char* name;
        JsonValue value;
        const char16_t* written;
    } cases[] = {
        { "no object", JsonValue(), u"" },
        { "null", JsonValue::null(), u"null" },
        { "true", true, u"true" },
        { "false", false, u"false" },
        { "one and a half", Decimal::fromUnscaled(15, 1), u"1.5" },
        { "trailing zeros dropped", Decimal::fromCents(150), u"1.5" },
        { "whole cents", Decimal::fromCents(200), u"2" },
        { "negative", Decimal::fromUnscaled(-5, 1), u"-0.5" },
        { "integer", JsonValue(qint64(9007199254740993)), u"9007199254740993" },
        { "text", JsonValue(u"a\"b\\c/d"), u"\"a\\\"b\\\\c\\/d\"" },
        { "control and accents", JsonValue(u"\x01\x1f\x7f\u00e9\u20ac"), u"\"\\u0001\\u001F\\u007F\\u00E9\\u20AC\"" },
        { "date", JsonValue(QDate(2024, 1, 2)), u"\"02/01/2024\"" },
        { "date and time", JsonValue(QDateTime(QDate(2024, 1, 2), QTime(10, 30, 5))), u"\"02/01/2024 10:30:05\"" },
        { "empty dictionary", JsonDictionary(), u"{}" },
        { "empty list", JsonList(), u"[]" },
        { "dictionary in order added", ordered, u"{\"z\":1,\"a\":\"x\",\"gone\":null}" },
        { "two dimensions", listOf({ listOf({ 1, 2 }), listOf({ 3, 4 }) }), u"[[1,2],[3,4]]" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JSON_TO_STRING(c.value), QString::fromUtf16(c.written));
    }
}

TEST(JsonWriterTest, KeysStayAsTheyAreUnlessTheyWouldBreakTheText)
{
    JsonDictionary dictionary;
    // Unlike a text value, a key keeps its slash and its accented letter; the next key shows that
    // quote, backslash and line feed are still escaped.
    EXPECT_TRUE(dictionary.add(QStringLiteral("São/x:y"), 1));
    EXPECT_TRUE(dictionary.add(QStringLiteral("a\"b\\c\n"), 2));
    EXPECT_EQ(JSON_TO_STRING(dictionary), QStringLiteral("{\"São/x:y\":1,\"a\\\"b\\\\c\\n\":2}"));
}

TEST(JsonDictionaryTest, AKeyIsAddedOnceAndMissingKeysReadEmpty)
{
    JsonDictionary dictionary;
    EXPECT_TRUE(dictionary.add(QStringLiteral("a"), 1));
    // The refused add leaves the first value in place, as the read of 1 below shows. Keys differ
    // by case, so "A" counts as a second key.
    EXPECT_FALSE(dictionary.add(QStringLiteral("a"), 2));
    EXPECT_TRUE(dictionary.add(QStringLiteral("A"), 3));
    EXPECT_EQ(dictionary.count(), 2);
    EXPECT_EQ(dictionary["a"].toDecimal(), Decimal::fromInt(1));
    EXPECT_TRUE(dictionary["b"].isEmpty());
    EXPECT_FALSE(dictionary.contains(QStringLiteral("b")));
}

TEST(JsonValueTest, CopiesAreIndependentTrees)
{
    JsonDictionary inner;
    EXPECT_TRUE(inner.add(QStringLiteral("k"), 1));
    JsonValue original(std::move(inner));
    JsonValue copy = original;

    // Changing the copy's dictionary through its pointer must not reach the original; shared
    // storage would show "extra" in both texts.
    EXPECT_TRUE(copy.toDictionary()->add(QStringLiteral("extra"), 2));

    EXPECT_EQ(JSON_TO_STRING(original), QStringLiteral("{\"k\":1}"));
    EXPECT_EQ(JSON_TO_STRING(copy), QStringLiteral("{\"k\":1,\"extra\":2}"));
    EXPECT_FALSE(original == copy);
    // Decimals compare by value and not by scale: 150 cents and 15 with one decimal are both 1.5.
    EXPECT_EQ(JsonValue(Decimal::fromCents(150)), JsonValue(Decimal::fromUnscaled(15, 1)));
}

TEST(JsonValueTest, TextOfEachKind)
{
    EXPECT_EQ(JsonValue(u"x").toText(), QStringLiteral("x"));
    EXPECT_EQ(JsonValue(Decimal::fromCents(543)).toText(), QStringLiteral("5.43"));
    EXPECT_EQ(JsonValue(true).toText(), QStringLiteral("true"));
    EXPECT_EQ(JsonValue(QDate(2024, 12, 31)).toText(), QStringLiteral("31/12/2024"));
    // Kinds without a plain text, here null and a list, give an empty string and not their JSON
    // form.
    EXPECT_EQ(JsonValue::null().toText(), QString());
    EXPECT_EQ(JsonValue(JsonList()).toText(), QString());
}

} // namespace
