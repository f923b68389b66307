/*
 * Stores rows in the sales tables and reads them back, mostly through the CON_ relations, to pin
 * down what the schema itself promises: which rows are listed, which names are joined in, how
 * quantities are computed and what a new row holds by default. Each test has its own TestDatabase,
 * and SetUp fills it with two companies, a customer, a unit and an item that the helpers refer to.
 * Two further tests check that the schema refuses duplicate item numbers and detail rows without a
 * header. Checks by position rely on ids rising in the order of insertion.
 */
#include "FullSchema.h"
#include "TestDatabase.h"

#include "DecimalText.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaMigrator.h"
#include "schema/SchemaCatalog.h"

#include <gtest/gtest.h>

#include <QDate>

#include <vector>

using platform::ColumnValues;
using platform::Database;
using platform::DatabaseError;
using platform::Decimal;
using platform::Row;

namespace {

using testing_support::dec;

// Column values travel as QVariant, so the Decimal is wrapped. Starting from text keeps a price
// such as 8.123456789 from passing through a floating-point literal.
QVariant num(const char* text)
{
    return QVariant::fromValue(dec(text));
}

class SalesSchemaTest : public ::testing::Test {
protected:
    // The order matters: the companies need the id of their partner, and item() reads m_unit, so
    // the unit has to be stored before the first item.
    void SetUp() override
    {
        const qint64 companyPartner = partner("Quintara Indústria Ltda", false);
        m_empresa = db().insert("EMPRESAS", "ID_EMPRESA", {{"ID_ENTIDADE", companyPartner}});
        // Both companies share one partner, so only ID_EMPRESA tells their rows apart.
        m_otherEmpresa = db().insert("EMPRESAS", "ID_EMPRESA", {{"ID_ENTIDADE", companyPartner}});
        m_customer = partner("Cliente Alfa S/A", true);
        m_unit = db().insert("UNIDADES", "ID_Unidade", {{"Unidade", "PC"}});
        m_item = item("PARAFUSO M8");
    }

    Database& db() { return m_database.db(); }

    // Companies, customers, carriers, suppliers and employees all come from this one table. The
    // customer flag matters to the list of last quotations, which leaves out partners without it.
    qint64 partner(const QString& name, bool customer)
    {
        return db().insert("ENTIDADE", "ID_ENTIDADE", {{"RazaoSocial", name}, {"CNPJ", "12345678000199"}, {"Tipo_Cliente", customer}});
    }

    // Each text column gets its own form of the description: "PARAFUSO M8" is stored as such, as
    // "parafuso m8" and as "C-PARAFUSO M8". A relation that reads the wrong column then fails on
    // the text.
    qint64 item(const QString& description)
    {
        return db().insert("ITEM", "ID_ITEM",
            {{"DESCRI_EXT_ITEM", description}, {"DESCRI_INT_ITEM", description.toLower()}, {"COD_INT_ITEM", "C-" + description},
                {"ID_Unidade", m_unit}});
    }

    // The list is taken by value, so adding the company leaves the caller's list alone. Callers
    // must not pass ID_EMPRESA themselves, or the column would be named twice. No customer is
    // added here, unlike in order().
    qint64 quotation(qint64 empresa, ColumnValues values = {})
    {
        values.push_back({"ID_EMPRESA", empresa});
        return db().insert("ORCAMENTO", "ID_ORCAMENTO", values);
    }

    // Adds both the company and m_customer, so values may hold neither of these columns.
    qint64 order(qint64 empresa, ColumnValues values = {})
    {
        values.push_back({"ID_EMPRESA", empresa});
        values.push_back({"ID_ENTIDADE", m_customer});
        return db().insert("PEDIDO_VENDA", "ID_PEDIDO_VENDA", values);
    }

    // The number is chosen by the caller and not counted up here, which lets tests provoke
    // duplicates and gaps. A row the schema refuses surfaces as a DatabaseError.
    qint64 orderItem(qint64 orderId, int number, ColumnValues values = {})
    {
        values.push_back({"ID_PEDIDO_VENDA", orderId});
        values.push_back({"NUM_ITEM", number});
        return db().insert("PEDIDO_VENDA_ITENS", "ID_PEDIDO_VENDA_ITEM", values);
    }

    // Reads the query to its end and keeps the rows, so tests can check the count first and then
    // index. Without an ORDER BY in the statement the positions mean nothing.
    std::vector<Row> rows(const QString& sql, const QVariantList& params = {})
    {
        std::vector<Row> result;
        platform::Query query = db().select(sql, params);
        while (query.next())
            result.push_back(query.row());
        return result;
    }

