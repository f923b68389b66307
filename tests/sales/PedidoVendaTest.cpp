/*
 * Exercises saving, listing, deleting and writing off sales orders and their items on a database
 * built from the full schema template. Orders and items are saved through the sales classes, while
 * delivered quantities and planning flags are put in place by direct SQL. Saving an item also
 * rewrites the totals on its order, so several tests save an item and then read the header. A
 * delete sets EXCLUIDO and keeps the row, which lets the tests look at it afterwards. Updates pass
 * a snapshot of the record as it was loaded, taken with loadedOf.
 */
#include "FaultInjection.h"
#include "FullSchema.h"
#include "TestDatabase.h"

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "DecimalText.h"
#include "platform/data/DatabaseError.h"
#include "sales/PedidosVenda.h"
#include "sales/PedidoVendaItens.h"

#include <gtest/gtest.h>

#include <QDate>

#include <array>
#include <thread>

using platform::Database;
using platform::Decimal;
using sales::PedidoVendaItem;

namespace {

using testing_support::dec;

// The default stamp for writes. Tests that must tell who wrote last use a second stamp with
// another user.
const common::AuditStamp kStamp { QDate(2024, 3, 15), QTime(14, 5), QStringLiteral("demo") };

// GoogleTest builds a new fixture object for each test, so every test starts with its own database
// member and with the rows SetUp inserts, and no test depends on another.
class PedidoVendaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both companies share this partner row; they differ by their own key, which is what the
        // company checks compare.
        const qint64 companyPartner = db().insert("ENTIDADE", "ID_ENTIDADE", { { "RazaoSocial", "Quintara Indústria Ltda" } });
        m_empresa = db().insert("EMPRESAS", "ID_EMPRESA", { { "ID_ENTIDADE", companyPartner } });
        m_otherEmpresa = db().insert("EMPRESAS", "ID_EMPRESA", { { "ID_ENTIDADE", companyPartner } });
        m_customer = db().insert("ENTIDADE", "ID_ENTIDADE", { { "RazaoSocial", "Cliente Alfa S/A" }, { "Tipo_Cliente", true } });
    }

    Database& db() { return m_database.db(); }

    qint64 newOrder(qint64 empresa)
    {
        // A first argument of 0 asks for an insert, and the new key comes back. The company is a
        // parameter so that tests can also create orders m_empresa must not reach.
        return sales::PedidosVenda(db(), empresa).SALVAR_PEDIDO_VENDA(0, { m_customer, 0, QDate(2024, 3, 15), {}, 0 }, kStamp);
    }

    // Saves through m_empresa, so an order of the other company is refused. The subtotal is stored
    // as given and not worked out from quantity and unit price, so callers pass matching figures
    // when they check totals.
    qint64 addItem(qint64 order, const char* quantity = "1", const char* unit = "1", const char* subTotal = "1")
    {
        PedidoVendaItem item;
        item.idItem = 1;
        item.quantidade = dec(quantity);
        item.valorUnitario = dec(unit);
        item.valorSubTotal = dec(subTotal);
        return items().SALVAR_PEDIDO_VENDA_ITEM(order, 0, item, kStamp);
    }

    qint64 number(qint64 itemRow)
    {
        // Reads the row directly by key, without the company or deleted filters of the item class.
        return db().scalar("SELECT NUM_ITEM FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA_ITEM = ?", { itemRow }).toLongLong();
    }

    bool deleted(const char* table, const char* key, qint64 id)
    {
        // Table and key names are pasted into the SQL, so pass only fixed identifiers; the id is
        // bound. The row must exist, because the result is dereferenced unchecked.
        return db().selectOne(QStringLiteral("SELECT EXCLUIDO FROM %1 WHERE %2 = ?").arg(table, key), { id })->flag("EXCLUIDO");
    }

    Decimal total(qint64 order, const char* column)
    {
        // Loads through m_empresa, so the order must be one that this company can read.
        return sales::PedidosVenda(db(), m_empresa).carregar(order)->decimal(column);
    }

    sales::PedidoVendaItens items() { return sales::PedidoVendaItens(db(), m_empresa); }

    // Declared before the keys and used by SetUp through db(); the keys below stay 0 until SetUp
    // has inserted their rows.
    testing_support::TestDatabase m_database { testing_support::fullSchemaTemplate() };
    qint64 m_empresa = 0;
    qint64 m_otherEmpresa = 0;
    qint64 m_customer = 0;
};

