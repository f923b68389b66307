// A key once given is never given again, on either engine: the row with the highest key of a
// table deleted, the next row takes a higher key, in every keyed table, in a new database and in
// one made by the schema before (where SQLite gave that key again, and PostgreSQL's generators
// stood behind keys written into their tables), whose rows, keys, indexes, triggers and views the
// upgrade keeps. Every table takes a new row, the reference tables seeded with keys of their own
// included.
#include "OlderSchema.h"
#include "TestDatabase.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaMigrator.h"
#include "platform/data/SchemaWriter.h"
#include "platform/data/Transaction.h"
#include "schema/SchemaCatalog.h"

#include <QDateTime>

#include <gtest/gtest.h>


namespace {

using namespace Qt::StringLiterals;

using testing_support::kBeforeKeysGivenOnce;

class KeysGivenOnce : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }

    static const platform::TableDef& declared(const QString& name)
    {
        static const std::vector<platform::TableDef> tables = schema::allTables();
        for (const platform::TableDef& table : tables) {
            if (table.name().compare(name, Qt::CaseInsensitive) == 0)
                return table;
        }
        throw std::runtime_error("no table " + name.toStdString());
    }

    // A row with a value of its own in every declared column, so that the table's unique
    // indexes take it beside the others; a column the database ties to another table names a
    // row made there for it alone.
    qint64 insertRow(const platform::TableDef& table)
    {
        const platform::ColumnValues values = rowValues(table);
        try {
            return db().insert(table.name(), table.keyColumn(), values);
        } catch (const platform::DatabaseError& error) {
            throw std::runtime_error(table.name().toStdString() + ": " + error.what());
        }
    }

    // The values of such a row, its references made.
    platform::ColumnValues rowValues(const platform::TableDef& table)
    {
        const int n = ++m_made;
        platform::ColumnValues values;
        for (const platform::ColumnDef& column : table.columns()) {
            if (column.kind == platform::ColumnKind::Key)
                continue;
            if (!column.referencedTable.isEmpty()) {
                values.emplace_back(column.name, insertRow(declared(column.referencedTable)));
                continue;
            }
            values.emplace_back(column.name, valueOf(column, n));
        }
        return values;
    }

    static QVariant valueOf(const platform::ColumnDef& column, int n)
    {
        switch (column.kind) {
        case platform::ColumnKind::Key:
        case platform::ColumnKind::Id:
            return qint64(700000 + n);
        case platform::ColumnKind::Integer:
            return n;
        case platform::ColumnKind::Boolean:
            return false;
        case platform::ColumnKind::Text:
        case platform::ColumnKind::Memo: {
            const QString text = u"k"_s + QString::number(n, 36);
            return column.length > 0 ? text.right(column.length) : text;
        }
        case platform::ColumnKind::Decimal:
            return n % 100;
        case platform::ColumnKind::Date:
            return QDate(2024, 1, 1).addDays(n);
        case platform::ColumnKind::Time:
            return QTime(8, 0).addSecs(n);
        case platform::ColumnKind::DateTime:
            return QDateTime(QDate(2024, 1, 1), QTime(8, 0)).addSecs(n);
        case platform::ColumnKind::Blob:
            return QByteArray("k\0y", 3);
        }
        return {};
    }

    // Every keyed table: its row with the highest key deleted (a row made for it where other rows
    // still name that one), the next row's key is above it. How many highest rows were deleted
    // as they stood.
    int expectNoKeyGivenAgain()
    {
        int walked = 0;
        int standing = 0;
        for (const platform::TableDef& table : schema::allTables()) {
            SCOPED_TRACE(table.name().toStdString());
            qint64 highest = db().scalar(u"SELECT MAX(%1) FROM %2"_s.arg(table.keyColumn(), table.name())).toLongLong();
            bool deleted = false;
            try {
                deleted = db().remove(table.name(), table.keyColumn(), highest) == 1;
            } catch (const platform::DatabaseError&) {
                // still named by another row
            }
            if (deleted) {
                ++standing;
            } else {
                highest = insertRow(table);
                EXPECT_EQ(db().remove(table.name(), table.keyColumn(), highest), 1);
            }
            EXPECT_GT(insertRow(table), highest) << "the deleted key is given again";
            ++walked;
        }
        EXPECT_GE(walked, int(schema::allTables().size()) * 3 / 4);
        return standing;
    }

    // Two rows in every keyed table.
    void twoRowsEach()
    {
        for (const platform::TableDef& table : schema::allTables()) {
            const qint64 first = insertRow(table);
            EXPECT_GT(insertRow(table), first) << table.name().toStdString();
        }
    }

    // Every row of every table as text, in key order.
    QStringList storedRows()
    {
        QStringList rows;
        for (const platform::TableDef& table : schema::allTables()) {
            platform::Query query = db().select(u"SELECT * FROM %1 ORDER BY %2"_s.arg(table.name(), table.keyColumn()));
            while (query.next()) {
                QStringList values;
                for (const platform::ColumnDef& column : table.columns())
                    values << query.value(column.name).toString();
                rows << table.name() + u": "_s + values.join(u"|"_s);
            }
        }
        return rows;
    }

    // SQLite: the tables and views the engine keeps, by name.
    QStringList sqliteTables()
    {
        QStringList tables;
        platform::Query query = db().select(u"SELECT name FROM sqlite_master WHERE type IN ('table', 'view') ORDER BY name"_s);
        while (query.next())
            tables << query.textAt(0);
        return tables;
    }

    // SQLite: the indexes, triggers and views the engine keeps on the tables named, by name and
    // statement (tables a later step makes bring their own).
    QStringList sqliteDependents(const QStringList& tables)
    {
        QStringList kept;
        platform::Query query = db().select(u"SELECT type, name, sql, tbl_name FROM sqlite_master WHERE type IN ('index', 'trigger', 'view') "
                                            u"ORDER BY type, name"_s);
        while (query.next()) {
            if (tables.contains(query.textAt(3)))
                kept << query.textAt(0) + u" "_s + query.textAt(1) + u" "_s + query.textAt(2);
        }
        return kept;
    }

    int m_made = 0;
    testing_support::TestDatabase m_database;
};

