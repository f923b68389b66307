#include "common/JsonReader.h"

#include "common/JsonDictionary.h"
#include "common/JsonList.h"
#include "common/StringBuilder.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace common {

namespace {

// Deep enough for any real answer, shallow enough that the recursion (and the
// destruction of the tree) never exhausts the stack.
constexpr int kMaxDepth = 512;

bool isNumberCharacter(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'e' || c == u'E';
}

bool isKeySpecial(char16_t c)
{
    return c == u'"' || c == u'\'' || c == u':' || c == u'\r' || c == u'\n' || c == u'\t' || c == u' ';
}

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// One pass over one text. m_stopped is set when a value cannot be built or a key
// repeats: every open object and list then ends, keeping what it holds.
class JsonReader {
public:
    explicit JsonReader(QStringView text)
        : m_text(text)
    {
    }

    JsonValue parse()
    {
        skipBlanks();
        if (atEnd())
            return {};
        if (current() == u'{')
            return readObject().value_or(JsonValue());
        if (current() == u'[')
            return readArray().value_or(JsonValue());
        return {};
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    char16_t current() const { return m_text[m_pos].unicode(); }

    void skipBlanks()
    {
        bool slashSeen = false;
        bool inComment = false;
        bool inBlockComment = false;
        for (; !atEnd(); ++m_pos) {
            switch (current()) {
            case u'\r':
            case u'\n':
                if (!inBlockComment)
                    slashSeen = inComment = false;
                break;
            case u'\t':
            case u' ':
            case u'(':
            case u')':
                break;
            case u'/':
                if (!inBlockComment) {
                    inComment = slashSeen;
                    slashSeen = !slashSeen;
                } else if (slashSeen) {
                    slashSeen = inComment = inBlockComment = false;
                }
                break;
            case u'*':
                if (slashSeen) {
                    slashSeen = false;
                    inComment = inBlockComment = true;
                } else {
                    slashSeen = true;
                }
                break;
            default:
                if (!inComment)
                    return;
            }
        }
    }

    // nullopt: the value cannot be built (m_stopped is then set).
    std::optional<JsonValue> readValue()
    {
        skipBlanks();
        if (atEnd())
            return readNumber();
        switch (current()) {
        case u'{':
            return readObject();
        case u'[':
            return readArray();
        case u'"':
        case u'\'':
            return JsonValue(readString());
        case u't':
        case u'f':
            return readBoolean();
        case u'n':
            return readNull();
        default:
            return readNumber();
        }
    }

    std::optional<JsonValue> readObject()
    {
        if (!enterNesting())
            return std::nullopt;
        ++m_pos;
        JsonDictionary dictionary;
        while (!m_stopped) {
            skipBlanks();
            if (atEnd())
                break;
            if (current() == u'}') {
                ++m_pos;
                break;
            }
            if (current() == u',') {
                ++m_pos;
                skipBlanks();
            }
            const qsizetype start = m_pos;
            const QString key = readKey();
            std::optional<JsonValue> value = readValue();
            if (!value)
                break;
            if (!dictionary.add(key, std::move(*value)))
                m_stopped = true;
            // A key always takes at least one character; this only guards the loop.
            if (m_pos == start && !atEnd())
                m_stopped = true;
        }
        --m_depth;
        return JsonValue(std::move(dictionary));
    }

    std::optional<JsonValue> readArray()
    {
        if (!enterNesting())
            return std::nullopt;
        ++m_pos;
        JsonList list;
        while (!m_stopped) {
            skipBlanks();
            if (atEnd())
                break;
            if (current() == u']') {
                ++m_pos;
                break;
            }
            if (current() == u',') {
                ++m_pos;
                skipBlanks();
            }
            const qsizetype start = m_pos;
            std::optional<JsonValue> value = readValue();
            if (!value)
                break;
            list.append(std::move(*value));
            // A word that is not true, false or null leaves the position on it: pass its
            // letters, or the same word would be read again without end.
            if (m_pos == start && !atEnd()) {
                ++m_pos;
                while (!atEnd() && current() < 0x80 && QChar::isLetter(current()))
                    ++m_pos;
            }
        }
        --m_depth;
        return JsonValue(std::move(list));
    }

    bool enterNesting()
    {
        if (m_depth >= kMaxDepth) {
            m_stopped = true;
            return false;
        }
        ++m_depth;
        return true;
    }

    // Keys know no escapes; blanks are dropped even between quotes; a colon ends the key
    // unless it stands between quotes; after a closing quote anything but a colon ends it.
    QString readKey()
    {
        skipBlanks();
        m_scratch.Remove(0, m_scratch.Length());
        bool inDouble = false;
        bool inSingle = false;
        while (!atEnd()) {
            const qsizetype runStart = m_pos;
            while (!atEnd() && !isKeySpecial(current()))
                ++m_pos;
            m_scratch.Append(m_text.sliced(runStart, m_pos - runStart));
            if (atEnd())
                break;
            const char16_t c = current();
            ++m_pos;
            if (c == u'"' || c == u'\'') {
                bool& flag = c == u'"' ? inDouble : inSingle;
                flag = !flag;
                if (!flag) {
                    skipBlanks();
                    if (atEnd() || current() != u':')
                        break;
                }
            } else if (c == u':') {
                if (!inDouble && !inSingle)
                    break;
                m_scratch.Append(u":");
            }
        }
        return m_scratch.toString();
    }

    // The delimiter is the quotation mark or apostrophe at the position; the end of the
    // text ends the string too.
    QString readString()
    {
        const char16_t delimiter = current();
        ++m_pos;
        const qsizetype first = m_pos;
        while (!atEnd() && current() != delimiter && current() != u'\\')
            ++m_pos;
        if (atEnd() || current() == delimiter) {
            const QString plain = m_text.sliced(first, m_pos - first).toString();
            if (!atEnd())
                ++m_pos;
            return plain;
        }
        m_scratch.Remove(0, m_scratch.Length());
        m_scratch.Append(m_text.sliced(first, m_pos - first));
        while (!atEnd()) {
            const char16_t c = current();
            if (c == delimiter) {
                ++m_pos;
                break;
            }
            if (c != u'\\') {
                const qsizetype runStart = m_pos;
                while (!atEnd() && current() != delimiter && current() != u'\\')
                    ++m_pos;
                m_scratch.Append(m_text.sliced(runStart, m_pos - runStart));
                continue;
            }
            ++m_pos;
            if (atEnd())
                break;
            readEscape();
        }
        return m_scratch.toString();
    }

    // The character after a backslash; an unknown one is left to be read as itself.
    void readEscape()
    {
        char16_t taken = 0;
        switch (current()) {
        case u'"':
        case u'\\':
        case u'/':
        case u'\'':
            taken = current();
            break;
        case u'b':
            taken = u'\b';
            break;
        case u'f':
            taken = u'\f';
            break;
        case u'n':
            taken = u'\n';
            break;
        case u'r':
            taken = u'\r';
            break;
        case u't':
            taken = u'\t';
            break;
        case u'u': {
            // As many of the next four characters as are hexadecimal digits; the
            // position then moves past all four.
            int code = 0;
            qsizetype at = m_pos + 1;
            for (; at < m_pos + 5 && at < m_text.size() && hexValue(m_text[at].unicode()) >= 0; ++at)
                code = code * 16 + hexValue(m_text[at].unicode());
            appendCharacter(static_cast<char16_t>(code));
            m_pos = std::min(m_pos + 5, m_text.size());
            return;
        }
        default:
            return;
        }
        appendCharacter(taken);
        ++m_pos;
    }

    void appendCharacter(char16_t c) { m_scratch.Append(QStringView(&c, 1)); }

    std::optional<JsonValue> readNumber()
    {
        skipBlanks();
        const qsizetype start = m_pos;
        while (!atEnd() && isNumberCharacter(current()))
            ++m_pos;
        // A run cut off by the end of the text is not converted.
        if (atEnd())
            return JsonValue();
        const std::optional<platform::Decimal> number = platform::Decimal::fromSql(m_text.sliced(start, m_pos - start));
        if (!number) {
            m_stopped = true;
            return std::nullopt;
        }
        return JsonValue(*number);
    }

    JsonValue readBoolean()
    {
        if (m_text.sliced(m_pos).startsWith(u"true")) {
            m_pos += 4;
            return JsonValue(true);
        }
        if (m_text.sliced(m_pos).startsWith(u"false")) {
            m_pos += 5;
            return JsonValue(false);
        }
        return JsonValue(false);
    }

    JsonValue readNull()
    {
        if (m_text.sliced(m_pos).startsWith(u"null")) {
            m_pos += 4;
            return JsonValue::null();
        }
        return {};
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    int m_depth = 0;
    bool m_stopped = false;
    // Strings with escapes and keys are assembled here, one buffer for the whole text.
    cStringBuilder m_scratch;
};

} // namespace

JsonValue JSON_PARSE(QStringView text)
{
    try {
        return JsonReader(text).parse();
    } catch (const std::exception&) {
        // Only a text beyond what the buffers can hold gets here.
        return {};
    }
}

} // namespace common
