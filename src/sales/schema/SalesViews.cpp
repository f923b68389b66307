#include "sales/schema/SalesSchema.h"

using platform::ViewDef;

namespace sales {

namespace {

// What is still to deliver of an order item. Rounded to the four places of a quantity so
// that SQLite's binary arithmetic never leaves a closed item with a tiny open rest.
const char* const kOpenQuantity =
    "ROUND(COALESCE(I.Quantidade, 0) - COALESCE(I.Quantidade_Entregue, 0) - COALESCE(I.Baixado_Manualmente, 0), 4)";

// The quotation list: header with the customer's and the contact's names.
ViewDef orcamentos()
{
    return {"CON_ORCAMENTO",
        "SELECT O.ID_ORCAMENTO, O.ID_EMPRESA, O.ID_ENTIDADE, O.EXCLUIDO, O.DATA_CADASTRO, O.Valor_Total,\n"
        "       E.RazaoSocial, C.Nome, O.Prazo, O.Status, O.N_Pedido_Venda\n"
        "FROM ORCAMENTO O\n"
        "LEFT JOIN ENTIDADE E ON E.ID_ENTIDADE = O.ID_ENTIDADE\n"
        "LEFT JOIN ENTIDADE_CONTATO C ON C.ID_ENTIDADE_CONTATO = O.ID_ENTIDADE_CONTATO"};
}

// Every quotation line, live or deleted; free-text lines have no item description.
ViewDef orcamentoItensView()
{
    return {"CON_ORCAMENTO_ITENS",
        "SELECT L.ID_ORCAMENTO_ITEM, L.ID_ORCAMENTO, L.EXCLUIDO, L.ID_ITEM, I.DESCRI_EXT_ITEM, L.DESCRI_INT_ITEM,\n"
        "       L.Quantidade, L.Valor_Unitario, L.Valor_Frete, L.Valor_Seguro, L.Valor_SubTotal, L.Status,\n"
        "       L.Pedido_Gerado\n"
        "FROM ORCAMENTO_ITENS L\n"
        "LEFT JOIN ITEM I ON I.ID_ITEM = L.ID_ITEM AND L.ID_ITEM > 0"};
}

// Components of a quotation line with the component's description and unit; a component
// confirmed without an item is listed too.
ViewDef orcamentoItensEstruturaView()
{
    return {"CON_ORCAMENTO_ITENS_ESTRUTURA",
        "SELECT S.ID_ORCAMENTO_ITEM_ESTRUTURA, S.ID_ORCAMENTO_ITEM, S.ID_ORCAMENTO, S.ID_ITEM, I.DESCRI_INT_ITEM,\n"
        "       U.Unidade, S.Quantidade, S.Valor_Unitario, S.Valor_SubTotal, S.EXCLUIDO\n"
        "FROM ORCAMENTO_ITENS_ESTRUTURA S\n"
        "LEFT JOIN ITEM I ON I.ID_ITEM = S.ID_ITEM\n"
        "LEFT JOIN UNIDADES U ON U.ID_Unidade = I.ID_Unidade"};
}

// The follow-up agenda; notes without quotation, customer or person responsible stay listed.
ViewDef orcamentoFollowupView()
{
    return {"CON_ORCAMENTO_FOLLOWUP",
        "SELECT F.ID_ORCAMENTO_FOLLOWUP, F.ID_ORCAMENTO, F.ID_EMPRESA, F.ID_ENTIDADE, F.ID_ENTIDADE_RESP_IMEDIATO,\n"
        "       F.EXCLUIDO, E.RazaoSocial, F.DATA_ULT_ALT, F.DATA_PROX_CONTATO, F.USUARIO_CADASTRO,\n"
        "       R.RazaoSocial AS Resp_Imediato, F.STATUS_FOLLOWUP, F.OBS\n"
        "FROM ORCAMENTO_FOLLOWUP F\n"
        "LEFT JOIN ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE\n"
        "LEFT JOIN ENTIDADE R ON R.ID_ENTIDADE = F.ID_ENTIDADE_RESP_IMEDIATO"};
}

// Per company and live customer: how many live quotations it has and the date of the last
// one, for the report of customers without recent quotations.
ViewDef orcamentosEntidadesUltimo()
{
    return {"CON_ORCAMENTOS_ENTIDADES_ULTIMO",
        "SELECT M.ID_EMPRESA, E.ID_ENTIDADE, E.RazaoSocial, E.Fantasia, E.CNPJ, E.Telefone, E.Email,\n"
        "       COUNT(O.ID_ORCAMENTO) AS QuantOrc, MAX(O.DATA_CADASTRO) AS Data_Ult_Orcamento\n"
        "FROM EMPRESAS M\n"
        "CROSS JOIN ENTIDADE E\n"
        "LEFT JOIN ORCAMENTO O ON O.ID_EMPRESA = M.ID_EMPRESA AND O.ID_ENTIDADE = E.ID_ENTIDADE\n"
        "     AND O.EXCLUIDO = FALSE\n"
        "WHERE M.EXCLUIDO = FALSE AND E.EXCLUIDO = FALSE AND E.Tipo_Cliente = TRUE\n"
        "GROUP BY M.ID_EMPRESA, E.ID_ENTIDADE, E.RazaoSocial, E.Fantasia, E.CNPJ, E.Telefone, E.Email"};
}

ViewDef listaPrecos()
{
    return {"CON_LISTA_PRECOS",
        "SELECT L.ID_EMPRESA, L.ID_LISTA_PRECO, L.Nome_Lista, P.ID_ITEM, I.DESCRI_INT_ITEM, I.COD_INT_ITEM,\n"
        "       P.Valor_Unitario, L.EXCLUIDO, P.EXCLUIDO AS EXCLUIDO_LP_ITEM\n"
        "FROM LISTA_PRECO_ITENS P\n"
        "JOIN LISTA_PRECO L ON L.ID_LISTA_PRECO = P.ID_LISTA_PRECO\n"
        "LEFT JOIN ITEM I ON I.ID_ITEM = P.ID_ITEM"};
}

// The order list: customer, payment form and carrier by name (0 = none gives no name).
ViewDef pedidosVenda()
{
    return {"CON_PEDIDO_VENDA",
        "SELECT P.ID_PEDIDO_VENDA, P.ID_EMPRESA, P.ID_ENTIDADE, P.EXCLUIDO, P.Data_Pedido,\n"
        "       E.RazaoSocial AS Cliente, E.CNPJ, F.Descricao AS FormaPgto, P.Tipo_Frete,\n"
        "       T.RazaoSocial AS Transportadora, P.Valor_Total_Pedido\n"
        "FROM PEDIDO_VENDA P\n"
        "LEFT JOIN ENTIDADE E ON E.ID_ENTIDADE = P.ID_ENTIDADE\n"
        "LEFT JOIN FORMA_PGTO F ON F.ID_FORMA_PGTO = P.ID_FORMA_PGTO\n"
        "LEFT JOIN ENTIDADE T ON T.ID_ENTIDADE = P.ID_ENTIDADE_TRANSP"};
}

// Order items with the product, the customer and the selling company, for the order window
// and for production planning (which lists every company's items).
ViewDef pedidoVendaItensView()
{
    return {"CON_PEDIDO_VENDA_ITENS",
        "SELECT I.ID_PEDIDO_VENDA_ITEM, I.ID_PEDIDO_VENDA, P.ID_EMPRESA, I.NUM_ITEM, I.ID_ITEM, D.DESCRI_EXT_ITEM,\n"
        "       I.Contrato, I.Quantidade, I.Quantidade_Entregue, I.Baixado_Manualmente, I.Valor_Unitario,\n"
        "       I.Valor_SubTotal, I.Prazo_Entrega, C.RazaoSocial AS RazaoSocialCliente, G.RazaoSocial,\n"
        "       I.Adicionado_PCP, I.ID_PCP, I.Ocultar_PCP, I.EXCLUIDO\n"
        "FROM PEDIDO_VENDA_ITENS I\n"
        "JOIN PEDIDO_VENDA P ON P.ID_PEDIDO_VENDA = I.ID_PEDIDO_VENDA\n"
        "LEFT JOIN ITEM D ON D.ID_ITEM = I.ID_ITEM\n"
        "LEFT JOIN ENTIDADE C ON C.ID_ENTIDADE = P.ID_ENTIDADE\n"
        "LEFT JOIN EMPRESAS M ON M.ID_EMPRESA = P.ID_EMPRESA\n"
        "LEFT JOIN ENTIDADE G ON G.ID_ENTIDADE = M.ID_ENTIDADE"};
}

// Orders that invoicing may still draw on: one row per order, cancelled and closed orders
// left out, with at least one live item whose open quantity is above zero. The reader picks
// the live orders of its company and customer.
ViewDef pedidoVendaSaldo()
{
    return {"CON_PEDIDO_VENDA_SALDO",
        QStringLiteral("SELECT P.ID_PEDIDO_VENDA, P.ID_EMPRESA, P.ID_ENTIDADE, P.EXCLUIDO\n"
                       "FROM PEDIDO_VENDA P\n"
                       "WHERE P.CANCELADO = FALSE AND P.ENCERRADO = FALSE\n"
                       "  AND EXISTS (SELECT 1 FROM PEDIDO_VENDA_ITENS I\n"
                       "              WHERE I.ID_PEDIDO_VENDA = P.ID_PEDIDO_VENDA AND I.EXCLUIDO = FALSE\n"
                       "                AND %1 > 0)")
            .arg(QLatin1String(kOpenQuantity))};
}

// What live orders still need of each component of their items' structures: the open
// quantity of the item times the component's quantity per unit.
ViewDef pedidoVendaItensEstrutura()
{
    return {"CON_PEDIDO_VENDA_ITENS_ESTRUTURA",
        QStringLiteral("SELECT I.ID_PEDIDO_VENDA_ITEM, I.ID_PEDIDO_VENDA, P.ID_EMPRESA, P.Data_Pedido, I.NUM_ITEM,\n"
                       "       I.ID_ITEM, D.DESCRI_EXT_ITEM, I.Prazo_Entrega, I.Quantidade, I.Quantidade_Entregue,\n"
                       "       I.Baixado_Manualmente, %1 AS Saldo_Entregar, S.ID_ITEM_PRODUTO,\n"
                       "       K.COD_INT_ITEM AS COD_INT_ITEM_PRODUTO, K.DESCRI_EXT_ITEM AS DESCRI_EXT_ITEM_PRODUTO,\n"
                       "       S.Quantidade AS Quantidade_Componente,\n"
                       "       ROUND(%1 * COALESCE(S.Quantidade, 0), 4) AS Quantidade_Necessaria\n"
                       "FROM PEDIDO_VENDA_ITENS I\n"
                       "JOIN PEDIDO_VENDA P ON P.ID_PEDIDO_VENDA = I.ID_PEDIDO_VENDA\n"
                       "JOIN ITEM_ESTRUTURA S ON S.ID_ITEM = I.ID_ITEM AND S.EXCLUIDO = FALSE\n"
                       "LEFT JOIN ITEM D ON D.ID_ITEM = I.ID_ITEM\n"
                       "LEFT JOIN ITEM K ON K.ID_ITEM = S.ID_ITEM_PRODUTO\n"
                       "WHERE I.EXCLUIDO = FALSE AND P.EXCLUIDO = FALSE AND P.CANCELADO = FALSE AND P.ENCERRADO = FALSE")
            .arg(QLatin1String(kOpenQuantity))};
}

// One row per movement. A movement stores only the two order numbers; the order lines that
// carry the same tracker id supply the line columns, the lowest-numbered live one when there
// are several, none when there is none.
ViewDef rastreioMovimentosView()
{
    return {"CON_RASTREIO_MOVIMENTOS",
        "SELECT M.ID_RASTREIO_MOVIMENTO, M.ID_RASTREIO, M.ID_PEDIDO_COMPRA, C.ID_PEDIDO_COMPRA_ITEM,\n"
        "       C.NUM_ITEM AS N_Item_Ped_Compra, M.ID_PEDIDO_VENDA, V.ID_PEDIDO_VENDA_ITEM,\n"
        "       V.NUM_ITEM AS N_Item_Ped_Venda, M.INVOICE, M.DATA_INVOICE, M.VALOR_INVOICE,\n"
        "       M.DATA_PREVISAO_CHEGADA, M.EXCLUIDO\n"
        "FROM RASTREIO_MOVIMENTOS M\n"
        "LEFT JOIN COMPRAS_PEDIDO_ITENS C ON C.ID_PEDIDO_COMPRA = M.ID_PEDIDO_COMPRA AND C.EXCLUIDO = FALSE\n"
        "     AND C.NUM_ITEM = (SELECT MIN(X.NUM_ITEM) FROM COMPRAS_PEDIDO_ITENS X\n"
        "                       WHERE X.ID_PEDIDO_COMPRA = M.ID_PEDIDO_COMPRA AND X.ID_RASTREIO = M.ID_RASTREIO\n"
        "                         AND X.EXCLUIDO = FALSE)\n"
        "LEFT JOIN PEDIDO_VENDA_ITENS V ON V.ID_PEDIDO_VENDA = M.ID_PEDIDO_VENDA AND V.EXCLUIDO = FALSE\n"
        "     AND V.NUM_ITEM = (SELECT MIN(Y.NUM_ITEM) FROM PEDIDO_VENDA_ITENS Y\n"
        "                       WHERE Y.ID_PEDIDO_VENDA = M.ID_PEDIDO_VENDA AND Y.ID_RASTREIO = M.ID_RASTREIO\n"
        "                         AND Y.EXCLUIDO = FALSE)"};
}

} // namespace

std::vector<ViewDef> salesViews()
{
    return {orcamentos(), orcamentoItensView(), orcamentoItensEstruturaView(), orcamentoFollowupView(), orcamentosEntidadesUltimo(),
        listaPrecos(), pedidosVenda(), pedidoVendaItensView(), pedidoVendaSaldo(), pedidoVendaItensEstrutura(),
        rastreioMovimentosView()};
}

} // namespace sales
