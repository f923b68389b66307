#include "purchasing/schema/PurchasingSchema.h"

using platform::ViewDef;

namespace purchasing {

namespace {

// One row per requisition with the requested item's description and unit.
ViewDef requisicoes()
{
    return {"CON_COMPRAS_REQUISICAO",
        "SELECT R.ID_REQUISICAO, R.ID_EMPRESA, R.ID_ITEM, R.QUANTIDADE, R.PRAZO_REQUISICAO, R.DATA_CADASTRO,\n"
        "       R.HORA_REQUISICAO, R.SOLICITANTE, R.OBS, R.Referencia_Cliente, R.APROVADA, R.REPROVADA,\n"
        "       R.Pedido_Gerado, R.EXCLUIDO, I.DESCRI_EXT_ITEM, U.Unidade\n"
        "FROM COMPRAS_REQUISICAO R\n"
        "LEFT JOIN ITEM I ON I.ID_ITEM = R.ID_ITEM\n"
        "LEFT JOIN UNIDADES U ON U.ID_Unidade = I.ID_Unidade"};
}

// The order header for the printed order: supplier and buying company by name and document.
ViewDef pedidos()
{
    return {"CON_COMPRAS_PEDIDO",
        "SELECT P.ID_PEDIDO_COMPRA, P.ID_EMPRESA, P.ID_ENTIDADE, P.DATA_CADASTRO, P.USUARIO_CADASTRO,\n"
        "       P.OBS, P.Total_Produtos, P.Total_Frete, P.Total_ICMS, P.Total_IPI, P.Total_Pedido, P.Impresso,\n"
        "       P.Data_Impressao, P.EXCLUIDO, F.RazaoSocial, F.Fantasia, F.CNPJ, F.IE, F.Telefone, F.Email,\n"
        "       G.RazaoSocial AS RazaoSocialEmpresa, G.CNPJ AS CNPJEmpresa\n"
        "FROM COMPRAS_PEDIDO P\n"
        "LEFT JOIN ENTIDADE F ON F.ID_ENTIDADE = P.ID_ENTIDADE\n"
        "LEFT JOIN EMPRESAS M ON M.ID_EMPRESA = P.ID_EMPRESA\n"
        "LEFT JOIN ENTIDADE G ON G.ID_ENTIDADE = M.ID_ENTIDADE"};
}

// One row per order line with its item and unit, for the order window, the receipt of
// supplier invoices and the printed order. Names are matched without regard to case, so
// Quantidade and RECEBIDO also answer to QUANTIDADE and Recebido.
ViewDef pedidoItens()
{
    return {"CON_COMPRAS_PEDIDO_ITENS",
        "SELECT L.ID_PEDIDO_COMPRA_ITEM, L.ID_PEDIDO_COMPRA, L.ID_EMPRESA, L.NUM_ITEM, L.ID_COTACAO, L.ID_REQUISICAO,\n"
        "       L.ID_ITEM, I.COD_INT_ITEM, I.DESCRI_INT_ITEM, I.DESCRI_EXT_ITEM, U.Unidade, L.Quantidade,\n"
        "       L.Valor_Unitario, L.IPI, L.ICMS, L.Valor_Frete, L.SubTotal, L.Prazo_Entrega, L.ID_CCusto,\n"
        "       L.ID_ENTIDADE, L.OBS, L.RECEBIDO, L.EXCLUIDO\n"
        "FROM COMPRAS_PEDIDO_ITENS L\n"
        "LEFT JOIN ITEM I ON I.ID_ITEM = L.ID_ITEM\n"
        "LEFT JOIN UNIDADES U ON U.ID_Unidade = I.ID_Unidade"};
}

// The orders offered for receipt: live orders with at least one live line not yet taken
// into a supplier invoice, once each. A fully received order drops out and comes back when
// one of its lines is freed again.
ViewDef pedidosParaReceber()
{
    return {"CON_COMPRAS_PEDIDO_ITENS_RECEBIDOS",
        "SELECT P.ID_PEDIDO_COMPRA, P.ID_EMPRESA\n"
        "FROM COMPRAS_PEDIDO P\n"
        "WHERE P.EXCLUIDO = FALSE\n"
        "  AND EXISTS (SELECT 1 FROM COMPRAS_PEDIDO_ITENS L\n"
        "              WHERE L.ID_PEDIDO_COMPRA = P.ID_PEDIDO_COMPRA AND L.EXCLUIDO = FALSE AND L.RECEBIDO = FALSE)"};
}

// Order lines with the date of their order, for the last purchases of an item. A line counts
// as deleted when it or its order is; a line typed without a supplier takes the order's.
ViewDef itensComDataPedido()
{
    return {"CON_PEDIDO_ITENS_COM_DATA_PEDIDO",
        "SELECT L.ID_PEDIDO_COMPRA_ITEM, L.ID_PEDIDO_COMPRA, P.ID_EMPRESA, L.ID_ITEM, P.DATA_CADASTRO AS Data_Pedido,\n"
        "       L.ID_COTACAO, CASE WHEN L.ID_ENTIDADE > 0 THEN L.ID_ENTIDADE ELSE P.ID_ENTIDADE END AS ID_ENTIDADE,\n"
        "       L.Quantidade, L.Valor_Unitario, L.SubTotal,\n"
        "       CASE WHEN L.EXCLUIDO = TRUE OR P.EXCLUIDO = TRUE THEN TRUE ELSE FALSE END AS EXCLUIDO\n"
        "FROM COMPRAS_PEDIDO_ITENS L\n"
        "JOIN COMPRAS_PEDIDO P ON P.ID_PEDIDO_COMPRA = L.ID_PEDIDO_COMPRA"};
}

// The supplier invoice list with the supplier's name and document.
ViewDef notasEntrada()
{
    return {"CON_NOTA_FISCAL_ENTRADA",
        "SELECT N.ID_NOTA_FISCAL_ENTRADA, N.ID_EMPRESA, N.ID_ENTIDADE, N.EXCLUIDO, N.NUMERO_NFe, N.DATA_ENTRADA,\n"
        "       N.DATA_EMISSAO, N.TT_VALOR_NOTA, E.RazaoSocial, E.CNPJ\n"
        "FROM NOTA_FISCAL_ENTRADA N\n"
        "LEFT JOIN ENTIDADE E ON E.ID_ENTIDADE = N.ID_ENTIDADE"};
}

// Per item, the unit price of its latest purchase over the live invoices of every company:
// latest by date of receipt (issue date when there is none), then by the later invoice and
// line. Lines without a price do not count.
ViewDef ultimoPrecoCompra()
{
    return {"CON_NOTA_FISCAL_ENTRADA_ULT_PRECO",
        "SELECT U.ID_ITEM, U.VALOR_UNITARIO\n"
        "FROM (SELECT L.ID_ITEM, L.VALOR_UNITARIO,\n"
        "             ROW_NUMBER() OVER (PARTITION BY L.ID_ITEM\n"
        "                                ORDER BY COALESCE(N.DATA_ENTRADA, N.DATA_EMISSAO, '1900-01-01') DESC,\n"
        "                                         N.ID_NOTA_FISCAL_ENTRADA DESC, L.ID_NOTA_FISCAL_ENTRADA_ITEM DESC) AS Ordem\n"
        "      FROM NOTA_FISCAL_ENTRADA_ITENS L\n"
        "      JOIN NOTA_FISCAL_ENTRADA N ON N.ID_NOTA_FISCAL_ENTRADA = L.ID_NOTA_FISCAL_ENTRADA\n"
        "      WHERE L.EXCLUIDO = FALSE AND N.EXCLUIDO = FALSE AND L.ID_ITEM > 0 AND L.VALOR_UNITARIO IS NOT NULL) U\n"
        "WHERE U.Ordem = 1"};
}

} // namespace

std::vector<ViewDef> purchasingViews()
{
    return {requisicoes(), pedidos(), pedidoItens(), pedidosParaReceber(), itensComDataPedido(), notasEntrada(),
        ultimoPrecoCompra()};
}

} // namespace purchasing