TEST_F(PedidoVendaTest, HeaderIsInsertedThenUpdatedWithEmptyFieldsStoredAsNone)
{
    sales::PedidosVenda pedidos(db(), m_empresa);
    // The empty braces leave the freight type unset, which must be stored as NULL and not as an
    // empty text.
    const qint64 id = pedidos.SALVAR_PEDIDO_VENDA(0, { m_customer, 0, QDate(2024, 3, 15), {}, 0 }, kStamp);
    auto row = pedidos.carregar(id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int64("ID_EMPRESA"), m_empresa);
    EXPECT_EQ(row->int64("ID_ENTIDADE"), m_customer);
    EXPECT_EQ(row->date("Data_Pedido"), QDate(2024, 3, 15));
    EXPECT_TRUE(row->isNull("Tipo_Frete"));
    EXPECT_EQ(row->int64("ID_ENTIDADE_TRANSP"), 0);
    EXPECT_FALSE(row->flag("EXCLUIDO"));
    EXPECT_EQ(row->text("USUARIO_CADASTRO"), "demo");

    // A nonzero id updates that row and returns the same id. The snapshot is read just before the
    // save, so it matches what is stored.
    EXPECT_EQ(pedidos.SALVAR_PEDIDO_VENDA(id, { m_customer, 0, std::nullopt, "CIF - por conta do Fornecedor", 0 }, kStamp,
                  sales::PedidosVenda::loadedOf(*pedidos.carregar(id))),
        id);
    row = pedidos.carregar(id);
    // Saving without a date must clear the stored one, not leave the earlier value in place.
    EXPECT_TRUE(row->isNull("Data_Pedido"));
    EXPECT_EQ(row->text("Tipo_Frete"), "CIF - por conta do Fornecedor");
    // One row in the table shows that the second save did not insert another order.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PEDIDO_VENDA").toLongLong(), 1);
}

TEST_F(PedidoVendaTest, AnotherCompanysOrderIsNeitherReadNorWritten)
{
    const qint64 foreign = newOrder(m_otherEmpresa);
    sales::PedidosVenda pedidos(db(), m_empresa);
    // To this company a foreign order looks like one that does not exist, while writing to it
    // throws.
    EXPECT_FALSE(pedidos.carregar(foreign));
    // What the other company's window loaded of its order.
    const common::LoadedRecord theirs = sales::PedidosVenda::loadedOf(*sales::PedidosVenda(db(), m_otherEmpresa).carregar(foreign));
    // The snapshot is a genuine one taken by the owning company, so the refusal cannot be put down
    // to a missing or outdated snapshot.
    EXPECT_THROW((void)pedidos.SALVAR_PEDIDO_VENDA(foreign, { m_customer, 0, {}, {}, 0 }, kStamp, theirs), common::DocumentRefused);
    EXPECT_THROW((void)pedidos.EXCLUIR_PEDIDO_VENDA(foreign, kStamp), common::DocumentRefused);
    EXPECT_THROW((void)addItem(foreign), common::DocumentRefused);
    EXPECT_FALSE(deleted("PEDIDO_VENDA", "ID_PEDIDO_VENDA", foreign));
    // With one order in each company, the list must hold exactly the own one.
    const qint64 own = newOrder(m_empresa);
    auto list = pedidos.lista();
    ASSERT_TRUE(list.next());
    EXPECT_EQ(list.int64("ID_PEDIDO_VENDA"), own);
    EXPECT_FALSE(list.next());
}

