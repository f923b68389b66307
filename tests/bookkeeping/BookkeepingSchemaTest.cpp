/*
 * Checks the views that feed the bookkeeping export, and the accountant table, against a database
 * built from the full schema. SetUp stores companies, partners, products and code lists; each test
 * then adds its own documents or details and compares what a view gives with what was stored. Rows
 * that must stay out are stored beside the live ones, so a view that lost a filter would return
 * too much. The fixture object, and with it the TestDatabase, is made anew for each test, so ids
 * and rows are not carried from one test to the next.
 */
#include "SchemaFixture.h"
#include "FullSchema.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <set>

using namespace Qt::StringLiterals;
using schema_fixture::decimal;
using schema_fixture::upsert;

namespace {

// Two companies with their partner rows and addresses, a customer and a supplier, and the
// code lists the documents point to.
class BookkeepingSchemaTest : public ::testing::Test {
protected:
    // The order matters: products store the ids of units, NCM and origin, so those rows come
    // first. The ids start at 0, and a product made too early would silently be stored with 0
    // references.
    void SetUp() override
    {
        m_company = company(u"Quintara Indústria Ltda"_s, u"11222333000181"_s);
        m_otherCompany = company(u"Outra Empresa S.A."_s, u"44555666000172"_s);
        m_customer = partner(u"Cliente Beta Ltda"_s, u"12345678000195"_s);
        m_supplier = partner(u"Fornecedor Gama ME"_s, u"98765432000110"_s);
        m_state = upsert(db(), u"ESTADOS"_s, u"ID_ESTADO"_s, u"UF"_s, u"SP"_s);
        m_city = upsert(db(), u"CIDADES"_s, u"ID_CIDADE"_s, u"Cod_Cidade"_s, u"3550308"_s, {{u"Cidade"_s, u"São Paulo"_s}});
        m_origin0 = code(u"ORIGEM"_s, u"COD_ORIGEM"_s, u"0"_s);
        m_origin2 = code(u"ORIGEM"_s, u"COD_ORIGEM"_s, u"2"_s);
        m_cstIcms = code(u"CST_ICMS"_s, u"COD_CST_ICMS"_s, u"00"_s);
        m_cstIpi = code(u"CST_IPI"_s, u"COD_CST_IPI"_s, u"50"_s);
        m_cstPis = code(u"CST_PIS"_s, u"COD_CST_PIS"_s, u"01"_s);
        m_cstCofins = code(u"CST_COFINS"_s, u"COD_CST_COFINS"_s, u"01"_s);
        m_celi = upsert(db(), u"CELI"_s, u"ID_CELI"_s, u"COD"_s, u"999"_s);
        m_pc = upsert(db(), u"UNIDADES"_s, u"ID_Unidade"_s, u"Unidade"_s, u"PC"_s, {{u"Descricao"_s, u"Peça"_s}});
        m_kg = upsert(db(), u"UNIDADES"_s, u"ID_Unidade"_s, u"Unidade"_s, u"KG"_s);
        m_box = upsert(db(), u"UNIDADES"_s, u"ID_Unidade"_s, u"Unidade"_s, u"CX"_s);
        m_ncm = upsert(db(), u"NCM"_s, u"ID_NCM"_s, u"NCM"_s, u"84818099"_s);
        // The two products have opposite gaps: the valve has an NCM but origin 0, the bar has an
        // origin but NCM 0. Here 0 means no reference. The item view must then give a null NCM for
        // the bar, and the received lines must find the valve's origin elsewhere.
        m_valve = product(u"Válvula de esfera"_s, m_pc, m_ncm, 0);
        m_bar = product(u"Barra redonda"_s, m_kg, 0, m_origin2);
    }

    platform::Database& db() { return m_database.db(); }

