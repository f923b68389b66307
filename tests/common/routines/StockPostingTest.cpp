/*
 * Runs the stock posting routines against a test database and reads back what they stored. A
 * posting changes one balance row per warehouse and item and appends a movement row with the
 * quantity before and after. The tests seed items, balances and bill-of-materials lines straight
 * into the tables, call a routine, then compare the balance, the movement log and plain row
 * counts. Deletion is a mark in EXCLUIDO, so a marked row still counts as a table row while its
 * quantity reads as zero.
 */
#include "RoutinesDatabase.h"

#include "common/StockPosting.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"

namespace {

using common::StockDirection;
using platform::Decimal;

// Seeding goes straight to the tables, so a test's starting state does not depend on a posting
// having worked. Reading does not: balance() uses the library's own routine, so a change in that
// routine shows up in the posting tests as well.
class StockPosting : public RoutinesDatabase {
protected:
    // Fixed values, so that the logged date and user can be compared exactly. It carries no time
    // of day, which is why the log's time is only checked for being valid.
    const common::StockPostingAuthor author { QDate(2024, 6, 3), QStringLiteral("MARIA") };

    // The quantity is given as text and turned into a decimal, so fractions such as 0.0001 do not
    // pass through a binary floating-point number. With deleted set, the row exists but is marked
    // EXCLUIDO.
    qint64 addBalance(qint64 warehouse, qint64 item, const char* quantity, bool deleted = false)
    {
        return add(QStringLiteral("ESTOQUE_DEPOSITOS_PROD"), QStringLiteral("ID_ESTOQUE_DEPOSITO_PROD"),
            { { QStringLiteral("ID_ESTOQUE_DEPOSITO"), warehouse }, { QStringLiteral("ID_ITEM"), item },
                { QStringLiteral("QUANTIDADE"), dec(quantity) }, { QStringLiteral("EXCLUIDO"), deleted } });
    }

    // perUnit is the amount of the component that one unit of the parent takes: 2.5 with 4 units
    // produced moves 10.
    void addBomLine(qint64 parent, qint64 component, const char* perUnit, bool deleted = false)
    {
        add(QStringLiteral("ITEM_ESTRUTURA"), QStringLiteral("ID_ITEM_ESTRUTURA"),
            { { QStringLiteral("ID_ITEM"), parent }, { QStringLiteral("ID_ITEM_PRODUTO"), component },
                { QStringLiteral("Quantidade"), dec(perUnit) }, { QStringLiteral("EXCLUIDO"), deleted } });
    }

    // The schema comes with a live "Principal"; these tests start without any warehouse.
    void deleteAllWarehouses() { db().execute(QStringLiteral("UPDATE ESTOQUE_DEPOSITOS SET EXCLUIDO = ?"), { true }); }

    // Takes the warehouse first, as MOVIMENTA_ESTOQUE does; the routine behind it wants the item
    // first. Both ids are qint64, so the compiler would not notice a swap.
    Decimal balance(qint64 warehouse, qint64 item) { return common::RETORNA_SALDO_ESTOQUE_ITEM(db(), item, warehouse); }

    // Counts rows marked EXCLUIDO too, which lets a test tell a revived row from a second one. The
    // table name is joined into the text because SQL cannot bind an identifier as a parameter.
    qint64 count(const QString& table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong(); }

