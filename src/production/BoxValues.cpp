/*
 * Turns the text of a box into a column value or a refusal message, and writes nothing itself.
 * Each public function describes the column the text is meant for and passes it with the label to
 * platform::typedValue, whose value and refusal come back as a BoxValue. Callers check problem
 * before they use value.
 */
#include "production/BoxValues.h"

#include "platform/data/Database.h"
#include "platform/data/RowReader.h"
#include "platform/data/TypedValue.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

namespace production {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

platform::BoxRule notNegative(EmptyBox empty)
{
    platform::BoxRule rule = platform::BoxRule::notNegative();
    rule.emptyIsZero = empty == EmptyBox::Zero;
    return rule;
}

BoxValue boxValue(const platform::TypedValue& typed)
{
    return { typed.value, typed.refusal };
}

} // namespace

BoxValue decimalBox(platform::Database& db, const QString& table, const QString& column, const QString& label, const QString& text,
    EmptyBox empty, bool round)
{
    std::optional<platform::BoxColumn> declared = platform::BoxColumn::of(db, table, column);
    // A column that cannot be described is read as a plain decimal, so the text is still checked.
    if (!declared) {
        declared = platform::BoxColumn();
        declared->type = platform::BoxColumn::Type::Decimal;
    }
    QString typed = text;
    if (round && declared->type == platform::BoxColumn::Type::Decimal && declared->capacity.scale >= 0) {
        // Only surplus places are rounded: at scale 2, "1,255" becomes "1,26" and "1,2" stays as
        // typed. Text that does not parse goes on unchanged for typedValue to judge.
        if (const std::optional<Decimal> number = platform::parseNumber(text); number && number->scale() > declared->capacity.scale)
            typed = number->rounded(declared->capacity.scale).toSql().replace(u'.', u',');
    }
    return boxValue(platform::typedValue(*declared, label, typed, notNegative(empty)));
}

BoxValue wholeBox(const QString& label, const QString& text, EmptyBox empty)
{
    platform::BoxColumn whole;
    whole.type = platform::BoxColumn::Type::Integer;
    whole.bits = 32;
    return boxValue(platform::typedValue(whole, label, text, notNegative(empty)));
}

BoxValue dateBox(const QString& label, const QString& text)
{
    platform::BoxColumn date;
    date.type = platform::BoxColumn::Type::Date;
    return boxValue(platform::typedValue(date, label, text));
}

} // namespace production
