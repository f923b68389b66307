/*
 * Turns column/value pairs and lists of rows into SQL with bound parameters and runs it through
 * the connection. Written values first pass the column catalog, and a refusal is thrown as a usage
 * error before the statement carrying that value runs. Placeholders are positional, so the code
 * that writes the SQL text and the code that fills the parameter list must walk the columns in the
 * same order. The dialect decides how a new key comes back, whether parameters carry a type, and
 * whether a key generator must be moved after keys were written explicitly. Inserts and removals
 * inside a transaction are also noted by table and key.
 */
#include "platform/data/Database.h"

#include "platform/data/CommittedWrites.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/Decimal.h"

#include <algorithm>

// The row helpers of the one road to the database: values checked against their columns, then
// inserted, updated or deleted by key, many rows at once, and stored documents' bytes.
namespace platform {

namespace {

QStringList namesOf(const ColumnValues& values)
{
    QStringList names;
    names.reserve(qsizetype(values.size()));
    for (const auto& entry : values)
        names << entry.first;
    return names;
}

// Walks the pairs in the same order as valuesOf, which is what matches the nth "?" to the nth
// value. For columns a and b, the suffix " = ?" gives the SET list "a = ?, b = ?", and an empty
// suffix gives the column list of an insert.
QString joined(const ColumnValues& values, const QString& suffix, const QString& separator)
{
    QStringList parts;
    for (const auto& [column, value] : values)
        parts << sqlIdentifier(column) + suffix;
    return parts.join(separator);
}

QVariantList valuesOf(const ColumnValues& values)
{
    QVariantList list;
    for (const auto& entry : values)
        list << entry.second;
    return list;
}

// The SQL type a bound value of this kind is cast to where nothing else tells its type; empty
// when unknown (a null of no type).
QString sqlTypeOf(QMetaType type, const Dialect& dialect)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QStringLiteral("BIGINT");
    case QMetaType::Bool:
        return QStringLiteral("BOOLEAN");
    case QMetaType::Double:
        return QStringLiteral("DOUBLE PRECISION");
    case QMetaType::QString:
        return QStringLiteral("TEXT");
    case QMetaType::QDate:
        return QStringLiteral("DATE");
    case QMetaType::QTime:
        return QStringLiteral("TIME");
    case QMetaType::QDateTime:
        return QStringLiteral("TIMESTAMP");
    case QMetaType::QByteArray:
        return dialect.blobType;
    default:
        break;
    }
    // Tested apart from the switch because the id of a registered type is handed out at run time
    // and cannot be a case label.
    if (type == QMetaType::fromType<Decimal>())
        return QStringLiteral("NUMERIC");
    // A valid type with no mapping stops here instead of going out as an untyped parameter. Only
    // an invalid type, from a column with nothing but untyped nulls, reaches the empty result.
    if (type.isValid())
        throw DatabaseError::usage(QStringLiteral("Tipo de valor sem tipo SQL: %1").arg(QString::fromLatin1(type.name())));
    return {};
}

// "VALUES (?, ?), (?, ?) ..." with the parameters of one row given.
QString valuesText(const QStringList& parameters, qsizetype rows)
{
    const QString tuple = QLatin1Char('(') + parameters.join(QStringLiteral(", ")) + QLatin1Char(')');
    return QStringLiteral("VALUES ") + QStringList(rows, tuple).join(QStringLiteral(", "));
}

