// The quotation window's panels as the user sees them: the list panel taken from the shared
// quotation list, the header panel with the customer, the terms and the totals, and under it the
// "Itens", "Observações" and "Follow-Up" tabs.
#include "sales/ui/Form_Orcamento.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "sales/ui/OrderWidgets.h"
#include "sales/ui/QuotationListPanel.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sales {

using namespace Qt::StringLiterals;

namespace {

// The box is created without a parent. It gets one when the grid or row that holds it becomes part
// of m_header's layout, so a caller that takes a box must also place it.
QLineEdit* readOnlyBox(const QString& name)
{
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

// Comes back empty. The freight and status combos get their fixed texts below, while the address,
// contact, payment, carrier and note combos leave these builders with no entries.
platform::ComboBox* combo(const QString& name)
{
    auto* result = new platform::ComboBox;
    result->setObjectName(name);
    return result;
}

} // namespace

// The shared builder makes the whole panel, and this picks out the widgets the window works with
// by object name and type. findChild returns null when either does not match, so a widget renamed
// or retyped in the shared panel shows up here as a null pointer and not as a build error.
QWidget* Form_Orcamento::buildListPanel()
{
    m_frameOrcamento = buildQuotationListPanel();
    m_cboPesquisaEntidade = m_frameOrcamento->findChild<QLineEdit*>(u"cbo_Pesquisa_Entidade"_s);
    m_txtDataInicio = m_frameOrcamento->findChild<QLineEdit*>(u"txt_Data_Inicio"_s);
    m_txtDataFim = m_frameOrcamento->findChild<QLineEdit*>(u"txt_Data_Fim"_s);
    m_lstvOrcamentos = m_frameOrcamento->findChild<platform::ListView*>(u"lstv_Orcamentos"_s);
    m_listViewItens = m_frameOrcamento->findChild<platform::ListView*>(u"ListView_Itens"_s);
    m_frameOptPrint = m_frameOrcamento->findChild<QFrame*>(u"Frame_OptPrint"_s);
    return m_frameOrcamento;
}

QWidget* Form_Orcamento::buildHeaderPanel()
{
    m_header = new QWidget;
    m_header->setObjectName(u"frm_Cabecalho"_s);
    auto* layout = new QVBoxLayout(m_header);
    auto* grid = new QGridLayout;
    // A logical column takes two grid columns, the label in column * 2 and the field in the next
    // one. With column 2 the label goes to grid column 4 and the field to 5.
    const auto add = [grid](int row, int column, const QString& label, QWidget* field, int span = 1) {
        grid->addWidget(new QLabel(label), row, column * 2);
        grid->addWidget(field, row, column * 2 + 1, 1, span);
    };

    m_txtNumOrcamento = readOnlyBox(u"txt_num_orcamento"_s);
    m_txtNumOrcamento->setStyleSheet(u"color: red; font-weight: bold;"_s);
    m_txtDataAbertura = readOnlyBox(u"txt_DataAbertura"_s);
    add(0, 0, u"Nº Orçamento"_s, m_txtNumOrcamento);
    add(0, 1, u"DT.Abertura"_s, m_txtDataAbertura);

    auto* cliente = new QHBoxLayout;
    m_txtCliente = makeOrderBox(u"txt_cliente"_s);
    cliente->addWidget(m_txtCliente, 1);
    cliente->addWidget(makeOrderButton(u"cmd_Busca_entidade"_s, u"PESQUISAR"_s));
    m_cmdAvisos = makeOrderButton(u"cmd_Avisos"_s, u"!"_s);
    m_cmdAvisos->setToolTip(u"Observações Comerciais"_s);
    m_cmdAvisos->hide();
    cliente->addWidget(m_cmdAvisos);
    // Placed by hand because add takes a widget and the customer field is a row of three. The row
    // covers grid columns 1 to 3, so logical column 1 is taken here and the CNPJ goes to logical
    // column 2.
    grid->addWidget(new QLabel(u"Cliente"_s), 1, 0);
    grid->addLayout(cliente, 1, 1, 1, 3);
    m_txtCnpj = readOnlyBox(u"txt_CNPJ"_s);
    // The limit also cuts text set by code. A punctuated CNPJ has 14 digits and 4 marks, 18
    // characters, and just fits.
    m_txtCnpj->setMaxLength(18);
    add(1, 2, u"CNPJ / CPF"_s, m_txtCnpj);

    m_cboTipoEnd = combo(u"cbo_Tipo_End"_s);
    m_txtPais = readOnlyBox(u"txt_Pais"_s);
    m_txtUf = readOnlyBox(u"txt_UF"_s);
    m_txtMunicipio = readOnlyBox(u"txt_Municipio"_s);
    add(2, 0, u"Endereço"_s, m_cboTipoEnd);
    add(2, 1, u"País"_s, m_txtPais);
    add(2, 2, u"UF"_s, m_txtUf);
    add(2, 3, u"Município"_s, m_txtMunicipio);

    m_cboContato = combo(u"cbo_contato"_s);
    m_txtTelefone = readOnlyBox(u"txt_telefone"_s);
    m_txtDepartamento = readOnlyBox(u"txt_DepartamentoContato"_s);
    m_txtCargo = readOnlyBox(u"txt_CargoContato"_s);
    m_txtEmail = readOnlyBox(u"txt_EmailContato"_s);
    add(3, 0, u"Contato"_s, m_cboContato);
    add(3, 1, u"Telefones ( Tel. / Cel. / Rádio )"_s, m_txtTelefone);
    add(3, 2, u"Departamento"_s, m_txtDepartamento);
    add(3, 3, u"Cargo"_s, m_txtCargo);
    add(4, 0, u"E-mail"_s, m_txtEmail);

    m_cboFormaPgto = combo(u"cbo_FormaPgtoPadrao"_s);
    m_cboTipoFrete = combo(u"cbo_TipoFrete"_s);
    // The entries carry no item data, so a choice is known by its text or position. The
    // shared-freight entry has no counterpart in the sales order window, whose cbo_TipoFrete lists
    // FOB and CIF.
    m_cboTipoFrete->addItems({ u"FOB - por conta do Cliente"_s, u"CIF - por conta do Fornecedor"_s, u"FOB/CIF - Divisão em Acordo"_s });
    m_cboTransp = combo(u"cbo_Entidade_Tranps"_s);
    add(4, 1, u"Forma de Pagamento Padrão"_s, m_cboFormaPgto);
    add(4, 2, u"Tipo do Frete"_s, m_cboTipoFrete);
    add(4, 3, u"Transportadora"_s, m_cboTransp);

    m_txtPrazoOrcamento = makeOrderBox(u"txt_prazo_orcamento"_s);
    auto* prazo = new QHBoxLayout;
    m_txtPrazoEntregaPadrao = makeOrderBox(u"txt_prazo_Entrega_Padrao"_s);
    m_txtPrazoEntregaPadrao->setToolTip(u"0 (ZERO) OU VAZIO IMPLICA PRAZO IMEDIATO"_s);
    m_chkDiasUteisPadrao = new QCheckBox(u"Úteis"_s);
    m_chkDiasUteisPadrao->setObjectName(u"chk_dias_uteis_padrao"_s);
    m_chkDiasUteisPadrao->setToolTip(u"DESMARCADO IMPLICA DIAS CORRIDOS"_s);
    // Working days are the starting state. connectLines hands this flag, with the term and the
    // general discount, to the line frame when orcamentoAberto is emitted.
    m_chkDiasUteisPadrao->setChecked(true);
    prazo->addWidget(m_txtPrazoEntregaPadrao);
    prazo->addWidget(m_chkDiasUteisPadrao);
    m_txtDescontoGeral = makeOrderBox(u"txt_desconto_Geral"_s);
    m_txtDescontoGeral->setAlignment(Qt::AlignRight);
    add(5, 0, u"Validade da Proposta"_s, m_txtPrazoOrcamento);
    // The term field is also a row, a box with its check box, so it bypasses add. Grid columns 2
    // and 3 are logical column 1 of this row, which must stay free of another add.
    grid->addWidget(new QLabel(u"Pzo.Entrega (dias)"_s), 5, 2);
    grid->addLayout(prazo, 5, 3);
    add(5, 2, u"Desconto %"_s, m_txtDescontoGeral);
    m_cboStatus = combo(u"cbo_Status"_s);
    m_cboStatus->addItems({ u"APROVADO"_s, u"PARCIALMENTE APROVADO"_s, u"DECLINADO"_s, u"EM ABERTO"_s });
    // A hidden widget takes no room in a layout, so the button row closes up as if the combo were
    // not there.
    m_cboStatus->hide();

    m_txtTotalOrcamento = readOnlyBox(u"txt_total_orcamento"_s);
    m_txtTotalOrcamento->setAlignment(Qt::AlignRight);
    m_lblValores = new QLabel;
    m_lblValores->setObjectName(u"lbl_Valores"_s);
    // Kept as a member, unlike the other captions, because connectLines hides and shows it
    // together with the total while a line is edited.
    m_lblValorTotal = new QLabel(u"Valor Total"_s);
    m_lblValorTotal->setObjectName(u"lbl_codigo_15"_s);
    grid->addWidget(m_lblValorTotal, 6, 0);
    grid->addWidget(m_txtTotalOrcamento, 6, 1);
    grid->addWidget(m_lblValores, 6, 2, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cboStatus);
    // connectLines finds this button and CONFIRMAR by object name to disable them while a line is
    // open, so a new name here has to be carried over there.
    buttons->addWidget(makeOrderButton(u"cmd_fechar_registro"_s, u"VOLTAR"_s));
    buttons->addWidget(makeOrderSaveButton(u"cmd_SalvarOrcamento"_s, u"CONFIRMAR"_s));
    grid->addLayout(buttons, 6, 5, 1, 3);
    // The odd grid columns hold the fields of logical columns 0 to 3. They share the spare width
    // equally, while the label columns keep their natural width.
    for (int column : { 1, 3, 5, 7 })
        grid->setColumnStretch(column, 1);
    // Until this call the grid belongs to no widget and its fields have no parent. Joining the
    // layout installed on m_header makes them children of m_header, which then owns them.
    layout->addLayout(grid);
    layout->addWidget(buildTabs(), 1);
    return m_header;
}

// Creates the pages and two empty hosts. connectLines later puts the line frame and the follow-up
// frame into them, so this has to run before it.
QWidget* Form_Orcamento::buildTabs()
{
    m_ssTab1 = new QTabWidget;
    m_ssTab1->setObjectName(u"SSTab1"_s);

    auto* itens = new QWidget;
    auto* itensLayout = new QVBoxLayout(itens);
    m_itensHost = new QWidget;
    m_itensHost->setObjectName(u"frm_Itens_Host"_s);
    // Looks unused but is needed: the constructor installs the layout on the host, and
    // connectLines adds the line frame through m_itensHost->layout().
    new QVBoxLayout(m_itensHost);
    itensLayout->addWidget(m_itensHost, 1);
    m_ssTab1->addTab(itens, u"Itens"_s);
    // Beside the tabs rather than under the lines: an open line keeps that row's room.
    m_ssTab1->setCornerWidget(makeOrderButton(u"cmd_Status_Cliente"_s, u"Consultar Status Financeiro do Cliente"_s), Qt::TopRightCorner);

    auto* obs = new QWidget;
    auto* obsLayout = new QVBoxLayout(obs);
    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel(u"Selecione a Observação"_s));
    m_cboObsCadastrada = combo(u"cbo_OBS_Cadastrada"_s);
    choice->addWidget(m_cboObsCadastrada, 1);
    obsLayout->addLayout(choice);
    m_txtObsOrcamento = new QPlainTextEdit;
    m_txtObsOrcamento->setObjectName(u"txt_ObsOrcamento"_s);
    obsLayout->addWidget(m_txtObsOrcamento, 1);
    m_ssTab1->addTab(obs, u"Observações"_s);

    m_followUpHost = new QWidget;
    m_followUpHost->setObjectName(u"frm_FollowUp_Host"_s);
    // Installed for the same reason as on the item host, here for the follow-up frame.
    new QVBoxLayout(m_followUpHost);
    m_ssTab1->addTab(m_followUpHost, u"Follow-Up"_s);
    return m_ssTab1;
}

} // namespace sales
