// The item window's save against every hostile text, on either engine.
#include "FullSchema.h"
#include "TestDatabase.h"
#include "TypedValueTable.h"

#include "common/AuditStamp.h"
#include "common/RegisterFrameData.h"
#include "EstoqueTestData.h"
#include "items/EstoqueCorrecao.h"
#include "items/EstoqueTransferencia.h"
#include "items/ItemTypedValues.h"
#include "platform/data/TypedValue.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace testing_support;

namespace {

// The tests share one pattern: a table of boxes, a lambda that saves one typed text, and a lambda
// that reads the stored value back. The save returns either the id of the row or id 0 with the
// refusal, and the read is given that id.
class TypedValues : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }

    TestDatabase m_database { fullSchemaTemplate() };
    // Only the item save takes this stamp; the stock tests pass an author of their own.
    const common::AuditStamp m_stamp { QDate(2026, 3, 2), QTime(10, 30), u"ANA"_s };
};

TEST_F(TypedValues, ItemBoxesStoreExactlyOrRefuseNamingTheBox)
{
    using items::ItemTexts;
    // The patterns in these tests are all 15 letters long. The one for required boxes departs from
    // this one at the first and twelfth letters only.
    const char* const text = "SSSSSSSSSSSSSRS";
    // The four descriptions and codes are required (the save's message names them together)
    // and indexed (their columns hold what an index can).
    const char* const required = "RSSSSSSSSSSRSRS";
    // The four required boxes carry this shared name in their rows beside their own captions.
    const char* const descriptions = "Descrições/Códigos do Item";
    const char* const number = "SRRRRSSRRRSRRRR";
    // Each row ties a caption and a column to the ItemTexts member that holds the typed text. The
    // member pointer lets one save lambda serve every box. A box without a row here is not tried
    // by this test.
    const std::vector<RecordBox<ItemTexts>> table {
        { { "Descrição Interna", "DESCRI_INT_ITEM", BoxKind::Text, required, false, descriptions }, &ItemTexts::descricaoInterna },
        { { "Desenho / Código Interno", "COD_INT_ITEM", BoxKind::Text, required, false, descriptions }, &ItemTexts::desenhoInterno },
        { { "Rev.", "Revisao", BoxKind::Text, text }, &ItemTexts::revisao },
        { { "Descrição Comercial", "DESCRI_EXT_ITEM", BoxKind::Text, required, false, descriptions }, &ItemTexts::descricaoComercial },
        { { "Desenho / Código Comercial", "COD_EXT_ITEM", BoxKind::Text, required, false, descriptions }, &ItemTexts::desenhoComercial },
        { { "Alt.mm", "Altura", BoxKind::Number, number, true }, &ItemTexts::altura },
        { { "Larg.mm", "Largura", BoxKind::Number, number, true }, &ItemTexts::largura },
        { { "Prof.mm", "Profundidade", BoxKind::Number, number, true }, &ItemTexts::profundidade },
        { { "Ø Int.", "Diam_Interno", BoxKind::Number, number, true }, &ItemTexts::diamInterno },
        { { "Ø Ext.", "Diam_Externo", BoxKind::Number, number, true }, &ItemTexts::diamExterno },
        { { "% ICMS", "ALIQ_ICMS", BoxKind::Number, number }, &ItemTexts::icms },
        { { "% IPI", "ALIQ_IPI", BoxKind::Number, number }, &ItemTexts::ipi },
        { { "Qtde.Embalagem", "Quant_em_Embalagem", BoxKind::Number, number }, &ItemTexts::qtEmbalagem },
        { { "Vida Útil Meses", "Vida_Util", BoxKind::Whole, "SRRRRSSRRRRRRRR" }, &ItemTexts::vidaUtil },
        { { "RUA", "Localizacao", BoxKind::Text, text }, &ItemTexts::rua },
        { { "Estoque Mín.", "Estoque_Min", BoxKind::Number, number, true }, &ItemTexts::estoqueMinimo },
        { { "Estoque Max", "Estoque_Max", BoxKind::Number, number, true }, &ItemTexts::estoqueMaximo },
        { { "Estoque Atual", "Estoque_Atual", BoxKind::Number, number, true }, &ItemTexts::estoqueAtual },
        { { "Peso Acabado (KG)", "Peso_Acabado", BoxKind::Number, number }, &ItemTexts::pesoAcabado },
        { { "NÍVEL", "Localizacao_Nivel", BoxKind::Text, text }, &ItemTexts::nivel },
        { { "COLUNA", "Localizacao_Coluna", BoxKind::Text, text }, &ItemTexts::coluna },
        { { "Marca/Fabricante", "Marca_Fabricante", BoxKind::Text, text }, &ItemTexts::marcaFabricante },
        { { "Observações", "OBS", BoxKind::Text, text }, &ItemTexts::obs },
        { { "EAN  (GTIN)", "EAN_GTIN", BoxKind::Text, text }, &ItemTexts::eanGtin },
        { { "EAN Trib. (GTIN)", "EAN_Trib_GTIN", BoxKind::Text, text }, &ItemTexts::eanTribGtin },
        { { "Preço da Estrutura", "PRECO_ESTRUTURA", BoxKind::Number, number, true }, &ItemTexts::precoEstrutura },
        { { "MarkUp", "MARKUP", BoxKind::Number, number, true }, &ItemTexts::markup },
        { { "Valor de Venda", "VALOR_VENDA", BoxKind::Number, number, true }, &ItemTexts::valorVenda },
        { { "Moeda Estrut.", "MOEDA", BoxKind::Text, text }, &ItemTexts::moeda },
        { { "Valor de Serviço de Terceiros", "VST", BoxKind::Number, number, true }, &ItemTexts::vst },
    };
    // Counts the items before and after a refused save, to show that nothing was inserted.
    const auto items = [this] { return db().scalar(u"SELECT COUNT(*) FROM ITEM"_s).toLongLong(); };
    runTypedRecordTable<ItemTexts>(
        table,
        [&](const TypedBox& box, QString ItemTexts::*member, const QString& typed) {
            // Every call starts from a new item whose four required texts are filled in, so a
            // refusal comes from the one box under test.
            ItemTexts texts;
            texts.descricaoInterna = u"Parafuso sextavado"_s;
            texts.desenhoInterno = u"PS-10"_s;
            texts.descricaoComercial = u"Parafuso"_s;
            texts.desenhoComercial = u"P-10"_s;
            // Set after the defaults, because the box under test may be one of those four and then
            // has to replace its default.
            texts.*member = typed;
            items::ItemChoices choices;
            choices.idFinalidade = 1;
            const qint64 before = items();
            // The save has two stages. itemSaveProblem looks at the texts first; only if it finds
            // nothing does itemColumnValues convert them, and that one reports through the same
            // refusal string.
            QString refusal = items::itemSaveProblem(texts, u"VENDA"_s);
            std::optional<platform::ColumnValues> values;
            if (refusal.isEmpty())
                values = items::itemColumnValues(db(), texts, choices, refusal);
            // Covers both stages. After a refusal by the first one values is still empty, so this
            // return has to come before it is dereferenced below.
            if (!refusal.isEmpty()) {
                EXPECT_EQ(items(), before) << box.caption;
                return SaveOutcome { 0, refusal };
            }
            // Id 0 inserts, so each accepted text leaves one more item behind. That is why the
            // count is taken anew in every call.
            return SaveOutcome { common::RegisterFrameData(db(), u"ITEM"_s, u"ID_ITEM"_s).save(0, std::move(*values), m_stamp, {}, {}), {} };
        },
        [&](const TypedBox& box, qint64 id) {
            // A column name can't be a bound parameter, so it is put into the statement text; it
            // comes from the table above. Only the id is bound.
            const QVariant stored = db().scalar(u"SELECT %1 FROM ITEM WHERE ID_ITEM = ?"_s.arg(QString::fromUtf8(box.column)), { id });
            // An empty barcode is kept as the NF-e layout's "SEM GTIN".
            if (QString::fromUtf8(box.column).startsWith(u"EAN"_s) && stored.toString() == u"SEM GTIN"_s)
                return QVariant();
            return stored;
        });
}

