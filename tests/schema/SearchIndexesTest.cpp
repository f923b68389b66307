#include "TestDatabase.h"

#include "common/TextSearch.h"
#include "platform/data/SchemaMigrator.h"
#include "schema/SchemaCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

class SearchIndexes : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }

    // The definitions of the table's indexes on PostgreSQL, by name in upper case.
    QStringList indexDefinitions(const QString& table)
    {
        QStringList definitions;
        platform::Query q = db().select(
            u"SELECT upper(indexname) || ' ' || indexdef FROM pg_indexes WHERE schemaname = current_schema() "
            u"AND upper(tablename) = ? ORDER BY indexname"_s,
            {table.toUpper()});
        while (q.next())
            definitions << q.textAt(0);
        return definitions;
    }
    bool hasIndex(const QString& table, const QString& name, const QString& operatorClass)
    {
        const QStringList definitions = indexDefinitions(table);
        return std::any_of(definitions.begin(), definitions.end(), [&](const QString& definition) {
            return definition.startsWith(name.toUpper() + u' ') && definition.contains(operatorClass);
        });
    }

    testing_support::TestDatabase m_database;
};

// A copy searched at its start has the index that serves LIKE 'x%' under any collation; one
// searched anywhere its trigram index. A database of before gets them at its next start.
TEST_F(SearchIndexes, EachSearchedCopyHasTheIndexThatFitsItsSearch)
{
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate(10);
    platform::SchemaMigrator upgrade(db(), schema::allSchemaSteps());
    EXPECT_EQ(upgrade.migrate(), upgrade.latestVersion() - 10);
    if (db().dialect().lowerCaseCopyColumn.isEmpty())
        return; // SQLite keeps no copies, and its LIKE that ignores case reads no index

    const bool trigrams = db().scalar(u"SELECT COUNT(*) FROM pg_extension WHERE extname = 'pg_trgm'"_s).toInt() == 1;
    EXPECT_TRUE(trigrams); // the tests' server offers it
    for (const common::LowerCaseCopy& copy : common::lowerCaseCopies()) {
        if (copy.searched == common::MatchAt::Start) {
            EXPECT_TRUE(hasIndex(copy.table, u"PX_%1_%2"_s.arg(copy.table, copy.copy), u"text_pattern_ops"_s))
                << copy.copy.toStdString();
        } else if (trigrams) {
            EXPECT_TRUE(hasIndex(copy.table, u"TX_%1_%2"_s.arg(copy.table, copy.copy), u"gin_trgm_ops"_s))
                << copy.copy.toStdString();
        }
    }
}

} // namespace
