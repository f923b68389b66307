/*
 * Gives one SQLite connection a lower() that folds letters beyond ASCII. SQLite calls unicodeLower
 * with a text, which is walked once: ASCII bytes are folded directly, other sequences pass through
 * decodeUtf8, QChar::toLower and encode into a new buffer that SQLite then owns. The registration
 * holds for that connection alone, so each connection that needs this folding must be given it.
 */
#include "platform/data/SqliteFunctions.h"

#include <QChar>

#include <sqlite3.h>

namespace platform {

namespace {

// The code point starting at text[i] and its length in bytes; 0 when the bytes are no valid
// UTF-8 sequence (they are then copied as they are).
char32_t decodeUtf8(const unsigned char* text, int size, int i, int& length)
{
    const unsigned char lead = text[i];
    int count = 0;
    char32_t code = 0;
    if (lead >= 0xF0 && lead < 0xF5) {
        count = 4;
        code = lead & 0x07;
    } else if (lead >= 0xE0) {
        count = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xC2 && lead < 0xE0) {
        count = 2;
        code = lead & 0x1F;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (count == 0 || i + count > size)
        return 0;
    for (int k = 1; k < count; ++k) {
        if ((text[i + k] & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: C3 83 gives 3, then 3 * 64 + 3 = 0xC3, the letter
        // Ã.
        code = (code << 6) | (text[i + k] & 0x3F);
    }
    length = count;
    return code;
}

// Writes one to four bytes and returns how many; the caller must have room for them. U+00E3
// becomes C3 A3.
int encode(char32_t code, unsigned char* out)
{
    if (code < 0x80) {
        out[0] = static_cast<unsigned char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | (code >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = static_cast<unsigned char>(0xE0 | (code >> 12));
        out[1] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<unsigned char>(0xF0 | (code >> 18));
    out[1] = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    return 4;
}

void unicodeLower(sqlite3_context* context, int, sqlite3_value** arguments)
{
    const unsigned char* text = sqlite3_value_text(arguments[0]);
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    // Asked after sqlite3_value_text, which may convert the value, so that the size is that of the
    // UTF-8 form.
    const int size = sqlite3_value_bytes(arguments[0]);
    // A lower-case letter may take one byte more than its capital (U+023A, 2 bytes, becomes
    // U+2C65, 3 bytes), never more than half as much again.
    auto* out = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(size) * 3 / 2 + 1));
    // The extra byte in the request keeps it above zero for an empty text, since sqlite3_malloc64
    // returns null for zero and that would pass for a lack of memory.
    if (!out) {
        sqlite3_result_error_nomem(context);
        return;
    }
    int written = 0;
    for (int i = 0; i < size;) {
        const unsigned char c = text[i];
        if (c < 0x80) {
            out[written++] = c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
            ++i;
            continue;
        }
        int length = 1;
        const char32_t code = decodeUtf8(text, size, i, length);
        if (code == 0)
            out[written++] = c;
        else
            written += encode(QChar::toLower(code), out + written);
        i += length;
    }
    // SQLite frees the buffer through sqlite3_free, so it must not be freed here. The length is
    // given, so no closing zero is needed.
    sqlite3_result_text64(context, reinterpret_cast<const char*>(out), sqlite3_uint64(written), sqlite3_free, SQLITE_UTF8);
}

} // namespace

int addUnicodeLower(sqlite3* db)
{
    // The same name and argument count override the built-in function. SQLITE_DETERMINISTIC lets
    // it serve in indexes on expressions.
    return sqlite3_create_function_v2(db, "lower", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
        &unicodeLower, nullptr, nullptr, nullptr);
}

} // namespace platform