TEST_F(PedidoVendaTest, ListShowsLiveOrdersNewestFirst)
{
    const qint64 first = newOrder(m_empresa);
    const qint64 gone = newOrder(m_empresa);
    const qint64 last = newOrder(m_empresa);
    ASSERT_EQ(sales::PedidosVenda(db(), m_empresa).EXCLUIR_PEDIDO_VENDA(gone, kStamp).outcome, sales::PedidoDeleteOutcome::Deleted);
    auto list = sales::PedidosVenda(db(), m_empresa).lista();
    std::vector<qint64> ids;
    while (list.next())
        ids.push_back(list.int64("ID_PEDIDO_VENDA"));
    // All orders here carry the same date, so the date cannot decide; the expected order is that
    // of insertion, reversed.
    EXPECT_EQ(ids, (std::vector<qint64> { last, first }));
}

TEST_F(PedidoVendaTest, ItemNumbersFollowTheHighestLiveItem)
{
    const qint64 order = newOrder(m_empresa);
    // Order 0 has no row yet, and the answer is 0 rather than a first number. A saved order
    // without items starts at 1.
    EXPECT_EQ(sales::GERAR_PROXIMO_NUM_ITEM(db(), 0), 0);
    EXPECT_EQ(sales::GERAR_PROXIMO_NUM_ITEM(db(), order), 1);
    std::array<qint64, 3> rows {};
    for (qint64& row : rows)
        row = addItem(order);
    EXPECT_EQ(number(rows[0]), 1);
    EXPECT_EQ(number(rows[2]), 3);

    // Removing the highest item frees its number: 1 and 2 stay live, so the next is 3 again.
    ASSERT_EQ(items().EXCLUIR_PEDIDO_VENDA_ITEM(order, rows[2], kStamp), sales::ItemDeleteOutcome::Deleted);
    EXPECT_EQ(number(addItem(order)), 3);
    // Removing item 2 leaves 1 and 3 live. The next number is 4, because counting goes on from the
    // highest and does not fill the gap.
    ASSERT_EQ(items().EXCLUIR_PEDIDO_VENDA_ITEM(order, rows[1], kStamp), sales::ItemDeleteOutcome::Deleted);
    EXPECT_EQ(number(addItem(order)), 4);

    std::vector<qint64> listed;
    auto list = items().lista(order);
    while (list.next())
        listed.push_back(list.int64("NUM_ITEM"));
    EXPECT_EQ(listed, (std::vector<qint64> { 1, 3, 4 }));
}

TEST_F(PedidoVendaTest, TwoWorkstationsAddingAtOnceGetDifferentNumbers)
{
    const qint64 order = newOrder(m_empresa);
    // Each thread works on its own connection, as two workstations would. A DatabaseError is
    // caught and handed back as text, since an exception leaving a thread function ends the whole
    // program.
    auto add = [this, order](qint64& key, QString& failure) {
        try {
            auto connection = m_database.openAnother();
            PedidoVendaItem item;
            item.quantidade = dec("1");
            key = sales::PedidoVendaItens(*connection, m_empresa).SALVAR_PEDIDO_VENDA_ITEM(order, 0, item, kStamp);
        } catch (const platform::DatabaseError& error) {
            failure = error.userText();
        }
    };
    std::array<qint64, 2> keys {};
    std::array<QString, 2> failures;
    // std::thread copies its arguments, so std::ref is needed for the results to land in the
    // arrays. Each thread writes to its own elements, and they are read only after both joins.
    std::thread first(add, std::ref(keys[0]), std::ref(failures[0]));
    std::thread second(add, std::ref(keys[1]), std::ref(failures[1]));
    first.join();
    second.join();
    EXPECT_EQ(failures[0], QString());
    EXPECT_EQ(failures[1], QString());
    // A key still at 0 means that save did not finish, and looking up its number would tell
    // nothing.
    ASSERT_NE(keys[0], 0);
    ASSERT_NE(keys[1], 0);
    EXPECT_EQ(number(keys[0]) + number(keys[1]), 3); // 1 and 2, in either order
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA = ?", { order }).toLongLong(), 2);
}

