/*
 * Turns a value tree into compact JSON text by one recursive walk that appends to a single string
 * builder. The kind of a value picks its form, and a dictionary or list calls the walk again for
 * what it holds, so the depth of nesting is also the depth of calls. Texts and keys go through two
 * similar loops that copy unescaped stretches whole and differ only in which characters they hand
 * to the shared escape routine.
 */
#include "common/JsonWriter.h"

#include "common/JsonDictionary.h"
#include "common/JsonList.h"
#include "common/StringBuilder.h"

namespace common {

namespace {

bool isPlain(char16_t c)
{
    return c >= 0x20 && c <= 0x7E && c != u'"' && c != u'\\' && c != u'/';
}

void appendEscape(cStringBuilder& out, char16_t c)
{
    switch (c) {
    case u'"':
        out.Append(u"\\\"");
        return;
    case u'\\':
        out.Append(u"\\\\");
        return;
    case u'/':
        out.Append(u"\\/");
        return;
    case u'\b':
        out.Append(u"\\b");
        return;
    case u'\f':
        out.Append(u"\\f");
        return;
    case u'\n':
        out.Append(u"\\n");
        return;
    case u'\r':
        out.Append(u"\\r");
        return;
    case u'\t':
        out.Append(u"\\t");
        return;
    default:
        out.Append(u"\\u");
        out.Append(QString::number(c, 16).toUpper().rightJustified(4, u'0'));
    }
}

void appendEscaped(cStringBuilder& out, QStringView text)
{
    // First unit not yet copied. For ab"c the quotation mark at 2 flushes "ab", the escape
    // follows, runStart becomes 3, and "c" is left for the append after the loop.
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (isPlain(c))
            continue;
        out.Append(text.sliced(runStart, i - runStart));
        appendEscape(out, c);
        runStart = i + 1;
    }
    out.Append(text.sliced(runStart));
}

// Keys go out as they are, but never in a form that breaks the text.
void appendKey(cStringBuilder& out, QStringView key)
{
    // Looser than for texts: a slash or an accented letter in a key stays as it is, while the same
    // character in a text value is escaped.
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key[i].unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        out.Append(key.sliced(runStart, i - runStart));
        appendEscape(out, c);
        runStart = i + 1;
    }
    out.Append(key.sliced(runStart));
}

void write(cStringBuilder& out, const JsonValue& value, bool inContainer)
{
    switch (value.kind()) {
    case JsonValue::Kind::Empty:
        if (inContainer)
            out.Append(u"null");
        return;
    case JsonValue::Kind::Null:
        out.Append(u"null");
        return;
    case JsonValue::Kind::Boolean:
        out.Append(value.isTrue() ? u"true" : u"false");
        return;
    case JsonValue::Kind::Number:
        // Neither quoted nor escaped, so toText must already give a valid JSON number.
        out.Append(value.toText());
        return;
    case JsonValue::Kind::Text:
        out.Append(u"\"");
        appendEscaped(out, value.toText());
        out.Append(u"\"");
        return;
    case JsonValue::Kind::Date:
        out.Append(u"\"");
        // Skips the escaping, so the slashes of a date stay bare, unlike those of a text value.
        out.Append(value.toText());
        out.Append(u"\"");
        return;
    case JsonValue::Kind::Dictionary: {
        out.Append(u"{");
        bool first = true;
        for (const auto& member : value.toDictionary()->members()) {
            if (!first)
                out.Append(u",");
            first = false;
            out.Append(u"\"");
            appendKey(out, member.key);
            out.Append(u"\":");
            write(out, member.value, true);
        }
        out.Append(u"}");
        return;
    }
    case JsonValue::Kind::List: {
        out.Append(u"[");
        bool first = true;
        for (const JsonValue& item : value.toList()->items()) {
            if (!first)
                out.Append(u",");
            first = false;
            write(out, item, true);
        }
        out.Append(u"]");
        return;
    }
    }
}

} // namespace

QString JSON_TO_STRING(const JsonValue& value)
{
    cStringBuilder out;
    write(out, value, false);
    return out.toString();
}

} // namespace common
