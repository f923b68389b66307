/*
 * Finds or adds test rows by a column value and turns literals into exact decimals.
 */
#include "SchemaFixture.h"


using namespace Qt::StringLiterals;

namespace schema_fixture {

qint64 upsert(platform::Database& db, const QString& table, const QString& key, const QString& column, const QVariant& value,
    const platform::ColumnValues& values)
{
    // With several matches the lowest key is taken.
    const QVariant found = db.scalar(u"SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1"_s.arg(key, table, column), {value});
    if (found.isNull()) {
        platform::ColumnValues all = values;
        // Only a new row needs the searched column; a found one already holds it.
        all.emplace_back(column, value);
        return db.insert(table, key, all);
    }
    const qint64 id = found.toLongLong();
    db.update(table, key, id, values);
    return id;
}

platform::Decimal decimal(const char* text)
{
    // The text must parse, as the result is dereferenced at once.
    return *platform::Decimal::fromSql(QString::fromLatin1(text));
}

QVariant dec(const char* text)
{
    return QVariant::fromValue(decimal(text));
}

} // namespace schema_fixture
