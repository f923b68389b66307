/*
 * Checks the purchasing part of the database schema directly, with no purchasing functions in
 * between: what the CON_ views return, which defaults new rows get, and which inserts the
 * constraints refuse. The fixture creates a company pair, a supplier, a unit and an item, and its
 * small helpers insert orders, lines and invoices with just the columns a test cares about.
 * Columns left out are therefore part of the test, since their values come from the schema.
 * Results are read through rows(), and constraint failures are expected as DatabaseError.
 */
#include "FullSchema.h"
#include "TestDatabase.h"

#include "DecimalText.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaMigrator.h"
#include "schema/SchemaCatalog.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>

#include <vector>

using platform::ColumnValues;
using platform::Database;
using platform::DatabaseError;
using platform::Decimal;
using platform::Row;

namespace {

using testing_support::dec;

// Wraps an exact decimal for binding, so an amount such as 10.123456 is not passed as a double.
QVariant num(const char* text)
{
    return QVariant::fromValue(dec(text));
}

class PurchasingSchemaTest : public ::testing::Test {
protected:
    // The unit has to be inserted before the item, because item() reads m_unit. Both companies
    // share one partner row, so they differ only by their id.
    void SetUp() override
    {
        const qint64 companyPartner = partner("Quintara Indústria Ltda");
        m_empresa = db().insert("EMPRESAS", "ID_EMPRESA", {{"ID_ENTIDADE", companyPartner}});
        m_otherEmpresa = db().insert("EMPRESAS", "ID_EMPRESA", {{"ID_ENTIDADE", companyPartner}});
        m_supplier = partner("Fornecedor Alfa S/A");
        m_unit = db().insert("UNIDADES", "ID_Unidade", {{"Unidade", "KG"}});
        m_item = item("CHAPA ACO 2MM");
    }

    Database& db() { return m_database.db(); }

    qint64 partner(const QString& name)
    {
        return db().insert("ENTIDADE", "ID_ENTIDADE", {{"RazaoSocial", name}, {"CNPJ", "98765432000110"}});
    }

    // Derives the internal description and the code from the one text given: "A" becomes "a" and
    // "C-A". A test can then tell which of the three columns a view returned.
    qint64 item(const QString& description)
    {
        return db().insert("ITEM", "ID_ITEM",
            {{"DESCRI_EXT_ITEM", description}, {"DESCRI_INT_ITEM", description.toLower()}, {"COD_INT_ITEM", "C-" + description},
                {"ID_Unidade", m_unit}});
    }

    // values is a copy, so adding the company doesn't change the caller's list. Don't put
    // ID_EMPRESA in values as well, or the column would be named twice.
    qint64 order(qint64 empresa, ColumnValues values = {})
    {
        values.push_back({"ID_EMPRESA", empresa});
        return db().insert("COMPRAS_PEDIDO", "ID_PEDIDO_COMPRA", values);
    }

    // The caller picks the number; nothing here looks for the next free one, which lets the
    // uniqueness test ask for a number already in use.
    qint64 line(qint64 orderId, int number, ColumnValues values = {})
    {
        values.push_back({"ID_PEDIDO_COMPRA", orderId});
        values.push_back({"NUM_ITEM", number});
        return db().insert("COMPRAS_PEDIDO_ITENS", "ID_PEDIDO_COMPRA_ITEM", values);
    }

    // Company and supplier are fixed; dates, number and totals are left to the caller, so a test
    // can omit a date and see how a view deals with that.
    qint64 invoice(ColumnValues values)
    {
        values.push_back({"ID_EMPRESA", m_empresa});
        values.push_back({"ID_ENTIDADE", m_supplier});
        return db().insert("NOTA_FISCAL_ENTRADA", "ID_NOTA_FISCAL_ENTRADA", values);
    }

    // The quantity is 1 throughout, so tests using this helper vary just the unit value and the
    // deleted flag.
    void invoiceLine(qint64 invoiceId, qint64 itemId, const char* unitValue, bool deleted = false)
    {
        db().insert("NOTA_FISCAL_ENTRADA_ITENS", "ID_NOTA_FISCAL_ENTRADA_ITEM",
            {{"ID_NOTA_FISCAL_ENTRADA", invoiceId}, {"ID_ITEM", itemId}, {"QUANTIDADE", num("1")},
                {"VALOR_UNITARIO", num(unitValue)}, {"EXCLUIDO", deleted}});
    }

