/*
 * Checks the production tables and views against a real database: column defaults, foreign keys,
 * exact decimals, binary content and the planning view. The fixture tests start from the full
 * schema template, insert rows that name few columns and read them back, so whatever was left out
 * shows its default. The upgrade tests start without that template: they migrate to a given step,
 * bring the tables to the older shape where needed, insert rows, and then run exactly one more
 * step. That order matters, since the rows must exist before the step that has to deal with them.
 */
#include "FullSchema.h"
#include "TestDatabase.h"

#include "DecimalText.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaMigrator.h"
#include "platform/text/Decimal.h"
#include "production/schema/ProductionSchema.h"
#include "schema/SchemaCatalog.h"

#include <gtest/gtest.h>

#include <ostream>

#include <map>

namespace platform {
// Failure messages show amounts as text.
void PrintTo(const Decimal& value, std::ostream* out)
{
    *out << value.toSql().toStdString();
}
} // namespace platform

using platform::Database;
using platform::DatabaseError;
using platform::Decimal;

namespace {

using testing_support::dec;

// Goes from text to Decimal without passing through a double, so an amount such as 0.01 reaches
// the database exactly.
QVariant quantity(const char* text)
{
    return QVariant::fromValue(dec(text));
}

// GoogleTest builds a new fixture object for each test, so each one has its own TestDatabase and
// no test sees another's rows.
class ProductionSchemaTest : public ::testing::Test {
protected:

    Database& db() { return m_database.db(); }

    qint64 insertPlanningLine(qint64 item, qint64 orderItem, const char* amount)
    {
        return db().insert("PCP", "ID_PCP",
            { { "ID_PEDIDO_VENDA_ITEM", orderItem }, { "ID_PEDIDO_VENDA", 900 }, { "NUM_ITEM", 2 }, { "ID_ITEM", item },
                { "Quantidade", quantity(amount) }, { "Prazo_Entrega", QDate(2024, 5, 20) } });
    }

    // Names neither the totals nor the flags, which lets NewOrderIsOpenWithZeroTotals check what
    // the table fills in.
    qint64 insertOrder(qint64 item)
    {
        return db().insert("ORDEM_PRODUCAO", "ID_OP",
            { { "ID_ITEM", item }, { "Quantidade", quantity("15") }, { "Prazo_Entrega", QDate(2024, 6, 1) },
                { "IDs_PCP_Consulta", QStringLiteral("0,15,16") } });
    }

    // The order must already be stored or the insert throws. The item is always 1 although the
    // tests' orders are for item 5: the schema does not compare the two.
    qint64 insertPosting(qint64 order)
    {
        return db().insert("ORDEM_PRODUCAO_LANCAMENTO", "ID_OP_LANCAMENTO",
            { { "ID_OP", order }, { "ID_ITEM", 1 }, { "Quantidade_Aprovada", quantity("9.5") }, { "Quantidade_Refugo", quantity("0.5") },
                { "ID_ENTIDADE_COLABORADOR", 3 } });
    }

    // Descriptions are decoded as UTF-8 because one of them carries an accent.
    qint64 insertMachine(const char* description)
    {
        return db().insert("MAQUINAS_EQUIPAMENTOS", "ID_MAQUINA_EQUIPAMENTO",
            { { "ID_EMPRESA", 1 }, { "Descricaco_Maq_Equip", QString::fromUtf8(description) } });
    }

