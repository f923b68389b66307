#include "TestDatabase.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaWriter.h"
#include "platform/data/Transaction.h"

#include <gtest/gtest.h>

using platform::SchemaWriter;
using platform::TableDef;

namespace {

using namespace Qt::StringLiterals;

class TextSearchIndexTest : public ::testing::Test {
protected:
    static TableDef people()
    {
        return TableDef(u"PESSOA_TESTE"_s)
            .key(u"ID_PESSOA_TESTE"_s)
            .text(u"Nome"_s, 100)
            .flag(u"EXCLUIDO"_s)
            .index({u"EXCLUIDO"_s, u"Nome"_s})
            .textSearch(u"Nome"_s);
    }
    platform::Database& db() { return m_database.db(); }
    // The live people whose name holds the text anywhere, ignoring case.
    QStringList found(const QString& text)
    {
        QStringList names;
        platform::Query q = db().select(u"SELECT Nome FROM PESSOA_TESTE WHERE EXCLUIDO = FALSE AND %1 ORDER BY Nome"_s
                                            .arg(db().dialect().caseInsensitiveMatch.arg(u"Nome"_s)),
            {u"%"_s + text + u"%"_s});
        while (q.next())
            names << q.text(u"Nome"_s);
        return names;
    }
    void addPeople()
    {
        for (const QString& name : {u"José da Silva"_s, u"MARIA SILVEIRA"_s, u"Ana Souza"_s})
            db().insert(u"PESSOA_TESTE"_s, u"ID_PESSOA_TESTE"_s, {{u"Nome"_s, name}});
    }

    testing_support::TestDatabase m_database;
};

TEST_F(TextSearchIndexTest, AreMadeApartFromTheTableWhereTheEngineHasThemAndFindTheSameRows)
{
    SchemaWriter writer(db());
    writer.createTable(people());
    // Not made with the table, so that a later schema step can add them to older databases.
    EXPECT_EQ(writer.createTextSearchIndexes(people()), db().dialect().textSearchIndex.isEmpty() ? 0 : 1);
    addPeople();
    EXPECT_EQ(found(u"silv"_s), QStringList({u"José da Silva"_s, u"MARIA SILVEIRA"_s}));
    EXPECT_EQ(found(u"SOU"_s), QStringList({u"Ana Souza"_s}));
    EXPECT_EQ(found(u"a"_s).size(), 3);
    EXPECT_TRUE(found(u"xyz"_s).isEmpty());
}

// Case-insensitive searches rest on lower(): on SQLite it folds every capital as the server's
// does (SQLite's own folds ASCII only), and a capital may take more bytes than its small letter.
TEST_F(TextSearchIndexTest, LowerFoldsEveryCapitalOnEitherEngine)
{
    const struct {
        QString text;
        QString lower;
    } cases[] = {
        {u"SÃO JOÃO Ltda"_s, u"são joão ltda"_s},
        {u"ÇÉÑÜ Ô"_s, u"çéñü ô"_s},
        {u"STRAẞE"_s, u"straße"_s},
        {u"Meſſe"_s, u"meſſe"_s},
        {u"ȺB"_s, u"ⱥb"_s},
        {u"ΣΟΦΙΑ"_s, u"σοφια"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db().scalar(u"SELECT lower(?)"_s, {c.text}).toString(), c.lower) << c.text.toStdString();
}

TEST(TextSearchIndexDeclaration, NamesAColumnOfTheTable)
{
    EXPECT_THROW((void)TableDef(u"PESSOA_TESTE"_s).key(u"ID_PESSOA_TESTE"_s).textSearch(u"Nome"_s), platform::DatabaseError);
}

// A login that may create tables but not extensions (the database's CREATE right is not its)
// still gets its schema step: the table without the index, and the step's transaction usable.
TEST_F(TextSearchIndexTest, ALoginThatMayNotAddTheExtensionGetsTheTableWithoutTheIndex)
{
    if (db().dialect().textSearchSetup.isEmpty())
        GTEST_SKIP() << "this engine needs no extension for its text-search indexes";
    db().executeUnprepared(u"DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'quintara_sem_extensao')"
                           " THEN CREATE ROLE quintara_sem_extensao NOLOGIN; END IF; END $$"_s);
    db().executeUnprepared(u"GRANT CREATE ON SCHEMA public TO quintara_sem_extensao"_s);
    {
        platform::Transaction step(db());
        db().executeUnprepared(u"SET LOCAL ROLE quintara_sem_extensao"_s);
        SchemaWriter writer(db());
        writer.createTable(people());
        EXPECT_EQ(writer.createTextSearchIndexes(people()), 0);
        addPeople();
        step.commit();
    }
    EXPECT_EQ(found(u"silv"_s).size(), 2);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM pg_extension WHERE extname = 'pg_trgm'"_s).toInt(), 0);
}

} // namespace