    // Fantasia is the first eight characters of the name: "Quintara Indústria Ltda" gives
    // "Quintara", which the company view test expects. A new first company name would change that
    // expectation too.
    qint64 partner(const QString& name, const QString& cnpj)
    {
        return db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, name}, {u"Fantasia"_s, name.left(8)}, {u"CNPJ"_s, cnpj}});
    }

    // The name and CNPJ are stored in a partner row, made first because the company row points to
    // it. The rates 1.65 and 7.60 are deliberately not zero here: the received lines are expected
    // to show 0, so a view that took the company's rates would be noticed.
    qint64 company(const QString& name, const QString& cnpj)
    {
        const qint64 partnerId = partner(name, cnpj);
        return db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s,
            {{u"ID_ENTIDADE"_s, partnerId}, {u"ALIQ_PIS"_s, schema_fixture::dec("1.65")}, {u"ALIQ_COFINS"_s, schema_fixture::dec("7.60")}});
    }

    // Works only for tables whose key is "ID_" and the table name, as ORIGEM with ID_ORIGEM.
    // UNIDADES has the key ID_Unidade, so its rows call upsert directly.
    qint64 code(const QString& table, const QString& column, const QString& value)
    {
        return upsert(db(), table, u"ID_"_s + table, column, value);
    }

    qint64 product(const QString& description, qint64 unit, qint64 ncm, qint64 origin)
    {
        return db().insert(u"ITEM"_s, u"ID_ITEM"_s,
            {{u"DESCRI_EXT_ITEM"_s, description}, {u"ID_Unidade"_s, unit}, {u"ID_NCM"_s, ncm}, {u"ID_ORIGEM"_s, origin},
                {u"ID_GRUPO_COMPRAS"_s, 0}});
    }

    // Stores an invoice that is neither cancelled nor deleted unless `more` says so. The period is
    // judged by DATA_SAIDA, which `exit` fills. `more` is appended to the list, so it should name
    // other columns than the four set here.
    qint64 invoice(qint64 company, int number, const QDate& exit, const platform::ColumnValues& more = {})
    {
        platform::ColumnValues values {{u"ID_EMPRESA"_s, company}, {u"NUMERO_NFe"_s, number}, {u"DATA_SAIDA"_s, exit},
            {u"ID_ENTIDADE_CLIENTE"_s, m_customer}};
        values.insert(values.end(), more.begin(), more.end());
        return db().insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, values);
    }

    // With no `more` the line has just its invoice, item and unit; the codes, amounts and
    // warehouse stay unset, which the lines test uses for the bar.
    qint64 line(qint64 invoiceId, qint64 item, qint64 unit, const platform::ColumnValues& more = {})
    {
        platform::ColumnValues values {{u"ID_NOTA_FISCAL_SAIDA"_s, invoiceId}, {u"ID_ITEM"_s, item}, {u"ID_Unidade"_s, unit}};
        values.insert(values.end(), more.begin(), more.end());
        return db().insert(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, values);
    }

    // The rows of a grouping query of the export over January 2024.
    std::set<qint64> januaryGroups(const QString& column, const QString& view, const QString& dateColumn)
    {
        // Column and view names cannot be bound as values, so they are put into the text, %1 in
        // both of its places; the dates and the company are bound. Both ends of the month are
        // included.
        platform::Query q = db().select(u"SELECT %1 FROM %2 WHERE %3 >= ? AND %3 <= ? AND ID_EMPRESA = ? GROUP BY %1"_s.arg(
                                            column, view, dateColumn),
            {QDate(2024, 1, 1), QDate(2024, 1, 31), m_company});
        // A set makes the comparison independent of the order in which the database returns the
        // groups.
        std::set<qint64> ids;
        while (q.next())
            ids.insert(q.int64(column));
        return ids;
    }

    testing_support::TestDatabase m_database {testing_support::fullSchemaTemplate()};
    qint64 m_company = 0, m_otherCompany = 0, m_customer = 0, m_supplier = 0, m_state = 0, m_city = 0;
    qint64 m_origin0 = 0, m_origin2 = 0, m_cstIcms = 0, m_cstIpi = 0, m_cstPis = 0, m_cstCofins = 0, m_celi = 0;
    qint64 m_pc = 0, m_kg = 0, m_box = 0, m_ncm = 0, m_valve = 0, m_bar = 0;
};

