/*
 * Learns what a table's columns can hold and tells whether a value fits. The first lookup of a
 * table reads its declared types, parses them and shares out the bytes of its indexes; later
 * lookups are answered from hashes, and those by literal names from a list in front of them.
 * refusal takes the capacity found and returns a message for the user in Portuguese, or an empty
 * text when it has no objection.
 */
#include "platform/data/ColumnCatalog.h"

#include "platform/data/Database.h"
#include "platform/text/Decimal.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {

// The numbers inside the parentheses of a declared type: "NUMERIC(18,2)" gives {18, 2}.
QList<int> typeArguments(const QString& type)
{
    QList<int> numbers;
    const qsizetype open = type.indexOf(QLatin1Char('('));
    const qsizetype close = type.indexOf(QLatin1Char(')'), open);
    if (open < 0 || close < 0)
        return numbers;
    // A part that is no number is skipped: "VARCHAR(MAX)" gives an empty list, which
    // parseDeclaredType turns into length 0, no limit.
    for (const QString& part : type.mid(open + 1, close - open - 1).split(QLatin1Char(','))) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (ok)
            numbers << n;
    }
    return numbers;
}

// Characters as the engines count them: a pair of UTF-16 surrogates is one.
qsizetype characterCount(const QString& text)
{
    qsizetype count = text.size();
    for (const QChar c : text) {
        if (c.isLowSurrogate())
            --count;
    }
    return count;
}

// The power must not pass 18: 10^18 is the last that fits in a qint64. refusal tests for this
// before calling.
qint64 tenTo(int power)
{
    qint64 value = 1;
    while (power-- > 0)
        value *= 10;
    return value;
}