    // Copies the rows out of the query, so a test can check the count first and then go to any row
    // by index.
    std::vector<Row> rows(const QString& sql, const QVariantList& params = {})
    {
        std::vector<Row> result;
        platform::Query query = db().select(sql, params);
        while (query.next())
            result.push_back(query.row());
        return result;
    }

    testing_support::TestDatabase m_database {testing_support::fullSchemaTemplate()};
    qint64 m_empresa = 0;
    qint64 m_otherEmpresa = 0;
    qint64 m_supplier = 0;
    qint64 m_unit = 0;
    qint64 m_item = 0;
};

// The second requisition has item 0, which matches no item. It must still be listed, with empty
// item columns; a view that required a matching item would drop it and the user would lose sight
// of the requisition.
TEST_F(PurchasingSchemaTest, RequisitionListShowsTheRequestedItemAndItsUnit)
{
    const qint64 requisition = db().insert("COMPRAS_REQUISICAO", "ID_REQUISICAO",
        {{"ID_EMPRESA", m_empresa}, {"ID_ITEM", m_item}, {"QUANTIDADE", num("12.5")}, {"PRAZO_REQUISICAO", QDate(2024, 8, 1)},
            {"HORA_REQUISICAO", QTime(9, 30)}, {"SOLICITANTE", "ADMIN"}, {"Referencia_Cliente", "OS 4411"}});
    db().insert("COMPRAS_REQUISICAO", "ID_REQUISICAO", {{"ID_EMPRESA", m_empresa}, {"ID_ITEM", 0}});

    const auto list = rows("SELECT * FROM CON_COMPRAS_REQUISICAO WHERE ID_EMPRESA = ? AND EXCLUIDO = ? ORDER BY ID_REQUISICAO",
        {m_empresa, false});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].int64("ID_REQUISICAO"), requisition);
    EXPECT_EQ(list[0].text("DESCRI_EXT_ITEM"), "CHAPA ACO 2MM");
    EXPECT_EQ(list[0].text("Unidade"), "KG");
    EXPECT_EQ(list[0].decimal("QUANTIDADE"), dec("12.5"));
    EXPECT_EQ(list[0].date("PRAZO_REQUISICAO"), QDate(2024, 8, 1));
    EXPECT_EQ(list[0].time("HORA_REQUISICAO"), QTime(9, 30));
    EXPECT_EQ(list[0].text("Referencia_Cliente"), "OS 4411");
    // None of these flags was set in the insert, so this checks the defaults as seen through the
    // view.
    for (const char* flag : {"APROVADA", "REPROVADA", "Pedido_Gerado", "EXCLUIDO"})
        EXPECT_FALSE(list[0].flag(flag)) << flag;
    EXPECT_TRUE(list[1].isNull("DESCRI_EXT_ITEM"));
}