    // Built together with the fixture object, so it is ready before SetUp runs, and a new one is
    // made for each test.
    testing_support::TestDatabase m_database {testing_support::fullSchemaTemplate()};
    qint64 m_empresa = 0;
    qint64 m_otherEmpresa = 0;
    qint64 m_customer = 0;
    qint64 m_unit = 0;
    qint64 m_item = 0;
};

TEST_F(SalesSchemaTest, QuotationListNamesTheCustomerAndTheContact)
{
    const qint64 contact = db().insert("ENTIDADE_CONTATO", "ID_ENTIDADE_CONTATO", {{"ID_ENTIDADE", m_customer}, {"Nome", "Maria"}});
    const qint64 named = quotation(m_empresa,
        {{"ID_ENTIDADE", m_customer}, {"ID_ENTIDADE_CONTATO", contact}, {"DATA_CADASTRO", QDate(2024, 3, 15)},
            {"Prazo", QDate(2024, 4, 15)}, {"Valor_Total", num("1234567.89")}, {"Status", "Em Aberto"}});
    // An id of 0 stands for no customer and no contact. It matches no partner, so an inner join
    // would lose this quotation; it must be listed with NULL names instead.
    const qint64 bare = quotation(m_empresa, {{"ID_ENTIDADE", 0}, {"ID_ENTIDADE_CONTATO", 0}});
    // Stored only to be filtered out: the list below must hold two rows, not three.
    quotation(m_otherEmpresa);

    // The relation exposes the deleted flag and the company, and the caller narrows by them.
    const auto list = rows("SELECT * FROM CON_ORCAMENTO WHERE EXCLUIDO = ? AND ID_EMPRESA = ? ORDER BY ID_ORCAMENTO", {false, m_empresa});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].int64("ID_ORCAMENTO"), named);
    EXPECT_EQ(list[0].text("RazaoSocial"), "Cliente Alfa S/A");
    EXPECT_EQ(list[0].text("Nome"), "Maria");
    EXPECT_EQ(list[0].date("DATA_CADASTRO"), QDate(2024, 3, 15));
    EXPECT_EQ(list[0].date("Prazo"), QDate(2024, 4, 15));
    EXPECT_EQ(list[0].decimal("Valor_Total"), dec("1234567.89"));
    EXPECT_EQ(list[0].text("Status"), "Em Aberto");
    // No order was made from this quotation, and the column then reads as 0.
    EXPECT_EQ(list[0].int64("N_Pedido_Venda"), 0);
    EXPECT_EQ(list[1].int64("ID_ORCAMENTO"), bare);
    EXPECT_TRUE(list[1].isNull("RazaoSocial"));
    EXPECT_TRUE(list[1].isNull("Nome"));
}

TEST_F(SalesSchemaTest, QuotationLinesListLiveAndDeletedLinesWithTheRegisteredItemsDescription)
{
    const qint64 q = quotation(m_empresa);
    // The line's own DESCRI_INT_ITEM differs from the item's text on purpose. The external
    // description checked below is not stored on the line, so it can only come from the ITEM row.
    const qint64 registered = db().insert("ORCAMENTO_ITENS", "ID_ORCAMENTO_ITEM",
        {{"ID_ORCAMENTO", q}, {"ID_ITEM", m_item}, {"DESCRI_INT_ITEM", "BUSCA PELO ID DO ITEM"}, {"Quantidade", num("2.5")},
            {"Valor_Unitario", num("8.123456789")}, {"Valor_SubTotal", num("20.31")}, {"Status", "Aprovado"}});
    const qint64 freeText = db().insert("ORCAMENTO_ITENS", "ID_ORCAMENTO_ITEM",
        {{"ID_ORCAMENTO", q}, {"ID_ITEM", 0}, {"DESCRI_INT_ITEM", "Peça sob desenho"}});
    // Nothing but the header and the flag is given, so this row also shows that a line can be
    // stored without item, quantity or price.
    const qint64 deleted = db().insert("ORCAMENTO_ITENS", "ID_ORCAMENTO_ITEM", {{"ID_ORCAMENTO", q}, {"EXCLUIDO", true}});

    // There is no filter on EXCLUIDO here, and the deleted line must come back as the third row:
    // leaving it out is up to the reader.
    const auto lines = rows("SELECT * FROM CON_ORCAMENTO_ITENS WHERE ID_ORCAMENTO = ? ORDER BY ID_ORCAMENTO_ITEM", {q});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].int64("ID_ORCAMENTO_ITEM"), registered);
    EXPECT_EQ(lines[0].text("DESCRI_EXT_ITEM"), "PARAFUSO M8");
    EXPECT_EQ(lines[0].decimal("Quantidade"), dec("2.5"));
    EXPECT_EQ(lines[0].decimal("Valor_Unitario"), dec("8.123456789"));
    EXPECT_EQ(lines[0].decimal("Valor_SubTotal"), dec("20.31"));
    EXPECT_EQ(lines[0].text("Status"), "Aprovado");
    EXPECT_EQ(lines[1].int64("ID_ORCAMENTO_ITEM"), freeText);
    // Item 0 has no ITEM row to join, so the registered description is NULL while the line's own
    // text survives.
    EXPECT_TRUE(lines[1].isNull("DESCRI_EXT_ITEM"));
    EXPECT_EQ(lines[1].text("DESCRI_INT_ITEM"), "Peça sob desenho");
    EXPECT_EQ(lines[2].int64("ID_ORCAMENTO_ITEM"), deleted);
    EXPECT_TRUE(lines[2].flag("EXCLUIDO"));

    // A line stored without prices, as the price-list import stores it, reads as zeros.
    for (const char* column : {"Quantidade", "Valor_Unitario", "Valor_Frete", "Valor_Seguro", "Valor_SubTotal"})
        EXPECT_FALSE(lines[1].isNull(column)) << column;
    EXPECT_TRUE(lines[1].decimal("Valor_SubTotal").isZero());
    EXPECT_FALSE(lines[1].flag("Pedido_Gerado"));
    EXPECT_FALSE(lines[1].flag("EXCLUIDO"));
}

