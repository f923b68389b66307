// JSON_PARSE on any input must end, not crash, and give a tree whose written form reads
// back to itself.
#include "common/JsonDictionary.h"
#include "common/JsonList.h"
#include "common/JsonReader.h"
#include "common/JsonWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Keys know no escapes, so a key with a backslash or a control character (which the
// writer escapes) does not read back as itself; such trees are not compared.
bool keysReadBack(const common::JsonValue& value)
{
    if (const common::JsonDictionary* dictionary = value.toDictionary()) {
        for (const auto& member : dictionary->members()) {
            for (const QChar c : member.key) {
                if (c == u'\\' || c.unicode() < 0x20)
                    return false;
            }
            if (!keysReadBack(member.value))
                return false;
        }
    }
    if (const common::JsonList* list = value.toList()) {
        for (const auto& item : list->items()) {
            if (!keysReadBack(item))
                return false;
        }
    }
    return true;
}

void exercise(QStringView text)
{
    const common::JsonValue value = common::JSON_PARSE(text);
    const QString written = common::JSON_TO_STRING(value);
    if (value.isEmpty() != written.isEmpty())
        std::abort();
    if (!keysReadBack(value))
        return;
    const QString again = common::JSON_TO_STRING(common::JSON_PARSE(written));
    if (again != written) {
        std::fprintf(stderr, "written:   %s\nread back: %s\n", qPrintable(written), qPrintable(again));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // As the UTF-8 a web service sends, and as raw UTF-16 code units (lone surrogates
    // and every other unit included).
    exercise(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    QString units(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    std::memcpy(units.data(), data, (size / 2) * 2);
    exercise(units);
    return 0;
}
