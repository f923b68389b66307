/*
 * Turns the text typed in a box into a value its database column can hold, or into a sentence that
 * tells the clerk why not, and turns stored values back into box text. BoxColumn describes the
 * column, from its declared type and the catalogue's capacity; typedValue() picks the number, date
 * or text check by that type and applies the BoxRule. TypedBoxes does this for a whole form over
 * one table: it looks each column up once and keeps the first refusal. Its callers can thus read
 * every box and call throwIfRefused() at the end.
 */
#include "platform/data/TypedValue.h"

#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

using Type = BoxColumn::Type;

// A refusal carries a null value, so the accessors of a refused TypedValue give their empty
// results.
TypedValue refused(QString refusal)
{
    return {QVariant(), std::move(refusal)};
}

QString integerRangeRefusal(const BoxColumn& column, const QString& caption, const Decimal& number)
{
    // A width outside 1 to 63 is treated as 64 bits, which takes its limit from numeric_limits
    // because shifting a signed 1 by 63 places does not give that maximum. For 16 bits: (1 << 15)
    // - 1 = 32767, and the least is -32767 - 1 = -32768.
    const int bits = column.bits > 0 && column.bits < 64 ? column.bits : 64;
    const Decimal most = Decimal::fromInt(bits == 64 ? std::numeric_limits<qint64>::max() : (qint64(1) << (bits - 1)) - 1);
    const Decimal least = -most - Decimal::fromInt(1);
    if (number > most || number < least)
        return QStringLiteral("%1: informe um número inteiro de %2 a %3.").arg(caption, least.toSql(), most.toSql());
    return {};
}

QString notANumber(const QString& caption)
{
    return QStringLiteral("O valor informado em %1 não é um número (use só algarismos, com vírgula antes dos decimais).").arg(caption);
}

// A text of digits alone, no more than `most` of them: a series is carried as it is typed.
QString digitsRefusal(const QString& caption, const QString& text, int most)
{
    // Compared with 0 to 9 directly, since QChar::isDigit would also accept the digits of other
    // scripts.
    if (!std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return notANumber(caption);
    // A text capacity made up for this check, so that a series that is too long is refused by the
    // same routine as any other text.
    ColumnCapacity digits;
    digits.kind = ColumnCapacity::Kind::Text;
    digits.length = most;
    return ColumnCatalog::refusal(digits, caption, text);
}

TypedValue numberValue(const BoxColumn& column, const QString& caption, const QString& text, const BoxRule& rule)
{
    // A blank box has three ways out: refused when required, a null value when not, or, with
    // emptyIsZero, on to parseNumber and the remaining checks like typed text.
    if (text.trimmed().isEmpty()) {
        if (rule.required)
            return refused(QStringLiteral("Informe %1.").arg(caption));
        if (!rule.emptyIsZero)
            return {};
    }
    const std::optional<Decimal> number = parseNumber(text);
    if (!number)
        return refused(notANumber(caption));
    if (rule.sign != BoxRule::Sign::Any && number->isNegative())
        return refused(QStringLiteral("%1: o valor não pode ser negativo.").arg(caption));
    if (rule.sign == BoxRule::Sign::Positive && number->isZero())
        return refused(QStringLiteral("%1: o valor deve ser maior que zero.").arg(caption));
    if (column.type == Type::Integer) {
        // A fraction is refused, not rounded away: 2.5 differs from its rounded value.
        if (number->rounded(0) != *number)
            return refused(QStringLiteral("%1: informe um número inteiro.").arg(caption));
        // Must come before the conversion to qint64 below, because QString::toLongLong gives 0 for
        // a number out of its range.
        if (QString range = integerRangeRefusal(column, caption, *number); !range.isEmpty())
            return refused(std::move(range));
    } else if (QString unfit = ColumnCatalog::refusal(column.capacity, caption, QVariant::fromValue(*number)); !unfit.isEmpty()) {
        return refused(std::move(unfit));
    }
    // Both limits are inclusive and come after the column's own. The sentence names the limits
    // that exist: with least 1 and most 100, 150 is told the whole interval; with most alone, only
    // the 100.
    if ((rule.least && *number < *rule.least) || (rule.most && *number > *rule.most)) {
        if (rule.least && rule.most)
            return refused(QStringLiteral("%1: o valor deve estar entre %2 e %3.").arg(caption, formatPlainNumber(*rule.least), formatPlainNumber(*rule.most)));
        if (rule.most)
            return refused(QStringLiteral("%1: o valor não pode passar de %2.").arg(caption, formatPlainNumber(*rule.most)));
        return refused(QStringLiteral("%1: o valor não pode ser menor que %2.").arg(caption, formatPlainNumber(*rule.least)));
    }
    if (column.type == Type::Integer)
        return {QVariant(number->toSql().toLongLong()), {}};
    return {QVariant::fromValue(column.capacity.scale > 0 ? number->withScale(column.capacity.scale) : *number), {}};
}

TypedValue dateValue(const QString& caption, const QString& text, const BoxRule& rule)
{
    if (text.trimmed().isEmpty()) {
        if (rule.required)
            return refused(QStringLiteral("Informe a data em %1.").arg(caption));
        return {};
    }
    const std::optional<QDate> date = parseCalendarDate(text);
    if (!date)
        return refused(QStringLiteral("A data informada em %1 não é válida (use dd/mm/aaaa).").arg(caption));
    // The text has already been read as a calendar date, so a failure here is told as a date too
    // early, not as a malformed one.
    if (!parseDate(text))
        return refused(QStringLiteral("A data informada em %1 é anterior a 01/01/1900.").arg(caption));
    return {QVariant(*date), {}};
}

TypedValue textValue(const BoxColumn& column, const QString& caption, const QString& text, const BoxRule& rule)
{
    // Not trimmed, unlike the blank test for numbers and dates: spaces are part of a text and are
    // kept as typed.
    if (text.isEmpty()) {
        if (rule.required)
            return refused(QStringLiteral("Informe %1.").arg(caption));
        return {};
    }
    if (QString unfit = ColumnCatalog::refusal(column.capacity, caption, text); !unfit.isEmpty())
        return refused(std::move(unfit));
    if (rule.digits > 0) {
        if (QString unfit = digitsRefusal(caption, text, rule.digits); !unfit.isEmpty())
            return refused(std::move(unfit));
    }
    return {QVariant(text), {}};
}

} // namespace