    testing_support::TestDatabase m_database {testing_support::fullSchemaTemplate()};
};

TEST_F(ProductionSchemaTest, EveryTableAndViewOfTheAreaIsBuilt)
{
    // EXPECT rather than ASSERT, so one run names all the missing tables and views and does not
    // stop at the first.
    for (const platform::TableDef& table : production::productionTables())
        EXPECT_TRUE(db().tableExists(table.name())) << table.name().toStdString();
    for (const platform::ViewDef& view : production::productionViews())
        EXPECT_TRUE(db().viewExists(view.name)) << view.name.toStdString();
}

TEST_F(ProductionSchemaTest, PlanningListShowsWaitingLinesWithTheirProduct)
{
    const qint64 shaft = db().insert("ITEM", "ID_ITEM", { { "DESCRI_EXT_ITEM", QStringLiteral("EIXO TRASEIRO 40MM") } });
    const qint64 bushing = db().insert("ITEM", "ID_ITEM", { { "DESCRI_EXT_ITEM", QStringLiteral("BUCHA DE BRONZE") } });
    const qint64 waiting = insertPlanningLine(shaft, 11, "12.5");
    const qint64 otherWaiting = insertPlanningLine(bushing, 12, "3");
    const qint64 inOrder = insertPlanningLine(shaft, 13, "1");
    db().update("PCP", "ID_PCP", inOrder, { { "OP_Gerada", true }, { "Numero_OP", 77 } });
    const qint64 returned = insertPlanningLine(shaft, 14, "1");
    db().update("PCP", "ID_PCP", returned, { { "EXCLUIDO", true } });
    // Larger than both item ids, so no ITEM row matches: with ids 1 and 2 it would be 103. The
    // insert succeeds, which shows that a planning line may point to a missing item.
    const qint64 orphan = insertPlanningLine(shaft + bushing + 100, 15, "2");

    // A line as inserted waits: not in an order, no order number, not returned.
    const auto w = db().selectOne("SELECT * FROM PCP WHERE ID_PCP = ?", { waiting });
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->flag("OP_Gerada"));
    EXPECT_FALSE(w->flag("EXCLUIDO"));
    // The column must hold a stored 0, not a null: a comparison such as Numero_OP = 0 is never
    // true for a null.
    EXPECT_FALSE(w->isNull("Numero_OP"));
    EXPECT_EQ(w->int64("Numero_OP"), 0);

    // The view itself filters nothing: the line in an order, the returned one and the one without
    // an item are all counted with the two waiting ones. An inner join to ITEM would lose the
    // orphan and give 4.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM CON_PCP").toInt(), 5);

    // The planning window's query.
    platform::Query q
        = db().select("SELECT * FROM CON_PCP WHERE EXCLUIDO = ? AND OP_Gerada = ? ORDER BY DESCRI_EXT_ITEM, ID_PCP", { false, false });
    struct Expected {
        qint64 id;
        qint64 orderItem;
        qint64 item;
        const char* description; // nullptr: the item is missing
        const char* amount;
    };
    const Expected expected[] = {
        { orphan, 15, shaft + bushing + 100, nullptr, "2" },
        { otherWaiting, 12, bushing, "BUCHA DE BRONZE", "3" },
        { waiting, 11, shaft, "EIXO TRASEIRO 40MM", "12.5" },
    };
    // Nulls sort first on SQLite and last on PostgreSQL: compare as a set keyed by line.
    std::map<qint64, platform::Row> rows;
    // Each row is kept by its line id. As emplace skips a key it already holds, a line doubled by
    // the view would show in the count of five above and not here.
    while (q.next())
        rows.emplace(q.int64("ID_PCP"), q.row());
    // Five lines less the one in an order and the returned one. The test stops here on a mismatch,
    // as the comparisons below would only repeat it.
    ASSERT_EQ(rows.size(), 3U);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.id);
        // Checked before at(), which throws on a missing key and would end the test without naming
        // the line.
        ASSERT_TRUE(rows.count(e.id));
        const platform::Row& r = rows.at(e.id);
        EXPECT_EQ(r.int64("ID_PEDIDO_VENDA_ITEM"), e.orderItem);
        EXPECT_EQ(r.int64("ID_PEDIDO_VENDA"), 900);
        EXPECT_EQ(r.int64("NUM_ITEM"), 2);
        EXPECT_EQ(r.int64("ID_ITEM"), e.item);
        EXPECT_EQ(r.decimal("Quantidade"), dec(e.amount));
        EXPECT_EQ(r.date("Prazo_Entrega"), QDate(2024, 5, 20));
        if (e.description) {
            EXPECT_EQ(r.text("DESCRI_EXT_ITEM"), QString::fromUtf8(e.description));
        } else {
            // The orphan must come through with a null description, as an outer join gives it.
            EXPECT_TRUE(r.isNull("DESCRI_EXT_ITEM"));
        }
    }
}

