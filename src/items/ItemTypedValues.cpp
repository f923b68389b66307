/*
 * Turns the item window's texts and choices into the column values its save writes. The first
 * function only looks for missing entries and answers with a message; the second runs each typed
 * text through one shared checker and appends the result to a single list. Refusals are looked at
 * once, after the last box, so the caller gets either the whole list or nothing plus a refusal.
 * Neither function calls the other, and an empty description is stored as null by the second, so
 * the caller has to run the first check itself.
 */
#include "items/ItemTypedValues.h"

#include "common/NullableValues.h"
#include "platform/data/TypedValue.h"

namespace items {

// Descriptions and codes are tested before the purpose, so when both are missing only the first
// message comes back. The purpose is judged by its text; the chosen idFinalidade is not looked at
// here.
QString itemSaveProblem(const ItemTexts& texts, const QString& finalidade)
{
    if (texts.descricaoComercial.isEmpty() || texts.desenhoComercial.isEmpty() || texts.descricaoInterna.isEmpty()
        || texts.desenhoInterno.isEmpty())
        return QStringLiteral("Preencha as Descrições/Códigos do Item");
    if (finalidade.isEmpty())
        return QStringLiteral("Preencha as Finalidade do Produto");
    return {};
}

std::optional<platform::ColumnValues> itemColumnValues(
    platform::Database& db, const ItemTexts& texts, const ItemChoices& choices, QString& refusal)
{
    using namespace Qt::StringLiterals;
    static const QString kSemGtin = u"SEM GTIN"_s;
    platform::ColumnValues values;
    // The lambdas below share this checker by reference, so a refusal from an early box is still
    // there when ok() is asked at the end.
    platform::TypedBoxes boxes(db, u"ITEM"_s);
    const auto text = [&](const QString& column, const QString& caption, const QString& typed) {
        values.emplace_back(column, common::textOrNull(boxes.text(column, caption, typed)));
    };
    // Says what an empty box becomes: an empty "Alt.mm" is written as 0, an empty "% ICMS" as
    // null. The split follows the ITEM table, where the Zero columns default to 0; that default
    // would not replace a null written explicitly.
    enum class Empty { Null, Zero };
    const auto number = [&](const QString& column, const QString& caption, const QString& typed, Empty empty) {
        platform::BoxRule rule;
        rule.emptyIsZero = empty == Empty::Zero;
        // Appended without looking at the outcome; a refused value goes no further because the
        // whole list is dropped at the end.
        values.emplace_back(column, boxes.check(column, caption, typed, rule).value);
    };
    // The NF-e layout takes "SEM GTIN" for an item without a barcode: never null.
    const auto barcode = [&](const QString& column, const QString& caption, const QString& typed) {
        const QString checked = boxes.text(column, caption, typed);
        values.emplace_back(column, checked.isEmpty() ? kSemGtin : checked);
    };
    // Any id below 1 is stored as 0, the table's "none": 7 stays 7, -1 becomes 0.
    const auto reference = [&](const QString& column, qint64 id) { values.emplace_back(column, id > 0 ? id : 0); };

    // The order of these calls matters for the message: with both "Rev." and "Alt.mm" refused,
    // "Rev." is the one named.
    text(u"DESCRI_INT_ITEM"_s, u"Descrição Interna"_s, texts.descricaoInterna);
    text(u"COD_INT_ITEM"_s, u"Desenho / Código Interno"_s, texts.desenhoInterno);
    text(u"Revisao"_s, u"Rev."_s, texts.revisao);
    reference(u"ID_Unidade"_s, choices.idUnidade);
    values.emplace_back(u"Inativo"_s, choices.inativo);
    text(u"DESCRI_EXT_ITEM"_s, u"Descrição Comercial"_s, texts.descricaoComercial);
    text(u"COD_EXT_ITEM"_s, u"Desenho / Código Comercial"_s, texts.desenhoComercial);
    number(u"Altura"_s, u"Alt.mm"_s, texts.altura, Empty::Zero);
    number(u"Largura"_s, u"Larg.mm"_s, texts.largura, Empty::Zero);
    number(u"Profundidade"_s, u"Prof.mm"_s, texts.profundidade, Empty::Zero);
    number(u"Diam_Interno"_s, u"Ø Int."_s, texts.diamInterno, Empty::Zero);
    number(u"Diam_Externo"_s, u"Ø Ext."_s, texts.diamExterno, Empty::Zero);
    reference(u"ID_NCM"_s, choices.idNcm);
    number(u"ALIQ_ICMS"_s, u"% ICMS"_s, texts.icms, Empty::Null);
    number(u"ALIQ_IPI"_s, u"% IPI"_s, texts.ipi, Empty::Null);
    // Column and field differ in name: idAplicacao is what ID_SEG_MERCADO stores.
    reference(u"ID_SEG_MERCADO"_s, choices.idAplicacao);
    reference(u"ID_FINALIDADE_PROD"_s, choices.idFinalidade);
    reference(u"ID_GRUPO_COMPRAS"_s, choices.idGrupoCompras);
    reference(u"ID_ORIGEM"_s, choices.idOrigem);
    number(u"Quant_em_Embalagem"_s, u"Qtde.Embalagem"_s, texts.qtEmbalagem, Empty::Null);
    number(u"Vida_Util"_s, u"Vida Útil Meses"_s, texts.vidaUtil, Empty::Null);
    text(u"Localizacao"_s, u"RUA"_s, texts.rua);
    number(u"Estoque_Min"_s, u"Estoque Mín."_s, texts.estoqueMinimo, Empty::Zero);
    number(u"Estoque_Max"_s, u"Estoque Max"_s, texts.estoqueMaximo, Empty::Zero);
    number(u"Estoque_Atual"_s, u"Estoque Atual"_s, texts.estoqueAtual, Empty::Zero);
    number(u"Peso_Acabado"_s, u"Peso Acabado (KG)"_s, texts.pesoAcabado, Empty::Null);
    text(u"Localizacao_Nivel"_s, u"NÍVEL"_s, texts.nivel);
    text(u"Localizacao_Coluna"_s, u"COLUNA"_s, texts.coluna);
    text(u"Marca_Fabricante"_s, u"Marca/Fabricante"_s, texts.marcaFabricante);
    text(u"OBS"_s, u"Observações"_s, texts.obs);
    values.emplace_back(u"Controlar_Estoque"_s, choices.controlarEstoque);
    values.emplace_back(u"Calcular_MRP"_s, choices.calcularMrp);
    values.emplace_back(u"Necessidade_Constante"_s, choices.necessidadeConstante);
    barcode(u"EAN_GTIN"_s, u"EAN  (GTIN)"_s, texts.eanGtin);
    barcode(u"EAN_Trib_GTIN"_s, u"EAN Trib. (GTIN)"_s, texts.eanTribGtin);
    number(u"PRECO_ESTRUTURA"_s, u"Preço da Estrutura"_s, texts.precoEstrutura, Empty::Zero);
    number(u"MARKUP"_s, u"MarkUp"_s, texts.markup, Empty::Zero);
    number(u"VALOR_VENDA"_s, u"Valor de Venda"_s, texts.valorVenda, Empty::Zero);
    values.emplace_back(u"CONGELAR_PRECO"_s, choices.congelarPreco);
    text(u"MOEDA"_s, u"Moeda Estrut."_s, texts.moeda);
    values.emplace_back(u"Enviar_CodInterno_NFe"_s, choices.enviarCodInterno);
    number(u"VST"_s, u"Valor de Serviço de Terceiros"_s, texts.vst, Empty::Zero);
    // The refusal is assigned only on this path; after a success it still holds whatever the
    // caller had in it.
    if (!boxes.ok()) {
        refusal = boxes.refusal();
        return std::nullopt;
    }
    return values;
}

} // namespace items