// The company's data comes from its partner row, so the test fills that row and reads it back
// through the views. A second address and a second company stand by to show that neither is mixed
// in.
TEST_F(BookkeepingSchemaTest, CompanyViewsGiveItsPartnerDataAndMainAddress)
{
    // company() returns only the company's id, so the partner's id is read back from its row.
    const qint64 partnerId = db().scalar(u"SELECT ID_ENTIDADE FROM EMPRESAS WHERE ID_EMPRESA = ?"_s, {m_company}).toLongLong();
    // Inscr_Suframa and Fax are left out on purpose: the view must give them as null, not as empty
    // text.
    db().update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, partnerId,
        {{u"IE"_s, u"123456789110"_s}, {u"Inscr_Municipal"_s, u"998877"_s}, {u"Telefone"_s, u"(11) 5555-1234"_s},
            {u"Email"_s, u"fiscal@quintara.com.br"_s}});
    // Owner, kind and street are the only things that differ between the addresses, so the street
    // tells which row a view returned.
    const auto address = [&](qint64 owner, const QString& kind, const QString& street) {
        db().insert(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s,
            {{u"ID_ENTIDADE"_s, owner}, {u"TIPO_END"_s, kind}, {u"ID_ESTADO"_s, m_state}, {u"ID_CIDADE"_s, m_city},
                {u"Cod_Cidade"_s, u"3550308"_s}, {u"CEP"_s, u"01310100"_s}, {u"Rua"_s, street}, {u"Numero"_s, u"1000"_s},
                {u"Complemento"_s, u"cj. 12"_s}, {u"Bairro"_s, u"Bela Vista"_s}});
    };
    address(partnerId, u"Principal"_s, u"Av. Paulista"_s);
    // This delivery address and the other company's main address each match only half of the query
    // below, one the company and the other the kind. Either would show as a second row or a wrong
    // street.
    address(partnerId, u"Entrega"_s, u"Rua do Depósito"_s);
    address(db().scalar(u"SELECT ID_ENTIDADE FROM EMPRESAS WHERE ID_EMPRESA = ?"_s, {m_otherCompany}).toLongLong(),
        u"Principal"_s, u"Rua de Outra"_s);

    const auto company = db().selectOne(u"SELECT * FROM CON_EMPRESA_ENTIDADE WHERE ID_EMPRESA_EMPRESA = ?"_s, {m_company});
    // ASSERT rather than EXPECT: without a row the test must stop here, as the next lines read
    // through it.
    ASSERT_TRUE(company);
    EXPECT_EQ(company->text(u"RazaoSocial"_s), u"Quintara Indústria Ltda"_s);
    EXPECT_EQ(company->text(u"CNPJ"_s), u"11222333000181"_s);
    EXPECT_EQ(company->text(u"IE"_s), u"123456789110"_s);
    EXPECT_EQ(company->text(u"Inscr_Municipal"_s), u"998877"_s);
    EXPECT_TRUE(company->isNull(u"Inscr_Suframa"_s));
    EXPECT_EQ(company->text(u"Fantasia"_s), u"Quintara"_s);
    EXPECT_EQ(company->text(u"Telefone"_s), u"(11) 5555-1234"_s);
    EXPECT_TRUE(company->isNull(u"Fax"_s));
    EXPECT_EQ(company->text(u"Email"_s), u"fiscal@quintara.com.br"_s);

    // The kind of address is chosen by the query, not by the view. The q.next() that must fail at
    // the end proves that exactly one row matched.
    platform::Query q = db().select(u"SELECT * FROM CON_EMPRESA_ENDERECO WHERE ID_EMPRESA = ? AND TIPO_END = ?"_s,
        {m_company, u"Principal"_s});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.int64(u"ID_ESTADO"_s), m_state);
    EXPECT_EQ(q.text(u"Cod_Cidade"_s), u"3550308"_s);
    EXPECT_EQ(q.text(u"CEP"_s), u"01310100"_s);
    EXPECT_EQ(q.text(u"Rua"_s), u"Av. Paulista"_s);
    EXPECT_EQ(q.text(u"Numero"_s), u"1000"_s);
    EXPECT_EQ(q.text(u"Complemento"_s), u"cj. 12"_s);
    EXPECT_EQ(q.text(u"Bairro"_s), u"Bela Vista"_s);
    EXPECT_FALSE(q.flag(u"EXCLUIDO"_s));
    EXPECT_FALSE(q.next());
}

