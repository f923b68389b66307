// Saving, deleting, loading and listing invoice items, with the order balance, the stock and
// the totals they move, on either engine.
#include "FaultInjection.h"
#include "InvoiceMoneyFixture.h"

#include "invoicing/InvoiceItemStore.h"
#include "platform/data/Transaction.h"
#include "platform/text/NumberFormat.h"

#include <thread>

using namespace Qt::StringLiterals;
using namespace invoice_money;
using invoicing::InvoiceItemRecord;

namespace {

using invoice_money::listedItem;

// Seeds a fresh order, stock and invoice for each test, then drives the invoice item store against
// a real database and reads the tables back. A test fills an InvoiceItemRecord through item() or
// fromOrder(), hands it to save() or to the delete call, and checks the stock, the delivered
// quantity of the order line, the movement rows and the invoice total. An item key left unset in
// the record makes a new row, while setting ID_NF_Saida_Item edits that row. snapshot() gathers
// these figures so that a refused or failed write can be compared as a whole.
class InvoiceItemStoreTest : public InvoiceMoneyTest {
protected:
    // Rows are created in the order their keys are needed: the customer before the order and the
    // invoice, the order before its line. The starting figures behind the tests' sums are 20 in
    // stock and nothing delivered on the line.
    InvoiceItemStoreTest()
    {
        m_product = product();
        m_warehouse = warehouse();
        const qint64 customerId = customer();
        m_order = order(customerId);
        m_line = orderLine(m_order, 1, "10", "0");
        // The invoice of the order's customer: an item is taken only from such an order.
        m_invoice = invoice(123, { { u"ID_ENTIDADE_CLIENTE"_s, customerId } });
        setStock(m_warehouse, m_product, "20");
    }

    // With neither warehouse nor order set, saving this item moves no stock. The total box stays
    // at 50,00 whatever quantity is passed, so a test that needs another invoice total must set
    // txt_ValorTotal itself.
    InvoiceItemRecord item(const QString& quantity) const
    {
        InvoiceItemRecord r;
        r.ID_NF_Saida = m_invoice;
        r.ID_Item_Sel = m_product;
        r.cbo_Produtos = u"Produto"_s;
        r.txt_Qtde = quantity;
        r.txt_ValorUnitario = u"10,00"_s;
        r.txt_ValorTotal = u"50,00"_s;
        return r;
    }

    // Adds the two things that make a save move quantities: the warehouse, and the order with its
    // line. The "1" in cbo_Item_pedido is the number the constructor gave that line.
    InvoiceItemRecord fromOrder(const QString& quantity) const
    {
        InvoiceItemRecord r = item(quantity);
        r.ID_Deposito_Sel = m_warehouse;
        r.ID_Pedido_Venda_Sel = m_order;
        r.ID_Pedido_Venda_Item_Sel = m_line;
        r.cbo_Item_pedido = u"1"_s;
        return r;
    }

    // Uses EXPECT because GoogleTest's fatal ASSERT cannot be used in a function that returns a
    // value. After a failed save the test therefore goes on with whatever key the result holds.
    qint64 save(const InvoiceItemRecord& r)
    {
        const auto result = saveOpenedItem(db(), kCompany, r, stamp());
        EXPECT_TRUE(result.ok) << result.message.toStdString();
        return result.idNotaFiscalSaidaItem;
    }

