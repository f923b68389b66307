/*
 * Holds one JSON value in a variant whose active alternative decides its kind. Dictionaries and
 * lists sit behind unique_ptr, as they contain values of this type themselves; copying clones the
 * whole tree, moving hands the pointer over. Typed readers answer a wrong kind with nullopt,
 * nullptr or empty text, and lookups answer it with one shared Empty value, so chained lookups
 * need no check between steps.
 */
#include "common/JsonValue.h"

#include "common/JsonDictionary.h"
#include "common/JsonList.h"
#include "platform/text/DateText.h"

#include <type_traits>

namespace common {

namespace {

// The shortest exact form: 1.50 is 1.5, 2.00 is 2.
QString numberText(const platform::Decimal& number)
{
    QString text = number.toSql();
    // Zeros go only when there is a decimal point, else 100 would become 1.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

QString dateText(const QDateTime& value)
{
    QString text = platform::formatDate(value.date());
    // Midnight counts as no time of day, so a QDateTime at 00:00:00 is written as a bare date.
    if (value.time() != QTime(0, 0))
        text += u' ' + platform::formatTime(value.time());
    return text;
}

} // namespace

const JsonValue& emptyJsonValue()
{
    // Built on the first call and kept until the program ends, so the references that failed
    // lookups return stay valid.
    static const JsonValue empty;
    return empty;
}

JsonValue::JsonValue() = default;
JsonValue::JsonValue(bool value)
    : m_storage(value)
{
}
JsonValue::JsonValue(platform::Decimal value)
    : m_storage(value)
{
}
JsonValue::JsonValue(qint64 value)
    : m_storage(platform::Decimal::fromInt(value))
{
}
JsonValue::JsonValue(int value)
    : m_storage(platform::Decimal::fromInt(value))
{
}
JsonValue::JsonValue(QString value)
    : m_storage(std::move(value))
{
}
JsonValue::JsonValue(const char16_t* value)
    : m_storage(QString::fromUtf16(value))
{
}
// Stored as midnight of that day, which dateText writes without a time.
JsonValue::JsonValue(QDate value)
    : m_storage(QDateTime(value, QTime(0, 0)))
{
}
JsonValue::JsonValue(QDateTime value)
    : m_storage(std::move(value))
{
}
JsonValue::JsonValue(JsonDictionary value)
    : m_storage(std::make_unique<JsonDictionary>(std::move(value)))
{
}
JsonValue::JsonValue(JsonList value)
    : m_storage(std::make_unique<JsonList>(std::move(value)))
{
}
JsonValue::JsonValue(Storage storage)
    : m_storage(std::move(storage))
{
}

JsonValue JsonValue::null()
{
    return JsonValue(Storage(NullTag {}));
}

JsonValue::JsonValue(const JsonValue& other)
    : m_storage(copyOf(other.m_storage))
{
}
// A moved-from dictionary or list keeps its kind but holds a null pointer: assign it anew before
// copying or comparing it.
JsonValue::JsonValue(JsonValue&& other) noexcept = default;
JsonValue& JsonValue::operator=(JsonValue&& other) noexcept = default;
// Defined here because the header only forward-declares the dictionary and list, and unique_ptr
// needs the complete types to delete them.
JsonValue::~JsonValue() = default;

JsonValue& JsonValue::operator=(const JsonValue& other)
{
    // The copy is complete before the old tree is dropped, so a value may be assigned one of its
    // own members.
    if (this != &other)
        m_storage = copyOf(other.m_storage);
    return *this;
}

JsonValue::Storage JsonValue::copyOf(const Storage& storage)
{
    return std::visit(
        [](const auto& held) -> Storage {
            using Held = std::decay_t<decltype(held)>;
            // A unique_ptr cannot be copied, so its object is; that copies each contained value
            // through this function again, down to the leaves.
            if constexpr (std::is_same_v<Held, std::unique_ptr<JsonDictionary>> || std::is_same_v<Held, std::unique_ptr<JsonList>>)
                return std::make_unique<typename Held::element_type>(*held);
            else
                return held;
        },
        storage);
}

JsonValue::Kind JsonValue::kind() const
{
    // Must follow the order of Storage's alternatives: a Decimal is index 3, hence Number.
    static constexpr Kind kinds[]
        = { Kind::Empty, Kind::Null, Kind::Boolean, Kind::Number, Kind::Text, Kind::Date, Kind::Dictionary, Kind::List };
    return kinds[m_storage.index()];
}

bool JsonValue::isTrue() const
{
    const auto* flag = std::get_if<bool>(&m_storage);
    return flag && *flag;
}

QString JsonValue::toText() const
{
    if (const auto* text = std::get_if<QString>(&m_storage))
        return *text;
    if (const auto* number = std::get_if<platform::Decimal>(&m_storage))
        return numberText(*number);
    if (const auto* flag = std::get_if<bool>(&m_storage))
        return *flag ? QStringLiteral("true") : QStringLiteral("false");
    if (const auto* date = std::get_if<QDateTime>(&m_storage))
        return dateText(*date);
    return {};
}

std::optional<platform::Decimal> JsonValue::toDecimal() const
{
    if (const auto* number = std::get_if<platform::Decimal>(&m_storage))
        return *number;
    return std::nullopt;
}

std::optional<bool> JsonValue::toBool() const
{
    if (const auto* flag = std::get_if<bool>(&m_storage))
        return *flag;
    return std::nullopt;
}

const JsonDictionary* JsonValue::toDictionary() const
{
    const auto* held = std::get_if<std::unique_ptr<JsonDictionary>>(&m_storage);
    return held ? held->get() : nullptr;
}

// The value keeps ownership; changes made through the pointer alter this tree in place.
JsonDictionary* JsonValue::toDictionary()
{
    auto* held = std::get_if<std::unique_ptr<JsonDictionary>>(&m_storage);
    return held ? held->get() : nullptr;
}

const JsonList* JsonValue::toList() const
{
    const auto* held = std::get_if<std::unique_ptr<JsonList>>(&m_storage);
    return held ? held->get() : nullptr;
}

JsonList* JsonValue::toList()
{
    auto* held = std::get_if<std::unique_ptr<JsonList>>(&m_storage);
    return held ? held->get() : nullptr;
}

const JsonValue& JsonValue::operator[](const QString& key) const
{
    // The reference points into this tree, so the tree must outlive it.
    const JsonDictionary* dictionary = toDictionary();
    return dictionary ? dictionary->value(key) : emptyJsonValue();
}

const JsonValue& JsonValue::at(qsizetype position) const
{
    const JsonList* list = toList();
    return list ? list->at(position) : emptyJsonValue();
}

bool operator==(const JsonValue& a, const JsonValue& b)
{
    if (a.kind() != b.kind())
        return false;
    // The variant's own comparison would compare the pointers' addresses, so equal trees are
    // compared by content. Dictionaries compare member by member in order: the same members added
    // in another order are unequal.
    switch (a.kind()) {
    case JsonValue::Kind::Dictionary:
        return *a.toDictionary() == *b.toDictionary();
    case JsonValue::Kind::List:
        return *a.toList() == *b.toList();
    default:
        return a.m_storage == b.m_storage;
    }
}

} // namespace common