TEST_F(PedidoVendaTest, TotalsFollowEachSaveExactly)
{
    const qint64 order = newOrder(m_empresa);
    const qint64 a = addItem(order, "10", "12.345", "123.45");
    const qint64 b = addItem(order, "0.5", "2.01", "1.01");
    // The delivered quantities are set before the third item is saved, so the totals rewritten by
    // that save take them into account.
    db().execute("UPDATE PEDIDO_VENDA_ITENS SET Quantidade_Entregue = ? WHERE ID_PEDIDO_VENDA_ITEM = ?", { QVariant::fromValue(dec("4")), a });
    db().execute("UPDATE PEDIDO_VENDA_ITENS SET Quantidade_Entregue = ? WHERE ID_PEDIDO_VENDA_ITEM = ?", { QVariant::fromValue(dec("0.5")), b });
    PedidoVendaItem third;
    third.quantidade = dec("2");
    third.valorUnitario = dec("10.5");
    third.valorFrete = dec("1");
    third.valorSubTotal = dec("22");
    (void)items().SALVAR_PEDIDO_VENDA_ITEM(order, 0, third, kStamp);
    // The order total adds the stored subtotals: 123.45 + 1.01 + 22 = 146.46.
    EXPECT_EQ(total(order, "Valor_Total_Pedido"), dec("146.46"));
    // Invoiced is delivered times unit price: 4 × 12.345 = 49.38 and 0.5 × 2.01 = 1.005, together
    // 50.385, which is 50.39 in cents. The balance is 146.46 - 50.39 = 96.07.
    EXPECT_EQ(total(order, "Valor_Total_Faturado"), dec("50.39"));
    EXPECT_EQ(total(order, "Valor_Total_Saldo"), dec("96.07"));
}

TEST_F(PedidoVendaTest, ChangingAnItemKeepsWhatInvoicingDelivered)
{
    const qint64 order = newOrder(m_empresa);
    const qint64 key = addItem(order, "10", "2", "20");
    // A new item starts with nothing delivered.
    EXPECT_EQ(items().carregar(key)->decimal("Quantidade_Entregue"), Decimal());
    db().execute("UPDATE PEDIDO_VENDA_ITENS SET Quantidade_Entregue = ? WHERE ID_PEDIDO_VENDA_ITEM = ?", { QVariant::fromValue(dec("4")), key });
    PedidoVendaItem changed;
    changed.quantidade = dec("12");
    changed.valorUnitario = dec("2");
    changed.valorSubTotal = dec("24");
    changed.obs = QString(10000, QChar(u'x'));
    // The snapshot is loaded after the delivered quantity was changed, so it describes the row as
    // it now stands.
    EXPECT_EQ(items().SALVAR_PEDIDO_VENDA_ITEM(order, key, changed, kStamp, sales::PedidoVendaItens::loadedOf(*items().carregar(key))), key);
    const auto row = items().carregar(key);
    // The update must leave the delivered quantity and the item number alone, although it replaces
    // quantity, price and notes.
    EXPECT_EQ(row->decimal("Quantidade_Entregue"), dec("4"));
    EXPECT_EQ(row->decimal("Quantidade"), dec("12"));
    EXPECT_EQ(row->int64("NUM_ITEM"), 1);
    // The 10000 characters must come back uncut.
    EXPECT_EQ(row->text("OBS"), changed.obs);
    // The invoiced total follows from the kept quantity: 4 × 2 = 8.
    EXPECT_EQ(total(order, "Valor_Total_Faturado"), dec("8"));
}