    // Table and column names cannot be bound as SQL parameters, so they are put into the text and
    // only the key is bound. Pass literals from the tests here.
    QVariant column(const QString& table, const QString& column, qint64 item)
    {
        return db().scalar(u"SELECT %1 FROM %2 WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s.arg(column, table), { item });
    }

    // Reads the total stored on the invoice header rather than summing the items, so it shows
    // whether a save or delete also refreshed the header. A total that does not convert reads as a
    // default Decimal.
    platform::Decimal invoiceTotal()
    {
        return platform::Decimal::fromVariant(
            db().scalar(u"SELECT TT_VALOR_NOTA FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { m_invoice }))
            .value_or(platform::Decimal());
    }

    // Everything a save or a delete may change, to compare before and after a failure.
    QStringList snapshot()
    {
        QStringList rows;
        // Row counts reveal an insert that outlived a failure. The figures added below them reveal
        // changed values, which counts alone would miss.
        for (const QString& table : { u"NOTA_FISCAL_SAIDA_ITENS"_s, u"NOTA_FISCAL_SAIDA_ITENS_DI"_s,
                 u"NOTA_FISCAL_SAIDA_ITENS_DI_ADICAO"_s, u"ESTOQUE_MOVIMENTOS"_s })
            rows << u"%1:%2"_s.arg(table).arg(count(table));
        rows << platform::formatPlainNumber(delivered(m_line)) << platform::formatPlainNumber(stock(m_warehouse, m_product))
             << platform::formatPlainNumber(invoiceTotal())
             << db().scalar(u"SELECT QUANTIDADE FROM NOTA_FISCAL_SAIDA_ITENS ORDER BY ID_NOTA_FISCAL_SAIDA_ITEM"_s).toString();
        return rows;
    }

    // Keys of the rows seeded by the constructor. GoogleTest builds a new fixture object for each
    // test, so no key carries over from one test to the next.
    qint64 m_product = 0;
    qint64 m_warehouse = 0;
    qint64 m_order = 0;
    qint64 m_line = 0;
    qint64 m_invoice = 0;
};

// Follows one item through its whole life. Stock goes 20, 15, 17, 20 and the delivered quantity 5,
// 3, 0, while the movement count goes 1, 3, 4.
TEST_F(InvoiceItemStoreTest, NewEditedAndDeletedItemMoveOrderLineStockAndTotals)
{
    const qint64 id = save(fromOrder(u"5"_s));
    EXPECT_EQ(stock(m_warehouse, m_product), invoice_money::dec("15"));
    EXPECT_EQ(movementCount(m_warehouse, m_product), 1);
    EXPECT_EQ(delivered(m_line), invoice_money::dec("5"));
    // No filter is needed because the single save so far made the only movement. The ASSERT that
    // follows stops the test before an empty result is dereferenced.
    const auto movement = db().selectOne(u"SELECT * FROM ESTOQUE_MOVIMENTOS"_s);
    ASSERT_TRUE(movement);
    EXPECT_EQ(movement->decimal(u"QUANTIDADE_ORIGINAL"_s), invoice_money::dec("20"));
    EXPECT_EQ(movement->decimal(u"QUANTIDADE_ALTERADA"_s), invoice_money::dec("15"));
    EXPECT_EQ(movement->int64(u"ID_NOTA_FISCAL_SAIDA"_s), m_invoice);
    EXPECT_EQ(movement->int64(u"NUM_NFe_Saida"_s), 123);
    EXPECT_EQ(invoiceTotal(), invoice_money::dec("50"));

    // Setting the existing key turns the same kind of record into an edit. The total is set to
    // 30,00 by hand because fromOrder() would leave it at 50,00.
    InvoiceItemRecord edited = fromOrder(u"3"_s);
    edited.ID_NF_Saida_Item = id;
    edited.txt_ValorTotal = u"30,00"_s;
    EXPECT_EQ(save(edited), id);
    EXPECT_EQ(stock(m_warehouse, m_product), invoice_money::dec("17"));
    // An edit adds two movements instead of rewriting the first: the old 5 goes back (15 to 20),
    // then the new 3 goes out (20 to 17). With the original exit that makes three.
    EXPECT_EQ(movementCount(m_warehouse, m_product), 3);
    EXPECT_EQ(delivered(m_line), invoice_money::dec("3"));
    // The edit must update the item and its two import rows in place, so each table still holds
    // one row.
    EXPECT_EQ(count(u"NOTA_FISCAL_SAIDA_ITENS"_s), 1);
    EXPECT_EQ(count(u"NOTA_FISCAL_SAIDA_ITENS_DI"_s), 1);
    EXPECT_EQ(count(u"NOTA_FISCAL_SAIDA_ITENS_DI_ADICAO"_s), 1);
    EXPECT_EQ(invoiceTotal(), invoice_money::dec("30"));

    const auto deleted = invoicing::deleteInvoiceItem(db(), kCompany, id, stamp(), listedItem(db(), m_invoice, id));
    EXPECT_TRUE(deleted.ok) << deleted.message.toStdString();
    EXPECT_EQ(stock(m_warehouse, m_product), invoice_money::dec("20"));
    EXPECT_EQ(movementCount(m_warehouse, m_product), 4);
    EXPECT_EQ(delivered(m_line), invoice_money::dec("0"));
    // Deletion only marks the row as EXCLUIDO. The row stays in the table, which is why the column
    // can still be read here, while the list below leaves it out.
    EXPECT_TRUE(column(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"EXCLUIDO"_s, id).toBool());
    EXPECT_EQ(invoiceTotal(), invoice_money::dec("0"));
    // The edit's reversal and the deletion name the invoice by its number like the exits.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM ESTOQUE_MOVIMENTOS WHERE NUM_NFe_Saida = ? AND ID_NOTA_FISCAL_SAIDA = ?"_s,
                  { 123, m_invoice })
                  .toLongLong(),
        4);
    EXPECT_TRUE(invoicing::listInvoiceItems(db(), m_invoice).empty());
    // An item already marked deleted is refused, so a repeated delete cannot return its quantity a
    // second time.
    EXPECT_FALSE(invoicing::deleteInvoiceItem(db(), kCompany, id, stamp(), {}).ok);
}

// The import rows are written even though no import box was filled, one in each table. Choosing no
// warehouse holds back only the stock movement, not the rows.
TEST_F(InvoiceItemStoreTest, WithoutWarehouseWritesTheRowsAndMovesNoStock)
{
    InvoiceItemRecord r = item(u"5"_s);
    const qint64 id = save(r);
    EXPECT_GT(id, 0);
    EXPECT_EQ(count(u"NOTA_FISCAL_SAIDA_ITENS_DI"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s, { id }), 1);
    EXPECT_EQ(count(u"NOTA_FISCAL_SAIDA_ITENS_DI_ADICAO"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s, { id }), 1);
    EXPECT_EQ(stock(m_warehouse, m_product), invoice_money::dec("20"));
    EXPECT_EQ(count(u"ESTOQUE_MOVIMENTOS"_s), 0);
    EXPECT_EQ(delivered(m_line), invoice_money::dec("0"));
}

// The order line moves with the stock: an item of an order line saved without a warehouse
// delivers nothing, so changing or deleting it gives nothing back either.
TEST_F(InvoiceItemStoreTest, AnOrderLineMovesOnlyWhenAWarehouseIsChosen)
{
    InvoiceItemRecord withoutWarehouse = fromOrder(u"5"_s);
    // Zero stands for no warehouse chosen. The order and its line stay set, so this save shows
    // that an order line alone does not count as a delivery.
    withoutWarehouse.ID_Deposito_Sel = 0;
    const qint64 id = save(withoutWarehouse);
    EXPECT_EQ(delivered(m_line), invoice_money::dec("0"));
    withoutWarehouse.ID_NF_Saida_Item = id;
    withoutWarehouse.txt_Qtde = u"3"_s;
    EXPECT_EQ(save(withoutWarehouse), id);
    EXPECT_EQ(delivered(m_line), invoice_money::dec("0"));

    // Given a warehouse on a later save, the item delivers; taken away again, it gives back.
    InvoiceItemRecord withWarehouse = fromOrder(u"4"_s);
    withWarehouse.ID_NF_Saida_Item = id;
    EXPECT_EQ(save(withWarehouse), id);
    EXPECT_EQ(delivered(m_line), invoice_money::dec("4"));
    EXPECT_EQ(stock(m_warehouse, m_product), invoice_money::dec("16"));
    // The stored item had a warehouse and the new record has none, so the save gives back the 4
    // delivered before and takes nothing out: stock returns from 16 to 20.
    EXPECT_EQ(save(withoutWarehouse), id);
    EXPECT_EQ(delivered(m_line), invoice_money::dec("0"));
    EXPECT_EQ(stock(m_warehouse, m_product), invoice_money::dec("20"));

    // Another line already delivered by an item with a warehouse is not touched by this one.
    db().execute(u"UPDATE PEDIDO_VENDA_ITENS SET Quantidade_Entregue = ? WHERE ID_PEDIDO_VENDA_ITEM = ?"_s, { QVariant::fromValue(invoice_money::dec("7")), m_line });
    // The stored item holds quantity 3 and names the order line, but has no warehouse. Were the
    // delete to look at the order line alone, the delivered 7 would drop to 4.
    const auto deleted = invoicing::deleteInvoiceItem(db(), kCompany, id, stamp(), listedItem(db(), m_invoice, id));
    EXPECT_TRUE(deleted.ok) << deleted.message.toStdString();
    EXPECT_EQ(delivered(m_line), invoice_money::dec("7"));
    EXPECT_EQ(stock(m_warehouse, m_product), invoice_money::dec("20"));
}

// Two workstations deleting one item at once: the second waits for the item, then finds it
// deleted, so the stock and the order line are given back once.
TEST_F(InvoiceItemStoreTest, TwoWorkstationsDeletingOneItemGiveItBackOnce)
{
    const qint64 id = save(fromOrder(u"5"_s));
    // Read once, before either delete, so both workstations act on the same view of a live item.
    const common::LoadedRecord shown = listedItem(db(), m_invoice, id);
    // The outer transaction keeps the first delete uncommitted, so its lock on the item is still
    // held when the second workstation arrives.
    platform::Transaction first(db());
    ASSERT_TRUE(invoicing::deleteInvoiceItem(db(), kCompany, id, stamp(), shown).ok);

    // Declared outside the thread, which writes it; the test reads it only after join(), so the
    // two never touch it at the same time.
    invoicing::InvoiceItemWriteResult second;
    std::thread other([&] {
        // The second workstation needs its own connection, since a session does not wait for its
        // own locks. Qt also ties a database connection to the thread that uses it.
        auto connection = database().openAnother();
        second = invoicing::deleteInvoiceItem(*connection, kCompany, id, stamp(), shown);
    });
    // An EXPECT, not an ASSERT: leaving the test here would destroy a thread that is still
    // joinable, which ends the whole program.
    EXPECT_TRUE(database().waitForLockWaiter()) << "the second workstation never reached the item";
    // The commit must come before the join. In the other order this thread would wait for one that
    // is itself waiting for the lock held here.
    first.commit();
    other.join();

    EXPECT_FALSE(second.ok);
    EXPECT_EQ(second.message, u"Item da Nota Fiscal não encontrado. Ele pode ter sido excluído em outra estação."_s);
    EXPECT_EQ(stock(m_warehouse, m_product), invoice_money::dec("20"));
    EXPECT_EQ(delivered(m_line), invoice_money::dec("0"));
    // One exit and one return. A second return would make three movements and leave the stock at
    // 25 instead of 20.
    EXPECT_EQ(movementCount(m_warehouse, m_product), 2);
}

// Makes the database reject one kind of write on one table per case, at different points of a
// save, and expects the earlier writes of that save to be undone with it.
TEST_F(InvoiceItemStoreTest, AFailureAnywhereLeavesEveryRowAsItWas)
{
    const qint64 id = save(fromOrder(u"5"_s));
    enum class Op { New, Edit, Delete };
    struct Case {
        const char* name;
        const char* table;
        const char* event;
        Op op;
    };
    const Case cases[] = {
        { "stock exit of an edited item", "ESTOQUE_MOVIMENTOS", "INSERT", Op::Edit },
        { "totals of a new item", "NOTA_FISCAL_SAIDA", "UPDATE", Op::New },
        { "import addition of an edited item", "NOTA_FISCAL_SAIDA_ITENS_DI_ADICAO", "UPDATE", Op::Edit },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, after the item saved above, so it holds the state that the
        // failing operation must leave untouched: 5 delivered and 15 in stock.
        const QStringList before = snapshot();
        testing_support::failWritesOf(db(), QString::fromLatin1(c.table), QString::fromLatin1(c.event));
        InvoiceItemRecord edited = fromOrder(u"3"_s);
        // Prepared for each case but used only by the edit. The new item of Op::New keeps its key
        // unset.
        edited.ID_NF_Saida_Item = id;
        invoicing::InvoiceItemWriteResult result;
        switch (c.op) {
        case Op::New:
            result = saveOpenedItem(db(), kCompany, fromOrder(u"2"_s), stamp());
            break;
        case Op::Edit:
            result = saveOpenedItem(db(), kCompany, edited, stamp());
            break;
        case Op::Delete:
            result = invoicing::deleteInvoiceItem(db(), kCompany, id, stamp(), listedItem(db(), m_invoice, id));
            break;
        }
        // The failure is lifted before the checks and the next case. Left in place, it could stop
        // a later case at the wrong table and hide the point that case is meant to reach.
        testing_support::stopFailingWritesOf(db(), QString::fromLatin1(c.table));
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_EQ(snapshot(), before);
    }
}

// Each case spoils a single box of a record that is otherwise valid, so the message can only be
// about that box. The invoice must still have no item row and the full stock of 20 afterwards.
TEST_F(InvoiceItemStoreTest, ABoxThatDoesNotFitItsColumnIsNamedAndNothingIsWritten)
{
    struct Case {
        const char* name;
        // A pointer to member, so one loop can overwrite a different box in each case through
        // r.*c.box.
        QString InvoiceItemRecord::* box;
        const char* text;
        const char* named;
    };
    // The cases cover text that is no number, a number with trailing letters, a day that does not
    // exist, an amount with too many digits, and a third decimal place. The last is refused rather
    // than rounded.
    const Case cases[] = {
        { "quantity not a number", &InvoiceItemRecord::txt_Qtde, "cinco", "Quantidade" },
        { "order line not whole", &InvoiceItemRecord::cbo_Item_pedido, "1a", "Item" },
        { "AFRMM not a number", &InvoiceItemRecord::txt_Valor_AFRMM, "x", "Valor AFRMM" },
        { "declaration date", &InvoiceItemRecord::txt_Data_Registro_DI, "31/02/2024", "Data de Registro da DI" },
        { "amount beyond its column", &InvoiceItemRecord::txt_ValorTotal, "1.000.000.000.000.000,00", "Valor Total" },
        { "freight with more places than its column", &InvoiceItemRecord::txt_ValorFreteItem, "1,001", "Valor Frete" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InvoiceItemRecord r = fromOrder(u"5"_s);
        r.*c.box = QString::fromUtf8(c.text);
        const auto result = saveOpenedItem(db(), kCompany, r, stamp());
        EXPECT_FALSE(result.ok);
        // The box by the caption the user reads, never by its object name.
        EXPECT_TRUE(result.message.contains(QString::fromUtf8(c.named))) << result.message.toStdString();
        EXPECT_FALSE(result.message.contains(u"txt_"_s) || result.message.contains(u"cbo_"_s)) << result.message.toStdString();
        EXPECT_EQ(count(u"NOTA_FISCAL_SAIDA_ITENS"_s), 0);
        EXPECT_EQ(stock(m_warehouse, m_product), invoice_money::dec("20"));
    }
    // Large values that stay exact go through.
    InvoiceItemRecord large = fromOrder(u"1"_s);
    large.txt_ValorUnitario = u"150.000,123456789"_s;
    large.txt_ValorTotal = u"9.999.999.999.999,99"_s;
    const qint64 stored = save(large);
    EXPECT_EQ(platform::Decimal::fromVariant(column(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"VALOR_UNITARIO"_s, stored)),
        std::optional(invoice_money::dec("150000.123456789")));
    EXPECT_EQ(platform::Decimal::fromVariant(column(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"VALOR_SUBTOTAL"_s, stored)),
        std::optional(invoice_money::dec("9999999999999.99")));

    InvoiceItemRecord unsaved = item(u"1"_s);
    // Zero means the invoice header has not been saved yet, so there is no invoice for the item to
    // belong to.
    unsaved.ID_NF_Saida = 0;
    EXPECT_EQ(saveOpenedItem(db(), kCompany, unsaved, stamp()).message,
        u"Salve Primeiramente o Cabeçalho da Nota Fiscal"_s);
}

// An item of -5 would put stock back and take from the order line what was never delivered.
TEST_F(InvoiceItemStoreTest, ANegativeQuantityIsRefusedNamingTheBoxAndMovesNoStock)
{
    const QStringList before = snapshot();
    const auto result = saveOpenedItem(db(), kCompany, fromOrder(u"-5"_s), stamp());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, u"Quantidade: o valor não pode ser negativo."_s);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(stock(m_warehouse, m_product), invoice_money::dec("20"));
    EXPECT_EQ(count(u"ESTOQUE_MOVIMENTOS"_s), 0);
    // Zero is the edge of the rule: only values below it are refused, so this save must succeed
    // and return a key.
    EXPECT_NE(save(fromOrder(u"0"_s)), 0);
}

// Saves one item three times to show what empty, invalid and cleared boxes become in their
// columns: some turn into zero, some into null, and two keep their earlier value.
TEST_F(InvoiceItemStoreTest, ColumnsTakeTheBoxesByTheirRules)
{
    InvoiceItemRecord r = item(QString());
    r.txt_ValorUnitario = u"0,00"_s;
    // The tracking dates are lenient. A day that does not exist is stored as null and the save
    // goes on, whereas the same text in the import declaration date makes the save fail.
    r.txt_Rastreio_Data_Producao = u"31/02/2024"_s;
    r.txt_Rastreio_Data_Validade = u"28/02/2024"_s;
    r.txt_ValICMSItem = u"100,00"_s;
    r.txt_vl_IPI_Item = u"10,00"_s;
    r.txt_vl_PIS_Item = u"1,65"_s;
    r.txt_vl_COFINS_Item = u"7,60"_s;
    const qint64 id = save(r);
    const auto row = db().selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s, { id });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->decimal(u"QUANTIDADE"_s), invoice_money::dec("0"));
    EXPECT_EQ(row->decimal(u"VALOR_UNITARIO"_s), invoice_money::dec("0"));
    EXPECT_EQ(row->int64(u"ID_PEDIDO_VENDA"_s), 0);
    EXPECT_TRUE(row->isNull(u"NUM_ITEM"_s));
    EXPECT_TRUE(row->isNull(u"Rastreio_Data_Producao"_s));
    EXPECT_EQ(row->date(u"Rastreio_Data_Validade"_s), QDate(2024, 2, 28));
    EXPECT_FALSE(row->flag(u"EXCLUIDO"_s));

