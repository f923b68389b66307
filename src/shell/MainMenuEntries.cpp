/*
 * Holds the main menu as one constant list and answers two lookups on it: an entry by its name,
 * and the module title an entry belongs to. The rows form a tree without nesting, as each names
 * its parent by text. Small constexpr helpers build a row of one kind, and wrappers then change a
 * single flag on it. findMainMenuEntry goes through an index built on its first call, and
 * moduleTitleOf climbs from parent to parent with its help. The list never changes at run time, so
 * pointers into it stay valid while the program runs.
 */
#include "shell/MainMenuEntries.h"

#include <QHash>

#include <array>

namespace shell {

namespace {

// The four entries that look like dividing lines are ordinary entries: 35 hyphens.
constexpr const char* kLine = "-----------------------------------";

// Keeps the text given as `right` in `target`, so the meaning of `target` depends on the row's
// kind: a right here, elsewhere a window, a report key or a routine. The parent is empty, as a
// title is where moduleTitleOf stops climbing. Children repeat the title's `name`, not its
// caption: they say "CadastroS", never "Gestão de Cadastros".
constexpr MainMenuEntry title(const char* name, const char* caption, const char* right)
{
    // C++ wants these members named in the order the struct declares them. Those left out take
    // their defaults, so the helpers need not list every flag.
    return {.name = name, .caption = caption, .parent = "", .kind = MenuKind::ModuleTitle, .target = right};
}

// Groups other entries and gets no target or action of its own. Children find it by `name`, so
// renaming a submenu means changing the parent text of each child too; a child left with the old
// text would lose its way to the module title. Submenus can nest: "contasareceber" hangs below
// "relatoriosfinanceiros", which hangs below "GestaoFinanceira".
constexpr MainMenuEntry sub(const char* name, const char* caption, const char* parent)
{
    return {.name = name, .caption = caption, .parent = parent, .kind = MenuKind::Submenu};
}

// The window is plain text in `target`, so a misspelt one still compiles. Nor does the caption
// have to tell what the row opens: "linha1" shows a row of hyphens and carries
// "Form_RASTREIO_MANUTENCAO".
constexpr MainMenuEntry win(const char* name, const char* caption, const char* parent, const char* window)
{
    return {.name = name, .caption = caption, .parent = parent, .kind = MenuKind::Window, .target = window};
}

// A key may appear in more than one row: "produtosvendidos" among the sales reports and
// "faturamentoporproduto" among the invoicing ones both hold
// "Faturamento_Detalhado_Agrupado_Produto". The key therefore tells which report is meant but not
// which entry was chosen; only `name` does that.
constexpr MainMenuEntry rep(const char* name, const char* caption, const char* parent, const char* key)
{
    return {.name = name, .caption = caption, .parent = parent, .kind = MenuKind::Report, .target = key};
}

// Reports on payable titles ("Contas a Pagar").
constexpr MainMenuEntry pay(const char* name, const char* caption, const char* key)
{
    // The parent is fixed, so each row built here sits in the submenu "ContasPagar". Several keys
    // are shared with the receivables: "receberbanco" and "pagarbanco" both carry
    // "Movimentacao_Financeira_Agrupado_Banco", and `payables` is the field that tells the two
    // requests apart. A payable row built with rep() alone would lose that difference.
    MainMenuEntry e = rep(name, caption, "ContasPagar", key);
    e.payables = true;
    return e;
}

// `export` is a C++ keyword, which rules it out as the name of this helper. The routine is stored
// as text, as windows and report keys are, so its spelling is not checked when compiling.
constexpr MainMenuEntry exportEntry(const char* name, const char* caption, const char* parent, const char* routine)
{
    return {.name = name, .caption = caption, .parent = parent, .kind = MenuKind::Export, .target = routine};
}

// Gives neither a target nor an action. The kind alone does not clear `enabled`: "linha4" and the
// rows below "gestaopessoal", such as "epis", are built without off(), while
// "relatoriostatuscotacoes" is wrapped in it.
constexpr MainMenuEntry none(const char* name, const char* caption, const char* parent)
{
    return {.name = name, .caption = caption, .parent = parent, .kind = MenuKind::NoAction};
}

// The command is a MenuAction value and not text, so a misspelt one fails to compile. `target`
// keeps its default here, which is why code handling a row has to look at `kind` before it picks
// `target` or `action`.
constexpr MainMenuEntry act(const char* name, const char* caption, const char* parent, MenuAction action)
{
    return {.name = name, .caption = caption, .parent = parent, .kind = MenuKind::Action, .action = action};
}

// Takes the row by value and returns the changed copy, so wrappers nest in any order, each
// touching one flag. The flag lands on this row alone: "listapreços" is off, but its children
// "listapreçoscliente" and "listaprecosproduto" are built without off(). Whether an entry can be
// reached is therefore a question about its parents as well as itself.
constexpr MainMenuEntry off(MainMenuEntry e)
{
    e.enabled = false;
    return e;
}

// Leaves `enabled` as it was; the row that uses this, "relatoriostatusdospedidos", is wrapped in
// off() as well to clear both. A hidden row stays in the list, so mainMenuEntries() still includes
// it and findMainMenuEntry still finds it.
constexpr MainMenuEntry hidden(MainMenuEntry e)
{
    e.visible = false;
    return e;
}

// Only marks the row; who the user is gets no look here. In the submenu "cad_user_e_mapeamento"
// both entries are marked and the submenu itself is not, so the flag has to be read on each entry
// and cannot be taken from its parent.
constexpr MainMenuEntry master(MainMenuEntry e)
{
    e.masterOnly = true;
    return e;
}

// std::to_array counts the rows, so a new one needs no size kept in step. Being constexpr, the
// array is complete before any code runs, and each helper used in it has to be constexpr too. A
// new row needs a `name` of its own, because the lookup returns only the first of a name, and a
// parent text that is either empty or equal, letter for letter, to the name of another row. No
// check enforces this: a wrong parent compiles and shows only as an entry without a module title.
constexpr auto kEntries = std::to_array<MainMenuEntry>({
    // Registers
    title("CadastroS", "Gestão de Cadastros", "Gestao_Cadastros"),
    win("participantes", "Participantes", "CadastroS", "Form_ENTIDADE"),
    win("CotacaoCambial", "Cotação Cambial", "CadastroS", "Form_CotacaoCambial"),
    win("Bancos", "Bancos para Mov.Financeira", "CadastroS", "Form_Bancos"),
    win("tracker", "Tracker ID", "CadastroS", "Form_TrackerID"),
    win("linha1", kLine, "CadastroS", "Form_RASTREIO_MANUTENCAO"),
    win("UnidadeMedida", "Unidade de Medida", "CadastroS", "Form_UnidadeMedida"),
    win("operacoesproducao", "Operações de Produção", "CadastroS", "Form_Operacoes"),
    win("motivorefugo", "Motivo de Refugo", "CadastroS", "Form_MotivoRefugo"),
    win("produto", "Produtos e Ficha Técnica", "CadastroS", "form_ITEM"),
    win("linha2", kLine, "CadastroS", "Form_Pelmora"),
    win("NCM", "NCM", "CadastroS", "Form_NCM"),
    win("CFOP", "CFOP", "CadastroS", "Form_CFOP"),
    win("PlanoContas", "Plano de Contas - Integração Contábil", "CadastroS", "Form_PlanoContas"),
    win("mnu_Mapa_Contas_Contabeis", "Mapa de Contas", "CadastroS", "Form_Mapa_CContabil"),
    win("NaturezaOperacao", "Natureza de Operação", "CadastroS", "Form_NaturezaOperacao"),
    win("AliquotasEstado", "Aliquotas por Estado", "CadastroS", "Form_AliquotasEstado"),
    win("ExcecoesEstados", "Exceções por Estados", "CadastroS", "Form_Excecao_NCM"),
    win("Simulacao_Aliquotas", "Simulação de Alíquotas", "CadastroS", "Form_Aliquotas_Simulacao"),
    win("TermosFiscais", "Termos e Observações", "CadastroS", "Form_TermoFiscal"),
    win("FormaPagamento", "Forma de Pagamento", "CadastroS", "Form_FormaPagamento"),
    win("CentroCusto", "Centro de Custo", "CadastroS", "Form_CentroCusto"),
    win("linha3", kLine, "CadastroS", "Form_PlanoContas_PESQUISA"),
    win("depositos", "Depósitos para Estoque", "CadastroS", "Form_Depositos"),
    none("linha4", kLine, "CadastroS"),
    win("cad_Feriados", "Feriados", "CadastroS", "Form_Feriados"),
    master(act("Plano_Fundo", "Plano de Fundo", "CadastroS", MenuAction::BackgroundPicture)),
    sub("cad_user_e_mapeamento", "Usuários", "CadastroS"),
    master(win("Usuarios", "Usuários e Acessos", "cad_user_e_mapeamento", "form_Usuarios")),
    master(win("mapeamento_user", "Mapeamento de Usuário", "cad_user_e_mapeamento", "Form_Uusarios_Empresas")),
    sub("multigrupos", "Multi Empresa e Grupos", "CadastroS"),
    win("empresas", "Cadastro de Multi Empresa", "multigrupos", "Form_EMPRESAS"),
    win("grupoempresarial", "Cadastro de Grupo Empresarial", "multigrupos", "Form_GrupoEmpresarial"),
    win("empresasnogrupo", "Cadastro de Empresas no Grupo", "multigrupos", "Form_Grupo_Empresas"),
    sub("relatorios", "Relatórios", "CadastroS"),
    rep("relatorioparticipantes", "Participantes Completo", "relatorios", "Participantes"),
    rep("ParticipantesPorCidade", "Participantes Agrupados Por Estado", "relatorios", "Entidades_Ordenado_Cidade"),
    rep("relatoriocotacaocambial", "Cotação Cambial", "relatorios", "Cotacao_Cambial"),
    rep("relatoriocentrodecusto", "Centro de Custo", "relatorios", "Centro_de_Custo"),
    rep("relatorioformadepagamento", "Forma de Pagamento", "relatorios", "Formas_de_Pagamento"),
    rep("relatoriotermosfiscais", "Termos Fiscais", "relatorios", "Termos_Fiscais"),
    rep("relatoriocadastrodeprodutos", "Cadastro de Produtos", "relatorios", "Cadastro_de_Produtos"),

    // Receipt of supplier invoices
    title("recebimento", "NFe Recebimento", "Gestao_Recebimento_Nota"),
    win("LancarNFe", "Lançar NFe Recebimento", "recebimento", "Form_RecebimentoMaterial"),
    sub("relatoriosRecebimento", "Relatórios", "recebimento"),
    rep("relatorioprodutoscompradosprodutos", "Produtos Comprados - Ordenado por Produto", "relatoriosRecebimento",
        "Produtos_Comprados_Ordenado_Produtos"),
    rep("relatorioprodutoscompradorfornecedor", "Produtos Comprados - Ordenado por Fornecedor", "relatoriosRecebimento",
        "Produtos_Comprados_Ordenado_Fornecedor"),
    rep("relatorioprodutoscompradorvalor", "Produtos Comprados - Ordenado por Acumulo de Compras", "relatoriosRecebimento",
        "Produtos_Comprados_Ordenado_Acumulo_Compras"),
    rep("relatorioprodutoscentrocusto", "Produtos Comprados - Ordenado por Centro de Custo", "relatoriosRecebimento",
        "Produtos_Comprados_Ordenado_CentroCusto"),
    rep("ImpostosNFeRecebidas", "Apuração Impostos NFes Recebidas", "relatoriosRecebimento", "NFes_Recebidas_IMPOSTOS"),
    rep("nf_entrada_agrupada_data_entrada", "Notas Recebidas - Agrupada por Data de Entrada", "relatoriosRecebimento",
        "NFes_Recebidas_Agrupadas_Data_Entrada"),
    rep("nf_entrada_agrupada_data_entrada_ped_compra", "Notas Recebidas - Agrupada por Data de Entrada (Pedido Compra)",
        "relatoriosRecebimento", "NFes_Recebidas_Agrupadas_Data_Entrada_PedCompra"),

    // Stock
    title("Gestao_Estoque", "Estoques", "Gestao_Estoque"),
    win("movimentacaoestoque", "Estoque", "Gestao_Estoque", "Form_Estoque"),
    win("movimentacaodepositos", "Movimentação de Depósitos", "Gestao_Estoque", "Form_EstoqueMovimentacaoDepositos"),
    sub("rel_depositos", "Relatórios", "Gestao_Estoque"),
    rep("estoque_diario", "Saldo Estoque - Diário (BETA)", "rel_depositos", "Estoque_Movimentos_BETA_2"),
    rep("saldos_depositos", "Saldos de Depósitos - Agrupado por Item", "rel_depositos", "Saldo_Depositos"),
    rep("saldos_depositos_depositos", "Saldos de Depósitos - Agrupado por Depósito", "rel_depositos",
        "Saldo_Depositos_Depositos"),
    rep("rel_Saldos_Depositos_Deposito_Val", "Saldos de Depósitos - Agrupado por Depósito (Valorizado)", "rel_depositos",
        "Saldo_Depositos_Depositos_Valorizado"),
    rep("saldos_depositos_valorizado", "Saldos de Depósitos - Valorizado Serviços Terceiro", "rel_depositos",
        "Saldo_Depositos_Valorizado_Servicos"),
    sub("necessidadeestoque", "Necessidade de Estoque", "rel_depositos"),
    rep("necessidadeProduto", "Agrupado por Produto/Artefato", "necessidadeestoque", "Necessidade_Estoques_MRP_PRODUTO"),
    rep("necessidadeMP", "Agrupado por Matéria Prima", "necessidadeestoque", "Necessidade_Estoques_MRP_MATERIAPRIMA"),

    // Purchasing
    title("gestaodecompras", "Compras", "Gestao_Compras"),
    win("RequisicaoCompras", "Requisição", "gestaodecompras", "form_Requisicao"),
    win("CotacaoPrecos", "Cotação de Preços", "gestaodecompras", "Form_Cotacao"),
    win("PedidosCompra", "Pedidos de Compra", "gestaodecompras", "Form_PedidoCompras"),
    sub("relatorioscompras", "Relatórios", "gestaodecompras"),
    rep("relatoriostatusrequisicao", "Status das Requisições", "relatorioscompras", "Requisicoes"),
    off(none("relatoriostatuscotacoes", "Status das Cotações", "relatorioscompras")),
    rep("PedidosFornecedor", "Pedidos Ordenados por Fornecedor", "relatorioscompras", "Pedido_Compras_Ordenados_FORNECEDOR"),
    rep("PedidoProduto", "Pedidos Ordenados por Produto", "relatorioscompras", "Pedido_Compras_Ordenados_PRODUTO"),
    hidden(off(none("relatoriostatusdospedidos", "Status dos Pedidos", "relatorioscompras"))),

    // Sales
    title("gestaodevendas", "Vendas", "Gestao_Vendas"),
    win("formacaoprecosvenda", "Formação Preços de Venda", "gestaodevendas", "Form_Formacao_Preco"),
    win("listaprecos", "Lista de Preços", "gestaodevendas", "Form_ListaPrecos"),
    win("FollowUp", "FollowUp", "gestaodevendas", "Form_FollowUp"),
    win("orcamentos", "Orçamentos", "gestaodevendas", "Form_Orcamento"),
    win("pedidosvenda", "Pedidos de Venda", "gestaodevendas", "Form_PedidoVendas"),
    win("vales", "Vales", "gestaodevendas", "Form_VALES"),
    sub("relatoriosvendas", "Relatórios", "gestaodevendas"),
    rep("produtosvendidos", "Produtos Vendidos", "relatoriosvendas", "Faturamento_Detalhado_Agrupado_Produto"),
    rep("relatoriocomissões", "Comissões", "relatoriosvendas", "Comissao"),
    off(sub("listapreços", "Lista de Preços", "relatoriosvendas")),
    rep("listapreçoscliente", "Agrupado por Cliente", "listapreços", "Lista_Precos_Cliente"),
    rep("listaprecosproduto", "Agrupado por Produto", "listapreços", "Lista_Precos_Produto"),
    sub("pedidosemcarteira", "Pedidos em Carteira", "relatoriosvendas"),
    rep("PedidosStatus", "Status dos Pedidos", "pedidosemcarteira", "Pedido_Vendas_Status"),
    rep("pedidoscarteiracliente", "Agrupado por Cliente", "pedidosemcarteira", "Pedido_Vendas_Clientes"),
    rep("pedidoscarteiraproduto", "Agrupado por Produto", "pedidosemcarteira", "Pedido_Vendas_Produto"),
    rep("pedidoscarteiravalor", "Representatividade por Cliente", "pedidosemcarteira", "Pedido_Vendas_Valor"),
    rep("PedidosPedidoCliente", "Agrupado por Número do Pedido do Cliente", "pedidosemcarteira",
        "Pedido_Vendas_Pesquisa_Pedido_Cliente"),
    off(rep("clientesatendidos", "Clientes Atendidos", "pedidosemcarteira", "Pedido_Vendas_Clientes_Atendidos")),
    off(rep("saldoentregarProduto", "Não Faturados / Atrasados Agrupado por Produto", "pedidosemcarteira",
            "Pedido_Vendas_Atrasados_Grupo_Produto")),
    off(rep("naofaturadosatrasadoscliente", "Não Faturados / Atrasados Agrupado por Cliente", "pedidosemcarteira",
            "Pedido_Vendas_Atrasados_Grupo_Cliente")),
    off(rep("pedidosfaturadosnfe", "Pedidos Faturados por Nota Fiscal", "pedidosemcarteira", "Pedido_Vendas_Faturados")),
    rep("listaprodutos", "Saldo dos Pedidos a Faturar", "pedidosemcarteira", "Romaneio_Producao_Expedicao"),
    sub("orcamento", "Orçamentos", "relatoriosvendas"),
    rep("follow", "•• Follow_Up", "orcamento", "Follow_Up"),
    rep("statusorcamento", "Orçamentos - Ordenado Por Cliente", "orcamento", "Orcamento_Status"),
    rep("Status_OR_Item", "Status dos Orçamentos - Agrupado Por Item", "orcamento", "Orcamento_Status_Item"),
    rep("orcamentovendedor", "Status dos Orçamentos - Agrupado por Vendedor", "orcamento", "Orcamento_Status_Vendedor"),
    rep("orcamentosstatus", "•• Status dos Orçamentos - Agrupado por STATUS", "orcamento", "Orcamento_Status_Agrupado_Status"),
    rep("mnu_rel_Clientes_Sem_Orcamentos", "Clientes s/ Orçamentos", "orcamento", "Clientes_Sem_Orcamento"),
    sub("relatoriovales", "Vales", "relatoriosvendas"),
    rep("vales_cliente_mes_produto", "Vales - Por Cliente / Mês / Produto", "relatoriovales", "Vales_Por_Cliente_Mes_Produto"),
    rep("vales_cliente_produto", "Vales - Por Cliente / Produto", "relatoriovales", "Vales_Por_Cliente_Produto"),
    rep("valespocidade", "Vales - Por Cidade / Produto", "relatoriovales", "Vales_Agrupado_Cidade_Produto"),
    rep("valesproduto", "Vales - Por Produto", "relatoriovales", "Vales_Por_Produto"),
    rep("vales_emitidos_listaCorrida", "Vales - Emitidos", "relatoriovales", "Vales_Lista_Corrida_NumVale"),

    // Invoicing
    title("faturamentoNFe", "Faturamento", "Gestao_Faturamento"),
    win("parametrizacaonfe", "Modelos de Cabeçalho (NF-e)", "faturamentoNFe", "Form_ParametrizaNFe"),
    win("nf_saidas_emitidas", "Consulta Notas Emitidas", "faturamentoNFe", "Form_Consulta_NFe"),
    win("nfe", "Faturamento (NF-e)", "faturamentoNFe", "Form_FATURAMENTO"),
    win("mnu_Certificados_Qualidade", "Certificados", "faturamentoNFe", "Form_Certificado_Qualidade"),
    sub("relatotiosfaturamento", "Relatórios", "faturamentoNFe"),
    rep("total_nfe", "NFes Emitidas", "relatotiosfaturamento", "Faturamento_Detalhado_Agrupado_Produto_NFe"),
    rep("relatorionfescanceladas", "NFes Canceladas", "relatotiosfaturamento",
        "Faturamento_Detalhado_Agrupado_Produto_Nfe_Canceladas"),
    rep("Nfe_emitidas_Grupo_Pedido_Cliente", "NFes Agrupado por Pedido do Cliente", "relatotiosfaturamento",
        "Faturamento_Geral_Por_PedidoCliente"),
    rep("faturamentocliente", "NFes Agrupado por Cliente", "relatotiosfaturamento", "Faturamento_por_cliente"),
    rep("faturamentoporproduto", "NFes Agrupado por Produto", "relatotiosfaturamento",
        "Faturamento_Detalhado_Agrupado_Produto"),
    rep("faturamentopordata", "NFes Agrupado por Data de Emissão", "relatotiosfaturamento", "Faturamento_por_data_emissao"),
    rep("faturamentoCFOP", "NFes Agrupado por CFOP", "relatotiosfaturamento", "Faturamento_Detalhado_Agrupado_CFOP_Cliente"),

    // Finance
    title("GestaoFinanceira", "Financeiro", "Gestao_Financeira"),
    win("finaneiro", "Contas a Pagar e Receber", "GestaoFinanceira", "Form_Financeiro"),
    win("mnu_Fluxo_Caixa_Movimentos", "Fluxo de Caixa - Movimentos", "GestaoFinanceira", "Form_Financeiro_Fluxo"),
    win("emissaoboleto", "Emissão de Boletos", "GestaoFinanceira", "Form_EmissaoBoleto"),
    sub("relatoriosfinanceiros", "Relatórios", "GestaoFinanceira"),
    rep("movimentofinanceiro", "Mov. Finan. (por Dt. Vencimento)", "relatoriosfinanceiros", "Movimentacao_Financeira"),
    rep("movfinaconsolidado", "Mov.Finan.Consolidado (por Dt. Vencimento)", "relatoriosfinanceiros",
        "Movimentacao_Financeira_Consolidado"),
    off(rep("Mnu_Rel_Mov_Finan_Baixa", "Mov. Finan. (por Dt. Baixa)", "relatoriosfinanceiros",
            "Movimentacao_Financeira_PorDataBaixa")),
    sub("contasareceber", "Contas a Receber", "relatoriosfinanceiros"),
    rep("recebervencimento", "Agrupado por Data de Vencimento", "contasareceber",
        "Movimentacao_Financeira_Agrupado_Data_Vencimento"),
    rep("receberlancamento", "Agrupado por Data de Lançamento", "contasareceber",
        "Movimentacao_Financeira_Agrupado_Data_Lancamento"),
    rep("sinteticoCliente", "•• Sintético por Cliente (Dt. Lançamento)", "contasareceber",
        "Movimentacao_Financeira_Agrupado_Participante_Painel"),
    rep("recebercliente", "Agrupado por Cliente", "contasareceber", "Movimentacao_Financeira_Agrupado_Participante"),
    rep("ContasReceberBaixas", "Agrupado por Cliente - Baixas", "contasareceber",
        "Movimentacao_Financeira_Agrupado_Participante_Baixas"),
    rep("ContasReceberBaixas_Parcial", "Agrupado por Cliente - Baixas (Parc.)", "contasareceber",
        "Movimentacao_Financeira_Agrupado_Participante_Baixas_Parcial"),
    rep("receberbanco", "Agrupado por Banco", "contasareceber", "Movimentacao_Financeira_Agrupado_Banco"),
    rep("recebercentrodecusto", "Agrupado por Centro de Custo", "contasareceber", "Movimentacao_Financeira_Agrupado_Data_CCusto"),
    rep("receberatrasado", "Atrasado Agrupado por Vencimento", "contasareceber", "Movimentacao_Financeira_Atrasados"),
    rep("TitulosAtrasoCliente", "Atrasado Agrupado por Cliente", "contasareceber",
        "Movimentacao_Financeira_Atrasados_Participante"),
    sub("ContasPagar", "Contas a Pagar", "relatoriosfinanceiros"),
    pay("pagarvencimento", "Agrupado por Data de Vencimento", "Movimentacao_Financeira_Agrupado_Data_Vencimento"),
    pay("pagarlançamento", "Agrupado por Data de Lançamento", "Movimentacao_Financeira_Agrupado_Data_Lancamento"),
    pay("pagarfornecedor", "Agrupado por Fornecedor", "Movimentacao_Financeira_Agrupado_Participante"),
    pay("ContasPagarBaixas", "Agrupado por Fornecedor - Baixas", "Movimentacao_Financeira_Agrupado_Participante_Baixas"),
    pay("ContasPagarBaixas_Parcial", "Agrupado por Fornecedor - Baixas (Parc.)",
        "Movimentacao_Financeira_Agrupado_Participante_Baixas_Parcial"),
    pay("pagarbanco", "Agrupado por Banco", "Movimentacao_Financeira_Agrupado_Banco"),
    pay("pagarcentrodecusto", "Agrupado por Centro de Custo", "Movimentacao_Financeira_Agrupado_Data_CCusto"),
    pay("centodecustoconsolidado", "Agrupado por Centro de Custo Consolidado",
        "Movimentacao_Financeira_Agrupado_Data_CCusto_Consolidado"),
    pay("pagaratrasodo", "Atrasado Agrupado por Vencimento", "Movimentacao_Financeira_Atrasados"),
    pay("ApagarAtrasadoFornecedor", "Atrasado Agrupado por Fornecedor", "Movimentacao_Financeira_Atrasados_Participante"),

    // Service orders: a window without behaviour, out of reach
    off(win("os", "OS", "", "Form_OS")),

    // Production planning
    title("GestaoPlanejamento", "P.P.C.P.", "Gestao_PPCP"),
    win("PlanejamentoProducao", "Planejamento de Produção", "GestaoPlanejamento", "Form_PCP"),
    win("OrdensFabricacao", "Ordens de Produção", "GestaoPlanejamento", "Form_OF"),
    win("Maquinas", "Maquinas e Manutenções", "GestaoPlanejamento", "Form_MaquinasEquipamentos"),
    sub("relatoriospcp", "Relatórios", "GestaoPlanejamento"),
    off(rep("MRP", "Necessidade de Produtos - MRP", "relatoriospcp", "Pedido_Vendas_Produto_MRP")),
    off(none("disponibilidademaquina", "Disponiblidade Produtiva por Máquina << Em Breve >>", "relatoriospcp")),
    rep("programacaodeproducao", "Programação de Produção", "relatoriospcp", "Plenejamento_Producao"),
    off(none("statusdaproducao", "Status da Produção", "relatoriospcp")),
    sub("ordensproducao", "Apontamentos das Ordens de Produção", "relatoriospcp"),
    rep("producaodia", "Produção por Dia", "ordensproducao", "OP_LANCAMENTOS_DIA"),
    rep("producaoproduto", "Produção por Produto", "ordensproducao", "OP_LANCAMENTOS_PRODUTO"),
    rep("producaocolaborador", "Produção por Colaborador", "ordensproducao", "OP_LANCAMENTOS_PRODUTO_OPERADOR"),
    rep("prodcolbasintetico", "Produção por Colaborador Sintético", "ordensproducao",
        "OP_LANCAMENTOS_PRODUTO_OPERADOR_SINTETICO"),
    off(none("producaomqauina", "Produção Por Máquina << Em Breve >>", "ordensproducao")),
    sub("maquianequipamentos", "Maquinas e Equipamentos", "relatoriospcp"),
    rep("relatoriocadastrosmaquina", "Cadastro Geral", "maquianequipamentos", "Cadastro_Maquinas"),
    rep("historicomanutencoes", "Histórico de Manutenções", "maquianequipamentos", "Cadastro_Maquinas_Paradas"),

    // Quality indicators
    title("GestaoQualidade", "Indicadores", "Gestao_Qualidade"),
    off(none("indicadorpontualidadecliente", "Pontualidade de Entrega - Clientes", "GestaoQualidade")),
    off(none("indicadorpontualidadefornecedores", "Pontualidade de Entrega - Fornecedores", "GestaoQualidade")),
    rep("indicadormotivorefugo", "Motivos de Refugo", "GestaoQualidade", "OP_LANCAMENTOS_PRODUTO_REFUGO_RESUMO"),
    rep("indicadorclientesatendidos", "Clientes Atendidos", "GestaoQualidade", "Indicador_Faturamento_Clientes_Atendidos_Qtde"),
    rep("indicadorparadademaquinas", "Parada de Máquinas", "GestaoQualidade", "Cadastro_Maquinas_Paradas_Indicador"),
    off(none("indicadorproducaomaquina", "Produção por Máquina", "GestaoQualidade")),
    off(none("indicadorproducaooperador", "Produção por Operador", "GestaoQualidade")),

    // Business intelligence
    title("gestaoBI", "Gestão de BI", "Gestao_BI"),
    win("hubtracker", "Hub Tracker", "gestaoBI", "Form_HubTracker"),
    rep("evolucaofaturamento", "Evolução de Faturamento", "gestaoBI", "Movimentacao_Financeira_Faturamento_Grupo_Mensal_X_Anual"),
    rep("LucratividadeMensal", "Lucratividade Mensal", "gestaoBI", "BI_Lucratividade"),
    rep("MargemContribuicao", "Margem de Contribuição (Lucratividade)", "gestaoBI", "Margem_Contribuicao"),
    rep("CustosProducao", "Custos de Produção", "gestaoBI", "Custo_Produto"),
    rep("SaidasCentroCusto", "Saídas por Centro de Custo", "gestaoBI", "BI_Centro_Custo"),
    rep("pedidosvendafaturamentoproduto", "Pedidos de Venda X Faturamento - Produtos", "gestaoBI", "BI_Vendas_Clientes"),
    rep("PedidosFaturamentoValor", "Pedidos de Venda X Faturamento - Valor", "gestaoBI", "BI_Vendas_Clientes_Valor"),
    off(none("disponibilidadefaturamento", "Faturamento X Disponibilidade Produtiva ", "gestaoBI")),
    off(none("lucratividadeproducao", "Lucratividade X Produção", "gestaoBI")),
    off(none("evolucaoclientes", "Evolução de Cliente", "gestaoBI")),
    off(none("evolucaoprecos", "Evolução de Preços", "gestaoBI")),
    off(none("fluxofinanceiro", "Movimentação Financeira", "gestaoBI")),
    off(none("titulosematraso", "Titulos em Atraso", "gestaoBI")),
    rep("NFeImpostos", "Notas Fisicas Emitidas e Impostos Acumulados", "gestaoBI",
        "Faturamento_Detalhado_Agrupado_CFOP_Cliente_IMPOSTOS"),

    // Personnel: out of reach
    off(sub("gestaopessoal", "Gestão de Pessoas", "")),
    none("colaboradores", "Colaboradores", "gestaopessoal"),
    none("cargossalarios", "Cargos e Salários", "gestaopessoal"),
    win("cursostreinamentos", "Cursos e Treinamentos", "gestaopessoal", "Form_Treinamentos"),
    none("beneficios", "Benefícios", "gestaopessoal"),
    none("evolucaofuncionario", "Evolução do Funcionário", "gestaopessoal"),
    none("epis", "EPIs", "gestaopessoal"),

    // Integrations: open to every user
    sub("Mnu_Integracoes", "Integrações", ""),
    sub("mnu_PedidoOk", "PedidoOk", "Mnu_Integracoes"),
    win("mnu_Importar_PedidosOk", "Importar Pedidos", "mnu_PedidoOk", "Form_PedidoImportar"),
    sub("Mnu_Integracoes_Contimatic", "Contimatic", "Mnu_Integracoes"),
    exportEntry("Mnu_Exportar_Bloco_C_Saida", "Exportar Bloco C100 - Saídas", "Mnu_Integracoes_Contimatic", "GERAR_TXT_BLOCO_C_SAIDAS"),
    exportEntry("Mnu_Exportar_Bloco_C_Entrada", "Exportar Bloco C100 - Entradas", "Mnu_Integracoes_Contimatic",
        "GERAR_TXT_BLOCO_C_ENTRADAS"),
    off(sub("informacoes", "Info", "Mnu_Integracoes")),
    act("atualiza_relat", "Atualização Relatorios", "informacoes", MenuAction::ReportFilesUpdate),
    act("suporte_team", "Acesso Remoto", "informacoes", MenuAction::RemoteAccess),

    act("callSuporte", "Suporte Lorvex", "", MenuAction::SupportPage),
    act("atualizacoes", "Verificar Atualizações", "", MenuAction::ProgramUpdate),
    act("Login", "LOGIN", "", MenuAction::LogOff),
    act("EndsGame", "SAIR", "", MenuAction::Exit),
});

} // namespace

// Hands out the whole list without copying it, disabled and hidden rows included, so the caller
// applies `enabled`, `visible` and `masterOnly` itself. The span is only a pointer and a length,
// but the array behind it has static storage, so the span may be kept for as long as the program
// runs.
std::span<const MainMenuEntry> mainMenuEntries()
{
    return kEntries;
}

// Returns null for a name that no row has, the empty name among them. Case counts: "CadastroS" is
// found and "cadastros" is not. The first call fills the index and pays for the walk; C++ has a
// static local initialised once even if several threads arrive together, and later calls only read
// it. The result points at the row in kEntries itself, not at a copy, so the caller does not own
// it.
const MainMenuEntry* findMainMenuEntry(const QString& name)
{
    // Every menu refresh asks for each entry's parents: a walk of the whole list for each made
    // the refresh at login cost as much as the rest of the login's own work.
    static const QHash<QByteArray, const MainMenuEntry*> byName = [] {
        // The values are addresses of rows, which hold because kEntries neither moves nor grows.
        QHash<QByteArray, const MainMenuEntry*> index;
        // Has to be a reference: the address of a by-value loop variable would dangle as soon as
        // its turn of the loop ended.
        for (const MainMenuEntry& entry : kEntries) {
            // Copies the text up to its closing zero byte. An accented letter, as in "listapreços"
            // or "pagarlançamento", takes more than one byte, and these bytes must be UTF-8,
            // because that is how the name asked for is encoded below.
            const QByteArray key(entry.name);
            // QHash::insert replaces the value of a key it already holds, so without this test the
            // last row of a repeated name would win.
            if (!index.contains(key)) // the first of a name, as the list's order gives
                index.insert(key, &entry);
        }
        return index;
    }();
    // value() hands back the second argument for an unknown name and adds nothing to the index.
    return byName.value(name.toUtf8(), nullptr);
}

// Climbs by name to the module title above the entry. From "pagarbanco" the steps are
// "ContasPagar", "relatoriosfinanceiros" and "GestaoFinanceira", whose kind ends the walk. Some
// entries have no title above them, such as "Login", "EndsGame" and whatever hangs below
// "Mnu_Integracoes"; they give null, so a caller has to test the result before it reads the
// title's `target`.
const MainMenuEntry* moduleTitleOf(const MainMenuEntry& entry)
{
    // The loop has no counter and relies on the parents forming no cycle: a row whose chain led
    // back to itself would keep it turning for ever. The condition handles a parent name that no
    // row has, for which the lookup gives null.
    for (const MainMenuEntry* e = &entry; e;) {
        // A title is its own answer, and the pointer returned is then the address of the caller's
        // `entry`, valid only as long as that object. This test stands before the top-level one
        // because titles have an empty parent too.
        if (e->kind == MenuKind::ModuleTitle)
            return e;
        // The chain has run out without a title, as it does for "mnu_Importar_PedidosOk", which
        // climbs to "mnu_PedidoOk" and then to "Mnu_Integracoes", whose parent is empty.
        if (e->isTopLevel())
            return nullptr;
        // One hash lookup per level instead of a walk of the list. After this step `e` points into
        // kEntries, even if the caller passed in a copy of a row.
        e = findMainMenuEntry(e->parentText());
    }
    // Reached when the lookup of a parent finds nothing. Each parent named in the list above has
    // its row, so a mistyped parent in a new row would end up here and be treated like an entry
    // without a module.
    return nullptr;
}

} // namespace shell