// Reads a line and its header through their views. The subtotal is simply stored, here 3 x 45.67 =
// 137.01; the view is expected to return it and not to work it out.
TEST_F(PurchasingSchemaTest, OrderLinesCarryItemUnitAndReceivedFlag)
{
    const qint64 orderId = order(m_empresa, {{"ID_ENTIDADE", m_supplier}});
    const qint64 lineId = line(orderId, 1,
        {{"ID_ITEM", m_item}, {"Quantidade", num("3")}, {"Valor_Unitario", num("45.67")}, {"SubTotal", num("137.01")},
            {"IPI", num("5")}, {"ICMS", num("18")}, {"ID_CCusto", 4}, {"Prazo_Entrega", QDate(2024, 9, 9)}});

    // The line was inserted without RECEBIDO or EXCLUIDO. Comparing with = doesn't match NULL in
    // SQL, so finding the row also proves that both default to false.
    const auto lines = rows("SELECT * FROM CON_COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA = ? AND Recebido = ? AND EXCLUIDO = ?",
        {orderId, false, false});
    ASSERT_EQ(lines.size(), 1u) << "a new line is open for receipt";
    const Row& row = lines[0];
    EXPECT_EQ(row.int64("ID_PEDIDO_COMPRA_ITEM"), lineId);
    EXPECT_EQ(row.int64("NUM_ITEM"), 1);
    // A line typed by hand has no quotation or requisition behind it, and that shows as 0.
    EXPECT_EQ(row.int64("ID_COTACAO"), 0);
    EXPECT_EQ(row.int64("ID_REQUISICAO"), 0);
    EXPECT_EQ(row.text("DESCRI_EXT_ITEM"), "CHAPA ACO 2MM");
    EXPECT_EQ(row.text("COD_INT_ITEM"), "C-CHAPA ACO 2MM");
    EXPECT_EQ(row.text("Unidade"), "KG");
    EXPECT_EQ(row.decimal("QUANTIDADE"), dec("3"));
    EXPECT_EQ(row.decimal("Valor_Unitario"), dec("45.67"));
    EXPECT_EQ(row.decimal("SubTotal"), dec("137.01"));
    EXPECT_EQ(row.decimal("IPI"), dec("5"));
    EXPECT_EQ(row.decimal("ICMS"), dec("18"));
    EXPECT_EQ(row.int64("ID_CCusto"), 4);
    EXPECT_EQ(row.date("Prazo_Entrega"), QDate(2024, 9, 9));

    const auto header = rows("SELECT * FROM CON_COMPRAS_PEDIDO WHERE ID_PEDIDO_COMPRA = ? AND EXCLUIDO = ?", {orderId, false});
    ASSERT_EQ(header.size(), 1u);
    // The header view carries two partner names, the supplier's and the company's own, under
    // different column names. Mixing up the two joins would swap them.
    EXPECT_EQ(header[0].text("RazaoSocial"), "Fornecedor Alfa S/A");
    EXPECT_EQ(header[0].text("RazaoSocialEmpresa"), "Quintara Indústria Ltda");
    EXPECT_FALSE(header[0].flag("Impresso"));
    EXPECT_TRUE(header[0].decimal("Total_Pedido").isZero());
}

// The receipt offers an order while one of its live lines is not yet received.
TEST_F(PurchasingSchemaTest, OrdersOfferedForReceiptAreThoseWithAnOpenLiveLine)
{
    // The state of one line. An order is offered if at least one line has both fields false and
    // the order itself is live.
    struct LineState {
        bool received;
        bool deleted;
    };
    struct Case {
        const char* name;
        bool orderDeleted;
        std::vector<LineState> lines;
        bool offered;
    };
    const Case cases[] = {
        {"two open lines", false, {{false, false}, {false, false}}, true},
        {"one line received, one open", false, {{true, false}, {false, false}}, true},
        {"every line received", false, {{true, false}, {true, false}}, false},
        {"the open line deleted", false, {{true, false}, {false, true}}, false},
        {"order deleted", true, {{false, false}}, false},
        {"order without lines", false, {}, false},
    };
    // Orders from earlier passes stay in the database, so the query is limited to the order just
    // made. The view gives one row per order, not per open line: the case with two open lines
    // still expects a single row.
    for (const Case& c : cases) {
        const qint64 orderId = order(m_empresa, {{"EXCLUIDO", c.orderDeleted}});
        int number = 0;
        for (const LineState& state : c.lines)
            line(orderId, ++number, {{"RECEBIDO", state.received}, {"EXCLUIDO", state.deleted}});
        const auto found = rows("SELECT * FROM CON_COMPRAS_PEDIDO_ITENS_RECEBIDOS WHERE ID_PEDIDO_COMPRA = ?", {orderId});
        ASSERT_EQ(found.size(), c.offered ? 1u : 0u) << c.name;
        if (c.offered) {
            EXPECT_EQ(found[0].int64("ID_EMPRESA"), m_empresa) << c.name;
        }
    }

    // A line freed by the reversal of its invoice line brings its order back.
    const qint64 orderId = order(m_empresa);
    // The order starts with its only line received and is not offered. Clearing RECEBIDO is enough
    // to bring it back, so the view reads the line's present state and nothing needs to be reset
    // on the order.
    const qint64 lineId = line(orderId, 1, {{"RECEBIDO", true}});
    const QString count = "SELECT COUNT(*) FROM CON_COMPRAS_PEDIDO_ITENS_RECEBIDOS WHERE ID_EMPRESA = ? AND ID_PEDIDO_COMPRA = ?";
    EXPECT_EQ(db().scalar(count, {m_empresa, orderId}).toInt(), 0);
    db().update("COMPRAS_PEDIDO_ITENS", "ID_PEDIDO_COMPRA_ITEM", lineId, {{"RECEBIDO", false}});
    EXPECT_EQ(db().scalar(count, {m_empresa, orderId}).toInt(), 1);
    // The returned order shows up under its own company only.
    EXPECT_EQ(db().scalar(count, {m_otherEmpresa, orderId}).toInt(), 0);
}

