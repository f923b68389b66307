/*
 * Migrates a test database through all schema steps and checks what the register tables and their
 * views promise: unique pairs, protected references, defaults, exact decimals and seeded
 * currencies. The base fixture migrates before each test, and its helpers insert rows and return
 * their keys, so tests build a partner first, then a company on it, then links between companies
 * and users. A derived fixture adds a fixed set of users and companies for the view that joins
 * them. Deleted rows are ones with the EXCLUIDO flag set; they stay in the tables, and the tests
 * check that they disappear from the lists.
 */
#include "TestDatabase.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaMigrator.h"
#include "platform/text/Decimal.h"
#include "schema/SchemaCatalog.h"

#include <gtest/gtest.h>

#include <QDate>

using platform::Database;
using platform::DatabaseError;
using platform::Decimal;

namespace {

// Dereferences the parse result without a check, so it is meant for literals that are valid
// numbers.
Decimal decimalOf(const char* text)
{
    return *Decimal::fromSql(QString::fromLatin1(text));
}

// Gathers one column over all rows in the order of the query, so a single comparison checks
// content, order and count together. The SQL must select that column; no rows give an empty list.
QStringList textsOf(Database& db, const QString& sql, const QString& column, const QVariantList& params = {})
{
    QStringList texts;
    platform::Query query = db.select(sql, params);
    while (query.next())
        texts << query.text(column);
    return texts;
}

class RegistersSchemaTest : public ::testing::Test {
protected:
    // Runs before each test body. A derived fixture that overrides it has to call it before
    // inserting anything, since the tables come from here.
    void SetUp() override { platform::SchemaMigrator(db(), schema::allSchemaSteps()).migrate(); }

    Database& db() { return m_database.db(); }

    // The row is marked as a customer through Tipo_Cliente. The CNPJ may be left out, as most
    // tests have no use for it.
    qint64 partner(const QString& razaoSocial, const QString& fantasia, const QString& cnpj = QString())
    {
        return db().insert("ENTIDADE", "ID_ENTIDADE",
            {{"RazaoSocial", razaoSocial}, {"Fantasia", fantasia}, {"CNPJ", cnpj}, {"Tipo_Cliente", true}});
    }

    // A company has no name of its own here: it points to a partner row, and the views fetch the
    // names from there. Deleting means setting a flag, so the row and its links remain.
    qint64 company(qint64 partnerId, bool deleted = false)
    {
        return db().insert("EMPRESAS", "ID_EMPRESA", {{"ID_ENTIDADE", partnerId}, {"EXCLUIDO", deleted}});
    }

    qint64 user(const QString& login, const QString& fullName, bool deleted = false)
    {
        return db().insert("USUARIOS", "ID_USUARIO",
            {{"Usuario", login}, {"Nome_Completo", fullName}, {"EXCLUIDO", deleted}});
    }

    // Links a user to a company, switched on or off. A second link for the same two keys throws
    // DatabaseError, whatever `enabled` says.
    qint64 pair(qint64 userId, qint64 companyId, bool enabled)
    {
        return db().insert("USUARIOS_EMPRESAS", "ID_USUARIO_EMPRESA",
            {{"ID_Usuario", userId}, {"ID_EMPRESA", companyId}, {"Habilitada", enabled}});
    }

    // The type is stored with the spelling given, which the address view test relies on. Number,
    // district, CEP, state and city are the same for each row and are the values that test
    // compares.
    qint64 address(qint64 partnerId, const QString& type, const QString& street, bool deleted = false)
    {
        return db().insert("ENTIDADE_ENDERECO", "ID_ENTIDADE_END",
            {{"ID_ENTIDADE", partnerId}, {"TIPO_END", type}, {"Rua", street}, {"Numero", "120"}, {"Bairro", "Centro"},
                {"CEP", "13560000"}, {"ID_ESTADO", 26}, {"Cod_Cidade", "3548906"}, {"EXCLUIDO", deleted}});
    }