TEST_F(SalesSchemaTest, QuotationLineStructureListsComponentsWithTheirUnit)
{
    const qint64 q = quotation(m_empresa);
    const qint64 line = db().insert("ORCAMENTO_ITENS", "ID_ORCAMENTO_ITEM", {{"ID_ORCAMENTO", q}, {"ID_ITEM", m_item}});
    // 2 x 1.2345 is 2.469, stored as the rounded 2.47. The relation has only to carry the unit
    // price through with its four decimals.
    db().insert("ORCAMENTO_ITENS_ESTRUTURA", "ID_ORCAMENTO_ITEM_ESTRUTURA",
        {{"ID_ORCAMENTO_ITEM", line}, {"ID_ORCAMENTO", q}, {"ID_ITEM", m_item}, {"Quantidade", num("2")},
            {"Valor_Unitario", num("1.2345")}, {"Valor_SubTotal", num("2.47")}});
    // A component without a registered item must still be listed. It has no unit to show, and its
    // omitted quantity reads as zero.
    db().insert("ORCAMENTO_ITENS_ESTRUTURA", "ID_ORCAMENTO_ITEM_ESTRUTURA",
        {{"ID_ORCAMENTO_ITEM", line}, {"ID_ORCAMENTO", q}, {"ID_ITEM", 0}});

    const auto parts = rows("SELECT * FROM CON_ORCAMENTO_ITENS_ESTRUTURA WHERE ID_ORCAMENTO_ITEM = ? AND EXCLUIDO = ? "
                            "ORDER BY ID_ORCAMENTO_ITEM_ESTRUTURA",
        {line, false});
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].text("DESCRI_INT_ITEM"), "parafuso m8");
    EXPECT_EQ(parts[0].text("Unidade"), "PC");
    EXPECT_EQ(parts[0].decimal("Valor_Unitario"), dec("1.2345"));
    EXPECT_EQ(parts[0].int64("ID_ORCAMENTO"), q);
    EXPECT_TRUE(parts[1].isNull("Unidade"));
    EXPECT_TRUE(parts[1].decimal("Quantidade").isZero());
}

TEST_F(SalesSchemaTest, FollowUpAgendaKeepsNotesWithoutQuotationCustomerOrPersonResponsible)
{
    // The person responsible is a partner without the customer flag. Customer and person come from
    // the same table, so the relation has to join it twice and keep the two names apart.
    const qint64 employee = partner("Joana Vendas", false);
    const qint64 q = quotation(m_empresa, {{"ID_ENTIDADE", m_customer}});
    const qint64 full = db().insert("ORCAMENTO_FOLLOWUP", "ID_ORCAMENTO_FOLLOWUP",
        {{"ID_ORCAMENTO", q}, {"ID_EMPRESA", m_empresa}, {"ID_ENTIDADE", m_customer}, {"ID_ENTIDADE_RESP_IMEDIATO", employee},
            {"DATA_PROX_CONTATO", QDate(2024, 5, 2)}, {"DATA_ULT_ALT", QDate(2024, 4, 30)}, {"USUARIO_ULT_ALT", "Carlos"},
            {"STATUS_FOLLOWUP", "Em Aberto"}, {"OBS", "Retornar com a proposta revisada"}, {"USUARIO_CADASTRO", "ADMIN"}});
    // The quotation is left out altogether while customer and person are 0. Both ways of saying
    // "none" must keep the note in the agenda, with NULL for the names.
    const qint64 loose = db().insert("ORCAMENTO_FOLLOWUP", "ID_ORCAMENTO_FOLLOWUP",
        {{"ID_EMPRESA", m_empresa}, {"ID_ENTIDADE", 0}, {"ID_ENTIDADE_RESP_IMEDIATO", 0}, {"STATUS_FOLLOWUP", "Positivo"}});

    const auto notes = rows("SELECT * FROM CON_ORCAMENTO_FOLLOWUP WHERE EXCLUIDO = ? AND ID_EMPRESA = ? ORDER BY ID_ORCAMENTO_FOLLOWUP",
        {false, m_empresa});
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].int64("ID_ORCAMENTO_FOLLOWUP"), full);
    EXPECT_EQ(notes[0].int64("ID_ORCAMENTO"), q);
    EXPECT_EQ(notes[0].text("RazaoSocial"), "Cliente Alfa S/A");
    EXPECT_EQ(notes[0].text("Resp_Imediato"), "Joana Vendas");
    EXPECT_EQ(notes[0].date("DATA_ULT_ALT"), QDate(2024, 4, 30));
    EXPECT_EQ(notes[0].date("DATA_PROX_CONTATO"), QDate(2024, 5, 2));
    EXPECT_EQ(notes[0].text("USUARIO_CADASTRO"), "ADMIN");
    EXPECT_EQ(notes[0].text("OBS"), "Retornar com a proposta revisada");
    EXPECT_EQ(notes[1].int64("ID_ORCAMENTO_FOLLOWUP"), loose);
    // This one is NULL because it was never given, not because a join found nothing.
    EXPECT_TRUE(notes[1].isNull("ID_ORCAMENTO"));
    EXPECT_TRUE(notes[1].isNull("RazaoSocial"));
    EXPECT_TRUE(notes[1].isNull("Resp_Imediato"));
    EXPECT_EQ(notes[1].text("STATUS_FOLLOWUP"), "Positivo");
}