// An insert without columns needs the DEFAULT VALUES form, since an empty column list is not valid
// SQL on either engine. The returning clause is appended only where the dialect has one; otherwise
// insert() reads the key from the statement itself.
QString buildInsertStatement(const Dialect& dialect, const QString& table, const QString& keyColumn, const ColumnValues& values)
{
    QString sql = QStringLiteral("INSERT INTO ") + checkedIdentifier(table);
    if (values.empty())
        sql += QStringLiteral(" DEFAULT VALUES");
    else
        sql += QStringLiteral(" (") + joined(values, QString(), QStringLiteral(", ")) + QStringLiteral(") VALUES (")
            + QStringList(qsizetype(values.size()), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
    const QString key = sqlIdentifier(keyColumn);
    return dialect.insertReturning.isEmpty() ? sql : sql + dialect.insertReturning.arg(key);
}

// The data of a QStringLiteral has no allocated header, so it is not mutable, and it stays at one
// address while the program runs. That lets the address stand for the text in the cache below. A
// string on the heap could be freed and its address reused for another name. Empty strings are
// left out because they too can lack a header.
bool isLiteral(const QString& text)
{
    return !text.data_ptr().isMutable() && !text.isEmpty();
}

// One shape of insert known by the addresses of its literal names.
struct InsertShape {
    const Dialect* dialect;
    // Kept parallel to sizes: index 0 is the table, 1 the key column, and value i stands at i + 2.
    // An insert of three columns therefore has five entries in each.
    std::vector<const QChar*> names; // table, key column, then the columns
    std::vector<qsizetype> sizes;
    QString sql;
};

// The text of an insert; built once for each shape written with names that are literals in
// the code (the usual case), since a record is added again and again with the same columns.
QString insertStatementOf(const Dialect& dialect, const QString& table, const QString& keyColumn, const ColumnValues& values)
{
    if (!isLiteral(table) || !isLiteral(keyColumn)
        || !std::all_of(values.begin(), values.end(), [](const auto& entry) { return isLiteral(entry.first); }))
        return buildInsertStatement(dialect, table, keyColumn, values);
    // Compares pointers and lengths, never characters. The same name written as a literal in two
    // places may have two addresses; that costs a second entry with the same SQL, not a wrong
    // match. The dialect belongs to the shape because the end of the statement depends on it.
    const auto sameShape = [&](const InsertShape& shape) {
        if (shape.dialect != &dialect || shape.names.size() != values.size() + 2 || shape.names[0] != table.constData() || shape.sizes[0] != table.size()
            || shape.names[1] != keyColumn.constData() || shape.sizes[1] != keyColumn.size())
            return false;
        for (size_t i = 0; i < values.size(); ++i) {
            if (shape.names[i + 2] != values[i].first.constData() || shape.sizes[i + 2] != values[i].first.size())
                return false;
        }
        return true;
    };
    // Per thread, since connections of other threads insert too; a few hundred shapes at most.
    thread_local std::vector<InsertShape> shapes;
    // Repeated inserts of one shape hit this entry without a search. The bound check before its
    // use also covers the empty cache of a new thread.
    thread_local size_t lastHit = 0;
    if (lastHit < shapes.size() && sameShape(shapes[lastHit]))
        return shapes[lastHit].sql;
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (sameShape(shapes[i])) {
            lastHit = i;
            return shapes[i].sql;
        }
    }
    InsertShape shape { &dialect, {table.constData(), keyColumn.constData()}, {table.size(), keyColumn.size()},
        buildInsertStatement(dialect, table, keyColumn, values) };
    for (const auto& [column, value] : values) {
        shape.names.push_back(column.constData());
        shape.sizes.push_back(column.size());
    }
    // Drops the whole cache instead of choosing an entry to evict. Callers hold their own QString,
    // so statement texts already returned stay valid, and lastHit is set again right after the
    // push.
    if (shapes.size() >= 512)
        shapes.clear();
    shapes.push_back(std::move(shape));
    lastHit = shapes.size() - 1;
    return shapes.back().sql;
}

} // namespace

std::optional<ColumnCapacity> Database::columnCapacity(const QString& table, const QString& column)
{
    return m_catalog.capacity(table, column);
}

namespace {

// An empty result means the value is accepted. A column the catalog does not know still gets the
// one check that needs no capacity.
QString refusalOf(const ColumnCapacity* capacity, const QString& column, const QVariant& value)
{
    return capacity ? ColumnCatalog::refusal(*capacity, column, value) : ColumnCatalog::nulRefusal(column, value);
}

} // namespace

// Hands the refusal back as text instead of throwing, so the callers here decide what to do with
// it; an empty string means the value may be written.
QString Database::checkValue(const QString& table, const QString& column, const QVariant& value)
{
    return refusalOf(m_catalog.find(table, column), column, value);
}

void Database::checkValues(const QString& table, const QStringList& columns, const QVariantList& values)
{
    // The values are rows laid end to end, so the remainder finds the column: with 3 columns,
    // value 7 belongs to column 1 of the third row. The list must hold column values only, because
    // an extra one would be checked against the wrong column.
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (const QString refused = checkValue(table, columns.at(i % columns.size()), values.at(i)); !refused.isEmpty())
            throw DatabaseError::usage(refused);
    }
}

void Database::keyPastStoredKeys(const QString& table, const QString& keyColumn)
{
    if (m_dialect->keyPastStoredKeys.isEmpty())
        return;
    (void)scalar(m_dialect->keyPastStoredKeys.arg(checkedIdentifier(table), sqlIdentifier(keyColumn)), {table, keyColumn.toLower()});
}

