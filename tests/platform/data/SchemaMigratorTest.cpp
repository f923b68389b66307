#include "TestDatabase.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaMigrator.h"
#include "platform/data/SchemaWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>

using platform::DatabaseError;
using platform::SchemaMigrator;
using platform::SchemaSteps;
using platform::SchemaWriter;
using platform::TableDef;

namespace {

TableDef customers()
{
    return TableDef(QStringLiteral("CLIENTE_TESTE"))
        .key(QStringLiteral("ID_CLIENTE_TESTE"))
        .text(QStringLiteral("Nome"), 60)
        .flag(QStringLiteral("EXCLUIDO"))
        .money(QStringLiteral("Limite"))
        .index({QStringLiteral("EXCLUIDO")});
}

SchemaSteps steps()
{
    return {
        {1, QStringLiteral("customers"), [](SchemaWriter& w) { w.createTable(customers()); }},
        {2, QStringLiteral("customer city and list"),
            [](SchemaWriter& w) {
                w.addColumns(customers().text(QStringLiteral("Cidade"), 60), {QStringLiteral("Cidade")});
                w.createView({QStringLiteral("CON_CLIENTE_TESTE"),
                    QStringLiteral("SELECT ID_CLIENTE_TESTE, Nome, Cidade FROM CLIENTE_TESTE WHERE EXCLUIDO = FALSE")});
            }},
    };
}

class SchemaMigratorTest : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }
    testing_support::TestDatabase m_database;
};

TEST_F(SchemaMigratorTest, ANewDatabaseIsBroughtToTheLatestVersion)
{
    SchemaMigrator migrator(db(), steps());
    EXPECT_EQ(migrator.currentVersion(), 0);
    EXPECT_EQ(migrator.migrate(), 2);
    EXPECT_EQ(migrator.currentVersion(), 2);
    EXPECT_TRUE(db().tableExists(QStringLiteral("CLIENTE_TESTE")));
    EXPECT_TRUE(db().viewExists(QStringLiteral("CON_CLIENTE_TESTE")));
    // A second start changes nothing.
    EXPECT_EQ(SchemaMigrator(db(), steps()).migrate(), 0);
}

TEST_F(SchemaMigratorTest, AnOlderDatabaseIsUpgradedWithoutLosingRows)
{
    SchemaMigrator(db(), steps()).migrate(1);
    db().insert(QStringLiteral("CLIENTE_TESTE"), QStringLiteral("ID_CLIENTE_TESTE"), {{QStringLiteral("Nome"), QStringLiteral("Usinagem")}});

    EXPECT_EQ(SchemaMigrator(db(), steps()).migrate(), 1);
    const auto row = db().selectOne(QStringLiteral("SELECT Nome, Cidade FROM CON_CLIENTE_TESTE"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(QStringLiteral("Nome")), QStringLiteral("Usinagem"));
    EXPECT_TRUE(row->isNull(QStringLiteral("Cidade")));
}

TEST_F(SchemaMigratorTest, AFailingStepIsRolledBackWholeAndStopsTheUpgrade)
{
    SchemaSteps failing = steps();
    failing.push_back({3, QStringLiteral("half done"), [](SchemaWriter& w) {
                           w.createTable(TableDef(QStringLiteral("HALF")).key(QStringLiteral("ID_HALF")));
                           throw std::runtime_error("disk full");
                       }});
    failing.push_back({4, QStringLiteral("never reached"),
        [](SchemaWriter& w) { w.createTable(TableDef(QStringLiteral("LATER")).key(QStringLiteral("ID_LATER"))); }});
    EXPECT_THROW(SchemaMigrator(db(), failing).migrate(), std::runtime_error);
    EXPECT_EQ(SchemaMigrator(db(), failing).currentVersion(), 2);
    EXPECT_FALSE(db().tableExists(QStringLiteral("HALF")));
    EXPECT_FALSE(db().tableExists(QStringLiteral("LATER")));
}

TEST_F(SchemaMigratorTest, ADatabaseNewerThanTheProgramIsRefused)
{
    SchemaMigrator(db(), steps()).migrate();
    SchemaSteps older = steps();
    older.pop_back();
    EXPECT_THROW(SchemaMigrator(db(), older).migrate(), DatabaseError);
}

TEST(SchemaSteps, RepeatedVersionsAreRejected)
{
    testing_support::TestDatabase database;
    SchemaSteps repeated = steps();
    repeated.push_back({2, QStringLiteral("again"), [](SchemaWriter&) {}});
    EXPECT_THROW(SchemaMigrator(database.db(), repeated), DatabaseError);
}

} // namespace