// One row is expected for each pair of company and customer, even where the customer has no
// quotation there.
TEST_F(SalesSchemaTest, CustomersLastQuotationIsCountedPerCompanyOverLiveQuotations)
{
    const qint64 quiet = partner("Cliente Beta Ltda", true);
    const qint64 supplier = partner("Fornecedor Gama", false);
    quotation(m_empresa, {{"ID_ENTIDADE", m_customer}, {"DATA_CADASTRO", QDate(2024, 1, 10)}});
    quotation(m_empresa, {{"ID_ENTIDADE", m_customer}, {"DATA_CADASTRO", QDate(2024, 3, 5)}});
    // The latest date of the three belongs to a deleted quotation. If it were counted, the first
    // case would give 3 and 1 June instead of 2 and 5 March.
    quotation(m_empresa, {{"ID_ENTIDADE", m_customer}, {"DATA_CADASTRO", QDate(2024, 6, 1)}, {"EXCLUIDO", true}});
    quotation(m_otherEmpresa, {{"ID_ENTIDADE", m_customer}, {"DATA_CADASTRO", QDate(2024, 5, 1)}});
    // The supplier has a live quotation but no customer flag, so the last check expects no row for
    // it in either company.
    quotation(m_empresa, {{"ID_ENTIDADE", supplier}, {"DATA_CADASTRO", QDate(2024, 2, 1)}});

    struct Case {
        qint64 empresa;
        qint64 customer;
        int count;
        QDate last;
    };
    const Case cases[] = {
        {m_empresa, m_customer, 2, QDate(2024, 3, 5)},
        {m_empresa, quiet, 0, QDate()},
        {m_otherEmpresa, m_customer, 1, QDate(2024, 5, 1)},
        {m_otherEmpresa, quiet, 0, QDate()},
    };
    for (const Case& c : cases) {
        const auto found = rows("SELECT * FROM CON_ORCAMENTOS_ENTIDADES_ULTIMO WHERE ID_EMPRESA = ? AND ID_ENTIDADE = ?",
            {c.empresa, c.customer});
        // Exactly one row must be found before it is indexed. The message names company and
        // customer, since the same assertion runs for all four cases.
        ASSERT_EQ(found.size(), 1u) << c.empresa << "/" << c.customer;
        EXPECT_EQ(found[0].int64("QuantOrc"), c.count) << c.empresa << "/" << c.customer;
        EXPECT_EQ(found[0].date("Data_Ult_Orcamento"), c.last) << c.empresa << "/" << c.customer;
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM CON_ORCAMENTOS_ENTIDADES_ULTIMO WHERE ID_ENTIDADE = ?", {supplier}).toInt(), 0);
}

TEST_F(SalesSchemaTest, PriceListItemsCarryBothDeletedFlagsAndTheItemsCode)
{
    const qint64 list = db().insert("LISTA_PRECO", "ID_LISTA_PRECO", {{"ID_EMPRESA", m_empresa}, {"Nome_Lista", "Lista Padrão"}});
    // With a live item on a deleted list and a deleted item on a live list, each flag is set once
    // without the other, so a relation that mixed them up would fail.
    const qint64 gone = db().insert("LISTA_PRECO", "ID_LISTA_PRECO",
        {{"ID_EMPRESA", m_empresa}, {"Nome_Lista", "Lista Antiga"}, {"EXCLUIDO", true}});
    db().insert("LISTA_PRECO_ITENS", "ID_LISTA_PRECO_ITEM",
        {{"ID_LISTA_PRECO", list}, {"ID_EMPRESA", m_empresa}, {"ID_ITEM", m_item}, {"Valor_Unitario", num("10.123456789")}});
    db().insert("LISTA_PRECO_ITENS", "ID_LISTA_PRECO_ITEM",
        {{"ID_LISTA_PRECO", list}, {"ID_EMPRESA", m_empresa}, {"ID_ITEM", m_item}, {"EXCLUIDO", true}});
    db().insert("LISTA_PRECO_ITENS", "ID_LISTA_PRECO_ITEM", {{"ID_LISTA_PRECO", gone}, {"ID_EMPRESA", m_empresa}, {"ID_ITEM", m_item}});

    // Within a list the live item sorts before the deleted one, and the live list was stored
    // first. That fixes the positions: live item, deleted item, item of the deleted list.
    const auto items = rows("SELECT * FROM CON_LISTA_PRECOS WHERE ID_EMPRESA = ? ORDER BY ID_LISTA_PRECO, EXCLUIDO_LP_ITEM", {m_empresa});
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text("Nome_Lista"), "Lista Padrão");
    EXPECT_EQ(items[0].text("COD_INT_ITEM"), "C-PARAFUSO M8");
    EXPECT_EQ(items[0].text("DESCRI_INT_ITEM"), "parafuso m8");
    EXPECT_EQ(items[0].decimal("Valor_Unitario"), dec("10.123456789"));
    EXPECT_FALSE(items[0].flag("EXCLUIDO"));
    EXPECT_FALSE(items[0].flag("EXCLUIDO_LP_ITEM"));
    EXPECT_FALSE(items[1].flag("EXCLUIDO"));
    EXPECT_TRUE(items[1].flag("EXCLUIDO_LP_ITEM"));
    EXPECT_TRUE(items[2].flag("EXCLUIDO"));
    EXPECT_FALSE(items[2].flag("EXCLUIDO_LP_ITEM"));
}