    testing_support::TestDatabase m_database;
};

// Two companies, a deleted one, and users enabled and disabled among them.
class UserCompanyViewTest : public RegistersSchemaTest {
protected:
    // The base step must come first to create the tables. Partners precede companies, and both
    // companies and users precede the pairs that refer to them.
    void SetUp() override
    {
        RegistersSchemaTest::SetUp();
        m_alfa = company(partner("Usinagem Alfa Ltda", "Alfa"));
        m_beta = company(partner("Beta Caldeiraria S.A.", "Beta"));
        // Deleted, yet Ana's link to it is enabled, so nothing but the deletion can keep it off
        // her list.
        m_gama = company(partner("Gama Fundição Ltda", "Gama"), true);
        m_ana = user("ana", "Ana Souza");
        const qint64 bruno = user("bruno", "Bruno Lima");
        // Carla is deleted but enabled at Alfa, which separates the check on the user from the
        // check on the link.
        const qint64 carla = user("carla", "Carla Reis", true);
        const qint64 davi = user("davi", "Davi Rocha");
        pair(m_ana, m_alfa, true);
        // A disabled link: it keeps Ana out of Beta's login list but leaves Beta in her list of
        // companies.
        pair(m_ana, m_beta, false);
        pair(m_ana, m_gama, true);
        pair(bruno, m_alfa, true);
        pair(carla, m_alfa, true);
        pair(davi, m_alfa, false);
        pair(davi, m_beta, true);
    }

