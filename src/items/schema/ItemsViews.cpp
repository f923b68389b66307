#include "items/schema/ItemsSchema.h"

namespace items {

using namespace Qt::StringLiterals;
using platform::ViewDef;

namespace {

// The item search list. ID_ITEM_TEXT lets the search match a code prefix with LIKE on
// both engines (PostgreSQL has no LIKE on numbers).
ViewDef conItensLista()
{
    return {u"CON_ITENS_LISTA"_s, uR"(SELECT I.ID_ITEM,
       CAST(I.ID_ITEM AS VARCHAR(20)) AS ID_ITEM_TEXT,
       I.DESCRI_EXT_ITEM,
       I.COD_EXT_ITEM,
       I.DESCRI_INT_ITEM,
       I.COD_INT_ITEM,
       I.ID_FINALIDADE_PROD,
       F.Finalidade_Produto,
       I.Inativo,
       I.EXCLUIDO
FROM ITEM I
LEFT JOIN FINALIDADE_PRODUTO F ON F.ID_FINALIDADE_PROD = I.ID_FINALIDADE_PROD)"_s};
}

// One row per stock row; EXCLUIDO is the stock row's own flag.
ViewDef conEstoqueDepositoProd()
{
    return {u"CON_ESTOQUE_DEPOSITO_PROD"_s, uR"(SELECT P.ID_ESTOQUE_DEPOSITO_PROD,
       P.ID_ESTOQUE_DEPOSITO,
       P.ID_ITEM,
       P.QUANTIDADE,
       P.EXCLUIDO,
       D.Nome_Deposito,
       D.Reserva_Estoque,
       I.DESCRI_EXT_ITEM,
       I.COD_EXT_ITEM,
       I.Estoque_Atual,
       I.Estoque_Reservado
FROM ESTOQUE_DEPOSITOS_PROD P
LEFT JOIN ESTOQUE_DEPOSITOS D ON D.ID_ESTOQUE_DEPOSITO = P.ID_ESTOQUE_DEPOSITO
LEFT JOIN ITEM I ON I.ID_ITEM = P.ID_ITEM)"_s};
}

// A bill of materials priced at each component's current sale price (per unit of the
// component). With EXCLUIDO = FALSE it gives exactly the item's live lines.
ViewDef conItemEstruturaValorizado()
{
    return {u"CON_ITEM_ESTRUTURA_VALORIZADO"_s, uR"(SELECT E.ID_ITEM_ESTRUTURA,
       E.ID_ITEM,
       E.ID_ITEM_PRODUTO,
       COALESCE(E.Quantidade, 0) AS Quantidade,
       COALESCE(C.VALOR_VENDA, 0) AS VALOR_VENDA,
       E.EXCLUIDO
FROM ITEM_ESTRUTURA E
LEFT JOIN ITEM C ON C.ID_ITEM = E.ID_ITEM_PRODUTO)"_s};
}

// The steps of the routings with their operation's name (null when no operation).
ViewDef conRoteiroOperacoes()
{
    return {u"CON_ROTEIRO_OPERACOES"_s, uR"(SELECT O.ID_ITEM_ROTEIRO_OPERACAO,
       O.ID_ITEM_ROTEIRO,
       O.ID_ITEM,
       O.Sequencia,
       O.ID_OPERACOES,
       P.Operacao_Nome,
       O.Ultima_Etapa,
       O.EXCLUIDO
FROM ITEM_ROTEIROS_OPERACOES O
LEFT JOIN OPERACOES P ON P.ID_OPERACOES = O.ID_OPERACOES)"_s};
}

// The item record of the bookkeeping export: every item, deleted ones too, with its own
// unit text and NCM code (null when the item names none).
ViewDef conEfd0200()
{
    return {u"CON_EFD_0200"_s, uR"(SELECT I.ID_ITEM,
       I.DESCRI_EXT_ITEM,
       U.Unidade,
       I.ID_GRUPO_COMPRAS,
       N.NCM
FROM ITEM I
LEFT JOIN UNIDADES U ON U.ID_Unidade = I.ID_Unidade
LEFT JOIN NCM N ON N.ID_NCM = I.ID_NCM)"_s};
}

} // namespace

std::vector<ViewDef> itemsViews()
{
    return {
        conItensLista(),
        conEstoqueDepositoProd(),
        conItemEstruturaValorizado(),
        conRoteiroOperacoes(),
        conEfd0200(),
    };
}

} // namespace items