    // The log as (warehouse, item, before, after) in the order written.
    std::vector<std::tuple<qint64, qint64, Decimal, Decimal>> log()
    {
        std::vector<std::tuple<qint64, qint64, Decimal, Decimal>> rows;
        // The ORDER BY on the key makes the positions in the result dependable; without it SQL
        // promises no order and the rows[0] and rows[1] checks could swap.
        platform::Query q = db().select(QStringLiteral("SELECT ID_ESTOQUE_DEPOSITO, ID_ITEM, QUANTIDADE_ORIGINAL, "
                                                       "QUANTIDADE_ALTERADA FROM ESTOQUE_MOVIMENTOS ORDER BY ID_ESTOQUE_MOVIMENTO"));
        while (q.next())
            rows.emplace_back(q.int64(QStringLiteral("ID_ESTOQUE_DEPOSITO")), q.int64(QStringLiteral("ID_ITEM")),
                q.decimal(QStringLiteral("QUANTIDADE_ORIGINAL")), q.decimal(QStringLiteral("QUANTIDADE_ALTERADA")));
        return rows;
    }
};

TEST_F(StockPosting, InAndOutChangeTheBalanceAndLogBeforeAndAfter)
{
    const qint64 warehouse = addWarehouse(QStringLiteral("A"));
    const qint64 item = addItem();
    addBalance(warehouse, item, "10");

    // Only the origin fields of the document at hand are named; the others keep their defaults and
    // are read back as 0 further down.
    common::MOVIMENTA_ESTOQUE(
        db(), author, warehouse, item, decimal("1.5"), StockDirection::In, { .idNotaFiscalEntrada = 7, .numNFeEntrada = 1234 });
    EXPECT_EQ(balance(warehouse, item), decimal("11.5"));
    common::MOVIMENTA_ESTOQUE(
        db(), author, warehouse, item, decimal("3"), StockDirection::Out, { .idNotaFiscalSaida = 9, .numNFeSaida = 55 });
    EXPECT_EQ(balance(warehouse, item), decimal("8.5"));

    const auto rows = log();
    ASSERT_EQ(rows.size(), 2u);
    // The two log rows chain: 10 + 1.5 = 11.5 is the first row's after and the second row's
    // before, then 11.5 - 3 = 8.5.
    EXPECT_EQ(rows[0], std::make_tuple(warehouse, item, decimal("10"), decimal("11.5")));
    EXPECT_EQ(rows[1], std::make_tuple(warehouse, item, decimal("11.5"), decimal("8.5")));

    // With the log sorted by key, selectOne gives the earliest movement, the In posting of 1.5.
    const auto first = db().selectOne(QStringLiteral("SELECT * FROM ESTOQUE_MOVIMENTOS ORDER BY ID_ESTOQUE_MOVIMENTO"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->date(QStringLiteral("DATA_LANCAMENTO")), QDate(2024, 6, 3));
    EXPECT_EQ(first->text(QStringLiteral("USUARIO_CADASTRO")), QStringLiteral("MARIA"));
    EXPECT_EQ(first->int64(QStringLiteral("ID_NOTA_FISCAL_ENTRADA")), 7);
    EXPECT_EQ(first->int64(QStringLiteral("NUM_NFe_Entrada")), 1234);
    EXPECT_EQ(first->int64(QStringLiteral("ID_NOTA_FISCAL_SAIDA")), 0);
    EXPECT_EQ(first->int64(QStringLiteral("ID_OP_LANCAMENTO")), 0);
    EXPECT_TRUE(first->time(QStringLiteral("HORA_LANCAMENTO")).isValid());
}

TEST_F(StockPosting, QuantitiesStayExact)
{
    const qint64 warehouse = addWarehouse(QStringLiteral("A"));
    const qint64 item = addItem();
    // 16777216 is 2^24, beyond which a 32-bit float cannot hold every whole number: adding 1 would
    // give 16777216 again. The ten steps of 0.1 cover the other case, a fraction with no exact
    // binary form, and must take off exactly 1.
    addBalance(warehouse, item, "16777216");
    common::MOVIMENTA_ESTOQUE(db(), author, warehouse, item, decimal("1"), StockDirection::In);
    EXPECT_EQ(balance(warehouse, item), decimal("16777217"));
    for (int i = 0; i < 10; ++i)
        common::MOVIMENTA_ESTOQUE(db(), author, warehouse, item, decimal("0.1"), StockDirection::Out);
    EXPECT_EQ(balance(warehouse, item), decimal("16777216"));
}

TEST_F(StockPosting, MayGoNegative)
{
    const qint64 warehouse = addWarehouse(QStringLiteral("A"));
    const qint64 item = addItem();
    addBalance(warehouse, item, "2");
    // More goes out than is there and the posting is not refused: 2 - 5.25 = -3.25.
    common::MOVIMENTA_ESTOQUE(db(), author, warehouse, item, decimal("5.25"), StockDirection::Out);
    EXPECT_EQ(balance(warehouse, item), decimal("-3.25"));
    // A negative balance counts as stock, so the question is whether a quantity differs from zero,
    // not whether it is above it.
    EXPECT_TRUE(common::DEPOSITO_TEM_SALDO(db(), warehouse));
}

TEST_F(StockPosting, WarehouseZeroWritesNothing)
{
    const qint64 item = addItem();
    // Warehouse 0 means no warehouse: the call returns normally and leaves neither a balance row
    // nor a log entry. The production routine reads 0 differently, as the principal warehouse.
    common::MOVIMENTA_ESTOQUE(db(), author, 0, item, decimal("4"), StockDirection::In);
    EXPECT_EQ(count(QStringLiteral("ESTOQUE_DEPOSITOS_PROD")), 0);
    EXPECT_EQ(count(QStringLiteral("ESTOQUE_MOVIMENTOS")), 0);
}

TEST_F(StockPosting, FirstPostingCreatesTheBalanceRow)
{
    const qint64 warehouse = addWarehouse(QStringLiteral("A"));
    const qint64 item = addItem();
    common::MOVIMENTA_ESTOQUE(db(), author, warehouse, item, decimal("3"), StockDirection::In);
    EXPECT_EQ(count(QStringLiteral("ESTOQUE_DEPOSITOS_PROD")), 1);
    EXPECT_EQ(balance(warehouse, item), decimal("3"));
    // The before value of a row that did not exist is logged as 0. The extra parentheses keep the
    // commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(log(), (std::vector { std::make_tuple(warehouse, item, decimal("0"), decimal("3")) }));
}

TEST_F(StockPosting, ADeletedBalanceRowIsBroughtBackFromZero)
{
    const qint64 warehouse = addWarehouse(QStringLiteral("A"));
    const qint64 item = addItem();
    // The marked row still holds 40. The posting must ignore that and start from 0, giving -2 and
    // not 38, and must reuse the row, so the count stays at 1.
    addBalance(warehouse, item, "40", true);
    common::MOVIMENTA_ESTOQUE(db(), author, warehouse, item, decimal("2"), StockDirection::Out);
    EXPECT_EQ(count(QStringLiteral("ESTOQUE_DEPOSITOS_PROD")), 1);
    EXPECT_EQ(balance(warehouse, item), decimal("-2"));
}

TEST_F(StockPosting, RunsInTheCallersTransaction)
{
    const qint64 warehouse = addWarehouse(QStringLiteral("A"));
    const qint64 item = addItem();
    addBalance(warehouse, item, "10");
    {
        // Leaving the scope without a commit rolls everything back. This holds only while
        // MOVIMENTA_ESTOQUE commits nothing on its own.
        platform::Transaction transaction(db());
        common::MOVIMENTA_ESTOQUE(db(), author, warehouse, item, decimal("4"), StockDirection::In);
        // Posts to an item without a balance row, so the rollback has to undo an inserted row as
        // well as the changed one. Only the seeded row is left afterwards.
        common::MOVIMENTA_ESTOQUE(db(), author, warehouse, addItem(QStringLiteral("NEW")), decimal("1"), StockDirection::In);
        // no commit: the caller's failure takes the postings back
    }
    EXPECT_EQ(balance(warehouse, item), decimal("10"));
    EXPECT_EQ(count(QStringLiteral("ESTOQUE_MOVIMENTOS")), 0);
    EXPECT_EQ(count(QStringLiteral("ESTOQUE_DEPOSITOS_PROD")), 1);
}

TEST_F(StockPosting, BillOfMaterialsMovesEveryComponent)
{
    const qint64 principal = common::RETORNA_ID_DEPOSITO_PRINCIPAL(db());
    ASSERT_NE(principal, 0);
    const qint64 product = addItem(QStringLiteral("P"));
    const qint64 steel = addItem(QStringLiteral("S"));
    const qint64 screw = addItem(QStringLiteral("F"));
    const qint64 paint = addItem(QStringLiteral("T"));
    addBomLine(product, steel, "2.5");
    addBomLine(product, screw, "3");
    addBomLine(product, paint, "1", true); // deleted line
    addBalance(principal, steel, "100");
    addBalance(principal, product, "7");

    // Warehouse 0 selects the principal one here. Each live line moves its amount times 4: steel
    // 2.5 x 4 = 10, from 100 to 90, and screw 3 x 4 = 12, from 0 to -12.
    common::MOVIMENTA_ESTOQUE_PRODUCAO(db(), author, product, decimal("4"), StockDirection::Out, 0, { .idOpLancamento = 321 });

    EXPECT_EQ(balance(principal, steel), decimal("90"));
    EXPECT_EQ(balance(principal, screw), decimal("-12")); // had no row: it was created
    EXPECT_EQ(balance(principal, paint), decimal("0"));
    EXPECT_EQ(balance(principal, product), decimal("7")); // the product itself is not moved
    const auto rows = log();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], std::make_tuple(principal, steel, decimal("100"), decimal("90")));
    EXPECT_EQ(rows[1], std::make_tuple(principal, screw, decimal("0"), decimal("-12")));
    // The origin passed once is written on the movement of both components.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ESTOQUE_MOVIMENTOS WHERE ID_OP_LANCAMENTO = 321")).toLongLong(), 2);
}