    qint64 m_alfa = 0;
    qint64 m_beta = 0;
    qint64 m_gama = 0;
    qint64 m_ana = 0;
};

TEST_F(UserCompanyViewTest, TheLoginListOffersTheEnabledLiveUsersOfTheCompany)
{
    // The query filters by company and by the enabled link alone, so leaving out deleted users is
    // up to the view.
    const QString login = "SELECT ID_USUARIO, Usuario, Nome_Completo FROM CON_USUARIO_EMPRESA"
                          " WHERE ID_EMPRESA = ? AND Habilitada = TRUE ORDER BY Usuario";
    struct Case {
        qint64 company;
        QStringList users;
    };
    // Alfa has four links: Carla drops out as deleted and Davi as disabled, leaving ana and bruno.
    // At Beta, Ana is disabled, so davi remains.
    const Case cases[] = {{m_alfa, {"ana", "bruno"}}, {m_beta, {"davi"}}};
    for (const Case& c : cases)
        EXPECT_EQ(textsOf(db(), login, "Usuario", {c.company}), c.users) << c.company;

    // Sorting by login puts ana first at Alfa, so the single row fetched is hers.
    const auto ana = db().selectOne(login, {m_alfa});
    ASSERT_TRUE(ana);
    EXPECT_EQ(ana->int64("ID_USUARIO"), m_ana);
    EXPECT_EQ(ana->text("Nome_Completo"), "Ana Souza");
}

TEST_F(UserCompanyViewTest, TheUsersCompaniesListShowsTheLiveCompaniesOfTheUserWithTheirNames)
{
    // There is no condition on Habilitada, so a disabled company is listed with its flag off.
    // Sorting by name puts Beta before Usinagem Alfa.
    platform::Query query = db().select("SELECT ID_EMPRESA, ID_USUARIO, RazaoSocial, Fantasia, Habilitada"
                                        " FROM CON_USUARIO_EMPRESA WHERE EXCLUIDO = FALSE AND ID_USUARIO = ?"
                                        " ORDER BY RazaoSocial",
        {m_ana});
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.int64("ID_EMPRESA"), m_beta);
    EXPECT_EQ(query.text("RazaoSocial"), "Beta Caldeiraria S.A.");
    EXPECT_EQ(query.text("Fantasia"), "Beta");
    EXPECT_FALSE(query.flag("Habilitada"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.int64("ID_EMPRESA"), m_alfa);
    EXPECT_EQ(query.int64("ID_USUARIO"), m_ana);
    EXPECT_TRUE(query.flag("Habilitada"));
    EXPECT_FALSE(query.next()) << "the deleted company must not be listed";
}

TEST_F(UserCompanyViewTest, AUserAndCompanyPairIsStoredOnce)
{
    // The pair already exists as enabled; trying it as disabled shows that the flag is not part of
    // what makes a pair unique.
    EXPECT_THROW(pair(m_ana, m_alfa, false), DatabaseError);
    // A new user may be linked to both companies, so neither key is unique alone.
    const qint64 eva = user("eva", "Eva Nunes");
    EXPECT_GT(pair(eva, m_alfa, true), 0);
    EXPECT_GT(pair(eva, m_beta, true), 0);
}

TEST_F(RegistersSchemaTest, ABusinessGroupWithCompaniesCannotBeDeleted)
{
    const qint64 alfa = company(partner("Usinagem Alfa Ltda", "Alfa"));
    const qint64 sul = db().insert("GRUPOS_EMPRESAS", "ID_GRUPO", {{"Descricao_Grupo", "Grupo Sul"}});
    const qint64 norte = db().insert("GRUPOS_EMPRESAS", "ID_GRUPO", {{"Descricao_Grupo", "Grupo Norte"}});
    // The company is fixed and just the group varies, so each call tests one group key against the
    // same company.
    const auto member = [&](qint64 group) {
        return db().insert("GRUPOS_EMPRESAS_EMPRESAS", "ID_GRUPO_EMPRESA", {{"ID_GRUPO", group}, {"ID_EMPRESA", alfa}});
    };
    const qint64 link = member(sul);

    EXPECT_THROW(member(sul), DatabaseError) << "a company belongs to a group once";
    EXPECT_GT(member(norte), 0) << "the same company may join another group";
    // The delete has to be refused rather than cascade to the link; the count that follows
    // confirms that the group is still there.
    EXPECT_THROW(db().remove("GRUPOS_EMPRESAS", "ID_GRUPO", sul), DatabaseError);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM GRUPOS_EMPRESAS WHERE ID_GRUPO = ?", {sul}).toInt(), 1);
    EXPECT_THROW(member(sul + norte + 100), DatabaseError) << "a link needs an existing group";

    // The second attempt to join this group failed, so this link is its last one and removing it
    // frees the group. The link to the other group does not stand in the way.
    ASSERT_EQ(db().remove("GRUPOS_EMPRESAS_EMPRESAS", "ID_GRUPO_EMPRESA", link), 1);
    EXPECT_EQ(db().remove("GRUPOS_EMPRESAS", "ID_GRUPO", sul), 1);
}

TEST_F(RegistersSchemaTest, TheCompanyAddressViewGivesTheLiveAddressesWithTheMainOneSpelledPrincipal)
{
    const qint64 own = partner("Usinagem Alfa Ltda", "Alfa");
    const qint64 alfa = company(own);
    // A deleted main address with the usual spelling: it would be returned in place of or beside
    // Rua Nova if the view let deleted rows through.
    address(own, "Principal", "Rua Velha", true);
    // Stored in capitals, while the query asks for 'Principal'; the view has to unify the spelling
    // for the row to be found.
    address(own, "PRINCIPAL", "Rua Nova");
    address(own, "Entrega", "Avenida do Porto");
    const qint64 customer = partner("Cliente Qualquer", "Cliente");
    // This partner has no company, so its address must not turn up under Alfa.
    address(customer, "Principal", "Rua do Cliente");

    // The query does not mention EXCLUIDO, so the view itself has to drop the deleted address.
    const QString mainAddress = "SELECT * FROM CON_EMPRESA_ENDERECO WHERE ID_EMPRESA = ? AND TIPO_END = 'Principal'";
    platform::Query query = db().select(mainAddress, {alfa});
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.text("Rua"), "Rua Nova");
    EXPECT_EQ(query.text("Numero"), "120");
    EXPECT_EQ(query.text("Bairro"), "Centro");
    EXPECT_EQ(query.text("CEP"), "13560000");
    EXPECT_EQ(query.int64("ID_ESTADO"), 26);
    EXPECT_EQ(query.text("Cod_Cidade"), "3548906");
    EXPECT_FALSE(query.flag("EXCLUIDO"));
    EXPECT_FALSE(query.next());

    // Both live addresses come back: the capitals have become "Principal" and "Entrega" is
    // unchanged.
    EXPECT_EQ(textsOf(db(), "SELECT TIPO_END FROM CON_EMPRESA_ENDERECO WHERE ID_EMPRESA = ? AND EXCLUIDO = FALSE ORDER BY TIPO_END",
                  "TIPO_END", {alfa}),
        QStringList({"Entrega", "Principal"}));
}