TEST_F(PurchasingSchemaTest, LastPurchasesOfAnItemCarryTheOrderDateAndTheOrdersDeletion)
{
    const qint64 other = partner("Fornecedor Beta");
    const qint64 older = order(m_empresa, {{"ID_ENTIDADE", m_supplier}, {"DATA_CADASTRO", QDate(2024, 1, 5)}});
    const qint64 newer = order(m_empresa, {{"ID_ENTIDADE", m_supplier}, {"DATA_CADASTRO", QDate(2024, 2, 5)}});
    // This order has the latest date and its line is live, so it would head the list if the view
    // took EXCLUIDO from the line alone.
    const qint64 dropped = order(m_empresa, {{"DATA_CADASTRO", QDate(2024, 3, 5)}, {"EXCLUIDO", true}});
    // Supplier 0 on the line stands for none given. The view then falls back on the order's
    // supplier, while the next line keeps its own, even though its order has a different one.
    const qint64 typed = line(older, 1, {{"ID_ITEM", m_item}, {"ID_ENTIDADE", 0}, {"Valor_Unitario", num("10.5")}});
    const qint64 quoted = line(newer, 1,
        {{"ID_ITEM", m_item}, {"ID_ENTIDADE", other}, {"ID_COTACAO", 31}, {"Quantidade", num("4")}, {"Valor_Unitario", num("11")},
            {"SubTotal", num("44")}});
    line(dropped, 1, {{"ID_ITEM", m_item}});

    // Data_Pedido comes from the order's DATA_CADASTRO, so sorting by it puts the February line
    // ahead of the January one.
    const auto list = rows("SELECT * FROM CON_PEDIDO_ITENS_COM_DATA_PEDIDO WHERE EXCLUIDO = ? AND ID_EMPRESA = ? AND ID_ITEM = ? "
                           "ORDER BY Data_Pedido DESC LIMIT 5",
        {false, m_empresa, m_item});
    ASSERT_EQ(list.size(), 2u) << "a line of a deleted order counts as deleted";
    EXPECT_EQ(list[0].int64("ID_PEDIDO_COMPRA_ITEM"), quoted);
    EXPECT_EQ(list[0].date("Data_Pedido"), QDate(2024, 2, 5));
    EXPECT_EQ(list[0].int64("ID_COTACAO"), 31);
    EXPECT_EQ(list[0].int64("ID_ENTIDADE"), other);
    EXPECT_EQ(list[0].decimal("SubTotal"), dec("44"));
    EXPECT_EQ(list[1].int64("ID_PEDIDO_COMPRA_ITEM"), typed);
    EXPECT_EQ(list[1].int64("ID_PEDIDO_COMPRA"), older);
    EXPECT_EQ(list[1].int64("ID_ENTIDADE"), m_supplier) << "a line without supplier takes the order's";
    EXPECT_EQ(list[1].decimal("Valor_Unitario"), dec("10.50"));
}

// Both invoices have the same supplier and number, and the second insert must succeed. Code that
// looks an invoice up by number therefore has to expect more than one row.
TEST_F(PurchasingSchemaTest, SupplierInvoiceListNamesTheSupplierAndNumbersMayRepeat)
{
    const qint64 first = invoice({{"NUMERO_NFe", 123456789}, {"DATA_EMISSAO", QDate(2024, 4, 2)}, {"TT_VALOR_NOTA", num("1500.75")}});
    const qint64 second = invoice({{"NUMERO_NFe", 123456789}, {"DATA_EMISSAO", QDate(2024, 4, 3)}});

    const auto list = rows("SELECT * FROM CON_NOTA_FISCAL_ENTRADA WHERE EXCLUIDO = ? AND ID_EMPRESA = ? ORDER BY DATA_EMISSAO DESC",
        {false, m_empresa});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].int64("ID_NOTA_FISCAL_ENTRADA"), second);
    EXPECT_EQ(list[1].int64("ID_NOTA_FISCAL_ENTRADA"), first);
    EXPECT_EQ(list[1].int64("NUMERO_NFe"), 123456789);
    EXPECT_EQ(list[1].text("RazaoSocial"), "Fornecedor Alfa S/A");
    EXPECT_EQ(list[1].text("CNPJ"), "98765432000110");
    EXPECT_EQ(list[1].decimal("TT_VALOR_NOTA"), dec("1500.75"));
    // The second invoice was stored without a total and reads as zero.
    EXPECT_TRUE(list[0].decimal("TT_VALOR_NOTA").isZero());
}