TEST_F(SalesSchemaTest, OrderListNamesCustomerPaymentFormAndCarrier)
{
    const qint64 terms = db().insert("FORMA_PGTO", "ID_FORMA_PGTO", {{"Descricao", "30/60 DIAS"}});
    // Carrier and customer both live in ENTIDADE, so the order has to reach that table by two
    // separate joins.
    const qint64 carrier = partner("Transportes Delta", false);
    const qint64 full = order(m_empresa,
        {{"ID_FORMA_PGTO", terms}, {"ID_ENTIDADE_TRANSP", carrier}, {"Tipo_Frete", "CIF - por conta do Fornecedor"},
            {"Data_Pedido", QDate(2024, 2, 29)}, {"Valor_Total_Pedido", num("99.90")}});
    // No payment form and no carrier: the order must stay in the list, with NULL for both names
    // and a total of zero.
    const qint64 bare = order(m_empresa, {{"ID_FORMA_PGTO", 0}, {"ID_ENTIDADE_TRANSP", 0}});

    const auto list = rows("SELECT * FROM CON_PEDIDO_VENDA WHERE EXCLUIDO = ? AND ID_EMPRESA = ? ORDER BY ID_PEDIDO_VENDA", {false, m_empresa});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].int64("ID_PEDIDO_VENDA"), full);
    EXPECT_EQ(list[0].text("Cliente"), "Cliente Alfa S/A");
    EXPECT_EQ(list[0].text("CNPJ"), "12345678000199");
    EXPECT_EQ(list[0].text("FormaPgto"), "30/60 DIAS");
    EXPECT_EQ(list[0].text("Transportadora"), "Transportes Delta");
    EXPECT_EQ(list[0].text("Tipo_Frete"), "CIF - por conta do Fornecedor");
    EXPECT_EQ(list[0].date("Data_Pedido"), QDate(2024, 2, 29));
    EXPECT_EQ(list[0].decimal("Valor_Total_Pedido"), dec("99.90"));
    EXPECT_EQ(list[1].int64("ID_PEDIDO_VENDA"), bare);
    EXPECT_TRUE(list[1].isNull("FormaPgto"));
    EXPECT_TRUE(list[1].isNull("Transportadora"));
    EXPECT_TRUE(list[1].decimal("Valor_Total_Pedido").isZero());
}

// An order is offered to invoicing while one of its live items has quantity - delivered -
// written off above zero, and the order is neither cancelled nor closed.
TEST_F(SalesSchemaTest, OrdersWithAnOpenBalanceFollowTheOpenQuantityOfTheirLiveItems)
{
    // One order with a single item. The quantities are text so that they reach the database as
    // exact decimals, and listed tells whether the order should appear.
    struct Case {
        const char* name;
        const char* quantity;
        const char* delivered;
        const char* writtenOff;
        ColumnValues orderFlags;
        bool itemDeleted;
        bool listed;
    };
    // The open quantity decides: 10 - 4 - 0 leaves 6 and is listed, 10 - 4 - 6 leaves 0 and is
    // not. A negative write-off adds back, so 10 - 12 + 2 is 0 too. 1.1 - 0.2 - 0.9 must come out
    // as exactly zero, yet the 0.0001 left of 1.0001 still counts as open, so the comparison may
    // not round away the fourth decimal.
    const Case cases[] = {
        {"nothing delivered", "10", "0", "0", {}, false, true},
        {"part delivered", "10", "4", "0", {}, false, true},
        {"all delivered", "10", "10", "0", {}, false, false},
        {"rest written off", "10", "4", "6", {}, false, false},
        {"delivered beyond the order", "10", "12", "0", {}, false, false},
        {"written off after an over-delivery", "10", "12", "-2", {}, false, false},
        {"tenths that binary arithmetic would leave open", "1.1", "0.2", "0.9", {}, false, false},
        {"hundredths that binary arithmetic would leave open", "1.3", "0.15", "1.15", {}, false, false},
        {"one ten-thousandth left", "1.0001", "1", "0", {}, false, true},
        {"item deleted", "10", "0", "0", {}, true, false},
        {"order cancelled", "10", "0", "0", {{"CANCELADO", true}}, false, false},
        {"order closed", "10", "0", "0", {{"ENCERRADO", true}}, false, false},
    };
    // The orders of earlier cases stay in the database, which is why the count below is limited to
    // the order just stored.
    for (const Case& c : cases) {
        const qint64 orderId = order(m_empresa, c.orderFlags);
        orderItem(orderId, 1,
            {{"Quantidade", num(c.quantity)}, {"Quantidade_Entregue", num(c.delivered)}, {"Baixado_Manualmente", num(c.writtenOff)},
                {"EXCLUIDO", c.itemDeleted}});
        const int found = db().scalar("SELECT COUNT(*) FROM CON_PEDIDO_VENDA_SALDO WHERE ID_PEDIDO_VENDA = ?", {orderId}).toInt();
        EXPECT_EQ(found, c.listed ? 1 : 0) << c.name;
    }
}

