#pragma once

#include "platform/data/ColumnCatalog.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace platform {

class Database;

// What a box may hold beyond what its column can.
struct BoxRule {
    enum class Sign { Any, NotNegative, Positive };
    Sign sign = Sign::Any;
    // An empty box is refused instead of written as null (or as 0).
    bool required = false;
    // Numbers: an empty box counts as 0 rather than null.
    bool emptyIsZero = false;
    // Numbers: the least and the most the box takes (the invoice series 1 to 999).
    std::optional<Decimal> least;
    std::optional<Decimal> most;
    // Texts: only the digits 0 to 9, at most this many (a supplier invoice's series, 1 to 3);
    // 0 for any text.
    int digits = 0;

    [[nodiscard]] static BoxRule notNegative()
    {
        BoxRule rule;
        rule.sign = Sign::NotNegative;
        return rule;
    }
    [[nodiscard]] static BoxRule positive()
    {
        BoxRule rule;
        rule.sign = Sign::Positive;
        return rule;
    }
    [[nodiscard]] static BoxRule digitsUpTo(int most)
    {
        BoxRule rule;
        rule.digits = most;
        return rule;
    }
};

// A box's text checked once against its column before anything is written or computed from
// it: the value to bind, or the refusal that names the box by its caption and says what is
// wrong. The outcome is the same on both engines: a text within its column's length and
// without NUL (and of digits alone, as many as the rule allows, where it asks); a number in pt-BR form within its column's precision and scale and within the
// digits SQLite keeps exactly, whole (and within range) for an integer column; a date typed
// dd/mm/yyyy that the calendar has, not before 1900.
struct TypedValue {
    QVariant value; // null for an empty box that writes null
    QString refusal;

    [[nodiscard]] bool ok() const { return refusal.isEmpty(); }
    [[nodiscard]] bool isNull() const { return value.isNull(); }
    // The value as the column's type; 0, the empty text or an invalid date for null.
    [[nodiscard]] Decimal decimal() const;
    [[nodiscard]] qint64 whole() const;
    [[nodiscard]] QDate date() const;
    [[nodiscard]] QString text() const;
};

// A box's column as the database declares it: the catalogue's capacity for texts and
// decimals, and the integer and date columns the box check also reads.
struct BoxColumn {
    enum class Type { Text, Decimal, Integer, Date, Other };
    Type type = Type::Other;
    ColumnCapacity capacity;
    int bits = 0; // integers: 16, 32 or 64 (PostgreSQL's limits; SQLite keeps 64 bits in any)

    // "VARCHAR(60)", "NUMERIC(18,2)", "INTEGER", "BIGINT", "DATE" ...
    [[nodiscard]] static BoxColumn fromDeclaredType(const QString& declared);
    // The column of the table; nothing when the database does not declare it.
    [[nodiscard]] static std::optional<BoxColumn> of(Database& db, const QString& table, const QString& column);
    // The same for a column the program relies on: one the database does not declare is a
    // fault of the program (DatabaseError).
    [[nodiscard]] static BoxColumn declared(Database& db, const QString& table, const QString& column);
};

// The check itself against a known column (no database involved).
[[nodiscard]] TypedValue typedValue(const BoxColumn& column, const QString& caption, const QString& text, const BoxRule& rule = {});
// The same with the column's capacity as the database declares it. A column the database
// does not declare is a fault of the program: DatabaseError.
[[nodiscard]] TypedValue typedValue(
    Database& db, const QString& table, const QString& column, const QString& caption, const QString& text, const BoxRule& rule = {});

// A stored value as its box shows it for editing: every place the column keeps that holds a
// digit, at least two ("2,125", "2,00", "0,1235"), no grouping; dates dd/mm/yyyy; null is the
// empty text. Read back by typedValue, it gives the stored value again.
[[nodiscard]] QString boxText(const BoxColumn& column, const QVariant& stored);
// The same for the column of the table.
[[nodiscard]] QString boxText(Database& db, const QString& table, const QString& column, const QVariant& stored);

// The refusal of an arithmetic overflow on typed values, naming the box.
[[nodiscard]] QString overflowRefusal(const QString& caption);

// A typed value refused: what() is the message to show, naming the box.
class TypedValueRefusal : public std::runtime_error {
public:
    explicit TypedValueRefusal(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
    [[nodiscard]] QString message() const { return QString::fromStdString(what()); }
};

// A value the program computes from typed ones (a line's total, a header's sum), the column
// it is written to and the caption of the box that shows it.
struct ComputedBox {
    QString column;
    QString caption;
    Decimal value;
};

// Columns and the values to write into them (as Database declares it).
using ColumnValues = std::vector<std::pair<QString, QVariant>>;

// Checks boxes of one table in turn and keeps the first refusal, so a save routine reads its
// boxes in order and then asks once whether all of them fit.
class TypedBoxes {
public:
    TypedBoxes(Database& db, QString table);

    // The box's value; after a refusal the value is null and the refusal is kept.
    TypedValue check(const QString& column, const QString& caption, const QString& text, const BoxRule& rule = {});
    [[nodiscard]] Decimal decimal(const QString& column, const QString& caption, const QString& text, const BoxRule& rule = {});
    [[nodiscard]] qint64 whole(const QString& column, const QString& caption, const QString& text, const BoxRule& rule = {});
    [[nodiscard]] QDate date(const QString& column, const QString& caption, const QString& text, const BoxRule& rule = {});
    [[nodiscard]] QString text(const QString& column, const QString& caption, const QString& text);
    // A value computed from the boxes (a subtotal), held to its column as a typed one is and
    // refused naming the box that shows it.
    void fit(const QString& column, const QString& caption, const Decimal& computed);
    // A check of the window's own (a discount above 100 %), kept when it is the first.
    void refuse(const QString& refusal);
    // The totals a header of this table keeps of its typed lines: `sum` reads the lines and
    // gives each total with its column and the caption of the box that shows it. Each is held
    // to its column, and an overflow of the sums themselves is refused naming
    // `overflowCaption`, the box where the user reads the result. The totals as the values to
    // write, or nothing with the refusal kept.
    [[nodiscard]] std::optional<ColumnValues> sumLines(const QString& overflowCaption, const std::function<std::vector<ComputedBox>()>& sum);

    [[nodiscard]] bool ok() const { return m_refusal.isEmpty(); }
    [[nodiscard]] const QString& refusal() const { return m_refusal; }
    // Throws TypedValueRefusal with the first refusal, if any.
    void throwIfRefused() const;

private:
    const BoxColumn& column(const QString& name);

    Database& m_db;
    QString m_table;
    QHash<QString, BoxColumn> m_columns;
    QString m_refusal;
};

} // namespace platform