// Only columns the catalog marks as generated have a generator to move. This must run after the
// rows are stored, since the generator is moved past the highest key found in the table.
void Database::keysPastWrittenKeys(const QString& table, const QStringList& columns)
{
    if (m_dialect->keyPastStoredKeys.isEmpty())
        return;
    for (const QString& column : columns) {
        if (const ColumnCapacity* capacity = m_catalog.find(table, column); capacity && capacity->generated)
            keyPastStoredKeys(table, column);
    }
}

// Checks each value while collecting the parameters, so nothing is sent if one is refused. The new
// key comes from the returned row or from the statement's last row id, as the dialect says, and a
// missing key is an error rather than a zero.
qint64 Database::insert(const QString& table, const QString& keyColumn, const ColumnValues& values)
{
    QString sql = insertStatementOf(*m_dialect, table, keyColumn, values);
    QVariantList params;
    params.reserve(qsizetype(values.size()));
    bool keyWritten = false;
    for (const auto& [column, value] : values) {
        const ColumnCapacity* capacity = m_catalog.find(table, column);
        if (const QString refused = refusalOf(capacity, column, value); !refused.isEmpty())
            throw DatabaseError::usage(refused);
        // Set when the caller supplies a value for a generated column, which means the generator
        // did not count that key itself.
        keyWritten = keyWritten || (capacity && capacity->generated);
        params << value;
    }
    const auto noKey = [&] {
        return DatabaseError::usage(QStringLiteral("O banco não devolveu a chave do registro incluído em %1").arg(table));
    };
    const StatementCache::Lease statement = runChecked(sql, params);
    noteWrite(*this, inTransaction());
    qint64 key = 0;
    if (m_dialect->insertReturning.isEmpty()) {
        if (statement->rowsAffected() == 0)
            throw noKey();
        key = statement->insertedRowId();
    } else {
        if (!statement->next() || statement->isNull(0))
            throw noKey();
        // The key is read before any further statement runs on the connection, such as the one
        // that moves the generator below.
        key = statement->int64(0);
    }
    if (keyWritten)
        keysPastWrittenKeys(table, namesOf(values));
    // Known before the COMMIT: after one whose answer is lost, the window shows this row once
    // the server says the COMMIT stored it.
    if (inTransaction())
        noteInsert(*this, table, key);
    return key;
}

// Splits the rows into chunks and writes each with one statement. A refusal in a later chunk comes
// after the earlier chunks were executed, so storing all rows or none depends on a transaction
// around the call.
void Database::insertRows(const QString& table, const QStringList& columns, const std::vector<QVariantList>& rows)
{
    if (columns.isEmpty() || rows.empty())
        return;
    QStringList names;
    for (const QString& column : columns)
        names << sqlIdentifier(column);
    const QString head = QStringLiteral("INSERT INTO ") + checkedIdentifier(table) + QStringLiteral(" (") + names.join(QStringLiteral(", "))
        + QStringLiteral(") ");
    const QString tuple = QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
    // SQLite binds at most 32,766 values per statement.
    const size_t perStatement = std::max<size_t>(1, std::min<size_t>(500, 30000 / size_t(columns.size())));
    for (size_t first = 0; first < rows.size(); first += perStatement) {
        const size_t count = std::min(perStatement, rows.size() - first);
        for (size_t r = first; r < first + count; ++r) {
            if (rows[r].size() != columns.size())
                throw DatabaseError::usage(QStringLiteral("Linha com %1 valores para %2 colunas em %3").arg(rows[r].size()).arg(columns.size()).arg(table));
        }
        // A value every row shares is bound once: PostgreSQL plans a statement of thousands of
        // values many times slower than the same rows with a few hundred.
        const std::optional<QStringList> parameters = count > 1 ? columnParameters(table, columns) : std::nullopt;
        // All false when there is a single row or a column's declared type is unknown, which leads
        // to the plain VALUES form below.
        std::vector<bool> shared(size_t(columns.size()), parameters.has_value());
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const QVariant& value = rows[first].at(c);
            for (size_t r = first + 1; r < first + count && shared[size_t(c)]; ++r)
                shared[size_t(c)] = rows[r].at(c).metaType() == value.metaType() && rows[r].at(c) == value;
        }
        const qsizetype sharedCount = qsizetype(std::count(shared.begin(), shared.end(), true));
        QVariantList params;
        // With nothing shared there is nothing to save, and with everything shared the inner
        // VALUES list would have no columns left.
        if (sharedCount == 0 || sharedCount == columns.size()) {
            params.reserve(qsizetype(count * size_t(columns.size())));
            for (size_t r = first; r < first + count; ++r)
                params += rows[r];
            checkValues(table, columns, params);
            execute(head + QStringLiteral("VALUES ") + QStringList(qsizetype(count), tuple).join(QStringLiteral(", ")), params);
            continue;
        }
        // Builds a select over the columns that differ. For rows (7, 1, 5) and (7, 2, 5), the
        // first and third columns are shared: the text is SELECT ?, v.column1, ? FROM (VALUES (?),
        // (?)) AS v, leaving out the casts, and the parameters are 7, 5, 1, 2.
        QStringList selected;
        QStringList listed;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            if (shared[size_t(c)]) {
                const QVariant& value = rows[first].at(c);
                if (const QString refused = checkValue(table, columns.at(c), value); !refused.isEmpty())
                    throw DatabaseError::usage(refused);
                selected << parameters->at(c);
                params << value;
            } else {
                listed << parameters->at(c);
                // Both engines name the columns of a VALUES list column1, column2 and so on. The
                // number counts only the listed columns, so it is taken after the append above.
                selected << QStringLiteral("v.column%1").arg(listed.size());
            }
        }
        // These values follow the shared ones in params because the inner VALUES list stands after
        // the select list in the text.
        for (size_t r = first; r < first + count; ++r) {
            for (qsizetype c = 0; c < columns.size(); ++c) {
                if (shared[size_t(c)])
                    continue;
                if (const QString refused = checkValue(table, columns.at(c), rows[r].at(c)); !refused.isEmpty())
                    throw DatabaseError::usage(refused);
                params << rows[r].at(c);
            }
        }
        execute(head + QStringLiteral("SELECT ") + selected.join(QStringLiteral(", ")) + QStringLiteral(" FROM (")
                + valuesText(listed, qsizetype(count)) + QStringLiteral(") AS v"),
            params);
    }
    keysPastWrittenKeys(table, columns);
}

