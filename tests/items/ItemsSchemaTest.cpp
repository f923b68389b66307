/*
 * Checks the item, stock, structure and routing tables and views against a real test database,
 * through the SQL that their readers would run. The fixture builds the schema before each test, in
 * a fixed order: migrations, tables still absent, views still absent, then seed rows. Tests add
 * rows through the fixture's small insert helpers, which return the new key, and then read them
 * back through the tables or the CON_ views. Where a rule is enforced by the database itself, a
 * test expects the insert to throw DatabaseError. Most view queries filter on EXCLUIDO, so several
 * tests plant a deleted row that must not come back.
 */
#include "TestDatabase.h"

#include "items/schema/ItemsSchema.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaMigrator.h"
#include "platform/data/SchemaWriter.h"
#include "platform/text/Decimal.h"
#include "schema/SchemaCatalog.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::DatabaseError;
using platform::Decimal;
using platform::TableDef;

namespace {

// The parse result is dereferenced without a check, so pass only literals that Decimal::fromSql
// accepts.
Decimal schemaDecimal(const char16_t* text)
{
    return *Decimal::fromSql(QStringView(text));
}

// Keeps the value as a Decimal inside the variant. The defaults test relies on that metatype to
// choose a decimal comparison.
QVariant decimalValue(const char16_t* text)
{
    return QVariant::fromValue(schemaDecimal(text));
}

// Tables of other areas that the views join, in the shape those views read. The whole
// catalogue declares the real ones; these stand in only where it does not yet.
std::vector<TableDef> neighbourTables()
{
    return {
        TableDef(u"OPERACOES"_s).key(u"ID_OPERACOES"_s).text(u"Operacao_Nome"_s, 100).flag(u"EXCLUIDO"_s),
        TableDef(u"UNIDADES"_s).key(u"ID_Unidade"_s).text(u"Unidade"_s),
        TableDef(u"NCM"_s).key(u"ID_NCM"_s).text(u"NCM"_s),
    };
}

// Works whether or not the migrations already declare a given table or view, because each one is
// created only if it is absent. The order matters: views select from the tables, and the seed rows
// need their tables to exist.
void buildSchema(platform::Database& db)
{
    platform::SchemaMigrator(db, schema::allSchemaSteps()).migrate();
    platform::SchemaWriter writer(db);
    std::vector<TableDef> tables = items::itemsTables();
    // The temporary vector lives until the loop ends, so its elements can be moved out rather than
    // copied.
    for (TableDef& table : neighbourTables())
        tables.push_back(std::move(table));
    for (const TableDef& table : tables) {
        if (!db.tableExists(table.name()))
            writer.createTable(table);
    }
    for (const platform::ViewDef& view : items::itemsViews()) {
        if (!db.viewExists(view.name))
            writer.createView(view);
    }
    items::seedItemsRows(db);
}

// GoogleTest constructs a new fixture object for every test, so each one gets its own m_database
// and rows from one test are not visible through another's fixture.
class ItemsSchemaTest : public ::testing::Test {
protected:
    void SetUp() override { buildSchema(db()); }

    platform::Database& db() { return m_database.db(); }

    // Finds the key by its text, so it depends on the seeded rows and on the text being unique,
    // which ReferenceRowsAreSeededOnce checks.
    qint64 purpose(const QString& text)
    {
        return db().scalar(u"SELECT ID_FINALIDADE_PROD FROM FINALIDADE_PRODUTO WHERE Finalidade_Produto = ?"_s, {text}).toLongLong();
    }

    // Key of the seeded default warehouse. Tests use it as a second location beside the ones they
    // create with warehouse().
    qint64 principal()
    {
        return db().scalar(u"SELECT ID_ESTOQUE_DEPOSITO FROM ESTOQUE_DEPOSITOS WHERE Nome_Deposito = ? AND EXCLUIDO = FALSE"_s,
            {u"Principal"_s}).toLongLong();
    }

    // The code is derived from the description: "Valvula" gets "C-Valvula". Extra columns are
    // appended after these two, so more must not name either of them again or the insert would
    // list a column twice.
    qint64 item(const QString& description, const platform::ColumnValues& more = {})
    {
        platform::ColumnValues values {{u"DESCRI_EXT_ITEM"_s, description}, {u"COD_EXT_ITEM"_s, u"C-"_s + description}};
        values.insert(values.end(), more.begin(), more.end());
        return db().insert(u"ITEM"_s, u"ID_ITEM"_s, values);
    }

