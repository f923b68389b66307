/*
 * Turns a report key and the values of one run into the selection formula the report engine
 * receives. The catalogue is built once, on first use, from templates whose values stand as
 * placeholders in angle brackets; find reaches an entry through a hash of pointers into that
 * table. formula then picks the template by the entry's rule, works on a copy and replaces each
 * placeholder with a value from the request or the company. Placeholders are matched by their
 * exact text, so one spelled differently in a template and in formula would reach the engine
 * unreplaced.
 */
#include "shell/ReportCatalogue.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

namespace shell {

namespace {

// The shorthand the catalogue is written in: a formula is its clauses joined by " AND ".
QString all(std::initializer_list<QString> clauses)
{
    // No brackets are put round a clause, so one holding an OR would bind wrongly beside its
    // neighbours; the OR formula of Clientes_Sem_Orcamento is therefore passed on its own. A
    // clause may itself be a finished AND chain, as byBank is when the cancelled test is added to
    // it. An empty clause would leave a dangling AND.
    return QStringList(clauses).join(QStringLiteral(" AND "));
}

// Both bounds belong to the range. One arg call fills both %1 marks, so "VALES.Data_Vale" gives
// "{VALES.Data_Vale}>=#<start date># AND {VALES.Data_Vale}<=#<end date>#". The # signs are already
// here, which is why formulaDate returns the date without them.
QString range(const QString& field)
{
    return QStringLiteral("{%1}>=#<start date># AND {%1}<=#<end date>#").arg(field);
}

// The company stays a placeholder because the table is built once and serves whichever company
// formula is called with.
QString companyOf(const QString& table)
{
    return QStringLiteral("{%1.ID_EMPRESA}=<company>").arg(table);
}

// Keeps the rows not marked as deleted. It covers the named table only, so a report joining a
// header and its lines needs one such clause for each table it wants filtered.
QString live(const QString& table)
{
    return QStringLiteral("{%1.EXCLUIDO}=False").arg(table);
}

// Becomes either the payable or the receivable test when formula runs. It is a namespace-level
// object, so build must not run before this file's static objects are initialised.
const QString flagged = QStringLiteral("<flagged titles>");

// With rule None, formula returns nothing whatever the request holds, so dates and identifiers
// have no effect on the selection of these reports.
ReportEntry plain(const char* key, const char* file, QStringList subreports = {})
{
    return { QString::fromUtf8(key), QString::fromUtf8(file), FormulaRule::None, {}, {}, std::move(subreports) };
}

// The formula is set on every run, even when the identifier or dates it uses are empty in the
// request.
ReportEntry with(const char* key, const char* file, QString formula, QStringList subreports = {})
{
    return { QString::fromUtf8(key), QString::fromUtf8(file), FormulaRule::Always, std::move(formula), {}, std::move(subreports) };
}

// The parameters run subreports, then otherwise, while the struct holds them the other way round.
// An entry with a fallback but no subreports must therefore pass {} first, as Etiqueta_Estoque
// does; a lone formula in that place would become a subreport name.
ReportEntry whenAbove0(const char* key, const char* file, QString formula, QStringList subreports = {}, QString otherwise = {})
{
    return { QString::fromUtf8(key), QString::fromUtf8(file), FormulaRule::WhenRecordAbove0, std::move(formula), std::move(otherwise),
        std::move(subreports) };
}

// The clauses shared by several reports are named first, then the table lists the entries.
// Changing one of these shared strings changes the selection of every entry that uses it, so a
// rule meant for a single report belongs in that entry, as an extra clause.
std::vector<ReportEntry> build()
{
    // The @ marks a formula field defined inside the report file, not a table column, so a report
    // given this selection must define Saldo_Entregar itself.
    const QString openOrders
        = all({ companyOf(QStringLiteral("PEDIDO_VENDA")), QStringLiteral("{@Saldo_Entregar}>0"), live(QStringLiteral("PEDIDO_VENDA")),
            QStringLiteral("{PEDIDO_VENDA.CANCELADO}=False"), QStringLiteral("{PEDIDO_VENDA.ENCERRADO}=False") });
    // Filters by the issue date alone, while receipts below goes by the entry date and also tests
    // company and deletion.
    const QString supplierInvoices = range(QStringLiteral("NOTA_FISCAL_ENTRADA.DATA_EMISSAO"));
    const QString receipts = all({ range(QStringLiteral("NOTA_FISCAL_ENTRADA.DATA_ENTRADA")),
        companyOf(QStringLiteral("NOTA_FISCAL_ENTRADA")), live(QStringLiteral("NOTA_FISCAL_ENTRADA")) });
    const QString purchaseLines = range(QStringLiteral("COMPRAS_PEDIDO_ITENS.DATA_CADASTRO"));
    const QString titles = QStringLiteral("C_PAGAR_RECEBER");
    const QString dueRange = range(QStringLiteral("C_PAGAR_RECEBER.Data_Vencimento"));
    const QString entryRange = range(QStringLiteral("C_PAGAR_RECEBER.Data_Lancamento"));
    const QString settleRange = range(QStringLiteral("C_PAGAR_RECEBER_MOV.Data_Baixa"));
    const QString withBalance = QStringLiteral("{C_PAGAR_RECEBER.Valor_Saldo}>0");
    // Without the flagged clause, payables and receivables are both selected; byDue is the same
    // selection narrowed to one of the two.
    const QString movements = all({ dueRange, companyOf(titles), live(titles) });
    const QString byDue = all({ dueRange, flagged, companyOf(titles), live(titles) });
    // The balance test drops titles with nothing left to settle, so a title paid in full does not
    // appear even when its due date is in the range.
    const QString byBank = all({ dueRange, flagged, withBalance, companyOf(titles), live(titles) });
    const QString byEntry = all({ entryRange, flagged, companyOf(titles), live(titles) });
    // The date comes from the movement table, while company and deletion are tested on the title.
    // Movimentacao_Financeira_PorDataBaixa adds the deletion and cancellation tests of the
    // movement itself.
    const QString bySettlement = all({ settleRange, flagged, companyOf(titles), live(titles) });
    const QString invoices = QStringLiteral("NOTA_FISCAL_SAIDA");
    const QString issueRange = range(QStringLiteral("NOTA_FISCAL_SAIDA.DATA_EMISSAO"));
    const QString notCancelled = QStringLiteral("{NOTA_FISCAL_SAIDA.CANCELADA}=False");
    const QString revenue = QStringLiteral("{CFOP.GERA_RECEITA}=True");
    const QString invoiceLines = live(QStringLiteral("NOTA_FISCAL_SAIDA_ITENS"));
    // The three billing selections widen step by step: this one takes uncancelled invoices whose
    // CFOP produces revenue, billingAllCfop drops the revenue test, and billingAll drops the
    // cancellation test as well. Deletion is tested on the invoice lines, not on the invoice
    // header.
    const QString billing = all({ issueRange, companyOf(invoices), notCancelled, invoiceLines, revenue });
    const QString billingAllCfop = all({ issueRange, companyOf(invoices), notCancelled, invoiceLines });
    const QString billingAll = all({ issueRange, companyOf(invoices), invoiceLines });
    // These are the openOrders clauses plus a range on the order date; a change to what counts as
    // an open order has to be made in both.
    const QString salesOrders = all({ companyOf(QStringLiteral("PEDIDO_VENDA")), QStringLiteral("{@Saldo_Entregar}>0"),
        range(QStringLiteral("PEDIDO_VENDA.Data_Pedido")), live(QStringLiteral("PEDIDO_VENDA")),
        QStringLiteral("{PEDIDO_VENDA.CANCELADO}=False"), QStringLiteral("{PEDIDO_VENDA.ENCERRADO}=False") });
    // Leaves out the open quantity test, so fully delivered orders are listed too as long as they
    // are neither cancelled nor closed.
    const QString salesOrdersAll = all({ companyOf(QStringLiteral("PEDIDO_VENDA")), range(QStringLiteral("PEDIDO_VENDA.Data_Pedido")),
        live(QStringLiteral("PEDIDO_VENDA")), QStringLiteral("{PEDIDO_VENDA.CANCELADO}=False"),
        QStringLiteral("{PEDIDO_VENDA.ENCERRADO}=False") });
    // Tests neither cancellation nor closing, so cancelled and closed orders count in these
    // reports.
    const QString salesBi = all({ range(QStringLiteral("PEDIDO_VENDA.Data_Pedido")), companyOf(QStringLiteral("PEDIDO_VENDA")),
        live(QStringLiteral("PEDIDO_VENDA")) });
    const QString quotations = range(QStringLiteral("ORCAMENTO.DATA_CADASTRO"));
    const QString postings
        = all({ range(QStringLiteral("ORDEM_PRODUCAO_LANCAMENTO.DATA_CADASTRO")), live(QStringLiteral("ORDEM_PRODUCAO_LANCAMENTO")) });
    // Both the voucher and its lines must be undeleted; testing the voucher alone would still let
    // its deleted lines through.
    const QString vouchers = all({ range(QStringLiteral("VALES.Data_Vale")), live(QStringLiteral("VALES")),
        companyOf(QStringLiteral("VALES")), live(QStringLiteral("VALES_ITENS")) });
    // This and the next two templates share the record identifier but compare it with different
    // keys. The same number therefore means an item, a production order or a sheet depending on
    // the report key, and the caller must supply the matching kind.
    const QString item = QStringLiteral("{ITEM.ID_ITEM}=<record identifier>");
    const QString productionOrder = QStringLiteral("{ORDEM_PRODUCAO.ID_OP}=<record identifier>");
    const QString sheet = QStringLiteral("{Ficha_Tecnica.N_Ficha}=<record identifier>");
    // The address clauses keep only the undeleted address of type 'Principal', so a quotation
    // whose company has no such address selects no rows.
    const QString quotationDocument
        = QStringLiteral("{ORCAMENTO_ITENS.EXCLUIDO}=False AND {ORCAMENTO.ID_ORCAMENTO}=<document identifier> AND "
                         "{CON_EMPRESA_ENDERECO.TIPO_END}='Principal' AND {CON_EMPRESA_ENDERECO.EXCLUIDO}=False");
    const QString purchaseOrder
        = QStringLiteral("{CON_COMPRAS_PEDIDO.ID_PEDIDO_COMPRA}=<document identifier> AND {CON_COMPRAS_PEDIDO.EXCLUIDO}=False AND "
                         "{CON_COMPRAS_PEDIDO_ITENS.EXCLUIDO}=False");
    // Shared subreport list of the OF entry. Order matters, since subreports are opened in the
    // order listed.
    const QStringList structure = { QStringLiteral("Ficha_Tecnica_Produto_Estrutura.rpt"),
        QStringLiteral("Ficha_Tecnica_Produto_Roteiro_Etapas_Folha_Processo.rpt") };

    // The key identifies an entry, not the file: TESTE and Centro_de_Custo run the same report,
    // and Dash_Cliente_Vendas.rpt runs without a formula under Status_Cliente but for one document
    // identifier under Dash_Cliente_Vendas. Keys and file names often differ in spelling, so
    // neither can be derived from the other, and correcting a key's spelling would stop callers
    // that use the old one from finding it. A new key must be unique.
    return {
        // Reports without a selection formula.
        plain("Cadastro_de_Produtos", "Cadastro_De_Produtos.rpt"),
        plain("Cotacao_Cambial", "Cotacao_Cambial.rpt"),
        plain("Participantes", "Entidades_Completo.rpt",
            { QStringLiteral("Entidades_Completo_Enderecos.rpt"), QStringLiteral("Entidades_Completo_Contatos.rpt") }),
        plain("Entidades_Ordenado_Cidade", "Entidades_Ordenado_Cidade.rpt"),
        plain("Centro_de_Custo", "Centro_de_Custo.rpt"),
        plain("TESTE", "Centro_de_Custo.rpt"),
        plain("Formas_de_Pagamento", "Formas_de_Pagamento.rpt"),
        plain("Termos_Fiscais", "Termos_Fiscais.rpt"),
        plain("Saldo_Depositos", "Movimentos_Estoque_Produto.rpt"),
        plain("Saldo_Depositos_Depositos", "Movimentos_Estoque_Deposito.rpt"),
        plain("Saldo_Depositos_Depositos_Valorizado", "Estoque_Deposito_Valorizado.rpt"),
        plain("Saldo_Depositos_Valorizado_Servicos", "Movimentos_Estoque_Deposito_Valorizado.rpt"),
        plain("Necessidade_Estoques_MRP_PRODUTO", "Necessidade_Estoques_MRP_PRODUTO.rpt"),
        plain("Necessidade_Estoques_MRP_MATERIAPRIMA", "Necessidade_Estoques_MRP_MATERIAPRIMA.rpt"),
        plain("Lista_Precos_Produto", "Lista_Precos_Produto.rpt"),
        plain("Lista_Precos_Cliente", "Lista_Precos_Cliente.rpt"),
        plain("Pedido_Vendas_Clientes_Atendidos", "Pedido_Vendas_Clientes_Atendidos.rpt"),
        plain("Status_Cliente", "Dash_Cliente_Vendas.rpt", { QStringLiteral("Dash_ClientePedido_Vendas_Clientes.rpt") }),
        plain("Follow_Up", "Orcamento_FollowUp.rpt"),
        plain("Custo_Produto", "CUSTO_PRODUTO.rpt"),
        plain("Cadastro_Maquinas", "Cadastro_Maquinas.rpt"),
        plain("Cadastro_Maquinas_Paradas_Indicador", "Cadastro_Maquinas_Paradas_Indicador.rpt"),
        plain("Lista_Mestra", "ListaMestra_FTP.rpt"),
        plain("Lista_Mestra_Cliente", "ListaMestra_FTP_Cliente.rpt"),
        plain("Plenejamento_Producao", "Planejamento_Producao.rpt"),

        // Fixed formulas. The open quantity of an order line is what was ordered less what was
        // delivered and what was written off by hand.
        with("Pedido_Vendas_Produto_MRP", "Pedido_Vendas_Produto_MRP.rpt",
            QStringLiteral("({CON_PEDIDO_VENDA_ITENS_ESTRUTURA.Quantidade} - {CON_PEDIDO_VENDA_ITENS_ESTRUTURA.Quantidade_Entregue} - "
                           "{CON_PEDIDO_VENDA_ITENS_ESTRUTURA.Baixado_Manualmente})>0")),
        with("Mapa_ContasContabeis_Clientes", "Mapa_ContasContabeis_Clientes.rpt", live(QStringLiteral("PLANO_DE_CONTAS_MAPA"))),

        // The logged company's open sales orders, without dates.
        with("Pedido_Vendas_Status", "Pedido_Vendas_Status.rpt", openOrders),
        with("Pedido_Vendas_Atrasados_Grupo_Cliente", "Pedido_Vendas_Atrasados_Grupo_Cliente.rpt", openOrders),
        with("Pedido_Vendas_Atrasados_Grupo_Produto", "Pedido_Vendas_Atrasados_Grupo_Produto.rpt", openOrders),

        // Reports over a date range.
        with("Estoque_Movimentos_BETA_2", "Estoque_Movimentos_BETA_2.rpt",
            all({ range(QStringLiteral("ESTOQUE_MOVIMENTOS.DATA_LANCAMENTO")), live(QStringLiteral("ESTOQUE_DEPOSITOS")) })),
        with("NFes_Recebidas_IMPOSTOS", "NFes_Recebidas_IMPOSTOS.rpt", supplierInvoices),
        with("Produtos_Comprados_Ordenado_Produtos", "Produtos_Comprados_Ordenado_Produtos.rpt", supplierInvoices),
        with("Produtos_Comprados_Ordenado_Fornecedor", "Produtos_Comprados_Ordenado_Fornecedor.rpt", supplierInvoices),
        with("Produtos_Comprados_Ordenado_Acumulo_Compras", "Produtos_Comprados_Ordenado_Acumulo_Compras.rpt", supplierInvoices),
        with("Produtos_Comprados_Ordenado_CentroCusto", "Produtos_Comprados_Ordenado_CentroCusto.rpt", supplierInvoices),
        with("NFes_Recebidas_Agrupadas_Data_Entrada", "NFes_Recebidas_Agrupadas_Data_Entrada.rpt", receipts),
        with("NFes_Recebidas_Agrupadas_Data_Entrada_PedCompra", "NFes_Recebidas_Agrupadas_Data_Entrada_PedCompra.rpt", receipts),
        with("Pedido_Compras_Ordenados_FORNECEDOR", "Pedido_Compras_Ordenados_FORNECEDOR.rpt", purchaseLines),
        with("Pedido_Compras_Ordenados_PRODUTO", "Pedido_Compras_Ordenados_PRODUTO.rpt", purchaseLines),
        with("Requisicoes", "Requisicoes.rpt",
            all({ range(QStringLiteral("COMPRAS_REQUISICAO.DATA_CADASTRO")), companyOf(QStringLiteral("COMPRAS_REQUISICAO")),
                live(QStringLiteral("COMPRAS_REQUISICAO")) })),
        with("Movimentacao_Financeira", "Movimentacao_Financeira.rpt", movements,
            { QStringLiteral("Movimentacao_Financeira_PrazoMedio.rpt") }),
        with("Movimentacao_Financeira_Consolidado", "Movimentacao_Financeira_Consolidado.rpt", all({ dueRange, live(titles) }),
            { QStringLiteral("Movimentacao_Financeira_PrazoMedio.rpt") }),
        with("BI_Lucratividade", "BI_Lucratividade.rpt", movements),
        with("BI_Centro_Custo", "BI_CentroCusto.rpt", movements),
        with("Movimentacao_Financeira_Agrupado_Data_Vencimento", "Movimentacao_Financeira_Agrupado_Data_Vencimento.rpt", byDue),
        with("Movimentacao_Financeira_Agrupado_Data_CCusto", "Movimentacao_Financeira_Agrupado_CCUSTO.rpt", byDue),
        with("Movimentacao_Financeira_Agrupado_Data_CCusto_Consolidado", "Movimentacao_Financeira_Agrupado_CCUSTO_Consolidado.rpt",
            all({ dueRange, flagged, live(titles) })),
        with("Movimentacao_Financeira_Agrupado_Banco", "Movimentacao_Financeira_Agrupado_Banco.rpt", byBank),
        with("Movimentacao_Financeira_Atrasados", "Movimentacao_Financeira_Atrasados.rpt", byBank),
        with("Movimentacao_Financeira_Atrasados_Participante", "Movimentacao_Financeira_Atrasados_Participante.rpt", byBank),
        with("Movimentacao_Financeira_Agrupado_Participante", "Movimentacao_Financeira_Agrupado_Participante.rpt",
            all({ byBank, QStringLiteral("{C_PAGAR_RECEBER.CANCELADA}=False") })),
        with("Movimentacao_Financeira_Agrupado_Data_Lancamento", "Movimentacao_Financeira_Agrupado_Data_Lancamento.rpt", byEntry),
        with("Movimentacao_Financeira_Agrupado_Participante_Painel", "Movimentacao_Financeira_Agrupado_Participante_Painel.rpt", byEntry),
        with("Movimentacao_Financeira_Faturamento_Grupo_Mensal_X_Anual", "Movimentacao_Financeira_Faturamento_Grupo_Mensal_X_Anual.rpt",
            all({ entryRange, flagged, withBalance, companyOf(titles), live(titles) })),
        with("Movimentacao_Financeira_PorDataBaixa", "Movimentacao_Financeira_PorDataBaixa.rpt",
            all({ settleRange, companyOf(titles), live(titles), live(QStringLiteral("C_PAGAR_RECEBER_MOV")),
                QStringLiteral("{C_PAGAR_RECEBER_MOV.CANCELADA}=False") })),
        with("Movimentacao_Financeira_Agrupado_Participante_Baixas", "Movimentacao_Financeira_Agrupado_Participante_Baixas.rpt",
            bySettlement),
        with("Movimentacao_Financeira_Agrupado_Participante_Baixas_Parcial",
            "Movimentacao_Financeira_Agrupado_Participante_Baixas_Parcial.rpt", bySettlement),
        with("Fluxo_De_Caixa", "Movimentacao_Financeira_Fluxo_Caixa.rpt",
            all({ range(QStringLiteral("C_PAGAR_RECEBER_MOV_SALDOS.DATA_SALDO")),
                companyOf(QStringLiteral("C_PAGAR_RECEBER_MOV_SALDOS")) })),
        with("Faturamento_por_data_emissao", "Faturamento_Detalhado_Agrupado_Produto_Data.rpt", billing),
        with("Faturamento_por_cliente", "Faturamento_Detalhado_Agrupado_Cliente.rpt", billing),
        with("Faturamento_Detalhado_Agrupado_Produto", "Faturamento_Detalhado_Agrupado_Produto.rpt", billing),
        with("Indicador_Faturamento_Clientes_Atendidos_Qtde", "Indicador_Faturamento_Clientes_Atendidos_Qtde.rpt", billing),
        with("Faturamento_Detalhado_Agrupado_CFOP_Cliente", "Faturamento_Detalhado_Agrupado_CFOP_Cliente.rpt", billingAllCfop),
        with("Faturamento_Detalhado_Agrupado_CFOP_Cliente_IMPOSTOS", "Faturamento_Detalhado_Agrupado_CFOP_Cliente_IMPOSTOS.rpt",
            billingAllCfop),
        with("Faturamento_Detalhado_Agrupado_Produto_NFe", "Faturamento_Detalhado_Agrupado_Produto_NFe.rpt", billingAllCfop),
        with("Faturamento_Detalhado_Agrupado_Produto_Nfe_Canceladas", "Faturamento_Detalhado_Agrupado_Produto_Nfe_Canceladas.rpt",
            all({ issueRange, companyOf(invoices), QStringLiteral("{NOTA_FISCAL_SAIDA.CANCELADA}=True"), invoiceLines })),
        with("Faturamento_Geral", "Faturamento_Geral.rpt", billingAll),
        with("Faturamento_Geral_Por_PedidoCliente", "Faturamento_Geral_Por_PedidoCliente.rpt", billingAll),
        with("Pedido_Vendas_Faturados", "Pedido_Vendas_faturados.rpt",
            all({ QStringLiteral("{NOTA_FISCAL_SAIDA_ITENS.ID_PEDIDO_VENDA}>0"), billingAll })),
        with("Comissao", "Comissao.rpt", all({ issueRange, companyOf(invoices), notCancelled, revenue })),
        with("Margem_Contribuicao", "Margem_Contribuicao.rpt", all({ issueRange, notCancelled, invoiceLines, revenue }),
            { QStringLiteral("Margem_Contribuicao_Sub.rpt") }),
        with("Pedido_Vendas_Clientes", "Pedido_Vendas_Clientes.rpt", salesOrders),
        with("Pedido_Vendas_Produto", "Pedido_Vendas_Produto.rpt", salesOrders),
        with("Pedido_Vendas_Valor", "Pedido_Vendas_Valor.rpt", salesOrders),
        with("Romaneio_Producao_Expedicao", "Romaneio_Producao_Expedicao.rpt", salesOrders),
        with("Pedido_Vendas_Pesquisa_Pedido_Cliente", "Pedido_Vendas_Pesquisa_Pedido_Cliente.rpt", salesOrdersAll),
        with("BI_Vendas_Clientes", "BI_Vendas_Clientes.rpt", salesBi),
        with("BI_Vendas_Clientes_Valor", "BI_Vendas_Clientes_Valor.rpt", salesBi),
        with("Orcamento_Status", "Orcamento_Status.rpt", quotations),
        with("Orcamento_Status_Item", "Orcamento_Status_Item.rpt", quotations),
        with("Orcamento_Status_Vendedor", "Orcamento_Status_Vendedor.rpt", quotations),
        with("Orcamento_Status_Agrupado_Status", "Orcamento_Status_Agrupado_Status.rpt", quotations),
        with("Clientes_Sem_Orcamento", "Orcamento_ClientesSemCompras.rpt",
            QStringLiteral(
                "{CON_ORCAMENTOS_ENTIDADES_ULTIMO.QuantOrc}=0 OR {CON_ORCAMENTOS_ENTIDADES_ULTIMO.Data_Ult_Orcamento}<#<start date>#")),
        with("OP_LANCAMENTOS_PRODUTO", "OP_LANCAMENTOS_PRODUTO.rpt", postings),
        with("OP_LANCAMENTOS_DIA", "OP_LANCAMENTOS_DIA.rpt", postings),
        with("OP_LANCAMENTOS_PRODUTO_OPERADOR", "OP_LANCAMENTOS_PRODUTO_OPERADOR.rpt", postings),
        with("OP_LANCAMENTOS_PRODUTO_OPERADOR_SINTETICO", "OP_LANCAMENTOS_PRODUTO_OPERADOR_SINTETICO.rpt", postings),
        with("OP_LANCAMENTOS_PRODUTO_REFUGO_RESUMO", "OP_LANCAMENTOS_PRODUTO_REFUGO_RESUMO.rpt", postings),
        with("Cadastro_Maquinas_Paradas", "Cadastro_Maquinas_Paradas.rpt",
            range(QStringLiteral("MAQUINAS_EQUIPAMENTOS_MANUTENCAO.DATA_PARADA"))),
        with("Vales_Por_Cliente_Mes_Produto", "Vales_Agrupado_Cliente_Mes.rpt", vouchers),
        with("Vales_Por_Cliente_Produto", "Vales_Agrupado_Cliente_Produto.rpt", vouchers),
        with("Vales_Agrupado_Cidade_Produto", "Vales_Agrupado_Cidade_Produto.rpt", vouchers),
        with("Vales_Por_Produto", "Vales_Agrupado_Produto_Cliente.rpt", vouchers),
        with("Vales_Lista_Corrida_NumVale", "Vales_Lista_Corrida_NumVale.rpt", vouchers),

        // Reports of one record, chosen by the record identifier.
        with("FichaTecnicaItem", "Ficha_Tecnica_Produto.rpt", item,
            { QStringLiteral("Ficha_Tecnica_Produto_Estrutura.rpt"), QStringLiteral("Ficha_Tecnica_Produto_Roteiro_Etapas.rpt") }),
        with("FichaTecnicaItemProcesso", "Ficha_Tecnica_Produto_Folha_Processo.rpt", item,
            { QStringLiteral("Ficha_Tecnica_Produto_Estrutura.rpt"),
                QStringLiteral("Ficha_Tecnica_Produto_Roteiro_Etapas_Folha_Processo.rpt"),
                QStringLiteral("Ficha_Tecnica_Produto_Folha.rpt") }),
        with("Ficha_Tecnica_Estrutura_Valorizado", "Ficha_Tecnica_Produto_Valorizado.rpt", item,
            { QStringLiteral("Ficha_Tecnica_Produto_Estrutura_Valorizada.rpt") }),
        whenAbove0(
            "Etiqueta_Estoque", "Etiqueta_Estoque.rpt", all({ item, live(QStringLiteral("ITEM")) }), {}, live(QStringLiteral("ITEM"))),
        whenAbove0("OF", "Ficha_Tecnica_Produto_Folha_Processo_OF.rpt", productionOrder, structure),
        whenAbove0("OF_SR", "Ficha_Tecnica_Produto_Folha_Processo_OF_SemRoteiro.rpt", productionOrder),
        whenAbove0("OF_BORRACHA", "Ficha_Tecnica_Produto_Folha_Processo_OF_Borracha.rpt", productionOrder),
        whenAbove0("OF_INSPECAO", "Ficha_Tecnica_Produto_Folha_Processo_OF_SemRoteiro_Insp.rpt", productionOrder),
        whenAbove0("FichaTecnica_Reacao_Prensa", "FTP_Reacao_Prensa.rpt", sheet),
        whenAbove0("FichaTecnica_Reacao_Injetora", "FTP_Reacao_Injetora.rpt", sheet),
        whenAbove0("FichaTecnica_Revisao", "FTP_Revisao.rpt", sheet),
        whenAbove0("FichaTecnicaCompostos", "FichaTecnicaCompostos.rpt", sheet),
        whenAbove0("VALES", "Vale.rpt", QStringLiteral("{VALES.ID_VALE}=<record identifier>"),
            { QStringLiteral("Vale_Sub_Novo.rpt"), QStringLiteral("Vale_Sub_Novo_1.rpt") }),

        // Reports of one record, chosen by the document identifier.
        with("Orcamento", "Orcamento.rpt", QStringLiteral("{ORCAMENTO.ID_ORCAMENTO}=<document identifier>")),
        with("OrcamentoSimples", "Orcamento_Simples.rpt", quotationDocument),
        with("Orcamento_Gerencial", "Orcamento_Gerencial.rpt", quotationDocument),
        with("PedidoOrcamento", "Pedido_do_Orcamento.rpt", quotationDocument),
        with("Dash_Cliente_Vendas", "Dash_Cliente_Vendas.rpt", QStringLiteral("{ENTIDADE.ID_ENTIDADE}=<document identifier>"),
            { QStringLiteral("Dash_ClientePedido_Vendas_Clientes.rpt") }),
        with("Pedido_Compras", "Pedido_Compras_New.rpt", purchaseOrder),
        with("Pedido_Compras_Interno", "Pedido_Compras_New_Interno.rpt", purchaseOrder),
        with("Certificado_Qualidade", "Certificado_Qualidade.rpt",
            QStringLiteral("{CERTIFICADO_MATERIAL.EXCLUIDO}=False AND {CERTIFICADO_MATERIAL_ITENS.EXCLUIDO}=False AND "
                           "{CERTIFICADO_MATERIAL.ID_CERTIFICADO}=<document identifier>")),

        // Report of a list of records.
        with("Itens_Cotacao", "Itens_Cotacao.rpt",
            QStringLiteral("{COMPRAS_REQUISICAO.ID_REQUISICAO} in [<identifier list>] AND {COMPRAS_REQUISICAO.ID_EMPRESA}=<company>")),
    };
}

} // namespace

// Decided from the key, not from the formula or the file name, and with case counting. The three
// entries it matches are built without a company clause. The two have to be kept in step by hand:
// a new report over all companies needs a key ending in "_Consolidado" or a test of its own here.
bool ReportEntry::spansCompanies() const
{
    return key.endsWith(QLatin1String("_Consolidado")) || key == QLatin1String("Margem_Contribuicao");
}

const std::vector<ReportEntry>& ReportCatalogue::entries()
{
    // Built on the first call and constant afterwards, so pointers to its elements stay valid
    // until the program ends.
    static const std::vector<ReportEntry> table = build();
    return table;
}

const ReportEntry* ReportCatalogue::find(const QString& key)
{
    // Calling entries() in here forces the table to exist before the index points into it. The
    // loop must take each entry by reference, because the address of a copy would dangle. insert
    // replaces an earlier value, so of two entries with the same key the later one would be found.
    static const QHash<QString, const ReportEntry*> index = [] {
        QHash<QString, const ReportEntry*> byKey;
        for (const ReportEntry& e : entries())
            byKey.insert(e.key, &e);
        return byKey;
    }();
    // An unknown key gives null, and so does one that differs only in case; callers must test the
    // result before using it.
    return index.value(key, nullptr);
}

// Month comes first: 5 March 2024 gives "03/05/2024". An invalid date gives "12/30/1899", which as
// a start date leaves practically no lower bound, but as an end date shuts out everything after
// that day.
QString ReportCatalogue::formulaDate(const QDate& date)
{
    // An empty date is the old system's day zero.
    return (date.isValid() ? date : QDate(1899, 12, 30)).toString(QStringLiteral("MM/dd/yyyy"));
}

QString ReportCatalogue::formulaNumber(double value)
{
    // Converted to an integer before printing because QString::number on a double keeps six
    // significant digits: 1234567 would come out as "1.23457e+06". llround rounds halves away from
    // zero, so 12.5 gives "13".
    return QString::number(static_cast<qint64>(std::llround(value)));
}

// Chooses the template by the entry's rule, then fills it in. No value means no formula is to be
// set, which callers must keep apart from a formula text.
std::optional<QString> ReportCatalogue::formula(const ReportEntry& entry, const desk::ReportRequest& request, qint64 company)
{
    QString text;
    switch (entry.rule) {
    case FormulaRule::None:
        return std::nullopt;
    case FormulaRule::Always:
        text = entry.formula;
        break;
    // With record identifier 12, Etiqueta_Estoque gives "{ITEM.ID_ITEM}=12 AND
    // {ITEM.EXCLUIDO}=False"; with 0 it falls back to "{ITEM.EXCLUIDO}=False", which selects all
    // undeleted items. OF has no fallback, so with 0 it runs without a formula.
    case FormulaRule::WhenRecordAbove0:
        if (request.recordId > 0)
            text = entry.formula;
        else if (entry.otherwise.isEmpty())
            return std::nullopt;
        else
            text = entry.otherwise;
        break;
    }
    // The text is a copy, so the catalogue's template keeps its placeholders for the next run. A
    // replacement does nothing where its placeholder is absent, which lets one sequence serve all
    // the entries.
    text.replace(QLatin1String("<flagged titles>"),
        request.payables ? QStringLiteral("{C_PAGAR_RECEBER.C_PAGAR}=True") : QStringLiteral("{C_PAGAR_RECEBER.C_RECEBER}=True"));
    text.replace(QLatin1String("<start date>"), formulaDate(request.startDate));
    text.replace(QLatin1String("<end date>"), formulaDate(request.endDate));
    text.replace(QLatin1String("<company>"), QString::number(company));
    text.replace(QLatin1String("<record identifier>"), formulaNumber(request.recordId));
    text.replace(QLatin1String("<document identifier>"), formulaNumber(request.documentId));
    // The list is checked only when the template uses it, so leftover text in request.identifiers
    // cannot make another report throw.
    if (text.contains(QLatin1String("<identifier list>"))) {
        const std::optional<QString> identifiers = identifierList(request.identifiers);
        if (!identifiers) {
            // Keeps the message short: 80 characters are shown whole, while a longer text is cut
            // to its first 80 and followed by "...".
            const QString shown
                = request.identifiers.size() > 80 ? request.identifiers.left(80) + QStringLiteral("...") : request.identifiers;
            throw std::invalid_argument(QStringLiteral("A lista de identificadores \"%1\" não é válida: são aceitos apenas números "
                                                       "inteiros separados por vírgulas.")
                                            .arg(shown)
                                            .toStdString());
        }
        // The list rebuilt by identifierList goes in, not the user's text. For "7, 12" and company
        // 3, Itens_Cotacao gives "{COMPRAS_REQUISICAO.ID_REQUISICAO} in [7,12] AND
        // {COMPRAS_REQUISICAO.ID_EMPRESA}=3".
        text.replace(QLatin1String("<identifier list>"), *identifiers);
    }
    return text;
}

// Checks and rewrites the list part by part; a single bad part rejects the whole list instead of
// being skipped, so a report never runs on fewer records than were asked for. Order and duplicates
// are kept.
std::optional<QString> ReportCatalogue::identifierList(const QString& text)
{
    QStringList numbers;
    // split keeps empty parts, so "1,,2", a trailing comma and an empty text each yield an empty
    // part and are refused below.
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QString digits = part.trimmed();
        // The empty test is needed because all_of is true for an empty range. Comparing with '0'
        // to '9' refuses signs, decimal points, inner spaces and the digits of other scripts, so
        // "-5" and "1 2" both fail.
        if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        bool ok = false;
        // Digits alone can still be too large: anything above 9223372036854775807 clears ok and
        // rejects the list.
        const qint64 value = digits.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        // Written back from the parsed number, so leading zeros go: "007" becomes "7".
        numbers << QString::number(value);
    }
    return numbers.join(QLatin1Char(','));
}

} // namespace shell