TEST_F(ProductionSchemaTest, NewOrderIsOpenWithZeroTotals)
{
    const qint64 order = insertOrder(5);
    const auto row = db().selectOne("SELECT * FROM ORDEM_PRODUCAO WHERE ID_OP = ?", { order });
    ASSERT_TRUE(row);
    // None of these was named in the insert. They must be 0 and not null, because in SQL adding to
    // a null total gives null again, and a posting's quantity would be lost.
    for (const char* total : { "Quantidade_Produzida", "Quantidade_Liberada", "Quantidade_Refugo", "Quantidade_OP" }) {
        EXPECT_FALSE(row->isNull(total)) << total;
        EXPECT_EQ(row->decimal(total), Decimal()) << total;
    }
    EXPECT_FALSE(row->flag("ENCERRADA"));
    EXPECT_FALSE(row->flag("EXCLUIDO"));
    EXPECT_EQ(row->int64("ID_ITEM_ROTEIRO"), 0);
    EXPECT_EQ(row->text("IDs_PCP_Consulta"), QStringLiteral("0,15,16"));

    const qint64 posting = insertPosting(order);
    const auto p = db().selectOne("SELECT * FROM ORDEM_PRODUCAO_LANCAMENTO WHERE ID_OP_LANCAMENTO = ?", { posting });
    ASSERT_TRUE(p);
    EXPECT_EQ(p->decimal("Quantidade_Aprovada"), dec("9.5"));
    EXPECT_EQ(p->decimal("Quantidade_Refugo"), dec("0.5"));
    // Here 0 stands for "no reference", and the insert went through with it, so these three
    // columns are not tied to a parent row as ID_OP is.
    for (const char* reference : { "ID_ITEM_ROTEIRO", "ID_ITEM_ROTEIRO_OPERACAO", "ID_MOTIVO_REFUGO" }) {
        EXPECT_FALSE(p->isNull(reference)) << reference;
        EXPECT_EQ(p->int64(reference), 0) << reference;
    }
    EXPECT_FALSE(p->flag("EXCLUIDO"));
}