// Gives one placeholder per column, cast to the declared type where the dialect asks for it. A
// single column without a known type makes the whole result empty, and the callers then fall back
// to a form that does not need declared types.
std::optional<QStringList> Database::columnParameters(const QString& table, const QStringList& columns)
{
    QStringList parameters;
    for (const QString& column : columns) {
        if (m_dialect->typedParameter.isEmpty()) {
            parameters << QStringLiteral("?");
            continue;
        }
        const std::optional<ColumnCapacity> capacity = m_catalog.capacity(table, column);
        if (!capacity || capacity->declared.isEmpty())
            return std::nullopt;
        parameters << m_dialect->typedParameter.arg(capacity->declared);
    }
    return parameters;
}

// Takes each column's cast from its first value that has a type: a column holding an untyped null
// and then an integer is cast to BIGINT in every row. If all its values are untyped nulls, a bare
// "?" is used.
QString Database::valuesList(const std::vector<QVariantList>& rows) const
{
    if (rows.empty())
        return {};
    const qsizetype width = rows.front().size();
    QStringList parameters;
    for (qsizetype column = 0; column < width; ++column) {
        QMetaType type;
        for (const QVariantList& row : rows) {
            if (row.size() != width)
                throw DatabaseError::usage(QStringLiteral("Linhas de tamanhos diferentes numa lista de valores"));
            if (row.at(column).isValid()) {
                type = row.at(column).metaType();
                break;
            }
        }
        const QString name = sqlTypeOf(type, *m_dialect);
        parameters << (name.isEmpty() || m_dialect->typedParameter.isEmpty() ? QStringLiteral("?") : m_dialect->typedParameter.arg(name));
    }
    const QString tuple = QLatin1Char('(') + parameters.join(QStringLiteral(", ")) + QLatin1Char(')');
    return QStringLiteral("VALUES ") + QStringList(qsizetype(rows.size()), tuple).join(QStringLiteral(", "));
}