TEST_F(PurchasingSchemaTest, LastPurchasePriceIsTheUnitValueOfTheItemsLatestLivePurchase)
{
    // Each item stands for one rule of the view, so a failing price points to the rule that broke.
    // The items share invoices, and the rows are told apart by ID_ITEM.
    const qint64 byDate = item("A");
    const qint64 skipsDeleted = item("B");
    const qint64 byIssueDate = item("C");
    const qint64 byLine = item("D");
    const qint64 neverBought = item("E");

    const qint64 may = invoice({{"DATA_ENTRADA", QDate(2024, 5, 1)}});
    const qint64 april = invoice({{"DATA_ENTRADA", QDate(2024, 4, 1)}}); // stored later, received earlier
    const qint64 deletedJune = invoice({{"DATA_ENTRADA", QDate(2024, 6, 1)}, {"EXCLUIDO", true}});
    // This invoice has no entry date. For item C its issue date of 1 July is used instead and
    // beats the entry on 30 June, so the price is 3 and not 4.
    const qint64 issuedOnly = invoice({{"DATA_EMISSAO", QDate(2024, 7, 1)}});
    const qint64 june30 = invoice({{"DATA_ENTRADA", QDate(2024, 6, 30)}});

    // Item A: the May price of 10.123456 wins over 12, although the April invoice was stored
    // afterwards, so the date decides and not the id. The six decimals must survive as well.
    invoiceLine(may, byDate, "10.123456");
    invoiceLine(april, byDate, "12");
    // Item B: the 99 belongs to a deleted invoice and the 50 is a deleted line on a live one. Both
    // are newer than May, and both must be passed over to reach 7.
    invoiceLine(may, skipsDeleted, "7");
    invoiceLine(deletedJune, skipsDeleted, "99");
    invoiceLine(june30, skipsDeleted, "50", true);
    invoiceLine(june30, byIssueDate, "4");
    invoiceLine(issuedOnly, byIssueDate, "3");
    // Item D: two lines of one invoice share the same date, so the line stored later decides and
    // the price is 2.
    invoiceLine(april, byLine, "1");
    invoiceLine(april, byLine, "2");

    struct Case {
        qint64 item;
        const char* price;
    };
    const Case cases[] = {{byDate, "10.123456"}, {skipsDeleted, "7"}, {byIssueDate, "3"}, {byLine, "2"}};
    for (const Case& c : cases) {
        const auto found = rows("SELECT * FROM CON_NOTA_FISCAL_ENTRADA_ULT_PRECO WHERE ID_ITEM = ?", {c.item});
        // One row per item is part of the rule: a tie on date, as with item D, must not return two
        // prices.
        ASSERT_EQ(found.size(), 1u) << c.price;
        EXPECT_EQ(found[0].decimal("VALOR_UNITARIO"), dec(c.price));
    }
    // An item that was never bought gives no row at all, not a row with price zero, so callers
    // have to handle an empty result.
    EXPECT_TRUE(rows("SELECT * FROM CON_NOTA_FISCAL_ENTRADA_ULT_PRECO WHERE ID_ITEM = ?", {neverBought}).empty());
}

// The rule covers order and number together, for live lines only. Number 2 is refused while the
// first 2 is live and accepted once that one is deleted; number 1 stays taken in the first order
// but is free in the second.
TEST_F(PurchasingSchemaTest, LineNumbersAreUniqueAmongTheLiveLinesOfAnOrder)
{
    const qint64 first = order(m_empresa);
    const qint64 second = order(m_empresa);
    line(first, 1);
    const qint64 top = line(first, 2);
    EXPECT_THROW(line(first, 2), DatabaseError);

    // The number of a deleted top line is given again.
    db().update("COMPRAS_PEDIDO_ITENS", "ID_PEDIDO_COMPRA_ITEM", top, {{"EXCLUIDO", true}});
    EXPECT_NO_THROW(line(first, 2));
    EXPECT_THROW(line(first, 1), DatabaseError);
    EXPECT_NO_THROW(line(second, 1));
}