// The stock correction's "Quantidade (Inventário)": either sign, an empty box is 0, never
// rounded; the balance holds exactly what was typed or is left as it was.
TEST_F(TypedValues, StockCorrectionStoresExactlyOrRefusesNamingTheBox)
{
    using namespace stock_test;
    const qint64 item = addItem(db(), u"ARRUELA"_s);
    const qint64 deposito = addDeposito(db(), u"Central"_s);
    // The receipt creates the balance row whose id the correction needs, and it makes the
    // dereferenced balance() calls below valid.
    receive(db(), deposito, item, dec("10"));
    const qint64 row = db().scalar(u"SELECT ID_ESTOQUE_DEPOSITO_PROD FROM ESTOQUE_DEPOSITOS_PROD WHERE ID_ITEM = ?"_s, { item }).toLongLong();
    const std::vector<TypedBox> boxes { { "Quantidade (Inventário)", "QUANTIDADE", BoxKind::Number, "SRRRRSSRRRSRRRR", true } };
    runTypedBoxTable(
        boxes,
        [&](const TypedBox&, const QString& typed) {
            // Read anew for each text, since an accepted one has already changed the balance.
            // After a refusal the balance must equal this value, not the 10 received at first.
            const platform::Decimal before = *balance(db(), deposito, item);
            // Here the refusal arrives as an exception, unlike the item save, which fills in a
            // string.
            try {
                (void)items::SALVA_MOVIMENTO_ESTOQUE(db(), { QDate(2026, 3, 2), u"ANA"_s }, row, typed);
            } catch (const platform::TypedValueRefusal& refusal) {
                EXPECT_EQ(*balance(db(), deposito, item), before);
                return SaveOutcome { 0, refusal.message() };
            }
            // A correction rewrites the same balance row, so the id to read back is the same for
            // every text.
            return SaveOutcome { row, {} };
        },
        [&](const TypedBox&, qint64 id) {
            return db().scalar(u"SELECT QUANTIDADE FROM ESTOQUE_DEPOSITOS_PROD WHERE ID_ESTOQUE_DEPOSITO_PROD = ?"_s, { id });
        });
}