    qint64 warehouse(const QString& name, bool reserve = false)
    {
        return db().insert(u"ESTOQUE_DEPOSITOS"_s, u"ID_ESTOQUE_DEPOSITO"_s,
            {{u"Nome_Deposito"_s, name}, {u"Reserva_Estoque"_s, reserve}, {u"ID_EMPRESA"_s, 1}});
    }

    // Takes the quantity as text so that figures such as 1234567.8912 never pass through a binary
    // double. Constraint violations surface as DatabaseError, which OneStockRowPerWarehouseAndItem
    // relies on.
    qint64 stock(qint64 warehouseId, qint64 itemId, const char16_t* quantity)
    {
        return db().insert(u"ESTOQUE_DEPOSITOS_PROD"_s, u"ID_ESTOQUE_DEPOSITO_PROD"_s,
            {{u"ID_ESTOQUE_DEPOSITO"_s, warehouseId}, {u"ID_ITEM"_s, itemId}, {u"QUANTIDADE"_s, decimalValue(quantity)}});
    }

    testing_support::TestDatabase m_database;
};

TEST_F(ItemsSchemaTest, ReferenceRowsAreSeededOnce)
{
    // SetUp has already seeded once through buildSchema.
    items::seedItemsRows(db()); // a second run adds nothing

    QStringList purposes;
    platform::Query q = db().select(u"SELECT Finalidade_Produto FROM FINALIDADE_PRODUTO WHERE EXCLUIDO = FALSE ORDER BY ID_FINALIDADE_PROD"_s);
    while (q.next())
        purposes << q.text(u"Finalidade_Produto"_s);
    EXPECT_EQ(purposes, (QStringList {u"VENDA"_s, u"COMPRA"_s, u"AMBOS"_s}));

    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM ESTOQUE_DEPOSITOS WHERE Nome_Deposito = ? AND EXCLUIDO = FALSE"_s, {u"Principal"_s}).toInt(), 1);

    // Lookups by text rely on one row per purpose.
    EXPECT_THROW(db().insert(u"FINALIDADE_PRODUTO"_s, u"ID_FINALIDADE_PROD"_s, {{u"Finalidade_Produto"_s, u"VENDA"_s}}), DatabaseError);
}

// What a row gets when its writer leaves a column out: the windows and postings rely on it.
TEST_F(ItemsSchemaTest, UnwrittenColumnsTakeTheDefaultsTheirReadersExpect)
{
    // Inserted directly rather than through item(), so that only the description is written and
    // the other columns show their defaults.
    const qint64 itemId = db().insert(u"ITEM"_s, u"ID_ITEM"_s, {{u"DESCRI_EXT_ITEM"_s, u"Parafuso"_s}});
    // The item serves as its own component, which gives both references a real row without
    // creating a second item.
    const qint64 lineId = db().insert(u"ITEM_ESTRUTURA"_s, u"ID_ITEM_ESTRUTURA"_s, {{u"ID_ITEM"_s, itemId}, {u"ID_ITEM_PRODUTO"_s, itemId}});
    const qint64 stockId = stock(principal(), itemId, u"1");
    const qint64 moveId = db().insert(u"ESTOQUE_MOVIMENTOS"_s, u"ID_ESTOQUE_MOVIMENTO"_s,
        {{u"ID_ESTOQUE_DEPOSITO"_s, principal()}, {u"ID_ITEM"_s, itemId}, {u"QUANTIDADE_ORIGINAL"_s, 0}, {u"QUANTIDADE_ALTERADA"_s, 1}});

    // The type held in expected selects the reader used for the column, so a flag must be given as
    // bool, a decimal through decimalValue and an integer as a plain number.
    struct Case {
        const char16_t* table;
        const char16_t* key;
        qint64 id;
        const char16_t* column;
        QVariant expected;
    };
    const Case cases[] = {
        {u"ITEM", u"ID_ITEM", itemId, u"EXCLUIDO", false},
        {u"ITEM", u"ID_ITEM", itemId, u"Inativo", false},
        {u"ITEM", u"ID_ITEM", itemId, u"EAN_GTIN", u"SEM GTIN"_s},
        {u"ITEM", u"ID_ITEM", itemId, u"EAN_Trib_GTIN", u"SEM GTIN"_s},
        {u"ITEM", u"ID_ITEM", itemId, u"ID_FINALIDADE_PROD", 0},
        {u"ITEM", u"ID_ITEM", itemId, u"Estoque_Atual", decimalValue(u"0")},
        {u"ITEM", u"ID_ITEM", itemId, u"Estoque_Reservado", decimalValue(u"0")},
        {u"ITEM", u"ID_ITEM", itemId, u"VALOR_VENDA", decimalValue(u"0")},
        {u"ITEM_ESTRUTURA", u"ID_ITEM_ESTRUTURA", lineId, u"EXCLUIDO", false},
        {u"ESTOQUE_DEPOSITOS_PROD", u"ID_ESTOQUE_DEPOSITO_PROD", stockId, u"EXCLUIDO", false},
        {u"ESTOQUE_MOVIMENTOS", u"ID_ESTOQUE_MOVIMENTO", moveId, u"NUM_NFe_Saida", 0},
        {u"ESTOQUE_MOVIMENTOS", u"ID_ESTOQUE_MOVIMENTO", moveId, u"ID_NOTA_FISCAL_ENTRADA", 0},
        {u"ESTOQUE_MOVIMENTOS", u"ID_ESTOQUE_MOVIMENTO", moveId, u"ID_OP_LANCAMENTO", 0},
    };
    for (const Case& c : cases) {
        const QString column = QString::fromUtf16(c.column);
        // Identifiers can't be bound as SQL parameters, so table and column names are placed into
        // the text; only the id is bound.
        const auto row = db().selectOne(u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(column, QString::fromUtf16(c.table), QString::fromUtf16(c.key)), {c.id});
        // Must stop the test here, because the comparisons below dereference row.
        ASSERT_TRUE(row);
        // Adds the column name to any failure message from the comparisons below, which otherwise
        // look the same for every case.
        SCOPED_TRACE(column.toStdString());
        // Tests for exact metatypes. A plain 0 in the table is an int, matches none of the three
        // and falls through to the int64 comparison.
        if (c.expected.metaType() == QMetaType::fromType<bool>())
            EXPECT_EQ(row->flag(column), c.expected.toBool());
        else if (c.expected.metaType() == QMetaType::fromType<Decimal>())
            EXPECT_EQ(row->decimal(column), c.expected.value<Decimal>());
        else if (c.expected.metaType() == QMetaType::fromType<QString>())
            EXPECT_EQ(row->text(column), c.expected.toString());
        else
            EXPECT_EQ(row->int64(column), c.expected.toLongLong());
    }
}

TEST_F(ItemsSchemaTest, ItemListShowsThePurposeAndFindsCodesByPrefix)
{
    const qint64 sold = item(u"Valvula"_s, {{u"ID_FINALIDADE_PROD"_s, purpose(u"VENDA"_s)}});
    const qint64 bought = item(u"Aco"_s, {{u"ID_FINALIDADE_PROD"_s, purpose(u"COMPRA"_s)}});
    // No purpose is written, so the column takes its default of 0. The list must still show this
    // item, with a null purpose.
    const qint64 none = item(u"Rascunho"_s);
    // By description this would sort between Aco and Rascunho, so a missing EXCLUIDO filter would
    // show up as an extra row in the middle.
    item(u"Apagado"_s, {{u"EXCLUIDO"_s, true}});

    QList<std::pair<qint64, QString>> rows;
    platform::Query q = db().select(u"SELECT ID_ITEM, Finalidade_Produto FROM CON_ITENS_LISTA WHERE EXCLUIDO = FALSE ORDER BY DESCRI_EXT_ITEM"_s);
    // The marker keeps a null purpose distinct from an empty text in the comparison.
    while (q.next())
        rows.append({q.int64(u"ID_ITEM"_s), q.isNull(u"Finalidade_Produto"_s) ? u"<null>"_s : q.text(u"Finalidade_Produto"_s)});
    const QList<std::pair<qint64, QString>> expected {{bought, u"COMPRA"_s}, {none, u"<null>"_s}, {sold, u"VENDA"_s}};
    EXPECT_EQ(rows, expected);

    // The prefix is the item's whole id. A pattern such as 1% also matches 10, so adding many more
    // items to this test could make the row found ambiguous.
    const QString prefix = QString::number(sold);
    const auto found = db().selectOne(u"SELECT ID_ITEM, COD_EXT_ITEM FROM CON_ITENS_LISTA WHERE ID_ITEM_TEXT LIKE ? AND EXCLUIDO = FALSE"_s, {prefix + u"%"_s});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->int64(u"ID_ITEM"_s), sold);
    EXPECT_EQ(found->text(u"COD_EXT_ITEM"_s), u"C-Valvula"_s);
}