TEST_F(RegistersSchemaTest, TheCompanyPartnerViewGivesTheCompanysIdentification)
{
    // Inserted directly because partner() does not set most of these columns. The CNPJ starts with
    // 0, which a numeric column would lose.
    const qint64 own = db().insert("ENTIDADE", "ID_ENTIDADE",
        {{"RazaoSocial", "Usinagem Alfa Ltda"}, {"Fantasia", "Alfa"}, {"CNPJ", "01234567000189"}, {"IE", "123456789110"},
            {"Inscr_Municipal", "4455"}, {"Inscr_Suframa", "200400401"}, {"Telefone", "1633334444"},
            {"Fax", "1633335555"}, {"Email", "fiscal@alfa.com.br"}});
    const qint64 alfa = company(own);
    // A second company makes a faulty join visible: it would add another row for Alfa, which the
    // last check rejects.
    company(partner("Beta Caldeiraria S.A.", "Beta"));

    platform::Query query = db().select("SELECT * FROM CON_EMPRESA_ENTIDADE WHERE ID_EMPRESA_EMPRESA = ?", {alfa});
    ASSERT_TRUE(query.next());
    // Column and expected text stand side by side, and a mismatch prints the column name.
    const std::pair<const char*, const char*> expected[] = {{"RazaoSocial", "Usinagem Alfa Ltda"}, {"Fantasia", "Alfa"},
        {"CNPJ", "01234567000189"}, {"IE", "123456789110"}, {"Inscr_Municipal", "4455"}, {"Inscr_Suframa", "200400401"},
        {"Telefone", "1633334444"}, {"Fax", "1633335555"}, {"Email", "fiscal@alfa.com.br"}};
    for (const auto& [column, value] : expected)
        EXPECT_EQ(query.text(column), value) << column;
    EXPECT_FALSE(query.next());
}

TEST_F(RegistersSchemaTest, NewCompaniesAndUsersStartWithZeroRatesAndNoRights)
{
    // The helper sets no rates, so those read below come from the column defaults.
    const qint64 alfa = company(partner("Usinagem Alfa Ltda", "Alfa"));
    const auto rates = db().selectOne("SELECT * FROM EMPRESAS WHERE ID_EMPRESA = ?", {alfa});
    ASSERT_TRUE(rates);
    // Null is tested apart from zero, so that a null which happened to read as 0 could not pass
    // for a stored rate.
    for (const char* column : {"ALIQ_PIS", "ALIQ_COFINS", "ALIQ_PIS_ST", "ALIQ_COFINS_ST"}) {
        EXPECT_FALSE(rates->isNull(column)) << column;
        EXPECT_TRUE(rates->decimal(column).isZero()) << column;
    }
    EXPECT_TRUE(rates->isNull("CREDITO_ICMS_SIMPLES")) << "a missing Simples credit rate is not a rate of 0";
    EXPECT_FALSE(rates->flag("EXCLUIDO"));

    // Inserted with the login alone instead of through user(), which would set EXCLUIDO itself;
    // here each flag must come from its default.
    const qint64 ana = db().insert("USUARIOS", "ID_USUARIO", {{"Usuario", "ana"}});
    const auto rights = db().selectOne("SELECT * FROM USUARIOS WHERE ID_USUARIO = ?", {ana});
    ASSERT_TRUE(rights);
    // Each right must be stored as false and not left null, so a condition such as `= FALSE` finds
    // new users.
    for (const char* column : {"Gestao_Cadastros", "Gestao_Recebimento_Nota", "Gestao_Estoque", "Gestao_Compras",
             "Gestao_Vendas", "Gestao_Faturamento", "Gestao_Financeira", "Gestao_PPCP", "Gestao_Qualidade", "Gestao_BI",
             "Master", "Aprovar_Cotacao", "EXCLUIDO"}) {
        EXPECT_FALSE(rights->isNull(column)) << column;
        EXPECT_FALSE(rights->flag(column)) << column;
    }
    EXPECT_TRUE(rights->decimal("Valor_Aprovado").isZero());
}