// One live invoice stands among four that must not appear. The view itself has to drop the
// cancelled and the deleted one; the dates and the company are conditions of the query, so the
// view must hand on DATA_SAIDA and ID_EMPRESA for them to work.
TEST_F(BookkeepingSchemaTest, IssuedDocumentsOfThePeriodLeaveOutDeletedAndCancelledInvoices)
{
    // The total agrees with its parts: 1000.00 products + 50.00 freight + 5.00 insurance + 5.50
    // other + 100.00 IPI - 10.00 discount = 1150.50. The view is compared with the stored figures,
    // so a changed amount must also be changed in the list below.
    const qint64 live = invoice(m_company, 10, QDate(2024, 1, 10),
        {{u"MODELO"_s, u"55"_s}, {u"SERIE"_s, 1}, {u"TIPO_OPERACAO"_s, u"1 - Saida"_s},
            {u"ChaveXML"_s, u"35240111222333000181550010000000101000000107"_s}, {u"DATA_EMISSAO"_s, QDate(2024, 1, 9)},
            {u"TIPO_PAGAMENTO"_s, u"1 - Pagamento à prazo"_s}, {u"MODALIDADE_FRETE"_s, u"0 - do emitente"_s},
            {u"TT_VALOR_NOTA"_s, schema_fixture::dec("1150.50")}, {u"TT_VALOR_DESCONTO"_s, schema_fixture::dec("10.00")},
            {u"TT_VALOR_ICMS_Deson"_s, schema_fixture::dec("12.34")}, {u"TT_VALOR_PRODUTOS"_s, schema_fixture::dec("1000.00")},
            {u"TT_VALOR_FRETE"_s, schema_fixture::dec("50.00")}, {u"TT_VALOR_SEGURO"_s, schema_fixture::dec("5.00")}, {u"TT_OUTRAS"_s, schema_fixture::dec("5.50")},
            {u"TT_BC_ICMS"_s, schema_fixture::dec("1000.00")}, {u"TT_VALOR_ICMS"_s, schema_fixture::dec("180.00")}, {u"TT_BC_ICMS_ST"_s, schema_fixture::dec("0")},
            {u"TT_VALOR_ICMS_ST"_s, schema_fixture::dec("0")}, {u"TT_VALOR_IPI"_s, schema_fixture::dec("100.00")}, {u"TT_VALOR_PIS"_s, schema_fixture::dec("16.50")},
            {u"TT_VALOR_COFINS"_s, schema_fixture::dec("76.00")}});
    // Each of these differs from the live invoice in one deciding point: cancelled, deleted, one
    // day past the end of January, or of another company. The last has the same number 10 and
    // date, so only the company tells it from the live one.
    invoice(m_company, 11, QDate(2024, 1, 11), {{u"CANCELADA"_s, true}});
    invoice(m_company, 12, QDate(2024, 1, 12), {{u"EXCLUIDO"_s, true}});
    invoice(m_company, 13, QDate(2024, 2, 1));
    invoice(m_otherCompany, 10, QDate(2024, 1, 10));

    platform::Query q = db().select(u"SELECT * FROM CON_EFD_C100 WHERE DATA_SAIDA >= ? AND DATA_SAIDA <= ? AND ID_EMPRESA = ? "
                                    "ORDER BY NUMERO_NFe"_s,
        {QDate(2024, 1, 1), QDate(2024, 1, 31), m_company});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.int64(u"ID_NOTA_FISCAL_SAIDA"_s), live);
    EXPECT_EQ(q.int64(u"NUMERO_NFe"_s), 10);
    EXPECT_EQ(q.int64(u"ID_ENTIDADE_CLIENTE"_s), m_customer);
    // The invoice stores only the customer's id; the CNPJ shows that the view joined the partner
    // row.
    EXPECT_EQ(q.text(u"CNPJ"_s), u"12345678000195"_s);
    EXPECT_EQ(q.text(u"TIPO_OPERACAO"_s), u"1 - Saida"_s);
    EXPECT_EQ(q.text(u"MODELO"_s), u"55"_s);
    EXPECT_EQ(q.int64(u"SERIE"_s), 1);
    EXPECT_EQ(q.text(u"ChaveXML"_s), u"35240111222333000181550010000000101000000107"_s);
    EXPECT_EQ(q.date(u"DATA_EMISSAO"_s), QDate(2024, 1, 9));
    EXPECT_EQ(q.date(u"DATA_SAIDA"_s), QDate(2024, 1, 10));
    EXPECT_EQ(q.text(u"TIPO_PAGAMENTO"_s), u"1 - Pagamento à prazo"_s);
    EXPECT_EQ(q.text(u"MODALIDADE_FRETE"_s), u"0 - do emitente"_s);
    // The names are those of the view, which differ from the table's in one case:
    // TT_VALOR_ICMS_Deson comes out as VALOR_ICMS_DESON. Expected values are made from text, so
    // "0" matches a stored 0 whatever its number of decimals.
    const std::pair<const char*, const char*> amounts[] = {{"TT_VALOR_NOTA", "1150.50"}, {"TT_VALOR_DESCONTO", "10.00"},
        {"VALOR_ICMS_DESON", "12.34"}, {"TT_VALOR_PRODUTOS", "1000.00"}, {"TT_VALOR_FRETE", "50.00"},
        {"TT_VALOR_SEGURO", "5.00"}, {"TT_OUTRAS", "5.50"}, {"TT_BC_ICMS", "1000.00"}, {"TT_VALOR_ICMS", "180.00"},
        {"TT_BC_ICMS_ST", "0"}, {"TT_VALOR_ICMS_ST", "0"}, {"TT_VALOR_IPI", "100.00"}, {"TT_VALOR_PIS", "16.50"},
        {"TT_VALOR_COFINS", "76.00"}};
    for (const auto& [column, value] : amounts)
        EXPECT_EQ(q.decimal(QString::fromLatin1(column)), decimal(value)) << column;
    EXPECT_FALSE(q.next());

    // The grouping gives each customer of the month once, here only the customer of the live
    // invoice.
    EXPECT_EQ(januaryGroups(u"ID_ENTIDADE_CLIENTE"_s, u"CON_EFD_C100"_s, u"DATA_SAIDA"_s), std::set<qint64>{m_customer});
}