TEST_F(ItemsSchemaTest, StockViewCarriesTheWarehouseAndTheItemFigures)
{
    // These totals belong to the item, not to a warehouse, so the view must repeat 10.5 and 2.25
    // on both of the bolt's stock rows.
    const qint64 bolt = item(u"Parafuso"_s, {{u"Estoque_Atual"_s, decimalValue(u"10.5")}, {u"Estoque_Reservado"_s, decimalValue(u"2.25")}});
    const qint64 nut = item(u"Porca"_s);
    const qint64 shelf = warehouse(u"Prateleira"_s, true);
    // Large and negative quantities with four decimals check that the column keeps scale and sign
    // exactly.
    stock(principal(), bolt, u"1234567.8912");
    stock(shelf, bolt, u"-3.0001");
    const qint64 gone = stock(shelf, nut, u"7");
    db().update(u"ESTOQUE_DEPOSITOS_PROD"_s, u"ID_ESTOQUE_DEPOSITO_PROD"_s, gone, {{u"EXCLUIDO"_s, true}});

    struct Expected {
        QString warehouse;
        bool reserve;
        Decimal quantity;
    };
    // Listed in name order, Prateleira before Principal, which is the reverse of the order of
    // insertion.
    const std::vector<Expected> expected {{u"Prateleira"_s, true, schemaDecimal(u"-3.0001")}, {u"Principal"_s, false, schemaDecimal(u"1234567.8912")}};
    platform::Query q = db().select(u"SELECT * FROM CON_ESTOQUE_DEPOSITO_PROD WHERE ID_ITEM = ? AND EXCLUIDO = FALSE ORDER BY Nome_Deposito"_s, {bolt});
    for (const Expected& e : expected) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.text(u"Nome_Deposito"_s), e.warehouse);
        EXPECT_EQ(q.flag(u"Reserva_Estoque"_s), e.reserve);
        EXPECT_EQ(q.decimal(u"QUANTIDADE"_s), e.quantity);
        EXPECT_EQ(q.text(u"DESCRI_EXT_ITEM"_s), u"Parafuso"_s);
        EXPECT_EQ(q.decimal(u"Estoque_Atual"_s), schemaDecimal(u"10.5"));
        EXPECT_EQ(q.decimal(u"Estoque_Reservado"_s), schemaDecimal(u"2.25"));
    }
    EXPECT_FALSE(q.next());

    // The balance lookup by item and warehouse; a deleted stock row counts as absent.
    EXPECT_FALSE(db().selectOne(u"SELECT QUANTIDADE FROM CON_ESTOQUE_DEPOSITO_PROD WHERE ID_ITEM = ? AND ID_ESTOQUE_DEPOSITO = ? AND EXCLUIDO = FALSE"_s, {nut, shelf}));
}

