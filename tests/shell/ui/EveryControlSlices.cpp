/*
 * Holds the fixed tables that a walk over the program's editors is measured against, and compares
 * the walk's undecided controls with the ones named here. The slices list the editor panels by
 * path, and the undecided table reuses those paths as the first part of its keys, so the two must
 * agree character for character. The comparison takes what a run found and the panels it walked,
 * reads both tables, and returns one line of text for each disagreement. The tables are built on
 * first use and never change afterwards, so the functions share no changing state and can be
 * called in any order.
 */
#include "EveryControlSlices.h"

#include <algorithm>

namespace testing_support {

using namespace Qt::StringLiterals;

// Gives the slices by name, as a reference to one map that lives until the program ends, so
// callers may keep pointers into it. Iteration follows the sorted names, not the order written:
// "invoicing" comes first and "sales" last. Names must be unique, because a map keeps only one of
// two entries with the same key and says nothing of the other.
const std::map<QString, Slice>& everyControlSlices()
{
    // An editor's path starts with the window's name, goes on with the steps joined by arrows, and
    // ends with a name in square brackets. The whole text is the identity: "Form_Bancos →
    // cmd_Add_Banco [Frame_Banco]" and "Form_Bancos ⇒ first row of lstv_Bancos [Frame_Banco]" end
    // in the same brackets and are still two editors. Changing an arrow, a space or the case of a
    // letter makes a different path, and an undecided entry that repeats the old text is then
    // reported as being on a panel no slice walks.
    static const std::map<QString, Slice> all {
        { u"registers1"_s,
            { { u"CadastroS"_s }, 0, 3,
            {
                u"Form_AliquotasEstado ⇒ first row of lstv_Aliquotas [Frame_Impostos]"_s,
                u"Form_AliquotasEstado ⇒ first row of lstv_Aliquotas ⇒ first row of lstv_Estados_Destino [frame_aliq_interstadual]"_s,
                u"Form_ENTIDADE → cmd_NovoRegistro [Form_ENTIDADE]"_s,
                u"Form_ENTIDADE ⇒ first row of lstv_Entidades [Form_ENTIDADE]"_s,
                u"Form_ENTIDADE ⇒ first row of lstv_Entidades → cmd_AdicionarContatos [Frame_Contato]"_s,
                u"Form_ENTIDADE ⇒ first row of lstv_Entidades → cmd_add_endereco [Frame_Enderecos]"_s,
                u"Form_ENTIDADE ⇒ first row of lstv_Entidades ⇥ tab 2 of SSTab1 [SSTab1]"_s,
                u"Form_GrupoEmpresarial → cmd_AddGrupo [Frame_Grupo]"_s,
                u"Form_GrupoEmpresarial ⇒ first row of lstv_GrupoEmpesarial [Frame_Grupo]"_s,
                u"Form_Operacoes → cmd_Add_Operacoes [Frame_Operacoes]"_s,
                u"Form_Pelmora → cmd_NOVO [Frame_Manutencao_Item]"_s,
                u"Form_PlanoContas → cmd_AddUnidadeMedida [Frame_CC]"_s,
                u"Form_TermoFiscal → cmd_AddTermoFiscal [Frame_TermoFiscal]"_s,
                u"Form_TrackerID → cmd_Add [Frame_Rastreio]"_s,
                u"Form_TrackerID ⇒ first row of lstv_Rastreio [Frame_Rastreio]"_s,
                u"Form_TrackerID ⇒ first row of lstv_Rastreio → cmd_Add_movimentos [frame_Rastreio_Movimentos]"_s,
                u"form_Usuarios ⇒ first row of lstv_Usuarios [Frame_Usuarios]"_s,
            } } },
        { u"registers2"_s,
            { { u"CadastroS"_s }, 1, 3,
            {
                u"Form_CotacaoCambial → cmd_AddCotacao [frame_Add]"_s,
                u"Form_Depositos → cmd_AddDeposito [Frame_Depositos]"_s,
                u"Form_Depositos ⇒ first row of lstv_Depositos [Frame_Depositos]"_s,
                u"Form_Excecao_NCM → cmd_add_excecao [Frame_Impostos]"_s,
                u"Form_FormaPagamento → cmd_AddFormaPagamento [Frame_FormaPagamento]"_s,
                u"Form_FormaPagamento ⇒ first row of lstv_FormaPagamento [Frame_FormaPagamento]"_s,
                u"Form_Grupo_Empresas ⇢ first row chosen in lstv_GrupoEmpesarial ⇒ first row of List_EmpresasGrupo [frame_AddEmpresas]"_s,
                u"Form_Mapa_CContabil → cmd_NOVO [Frm_Add_Item_Mapa]"_s,
                u"Form_MotivoRefugo → cmd_Add_Motivo_Refugo [Frame_MoitivoRefugo]"_s,
                u"Form_NCM → cmd_AddNCM [Frame_NCM]"_s,
                u"Form_NCM ⇒ first row of lstv_NCM [Frame_NCM]"_s,
                u"Form_RASTREIO_MANUTENCAO → cmd_NOVO [Frame_Manutencao_Item]"_s,
                u"Form_Uusarios_Empresas ⇒ first row of lstv_Usuarios_Empresas [Form_Uusarios_Empresas]"_s,
            } } },
        { u"registers3"_s,
            { { u"CadastroS"_s }, 2, 3,
            {
                u"Form_Bancos → cmd_Add_Banco [Frame_Banco]"_s,
                u"Form_Bancos ⇒ first row of lstv_Bancos [Frame_Banco]"_s,
                u"Form_Bancos ⇢ first row chosen in lstv_Bancos ⇒ first row of lstv_CCorrente [Frame_CCorrente]"_s,
                u"Form_Bancos ⇢ first row chosen in lstv_Bancos ⇢ first row chosen in lstv_CCorrente ⇒ first row of LstV_Convenios [Frame_Convenio]"_s,
                u"Form_CFOP → cmd_AddCFOP [frame_CFOP]"_s,
                u"Form_CFOP ⇒ first row of lstv_CFOP [frame_CFOP]"_s,
                u"Form_CentroCusto → cmd_AddCentroCusto [Frame_CentrodeCusto]"_s,
                u"Form_EMPRESAS ⇒ first row of lstv_empresa [frame_Aliq]"_s,
                u"Form_Feriados → cmd_AddFormaPagamento [Frame_Feriado]"_s,
                u"Form_NaturezaOperacao → cmd_Add_Motivo_Refugo [Frame_Nat_Operacao]"_s,
                u"Form_UnidadeMedida → cmd_AddUnidadeMedida [Frame_Unidade]"_s,
                u"Form_UnidadeMedida ⇒ first row of lstv_UnidadeMedida [Frame_Unidade]"_s,
                u"form_ITEM → cmd_NovoRegistro [frame_Item]"_s,
                u"form_ITEM ⇒ first row of lstv_Item [frame_Item]"_s,
                u"form_ITEM ⇒ first row of lstv_Item → cmd_AdicionarEstrutura [frame_Estrutura]"_s,
                u"form_ITEM ⇒ first row of lstv_Item → cmd_AdicionarPadroes [frame_PadroesVisuais]"_s,
                u"form_ITEM ⇒ first row of lstv_Item → cmd_AdicionarRoteiro [frame_RoteiroProducao]"_s,
                u"form_ITEM ⇒ first row of lstv_Item ⇒ first row of ListV_RoteiroProducao [frame_RoteiroProducao]"_s,
                u"form_ITEM ⇒ first row of lstv_Item ⇒ first row of lstv_Estrutura [frame_Estrutura]"_s,
                u"form_ITEM ⇒ first row of lstv_Item ⇒ first row of lstv_Estrutura → cmd_EDITAR_Carac [frm_carac_opt]"_s,
                u"form_ITEM ⇒ first row of lstv_Item ⇢ first row chosen in ListV_RoteiroProducao ⇒ first row of lstv_Operacoes [Frame_Operacoes]"_s,
            } } },
        { u"purchasing"_s,
            { { u"recebimento"_s, u"Gestao_Estoque"_s, u"gestaodecompras"_s }, 0, 1,
            {
                u"Form_Cotacao ⇒ first row of ListV_Cotando [frame_AdicionarItens]"_s,
                u"Form_Cotacao ⇒ first row of lstv_Cotacao [frame_AdicionarItens]"_s,
                u"Form_Estoque ⇒ first row of ListV_Depositos [frm_lancamento_estoque]"_s,
                u"Form_EstoqueMovimentacaoDepositos ⇢ first entry chosen in cbo_deposito_1_origem ⇢ first entry chosen in cbo_deposito_2_destino ⇢ first row chosen in ListV_Item_Deposito_Dest [frm_Movimentacao]"_s,
                u"Form_PedidoCompras ⇒ first row of lstv_Pedidos_Compra [Frame_AdicionarPedCompra]"_s,
                u"Form_PedidoCompras ⇢ first row chosen in lstv_Pedidos_Compra → cmd_NOVO_PedCompra_item [frame_add_PedCompra_Item]"_s,
                u"Form_RecebimentoMaterial → cmd_NovoRegistro [Form_RecebimentoMaterial]"_s,
                u"Form_RecebimentoMaterial ⇒ first row of lstv_NFeRecebimento [Form_RecebimentoMaterial]"_s,
                u"Form_RecebimentoMaterial ⇒ first row of lstv_NFeRecebimento ⇒ first row of lstv_Financeiro [Frame_Financeiro]"_s,
                u"Form_RecebimentoMaterial ⇒ first row of lstv_NFeRecebimento ⇒ first row of Lstv_Produtos_NFe [frame_AdicionarItens]"_s,
                u"Form_RecebimentoMaterial ⇒ first row of lstv_NFeRecebimento → cmd_AdicionarItemManual [frame_AdicionarItens]"_s,
                u"Form_RecebimentoMaterial ⇒ first row of lstv_NFeRecebimento ⇥ tab 1 of SSTab1 [SSTab1]"_s,
                u"form_Requisicao → cmd_AdicionarItens [frame_AdicionarItens]"_s,
            } } },
        { u"sales"_s,
            { { u"gestaodevendas"_s }, 0, 1,
            {
                u"Form_FollowUp → cmd_add_Followup [Frame_FollowUp]"_s,
                u"Form_Formacao_Preco ⇒ first row of lstv_Item → cmd_Novo_Preco_Item [frame_AdicionandoLista]"_s,
                u"Form_ListaPrecos → Cmd_ADDLISTA [frm_Lista]"_s,
                u"Form_ListaPrecos ⇒ first row of lstv_Listas [frm_Lista]"_s,
                u"Form_ListaPrecos ⇒ first row of lstv_Listas → cmd_AdicionarLista [frame_AdicionandoLista]"_s,
                u"Form_ListaPrecos ⇒ first row of lstv_Listas ⇒ first row of lstv_ListaPrecos [frame_AdicionandoLista]"_s,
                u"Form_Orcamento → cmd_NovoRegistro [frm_Cabecalho]"_s,
                u"Form_Orcamento ⇒ first row of lstv_Orcamentos [frm_Cabecalho]"_s,
                u"Form_Orcamento ⇒ first row of lstv_Orcamentos → cmd_AdicionarFollowup [Frame_FollowUp]"_s,
                u"Form_Orcamento ⇒ first row of lstv_Orcamentos → cmd_AdicionarItem [Frame_ItemCotacao]"_s,
                u"Form_Orcamento ⇒ first row of lstv_Orcamentos ⇒ first row of lstv_Orcamento_Itens [Frame_ItemCotacao]"_s,
                u"Form_Orcamento ⇢ first row chosen in lstv_Orcamentos ⇒ first row of ListView_Itens → cmd_AddEstruturaOrcamento [Frame_EstruturaOrcamento]"_s,
                u"Form_PedidoVendas → cmd_NovoRegistro [Form_PedidoVendas]"_s,
                u"Form_PedidoVendas ⇒ first row of ListV_Pedido [Form_PedidoVendas]"_s,
                u"Form_PedidoVendas ⇒ first row of ListV_Pedido → cmd_AdicionarItens [Frame_AdicionarItens]"_s,
                u"Form_PedidoVendas ⇒ first row of ListV_Pedido ⇒ first row of LstV_PedidoVendasItens [Frame_AdicionarItens]"_s,
                u"Form_VALES → cmd_Add [frame_AdicionarVales]"_s,
                u"Form_VALES ⇒ first row of lstV_Vales [frame_AdicionarVales]"_s,
                u"Form_VALES ⇒ first row of lstV_Vales → cmd_AdicionarItens [Frame_AdicionaItem]"_s,
            } } },
        { u"invoicing"_s,
            { { u"faturamentoNFe"_s, u"GestaoFinanceira"_s }, 0, 1,
            {
                u"Form_Certificado_Qualidade → cmd_NovoRegistro [frame_Adiciona_Certificado]"_s,
                u"Form_Certificado_Qualidade ⇒ first row of lstv_Certificados [frame_Adiciona_Certificado]"_s,
                u"Form_Certificado_Qualidade ⇒ first row of lstv_Certificados → cmd_NovoRegistro_Ensaio [frame_Adiciona_Ensaios]"_s,
                u"Form_Certificado_Qualidade ⇒ first row of lstv_Certificados ⇒ first row of LtsV_Ensaios [frame_Adiciona_Ensaios]"_s,
                u"Form_EmissaoBoleto → cmd_NovoRegistro [Form_EmissaoBoleto]"_s,
                u"Form_FATURAMENTO → cmd_NovoRegistro [frame_Cabecalho]"_s,
                u"Form_FATURAMENTO ⇒ first row of LstV_CReceber [Frame_CReceber]"_s,
                u"Form_FATURAMENTO ⇒ first row of LstV_NFItens [tabItems]"_s,
                u"Form_FATURAMENTO ⇥ tab 2 of SSTab1 [frame_Observacoes]"_s,
                u"Form_Financeiro ⇒ first row of lstv_Financeiro [Frame_DetalheTitulo]"_s,
                u"Form_Financeiro ⇒ first row of lstv_Financeiro ⇒ first row of LstV_Movimentacao [frame_Movimentos]"_s,
                u"Form_Financeiro_Fluxo → cmd_AdicionaManual [Frame_SaldosManuais]"_s,
                u"Form_ParametrizaNFe → cmd_NovoRegistro [Frame_Parametro]"_s,
            } } },
        { u"production"_s,
            { { u"GestaoPlanejamento"_s, u"GestaoQualidade"_s, u"gestaoBI"_s, QString() }, 0, 1,
            {
                u"Form_Departamentos → cmd_AdicionarDepartamentos [Frame_AdicionarDepartamentos]"_s,
                u"Form_MaquinasEquipamentos → cmd_NovoRegistro [Form_MaquinasEquipamentos]"_s,
                u"Form_MaquinasEquipamentos ⇒ first row of lstv_MaquinasEquipamentos [Form_MaquinasEquipamentos]"_s,
                u"Form_MaquinasEquipamentos ⇒ first row of lstv_MaquinasEquipamentos → cmd_AdicionarHistorico [frm_AdicionandoHistorico]"_s,
                u"Form_MaquinasEquipamentos ⇒ first row of lstv_MaquinasEquipamentos → cmd_AdicionarImagem [frame_PadroesVisuais]"_s,
                u"Form_MaquinasEquipamentos ⇒ first row of lstv_MaquinasEquipamentos ⇒ first row of LstV_Historico [frm_AdicionandoHistorico]"_s,
                u"Form_MaquinasEquipamentos ⇒ first row of lstv_MaquinasEquipamentos ⇒ first row of LstV_Historico → cmd_AdicionarMateriais [Frame_AdicinandoProdutos]"_s,
                u"Form_OF ⇒ first row of LstV_OP [frame_ApontamentoOP]"_s,
                u"Form_Treinamentos → cmd_AdicionarTreinamento [scroll_Treinamentos]"_s,
            } } },
    };
    return all;
}

// Tells why a window, or one panel of it, has nothing to store, or gives no value when it is not
// named here. The table is searched from the top and the first match decides, so an entry for a
// single panel has to stand above one for its whole window if its own reason is to be given. Being
// named here does not keep a window out of the slices: Form_Pelmora and Form_Treinamentos are in
// both.
std::optional<QString> storesNothing(const QString& window, const QString& shownPanel)
{
    // One row of the table below, made of plain character pointers to literals, which outlive
    // every call, so nothing has to be copied or freed.
    struct Named {
        // Compared whole and with case, so "form_Pelmora" would not match "Form_Pelmora". It is
        // read as Latin-1, so keep it to plain ASCII letters.
        const char* window;
        const char* panel; // nullptr: every panel of the window
        // The text handed back to the caller, read as UTF-8, so unlike the two names it may hold
        // accented letters.
        const char* why;
    };
    // Every row at present covers its whole window, so the panel passed in does not change the
    // answer until a row names one.
    static const Named named[] = {
        { "Form_Formacao_Preco", nullptr, "price formation works a price out and writes nothing" },
        { "Form_Treinamentos", nullptr, "the training window's buttons have no action yet" },
        { "Form_Pelmora", nullptr, "the valve data sheet is a mock-up that reads and writes nothing" },
        { "Form_Departamentos", nullptr, "the department window's buttons have no action, and no menu entry opens it" },
        { "Form_MatrizCompetencia", nullptr, "the competence matrix's buttons have no action, and no menu entry opens it" },
    };
    // The null test has to come before the comparison: a null panel means the whole window
    // matches, whereas comparing with it would match only an empty panel name. For "Form_Pelmora"
    // with any panel, the window matches, the null panel settles the rest, and the reason of the
    // third row is returned.
    for (const Named& n : named)
        if (window == QLatin1String(n.window) && (!n.panel || shownPanel == QLatin1String(n.panel)))
            return QString::fromUtf8(n.why);
    // No value, rather than an empty text, means "not named", so a caller can tell the two apart.
    return std::nullopt;
}

// Returns a reference to a lasting map, like the tables beside it, so entries can be added without
// changing the callers. The map is const, so look names up with find or count, as operator[] is
// not available on it.
const std::map<QString, QString>& notWalkedYet()
{
    // None: every editor with a save is reached and walked.
    static const std::map<QString, QString> named;
    return named;
}

// Maps a control to the reason it stays undecided. A key is an editor's path as the slices write
// it, then " · ", then the control's name, or "*" for any control of that panel without an entry
// of its own. The reason is matched as the beginning of the one found, so it may stop where the
// message starts to vary: the one ending in "Verifique os campos:" accepts whatever fields follow.
// An empty reason would accept everything.
const std::map<QString, QString>& undecidedControls()
{
    // Panels whose untouched save the walk cannot make run, even with every empty box filled (an
    // entry the filling does not give: a registered item or supplier, stock to move, a pair not
    // yet registered, a quantity), and choices whose change the save refuses for a reason of its
    // own (the values a currency needs, the fields a kind of operation requires, an origin not
    // registered). No entry is a value the walk itself typed: where its "7" gives one the save
    // refuses, it types a valid value of the box's kind instead (ValuesOfItsKind).
    static const std::map<QString, QString> named {
        { u"Form_CotacaoCambial → cmd_AddCotacao [frame_Add] · cbo_Moeda"_s,
            u"its save, over the change, tells otherwise: Preencha os Valores de Venda da Cotação"_s },
        { u"Form_EstoqueMovimentacaoDepositos ⇢ first entry chosen in cbo_deposito_1_origem ⇢ first entry chosen in cbo_deposito_2_destino ⇢ first row chosen in ListV_Item_Deposito_Dest [frm_Movimentacao] · *"_s,
            u"its untouched save is refused, even with every empty box filled: Depósito com Saldo igual ou menor que Zero"_s },
        { u"Form_Excecao_NCM → cmd_add_excecao [Frame_Impostos] · *"_s,
            u"its untouched save is refused, even with every empty box filled: NCM Inválido. Reveja o NCM ou confirme se o mesmo já está cadastrado."_s },
        { u"Form_FATURAMENTO → cmd_NovoRegistro [frame_Cabecalho] · cbo_Tipo_operacao"_s,
            u"its save, over the change, tells otherwise: Campo(s) Obrigatório(s) em branco(s) | Verifique os campos:"_s },
        { u"Form_FATURAMENTO ⇒ first row of LstV_NFItens [tabItems] · cbo_CFOP_Item"_s,
            u"its save, over the change, tells otherwise: Origem Não Encontrado. Selecione uma Origem previamente Cadastrado."_s },
        { u"Form_Grupo_Empresas ⇢ first row chosen in lstv_GrupoEmpesarial ⇒ first row of List_EmpresasGrupo [frame_AddEmpresas] · *"_s,
            u"its untouched save is refused, even with every empty box filled: Selecione uma empresa."_s },
        { u"Form_OF ⇒ first row of LstV_OP [frame_ApontamentoOP] · *"_s,
            u"its untouched save is refused, even with every empty box filled: Adicione uma Quantidade, seja ela aprovada ou reprovada."_s },
        { u"Form_PedidoVendas ⇒ first row of ListV_Pedido → cmd_AdicionarItens [Frame_AdicionarItens] · *"_s,
            u"its untouched save is refused, even with every empty box filled: Selecione um Item"_s },
        { u"Form_RecebimentoMaterial → cmd_NovoRegistro [Form_RecebimentoMaterial] · *"_s,
            u"its untouched save is refused, even with every empty box filled: A chave da nota fiscal difere de 44 dígitos. Deseja mesmo continuar? | Fornecedor Não Encontrado, Adicione uma Fornecedor Cadastrado. / filled: Fornecedor Não Encontrado, Adicione uma Fornecedor Cadastrado."_s },
        { u"Form_RecebimentoMaterial ⇒ first row of lstv_NFeRecebimento → cmd_AdicionarItemManual [frame_AdicionarItens] · *"_s,
            u"its untouched save is refused, even with every empty box filled: Depósito não Selecionado."_s },
        { u"form_Requisicao → cmd_AdicionarItens [frame_AdicionarItens] · *"_s,
            u"its untouched save is refused, even with every empty box filled: Adicione um Item válido."_s },
    };
    return named;
}

// Compares in both directions: first each control found undecided against the names, then each
// name against what was found. The map found holds control keys with their reasons, in the same
// form as the named table, and walkedPanels holds paths without the control part. An empty list
// means the two agree; otherwise the lines about found controls come first, then those about named
// entries.
QStringList undecidedNamedOtherwise(const std::map<QString, QString>& found, const QStringList& walkedPanels)
{
    QStringList otherwise;
    const std::map<QString, QString>& named = undecidedControls();
    // Looks up the reason that applies to a control, or nullptr when none does. The pointer leads
    // into the lasting table, so it stays valid after the lambda returns.
    const auto namedFor = [&named](const QString& key) -> const QString* {
        // The control's own key is tried before the panel's "*", so a particular reason wins over
        // the general one. For a control X on Form_OF's panel, "Form_OF ⇒ first row of LstV_OP
        // [frame_ApontamentoOP] · X" is not in the table; the part before the first " · " is then
        // taken, " · *" is added, and that entry gives the reason.
        for (const QString& k : { key, key.section(u" · "_s, 0, 0) + u" · *"_s })
            if (const auto it = named.find(k); it != named.end())
                return &it->second;
        return nullptr;
    };
    // Panels whose "*" entry was borne out by at least one control found undecided for the named
    // reason. The first loop fills it and the second reads it, so the loops cannot change places.
    std::set<QString> panelsUndecided;
    // Each control ends in one of four ways: not named, named for another reason, covered by "*"
    // with the right reason, or named by its own key with the right reason. Only the third marks
    // its panel, so a control with a different reason cannot keep a "*" entry alive, and neither
    // can one with its own entry. The last adds nothing here, because the second loop looks its
    // key up in found.
    for (const auto& [key, why] : found) {
        const QString* reason = namedFor(key);
        if (!reason)
            otherwise << key + u" is undecided ("_s + why + u"), and not named so"_s;
        else if (!why.startsWith(*reason))
            otherwise << key + u" is undecided because "_s + why + u", named because "_s + *reason;
        else if (named.count(key) == 0)
            panelsUndecided.insert(key.section(u" · "_s, 0, 0));
    }
    // Goes through the names to catch entries that have outlived their cause, which the first loop
    // cannot see because it starts from what was found.
    for (const auto& [key, reason] : named) {
        const QString panel = key.section(u" · "_s, 0, 0);
        const auto& slices = everyControlSlices();
        // This is asked of every entry, before the test of what was walked, so a mistyped or
        // renamed path shows up even in a run that covers other panels. The entry is not skipped
        // afterwards: if its panel was walked all the same, it can be reported a second time
        // below.
        if (std::none_of(slices.begin(), slices.end(), [&panel](const auto& slice) { return slice.second.editors.contains(panel); }))
            otherwise << key + u", named as undecided, is on a panel no slice walks"_s;
        // A run over part of the panels proves nothing about the rest. When only the "sales"
        // editors were walked, the entry for cbo_Moeda on Form_CotacaoCambial is absent from found
        // simply because nobody went there, and without this line it would be reported as decided.
        if (!walkedPanels.contains(panel))
            continue;
        // A "*" entry is never looked up in found by its own key, since controls are found by
        // name; it stands as long as its panel was marked above. An entry for one control stands
        // as long as that very key was found, even for a different reason, which the first loop
        // has already reported.
        if (key.endsWith(u" · *"_s) ? !panelsUndecided.count(panel) : !found.count(key))
            otherwise << key + u", named as undecided ("_s + reason + u"), is decided, or no control there is changed"_s;
    }
    return otherwise;
}

} // namespace testing_support
