#include "purchasing/schema/PurchasingSchema.h"

using platform::TableDef;

namespace purchasing {

namespace {

// Purchase prices keep the two decimals of the purchasing masks ("###,##0.00").
constexpr int kPurchasePricePlaces = 2;

// Reference rows shared by every company; an item's group names its fiscal item type.
TableDef grupoCompras()
{
    return TableDef("GRUPO_COMPRAS")
        .key("ID_GRUPO_COMPRAS")
        .text("Grupo_Compras", platform::kIndexedTextLength)
        .flag("EXCLUIDO")
        .index({"EXCLUIDO", "Grupo_Compras"})
        .index({"Grupo_Compras"});
}

// A requisition asks for one item; it is sent for quotation (APROVADA) or cancelled
// (REPROVADA), and Pedido_Gerado tells that an order was made from its quotations.
TableDef comprasRequisicao()
{
    return TableDef("COMPRAS_REQUISICAO")
        .key("ID_REQUISICAO")
        .id("ID_EMPRESA")
        .id("ID_ITEM")
        .id("ID_PEDIDO_COMPRA")
        .audit()
        .quantity("QUANTIDADE").defaultValue("0")
        .date("PRAZO_REQUISICAO")
        .time("HORA_REQUISICAO")
        .text("SOLICITANTE", 50)
        .text("Referencia_Cliente", 50)
        .memo("OBS")
        .flag("APROVADA")
        .flag("REPROVADA")
        .flag("Pedido_Gerado")
        .flag("EXCLUIDO")
        .index({"ID_EMPRESA", "EXCLUIDO", "APROVADA", "REPROVADA", "Pedido_Gerado"})
        .index({"ID_EMPRESA", "DATA_CADASTRO"})
        .index({"PRAZO_REQUISICAO"});
}

// A supplier's offer for a requisition. The payment-form column is spelled with the digit
// zero, as every reader spells it.
TableDef comprasCotacao()
{
    return TableDef("COMPRAS_COTACAO")
        .key("ID_COTACAO")
        .id("ID_EMPRESA")
        .id("ID_REQUISICAO")
        .id("ID_ITEM")
        .id("ID_ENTIDADE")
        .id("ID_MOEDA")
        .id("ID_FORMA_PG0TO")
        .id("ID_CCusto")
        .id("ID_RASTREIO")
        .id("ID_PEDIDO_COMPRA").defaultValue("0")
        .audit()
        .text("Contato")
        .text("Telefone")
        .text("Email")
        .date("Data_Cambio")
        .decimal("Valor_Cambial", 18, 6).defaultValue("0")
        .quantity("Quantidade").defaultValue("0")
        .unitValue("Valor_Original", kPurchasePricePlaces).defaultValue("0")
        .rate("Valor_Desconto").defaultValue("0") // a percentage of Valor_Original, despite its name
        .unitValue("Valor_Unitario", kPurchasePricePlaces).defaultValue("0")
        .rate("IPI").defaultValue("0")
        .rate("ICMS").defaultValue("0")
        .money("Valor_Frete").defaultValue("0")
        .money("SubTotal").defaultValue("0")
        .date("Prazo_Entrega")
        .memo("OBS")
        .flag("Gerar_Pedido")
        .flag("Pedido_Gerado")
        .flag("EXCLUIDO")
        .index({"ID_REQUISICAO", "EXCLUIDO", "Pedido_Gerado", "ID_COTACAO"})
        .index({"ID_REQUISICAO", "Gerar_Pedido"})
        .index({"ID_ENTIDADE"})
        .index({"ID_PEDIDO_COMPRA"});
}

// ID_PEDIDO_COMPRA is the order number users see; DATA_CADASTRO is the order date.
TableDef comprasPedido()
{
    return TableDef("COMPRAS_PEDIDO")
        .key("ID_PEDIDO_COMPRA")
        .id("ID_EMPRESA")
        .id("ID_ENTIDADE")
        .audit()
        .memo("OBS")
        .money("Total_Produtos").defaultValue("0")
        .money("Total_Frete").defaultValue("0")
        .money("Total_ICMS").defaultValue("0")
        .money("Total_IPI").defaultValue("0")
        .money("Total_Pedido").defaultValue("0")
        .flag("Impresso")
        .date("Data_Impressao")
        .id("ID_USUARIO_IMPORTACAO")
        .flag("IMPORTADO_RECEBIMENTO")
        .flag("EXCLUIDO")
        .index({"ID_EMPRESA", "EXCLUIDO", "Impresso", "ID_PEDIDO_COMPRA"})
        .index({"ID_EMPRESA", "DATA_CADASTRO"})
        .index({"ID_ENTIDADE"});
}

// A line is received whole: RECEBIDO turns true when a supplier invoice takes it in and false
// again when that invoice line is reversed.
TableDef comprasPedidoItens()
{
    return TableDef("COMPRAS_PEDIDO_ITENS")
        .key("ID_PEDIDO_COMPRA_ITEM")
        .id("ID_PEDIDO_COMPRA", "COMPRAS_PEDIDO", "ID_PEDIDO_COMPRA") // lines belong to a stored order
        .integer("NUM_ITEM").notNull()
        .id("ID_EMPRESA")
        .id("ID_COTACAO").defaultValue("0") // above 0: generated from that quotation, locked for edit
        .id("ID_REQUISICAO").defaultValue("0")
        .id("ID_ITEM")
        .id("ID_ENTIDADE")
        .id("ID_FORMA_PG0TO")
        .id("ID_CCusto")
        .id("ID_MOEDA")
        .id("ID_RASTREIO")
        .audit()
        .quantity("Quantidade").defaultValue("0")
        .unitValue("Valor_Unitario", kPurchasePricePlaces).defaultValue("0")
        .rate("IPI").defaultValue("0")
        .rate("ICMS").defaultValue("0")
        .money("Valor_Frete").defaultValue("0")
        .money("SubTotal").defaultValue("0")
        .date("Prazo_Entrega")
        .memo("OBS")
        .text("Contato")
        .text("Telefone")
        .text("Email")
        .date("Data_Cambio")
        .decimal("Valor_Cambial", 18, 6).defaultValue("0")
        .flag("RECEBIDO")
        .flag("EXCLUIDO")
        .index({"ID_PEDIDO_COMPRA", "EXCLUIDO", "NUM_ITEM"})
        .index({"ID_EMPRESA", "ID_ITEM", "EXCLUIDO"})
        .index({"ID_COTACAO"})
        .index({"RECEBIDO", "EXCLUIDO"})
        .index({"ID_RASTREIO"})
        .index({"DATA_CADASTRO"});
}

// Supplier invoice numbers are not unique: the same number from two suppliers, or twice
// from one after the user's confirmation, is kept.
TableDef notaFiscalEntrada()
{
    return TableDef("NOTA_FISCAL_ENTRADA")
        .key("ID_NOTA_FISCAL_ENTRADA")
        .id("ID_EMPRESA")
        .audit()
        .id("ID_ENTIDADE")
        .id("ID_FORMA_PGTO")
        .id("ID_ENTIDADE_TRANSP")
        .id("ID_CFOP_PADRAO")
        .id("ID_TIPO_DOCUMENTO")
        .integer("NUMERO_NFe")
        .text("SERIE")
        .text("CHAVE_NFE", 44)
        .date("DATA_ENTRADA")
        .date("DATA_EMISSAO")
        .time("HORA_EMISSAO")
        .text("MODALIDADE_FRETE")
        .text("MODO_PAGAMENTO")
        .text("ESPECIE_VOLUME")
        .text("MARCA_VOLUME")
        .integer("QUANT_VOLUME").defaultValue("0")
        .integer("NUMERACAO_VOLUME").defaultValue("0")
        .quantity("PESO_BRUTO").defaultValue("0")
        .quantity("PESO_LIQUIDO").defaultValue("0")
        .money("TT_VALOR_SEGURO").defaultValue("0")
        .money("TT_VALOR_FRETE").defaultValue("0")
        .money("TT_BC_ICMS").defaultValue("0")
        .money("TT_VALOR_ICMS").defaultValue("0")
        .money("TT_BC_ICMS_ST").defaultValue("0")
        .money("TT_VALOR_ICMS_ST").defaultValue("0")
        .money("TT_VALOR_IPI").defaultValue("0")
        .money("TT_OUTRAS").defaultValue("0")
        .money("TT_VALOR_PRODUTOS").defaultValue("0")
        .money("TT_DESCONTO").defaultValue("0")
        .money("TT_VALOR_NOTA").defaultValue("0")
        .money("TT_VALOR_FATURA").defaultValue("0")
        .money("TT_ISS").defaultValue("0")
        .money("TT_INSS").defaultValue("0")
        .money("TT_PIS").defaultValue("0")
        .money("TT_COFINS").defaultValue("0")
        .money("TT_CSLL").defaultValue("0")
        .money("TT_IR").defaultValue("0")
        .flag("EXCLUIDO")
        .index({"ID_EMPRESA", "EXCLUIDO", "DATA_EMISSAO"})
        .index({"ID_ENTIDADE"})
        .index({"NUMERO_NFe", "ID_ENTIDADE", "EXCLUIDO"})
        .index({"ID_EMPRESA", "DATA_ENTRADA"})
        .index({"DATA_EMISSAO"});
}

// ID_ESTOQUE_DEPOSITO is the warehouse the line's quantity was posted to (0 or null: none).
// ID_PEDIDO_COMPRA_ITEM links an imported line to its order line for good.
TableDef notaFiscalEntradaItens()
{
    return TableDef("NOTA_FISCAL_ENTRADA_ITENS")
        .key("ID_NOTA_FISCAL_ENTRADA_ITEM")
        .id("ID_NOTA_FISCAL_ENTRADA", "NOTA_FISCAL_ENTRADA", "ID_NOTA_FISCAL_ENTRADA") // lines of a stored invoice
        .id("ID_CFOP")
        .id("ID_ITEM")
        .id("ID_Unidade")
        .id("ID_CCusto")
        .id("ID_ESTOQUE_DEPOSITO")
        .id("ID_NCM")
        .id("ID_PEDIDO_COMPRA_ITEM")
        .audit()
        .quantity("QUANTIDADE")
        .unitValue("VALOR_UNITARIO", 6)
        .rate("ALIQ_IPI")
        .rate("ALIQ_ICMS")
        .money("VALOR_SUBTOTAL")
        .text("PED_COMPRA_FORN")
        .money("VALOR_DESCONTO").defaultValue("0")
        .money("BC_ICMS_ST").defaultValue("0")
        .money("VALOR_ICMS_ST").defaultValue("0")
        .money("VALOR_ICMS").defaultValue("0")
        .money("VALOR_IPI").defaultValue("0")
        .flag("EXCLUIDO")
        .index({"ID_NOTA_FISCAL_ENTRADA", "EXCLUIDO"})
        .index({"ID_PEDIDO_COMPRA_ITEM"})
        .index({"ID_ITEM", "EXCLUIDO"});
}

} // namespace

std::vector<TableDef> purchasingTables()
{
    return {grupoCompras(), comprasRequisicao(), comprasCotacao(), comprasPedido(), comprasPedidoItens(),
        notaFiscalEntrada(), notaFiscalEntradaItens()};
}

void createPurchasingLineNumberIndexes(platform::SchemaWriter& writer)
{
    writer.execute(QStringLiteral("CREATE UNIQUE INDEX UX_COMPRAS_PEDIDO_ITENS_ID_PEDIDO_COMPRA_NUM_ITEM "
                                  "ON COMPRAS_PEDIDO_ITENS (ID_PEDIDO_COMPRA, NUM_ITEM) WHERE EXCLUIDO = FALSE"));
}

} // namespace purchasing