// Each row holds the key first and then the values in the order of columns. For columns name and
// price the statement sets name = v.column2 and price = v.column3 where the key equals v.column1.
// A key should stand only once in rows, since SQL does not settle which of two source rows wins
// within one statement. Keys that match no row add nothing to the returned count.
int Database::updateRows(const QString& table, const QString& keyColumn, const QStringList& columns,
    const std::vector<QVariantList>& rows)
{
    if (columns.isEmpty() || rows.empty())
        return 0;
    QStringList assignments;
    // Counting starts at 2 because column1 is the key.
    for (qsizetype i = 0; i < columns.size(); ++i)
        assignments << sqlIdentifier(columns.at(i)) + QStringLiteral(" = v.column%1").arg(i + 2);
    const QString head = QStringLiteral("UPDATE ") + checkedIdentifier(table) + QStringLiteral(" SET ")
        + assignments.join(QStringLiteral(", ")) + QStringLiteral(" FROM (");
    const QString tail = QStringLiteral(") AS v WHERE ") + table + QLatin1Char('.') + sqlIdentifier(keyColumn)
        + QStringLiteral(" = v.column1");
    // The extra one counts the key, which is bound with every row.
    const size_t perStatement = std::max<size_t>(1, std::min<size_t>(500, 30000 / size_t(columns.size() + 1)));
    // Each value bound as its column is declared, or else as its own type says.
    const std::optional<QStringList> parameters = columnParameters(table, QStringList { keyColumn } + columns);
    int changed = 0;
    for (size_t first = 0; first < rows.size(); first += perStatement) {
        const std::vector<QVariantList> chunk(rows.begin() + qsizetype(first),
            rows.begin() + qsizetype(std::min(rows.size(), first + perStatement)));
        QVariantList params;
        params.reserve(qsizetype(chunk.size()) * (columns.size() + 1));
        for (const QVariantList& row : chunk) {
            if (row.size() != columns.size() + 1)
                throw DatabaseError::usage(QStringLiteral("Linha com %1 valores para a chave e %2 colunas em %3").arg(row.size()).arg(columns.size()).arg(table));
            for (qsizetype i = 0; i < columns.size(); ++i) {
                // The offset skips the key at position 0, which is not a value to be written.
                if (const QString refused = checkValue(table, columns.at(i), row.at(i + 1)); !refused.isEmpty())
                    throw DatabaseError::usage(refused);
            }
            params += row;
        }
        changed += execute(head + (parameters ? valuesText(*parameters, qsizetype(chunk.size())) : valuesList(chunk)) + tail, params);
    }
    return changed;
}

int Database::update(const QString& table, const QString& keyColumn, qint64 key, const ColumnValues& values)
{
    // A SET clause cannot be empty, so no statement is run and no row is reported as changed.
    if (values.empty())
        return 0;
    const QString sql = QStringLiteral("UPDATE ") + checkedIdentifier(table) + QStringLiteral(" SET ")
        + joined(values, QStringLiteral(" = ?"), QStringLiteral(", ")) + QStringLiteral(" WHERE ")
        + sqlIdentifier(keyColumn) + QStringLiteral(" = ?");
    QVariantList params = valuesOf(values);
    // Must come before the key is appended: checkValues pairs values with columns by position and
    // would check the key against the first column.
    checkValues(table, namesOf(values), params);
    params << key;
    return execute(sql, params);
}

int Database::remove(const QString& table, const QString& keyColumn, qint64 key)
{
    const int removed = execute(QStringLiteral("DELETE FROM ") + checkedIdentifier(table) + QStringLiteral(" WHERE ")
            + sqlIdentifier(keyColumn) + QStringLiteral(" = ?"),
        {key});
    // A key that matched no row is not noted, so a delete of an absent row leaves no trace of a
    // removal.
    if (removed > 0 && inTransaction())
        noteRemoval(*this, table, key);
    return removed;
}

// An empty optional means that no row has this key.
std::optional<QByteArray> Database::readBlob(const QString& table, const QString& column, const QString& keyColumn, qint64 key)
{
    const std::optional<Row> row = selectOne(QStringLiteral("SELECT ") + sqlIdentifier(column) + QStringLiteral(" FROM ")
            + checkedIdentifier(table) + QStringLiteral(" WHERE ") + sqlIdentifier(keyColumn) + QStringLiteral(" = ?"),
        {key});
    if (!row)
        return std::nullopt;
    return row->blob(column);
}

void Database::writeBlob(const QString& table, const QString& column, const QString& keyColumn, qint64 key, const QByteArray& bytes)
{
    // Goes through update(), so the bytes get the same column check as other values. Both engines
    // count a matched row even when the stored bytes are already equal, so a count other than 1
    // here means the key was not found.
    if (update(table, keyColumn, key, {{column, bytes}}) != 1)
        throw DatabaseError::usage(QStringLiteral("Registro %1 não encontrado em %2").arg(key).arg(table));
}

} // namespace platform