// The accessors don't tell an empty box from a zero: a null value gives a default Decimal here and
// 0 in whole(). Where the difference matters, look at the value itself.
Decimal TypedValue::decimal() const
{
    return Decimal::fromVariant(value).value_or(Decimal());
}

qint64 TypedValue::whole() const
{
    return value.isNull() ? 0 : value.toLongLong();
}

QDate TypedValue::date() const
{
    return value.toDate();
}

QString TypedValue::text() const
{
    return value.isNull() ? QString() : value.toString();
}

BoxColumn BoxColumn::fromDeclaredType(const QString& declared)
{
    BoxColumn column;
    // The parsed capacity settles texts and decimals; the other types are matched by their exact
    // name, trimmed and in capitals, so " int4 " becomes a 32-bit integer. A type not listed keeps
    // the one BoxColumn starts with.
    column.capacity = ColumnCatalog::parseDeclaredType(declared);
    const QString type = declared.trimmed().toUpper();
    if (column.capacity.kind == ColumnCapacity::Kind::Text) {
        column.type = Type::Text;
    } else if (column.capacity.kind == ColumnCapacity::Kind::Decimal) {
        column.type = Type::Decimal;
    } else if (type == QLatin1String("SMALLINT") || type == QLatin1String("INT2")) {
        column.type = Type::Integer;
        column.bits = 16;
    } else if (type == QLatin1String("INTEGER") || type == QLatin1String("INT") || type == QLatin1String("INT4")) {
        column.type = Type::Integer;
        column.bits = 32;
    } else if (type == QLatin1String("BIGINT") || type == QLatin1String("INT8")) {
        column.type = Type::Integer;
        column.bits = 64;
    } else if (type == QLatin1String("DATE")) {
        column.type = Type::Date;
    }
    return column;
}

// Gives nothing when the catalogue has no capacity for the column; declared() turns that into a
// usage error.
std::optional<BoxColumn> BoxColumn::of(Database& db, const QString& table, const QString& column)
{
    // The connection's catalogue, which also bounds an indexed text in bytes.
    const std::optional<ColumnCapacity> capacity = db.columnCapacity(table, column);
    if (!capacity)
        return std::nullopt;
    BoxColumn declared = fromDeclaredType(capacity->declared);
    // The catalogue's capacity replaces the one parsed from the type's text, which lacks the
    // limits that come from indexes.
    declared.capacity = *capacity;
    return declared;
}

TypedValue typedValue(const BoxColumn& column, const QString& caption, const QString& text, const BoxRule& rule)
{
    switch (column.type) {
    case Type::Decimal:
    case Type::Integer:
        return numberValue(column, caption, text, rule);
    case Type::Date:
        return dateValue(caption, text, rule);
    // A column of a type not handled here goes through the text check, so its value stays a
    // string.
    case Type::Text:
    case Type::Other:
        break;
    }
    return textValue(column, caption, text, rule);
}

BoxColumn BoxColumn::declared(Database& db, const QString& table, const QString& column)
{
    const std::optional<BoxColumn> found = of(db, table, column);
    if (!found)
        throw DatabaseError::usage(QStringLiteral("Coluna %1 não declarada em %2").arg(column, table));
    return *found;
}

TypedValue typedValue(Database& db, const QString& table, const QString& column, const QString& caption, const QString& text, const BoxRule& rule)
{
    // Looks the column up on every call; TypedBoxes keeps what it found and suits a form with
    // several boxes.
    return typedValue(BoxColumn::declared(db, table, column), caption, text, rule);
}

