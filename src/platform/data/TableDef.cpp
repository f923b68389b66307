/*
 * Builds the description of one database table through chained calls. Each typed column method
 * fills a ColumnDef and hands it to add(), the one place where a column enters m_columns. The
 * index methods look their columns up in that list before recording an IndexDef, so columns must
 * be declared ahead of the indexes over them. defaultValue() and notNull() change whichever column
 * came last, so their place in the chain matters too. A repeated column, or an index over an
 * undeclared one, throws a usage error.
 */
#include "platform/data/TableDef.h"

#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"

#include <QCryptographicHash>

namespace platform {

TableDef::TableDef(QString name)
    : m_name(std::move(name))
{
    // The member is checked, not the parameter, which the initializer has already moved from.
    checkedIdentifier(m_name);
}

namespace {
ColumnDef columnOf(const QString& name, ColumnKind kind)
{
    ColumnDef column;
    column.name = name;
    column.kind = kind;
    return column;
}
} // namespace

TableDef& TableDef::add(ColumnDef column)
{
    // Both checks come before the push, so a refused column leaves the table as it was. The lookup
    // ignores case: after Valor, VALOR counts as a duplicate.
    checkedColumnName(column.name);
    if (this->column(column.name))
        throw DatabaseError::usage(QStringLiteral("Coluna %1 declarada duas vezes em %2").arg(column.name, m_name));
    m_columns.push_back(std::move(column));
    return *this;
}

TableDef& TableDef::key(const QString& column)
{
    return add(columnOf(column, ColumnKind::Key));
}

TableDef& TableDef::id(const QString& column)
{
    return add(columnOf(column, ColumnKind::Id));
}

TableDef& TableDef::id(const QString& column, const QString& table, const QString& tableKey)
{
    ColumnDef def = columnOf(column, ColumnKind::Id);
    // The referenced table and key are checked as names only; whether they exist can't be known
    // from this object.
    def.referencedTable = checkedIdentifier(table);
    def.referencedColumn = checkedIdentifier(tableKey);
    return add(std::move(def));
}

TableDef& TableDef::integer(const QString& column)
{
    return add(columnOf(column, ColumnKind::Integer));
}

TableDef& TableDef::flag(const QString& column, bool initial)
{
    ColumnDef def = columnOf(column, ColumnKind::Boolean);
    def.defaultSql = initial ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    def.notNull = true;
    return add(std::move(def));
}

TableDef& TableDef::text(const QString& column, int length)
{
    ColumnDef def = columnOf(column, ColumnKind::Text);
    def.length = length;
    return add(std::move(def));
}

TableDef& TableDef::memo(const QString& column)
{
    return add(columnOf(column, ColumnKind::Memo));
}

TableDef& TableDef::decimal(const QString& column, int precision, int scale)
{
    ColumnDef def = columnOf(column, ColumnKind::Decimal);
    def.precision = precision;
    def.scale = scale;
    return add(std::move(def));
}

TableDef& TableDef::date(const QString& column)
{
    return add(columnOf(column, ColumnKind::Date));
}

TableDef& TableDef::time(const QString& column)
{
    return add(columnOf(column, ColumnKind::Time));
}

TableDef& TableDef::dateTime(const QString& column)
{
    return add(columnOf(column, ColumnKind::DateTime));
}

TableDef& TableDef::blob(const QString& column)
{
    return add(columnOf(column, ColumnKind::Blob));
}

// Needs a column declared before it, since back() on an empty vector is undefined. The literal is
// stored unchecked and replaces an earlier default, such as the one flag() sets.
TableDef& TableDef::defaultValue(const QString& literal)
{
    m_columns.back().defaultSql = literal;
    return *this;
}

TableDef& TableDef::notNull()
{
    m_columns.back().notNull = true;
    return *this;
}

// Leaves USUARIO_ULT_ALT as the last column, so a notNull() chained after it applies to that one.
TableDef& TableDef::audit()
{
    return date(QStringLiteral("DATA_CADASTRO"))
        .text(QStringLiteral("USUARIO_CADASTRO"), 50)
        .date(QStringLiteral("DATA_ULT_ALT"))
        .time(QStringLiteral("HORA_ULT_ALT"))
        .text(QStringLiteral("USUARIO_ULT_ALT"), 50);
}

void TableDef::requireColumns(const QStringList& columns) const
{
    for (const QString& c : columns) {
        if (!column(c))
            throw DatabaseError::usage(QStringLiteral("Índice sobre coluna inexistente %1.%2").arg(m_name, c));
    }
}

TableDef& TableDef::addIndex(const QStringList& columns, bool unique)
{
    requireColumns(columns);
    // The index keeps the spelling the caller passed, even where the declared column differs in
    // case.
    m_indexes.push_back({indexName(unique ? QStringLiteral("UX_") : QStringLiteral("IX_"), columns), columns, unique});
    return *this;
}

TableDef& TableDef::index(const QStringList& columns)
{
    return addIndex(columns, false);
}

QString TableDef::indexName(const QString& prefix, const QStringList& columns) const
{
    QString name = prefix + m_name + QLatin1Char('_') + columns.join(QLatin1Char('_')).replace(QLatin1Char(' '), QLatin1Char('_'));
    // The hash covers the full name before it is cut, so two long names that share their first 48
    // characters still differ. The result has 48 + 1 + 10 = 59 characters. A short name stays
    // readable: IX_CCUSTO_ID_EMPRESA_EXCLUIDO.
    if (name.size() > 60) // PostgreSQL cuts names at 63 characters: keep long ones distinct
        name = name.left(48) + QLatin1Char('_')
            + QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(10));
    return name;
}

TableDef& TableDef::textSearch(const QString& column)
{
    requireColumns({column});
    // Kept apart from m_indexes, with a prefix of its own so that it can't clash with an ordinary
    // index over the same column.
    m_textSearchIndexes.push_back({indexName(QStringLiteral("TX_"), {column}), {column}, false});
    return *this;
}

TableDef& TableDef::unique(const QStringList& columns)
{
    return addIndex(columns, true);
}

// The pointer leads into m_columns and is good only until the next column is added, which may move
// the vector's storage.
const ColumnDef* TableDef::column(const QString& name) const
{
    for (const ColumnDef& c : m_columns) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

// The first key column in order of declaration, or an empty string when the table has none.
QString TableDef::keyColumn() const
{
    for (const ColumnDef& c : m_columns) {
        if (c.kind == ColumnKind::Key)
            return c.name;
    }
    return {};
}

} // namespace platform