QString shown(const QString& sqlNumber)
{
    QString text = sqlNumber;
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

ColumnCatalog::ColumnCatalog(Database& db)
    : m_db(db)
{
}

// The kind is told by how the type starts, so "CHARACTER VARYING(50)" is a text of 50 too, and
// "NUMERIC(10)" gets scale 0. Other types keep the kind a new ColumnCapacity has.
ColumnCapacity ColumnCatalog::parseDeclaredType(const QString& declared)
{
    const QString type = declared.trimmed().toUpper();
    const QList<int> arguments = typeArguments(type);
    ColumnCapacity capacity;
    capacity.declared = type;
    if (type.startsWith(QLatin1String("VARCHAR")) || type.startsWith(QLatin1String("CHAR")) || type.startsWith(QLatin1String("NVARCHAR"))
        || type.startsWith(QLatin1String("TEXT"))) {
        capacity.kind = ColumnCapacity::Kind::Text;
        capacity.length = arguments.isEmpty() ? 0 : arguments.first();
    } else if (type.startsWith(QLatin1String("NUMERIC")) || type.startsWith(QLatin1String("DECIMAL"))) {
        capacity.kind = ColumnCapacity::Kind::Decimal;
        capacity.precision = arguments.value(0, 0);
        capacity.scale = arguments.value(1, 0);
    }
    return capacity;
}

// Sets bytes on texts that share an index, so that together they stay within kIndexEntryBytes even
// when every character takes four bytes. Were that limit 1000, texts of 50, 300 and 500 characters
// would go like this: the first needs at most 200, under its even share of 333, and keeps it; 1200
// is over half of the 800 left, so the other two split that by length into 300 and 500 bytes.
void ColumnCatalog::boundIndexedTexts(QHash<QString, ColumnCapacity>& columns, const QHash<QString, QStringList>& indexes)
{
    // The bounded texts of each index.
    QHash<QString, QStringList> members;
    for (auto in = indexes.cbegin(); in != indexes.cend(); ++in) {
        const ColumnCapacity capacity = columns.value(in.key());
        // Texts without a length are left out, which also keeps lengths from being zero in the
        // division below.
        if (capacity.kind != ColumnCapacity::Kind::Text || capacity.length <= 0)
            continue;
        for (const QString& index : in.value())
            members[index] << in.key();
    }
    // Four bytes is the most one character takes in UTF-8.
    const auto worst = [&columns](const QString& column) { return qint64(columns.value(column).length) * 4; };
    QHash<QString, qint64> most;
    for (QStringList& texts : members) {
        // The shortest texts keep all their characters can take while that is no more than
        // an even share of what is left; the others share the rest by their lengths.
        std::sort(texts.begin(), texts.end(), [&](const QString& a, const QString& b) { return worst(a) < worst(b); });
        qint64 left = kIndexEntryBytes;
        qsizetype i = 0;
        for (; i < texts.size() && worst(texts.at(i)) <= left / (texts.size() - i); ++i)
            left -= worst(texts.at(i));
        qint64 lengths = 0;
        for (qsizetype j = i; j < texts.size(); ++j)
            lengths += columns.value(texts.at(j)).length;
        for (qsizetype j = i; j < texts.size(); ++j) {
            const qint64 share = left * columns.value(texts.at(j)).length / lengths;
            const auto known = most.constFind(texts.at(j));
            // A column in several indexes must fit the tightest of them, so the smallest share
            // wins.
            most.insert(texts.at(j), known == most.cend() ? share : std::min(*known, share));
        }
    }
    for (auto bound = most.cbegin(); bound != most.cend(); ++bound)
        columns[bound.key()].bytes = int(bound.value());
}

// Tables and columns are found by the name as written and, the first time, by its upper
// case; the spelling found is remembered, so that the next lookup costs one hash.
ColumnCatalog::Columns& ColumnCatalog::columnsOf(const QString& table)
{
    if (m_lastColumns && table == m_lastTable)
        return *m_lastColumns;
    auto found = m_tables.find(table);
    if (found != m_tables.end()) {
        m_lastTable = table;
        m_lastColumns = &*found;
        return *found;
    }
    const QString key = table.toUpper();
    found = m_tables.find(key);
    if (found == m_tables.end()) {
        Columns columns;
        QHash<QString, QStringList> indexes;
        // Each dialect's query must give name, declared type, comma-separated index names and the
        // generated flag, in that order.
        Query query = m_db.select(m_db.dialect().columnTypesQuery, {key});
        while (query.next()) {
            const QString name = query.textAt(0).toUpper();
            ColumnCapacity capacity = parseDeclaredType(query.textAt(1));
            capacity.generated = query.flagAt(3);
            columns.insert(name, std::move(capacity));
            if (const QString in = query.textAt(2); !in.isEmpty())
                indexes.insert(name, in.split(QLatin1Char(',')));
        }
        boundIndexedTexts(columns, indexes);
        found = m_tables.insert(key, std::move(columns));
    }
    if (key != table)
        found = m_tables.insert(table, *found);
    // Taken after the insertions, which may move the hash's entries and leave an earlier pointer
    // dangling.
    m_lastTable = table;
    m_lastColumns = &*found;
    return *found;
}

std::optional<ColumnCapacity> ColumnCatalog::capacity(const QString& table, const QString& column)
{
    const ColumnCapacity* found = find(table, column);
    return found ? std::optional<ColumnCapacity>(*found) : std::nullopt;
}

// Finds a column's capacity, or null for one the table lacks. Use the pointer before the next
// lookup, which may clear or grow m_known or the hashes it points into.
const ColumnCapacity* ColumnCatalog::find(const QString& table, const QString& column)
{
    // A string literal's text has no allocated header and stays at one address, so address and
    // size can stand for the name without reading it.
    const bool literal = !table.isEmpty() && !column.isEmpty() && !table.data_ptr().isMutable() && !column.data_ptr().isMutable();
    if (literal) {
        const size_t count = m_known.size();
        // The search starts after the last hit and wraps round, so columns asked for again in the
        // same order are each found at the first probe.
        for (size_t probe = 0, at = m_nextProbe; probe < count; ++probe, at = at + 1 == count ? 0 : at + 1) {
            const Known& known = m_known[at];
            if (known.column == column.constData() && known.columnSize == column.size() && known.table == table.constData()
                && known.tableSize == table.size()) {
                m_nextProbe = at + 1 == count ? 0 : at + 1;
                return known.capacity ? &*known.capacity : nullptr;
            }
        }
    }
    const ColumnCapacity* found = lookUp(table, column);
    if (!literal)
        return found;
    if (m_known.size() >= 1024)
        m_known.clear();
    // An unknown column is remembered too, as an empty capacity, and the next lookup answers null
    // without the hashes.
    m_known.push_back({table.constData(), table.size(), column.constData(), column.size(),
        found ? std::optional<ColumnCapacity>(*found) : std::nullopt});
    m_nextProbe = 0;
    return m_known.back().capacity ? &*m_known.back().capacity : nullptr;
}

const ColumnCapacity* ColumnCatalog::lookUp(const QString& table, const QString& column)
{
    Columns& columns = columnsOf(table);
    auto found = columns.constFind(column);
    if (found != columns.constEnd())
        return &*found;
    found = columns.constFind(column.toUpper());
    if (found == columns.constEnd())
        return nullptr;
    // Copied first, because the insertion may move the entry that found points to.
    const ColumnCapacity capacity = *found;
    return &*columns.insert(column, capacity);
}

QString ColumnCatalog::nulRefusal(const QString& column, const QVariant& value)
{
    if (value.typeId() != QMetaType::QString || !static_cast<const QString*>(value.constData())->contains(QChar(u'\0')))
        return {};
    if (column.isEmpty())
        return QStringLiteral("Um texto informado contém o caractere nulo (código 0), que o banco de dados não aceita.");
    return QStringLiteral("O texto de %1 contém o caractere nulo (código 0), que o banco de dados não aceita.").arg(column);
}

// A null character is refused for every kind of column and null values pass; then texts are
// measured in characters and bytes, decimals in places, integer digits and significant digits. The
// first failure gives the message.
QString ColumnCatalog::refusal(const ColumnCapacity& capacity, const QString& column, const QVariant& value)
{
    if (QString nul = nulRefusal(column, value); !nul.isEmpty())
        return nul;
    if (value.isNull())
        return {};
    if (capacity.kind == ColumnCapacity::Kind::Text && capacity.length > 0 && value.typeId() == QMetaType::QString) {
        const QString& text = *static_cast<const QString*>(value.constData());
        // No more characters than UTF-16 units: most texts need no count.
        const qsizetype length = text.size() > capacity.length ? characterCount(text) : text.size();
        if (length > capacity.length)
            return QStringLiteral("O texto de %1 tem %2 caracteres; o campo aceita no máximo %3.").arg(column).arg(length).arg(capacity.length);
        // One UTF-16 unit takes at most three bytes of UTF-8 (a surrogate pair, four).
        if (capacity.bytes > 0 && text.size() * 3 > capacity.bytes) {
            // Only encoding gives the true size: "ação" has 4 characters but 6 bytes.
            const qsizetype bytes = text.toUtf8().size();
            if (bytes > capacity.bytes)
                return QStringLiteral("O texto de %1 ocupa %2 bytes; o campo aceita no máximo %3 (letras acentuadas, símbolos e "
                                      "letras de outros alfabetos ocupam de 2 a 4 bytes cada).")
                    .arg(column)
                    .arg(bytes)
                    .arg(capacity.bytes);
        }
        return {};
    }
    if (capacity.kind != ColumnCapacity::Kind::Decimal)
        return {};
    const std::optional<Decimal> number = Decimal::fromVariant(value);
    if (!number)
        return {};
    // Most values are well inside the column: no places beyond its scale, and fewer integer
    // digits than both the column and the 15 exact digits leave.
    const int integerDigits = std::min(capacity.precision > 0 ? capacity.precision - capacity.scale : kExactDigits, kExactDigits - capacity.scale);
    // A value so long that bringing it to the column's scale leaves 128 bits does not fit
    // either: the digits below tell why.
    try {
        // For NUMERIC(18,2) integerDigits is min(16, 13) = 13: below 10^13 and with two places a
        // value has at most 15 digits, so none of the tests below could refuse it.
        if (capacity.scale >= 0 && capacity.scale <= Decimal::kMaxScale && integerDigits > 0 && integerDigits <= 18
            && number->rounded(capacity.scale) == *number && number->abs() < Decimal::fromUnscaled(tenTo(integerDigits), 0))
            return {};
    } catch (const std::overflow_error&) {
    }
    // The limits are counted on the number's text, without its sign and outer zeros: 0.05 leaves
    // no integer digits and fits NUMERIC(2,2), and 1.50 has one decimal place.
    const QString sql = number->toSql();
    const QString digits = sql.startsWith(QLatin1Char('-')) ? sql.mid(1) : sql;
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString integerPart = point < 0 ? digits : digits.left(point);
    QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    while (integerPart.startsWith(QLatin1Char('0')))
        integerPart.remove(0, 1);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString significant = integerPart + fraction;
    while (significant.startsWith(QLatin1Char('0')))
        significant.remove(0, 1);
    while (significant.endsWith(QLatin1Char('0')))
        significant.chop(1);
    if (capacity.scale >= 0 && fraction.size() > capacity.scale) {
        if (capacity.scale == 0)
            return QStringLiteral("O valor %1 de %2 deve ser um número inteiro.").arg(shown(sql), column);
        return QStringLiteral("O valor %1 de %2 tem mais casas decimais do que as %3 do campo.").arg(shown(sql), column).arg(capacity.scale);
    }
    if (capacity.precision > 0 && integerPart.size() > capacity.precision - capacity.scale)
        return QStringLiteral("O valor %1 de %2 não cabe no campo, que aceita até %3 algarismos antes da vírgula.")
            .arg(shown(sql), column)
            .arg(capacity.precision - capacity.scale);
    // A value may fit the column and still fail here: 1234567890123456 has the 16 integer digits
    // NUMERIC(18,2) allows, but all 16 are significant.
    if (significant.size() > kExactDigits)
        return QStringLiteral("O valor %1 de %2 tem %3 algarismos significativos; o banco de dados guarda exatamente no máximo %4.")
            .arg(shown(sql), column)
            .arg(significant.size())
            .arg(kExactDigits);
    // Also reached by values the quick test passed over, such as 10000000000000 in NUMERIC(18,2):
    // 14 integer digits, one of them significant.
    return {};
}

} // namespace platform