TEST_F(ItemsSchemaTest, OneStockRowPerWarehouseAndItem)
{
    const qint64 bolt = item(u"Parafuso"_s);
    const qint64 nut = item(u"Porca"_s);
    const qint64 shelf = warehouse(u"Prateleira"_s);
    stock(principal(), bolt, u"1");

    // Uniqueness covers the pair: the next two inserts repeat only the item or only the warehouse
    // and must succeed.
    EXPECT_THROW(stock(principal(), bolt, u"2"), DatabaseError);
    EXPECT_NO_THROW(stock(shelf, bolt, u"2"));
    EXPECT_NO_THROW(stock(principal(), nut, u"2"));
    // A balance must name a real warehouse and a real item.
    EXPECT_THROW(stock(principal(), nut + 1000, u"1"), DatabaseError);
    EXPECT_THROW(stock(shelf + 1000, bolt, u"1"), DatabaseError);
    // Counts without an EXCLUIDO filter. The three are bolt in Principal, bolt on the shelf and
    // nut in Principal; the rejected inserts must leave nothing behind.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM ESTOQUE_DEPOSITOS_PROD"_s).toInt(), 3);
}

TEST_F(ItemsSchemaTest, ValuedStructureGivesTheLiveLinesAtTheComponentPrice)
{
    const qint64 valve = item(u"Valvula"_s);
    const qint64 body = item(u"Corpo"_s, {{u"VALOR_VENDA"_s, decimalValue(u"10.1234")}});
    const qint64 seal = item(u"Vedacao"_s, {{u"VALOR_VENDA"_s, decimalValue(u"0.5")}});
    const auto line = [&](qint64 component, const QVariant& quantity, bool deleted) {
        return db().insert(u"ITEM_ESTRUTURA"_s, u"ID_ITEM_ESTRUTURA"_s,
            {{u"ID_ITEM"_s, valve}, {u"ID_ITEM_PRODUTO"_s, component}, {u"Quantidade"_s, quantity}, {u"EXCLUIDO"_s, deleted}});
    };
    const qint64 bodyLine = line(body, decimalValue(u"2.5"), false);
    const qint64 sealLine = line(seal, QVariant(), false); // quantity left empty
    // A deleted line for a component that also has a live one. If it leaked through, it would
    // appear as a third row with quantity 9.
    line(seal, decimalValue(u"9"), true);

    struct Expected {
        qint64 line;
        qint64 component;
        Decimal quantity;
        Decimal price;
    };
    // The price is the component's unit price, not a line total: the body line gives 10.1234, not
    // 2.5 times that. The empty quantity must come out as 0.
    const std::vector<Expected> expected {{bodyLine, body, schemaDecimal(u"2.5"), schemaDecimal(u"10.1234")}, {sealLine, seal, schemaDecimal(u"0"), schemaDecimal(u"0.5")}};
    platform::Query q = db().select(u"SELECT * FROM CON_ITEM_ESTRUTURA_VALORIZADO WHERE ID_ITEM = ? AND EXCLUIDO = FALSE ORDER BY ID_ITEM_ESTRUTURA"_s, {valve});
    for (const Expected& e : expected) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.int64(u"ID_ITEM_ESTRUTURA"_s), e.line);
        EXPECT_EQ(q.int64(u"ID_ITEM_PRODUTO"_s), e.component);
        // Checked apart from the value, so that a null can't pass as a zero.
        EXPECT_FALSE(q.isNull(u"Quantidade"_s));
        EXPECT_EQ(q.decimal(u"Quantidade"_s), e.quantity);
        EXPECT_EQ(q.decimal(u"VALOR_VENDA"_s), e.price);
    }
    EXPECT_FALSE(q.next());

    // A line must name real items at both ends.
    EXPECT_THROW(line(seal + 1000, decimalValue(u"1"), false), DatabaseError);
}