TEST_F(SalesSchemaTest, OpenOrderIsListedOnceWithItsCompanyCustomerAndDeletedFlag)
{
    const qint64 open = order(m_empresa);
    orderItem(open, 1, {{"Quantidade", num("5")}}); // nothing delivered nor written off yet
    // A second open item on the same order: a plain join to the items would list the order twice.
    orderItem(open, 2, {{"Quantidade", num("3")}});
    const qint64 deleted = order(m_empresa, {{"EXCLUIDO", true}});
    orderItem(deleted, 1, {{"Quantidade", num("5")}});

    // Read without a filter, which works because this test stores only these two orders. The
    // deleted one is expected as well, since the relation hands its flag on.
    const auto list = rows("SELECT * FROM CON_PEDIDO_VENDA_SALDO ORDER BY ID_PEDIDO_VENDA");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].int64("ID_PEDIDO_VENDA"), open);
    EXPECT_EQ(list[0].int64("ID_EMPRESA"), m_empresa);
    EXPECT_EQ(list[0].int64("ID_ENTIDADE"), m_customer);
    EXPECT_FALSE(list[0].flag("EXCLUIDO"));
    EXPECT_TRUE(list[1].flag("EXCLUIDO")); // the reader leaves deleted orders out
    // With the flag, company and customer filters in place, only the live order is left.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM CON_PEDIDO_VENDA_SALDO WHERE EXCLUIDO = ? AND ID_EMPRESA = ? AND ID_ENTIDADE = ?",
                  {false, m_empresa, m_customer})
                  .toInt(),
        1);
}

TEST_F(SalesSchemaTest, OrderItemsCarryProductCustomerAndSellingCompany)
{
    const qint64 orderId = order(m_empresa);
    const qint64 itemId = orderItem(orderId, 1,
        {{"ID_ITEM", m_item}, {"Quantidade", num("7")}, {"Valor_Unitario", num("0.123456789")}, {"Prazo_Entrega", QDate(2024, 7, 1)},
            {"Contrato", "CT-77"}});

    // None of the three flags was given on insert, so the item is found only if each of them is
    // stored as false. A NULL flag would not match the comparison.
    const auto items = rows("SELECT * FROM CON_PEDIDO_VENDA_ITENS WHERE EXCLUIDO = ? AND Adicionado_PCP = ? AND Ocultar_PCP = ?",
        {false, false, false});
    ASSERT_EQ(items.size(), 1u) << "a new item waits for production planning";
    const Row& row = items[0];
    EXPECT_EQ(row.int64("ID_PEDIDO_VENDA_ITEM"), itemId);
    EXPECT_EQ(row.int64("ID_PEDIDO_VENDA"), orderId);
    EXPECT_EQ(row.int64("ID_EMPRESA"), m_empresa);
    EXPECT_EQ(row.int64("NUM_ITEM"), 1);
    EXPECT_EQ(row.text("DESCRI_EXT_ITEM"), "PARAFUSO M8");
    // Two company names come from the same partner table: the customer is reached through the
    // order's ID_ENTIDADE, the seller through the order's company and that company's partner.
    EXPECT_EQ(row.text("RazaoSocialCliente"), "Cliente Alfa S/A");
    EXPECT_EQ(row.text("RazaoSocial"), "Quintara Indústria Ltda");
    EXPECT_EQ(row.text("Contrato"), "CT-77");
    EXPECT_EQ(row.decimal("Valor_Unitario"), dec("0.123456789"));
    EXPECT_EQ(row.date("Prazo_Entrega"), QDate(2024, 7, 1));
    EXPECT_TRUE(row.decimal("Quantidade_Entregue").isZero());
    EXPECT_TRUE(row.decimal("Baixado_Manualmente").isZero());
    EXPECT_EQ(row.int64("ID_PCP"), 0);
}

TEST_F(SalesSchemaTest, ComponentsNeededAreTheOpenQuantityTimesTheStructure)
{
    const qint64 steel = item("BARRA ACO");
    const qint64 paint = item("TINTA");
    // ID_ITEM is the finished item and ID_ITEM_PRODUTO the part that goes into it, 2.5 of them for
    // each unit.
    db().insert("ITEM_ESTRUTURA", "ID_ITEM_ESTRUTURA", {{"ID_ITEM", m_item}, {"ID_ITEM_PRODUTO", steel}, {"Quantidade", num("2.5")}});
    // A deleted structure row must add no need, otherwise the paint would show up as a second row.
    db().insert("ITEM_ESTRUTURA", "ID_ITEM_ESTRUTURA",
        {{"ID_ITEM", m_item}, {"ID_ITEM_PRODUTO", paint}, {"Quantidade", num("1")}, {"EXCLUIDO", true}});
    const qint64 live = order(m_empresa);
    const qint64 itemId = orderItem(live, 1,
        {{"ID_ITEM", m_item}, {"Quantidade", num("10")}, {"Quantidade_Entregue", num("4")}, {"Baixado_Manualmente", num("1")}});
    // The deleted order has 10 open units of the same item. The query below has no filter, so the
    // relation itself has to leave it out.
    const qint64 deleted = order(m_empresa, {{"EXCLUIDO", true}});
    orderItem(deleted, 1, {{"ID_ITEM", m_item}, {"Quantidade", num("10")}});

    const auto needs = rows("SELECT * FROM CON_PEDIDO_VENDA_ITENS_ESTRUTURA");
    ASSERT_EQ(needs.size(), 1u);
    EXPECT_EQ(needs[0].int64("ID_PEDIDO_VENDA_ITEM"), itemId);
    EXPECT_EQ(needs[0].int64("ID_ITEM_PRODUTO"), steel);
    EXPECT_EQ(needs[0].text("DESCRI_EXT_ITEM_PRODUTO"), "BARRA ACO");
    EXPECT_EQ(needs[0].decimal("Quantidade"), dec("10"));
    EXPECT_EQ(needs[0].decimal("Quantidade_Entregue"), dec("4"));
    EXPECT_EQ(needs[0].decimal("Baixado_Manualmente"), dec("1"));
    // 10 - 4 - 1 = 5 units are open, and 5 x 2.5 = 12.5 of steel are needed. These two values are
    // computed by the database, so they are compared at four decimals, while the stored ones above
    // are compared as they are.
    EXPECT_EQ(needs[0].decimal("Saldo_Entregar").rounded(4), dec("5"));
    EXPECT_EQ(needs[0].decimal("Quantidade_Necessaria").rounded(4), dec("12.5"));
}

