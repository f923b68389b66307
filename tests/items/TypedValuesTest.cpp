// The item window's save against every hostile text, on either engine.
#include "FullSchema.h"
#include "TestDatabase.h"
#include "TypedValueTable.h"

#include "common/AuditStamp.h"
#include "common/RegisterFrameData.h"
#include "items/ItemTypedValues.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace testing_support;

namespace {

class TypedValues : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }

    TestDatabase m_database { fullSchemaTemplate() };
    const common::AuditStamp m_stamp { QDate(2026, 3, 2), QTime(10, 30), u"ANA"_s };
};

TEST_F(TypedValues, ItemBoxesStoreExactlyOrRefuseNamingTheBox)
{
    using items::ItemTexts;
    const char* const text = "SSSSSSSSSSSSSRS";
    // The four descriptions and codes are required (the save's message names them together)
    // and indexed (their columns hold what an index can).
    const char* const required = "RSSSSSSSSSSRSRS";
    const char* const descriptions = "Descrições/Códigos do Item";
    const char* const number = "SRRRRSSRRRSRRRR";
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
    const auto items = [this] { return db().scalar(u"SELECT COUNT(*) FROM ITEM"_s).toLongLong(); };
    runTypedRecordTable<ItemTexts>(
        table,
        [&](const TypedBox& box, QString ItemTexts::*member, const QString& typed) {
            ItemTexts texts;
            texts.descricaoInterna = u"Parafuso sextavado"_s;
            texts.desenhoInterno = u"PS-10"_s;
            texts.descricaoComercial = u"Parafuso"_s;
            texts.desenhoComercial = u"P-10"_s;
            texts.*member = typed;
            items::ItemChoices choices;
            choices.idFinalidade = 1;
            const qint64 before = items();
            QString refusal = items::itemSaveProblem(texts, u"VENDA"_s);
            std::optional<platform::ColumnValues> values;
            if (refusal.isEmpty())
                values = items::itemColumnValues(db(), texts, choices, refusal);
            if (!refusal.isEmpty()) {
                EXPECT_EQ(items(), before) << box.caption;
                return SaveOutcome { 0, refusal };
            }
            return SaveOutcome { common::RegisterFrameData(db(), u"ITEM"_s, u"ID_ITEM"_s).save(0, std::move(*values), m_stamp), {} };
        },
        [&](const TypedBox& box, qint64 id) {
            const QVariant stored = db().scalar(u"SELECT %1 FROM ITEM WHERE ID_ITEM = ?"_s.arg(QString::fromUtf8(box.column)), { id });
            // An empty barcode is kept as the NF-e layout's "SEM GTIN".
            if (QString::fromUtf8(box.column).startsWith(u"EAN"_s) && stored.toString() == u"SEM GTIN"_s)
                return QVariant();
            return stored;
        });
}

} // namespace