TEST_F(PedidoVendaTest, PlanningBlocksDeletes)
{
    const qint64 order = newOrder(m_empresa);
    const qint64 planned = addItem(order);
    const qint64 free = addItem(order);
    db().execute("UPDATE PEDIDO_VENDA_ITENS SET Adicionado_PCP = ? WHERE ID_PEDIDO_VENDA_ITEM = ?", { true, planned });
    // A planned item is refused through the outcome, not by an exception, and stays live.
    EXPECT_EQ(items().EXCLUIR_PEDIDO_VENDA_ITEM(order, planned, kStamp), sales::ItemDeleteOutcome::InPlanning);
    EXPECT_FALSE(deleted("PEDIDO_VENDA_ITENS", "ID_PEDIDO_VENDA_ITEM", planned));

    // A deleted item still in planning keeps the whole order.
    db().execute("UPDATE PEDIDO_VENDA_ITENS SET EXCLUIDO = ? WHERE ID_PEDIDO_VENDA_ITEM = ?", { true, planned });
    const auto refused = sales::PedidosVenda(db(), m_empresa).EXCLUIR_PEDIDO_VENDA(order, kStamp);
    EXPECT_EQ(refused.outcome, sales::PedidoDeleteOutcome::InPlanning);
    // Only the planned item is counted, not the free one, and the refusal leaves the header live
    // too.
    EXPECT_EQ(refused.itemsInPlanning, 1);
    EXPECT_FALSE(deleted("PEDIDO_VENDA", "ID_PEDIDO_VENDA", order));

    db().execute("UPDATE PEDIDO_VENDA_ITENS SET Adicionado_PCP = ? WHERE ID_PEDIDO_VENDA_ITEM = ?", { false, planned });
    // Once the flag is cleared the same delete goes through, and it takes the remaining live item
    // with it.
    EXPECT_EQ(sales::PedidosVenda(db(), m_empresa).EXCLUIR_PEDIDO_VENDA(order, kStamp).outcome, sales::PedidoDeleteOutcome::Deleted);
    EXPECT_TRUE(deleted("PEDIDO_VENDA", "ID_PEDIDO_VENDA", order));
    EXPECT_TRUE(deleted("PEDIDO_VENDA_ITENS", "ID_PEDIDO_VENDA_ITEM", free));
}

TEST_F(PedidoVendaTest, FailedItemSaveLeavesNoRowAndTheTotals)
{
    const qint64 order = newOrder(m_empresa);
    (void)addItem(order, "1", "5", "5");
    testing_support::failWritesOf(db(), "PEDIDO_VENDA", "UPDATE"); // the totals, after the row went in
    // The item row is already inserted when the totals fail, so it has to be rolled back with
    // them. Otherwise the order would hold an item its total does not include.
    EXPECT_THROW((void)addItem(order, "1", "7", "7"), platform::DatabaseError);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PEDIDO_VENDA_ITENS").toLongLong(), 1);
    EXPECT_EQ(total(order, "Valor_Total_Pedido"), dec("5"));
}

TEST_F(PedidoVendaTest, FailedOrderDeleteLeavesHeaderAndItemsLive)
{
    const qint64 order = newOrder(m_empresa);
    const qint64 item = addItem(order);
    // Deleting an order writes to both header and items. With the item update failing, the header
    // must not stay marked as deleted on its own.
    testing_support::failWritesOf(db(), "PEDIDO_VENDA_ITENS", "UPDATE");
    EXPECT_THROW((void)sales::PedidosVenda(db(), m_empresa).EXCLUIR_PEDIDO_VENDA(order, kStamp), platform::DatabaseError);
    EXPECT_FALSE(deleted("PEDIDO_VENDA", "ID_PEDIDO_VENDA", order));
    EXPECT_FALSE(deleted("PEDIDO_VENDA_ITENS", "ID_PEDIDO_VENDA_ITEM", item));
}

// An unset from or to stands for a period end left blank.
struct ListCase {
    const char* name;
    bool byCustomer;
    std::optional<QDate> from;
    std::optional<QDate> to;
    std::vector<int> expected; // indexes into the orders below, newest first
};