TEST_F(SalesSchemaTest, TrackerMovementsShowTheLowestNumberedLiveLineOfEachOrderOnThatTracker)
{
    const qint64 tracker = db().insert("RASTREIO", "ID_RASTREIO", {{"DESCRICAO_RASTREIO", "2024-03-15-RASTREIO-1"}});
    const qint64 otherTracker = db().insert("RASTREIO", "ID_RASTREIO", {{"DESCRICAO_RASTREIO", "CLIENTE-XYZ"}});
    const qint64 salesOrder = order(m_empresa);
    const qint64 salesFirst = orderItem(salesOrder, 1, {{"ID_RASTREIO", otherTracker}});
    const qint64 salesSecond = orderItem(salesOrder, 2, {{"ID_RASTREIO", tracker}});
    orderItem(salesOrder, 3, {{"ID_RASTREIO", tracker}});
    const qint64 purchase = db().insert("COMPRAS_PEDIDO", "ID_PEDIDO_COMPRA", {{"ID_EMPRESA", m_empresa}});
    const auto purchaseLine = [&](int number, bool deleted) {
        return db().insert("COMPRAS_PEDIDO_ITENS", "ID_PEDIDO_COMPRA_ITEM",
            {{"ID_PEDIDO_COMPRA", purchase}, {"NUM_ITEM", number}, {"ID_RASTREIO", tracker}, {"EXCLUIDO", deleted}});
    };
    purchaseLine(1, true);
    const qint64 purchaseSecond = purchaseLine(2, false);

    // Takes the tracker and both orders, with 0 for no order. The invoice data is the same for all
    // movements, so they differ only in what the relation has to look up.
    const auto movement = [&](qint64 trackerId, qint64 salesId, qint64 purchaseId) {
        return db().insert("RASTREIO_MOVIMENTOS", "ID_RASTREIO_MOVIMENTO",
            {{"ID_RASTREIO", trackerId}, {"ID_PEDIDO_VENDA", salesId}, {"ID_PEDIDO_COMPRA", purchaseId}, {"INVOICE", "INV-1"},
                {"DATA_INVOICE", QDate(2024, 3, 1)}, {"VALOR_INVOICE", num("1234.5")}});
    };
    const qint64 both = movement(tracker, salesOrder, purchase);
    const qint64 none = movement(tracker, 0, 0);
    const qint64 salesOnly = movement(otherTracker, salesOrder, purchase);

    const auto list = rows("SELECT * FROM CON_RASTREIO_MOVIMENTOS WHERE EXCLUIDO = ? ORDER BY ID_RASTREIO_MOVIMENTO", {false});
    // Two live sales lines match the first movement, and the second movement has no order. Neither
    // may change the number of rows.
    ASSERT_EQ(list.size(), 3u) << "one row per movement";
    EXPECT_EQ(list[0].int64("ID_RASTREIO_MOVIMENTO"), both);
    EXPECT_EQ(list[0].int64("ID_PEDIDO_VENDA_ITEM"), salesSecond);
    EXPECT_EQ(list[0].int64("N_Item_Ped_Venda"), 2);
    EXPECT_EQ(list[0].int64("ID_PEDIDO_COMPRA_ITEM"), purchaseSecond);
    EXPECT_EQ(list[0].int64("N_Item_Ped_Compra"), 2);
    EXPECT_EQ(list[0].text("INVOICE"), "INV-1");
    EXPECT_EQ(list[0].date("DATA_INVOICE"), QDate(2024, 3, 1));
    // Stored as 1234.5 and expected as 1234.50: decimals compare by value, whatever the number of
    // places written.
    EXPECT_EQ(list[0].decimal("VALOR_INVOICE"), dec("1234.50"));
    EXPECT_EQ(list[1].int64("ID_RASTREIO_MOVIMENTO"), none);
    EXPECT_TRUE(list[1].isNull("ID_PEDIDO_VENDA_ITEM"));
    EXPECT_TRUE(list[1].isNull("ID_PEDIDO_COMPRA_ITEM"));
    EXPECT_EQ(list[2].int64("ID_RASTREIO_MOVIMENTO"), salesOnly);
    EXPECT_EQ(list[2].int64("ID_PEDIDO_VENDA_ITEM"), salesFirst);
    EXPECT_TRUE(list[2].isNull("N_Item_Ped_Compra"));
}

