#include "items/schema/ItemsSchema.h"

namespace items {

using namespace Qt::StringLiterals;
using platform::TableDef;

namespace {

// Looked up by their texts ("VENDA", "COMPRA", "AMBOS"): no window writes them.
TableDef finalidadeProduto()
{
    return TableDef(u"FINALIDADE_PRODUTO"_s)
        .key(u"ID_FINALIDADE_PROD"_s)
        .text(u"Finalidade_Produto"_s, 20)
        .flag(u"EXCLUIDO"_s)
        .unique({u"Finalidade_Produto"_s})
        .index({u"EXCLUIDO"_s, u"Finalidade_Produto"_s});
}

// Shared by every company: no ID_EMPRESA. References hold 0 for "none", so none is enforced.
TableDef item()
{
    return TableDef(u"ITEM"_s)
        .key(u"ID_ITEM"_s)
        .audit()
        .text(u"DESCRI_INT_ITEM"_s, platform::kIndexedTextLength)
        .text(u"COD_INT_ITEM"_s, platform::kIndexedTextLength)
        .text(u"Revisao"_s)
        .id(u"ID_Unidade"_s).defaultValue(u"0"_s)
        .flag(u"Inativo"_s)
        .text(u"DESCRI_EXT_ITEM"_s, platform::kIndexedTextLength)
        .text(u"COD_EXT_ITEM"_s, platform::kIndexedTextLength)
        .quantity(u"Altura"_s).defaultValue(u"0"_s)
        .quantity(u"Largura"_s).defaultValue(u"0"_s)
        .quantity(u"Profundidade"_s).defaultValue(u"0"_s)
        .quantity(u"Diam_Interno"_s).defaultValue(u"0"_s)
        .quantity(u"Diam_Externo"_s).defaultValue(u"0"_s)
        .id(u"ID_NCM"_s).defaultValue(u"0"_s)
        .rate(u"ALIQ_ICMS"_s)
        .rate(u"ALIQ_IPI"_s)
        .id(u"ID_SEG_MERCADO"_s).defaultValue(u"0"_s)
        .id(u"ID_FINALIDADE_PROD"_s).defaultValue(u"0"_s)
        .id(u"ID_GRUPO_COMPRAS"_s).defaultValue(u"0"_s)
        .id(u"ID_ORIGEM"_s).defaultValue(u"0"_s)
        .quantity(u"Quant_em_Embalagem"_s)
        .integer(u"Vida_Util"_s)
        .text(u"Localizacao"_s)
        .quantity(u"Estoque_Min"_s).defaultValue(u"0"_s)
        .quantity(u"Estoque_Max"_s).defaultValue(u"0"_s)
        // The item's own typed figure, not the sum of the warehouse rows.
        .quantity(u"Estoque_Atual"_s).defaultValue(u"0"_s)
        // Nothing writes it and the stock windows add it to Estoque_Atual: 0, never null.
        .quantity(u"Estoque_Reservado"_s).defaultValue(u"0"_s)
        .quantity(u"Peso_Acabado"_s)
        .text(u"Localizacao_Nivel"_s)
        .text(u"Localizacao_Coluna"_s)
        .text(u"Marca_Fabricante"_s)
        .memo(u"OBS"_s)
        .flag(u"Controlar_Estoque"_s)
        .flag(u"Calcular_MRP"_s)
        .flag(u"Necessidade_Constante"_s)
        .text(u"EAN_GTIN"_s).defaultValue(u"'SEM GTIN'"_s)
        .text(u"EAN_Trib_GTIN"_s).defaultValue(u"'SEM GTIN'"_s)
        // The supplier-invoice cost check stores the receipt's unit value unrounded.
        .unitValue(u"PRECO_ESTRUTURA"_s).defaultValue(u"0"_s)
        .rate(u"MARKUP"_s).defaultValue(u"0"_s)
        .unitValue(u"VALOR_VENDA"_s, 4).defaultValue(u"0"_s)
        .flag(u"CONGELAR_PRECO"_s)
        .text(u"MOEDA"_s)
        .flag(u"Enviar_CodInterno_NFe"_s)
        .unitValue(u"VST"_s, 4).defaultValue(u"0"_s)
        .flag(u"EXCLUIDO"_s)
        .text(u"Label_Carac_1"_s)
        .text(u"Label_Carac_2"_s)
        .text(u"Label_Carac_3"_s)
        .index({u"EXCLUIDO"_s, u"DESCRI_EXT_ITEM"_s})
        .index({u"EXCLUIDO"_s, u"COD_EXT_ITEM"_s})
        .index({u"EXCLUIDO"_s, u"DESCRI_INT_ITEM"_s})
        .index({u"EXCLUIDO"_s, u"COD_INT_ITEM"_s})
        .index({u"EXCLUIDO"_s, u"ID_FINALIDADE_PROD"_s})
        // The item search matches the description anywhere in it and the code by its start.
        .textSearch(u"DESCRI_EXT_ITEM"_s)
        .textSearch(u"COD_EXT_ITEM"_s);
}

// Production and quotations read the lines of a parent and move or price the components,
// so both ends must be real items (items are only ever soft-deleted).
TableDef itemEstrutura()
{
    return TableDef(u"ITEM_ESTRUTURA"_s)
        .key(u"ID_ITEM_ESTRUTURA"_s)
        .id(u"ID_ITEM"_s, u"ITEM"_s, u"ID_ITEM"_s)
        .id(u"ID_ITEM_PRODUTO"_s, u"ITEM"_s, u"ID_ITEM"_s)
        .quantity(u"Quantidade"_s)
        .id(u"ID_Unidade"_s).defaultValue(u"0"_s)
        .text(u"OBS"_s)
        .text(u"Carac_1"_s)
        .text(u"Carac_2"_s)
        .text(u"Carac_3"_s)
        .audit()
        .flag(u"EXCLUIDO"_s)
        .index({u"ID_ITEM"_s, u"EXCLUIDO"_s})
        .index({u"ID_ITEM_PRODUTO"_s});
}

TableDef itemEspecificacoes()
{
    return TableDef(u"ITEM_ESPECIFICACOES"_s)
        .key(u"ID_ITEM_ESPECIFICACOES"_s)
        .id(u"ID_ITEM"_s)
        .id(u"ID_ENTIDADE_ELABORADO"_s).defaultValue(u"0"_s)
        .id(u"ID_ENTIDADE_REVISADO"_s).defaultValue(u"0"_s)
        .text(u"Numero"_s)
        .text(u"Revisao"_s)
        .date(u"Data_Elaboracao"_s)
        .date(u"Data_Revisao"_s)
        .memo(u"OBS"_s)
        .flag(u"Especificacao_Atual"_s)
        .audit()
        .flag(u"EXCLUIDO"_s)
        .index({u"ID_ITEM"_s, u"EXCLUIDO"_s});
}

TableDef itemRoteiros()
{
    return TableDef(u"ITEM_ROTEIROS"_s)
        .key(u"ID_ITEM_ROTEIRO"_s)
        .id(u"ID_ITEM"_s)
        .text(u"Roteiro_Nome"_s, platform::kIndexedTextLength)
        .text(u"OBS"_s)
        .audit()
        .flag(u"EXCLUIDO"_s)
        .index({u"ID_ITEM"_s, u"EXCLUIDO"_s, u"Roteiro_Nome"_s})
        .index({u"Roteiro_Nome"_s, u"ID_ITEM"_s});
}

// A step is only ever added under a chosen routing, and production's step lists follow it.
// Sequencia stays text: the step box accepts any typed text, not only numbers.
TableDef itemRoteirosOperacoes()
{
    return TableDef(u"ITEM_ROTEIROS_OPERACOES"_s)
        .key(u"ID_ITEM_ROTEIRO_OPERACAO"_s)
        .id(u"ID_ITEM"_s)
        .id(u"ID_ITEM_ROTEIRO"_s, u"ITEM_ROTEIROS"_s, u"ID_ITEM_ROTEIRO"_s)
        .text(u"Sequencia"_s, platform::kIndexedTextLength)
        .id(u"ID_OPERACOES"_s).defaultValue(u"0"_s)
        .quantity(u"Valor"_s)
        .id(u"ID_Unidade"_s).defaultValue(u"0"_s)
        .quantity(u"Valor_Min"_s)
        .quantity(u"Valor_Max"_s)
        .quantity(u"Setup"_s)
        .quantity(u"PC_Hora"_s)
        .memo(u"OBS"_s)
        .flag(u"Ultima_Etapa"_s)
        .audit()
        .flag(u"EXCLUIDO"_s)
        .index({u"ID_ITEM_ROTEIRO"_s, u"EXCLUIDO"_s, u"Sequencia"_s})
        .index({u"ID_ITEM"_s});
}

// Seen by every company; ID_EMPRESA only records who created the warehouse.
TableDef estoqueDepositos()
{
    return TableDef(u"ESTOQUE_DEPOSITOS"_s)
        .key(u"ID_ESTOQUE_DEPOSITO"_s)
        .text(u"Nome_Deposito"_s, 100)
        .text(u"Localizacao"_s, 100)
        .flag(u"Reserva_Estoque"_s)
        .id(u"ID_EMPRESA"_s).defaultValue(u"0"_s)
        .audit()
        .flag(u"EXCLUIDO"_s)
        .index({u"EXCLUIDO"_s, u"Nome_Deposito"_s});
}

// One balance per warehouse and item, created by the first posting to it.
TableDef estoqueDepositosProd()
{
    return TableDef(u"ESTOQUE_DEPOSITOS_PROD"_s)
        .key(u"ID_ESTOQUE_DEPOSITO_PROD"_s)
        .id(u"ID_ESTOQUE_DEPOSITO"_s, u"ESTOQUE_DEPOSITOS"_s, u"ID_ESTOQUE_DEPOSITO"_s)
        .id(u"ID_ITEM"_s, u"ITEM"_s, u"ID_ITEM"_s)
        .quantity(u"QUANTIDADE"_s).defaultValue(u"0"_s).notNull()
        .flag(u"EXCLUIDO"_s)
        .unique({u"ID_ESTOQUE_DEPOSITO"_s, u"ID_ITEM"_s})
        .index({u"ID_ITEM"_s});
}

// The log of the stock postings, insert only. The moved quantity is the difference
// between the two balances. Document references hold 0 for "none".
TableDef estoqueMovimentos()
{
    return TableDef(u"ESTOQUE_MOVIMENTOS"_s)
        .key(u"ID_ESTOQUE_MOVIMENTO"_s)
        .id(u"ID_ESTOQUE_DEPOSITO"_s)
        .id(u"ID_ITEM"_s)
        .date(u"DATA_LANCAMENTO"_s)
        .time(u"HORA_LANCAMENTO"_s)
        .quantity(u"QUANTIDADE_ORIGINAL"_s)
        .quantity(u"QUANTIDADE_ALTERADA"_s)
        .text(u"USUARIO_CADASTRO"_s, 50)
        .integer(u"NUM_NFe_Saida"_s).defaultValue(u"0"_s)
        .id(u"ID_NOTA_FISCAL_SAIDA"_s).defaultValue(u"0"_s)
        .integer(u"NUM_NFe_Entrada"_s).defaultValue(u"0"_s)
        .id(u"ID_NOTA_FISCAL_ENTRADA"_s).defaultValue(u"0"_s)
        // The manufacturing order's ID_OP, not the posting's key.
        .id(u"ID_OP_LANCAMENTO"_s).defaultValue(u"0"_s)
        // The production posting whose save or delete made the row: its delete moves back
        // exactly what its rows moved.
        .id(u"ProductionPostingId"_s).defaultValue(u"0"_s)
        .index({u"ID_ITEM"_s, u"ID_ESTOQUE_DEPOSITO"_s, u"DATA_LANCAMENTO"_s})
        .index({u"DATA_LANCAMENTO"_s})
        .index({u"ID_NOTA_FISCAL_SAIDA"_s})
        .index({u"ID_NOTA_FISCAL_ENTRADA"_s})
        .index({u"ID_OP_LANCAMENTO"_s})
        .index({u"ProductionPostingId"_s});
}

// One row per transfer between two warehouses, insert only.
TableDef estoqueDepositosMovHistorico()
{
    return TableDef(u"ESTOQUE_DEPOSITOS_MOV_HISTORICO"_s)
        .key(u"ID_ESTOQUE_DEPOSITO_MOV_HISTORICO"_s)
        .date(u"DATA_LANCAMENTO"_s)
        .time(u"HORA_LANCAMENTO"_s)
        .id(u"ID_USUARIO"_s)
        .id(u"ID_DEPOSITO_SAIDA"_s)
        .id(u"ID_DEPOSITO_ENTRADA"_s)
        .id(u"ID_ITEM"_s)
        .quantity(u"Quantidade"_s)
        .index({u"ID_ITEM"_s})
        .index({u"DATA_LANCAMENTO"_s});
}

} // namespace

std::vector<TableDef> itemsTables()
{
    return {
        finalidadeProduto(),
        item(),
        itemEstrutura(),
        itemEspecificacoes(),
        itemRoteiros(),
        itemRoteirosOperacoes(),
        estoqueDepositos(),
        estoqueDepositosProd(),
        estoqueMovimentos(),
        estoqueDepositosMovHistorico(),
    };
}

void addProductionPostingTie(platform::SchemaWriter& writer)
{
    if (writer.database().columnExists(u"ESTOQUE_MOVIMENTOS"_s, u"ProductionPostingId"_s))
        return;
    writer.addColumns(estoqueMovimentos(), {u"ProductionPostingId"_s});
    writer.createIndex(u"ESTOQUE_MOVIMENTOS"_s,
        {u"IX_ESTOQUE_MOVIMENTOS_ProductionPostingId"_s, {u"ProductionPostingId"_s}});
}

} // namespace items