TEST_F(KeysGivenOnce, ANewDatabaseNeverGivesTheKeyOfADeletedLastRowAgain)
{
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate();
    twoRowsEach();
    EXPECT_GT(expectNoKeyGivenAgain(), 0);
}

// A database made by the schema before, with rows in every table: the upgrade keeps every row,
// key, index, trigger and view, and from then on no key is given again.
TEST_F(KeysGivenOnce, AnUpgradedDatabaseKeepsEveryRowAndNeverGivesAKeyAgain)
{
    testing_support::migrateAsBeforeKeysGivenOnce(db());
    const platform::Dialect& dialect = db().dialect();
    const bool olderKeysReused = !dialect.reusingKeyColumnType.isEmpty();
    if (olderKeysReused) {
        // What the upgrade mends: there the key of a deleted last row was given again.
        const platform::TableDef& centres = declared(u"CCUSTO"_s);
        const qint64 deleted = insertRow(centres);
        ASSERT_EQ(db().remove(centres.name(), centres.keyColumn(), deleted), 1);
        EXPECT_EQ(insertRow(centres), deleted);
    }
    twoRowsEach();
    if (db().engine() == platform::Engine::Postgres) {
        // What the upgrade mends there: a generator behind keys written into its table (as the
        // reference rows' own keys left it) gave a key already stored.
        for (const platform::TableDef& table : schema::allTables())
            db().executeUnprepared(u"ALTER TABLE %1 ALTER COLUMN %2 RESTART WITH 1"_s.arg(table.name(), table.keyColumn()));
        const platform::TableDef& centres = declared(u"CCUSTO"_s);
        try {
            (void)db().insert(centres.name(), centres.keyColumn(), rowValues(centres));
            ADD_FAILURE() << "the generator behind gave a key not yet stored";
        } catch (const platform::DatabaseError& error) {
            EXPECT_EQ(error.failure(), platform::DatabaseFailure::Duplicate) << error.what();
        }
    }
    const QStringList rows = storedRows();
    const QStringList olderTables = olderKeysReused ? sqliteTables() : QStringList();
    const QStringList dependents = olderKeysReused ? sqliteDependents(olderTables) : QStringList();

    platform::SchemaMigrator upgrade(db(), schema::allSchemaSteps());
    EXPECT_EQ(upgrade.migrate(), upgrade.latestVersion() - kBeforeKeysGivenOnce);

    EXPECT_EQ(storedRows(), rows) << "every row and key kept";
    for (const platform::ViewDef& view : schema::allViews())
        EXPECT_NO_THROW((void)db().scalar(u"SELECT COUNT(*) FROM %1"_s.arg(view.name))) << view.name.toStdString();
    if (olderKeysReused) {
        EXPECT_EQ(sqliteDependents(olderTables), dependents) << "the indexes, triggers and views of the older tables as they were";
        platform::SchemaWriter writer(db());
        for (const platform::TableDef& table : schema::allTables())
            EXPECT_TRUE(writer.storedTableSql(table.name()).contains(dialect.keyColumnType)) << table.name().toStdString();
        EXPECT_FALSE(db().select(u"PRAGMA foreign_key_check"_s).next()) << "every reference still names a row";
        EXPECT_EQ(db().scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        EXPECT_EQ(db().scalar(dialect.referencesEnforcedQuery).toInt(), 1) << "the connection checks references again";
    }
    // Every row stands as it was made before the upgrade: the highest key of each table is one
    // kept by it.
    EXPECT_GT(expectNoKeyGivenAgain(), int(schema::allTables().size()) / 2) << "few highest rows could be deleted";
    EXPECT_EQ(platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate(), 0);
}

} // namespace
