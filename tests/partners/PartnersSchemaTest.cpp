/*
 * Checks what the migrated schema itself promises about partners: column defaults, the marketplace
 * list, document numbers and market segments. The fixture runs all the schema steps on its test
 * database before each test, then the tests insert rows with few columns and read them back in
 * plain SQL. No partner code takes part, so a failure here points to the schema or the data layer.
 */
#include "TestDatabase.h"

#include "platform/data/SchemaMigrator.h"
#include "schema/SchemaCatalog.h"

#include <gtest/gtest.h>

using platform::Database;

namespace {

// Collects one column in the order the query returns its rows, so a caller that compares the whole
// list needs an ORDER BY.
QStringList textsOf(Database& db, const QString& sql, const QString& column, const QVariantList& params = {})
{
    QStringList texts;
    platform::Query query = db.select(sql, params);
    while (query.next())
        texts << query.text(column);
    return texts;
}

class PartnersSchemaTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate(); }

    Database& db() { return m_database.db(); }

    // The extra columns are appended and replace nothing: pass only columns other than
    // RazaoSocial, Fantasia and CNPJ, or the insert names one twice.
    qint64 partner(const QString& fantasia, const platform::ColumnValues& more = {})
    {
        platform::ColumnValues values {{"RazaoSocial", fantasia + " Ltda"}, {"Fantasia", fantasia}, {"CNPJ", "11222333000181"}};
        values.insert(values.end(), more.begin(), more.end());
        return db().insert("ENTIDADE", "ID_ENTIDADE", values);
    }

    testing_support::TestDatabase m_database;
};

// Of the four partners only two may come back: "Loja Antiga" is dropped by its EXCLUIDO flag and
// "Cliente Comum" for not being a marketplace. The two left were inserted Xis first, so the
// expected Azul, Xis also shows the sorting.
TEST_F(PartnersSchemaTest, TheMarketplaceListGivesTheLiveMarketplaces)
{
    partner("Loja Xis", {{"Marketplace", true}});
    partner("Loja Azul", {{"Marketplace", true}});
    partner("Loja Antiga", {{"Marketplace", true}, {"EXCLUIDO", true}});
    partner("Cliente Comum", {{"Tipo_Cliente", true}});

    EXPECT_EQ(textsOf(db(),
                  "SELECT Fantasia AS Nome FROM CON_ENTIDADE_MARKETPLACE WHERE Marketplace = TRUE AND EXCLUIDO = FALSE"
                  " ORDER BY Fantasia",
                  "Nome"),
        QStringList({"Loja Azul", "Loja Xis"}));
}

TEST_F(PartnersSchemaTest, NewPartnersAddressesAndContactsStartLiveWithNoReferences)
{
    const qint64 id = db().insert("ENTIDADE", "ID_ENTIDADE", {{"RazaoSocial", "Metalúrgica Sul Ltda"}, {"CNPJ", "11222333000181"}});
    const auto row = db().selectOne("SELECT * FROM ENTIDADE WHERE ID_ENTIDADE = ?", {id});
    ASSERT_TRUE(row);
    // Only the name and document were given, so these values come from the schema. Null is checked
    // apart from the value: a reference not chosen has to be a stored 0, which a condition such as
    // "= 0" finds and a null would not match.
    for (const char* column : {"ID_SEG_MERCADO", "ID_CRT", "ID_ENTIDADE_TRANSP", "ID_FORMA_PGTO", "ID_Conta_Contabil",
             "ID_Conta_Contabil_Debito"}) {
        EXPECT_FALSE(row->isNull(column)) << column;
        EXPECT_EQ(row->int64(column), 0) << column;
    }
    for (const char* column : {"EXCLUIDO", "Tipo_Cliente", "Tipo_Fornecedor", "Tipo_Funcionario", "Bloqueado",
             "Marketplace", "tela_orcamento", "tela_ped_venda", "tela_faturamento"}) {
        EXPECT_FALSE(row->isNull(column)) << column;
        EXPECT_FALSE(row->flag(column)) << column;
    }
    // The one flag checked here that starts true.
    EXPECT_TRUE(row->flag("Contribuinte_ICMS"));
    EXPECT_TRUE(row->decimal("Comissao").isZero());
    EXPECT_TRUE(row->decimal("Credito_Pre_Aprovado").isZero());

    const qint64 address = db().insert("ENTIDADE_ENDERECO", "ID_ENTIDADE_END",
        {{"ID_ENTIDADE", id}, {"TIPO_END", "Principal"}, {"Rua", "Rua das Forjas"}});
    const auto place = db().selectOne("SELECT * FROM ENTIDADE_ENDERECO WHERE ID_ENTIDADE_END = ?", {address});
    ASSERT_TRUE(place);
    for (const char* column : {"ID_PAIS", "ID_ESTADO", "ID_CIDADE"}) {
        EXPECT_FALSE(place->isNull(column)) << column;
        EXPECT_EQ(place->int64(column), 0) << column;
    }
    EXPECT_FALSE(place->flag("EXCLUIDO"));

    db().insert("ENTIDADE_CONTATO", "ID_ENTIDADE_CONTATO", {{"ID_ENTIDADE", id}, {"Nome", "Marta"}});
    EXPECT_EQ(textsOf(db(), "SELECT Nome FROM ENTIDADE_CONTATO WHERE ID_ENTIDADE = ? AND EXCLUIDO = FALSE ORDER BY Nome",
                  "Nome", {id}),
        QStringList({"Marta"}));
}

// Leading zeros, letters and punctuation must come back unchanged, which a numeric column or a
// normalising step would break. The list holds 01234567000189 twice, so a unique index on CNPJ
// would fail the last insert.
TEST_F(PartnersSchemaTest, DocumentNumbersAreKeptAsTypedAndMayRepeat)
{
    const QStringList numbers {"01234567000189", "12ABC34501DE35", "01234567890", "12.345.678/0001-95", "01234567000189"};
    for (const QString& number : numbers) {
        const qint64 id = db().insert("ENTIDADE", "ID_ENTIDADE", {{"RazaoSocial", "Parceiro"}, {"CNPJ", number}});
        EXPECT_EQ(db().scalar("SELECT CNPJ FROM ENTIDADE WHERE ID_ENTIDADE = ?", {id}).toString(), number);
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ENTIDADE WHERE CNPJ = ? AND EXCLUIDO = FALSE", {"01234567000189"}).toInt(), 2);
}

TEST_F(PartnersSchemaTest, ThePartnerWindowHasMarketSegmentsToOffer)
{
    QStringList segments = textsOf(db(), "SELECT Segmento FROM SEGMENTO_MERCADO WHERE EXCLUIDO = FALSE ORDER BY Segmento", "Segmento");
    EXPECT_FALSE(segments.isEmpty());
    // removeDuplicates returns how many entries it took out, so 0 means that no two segments share
    // a text.
    EXPECT_EQ(segments.removeDuplicates(), 0) << "a segment is chosen by its text";
}

} // namespace