// A line stores ids, and the view must turn them into code texts and add the invoice's date and
// company. One line has every code, one has none, and two must stay out.
TEST_F(BookkeepingSchemaTest, IssuedDocumentLinesCarryTheirCodesAndTheInvoicePeriod)
{
    const qint64 cfop = upsert(db(), u"CFOP"_s, u"ID_CFOP"_s, u"CFOP"_s, u"5101"_s);
    const qint64 live = invoice(m_company, 10, QDate(2024, 1, 10));
    const qint64 cancelled = invoice(m_company, 11, QDate(2024, 1, 11), {{u"CANCELADA"_s, true}});
    // The taxes agree with their bases and rates: 200.00 at 18% is 36.00, at 5% 10.00, at 1.65%
    // 3.30 and at 7.6% 15.20; 10.00 at 4.5% is 0.45. The tests compare stored values, so nothing
    // is worked out from the rates.
    line(live, m_valve, m_pc,
        {{u"QUANTIDADE"_s, schema_fixture::dec("2.3460")}, {u"VALOR_SUBTOTAL"_s, schema_fixture::dec("200.00")}, {u"VALOR_DESCONTO"_s, schema_fixture::dec("1.50")},
            {u"ID_ESTOQUE_DEPOSITO"_s, 4}, {u"ID_ORIGEM"_s, m_origin0}, {u"ID_CST_ICMS"_s, m_cstIcms}, {u"ID_CFOP"_s, cfop},
            {u"VALOR_BC_ICMS"_s, schema_fixture::dec("200.00")}, {u"ALIQ_ICMS"_s, schema_fixture::dec("18")}, {u"VALOR_ICMS"_s, schema_fixture::dec("36.00")},
            {u"VALOR_BC_ICMS_ST"_s, schema_fixture::dec("10.00")}, {u"ALIQ_ICMS_ST"_s, schema_fixture::dec("4.5")}, {u"VALOR_ICMS_ST"_s, schema_fixture::dec("0.45")},
            {u"ID_CST_IPI"_s, m_cstIpi}, {u"ID_CELI"_s, m_celi}, {u"VALOR_BC_IPI"_s, schema_fixture::dec("200.00")},
            {u"ALIQ_IPI"_s, schema_fixture::dec("5")}, {u"VALOR_IPI"_s, schema_fixture::dec("10.00")}, {u"ID_CST_PIS"_s, m_cstPis},
            {u"VALOR_BC_PIS"_s, schema_fixture::dec("200.00")}, {u"ALIQ_PIS"_s, schema_fixture::dec("1.65")}, {u"QUANT_BC_PROD_PIS"_s, schema_fixture::dec("2.5")},
            {u"VALOR_ALIQ_PIS"_s, schema_fixture::dec("0.1234")}, {u"VALOR_PIS"_s, schema_fixture::dec("3.30")}, {u"ID_CST_COFINS"_s, m_cstCofins},
            {u"VALOR_BC_COFINS"_s, schema_fixture::dec("200.00")}, {u"ALIQ_COFINS"_s, schema_fixture::dec("7.6")}, {u"QUANT_BC_PROD_COFINS"_s, schema_fixture::dec("2.5")},
            {u"VALOR_ALIQ_COFINS"_s, schema_fixture::dec("0.5678")}, {u"VALOR_COFINS"_s, schema_fixture::dec("15.20")}});
    // The deleted line has the same item as the live one after it, but is in boxes instead of
    // kilograms. If the view let it through, the item id would not show it; the unit would, in the
    // loop and in the grouping by unit.
    line(live, m_bar, m_box, {{u"EXCLUIDO"_s, true}});
    line(live, m_bar, m_kg);
    // This line is not marked deleted itself: it has to vanish because its invoice is cancelled.
    // It too uses the box unit, which no live line has.
    line(cancelled, m_bar, m_box);

    // The query has no ORDER BY, so the loop tells the rows apart by their item and does not count
    // on their order.
    platform::Query q = db().select(u"SELECT * FROM CON_EFD_C170 WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, {live});
    std::set<qint64> seen;
    while (q.next()) {
        const qint64 item = q.int64(u"ID_ITEM"_s);
        seen.insert(item);
        EXPECT_EQ(q.date(u"DATA_SAIDA"_s), QDate(2024, 1, 10));
        EXPECT_EQ(q.int64(u"ID_EMPRESA"_s), m_company);
        // The bar's line was stored without CFOP, tax codes or warehouse. It must still come out,
        // with a null CFOP: a join that demanded a code would lose the line.
        if (item == m_bar) {
            EXPECT_EQ(q.int64(u"ID_UNIDADE"_s), m_kg);
            EXPECT_EQ(q.text(u"UNIDADE"_s), u"KG"_s);
            EXPECT_EQ(q.int64(u"ID_ESTOQUE_DEPOSITO"_s), 0) << "a line saved without warehouse";
            EXPECT_TRUE(q.isNull(u"CFOP"_s));
            continue;
        }
        EXPECT_EQ(q.int64(u"ID_UNIDADE"_s), m_pc);
        EXPECT_EQ(q.text(u"UNIDADE"_s), u"PC"_s);
        EXPECT_EQ(q.text(u"DESCRI_EXT_ITEM"_s), u"Válvula de esfera"_s);
        EXPECT_EQ(q.int64(u"ID_ESTOQUE_DEPOSITO"_s), 4);
        // Each id stored in the line must come back as the code of its list, such as m_cstIpi as
        // "50". The column COD carries the code from CELI.
        const std::pair<const char*, const char*> codes[] = {{"ORIGEM", "0"}, {"CST_ICMS", "00"}, {"CFOP", "5101"},
            {"CST_IPI", "50"}, {"COD", "999"}, {"CST_PIS", "01"}, {"CST_COFINS", "01"}};
        for (const auto& [column, value] : codes)
            EXPECT_EQ(q.text(QString::fromLatin1(column)), QString::fromLatin1(value)) << column;
        // Trailing zeros do not count: the quantity stored as 2.3460 is expected as 2.346. The
        // four-decimal values 0.1234 and 0.5678 would show a column that rounds to cents.
        const std::pair<const char*, const char*> amounts[] = {{"QUANTIDADE", "2.346"}, {"VALOR_SUBTOTAL", "200"},
            {"VALOR_DESCONTO", "1.5"}, {"VALOR_BC_ICMS", "200"}, {"ALIQ_ICMS", "18"}, {"VALOR_ICMS", "36"},
            {"VALOR_BC_ICMS_ST", "10"}, {"ALIQ_ICMS_ST", "4.5"}, {"VALOR_ICMS_ST", "0.45"}, {"VALOR_BC_IPI", "200"},
            {"ALIQ_IPI", "5"}, {"VALOR_IPI", "10"}, {"VALOR_BC_PIS", "200"}, {"ALIQ_PIS", "1.65"},
            {"QUANT_BC_PROD_PIS", "2.5"}, {"VALOR_ALIQ_PIS", "0.1234"}, {"VALOR_PIS", "3.3"}, {"VALOR_BC_COFINS", "200"},
            {"ALIQ_COFINS", "7.6"}, {"QUANT_BC_PROD_COFINS", "2.5"}, {"VALOR_ALIQ_COFINS", "0.5678"},
            {"VALOR_COFINS", "15.2"}};
        for (const auto& [column, value] : amounts)
            EXPECT_EQ(q.decimal(QString::fromLatin1(column)), decimal(value)) << column;
    }
    // Also proves that the loop ran for both live lines; with no rows at all, the checks inside it
    // would pass unseen.
    EXPECT_EQ(seen, (std::set<qint64>{m_valve, m_bar})) << "the deleted line stays out";

    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CON_EFD_C170 WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, {cancelled}).toInt(), 0);
    // The unit and item records list what the period's live lines use, nothing of the
    // cancelled invoice or of deleted lines.
    EXPECT_EQ(januaryGroups(u"ID_UNIDADE"_s, u"CON_EFD_C170"_s, u"DATA_SAIDA"_s), (std::set<qint64>{m_pc, m_kg}));
    EXPECT_EQ(januaryGroups(u"ID_ITEM"_s, u"CON_EFD_C170"_s, u"DATA_SAIDA"_s), (std::set<qint64>{m_valve, m_bar}));
}