QString boxText(const BoxColumn& column, const QVariant& stored)
{
    if (stored.isNull())
        return {};
    switch (column.type) {
    case Type::Decimal:
    case Type::Integer: {
        const std::optional<Decimal> number = Decimal::fromVariant(stored);
        // A stored value that can't be read as a number is shown as it is, not hidden behind an
        // empty box.
        if (!number)
            return stored.toString();
        if (column.type == Type::Integer)
            return number->rounded(0).toSql();
        // Every place the column keeps that holds a digit, and at least two (or the column's).
        const int scale = column.capacity.scale > 0 ? std::min(column.capacity.scale, Decimal::kMaxScale) : number->scale();
        QString text = number->rounded(scale).toSql();
        // Two decimals stay, or one where the scale is 1. With scale 4, a text of 12.3450 becomes
        // 12,345 and one of 12.5000 stops at 12,50.
        const int least = std::min(scale, 2);
        // Without a point there is nothing to trim: the loop would eat the zeros of a whole number
        // and make 1000 into 10.
        if (const qsizetype point = text.indexOf(QLatin1Char('.')); point >= 0) {
            while (text.size() - point - 1 > least && text.endsWith(QLatin1Char('0')))
                text.chop(1);
            // With no decimals to keep, the loop can remove them all, and the point must follow.
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
        return text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    case Type::Date:
        return formatDate(stored.toDate());
    case Type::Text:
    case Type::Other:
        break;
    }
    return stored.toString();
}

QString boxText(Database& db, const QString& table, const QString& column, const QVariant& stored)
{
    return boxText(BoxColumn::declared(db, table, column), stored);
}

QString overflowRefusal(const QString& caption)
{
    return QStringLiteral("O valor informado em %1 é grande demais para o cálculo.").arg(caption);
}

TypedBoxes::TypedBoxes(Database& db, QString table)
    : m_db(db)
    , m_table(std::move(table))
{
}

// The lookup is kept for the life of this object, so a later change to the schema goes unnoticed.
// An undeclared column throws before anything is stored.
const BoxColumn& TypedBoxes::column(const QString& name)
{
    auto found = m_columns.constFind(name);
    if (found == m_columns.constEnd())
        found = m_columns.insert(name, BoxColumn::declared(m_db, m_table, name));
    return *found;
}

TypedValue TypedBoxes::check(const QString& column, const QString& caption, const QString& text, const BoxRule& rule)
{
    TypedValue value = typedValue(this->column(column), caption, text, rule);
    if (!value.ok()) {
        // Only the first refusal is kept, and reading goes on. The value is cleared so that
        // decimal(), whole(), date() and text() return their empty results; these must not be
        // stored until throwIfRefused() has passed.
        if (m_refusal.isEmpty())
            m_refusal = value.refusal;
        value.value = QVariant();
    }
    return value;
}

Decimal TypedBoxes::decimal(const QString& column, const QString& caption, const QString& text, const BoxRule& rule)
{
    return check(column, caption, text, rule).decimal();
}

qint64 TypedBoxes::whole(const QString& column, const QString& caption, const QString& text, const BoxRule& rule)
{
    return check(column, caption, text, rule).whole();
}

QDate TypedBoxes::date(const QString& column, const QString& caption, const QString& text, const BoxRule& rule)
{
    return check(column, caption, text, rule).date();
}

QString TypedBoxes::text(const QString& column, const QString& caption, const QString& text)
{
    return check(column, caption, text).text();
}

// For a value the program computed, so only the column's capacity is checked, with no BoxRule. An
// empty answer from the catalogue means it fits, and refuse() then changes nothing.
void TypedBoxes::fit(const QString& column, const QString& caption, const Decimal& computed)
{
    refuse(ColumnCatalog::refusal(this->column(column).capacity, caption, QVariant::fromValue(computed)));
}

void TypedBoxes::refuse(const QString& refusal)
{
    if (m_refusal.isEmpty())
        m_refusal = refusal;
}

// The sum runs inside the try, so an overflow_error thrown while adding becomes a refusal for the
// clerk; other exceptions go on to the caller. Each total is checked against its column before it
// is collected.
std::optional<ColumnValues> TypedBoxes::sumLines(const QString& overflowCaption, const std::function<std::vector<ComputedBox>()>& sum)
{
    ColumnValues totals;
    try {
        for (const ComputedBox& total : sum()) {
            fit(total.column, total.caption, total.value);
            totals.emplace_back(total.column, QVariant::fromValue(total.value));
        }
    } catch (const std::overflow_error&) {
        refuse(overflowRefusal(overflowCaption));
    }
    // Totals gathered before a refusal are dropped, so the caller gets the complete set or none.
    if (!ok())
        return std::nullopt;
    return totals;
}

// Call it once the boxes and totals have been read and before anything is written.
void TypedBoxes::throwIfRefused() const
{
    if (!m_refusal.isEmpty())
        throw TypedValueRefusal(m_refusal);
}

} // namespace platform