TEST_F(StockPosting, BillOfMaterialsPostsAllComponentsOrNone)
{
    const qint64 warehouse = addWarehouse(QStringLiteral("A"));
    const qint64 product = addItem(QStringLiteral("P"));
    const qint64 steel = addItem(QStringLiteral("S"));
    addBomLine(product, steel, "2");
    addBalance(warehouse, steel, "10");
    // A line whose component is no item (slipped in past the foreign keys) makes the
    // second posting fail after the first one was written.
    const bool sqlite = testing_support::TestDatabase::engine() == platform::Engine::Sqlite;
    // Both settings apply to the current connection: SQLite stops checking foreign keys, and
    // PostgreSQL in the replica role does not fire the triggers that check them.
    db().executeUnprepared(sqlite ? QStringLiteral("PRAGMA foreign_keys = OFF") : QStringLiteral("SET session_replication_role = replica"));
    db().executeUnprepared(QStringLiteral("INSERT INTO ITEM_ESTRUTURA (ID_ITEM, ID_ITEM_PRODUTO, Quantidade, EXCLUIDO) "
                                          "SELECT ID_ITEM, ID_ITEM + 1000, 1, FALSE FROM ITEM WHERE COD_INT_ITEM = 'P'"));
    // The checks must be back on before the posting; otherwise the unknown item could be stored
    // and nothing would fail.
    db().executeUnprepared(sqlite ? QStringLiteral("PRAGMA foreign_keys = ON") : QStringLiteral("SET session_replication_role = DEFAULT"));

    // Steel is posted first and would stand at 10 - 2 = 8. The balance of 10 and the empty log
    // show that its posting was undone with the failed one.
    EXPECT_ANY_THROW(common::MOVIMENTA_ESTOQUE_PRODUCAO(db(), author, product, decimal("1"), StockDirection::Out, warehouse));
    EXPECT_EQ(balance(warehouse, steel), decimal("10"));
    EXPECT_EQ(count(QStringLiteral("ESTOQUE_MOVIMENTOS")), 0);
}