// No order or invoice has this id in a new database, so the schema itself must refuse the line.
// Otherwise lines could exist that belong to no document.
TEST_F(PurchasingSchemaTest, LinesNeedAStoredHeader)
{
    EXPECT_THROW(line(987654, 1), DatabaseError);
    EXPECT_THROW(db().insert("NOTA_FISCAL_ENTRADA_ITENS", "ID_NOTA_FISCAL_ENTRADA_ITEM", {{"ID_NOTA_FISCAL_ENTRADA", 987654}}),
        DatabaseError);
}

TEST_F(PurchasingSchemaTest, NewRowsStartLiveUnprintedAndNotReceived)
{
    const qint64 orderId = order(m_empresa);
    const auto header = db().selectOne("SELECT * FROM COMPRAS_PEDIDO WHERE ID_PEDIDO_COMPRA = ?", {orderId});
    ASSERT_TRUE(header);
    // The insert named the company only, so false here comes from the column defaults.
    for (const char* flag : {"Impresso", "EXCLUIDO", "IMPORTADO_RECEBIMENTO"})
        EXPECT_FALSE(header->flag(flag)) << flag;

    const auto lineRow = db().selectOne("SELECT * FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA_ITEM = ?", {line(orderId, 1)});
    ASSERT_TRUE(lineRow);
    // NULL is ruled out separately, because a search for lines with RECEBIDO = false would skip a
    // NULL and the goods could not be received.
    EXPECT_FALSE(lineRow->isNull("RECEBIDO"));
    EXPECT_FALSE(lineRow->flag("RECEBIDO"));
    EXPECT_FALSE(lineRow->flag("EXCLUIDO"));

    // The column name ID_FORMA_PG0TO has the digit zero in PG0TO, and queries must spell it that
    // way.
    const qint64 quote = db().insert("COMPRAS_COTACAO", "ID_COTACAO", {{"ID_EMPRESA", m_empresa}, {"ID_FORMA_PG0TO", 2}});
    const auto quoteRow = db().selectOne("SELECT * FROM COMPRAS_COTACAO WHERE ID_COTACAO = ?", {quote});
    ASSERT_TRUE(quoteRow);
    EXPECT_EQ(quoteRow->int64("ID_FORMA_PG0TO"), 2);
    EXPECT_FALSE(quoteRow->flag("Pedido_Gerado"));
    EXPECT_FALSE(quoteRow->flag("EXCLUIDO"));
    // 0 means the quotation is in no order yet, the same value it goes back to when an order is
    // returned to quotation.
    EXPECT_EQ(quoteRow->int64("ID_PEDIDO_COMPRA"), 0);

    const qint64 invoiceId = invoice({});
    const auto invoiceRow = db().selectOne("SELECT * FROM NOTA_FISCAL_ENTRADA WHERE ID_NOTA_FISCAL_ENTRADA = ?", {invoiceId});
    ASSERT_TRUE(invoiceRow);
    EXPECT_FALSE(invoiceRow->flag("EXCLUIDO"));
    EXPECT_TRUE(invoiceRow->decimal("TT_VALOR_FATURA").isZero());
}

// The test inserts no groups: the twelve rows come with the schema template. Code that cuts off
// the first two characters relies on the pattern of two digits, a hyphen between blanks, and then
// a name.
TEST_F(PurchasingSchemaTest, PurchaseGroupsNameTheFiscalItemTypeInTheirFirstTwoCharacters)
{
    const auto groups = rows("SELECT Grupo_Compras FROM GRUPO_COMPRAS WHERE EXCLUIDO = ? ORDER BY Grupo_Compras", {false});
    ASSERT_EQ(groups.size(), 12u);
    const QRegularExpression code(QStringLiteral("^\\d\\d - \\S"));
    for (const Row& group : groups)
        EXPECT_TRUE(code.match(group.text("Grupo_Compras")).hasMatch()) << group.text("Grupo_Compras").toStdString();
    // Since the codes have a fixed width of two digits, sorting by text is also sorting by code,
    // which puts 00 first and 99 last.
    EXPECT_EQ(groups.front().text("Grupo_Compras"), "00 - Mercadoria para Revenda");
    EXPECT_EQ(groups.back().text("Grupo_Compras"), "99 - Outras");
}

} // namespace