    // From here on the saves edit the same row. This first edit stores 55,00 and "Valor", so that
    // the next one has something to keep when both boxes are emptied.
    r.ID_NF_Saida_Item = id;
    r.txt_vl_PIS_Item.clear();
    r.txt_Valor_BC_ICMS_UF_Dest = u"55,00"_s;
    r.cbo_modalidade_pis = u"Valor"_s;
    save(r);
    // Emptied, these two keep what was stored.
    r.txt_Valor_BC_ICMS_UF_Dest.clear();
    r.cbo_modalidade_pis.clear();
    save(r);
    const auto again = db().selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s, { id });
    EXPECT_EQ(again->decimal(u"VALOR_BC_ICMS_UF_DEST"_s), invoice_money::dec("55"));
    EXPECT_EQ(again->text(u"MODALIDADE_BC_PIS_ST"_s), u"Valor"_s);

    const auto di = db().selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA_ITENS_DI WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s, { id });
    ASSERT_TRUE(di);
    EXPECT_EQ(di->decimal(u"VALOR_AFRMM"_s), invoice_money::dec("0"));
    EXPECT_TRUE(di->isNull(u"N_DI"_s));
    EXPECT_EQ(di->int64(u"ID_NOTA_FISCAL_SAIDA"_s), m_invoice);
    const auto ad = db().selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA_ITENS_DI_ADICAO WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s, { id });
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->decimal(u"VALOR_DESCONTO_ADICAO"_s), invoice_money::dec("0"));
}