TEST_F(RegistersSchemaTest, UsersKeepAPasswordHashAndNeverThePassword)
{
    // The table must have no column for the plain password.
    EXPECT_FALSE(db().columnExists("USUARIOS", "Senha"));
    // The long text with its $, + and / characters must come back whole and unaltered, as a
    // shortened or changed hash could not be matched again.
    const QString hash = "$argon2id$v=19$m=65536,t=3,p=4$c29tZXNhbHRzb21lc2FsdA$"
                         "RdescudvJCsgt3ub+b+dWRWJTmaaJObG0123456789abcdefghijKLMNOPQRSTUVWXYZ+/0123456789";
    const qint64 ana = db().insert("USUARIOS", "ID_USUARIO", {{"Usuario", "ana"}, {"SenhaHash", hash}});
    EXPECT_EQ(db().scalar("SELECT SenhaHash FROM USUARIOS WHERE ID_USUARIO = ?", {ana}).toString(), hash);
}

TEST_F(RegistersSchemaTest, RatesAndValuesReadBackExactly)
{
    struct Case {
        const char* table;
        const char* key;
        const char* column;
        const char* value;
    };
    // The values differ in scale and size: 1234567.89 needs seven digits before the point, and
    // 5.43187654 needs eight after it. A column keeping four places would turn the latter into
    // 5.4319 and fail.
    const Case cases[] = {
        {"EMPRESAS", "ID_EMPRESA", "ALIQ_PIS", "1.65"},
        {"EMPRESAS", "ID_EMPRESA", "ALIQ_COFINS", "7.6"},
        {"EMPRESAS", "ID_EMPRESA", "CREDITO_ICMS_SIMPLES", "1.2345"},
        {"USUARIOS", "ID_USUARIO", "Valor_Aprovado", "1234567.89"},
        {"FORMA_PGTO", "ID_FORMA_PGTO", "Taxa", "2.5"},
        {"COTACAO_CAMBIAL", "ID_COT_CAMBIAL", "Valor_Venda", "5.4321"},
        {"COTACAO_CAMBIAL", "ID_COT_CAMBIAL", "Valor_Compra", "5.43187654"},
    };
    for (const Case& c : cases) {
        // Each row is stored with this one column, so the tables must accept a row where the rest
        // is left out.
        const qint64 id = db().insert(c.table, c.key, {{c.column, QVariant::fromValue(decimalOf(c.value))}});
        // Table, key and column names cannot be bound as parameters, so they are put into the text
        // from the literals above; the key value is bound.
        const auto row = db().selectOne(QString("SELECT %1 FROM %2 WHERE %3 = ?").arg(c.column, c.table, c.key), {id});
        ASSERT_TRUE(row);
        EXPECT_EQ(row->decimal(c.column), decimalOf(c.value)) << c.table << "." << c.column;
    }
}

TEST_F(RegistersSchemaTest, AHolidayOnTheTwentyNinthOfFebruaryIsKept)
{
    // The year 2000 is divisible by 100 but also by 400, so it is a leap year and the day exists.
    // EXCLUIDO is left out, and the query below finds the row only if its default is false.
    const qint64 id = db().insert("FERIADOS", "ID_FERIADO",
        {{"Data_Feriado", QDate(2000, 2, 29)}, {"Nome_Feriado", "Dia bissexto"}, {"Tipo_Feriado", "Municipal"}});
    const auto row = db().selectOne("SELECT * FROM FERIADOS WHERE ID_FERIADO = ? AND EXCLUIDO = FALSE", {id});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->date("Data_Feriado"), QDate(2000, 2, 29));
}

TEST_F(RegistersSchemaTest, TheCurrenciesAreSeededWithTheRealUnderKeyOne)
{
    // The key is written out because the seed has to give the Real this exact key, not just some
    // key.
    EXPECT_EQ(db().scalar("SELECT SIMBOLO FROM MOEDAS WHERE ID_MOEDA = 1").toString(), "Real");
    // Nothing was inserted by this test, so the three names are exactly what the migration seeded,
    // in alphabetical order.
    EXPECT_EQ(textsOf(db(), "SELECT SIMBOLO FROM MOEDAS WHERE EXCLUIDO = FALSE ORDER BY SIMBOLO", "SIMBOLO"),
        QStringList({"Dolar", "Euro", "Real"}));
    EXPECT_THROW(db().insert("MOEDAS", "ID_MOEDA", {{"SIMBOLO", "Dolar"}}), DatabaseError)
        << "currencies are found by their text, which must name one row";
}

} // namespace