// A period narrows the list only when both ends are given, and both days belong to it. With one
// end missing all five orders are listed. The undated order shows up without a period and drops
// out with one.
TEST_F(PedidoVendaTest, ListNarrowsToTheCustomerAndThePeriodOfTheCompanysLiveOrders)
{
    const qint64 other = db().insert("ENTIDADE", "ID_ENTIDADE", { { "RazaoSocial", "Cliente Beta" }, { "Tipo_Cliente", true } });
    const auto order = [&](qint64 empresa, qint64 customer, std::optional<QDate> date) {
        return sales::PedidosVenda(db(), empresa).SALVAR_PEDIDO_VENDA(0, { customer, 0, date, {}, 0 }, kStamp);
    };
    const std::vector<qint64> orders {
        order(m_empresa, m_customer, QDate(2024, 1, 31)), // 0: the day before the period
        order(m_empresa, m_customer, QDate(2024, 2, 1)),  // 1: its first day
        order(m_empresa, other, QDate(2024, 3, 15)),      // 2: its last day, another customer
        order(m_empresa, m_customer, QDate(2024, 3, 16)), // 3: the day after
        order(m_empresa, m_customer, std::nullopt),       // 4: no date
    };
    (void)order(m_otherEmpresa, m_customer, QDate(2024, 3, 1));
    // Its date lies inside the period, so only its deletion keeps it out of the lists.
    const qint64 gone = order(m_empresa, m_customer, QDate(2024, 3, 1));
    ASSERT_EQ(sales::PedidosVenda(db(), m_empresa).EXCLUIR_PEDIDO_VENDA(gone, kStamp).outcome, sales::PedidoDeleteOutcome::Deleted);

    const QDate first(2024, 2, 1);
    const QDate last(2024, 3, 15);
    const std::vector<ListCase> cases {
        { "no filter", false, {}, {}, { 4, 3, 2, 1, 0 } },
        { "period", false, first, last, { 2, 1 } },
        { "customer", true, {}, {}, { 4, 3, 1, 0 } },
        { "customer and period", true, first, last, { 1 } },
        { "period without its start", false, {}, last, { 4, 3, 2, 1, 0 } },
        { "period without its end", false, first, {}, { 4, 3, 2, 1, 0 } },
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Customer 0 means no customer filter.
        auto list = sales::PedidosVenda(db(), m_empresa).lista({ c.byCustomer ? m_customer : 0, c.from, c.to });
        std::vector<qint64> listed;
        while (list.next())
            listed.push_back(list.int64("ID_PEDIDO_VENDA"));
        // Turns the row's indexes into the keys the database handed out, keeping their order.
        std::vector<qint64> expected;
        for (int index : c.expected)
            expected.push_back(orders[index]);
        EXPECT_EQ(listed, expected);
    }
}

// The quantities before the write-off are stored on the item, and baixadoAfter is what the column
// must hold afterwards.
struct WriteOffCase {
    const char* name;
    const char* quantidade;
    const char* entregue;
    const char* baixadoBefore;
    sales::WriteOffOutcome outcome;
    const char* baixadoAfter;
};