TEST_F(ProductionSchemaTest, PostingsHistoryPartsAndPicturesNeedAStoredParent)
{
    const qint64 order = insertOrder(5);
    // No order has this id, as the table holds just the one inserted above. The valid posting that
    // follows differs only in the order id, so the refusal comes from the missing parent.
    EXPECT_THROW(insertPosting(order + 1000), DatabaseError);
    insertPosting(order);
    // An order with postings is never removed.
    EXPECT_THROW(db().remove("ORDEM_PRODUCAO", "ID_OP", order), DatabaseError);

    const qint64 machine = insertMachine("TORNO CNC ROMI GL 240");
    const auto maintenance = [this](qint64 m) {
        return db().insert("MAQUINAS_EQUIPAMENTOS_MANUTENCAO", "ID_MAQUINA_EQUIPAMENTO_MANUTENCAO",
            { { "ID_EMPRESA", 1 }, { "ID_MAQUINA_EQUIPAMENTO", m }, { "Tipo_Manutencao", QStringLiteral("Corretiva") },
                { "Data_Parada", QDate(2024, 2, 29) }, { "Horas_Paradas", quantity("2.5") } });
    };
    // A part hangs from two parents, its maintenance and its machine. Both are parameters so that
    // each can be set to 0 on its own below.
    const auto part = [this](qint64 m, qint64 record) {
        return db().insert("MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS", "ID_MAQUINA_EQUIPAMENTO_MANUTENCAO_ITEM",
            { { "ID_EMPRESA", 1 }, { "ID_MAQUINA_EQUIPAMENTO_MANUTENCAO", record }, { "ID_MAQUINA_EQUIPAMENTO", m } });
    };
    const auto picture = [this](qint64 m) {
        return db().insert("MAQUINAS_EQUIPAMENTOS_IMAGENS", "ID_MAQUINA_EQUIPAMENTO_IMAGEM",
            { { "ID_EMPRESA", 1 }, { "ID_MAQUINA_EQUIPAMENTO", m }, { "Caminho_Imagem", QStringLiteral("/fotos/torno.png") } });
    };

    // A window that has not saved its machine or maintenance yet holds 0.
    EXPECT_THROW(maintenance(0), DatabaseError);
    EXPECT_THROW(picture(0), DatabaseError);
    const qint64 record = maintenance(machine);
    EXPECT_THROW(part(machine, 0), DatabaseError);
    EXPECT_THROW(part(0, record), DatabaseError);
    // The same call with both parents stored succeeds, so the two refusals above were due to the
    // zero ids.
    const qint64 used = part(machine, record);

    const auto h = db().selectOne("SELECT * FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO WHERE ID_MAQUINA_EQUIPAMENTO_MANUTENCAO = ?", { record });
    ASSERT_TRUE(h);
    EXPECT_EQ(h->decimal("Horas_Paradas"), dec("2.5"));
    EXPECT_EQ(h->int64("ID_ENTIDADE_RESPONSAVEL"), 0);
    EXPECT_FALSE(h->flag("EXCLUIDO"));
    const auto u
        = db().selectOne("SELECT * FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS WHERE ID_MAQUINA_EQUIPAMENTO_MANUTENCAO_ITEM = ?", { used });
    ASSERT_TRUE(u);
    // A part may be stored before its item is chosen: the item reads 0 and the amounts are zero,
    // not null.
    EXPECT_EQ(u->int64("ID_ITEM"), 0);
    EXPECT_EQ(u->decimal("Quantidade"), Decimal());
    EXPECT_EQ(u->decimal("Valor"), Decimal());
    EXPECT_FALSE(u->flag("EXCLUIDO"));
}

TEST_F(ProductionSchemaTest, MachinePictureKeepsItsExactBytes)
{
    const qint64 machine = insertMachine("PRENSA HIDRÁULICA 60T");
    const qint64 picture = db().insert("MAQUINAS_EQUIPAMENTOS_IMAGENS", "ID_MAQUINA_EQUIPAMENTO_IMAGEM",
        { { "ID_EMPRESA", 1 }, { "ID_MAQUINA_EQUIPAMENTO", machine }, { "Caminho_Imagem", QStringLiteral("C:/Fotos/prensa.jpg") } });
    // The length is given explicitly, so the array takes exactly these four bytes and does not
    // depend on a terminator.
    QByteArray bytes("\xFF\xD8\xFF\xE0", 4);
    // Runs through all 256 byte values many times, zero included, so a text conversion or a stop
    // at the first zero byte would change the content.
    for (int i = 0; i < 70000; ++i)
        bytes.append(static_cast<char>(i % 256));
    // Ends on a zero byte, which a string-based path would drop. The total is 4 + 70000 + 1 =
    // 70005 bytes.
    bytes.append('\0');
    db().writeBlob("MAQUINAS_EQUIPAMENTOS_IMAGENS", "PictureBytes", "ID_MAQUINA_EQUIPAMENTO_IMAGEM", picture, bytes);

    const auto stored = db().readBlob("MAQUINAS_EQUIPAMENTOS_IMAGENS", "PictureBytes", "ID_MAQUINA_EQUIPAMENTO_IMAGEM", picture);
    ASSERT_TRUE(stored);
    // Compared before the content, so a truncated picture shows up as two plain numbers.
    EXPECT_EQ(stored->size(), bytes.size());
    EXPECT_EQ(*stored, bytes);

    const auto row = db().selectOne("SELECT * FROM MAQUINAS_EQUIPAMENTOS_IMAGENS WHERE ID_MAQUINA_EQUIPAMENTO_IMAGEM = ?", { picture });
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->flag("EXCLUIDO"));
    // Text left out stays null, unlike the numbers and flags, which get a default.
    EXPECT_TRUE(row->isNull("Descricaco_Imagem"));
}