TEST_F(StockPosting, BillOfMaterialsWithoutPrincipalOrWithoutLines)
{
    const qint64 product = addItem(QStringLiteral("P"));
    const qint64 steel = addItem(QStringLiteral("S"));
    addBomLine(product, steel, "2");
    deleteAllWarehouses();
    addWarehouse(QStringLiteral("Principal"), true); // deleted: does not count
    // Without a live principal warehouse, 0 cannot be resolved and the call throws, unlike a
    // single posting to warehouse 0, which does nothing.
    EXPECT_THROW(common::MOVIMENTA_ESTOQUE_PRODUCAO(db(), author, product, decimal("1"), StockDirection::Out, 0), platform::DatabaseError);
    EXPECT_EQ(count(QStringLiteral("ESTOQUE_MOVIMENTOS")), 0);

    const qint64 warehouse = addWarehouse(QStringLiteral("A"));
    // Steel is a component but has no lines of its own, so there is nothing to move and the call
    // ends without an error.
    common::MOVIMENTA_ESTOQUE_PRODUCAO(db(), author, steel, decimal("1"), StockDirection::In, warehouse);
    EXPECT_EQ(count(QStringLiteral("ESTOQUE_MOVIMENTOS")), 0);
    EXPECT_EQ(count(QStringLiteral("ESTOQUE_DEPOSITOS_PROD")), 0);
}

TEST_F(StockPosting, WarehouseQuestions)
{
    deleteAllWarehouses();
    EXPECT_FALSE(common::EXISTE_DEPOSITO(db()));
    EXPECT_EQ(common::RETORNA_ID_DEPOSITO_PRINCIPAL(db()), 0);
    addWarehouse(QStringLiteral("Principal"), true);
    EXPECT_FALSE(common::EXISTE_DEPOSITO(db()));
    EXPECT_EQ(common::RETORNA_ID_DEPOSITO_PRINCIPAL(db()), 0);

    const qint64 other = addWarehouse(QStringLiteral("Filial"));
    EXPECT_TRUE(common::EXISTE_DEPOSITO(db()));
    EXPECT_EQ(common::RETORNA_ID_DEPOSITO_PRINCIPAL(db()), 0);
    const qint64 principal = addWarehouse(QStringLiteral("Principal"));
    // With two live warehouses of that name, the one added first is returned.
    addWarehouse(QStringLiteral("Principal"));
    EXPECT_EQ(common::RETORNA_ID_DEPOSITO_PRINCIPAL(db()), principal);

    const qint64 item = addItem();
    const qint64 second = addItem(QStringLiteral("B"));
    EXPECT_FALSE(common::DEPOSITO_TEM_SALDO(db(), other));
    // Neither a live row holding 0 nor a marked row holding 5 makes the warehouse count as
    // stocked.
    addBalance(other, item, "0");
    addBalance(other, second, "5", true);
    EXPECT_FALSE(common::DEPOSITO_TEM_SALDO(db(), other));
    addBalance(principal, item, "0.0001");
    EXPECT_TRUE(common::DEPOSITO_TEM_SALDO(db(), principal));

    EXPECT_EQ(common::RETORNA_SALDO_ESTOQUE_ITEM(db(), item, 0), decimal("0.0001"));
    EXPECT_EQ(common::RETORNA_SALDO_ESTOQUE_ITEM(db(), second, other), decimal("0")); // deleted row
    EXPECT_EQ(common::RETORNA_SALDO_ESTOQUE_ITEM(db(), second, principal), decimal("0")); // no row
}

} // namespace