// The transfer's "Quantidade": above zero, never rounded; the history row and both balances
// carry exactly what was typed, or nothing is written.
TEST_F(TypedValues, StockTransferStoresExactlyOrRefusesNamingTheBox)
{
    using namespace stock_test;
    const qint64 item = addItem(db(), u"PARAFUSO"_s);
    const qint64 origem = addDeposito(db(), u"Central"_s);
    const qint64 destino = addDeposito(db(), u"Expedição"_s);
    receive(db(), origem, item, dec("1000"));
    // This pattern has a single S, at the eleventh letter, where the correction's pattern has
    // four.
    const std::vector<TypedBox> boxes { { "Quantidade", "Quantidade", BoxKind::Number, "RRRRRRRRRRSRRRR" } };
    runTypedBoxTable(
        boxes,
        [&](const TypedBox&, const QString& typed) {
            const platform::Decimal before = *balance(db(), origem, item);
            const qint64 history = countRows(db(), u"ESTOQUE_DEPOSITOS_MOV_HISTORICO"_s);
            QString refusal;
            try {
                // quantidadeTransferencia hands a refusal back in its result. It is thrown here so
                // that it and a refusal thrown by the transfer end in the same catch.
                const platform::TypedValue quantidade = items::quantidadeTransferencia(db(), typed);
                if (!quantidade.ok())
                    throw platform::TypedValueRefusal(quantidade.refusal);
                // The destination comes before the origin. Both are plain ids, so swapping them
                // would still compile and move the stock the other way.
                items::MOVIMENTACAO_ESTOQUE(db(), { 7, u"ANA"_s }, { item, destino, origem, quantidade.decimal() });
            } catch (const platform::TypedValueRefusal& refused) {
                refusal = refused.message();
            }
            if (!refusal.isEmpty()) {
                // A refused transfer must leave both the origin's balance and the number of
                // history rows as they were.
                EXPECT_EQ(*balance(db(), origem, item), before);
                EXPECT_EQ(countRows(db(), u"ESTOQUE_DEPOSITOS_MOV_HISTORICO"_s), history);
                return SaveOutcome { 0, refusal };
            }
            // The expected balance is worked out from the typed text: with 1000 at the origin, a
            // typed 2 has to leave 998.
            EXPECT_EQ(*balance(db(), origem, item), before - *platform::parseNumber(typed));
            // The history row just written is taken to be the one with the highest id, which holds
            // as long as nothing else writes to this table during the test.
            return SaveOutcome { db().scalar(u"SELECT MAX(ID_ESTOQUE_DEPOSITO_MOV_HISTORICO) FROM ESTOQUE_DEPOSITOS_MOV_HISTORICO"_s).toLongLong(), {} };
        },
        [&](const TypedBox&, qint64 id) {
            return db().scalar(u"SELECT Quantidade FROM ESTOQUE_DEPOSITOS_MOV_HISTORICO WHERE ID_ESTOQUE_DEPOSITO_MOV_HISTORICO = ?"_s, { id });
        });
}

} // namespace