TEST_F(ProductionSchemaTest, MachineMeasuresReadBackExactly)
{
    // Depth, maintenance interval and year of manufacture are left out: the first two must read
    // back as 0, the year as null. The weight's four decimal places show that the column does not
    // round to two.
    const qint64 machine = db().insert("MAQUINAS_EQUIPAMENTOS", "ID_MAQUINA_EQUIPAMENTO",
        { { "ID_EMPRESA", 1 }, { "Descricaco_Maq_Equip", QStringLiteral("FRESADORA") }, { "Vida_Util", quantity("87600.5") },
            { "Altura", quantity("1850.25") }, { "Largura", quantity("0.01") }, { "Peso", quantity("3250.1234") } });
    const auto row = db().selectOne("SELECT * FROM MAQUINAS_EQUIPAMENTOS WHERE ID_MAQUINA_EQUIPAMENTO = ?", { machine });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->decimal("Vida_Util"), dec("87600.5"));
    EXPECT_EQ(row->decimal("Altura"), dec("1850.25"));
    EXPECT_EQ(row->decimal("Largura"), dec("0.01"));
    EXPECT_EQ(row->decimal("Profundidade"), Decimal());
    EXPECT_EQ(row->decimal("Peso"), dec("3250.1234"));
    EXPECT_EQ(row->int64("Periodicidade_Manutencao"), 0);
    EXPECT_TRUE(row->isNull("Ano_Fabricacao"));
    EXPECT_FALSE(row->flag("EXCLUIDO"));
}

} // namespace

// A database made before the planning-line index: its live repeats are resolved and the index
// then refuses a second live line for one sales-order item.
TEST(ProductionSchemaUpgrade, PlanningLineIndexReachesAnOlderDatabase)
{
    // No template is passed, so the schema comes from the migrator alone and can be stopped at the
    // step before the index.
    testing_support::TestDatabase database;
    Database& db = database.db();
    platform::SchemaMigrator(db, schema::allSchemaSteps()).migrate(7);
    const auto line = [&db](qint64 orderItem, bool ordered) {
        return db.insert("PCP", "ID_PCP", { { "ID_PEDIDO_VENDA_ITEM", orderItem }, { "ID_ITEM", 1 }, { "OP_Gerada", ordered } });
    };
    // Three situations: item 70 has two waiting lines, item 71 a waiting line and a later one
    // already in an order, item 72 a single line.
    const qint64 first = line(70, false);
    const qint64 repeat = line(70, false);
    const qint64 waiting = line(71, false);
    const qint64 ordered = line(71, true);
    const qint64 alone = line(72, false);

    // The return value is the number of steps applied, so 1 means that step 8 ran and nothing else
    // did.
    EXPECT_EQ(platform::SchemaMigrator(db, schema::allSchemaSteps()).migrate(8), 1);

    const auto deleted = [&db](qint64 id) { return db.scalar("SELECT EXCLUIDO FROM PCP WHERE ID_PCP = ?", { id }).toBool(); };
    // For item 70 the earlier line stays live. For item 71 the line in an order wins although it
    // was inserted later, since marking it deleted would leave its order without its line.
    EXPECT_FALSE(deleted(first));
    EXPECT_TRUE(deleted(repeat));
    EXPECT_TRUE(deleted(waiting));
    EXPECT_FALSE(deleted(ordered));
    EXPECT_FALSE(deleted(alone));
    EXPECT_THROW(line(72, false), DatabaseError);
    // The index counts live lines only: once the single line of item 72 is marked deleted, the
    // same item can be planned again.
    EXPECT_NO_THROW(db.update("PCP", "ID_PCP", alone, { { "EXCLUIDO", true } }));
    EXPECT_NO_THROW(line(72, false));
}