TEST_F(SalesSchemaTest, ItemNumbersAreUniqueAmongTheLiveItemsOfAnOrder)
{
    const qint64 first = order(m_empresa);
    const qint64 second = order(m_empresa);
    orderItem(first, 1);
    orderItem(first, 2);
    const qint64 third = orderItem(first, 3);
    // Number 3 is already held by a live item of this order. The refused insert must leave the
    // connection usable, as the test goes on with it.
    EXPECT_THROW(orderItem(first, 3), DatabaseError);

    // Deleting the highest-numbered item gives its number to the next item.
    db().update("PEDIDO_VENDA_ITENS", "ID_PEDIDO_VENDA_ITEM", third, {{"EXCLUIDO", true}});
    const qint64 again = orderItem(first, 3);
    EXPECT_NE(again, third);
    // Now two deleted items share number 3 in one order. A unique key over order, number and
    // deleted flag would refuse this second deletion, so the rule may only look at live items.
    db().update("PEDIDO_VENDA_ITENS", "ID_PEDIDO_VENDA_ITEM", again, {{"EXCLUIDO", true}});
    EXPECT_NO_THROW(orderItem(first, 3));
    EXPECT_NO_THROW(orderItem(second, 3)); // another order numbers its items itself
    // Three rows carry number 3 in the first order, and just one of them is live.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA = ? AND EXCLUIDO = ? AND NUM_ITEM = ?",
                  {first, false, 3})
                  .toInt(),
        1);
}

TEST_F(SalesSchemaTest, DetailRowsNeedAStoredHeader)
{
    // A detail table, its key column and the column that points to its header. For the structure
    // rows that header is the quotation line, not the quotation.
    struct Case {
        const char* table;
        const char* key;
        const char* reference;
    };
    const Case cases[] = {
        {"ORCAMENTO_ITENS", "ID_ORCAMENTO_ITEM", "ID_ORCAMENTO"},
        {"ORCAMENTO_ITENS_ESTRUTURA", "ID_ORCAMENTO_ITEM_ESTRUTURA", "ID_ORCAMENTO_ITEM"},
        {"LISTA_PRECO_ITENS", "ID_LISTA_PRECO_ITEM", "ID_LISTA_PRECO"},
        {"VALES_ITENS", "ID_VALE_ITEM", "ID_VALE"},
        {"RASTREIO_MOVIMENTOS", "ID_RASTREIO_MOVIMENTO", "ID_RASTREIO"},
    };
    // 987654 is an id that no header in this test has. Nothing but the reference is given for the
    // row.
    for (const Case& c : cases)
        EXPECT_THROW(db().insert(c.table, c.key, {{c.reference, 987654}}), DatabaseError) << c.table;
    // Order items go through the helper, which also fills in the item number.
    EXPECT_THROW(orderItem(987654, 1), DatabaseError);
}

TEST_F(SalesSchemaTest, NewRowsStartLiveOpenAndAtZero)
{
    const qint64 orderId = order(m_empresa);
    // Read from the table itself and not through a CON_ relation, so what is seen is what the
    // insert stored.
    const auto header = db().selectOne("SELECT * FROM PEDIDO_VENDA WHERE ID_PEDIDO_VENDA = ?", {orderId});
    ASSERT_TRUE(header);
    for (const char* flag : {"EXCLUIDO", "CANCELADO", "ENCERRADO"})
        EXPECT_FALSE(header->flag(flag)) << flag;
    for (const char* total : {"Valor_Total_Pedido", "Valor_Total_Faturado", "Valor_Total_Saldo"}) {
        // The NULL check comes apart from the zero check, so that a missing value cannot pass as a
        // stored zero.
        EXPECT_FALSE(header->isNull(total)) << total;
        EXPECT_TRUE(header->decimal(total).isZero()) << total;
    }

    // The item is inserted while the parameter list is built, so it exists by the time the select
    // runs.
    const auto line = db().selectOne("SELECT * FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA_ITEM = ?", {orderItem(orderId, 1)});
    ASSERT_TRUE(line);
    for (const char* quantity : {"Quantidade_Entregue", "Baixado_Manualmente"}) {
        EXPECT_FALSE(line->isNull(quantity)) << quantity;
        EXPECT_TRUE(line->decimal(quantity).isZero()) << quantity;
    }
    for (const char* flag : {"EXCLUIDO", "Adicionado_PCP", "Ocultar_PCP"})
        EXPECT_FALSE(line->flag(flag)) << flag;

    const qint64 voucher = db().insert("VALES", "ID_VALE", {{"ID_EMPRESA", m_empresa}});
    const auto vale = db().selectOne("SELECT * FROM VALES WHERE ID_VALE = ?", {voucher});
    ASSERT_TRUE(vale);
    EXPECT_FALSE(vale->flag("CReceber_Gerado"));
    EXPECT_FALSE(vale->flag("EXCLUIDO"));
    // The description is given as an explicit NULL, which the table accepts, and the deleted flag
    // still gets its default.
    const qint64 tracker = db().insert("RASTREIO", "ID_RASTREIO", {{"DESCRICAO_RASTREIO", QVariant()}});
    // The flag is tested inside the SQL: a NULL would not equal false, so a count of 1 proves that
    // false was really stored.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM RASTREIO WHERE EXCLUIDO = ? AND ID_RASTREIO = ?", {false, tracker}).toInt(), 1);
}

} // namespace
