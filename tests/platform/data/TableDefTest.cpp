/*
 * Checks tables declared through chained TableDef calls. The fixture's tests have SchemaWriter
 * create two related tables, then insert, read and delete rows to see that the declared
 * uniqueness, defaults and reference hold in the database. The last test works on declarations
 * alone and needs no database.
 */
#include "TestDatabase.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaWriter.h"

#include <gtest/gtest.h>

using platform::DatabaseError;
using platform::SchemaWriter;
using platform::TableDef;

namespace {

class TableDefTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SchemaWriter writer(db());
        // Created first because NOTA_TESTE refers to it.
        writer.createTable(TableDef(QStringLiteral("GRUPO_TESTE")).key(QStringLiteral("ID_GRUPO_TESTE")).text(QStringLiteral("Descricao"), 40));
        // ID_EMPRESA names no target table, so the tests can use any company number;
        // ID_GRUPO_TESTE names a table and column and is enforced. NUMERO is unique only together
        // with ID_EMPRESA.
        writer.createTable(TableDef(QStringLiteral("NOTA_TESTE"))
                               .key(QStringLiteral("ID_NOTA_TESTE"))
                               .id(QStringLiteral("ID_EMPRESA"))
                               .id(QStringLiteral("ID_GRUPO_TESTE"), QStringLiteral("GRUPO_TESTE"), QStringLiteral("ID_GRUPO_TESTE"))
                               .integer(QStringLiteral("NUMERO"))
                               .flag(QStringLiteral("CANCELADA"))
                               .quantity(QStringLiteral("QTDE_ENTREGUE"))
                               .defaultValue(QStringLiteral("0"))
                               .audit()
                               .unique({QStringLiteral("ID_EMPRESA"), QStringLiteral("NUMERO")}));
    }
    platform::Database& db() { return m_database.db(); }
    // Leaves out CANCELADA and QTDE_ENTREGUE so that their defaults apply. With no group given the
    // reference is stored as null, which a foreign key does not check.
    qint64 addNote(qint64 company, int number, const QVariant& group = {})
    {
        return db().insert(QStringLiteral("NOTA_TESTE"), QStringLiteral("ID_NOTA_TESTE"),
            {{QStringLiteral("ID_EMPRESA"), company}, {QStringLiteral("NUMERO"), number}, {QStringLiteral("ID_GRUPO_TESTE"), group}});
    }
    testing_support::TestDatabase m_database;
};

TEST_F(TableDefTest, UniqueNumbersPerCompany)
{
    addNote(1, 100);
    EXPECT_THROW(addNote(1, 100), DatabaseError);
    EXPECT_NO_THROW(addNote(2, 100));
}

TEST_F(TableDefTest, FlagsAndDeliveredQuantitiesStartAtZero)
{
    const qint64 id = addNote(1, 1);
    // The two date and time columns are not named in SetUp; they come from audit(), and the query
    // would fail without them.
    const auto row = db().selectOne(QStringLiteral("SELECT CANCELADA, QTDE_ENTREGUE, DATA_CADASTRO, HORA_ULT_ALT FROM NOTA_TESTE "
                                                   "WHERE ID_NOTA_TESTE = ?"),
        {id});
    ASSERT_TRUE(row);
    // Null is ruled out first, so the false read next is a stored value.
    EXPECT_FALSE(row->isNull(QStringLiteral("CANCELADA")));
    EXPECT_FALSE(row->flag(QStringLiteral("CANCELADA")));
    EXPECT_TRUE(row->decimal(QStringLiteral("QTDE_ENTREGUE")).isZero());
    EXPECT_TRUE(row->isNull(QStringLiteral("DATA_CADASTRO")));
}

TEST_F(TableDefTest, AnEnforcedReferenceRefusesDeletingTheReferencedRow)
{
    const qint64 group = db().insert(QStringLiteral("GRUPO_TESTE"), QStringLiteral("ID_GRUPO_TESTE"), {{QStringLiteral("Descricao"), QStringLiteral("G")}});
    addNote(1, 1, group);
    EXPECT_THROW(db().remove(QStringLiteral("GRUPO_TESTE"), QStringLiteral("ID_GRUPO_TESTE"), group), DatabaseError);
    // Number 2 keeps the unique pair (1, 1) out of play, so only the unknown group can be the
    // reason for the refusal.
    EXPECT_THROW(addNote(1, 2, group + 99), DatabaseError);
}

TEST(TableDefDeclaration, MistakesAreCaughtWhenDeclared)
{
    // Column names that differ only in case count as the same column.
    EXPECT_THROW(TableDef(QStringLiteral("T")).key(QStringLiteral("ID_T")).text(QStringLiteral("A")).text(QStringLiteral("a")), DatabaseError);
    EXPECT_THROW(TableDef(QStringLiteral("T")).key(QStringLiteral("ID_T")).index({QStringLiteral("Missing")}), DatabaseError);
    // The constructor itself refuses a name with a space, before any column is declared.
    EXPECT_THROW(TableDef(QStringLiteral("T x")), DatabaseError);
    // Long index names stay distinct within PostgreSQL's 63 characters.
    TableDef wide(QStringLiteral("TABELA_COM_NOME_BEM_COMPRIDO_DE_TESTE"));
    // The table name has 37 characters and the columns 25 and 27, so table and column together
    // take 62 and 64 before any separator. PostgreSQL cuts longer identifiers to 63 bytes, where
    // names differing only near the end could become equal.
    wide.key(QStringLiteral("ID")).integer(QStringLiteral("COLUNA_NUMERO_UM_COMPRIDA")).integer(QStringLiteral("COLUNA_NUMERO_DOIS_COMPRIDA"));
    wide.index({QStringLiteral("COLUNA_NUMERO_UM_COMPRIDA")}).index({QStringLiteral("COLUNA_NUMERO_DOIS_COMPRIDA")});
    // Stops the test here on a wrong size, as the lines below index both elements.
    ASSERT_EQ(wide.indexes().size(), 2u);
    EXPECT_LE(wide.indexes()[0].name.size(), 63);
    EXPECT_NE(wide.indexes()[0].name, wide.indexes()[1].name);
}

} // namespace