// A write-off stores ordered minus delivered and replaces an earlier one instead of adding to it:
// with 10 ordered, 7.5 delivered and 6 written off before, the result is 2.5. With nothing open
// the row stays untouched.
TEST_F(PedidoVendaTest, WriteOffTakesWhatIsOpenAsStoredAndLeavesTheTotals)
{
    const std::vector<WriteOffCase> cases {
        { "under-delivered", "10", "4", "0", sales::WriteOffOutcome::WrittenOff, "6" },
        { "written off again", "10", "7.5", "6", sales::WriteOffOutcome::WrittenOff, "2.5" },
        { "delivered in full", "10", "10", "0", sales::WriteOffOutcome::NothingOpen, "0" },
        { "over-delivered", "10", "12", "0", sales::WriteOffOutcome::NothingOpen, "0" },
    };
    for (const WriteOffCase& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 order = newOrder(m_empresa);
        const qint64 row = addItem(order, c.quantidade, "2", "20");
        db().execute("UPDATE PEDIDO_VENDA_ITENS SET Quantidade_Entregue = ?, Baixado_Manualmente = ? WHERE ID_PEDIDO_VENDA_ITEM = ?",
            { QVariant::fromValue(dec(c.entregue)), QVariant::fromValue(dec(c.baixadoBefore)), row });
        // A different user from the one who saved the item, so USUARIO_ULT_ALT shows below whether
        // the row was written.
        const common::AuditStamp later { QDate(2024, 3, 20), QTime(9, 30), QStringLiteral("maria") };
        EXPECT_EQ(items().BAIXA_ITEM_PEDIDO_MANUALMENTE(order, row, later), c.outcome);
        const auto stored = db().selectOne("SELECT * FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA_ITEM = ?", { row });
        EXPECT_EQ(stored->decimal("Baixado_Manualmente"), dec(c.baixadoAfter));
        EXPECT_EQ(stored->decimal("Quantidade"), dec(c.quantidade));
        EXPECT_EQ(stored->decimal("Quantidade_Entregue"), dec(c.entregue));
        EXPECT_EQ(stored->text("USUARIO_ULT_ALT"), c.outcome == sales::WriteOffOutcome::WrittenOff ? "maria" : "demo");
        // The order total stays at 20 whatever was written off.
        EXPECT_EQ(total(order, "Valor_Total_Pedido"), dec("20"));
    }
}

TEST_F(PedidoVendaTest, WriteOffReachesOnlyLiveItemsOfTheCompanysLiveOrders)
{
    const qint64 order = newOrder(m_empresa);
    const qint64 gone = addItem(order, "10");
    const qint64 live = addItem(order, "10");
    ASSERT_EQ(items().EXCLUIR_PEDIDO_VENDA_ITEM(order, gone, kStamp), sales::ItemDeleteOutcome::Deleted);
    const qint64 foreign = newOrder(m_otherEmpresa);
    PedidoVendaItem foreignLine;
    foreignLine.idItem = 1;
    foreignLine.quantidade = dec("10");
    const qint64 foreignItem = sales::PedidoVendaItens(db(), m_otherEmpresa).SALVAR_PEDIDO_VENDA_ITEM(foreign, 0, foreignLine, kStamp);
    const qint64 otherOrder = newOrder(m_empresa);

    // A deleted item, or an item named with the wrong order, gives NotFound. An order that is
    // foreign or deleted throws, because the order is refused as a whole.
    EXPECT_EQ(items().BAIXA_ITEM_PEDIDO_MANUALMENTE(order, gone, kStamp), sales::WriteOffOutcome::NotFound);
    EXPECT_THROW((void)items().BAIXA_ITEM_PEDIDO_MANUALMENTE(foreign, foreignItem, kStamp), common::DocumentRefused);
    EXPECT_EQ(items().BAIXA_ITEM_PEDIDO_MANUALMENTE(otherOrder, live, kStamp), sales::WriteOffOutcome::NotFound);
    const auto baixado = [this](qint64 row) {
        // Direct SQL reaches the deleted row and the foreign one, which the item class would not
        // show to m_empresa.
        return db().scalar("SELECT Baixado_Manualmente FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA_ITEM = ?", { row }).toString();
    };
    for (qint64 row : { gone, foreignItem, live })
        EXPECT_EQ(*Decimal::fromSql(baixado(row)), Decimal()) << row;
    ASSERT_EQ(sales::PedidosVenda(db(), m_empresa).EXCLUIR_PEDIDO_VENDA(order, kStamp).outcome, sales::PedidoDeleteOutcome::Deleted);
    // The same item now meets a deleted order, so the call throws where an item missing from a
    // live order would give NotFound.
    EXPECT_THROW((void)items().BAIXA_ITEM_PEDIDO_MANUALMENTE(order, live, kStamp), common::DocumentRefused);
}

} // namespace