// No invoice is stored in this test, so the view has to give an item whether or not a document
// uses it.
TEST_F(BookkeepingSchemaTest, ItemRecordViewGivesTheItemsOwnUnitAndNcm)
{
    const auto valve = db().selectOne(u"SELECT * FROM CON_EFD_0200 WHERE ID_ITEM = ?"_s, {m_valve});
    ASSERT_TRUE(valve);
    EXPECT_EQ(valve->text(u"DESCRI_EXT_ITEM"_s), u"Válvula de esfera"_s);
    EXPECT_EQ(valve->text(u"Unidade"_s), u"PC"_s);
    EXPECT_EQ(valve->text(u"NCM"_s), u"84818099"_s);
    // A group of 0 must come out as 0 rather than null or a missing row.
    EXPECT_EQ(valve->int64(u"ID_GRUPO_COMPRAS"_s), 0);

    // Without NCM the item is still there, with a null code the file replaces by "SEM NCM".
    const auto bar = db().selectOne(u"SELECT * FROM CON_EFD_0200 WHERE ID_ITEM = ?"_s, {m_bar});
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->text(u"Unidade"_s), u"KG"_s);
    EXPECT_TRUE(bar->isNull(u"NCM"_s));
}

// Unlike issued lines, received ones store no tax codes: the view takes them from the line's CFOP,
// and the origin from the item first. The test has one line for each case of the origin, plus a
// deleted document and a deleted line.
TEST_F(BookkeepingSchemaTest, ReceivedDocumentsTakeTheirCodesFromTheLineCfop)
{
    // The document type's code "55" comes out of the view as COD_TIPO_DOC, which the query below
    // filters on.
    const qint64 nfe = upsert(db(), u"DOCUMENTO_ELETRONICO"_s, u"ID_DOCUMENTO_ELETRONICO"_s, u"COD"_s, u"55"_s);
    // One CFOP imposes its PIS rate, the other leaves PIS and COFINS to the company's rates.
    const platform::ColumnValues codes {{u"ID_ORIGEM"_s, m_origin0}, {u"ID_CST_ICMS"_s, m_cstIcms},
        {u"ID_CST_IPI"_s, m_cstIpi}, {u"ID_CST_PIS"_s, m_cstPis}, {u"ID_CST_COFINS"_s, m_cstCofins}, {u"ID_CELI"_s, m_celi}};
    // Both CFOPs get the same codes, with origin "0". The valve has no origin and so takes that
    // "0"; the bar has its own and must show "2", which proves that the item's origin goes before
    // the CFOP's.
    const qint64 imposing = upsert(db(), u"CFOP"_s, u"ID_CFOP"_s, u"CFOP"_s, u"1101"_s, codes);
    // The rates 2.1 and 9.9 appear nowhere else, so they would be recognised at once in a line.
    // Both lines are expected to show 0, including the one whose CFOP imposes PIS.
    db().update(u"CFOP"_s, u"ID_CFOP"_s, imposing,
        {{u"Impor_PIS"_s, true}, {u"Aliq_PIS"_s, schema_fixture::dec("2.1")}, {u"Impor_COFINS"_s, false}, {u"Aliq_COFINS"_s, schema_fixture::dec("9.9")}});
    const qint64 plain = upsert(db(), u"CFOP"_s, u"ID_CFOP"_s, u"CFOP"_s, u"1102"_s, codes);
    db().update(u"CFOP"_s, u"ID_CFOP"_s, plain, {{u"Impor_PIS"_s, false}, {u"Impor_COFINS"_s, false}});

    // Number and deletion mark are the only differences between the two receipts, so the mark
    // alone decides which of them the view shows.
    const auto received = [&](int number, bool deleted) {
        return db().insert(u"NOTA_FISCAL_ENTRADA"_s, u"ID_NOTA_FISCAL_ENTRADA"_s,
            {{u"ID_EMPRESA"_s, m_company}, {u"ID_ENTIDADE"_s, m_supplier}, {u"NUMERO_NFe"_s, number},
                {u"DATA_ENTRADA"_s, QDate(2024, 1, 20)}, {u"DATA_EMISSAO"_s, QDate(2024, 1, 18)},
                {u"ID_TIPO_DOCUMENTO"_s, nfe}, {u"SERIE"_s, u"2"_s}, {u"CHAVE_NFE"_s, u"3524019876543200011055002000000500"_s},
                {u"TT_VALOR_NOTA"_s, schema_fixture::dec("2000.00")}, {u"TT_DESCONTO"_s, schema_fixture::dec("20.00")}, {u"TT_PIS"_s, schema_fixture::dec("1.10")},
                {u"TT_COFINS"_s, schema_fixture::dec("2.20")}, {u"EXCLUIDO"_s, deleted}});
    };
    const qint64 live = received(500, false);
    received(501, true);
    // Takes `live` by reference and puts every line on that receipt, so it has to come after
    // `live` is stored.
    const auto receivedLine = [&](qint64 item, qint64 unit, qint64 cfop, bool deleted) {
        return db().insert(u"NOTA_FISCAL_ENTRADA_ITENS"_s, u"ID_NOTA_FISCAL_ENTRADA_ITEM"_s,
            {{u"ID_NOTA_FISCAL_ENTRADA"_s, live}, {u"ID_ITEM"_s, item}, {u"ID_Unidade"_s, unit}, {u"ID_CFOP"_s, cfop},
                {u"QUANTIDADE"_s, schema_fixture::dec("10")}, {u"VALOR_SUBTOTAL"_s, schema_fixture::dec("1000.00")}, {u"BC_ICMS_ST"_s, schema_fixture::dec("0")},
                {u"EXCLUIDO"_s, deleted}});
    };
    receivedLine(m_valve, m_pc, imposing, false);
    receivedLine(m_bar, m_kg, plain, false);
    // Same item and CFOP as the live bar line, but in boxes: the unit gives it away if it is not
    // left out.
    receivedLine(m_bar, m_box, plain, true);

    // Received documents are placed in the period by DATA_ENTRADA, the day of entry, not by their
    // issue date. The list of types is part of the query, so the view must give the type's code
    // and not only its id.
    platform::Query documents = db().select(u"SELECT * FROM CON_EFD_C100_Entradas WHERE DATA_ENTRADA >= ? AND DATA_ENTRADA <= ? "
                                            "AND ID_EMPRESA = ? AND COD_TIPO_DOC IN ('01', '1B', '04', '55', '65') ORDER BY NUMERO_NFe"_s,
        {QDate(2024, 1, 1), QDate(2024, 1, 31), m_company});
    ASSERT_TRUE(documents.next());
    EXPECT_EQ(documents.int64(u"ID_NOTA_FISCAL_ENTRADA"_s), live);
    EXPECT_EQ(documents.text(u"COD_TIPO_DOC"_s), u"55"_s);
    EXPECT_EQ(documents.int64(u"ID_TIPO_DOCUMENTO"_s), nfe);
    EXPECT_EQ(documents.int64(u"ID_ENTIDADE"_s), m_supplier);
    EXPECT_EQ(documents.text(u"CNPJ"_s), u"98765432000110"_s);
    EXPECT_EQ(documents.text(u"SERIE"_s), u"2"_s);
    EXPECT_EQ(documents.decimal(u"TT_VALOR_NOTA"_s), decimal("2000"));
    EXPECT_EQ(documents.decimal(u"TT_DESCONTO"_s), decimal("20"));
    // PIS and COFINS are read from the receipt's header, where they were stored as 1.10 and 2.20;
    // the lines below have no rates for them.
    EXPECT_EQ(documents.decimal(u"TT_PIS"_s), decimal("1.1"));
    EXPECT_EQ(documents.decimal(u"TT_COFINS"_s), decimal("2.2"));
    EXPECT_FALSE(documents.next()) << "the deleted entry stays out";

    // What differs between the two live lines; the values they share are written out in the loop.
    struct Expected {
        qint64 item;
        const char* unit;
        const char* origin;
        const char* cfop;
        const char* pis;
        const char* cofins;
    };
    const Expected expected[] = {
        // A received line has no PIS or COFINS rate of its own, whatever its CFOP imposes or the
        // company's rates are: the receipt keeps those taxes in its header.
        {m_valve, "PC", "0", "1101", "0", "0"}, // the item has no origin of its own
        {m_bar, "KG", "2", "1102", "0", "0"},   // the item's own origin
    };
    for (const Expected& e : expected) {
        // Picked by item, so the order of the lines does not matter. The CFOP is added to the
        // messages to tell which of the two lines failed.
        const auto row = db().selectOne(u"SELECT * FROM CON_EFD_C170_Entradas WHERE ID_NOTA_FISCAL_ENTRADA = ? AND ID_ITEM = ?"_s,
            {live, e.item});
        ASSERT_TRUE(row) << e.cfop;
        EXPECT_EQ(row->text(u"UNIDADE"_s), QString::fromLatin1(e.unit)) << e.cfop;
        EXPECT_EQ(row->text(u"ORIGEM"_s), QString::fromLatin1(e.origin)) << e.cfop;
        EXPECT_EQ(row->text(u"CFOP"_s), QString::fromLatin1(e.cfop));
        EXPECT_EQ(row->text(u"CST_ICMS"_s), u"00"_s) << e.cfop;
        EXPECT_EQ(row->text(u"CST_IPI"_s), u"50"_s) << e.cfop;
        EXPECT_EQ(row->text(u"COD"_s), u"999"_s) << e.cfop;
        EXPECT_EQ(row->text(u"CST_PIS"_s), u"01"_s) << e.cfop;
        EXPECT_EQ(row->text(u"CST_COFINS"_s), u"01"_s) << e.cfop;
        EXPECT_EQ(row->decimal(u"ALIQ_PIS"_s), decimal(e.pis)) << e.cfop;
        EXPECT_EQ(row->decimal(u"ALIQ_COFINS"_s), decimal(e.cofins)) << e.cfop;
        EXPECT_EQ(row->decimal(u"VALOR_SUBTOTAL"_s), decimal("1000")) << e.cfop;
        EXPECT_EQ(row->date(u"DATA_ENTRADA"_s), QDate(2024, 1, 20)) << e.cfop;
    }
    // The loop asks for one row per item and would not count a surplus one; the total of 2 shows
    // that the deleted line is not there as well.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CON_EFD_C170_Entradas WHERE ID_NOTA_FISCAL_ENTRADA = ?"_s, {live}).toInt(), 2);
    EXPECT_EQ(januaryGroups(u"ID_UNIDADE"_s, u"CON_EFD_C170_Entradas"_s, u"DATA_ENTRADA"_s), (std::set<qint64>{m_pc, m_kg}));
}

// A plain store-and-read test: a column that is missing or misnamed in the table makes the insert
// or the read fail.
TEST_F(BookkeepingSchemaTest, AccountantTableHoldsTheRecordFields)
{
    const QStringList columns {u"NOME"_s, u"CPF"_s, u"CRC"_s, u"CNPJ"_s, u"CEP"_s, u"ENDERECO"_s, u"NUM"_s, u"COMPL"_s,
        u"BAIRRO"_s, u"FONE"_s, u"FAX"_s, u"EMAIL"_s, u"COD_MUN"_s};
    platform::ColumnValues values;
    // Each column gets its own name in lower case with " ç" added, as "nome ç" for NOME. The
    // values all differ, so two swapped columns would show, and the accented letter shows whether
    // text beyond ASCII is kept.
    for (const QString& column : columns)
        values.emplace_back(column, column.toLower() + u" ç"_s);
    db().insert(u"CONTABILISTA"_s, u"ID_CONTABILISTA"_s, values);
    const auto row = db().selectOne(u"SELECT * FROM CONTABILISTA"_s);
    ASSERT_TRUE(row);
    for (const QString& column : columns)
        EXPECT_EQ(row->text(column), column.toLower() + u" ç"_s) << column.toStdString();
}

} // namespace