TEST_F(ItemsSchemaTest, RoutingStepsCarryTheirOperationName)
{
    const qint64 valve = item(u"Valvula"_s);
    const qint64 routing = db().insert(u"ITEM_ROTEIROS"_s, u"ID_ITEM_ROTEIRO"_s, {{u"ID_ITEM"_s, valve}, {u"Roteiro_Nome"_s, u"Padrao"_s}});
    const qint64 turning = db().insert(u"OPERACOES"_s, u"ID_OPERACOES"_s, {{u"Operacao_Nome"_s, u"Tornear"_s}});
    const auto step = [&](const QString& sequence, qint64 operation, bool last, bool deleted) {
        return db().insert(u"ITEM_ROTEIROS_OPERACOES"_s, u"ID_ITEM_ROTEIRO_OPERACAO"_s,
            {{u"ID_ITEM"_s, valve}, {u"ID_ITEM_ROTEIRO"_s, routing}, {u"Sequencia"_s, sequence}, {u"ID_OPERACOES"_s, operation},
                {u"Ultima_Etapa"_s, last}, {u"EXCLUIDO"_s, deleted}});
    };
    const qint64 first = step(u"1"_s, turning, false, false);
    // Operation 0 has no row in OPERACOES. The insert must be accepted, and the view must keep the
    // step with a null name rather than drop it.
    const qint64 second = step(u"2"_s, 0, true, false);
    step(u"3"_s, turning, false, true);

    struct Expected {
        qint64 step;
        QString sequence;
        QString operation;
        bool last;
    };
    // The default QString is null as well as empty, so it stands for a missing name in both the
    // null check and the text comparison below.
    const std::vector<Expected> expected {{first, u"1"_s, u"Tornear"_s, false}, {second, u"2"_s, QString(), true}};
    platform::Query q = db().select(u"SELECT * FROM CON_ROTEIRO_OPERACOES WHERE ID_ITEM_ROTEIRO = ? AND EXCLUIDO = FALSE ORDER BY ID_ITEM_ROTEIRO, Sequencia"_s, {routing});
    for (const Expected& e : expected) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.int64(u"ID_ITEM_ROTEIRO_OPERACAO"_s), e.step);
        EXPECT_EQ(q.text(u"Sequencia"_s), e.sequence);
        EXPECT_EQ(q.isNull(u"Operacao_Nome"_s), e.operation.isNull());
        EXPECT_EQ(q.text(u"Operacao_Nome"_s), e.operation);
        EXPECT_EQ(q.flag(u"Ultima_Etapa"_s), e.last);
    }
    EXPECT_FALSE(q.next());

    // A step lookup by routing and operation name, as production's step box does.
    EXPECT_EQ(db().scalar(u"SELECT ID_ITEM_ROTEIRO_OPERACAO FROM CON_ROTEIRO_OPERACOES WHERE ID_ITEM_ROTEIRO = ? AND Operacao_Nome = ? AND EXCLUIDO = FALSE"_s,
                  {routing, u"Tornear"_s}).toLongLong(), first);
    // A step belongs to a real routing.
    EXPECT_THROW(db().insert(u"ITEM_ROTEIROS_OPERACOES"_s, u"ID_ITEM_ROTEIRO_OPERACAO"_s, {{u"ID_ITEM_ROTEIRO"_s, routing + 1000}}), DatabaseError);
}

