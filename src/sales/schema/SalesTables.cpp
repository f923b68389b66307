#include "sales/schema/SalesSchema.h"

using platform::TableDef;

namespace sales {

namespace {

// Unit prices keep the nine decimals of the sales masks ("###,##0.00#######").
constexpr int kSalePricePlaces = 9;

TableDef orcamento()
{
    return TableDef("ORCAMENTO")
        .key("ID_ORCAMENTO")
        .id("ID_EMPRESA")
        .audit()
        .id("ID_ENTIDADE")
        .id("ID_ENTIDADE_END")
        .id("ID_ENTIDADE_CONTATO")
        .id("ID_FORMA_PGTO")
        .id("ID_ENTIDADE_TRANSP")
        .id("ID_ENTIDADE_REP")
        .text("Tipo_Frete")
        .memo("OBS")
        .text("Status") // "Em Aberto", "Pedido Gerado" or the text chosen
        .date("Prazo") // validity of the proposal
        .rate("Desconto_Geral").defaultValue("0")
        .quantity("Prazo_Entrega_Padrao").defaultValue("0") // days; decimals are accepted
        .flag("PrazoDiasUteis_Padrao")
        .money("Valor_Total").defaultValue("0")
        .money("Valor_Frete").defaultValue("0")
        .id("N_Pedido_Venda").defaultValue("0")
        .flag("EXCLUIDO")
        .index({"ID_EMPRESA", "EXCLUIDO", "DATA_CADASTRO"})
        .index({"ID_EMPRESA", "EXCLUIDO", "ID_ORCAMENTO"})
        .index({"ID_ENTIDADE"})
        .index({"N_Pedido_Venda"});
}

// A line names a registered item (ID_ITEM > 0) or a free-text product of this quotation only.
TableDef orcamentoItens()
{
    return TableDef("ORCAMENTO_ITENS")
        .key("ID_ORCAMENTO_ITEM")
        .id("ID_ORCAMENTO", "ORCAMENTO", "ID_ORCAMENTO") // every line belongs to a stored quotation
        .audit()
        .id("ID_ITEM")
        .id("ID_Unidade")
        .id("ID_NCM")
        .id("ID_ENTIDADE_VENDEDOR")
        .id("ID_RASTREIO")
        .text("COD_INT_ITEM")
        .text("DESCRI_INT_ITEM")
        .text("Revisao")
        .quantity("Altura")
        .quantity("Largura")
        .quantity("Profundidade")
        .quantity("Diam_Interno")
        .quantity("Diam_Externo")
        .quantity("Quant_Embalagens")
        .integer("Vida_Util")
        .quantity("Peso_Acabado")
        .rate("ALIQ_ICMS")
        .rate("ALIQ_IPI")
        .quantity("Quantidade").defaultValue("0")
        .unitValue("Valor_Unitario_Original", kSalePricePlaces).defaultValue("0")
        .rate("Aliq_Desconto").defaultValue("0")
        .unitValue("Valor_Unitario", kSalePricePlaces).defaultValue("0")
        .money("Valor_Frete").defaultValue("0")
        .money("Valor_Seguro").defaultValue("0")
        .money("Valor_Outras").defaultValue("0")
        .money("Valor_SubTotal").defaultValue("0")
        .quantity("Prazo_Entrega").defaultValue("0") // days, not a date; decimals are accepted
        .flag("PrazoDiasUteis")
        .text("Status") // "Em Aberto", "Aprovado", "Declinado" or as typed
        .rate("Percentual_Rep")
        .rate("Comissao_Percnt")
        .flag("Destinada_Producao")
        .text("Consumidor_Final") // "0 - Normal" / "1 - Consumidor Final" or as typed
        .flag("Pedido_Gerado")
        .money("VALOR_TT_ESTRUTURA").defaultValue("0")
        .flag("ESTRUTURA_PERSONALIZADA")
        .memo("OBS")
        .flag("EXCLUIDO")
        .index({"ID_ORCAMENTO", "EXCLUIDO"})
        .index({"ID_ITEM"})
        .index({"ID_RASTREIO"});
}

TableDef orcamentoItensEstrutura()
{
    return TableDef("ORCAMENTO_ITENS_ESTRUTURA")
        .key("ID_ORCAMENTO_ITEM_ESTRUTURA")
        .id("ID_ORCAMENTO_ITEM", "ORCAMENTO_ITENS", "ID_ORCAMENTO_ITEM") // lists and sums go by the line
        .id("ID_ORCAMENTO")
        .id("ID_ITEM")
        .audit()
        .quantity("Quantidade").defaultValue("0")
        .unitValue("Valor_Unitario", 4)
        .money("Valor_SubTotal")
        .flag("EXCLUIDO")
        .index({"ID_ORCAMENTO_ITEM", "EXCLUIDO"})
        .index({"ID_ORCAMENTO"});
}

// The agenda stores notes without a quotation or contact: both stay null then.
// DATA_ULT_ALT and USUARIO_ULT_ALT hold the date of the contact and who made it.
TableDef orcamentoFollowup()
{
    return TableDef("ORCAMENTO_FOLLOWUP")
        .key("ID_ORCAMENTO_FOLLOWUP")
        .id("ID_ORCAMENTO")
        .id("ID_EMPRESA")
        .id("ID_ENTIDADE")
        .id("ID_ENTIDADE_CONTATO")
        .id("ID_ENTIDADE_RESP_IMEDIATO")
        .audit()
        .memo("OBS")
        .text("STATUS_FOLLOWUP")
        .date("DATA_PROX_CONTATO")
        .flag("EXCLUIDO")
        .index({"ID_ORCAMENTO", "EXCLUIDO"})
        .index({"ID_EMPRESA", "EXCLUIDO", "DATA_PROX_CONTATO"})
        .index({"ID_ENTIDADE"})
        .index({"ID_ENTIDADE_RESP_IMEDIATO"});
}

// ID_PEDIDO_VENDA is the order number users see.
TableDef pedidoVenda()
{
    return TableDef("PEDIDO_VENDA")
        .key("ID_PEDIDO_VENDA")
        .id("ID_EMPRESA")
        .audit()
        .id("ID_ENTIDADE")
        .id("ID_FORMA_PGTO")
        .id("ID_ENTIDADE_TRANSP")
        .date("Data_Pedido")
        .text("Tipo_Frete")
        .money("Valor_Total_Pedido").defaultValue("0")
        .money("Valor_Total_Faturado").defaultValue("0")
        .money("Valor_Total_Saldo").defaultValue("0")
        .flag("CANCELADO")
        .flag("ENCERRADO")
        .flag("EXCLUIDO")
        .index({"ID_EMPRESA", "EXCLUIDO", "ID_PEDIDO_VENDA"})
        .index({"ID_EMPRESA", "EXCLUIDO", "Data_Pedido"})
        .index({"ID_EMPRESA", "ID_ENTIDADE"})
        .index({"ID_ENTIDADE"});
}

// The open quantity of an item is Quantidade - Quantidade_Entregue - Baixado_Manualmente.
TableDef pedidoVendaItens()
{
    return TableDef("PEDIDO_VENDA_ITENS")
        .key("ID_PEDIDO_VENDA_ITEM")
        .id("ID_PEDIDO_VENDA", "PEDIDO_VENDA", "ID_PEDIDO_VENDA") // every item belongs to a stored order
        .integer("NUM_ITEM").notNull()
        .audit()
        .id("ID_ITEM")
        .id("ID_Unidade")
        .id("ID_NCM")
        .id("ID_LISTA_PRECO")
        .id("ID_RASTREIO")
        .id("ID_ENTIDADE_VENDEDOR")
        .quantity("Quantidade").defaultValue("0")
        .unitValue("Valor_Unitario", kSalePricePlaces).defaultValue("0")
        .money("Valor_SubTotal").defaultValue("0")
        .quantity("Quantidade_Entregue").defaultValue("0").notNull() // raised by invoicing
        .quantity("Baixado_Manualmente").defaultValue("0").notNull() // written off by hand, may be negative
        .date("Prazo_Entrega") // a date here, unlike the quotation line's days
        .text("Pedido_Cliente", 15)
        .text("N_Item_Pedido_Cliente", 6)
        .text("Contrato", 120)
        .memo("OBS")
        .rate("ALIQ_IPI")
        .rate("ALIQ_ICMS")
        .money("Valor_Frete").defaultValue("0")
        .money("Valor_Seguro").defaultValue("0")
        .money("Valor_Outras").defaultValue("0")
        .rate("Percentual_Rep")
        .flag("Destinada_Producao")
        .flag("Adicionado_PCP") // new items wait for production planning
        .id("ID_PCP").defaultValue("0")
        .flag("Ocultar_PCP")
        .flag("EXCLUIDO")
        .index({"ID_PEDIDO_VENDA", "EXCLUIDO", "NUM_ITEM"})
        .index({"EXCLUIDO", "Adicionado_PCP", "Ocultar_PCP"})
        .index({"ID_ITEM"})
        .index({"ID_RASTREIO"});
}

TableDef listaPreco()
{
    return TableDef("LISTA_PRECO")
        .key("ID_LISTA_PRECO")
        .id("ID_EMPRESA")
        .audit()
        .text("Nome_Lista", platform::kIndexedTextLength) // looked up by UPPER(Nome_Lista)
        .date("Data_Abertura")
        .memo("OBS")
        .flag("EXCLUIDO")
        .index({"ID_EMPRESA", "EXCLUIDO", "Nome_Lista"})
        .index({"Nome_Lista"});
}

TableDef listaPrecoItens()
{
    return TableDef("LISTA_PRECO_ITENS")
        .key("ID_LISTA_PRECO_ITEM")
        .id("ID_LISTA_PRECO", "LISTA_PRECO", "ID_LISTA_PRECO") // items are added to a stored list
        .id("ID_EMPRESA")
        .id("ID_ITEM")
        .id("ID_ENTIDADE_VENDEDOR")
        .id("ID_ENTIDADE")
        .audit()
        .unitValue("Valor_Unitario", kSalePricePlaces) // null after the fill with all items
        .date("Dt_Vigencia")
        .rate("Comissao")
        .rate("Aliq_IPI")
        .rate("Aliq_ICMS")
        .text("Identificacao")
        .memo("OBS")
        .flag("EXCLUIDO")
        .index({"ID_LISTA_PRECO", "EXCLUIDO"})
        .index({"ID_EMPRESA", "Dt_Vigencia"})
        .index({"ID_ITEM"});
}

// Voucher numbers repeat freely; an empty number takes the voucher's own ID_VALE.
TableDef vales()
{
    return TableDef("VALES")
        .key("ID_VALE")
        .id("ID_EMPRESA")
        .audit()
        .id("NUMERO_VALE")
        .id("ID_ENTIDADE")
        .id("ID_FORMA_PGTO")
        .date("Data_Vale")
        .money("Valor_Frete")
        .money("Valor_Total_Vale").defaultValue("0")
        .memo("OBS")
        .flag("CReceber_Gerado")
        .flag("EXCLUIDO")
        .index({"ID_EMPRESA", "EXCLUIDO", "Data_Vale"})
        .index({"ID_ENTIDADE"});
}

// ID_EMPRESA of a line is written by its deletion only.
TableDef valesItens()
{
    return TableDef("VALES_ITENS")
        .key("ID_VALE_ITEM")
        .id("ID_VALE", "VALES", "ID_VALE") // the total sums the lines of a stored voucher
        .id("ID_EMPRESA")
        .id("ID_ITEM")
        .id("ID_UNIDADE")
        .audit()
        .quantity("Quantidade").defaultValue("0")
        .money("Valor_Unit").defaultValue("0")
        .money("Valor_SubTotal").defaultValue("0")
        .text("Placa")
        .flag("EXCLUIDO")
        .index({"ID_VALE", "EXCLUIDO"});
}

// Tracker ids are shared by every company: no ID_EMPRESA.
TableDef rastreio()
{
    return TableDef("RASTREIO")
        .key("ID_RASTREIO")
        .audit()
        .text("DESCRICAO_RASTREIO")
        .flag("EXCLUIDO")
        .index({"EXCLUIDO", "ID_RASTREIO"});
}

TableDef rastreioMovimentos()
{
    return TableDef("RASTREIO_MOVIMENTOS")
        .key("ID_RASTREIO_MOVIMENTO")
        .id("ID_RASTREIO", "RASTREIO", "ID_RASTREIO") // movements are added to a stored tracker id
        .id("ID_PEDIDO_VENDA")
        .id("ID_PEDIDO_COMPRA")
        .audit()
        .text("INVOICE")
        .date("DATA_INVOICE")
        .money("VALOR_INVOICE").defaultValue("0")
        .date("DATA_PREVISAO_CHEGADA")
        .flag("EXCLUIDO")
        .index({"ID_RASTREIO", "EXCLUIDO"});
}

} // namespace

std::vector<TableDef> salesTables()
{
    return {orcamento(), orcamentoItens(), orcamentoItensEstrutura(), orcamentoFollowup(), pedidoVenda(),
        pedidoVendaItens(), listaPreco(), listaPrecoItens(), vales(), valesItens(), rastreio(), rastreioMovimentos()};
}

void createSalesLineNumberIndexes(platform::SchemaWriter& writer)
{
    writer.execute(QStringLiteral("CREATE UNIQUE INDEX UX_PEDIDO_VENDA_ITENS_ID_PEDIDO_VENDA_NUM_ITEM "
                                  "ON PEDIDO_VENDA_ITENS (ID_PEDIDO_VENDA, NUM_ITEM) WHERE EXCLUIDO = FALSE"));
}

} // namespace sales