// A database whose movement log predates the tie to production postings gets the column, its
// old rows tied to none (0), and the index the delete reads it through.
TEST(ProductionSchemaUpgrade, MovementTieReachesAnOlderDatabase)
{
    testing_support::TestDatabase database;
    Database& db = database.db();
    platform::SchemaMigrator(db, schema::allSchemaSteps()).migrate(8);
    // At step 8 the table already has the column, so the older shape is made by hand. The index
    // goes first because SQLite refuses to drop a column that an index still uses.
    db.executeUnprepared("DROP INDEX IX_ESTOQUE_MOVIMENTOS_ProductionPostingId");
    db.executeUnprepared("ALTER TABLE ESTOQUE_MOVIMENTOS DROP COLUMN ProductionPostingId");
    ASSERT_FALSE(db.columnExists("ESTOQUE_MOVIMENTOS", "ProductionPostingId"));
    // This row does name a posting, yet its tie must read 0 after the upgrade: the step does not
    // derive the tie from ID_OP_LANCAMENTO.
    const qint64 old = db.insert("ESTOQUE_MOVIMENTOS", "ID_ESTOQUE_MOVIMENTO",
        { { "ID_ESTOQUE_DEPOSITO", 1 }, { "ID_ITEM", 2 }, { "ID_OP_LANCAMENTO", 3 } });

    EXPECT_EQ(platform::SchemaMigrator(db, schema::allSchemaSteps()).migrate(9), 1);

    EXPECT_EQ(db.scalar("SELECT ProductionPostingId FROM ESTOQUE_MOVIMENTOS WHERE ID_ESTOQUE_MOVIMENTO = ?", { old }).toLongLong(), 0);
    // Probes for the index in a way both engines share: creating another with the same name fails
    // if the name is taken, whatever its column.
    EXPECT_THROW(db.executeUnprepared("CREATE INDEX IX_ESTOQUE_MOVIMENTOS_ProductionPostingId ON ESTOQUE_MOVIMENTOS (ID_ITEM)"),
        DatabaseError);
}

// A database made before postings knew their tie gets the flag, false for the postings it holds.
TEST(ProductionSchemaUpgrade, PostingTieFlagReachesAnOlderDatabase)
{
    testing_support::TestDatabase database;
    Database& db = database.db();
    platform::SchemaMigrator(db, schema::allSchemaSteps()).migrate(16);
    // As with the movement tie, the column is already there at step 16 and is dropped to get the
    // older table.
    db.executeUnprepared("ALTER TABLE ORDEM_PRODUCAO_LANCAMENTO DROP COLUMN MovementsTied");
    ASSERT_FALSE(db.columnExists("ORDEM_PRODUCAO_LANCAMENTO", "MovementsTied"));
    // The posting needs a stored order as its parent, so the order is inserted first.
    const qint64 order = db.insert("ORDEM_PRODUCAO", "ID_OP", { { "ID_ITEM", 1 } });
    const qint64 posting = db.insert("ORDEM_PRODUCAO_LANCAMENTO", "ID_OP_LANCAMENTO", { { "ID_OP", order }, { "ID_ITEM", 1 } });

    EXPECT_EQ(platform::SchemaMigrator(db, schema::allSchemaSteps()).migrate(17), 1);

    EXPECT_FALSE(db.selectOne("SELECT MovementsTied FROM ORDEM_PRODUCAO_LANCAMENTO WHERE ID_OP_LANCAMENTO = ?", { posting })
                     ->flag("MovementsTied"));
}
