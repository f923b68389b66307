#pragma once

#include "platform/text/Decimal.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <variant>

namespace common {

class JsonDictionary;
class JsonList;

// One value of a JSON tree as the reader gives it and the writer takes it. Numbers are
// exact decimals, never binary floating point. Copies are deep: a copied dictionary or
// list is a tree of its own.
//
// Empty is "no value at all": what a missing key, a word that is not null and no object
// at all read as; the writer writes nothing for it. Null is JSON null.
class JsonValue {
public:
    enum class Kind { Empty, Null, Boolean, Number, Text, Date, Dictionary, List };

    JsonValue();
    JsonValue(bool value);
    JsonValue(platform::Decimal value);
    JsonValue(qint64 value);
    JsonValue(int value);
    JsonValue(QString value);
    JsonValue(const char16_t* value);
    // A narrow literal would otherwise turn into a boolean.
    JsonValue(const char*) = delete;
    // A date or a date with a time of day; written as text "dd/mm/yyyy[ HH:mm:ss]".
    JsonValue(QDate value);
    JsonValue(QDateTime value);
    JsonValue(JsonDictionary value);
    JsonValue(JsonList value);
    // Binary floating point would lose exactness: build a Decimal instead.
    JsonValue(double) = delete;
    JsonValue(float) = delete;

    [[nodiscard]] static JsonValue null();

    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&& other) noexcept;
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other) noexcept;
    ~JsonValue();

    [[nodiscard]] Kind kind() const;
    [[nodiscard]] bool isEmpty() const { return kind() == Kind::Empty; }
    [[nodiscard]] bool isNull() const { return kind() == Kind::Null; }
    [[nodiscard]] bool isDictionary() const { return kind() == Kind::Dictionary; }
    [[nodiscard]] bool isList() const { return kind() == Kind::List; }

    // True only for the boolean true.
    [[nodiscard]] bool isTrue() const;
    // The text of a text; for a number its machine text ("1.5"), for a boolean "true" or
    // "false", for a date "dd/mm/yyyy" (with " HH:mm:ss" past midnight); the empty text
    // for every other kind.
    [[nodiscard]] QString toText() const;
    // The number, or nullopt for any other kind (a number in a text is not converted).
    [[nodiscard]] std::optional<platform::Decimal> toDecimal() const;
    [[nodiscard]] std::optional<bool> toBool() const;
    // nullptr when the value is not a dictionary / a list.
    [[nodiscard]] const JsonDictionary* toDictionary() const;
    [[nodiscard]] JsonDictionary* toDictionary();
    [[nodiscard]] const JsonList* toList() const;
    [[nodiscard]] JsonList* toList();

    // The member of a dictionary; Empty when the key is missing or this is no dictionary.
    [[nodiscard]] const JsonValue& operator[](const QString& key) const;
    // The item at a 1-based position of a list; Empty outside the list or for no list.
    [[nodiscard]] const JsonValue& at(qsizetype position) const;

    // Kind and content equal; numbers compare by value (1.50 == 1.5).
    friend bool operator==(const JsonValue& a, const JsonValue& b);

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    using Storage = std::variant<std::monostate, NullTag, bool, platform::Decimal, QString, QDateTime, std::unique_ptr<JsonDictionary>,
        std::unique_ptr<JsonList>>;

    explicit JsonValue(Storage storage);
    static Storage copyOf(const Storage& storage);

    Storage m_storage;
};

// The shared Empty value that lookups of missing members return.
[[nodiscard]] const JsonValue& emptyJsonValue();

} // namespace common
