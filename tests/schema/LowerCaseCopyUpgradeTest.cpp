/*
 * Migrates a database to schema version 4, writes partners and an item into it, migrates it to the
 * latest version, then searches it through the partner repository and the item search. The rows
 * must be written between the two migrations, because the copies have to be filled for rows
 * already stored. Where the dialect keeps no copies, the copy columns must be absent and the
 * searches must still give the same counts.
 */
#include "TestDatabase.h"

#include "common/AuditStamp.h"
#include "common/TextSearch.h"
#include "items/ItemSearchQuery.h"
#include "partners/PartnerRepository.h"
#include "platform/data/SchemaMigrator.h"
#include "schema/SchemaCatalog.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class LowerCaseCopyUpgrade : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }

    // The list and the count are separate calls, so each search also checks that they agree. The
    // query names no column, which leaves the search on the default of PartnerListQuery.
    qint64 partnersFound(const QString& text)
    {
        partners::PartnerListQuery query;
        query.text = text;
        query.at = common::MatchAt::Anywhere;
        partners::PartnerRepository repository(db());
        const auto rows = repository.list(query);
        EXPECT_EQ(repository.count(query), qint64(rows.size())) << text.toStdString();
        return qint64(rows.size());
    }

    qint64 itemsFound(const QString& text)
    {
        items::ItemSearch search;
        search.text = text;
        search.field = items::ItemSearchField::DescricaoExterna;
        const auto rows = items::searchItems(db(), search);
        EXPECT_EQ(items::countItems(db(), search), qint64(rows.size())) << text.toStdString();
        return qint64(rows.size());
    }

    // Reads a PostgreSQL catalog, so call it only on that engine. Both sides are in upper case
    // because PostgreSQL stores unquoted names in lower case.
    bool indexExists(const QString& name)
    {
        return db().scalar(u"SELECT COUNT(*) FROM pg_indexes WHERE upper(indexname) = ?"_s, {name.toUpper()}).toInt() > 0;
    }

    testing_support::TestDatabase m_database;
};

// A database made before the copies, with rows in it, gets them at its next start (the program
// searches only after that); its searches find its rows, and rows written later keep their
// copies current.
TEST_F(LowerCaseCopyUpgrade, AnOlderDatabaseWithRowsGetsTheCopiesAndFindsTheSameRows)
{
    platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate(4);
    const qint64 partner = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        {{u"RazaoSocial"_s, u"São JOÃO Ltda"_s}, {u"Fantasia"_s, u"JOÃOZINHO"_s}, {u"EXCLUIDO"_s, false}});
    db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, u"Outra Ltda"_s}, {u"EXCLUIDO"_s, false}});
    db().insert(u"ITEM"_s, u"ID_ITEM"_s, {{u"DESCRI_EXT_ITEM"_s, u"EIXO JOÃO"_s}, {u"COD_EXT_ITEM"_s, u"EX-1"_s}, {u"EXCLUIDO"_s, false}});

    platform::SchemaMigrator upgrade(db(), schema::allSchemaSteps());
    EXPECT_EQ(upgrade.migrate(), upgrade.latestVersion() - 4);
    EXPECT_EQ(partnersFound(u"joão"_s), 1);
    EXPECT_EQ(partnersFound(u"ltda"_s), 2);
    EXPECT_EQ(itemsFound(u"joão"_s), 1);

    // An empty lowerCaseCopyColumn means a dialect without copies, and the loop then demands that
    // none of the columns exists.
    const bool copies = !db().dialect().lowerCaseCopyColumn.isEmpty();
    for (const common::LowerCaseCopy& copy : common::lowerCaseCopies())
        EXPECT_EQ(db().columnExists(copy.table, copy.copy), copies) << copy.copy.toStdString();
    if (copies) {
        EXPECT_EQ(db().scalar(u"SELECT RazaoSocial_LOWER FROM ENTIDADE WHERE ID_ENTIDADE = ?"_s, {partner}).toString(),
            u"são joão ltda"_s);
        // The text-search indexes moved onto the copies; the counts read (EXCLUIDO, copy).
        EXPECT_FALSE(indexExists(u"TX_ENTIDADE_RazaoSocial"_s));
        EXPECT_TRUE(indexExists(u"TX_ENTIDADE_RazaoSocial_LOWER"_s));
        EXPECT_TRUE(indexExists(u"IX_ENTIDADE_EXCLUIDO_RazaoSocial_LOWER"_s));
        EXPECT_TRUE(indexExists(u"IX_ITEM_EXCLUIDO_DESCRI_EXT_ITEM_LOWER"_s));
    }

    // Written after the upgrade through the ordinary routines, which know nothing of the copies.
    partners::PartnerRepository repository(db());
    auto opened = repository.loadForEdit(partner);
    ASSERT_TRUE(opened);
    opened->record.RazaoSocial = u"Maria JOSÉ Ltda"_s;
    repository.save(partner, opened->record, {QDate(2024, 3, 15), QTime(14, 5), u"demo"_s}, opened->loaded);
    partners::PartnerRecord added;
    added.RazaoSocial = u"JOÃO Novo Ltda"_s;
    repository.save(0, added, {QDate(2024, 3, 15), QTime(14, 6), u"demo"_s});
    // The renamed partner lost joão from RazaoSocial and the added one has it, so one row is
    // found. One would also be found if neither copy had followed its row, the old still matching
    // and the new not; the search for josé, which only the renamed partner holds, tells the two
    // apart.
    EXPECT_EQ(partnersFound(u"joão"_s), 1);
    EXPECT_EQ(partnersFound(u"josé"_s), 1);
    EXPECT_EQ(platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate(), 0);
}

} // namespace