TEST_F(ItemsSchemaTest, BookkeepingItemRecordNamesUnitAndNcm)
{
    const qint64 unit = db().insert(u"UNIDADES"_s, u"ID_Unidade"_s, {{u"Unidade"_s, u"PC"_s}});
    const qint64 ncm = db().insert(u"NCM"_s, u"ID_NCM"_s, {{u"NCM"_s, u"84818099"_s}});
    const qint64 full = item(u"Valvula"_s, {{u"ID_Unidade"_s, unit}, {u"ID_NCM"_s, ncm}, {u"ID_GRUPO_COMPRAS"_s, 4}, {u"EXCLUIDO"_s, true}});
    const qint64 bare = item(u"Rascunho"_s);

    // This query leaves out the EXCLUIDO filter on purpose, since the item was inserted as
    // deleted.
    const auto fullRow = db().selectOne(u"SELECT * FROM CON_EFD_0200 WHERE ID_ITEM = ?"_s, {full});
    ASSERT_TRUE(fullRow); // deleted items still have their record
    EXPECT_EQ(fullRow->text(u"DESCRI_EXT_ITEM"_s), u"Valvula"_s);
    EXPECT_EQ(fullRow->text(u"Unidade"_s), u"PC"_s);
    EXPECT_EQ(fullRow->text(u"NCM"_s), u"84818099"_s);
    EXPECT_EQ(fullRow->int64(u"ID_GRUPO_COMPRAS"_s), 4);

    // An item with neither unit nor NCM must still yield a record, with both names null.
    const auto bareRow = db().selectOne(u"SELECT * FROM CON_EFD_0200 WHERE ID_ITEM = ?"_s, {bare});
    ASSERT_TRUE(bareRow);
    EXPECT_TRUE(bareRow->isNull(u"Unidade"_s));
    EXPECT_TRUE(bareRow->isNull(u"NCM"_s));
}

} // namespace