TEST_F(InvoiceItemStoreTest, ApproximateTaxesAreKeptForTheNormalRegimeOnly)
{
    // The regime's key is its code: 3 is the normal regime, 1 the Simples Nacional.
    for (const qint64 crt : { 1, 3 })
        (void)regime(crt);
    struct Case {
        const char* name;
        qint64 regime;
        const char* pis;
        const char* stored;
    };
    const Case cases[] = {
        { "normal regime", 3, "1,65", "119.25" },
        { "normal regime, PIS box empty", 3, "", "117.60" },
        { "Simples Nacional", 1, "1,65", "0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InvoiceItemRecord r = item(u"1"_s);
        r.ID_CRT_Sel = c.regime;
        r.txt_ValICMSItem = u"100,00"_s;
        r.txt_vl_IPI_Item = u"10,00"_s;
        r.txt_vl_PIS_Item = QString::fromLatin1(c.pis);
        r.txt_vl_COFINS_Item = u"7,60"_s;
        const qint64 id = save(r);
        EXPECT_EQ(platform::Decimal::fromVariant(column(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"VALOR_TRIB"_s, id)), std::optional(invoice_money::dec(c.stored)));
    }
}

TEST_F(InvoiceItemStoreTest, ImportRowsAndHostileTextsRoundTrip)
{
    InvoiceItemRecord r = item(u"1"_s);
    r.txt_Valor_AFRMM = u"12,50"_s;
    r.txt_N_DI = u"'; DROP TABLE ITEM; --"_s;
    // Ten thousand quote characters, the first three replaced by 'x', which keeps the length. Both
    // kinds of quote must come back unchanged.
    r.txt_InfAdProd = QString(10000, u'"');
    r.txt_InfAdProd.replace(0, 3, u"'x'"_s);
    r.txt_Data_Registro_DI = u"28/02/2024"_s;
    // Index 3 is the fourth entry, so the text loaded back begins with 4.
    r.cbo_Tipo_Via_Transporte_DI = invoicing::transportRouteTypes().at(3);
    r.txt_Desconto_Ad_DI = u"1.234,56"_s;
    r.txt_N_ADICAO_DI = u"  "_s;
    const qint64 id = save(r);
    const auto loaded = invoicing::loadInvoiceItem(db(), kCompany, id, u"1 - NF-e normal"_s);
    ASSERT_TRUE(loaded);
    // Import amounts come back as plain numbers: 12,50 loses its trailing zero and 1.234,56 its
    // thousands separator.
    EXPECT_EQ(loaded->record.txt_Valor_AFRMM, u"12,5"_s);
    EXPECT_EQ(loaded->record.txt_N_DI, r.txt_N_DI);
    EXPECT_EQ(loaded->record.txt_InfAdProd, r.txt_InfAdProd);
    EXPECT_EQ(loaded->record.txt_Data_Registro_DI, u"28/02/2024"_s);
    EXPECT_EQ(loaded->record.cbo_Tipo_Via_Transporte_DI, u"4 - Aérea"_s);
    EXPECT_EQ(loaded->record.txt_Desconto_Ad_DI, u"1234,56"_s);
    // Blank text is kept as typed; it is neither trimmed nor turned into null.
    EXPECT_EQ(loaded->record.txt_N_ADICAO_DI, u"  "_s);
    // The product row is still there, so the SQL text in txt_N_DI was stored as data and not run.
    EXPECT_EQ(count(u"ITEM"_s), 1);

    // A bulk-added item has no import rows until its first save through the frame.
    const qint64 bulk = invoiceItem(m_invoice, m_product, "2", 0);
    InvoiceItemRecord opened = invoicing::loadInvoiceItem(db(), kCompany, bulk, {})->record;
    EXPECT_TRUE(opened.txt_Valor_AFRMM.isEmpty());
    // Saved twice on purpose: the first save has to insert the missing import rows and the second
    // has to find and update them. Inserting each time would leave two rows per table.
    save(opened);
    save(opened);
    EXPECT_EQ(count(u"NOTA_FISCAL_SAIDA_ITENS_DI"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s, { bulk }), 1);
    EXPECT_EQ(count(u"NOTA_FISCAL_SAIDA_ITENS_DI_ADICAO"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s, { bulk }), 1);
}

TEST_F(InvoiceItemStoreTest, LoadShowsTheMasksOrderAndTheGrossBaseOfThePurpose)
{
    // The code shown is the product's internal code, not the text the row kept.
    db().update(u"ITEM"_s, u"ID_ITEM"_s, m_product, { { u"COD_INT_ITEM"_s, u"INT-1"_s } });
    InvoiceItemRecord r = item(u"2,5"_s);
    r.cbo_Produtos_Codigo = u"P-1"_s;
    r.txt_ValorUnitario = u"10,5"_s;
    r.txt_ValorTotal = u"26,25"_s;
    r.txt_OutrosItem = u"2,00"_s;
    r.txt_ICMS = u"18"_s;
    r.txt_comissao_item = u"2,5"_s;
    r.txt_aliq_valor_pis = u"0,1234"_s;
    r.txt_aliq_valor_cofins = u"0,5"_s;
    r.txt_PercentReducao = u"10"_s;
    r.chk_compoe_total_NFe = false;
    const qint64 id = save(r);
    const auto normal = invoicing::loadInvoiceItem(db(), kCompany, id, u"1 - NF-e normal"_s);
    ASSERT_TRUE(normal);
    // The masks differ by box: quantity and unit price are filled up to two places, while
    // percentages such as 18 and 2,5 are shown without added zeros.
    EXPECT_EQ(normal->record.txt_Qtde, u"2,50"_s);
    EXPECT_EQ(normal->record.txt_ValorUnitario, u"10,50"_s);
    EXPECT_EQ(normal->record.txt_OutrosItem, u"2,00"_s);
    EXPECT_EQ(normal->record.txt_ICMS, u"18"_s);
    EXPECT_EQ(normal->record.txt_comissao_item, u"2,5"_s);
    EXPECT_FALSE(normal->record.chk_compoe_total_NFe);
    EXPECT_EQ(normal->record.ID_Item_Sel, m_product);
    EXPECT_EQ(normal->record.cbo_Produtos_Codigo, u"INT-1"_s);
    EXPECT_EQ(normal->cbo_Pedido, u"0"_s);
    // For a normal invoice the gross base is the total plus the other expenses, 26,25 + 2,00 =
    // 28,25. For a return, checked below, it is the total alone, 26,25.
    EXPECT_EQ(normal->baseCalculoBruta, u"28,25"_s);
    // The working base: the gross base reduced, at 4 places.
    EXPECT_EQ(normal->baseCalculoItem, *platform::Decimal::fromSql(u"25.425"_s));
    // A rate per unit comes back with the places it was saved with.
    EXPECT_EQ(normal->record.txt_aliq_valor_pis, u"0,1234"_s);
    EXPECT_EQ(normal->record.txt_aliq_valor_cofins, u"0,50"_s);
    const auto devolution = invoicing::loadInvoiceItem(db(), kCompany, id, u"4 - Devolução de Mecadoria"_s);
    EXPECT_EQ(devolution->baseCalculoBruta, u"26,25"_s);
    EXPECT_FALSE(invoicing::loadInvoiceItem(db(), kCompany, id + 1000, {}));
    // Another company's key finds nothing, whatever is stored under it.
    EXPECT_FALSE(invoicing::loadInvoiceItem(db(), kCompany + 1, id, u"1 - NF-e normal"_s));
}

TEST_F(InvoiceItemStoreTest, ListShowsLiveItemsInEntryOrderWithTheirMasks)
{
    InvoiceItemRecord first = item(u"2,5"_s);
    first.txt_ValorUnitario = u"0,125"_s;
    InvoiceItemRecord second = item(u"1"_s);
    second.txt_ValorUnitario = u"10,5"_s;
    second.txt_ValorTotal = u"1234,5"_s;
    const qint64 a = save(first);
    const qint64 b = save(second);
    // The third item is saved only to be deleted, so the list of two shows that deleted rows are
    // left out and the others keep their entry order.
    const qint64 c = save(item(u"3"_s));
    ASSERT_TRUE(invoicing::deleteInvoiceItem(db(), kCompany, c, stamp(), listedItem(db(), m_invoice, c)).ok);
    const auto rows = invoicing::listInvoiceItems(db(), m_invoice);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].idNotaFiscalSaidaItem, a);
    EXPECT_EQ(rows[1].idNotaFiscalSaidaItem, b);
    ASSERT_EQ(rows[0].texts.size(), 16);
    EXPECT_EQ(rows[0].texts[0], QString::number(a));
    // The list has its own masks, unlike those of the loaded record: quantity with four fixed
    // places, unit price with at least two but keeping a third (0,125), and the total with a
    // thousands separator.
    EXPECT_EQ(rows[0].texts[8], u"2,5000"_s);
    EXPECT_EQ(rows[0].texts[9], u"0,125"_s);
    EXPECT_EQ(rows[1].texts[9], u"10,50"_s);
    EXPECT_EQ(rows[1].texts[10], u"1.234,50"_s);
    EXPECT_EQ(invoicing::CARREGA_DADOS_ULTIMA_ALTERACAO_ITENS(db(), m_invoice), u"faturista No dia : 15/03/2024 as 10:00:00"_s);
    // An invoice key with no items gives an empty text rather than a line with blanks in it.
    EXPECT_TRUE(invoicing::CARREGA_DADOS_ULTIMA_ALTERACAO_ITENS(db(), m_invoice + 1000).isEmpty());
}

// A plain TEST without the fixture, since these lists need no database. Order matters because
// callers can pick by position, as the import test does with at(3), and each leading number is the
// position plus one.
TEST(InvoiceItemFixedLists, HoldTheEntriesInOrder)
{
    EXPECT_EQ(invoicing::transportRouteTypes().size(), 12);
    EXPECT_EQ(invoicing::transportRouteTypes().last(), u"12 - Handcarry"_s);
    EXPECT_EQ(invoicing::intermediationTypes(),
        QStringList({ u"1 - Por Conta Própria"_s, u"2 - Por Conta e Ordem"_s, u"3 - Por Encomenda"_s }));
}

} // namespace
