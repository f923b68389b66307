#include "items/ui/EstruturaPanel.h"

#include "platform/widgets/ActionButton.h"
#include "common/NullableValues.h"
#include "common/LookupRoutinesItems.h"
#include "common/RegisterFrameData.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/RegisterFrame.h"
#include "items/EstruturaLines.h"
#include "items/ItemCaptions.h"
#include "items/ItemTypedValues.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "common/Session.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QtDebug>

namespace items {

using namespace Qt::StringLiterals;

namespace {

platform::Database& database()
{
    return common::currentSession().database();
}

} // namespace

EstruturaPanel::EstruturaPanel(QWidget* parent)
    : ItemTabPanel(parent)
    , m_list(new platform::ListView(this))
    , m_cmdAdicionar(platform::makeActionButton(this, u"cmd_AdicionarEstrutura"_s, platform::ButtonAction::Add, u"ADICIONAR"_s))
    , m_cmdExcluir(platform::makeActionButton(this, u"cmd_ExcluirEstrutura"_s, platform::ButtonAction::Delete, u"EXCLUIR"_s))
    , m_frame(new QGroupBox(this))
    , m_frmCarac(new QGroupBox(u"Nomes das Características (PARA TODOS OS ITENS)"_s, this))
{
    m_list->setObjectName(u"lstv_Estrutura"_s);
    m_list->addColumn(u"id"_s, 0);
    m_list->addColumn(u"Produto (Descri. Externo)"_s, 260);
    m_list->addColumn(u"Produto (Descr. Interno)"_s, 260);
    m_list->addColumn(u"Qtde"_s, 80);
    m_list->addColumn(u"Unidade"_s, 70);
    m_list->addColumn(u"Observações"_s, 200);
    m_frame->setObjectName(u"frame_Estrutura"_s);
    m_frmCarac->setObjectName(u"frm_carac_opt"_s);
    buildEditFrame();
    buildCaptionEditor();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdAdicionar);
    buttons->addWidget(m_cmdExcluir);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_frame);
    layout->addWidget(m_frmCarac);
    m_frame->hide();
    m_frmCarac->hide();

    connect(m_cmdAdicionar, &QPushButton::clicked, this, &EstruturaPanel::cmd_AdicionarEstrutura_Click);
    connect(m_cmdExcluir, &QPushButton::clicked, this, &EstruturaPanel::cmd_ExcluirEstrutura_Click);
    connect(m_list, &platform::ListView::clicked, this, &EstruturaPanel::lstv_Estrutura_Click);
    connect(m_list, &platform::ListView::doubleClicked, this, &EstruturaPanel::lstv_Estrutura_DblClick);
}

void EstruturaPanel::buildEditFrame()
{
    m_optExterna = new QRadioButton(u"Descrição Externa"_s, m_frame);
    m_optExterna->setObjectName(u"opt_Descr_Externa"_s);
    m_optExterna->setChecked(true);
    m_optInterna = new QRadioButton(u"Descrição Interna"_s, m_frame);
    m_optInterna->setObjectName(u"opt_Descr_Interna"_s);
    m_cboProduto = new platform::ComboBox(m_frame);
    m_cboProduto->setObjectName(u"cbo_ProdutoEstrutura"_s);
    m_cboCodigo = new platform::ComboBox(m_frame);
    m_cboCodigo->setObjectName(u"cbo_codigo_estrutura"_s);
    m_txtQtde = new QLineEdit(m_frame);
    m_txtQtde->setObjectName(u"txt_QtdeEstrutura"_s);
    m_cboUnidade = new platform::ComboBox(m_frame);
    m_cboUnidade->setObjectName(u"cbo_unidade_estrutura"_s);
    m_txtObs = new QLineEdit(m_frame);
    m_txtObs->setObjectName(u"txt_ObsEstrutura"_s);
    m_cmdEditarCarac = platform::makeActionButton(m_frame, u"cmd_EDITAR_Carac"_s, platform::ButtonAction::Edit,
                                                  u"NOMEAR LABELS"_s);
    m_cmdEditarCarac->setText(u"Mudar Label"_s);
    auto* salvar = platform::makeActionButton(m_frame, u"cmd_SalvarEstrutura"_s, platform::ButtonAction::Confirm, u"CONFIRMAR"_s);
    auto* fechar = platform::makeActionButton(m_frame, u"cmd_fecha_estrutura"_s, platform::ButtonAction::Back, u"VOLTAR"_s);

    auto* grid = new QGridLayout(m_frame);
    grid->addWidget(m_optExterna, 0, 0);
    grid->addWidget(m_optInterna, 0, 1);
    grid->addWidget(new QLabel(u"Produto"_s, m_frame), 1, 0);
    grid->addWidget(m_cboProduto, 1, 1, 1, 3);
    grid->addWidget(new QLabel(u"Código"_s, m_frame), 1, 4);
    grid->addWidget(m_cboCodigo, 1, 5);
    grid->addWidget(new QLabel(u"Qtde"_s, m_frame), 2, 0);
    grid->addWidget(m_txtQtde, 2, 1);
    grid->addWidget(new QLabel(u"Unidade"_s, m_frame), 2, 2);
    grid->addWidget(m_cboUnidade, 2, 3);
    grid->addWidget(new QLabel(u"Observações"_s, m_frame), 2, 4);
    grid->addWidget(m_txtObs, 2, 5);
    for (int i = 0; i < 3; ++i) {
        m_lblCarac[i] = new QLabel(m_frame);
        m_lblCarac[i]->setObjectName(u"lbl_carac_%1"_s.arg(i + 1));
        m_txtCarac[i] = new QLineEdit(m_frame);
        m_txtCarac[i]->setObjectName(u"txt_carac_%1"_s.arg(i + 1));
        grid->addWidget(m_lblCarac[i], 3, i * 2);
        grid->addWidget(m_txtCarac[i], 4, i * 2, 1, 2);
    }
    grid->addWidget(m_cmdEditarCarac, 5, 0);
    grid->addWidget(salvar, 5, 4);
    grid->addWidget(fechar, 5, 5);

    connect(m_optExterna, &QRadioButton::clicked, this, [this] {
        LIMPA_DADOS_PRODUTO_ESTRUTURA();
        LOAD_COMBO_ITEM_ESTRUTURA();
    });
    connect(m_optInterna, &QRadioButton::clicked, this, [this] {
        LIMPA_DADOS_PRODUTO_ESTRUTURA();
        LOAD_COMBO_ITEM_ESTRUTURA();
    });
    connect(m_cboProduto, &platform::ComboBox::changed, this, &EstruturaPanel::componentTextChanged);
    connect(m_cboCodigo, &platform::ComboBox::changed, this, &EstruturaPanel::componentTextChanged);
    connect(m_cboProduto, &platform::ComboBox::clicked, this, [this] {
        m_idProdutoSel = common::RETORNA_ID_ITEM(database(), m_cboProduto->currentText(), m_optInterna->isChecked() ? 2 : 3);
        CARREGA_DADOS_PRODUTO_ESTRUTURA();
    });
    connect(m_cboCodigo, &platform::ComboBox::clicked, this, [this] {
        m_idProdutoSel = 0;
        m_idProdutoSel = common::RETORNA_ID_ITEM(database(), m_cboCodigo->currentText(), 0);
        CARREGA_DADOS_PRODUTO_ESTRUTURA();
    });
    connect(m_cboUnidade, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            m_idUnidadeSel = 0;
    });
    connect(m_cboUnidade, &platform::ComboBox::clicked, this, [this] {
        m_idUnidadeSel = 0;
        m_idUnidadeSel = common::RETORNA_ID_UNIDADE(database(), m_cboUnidade->currentText());
    });
    connect(salvar, &QPushButton::clicked, this, &EstruturaPanel::cmd_SalvarEstrutura_Click);
    connect(fechar, &QPushButton::clicked, this, &EstruturaPanel::cmd_fecha_estrutura_Click);
    connect(m_cmdEditarCarac, &QPushButton::clicked, this, &EstruturaPanel::cmd_EDITAR_Carac_Click);
}

void EstruturaPanel::buildCaptionEditor()
{
    auto* grid = new QGridLayout(m_frmCarac);
    for (int i = 0; i < 3; ++i) {
        m_txtCaracEdit[i] = new QLineEdit(m_frmCarac);
        m_txtCaracEdit[i]->setObjectName(u"txt_carac_%1_edit"_s.arg(i + 1));
        grid->addWidget(new QLabel(u"Característica %1"_s.arg(i + 1), m_frmCarac), 0, i);
        grid->addWidget(m_txtCaracEdit[i], 1, i);
    }
    auto* confirmar = platform::makeActionButton(m_frmCarac, u"cmd_CONFIRMAR_carac"_s, platform::ButtonAction::Confirm, u"CONFIRMAR"_s);
    auto* fechar = platform::makeActionButton(m_frmCarac, u"cmd_FECHAR_carac"_s, platform::ButtonAction::Back, u"VOLTAR"_s);
    grid->addWidget(confirmar, 0, 3);
    grid->addWidget(fechar, 1, 3);
    connect(confirmar, &QPushButton::clicked, this, &EstruturaPanel::cmd_CONFIRMAR_carac_Click);
    connect(fechar, &QPushButton::clicked, this, &EstruturaPanel::cmd_FECHAR_carac_Click);
}

void EstruturaPanel::fillCombos()
{
    common::CARREGA_COMBO_UNIDADES(*m_cboUnidade);
    LOAD_COMBO_ITEM_ESTRUTURA();
    common::CARREGA_COMBO_ITENS(*m_cboCodigo, 0, 0);
}

void EstruturaPanel::lockButtons(bool enabled)
{
    m_cmdAdicionar->setEnabled(enabled);
    m_cmdExcluir->setEnabled(enabled);
}

void EstruturaPanel::clearList()
{
    m_list->clear();
}

void EstruturaPanel::loadList()
{
    m_list->clear();
    try {
        for (const EstruturaLine& line : estruturaLines(database(), currentItem())) {
            m_list->appendRow(platform::ListRow::of(line.idItemEstrutura,
                { QString::number(line.idItemEstrutura), line.descricaoExterna, line.descricaoInterna, quantityText(line.quantidade),
                    line.unidade, line.obs }));
        }
    } catch (const platform::DatabaseError& error) {
        qWarning().noquote() << "CARREGA_LISTVIEW_ESTRUTURA:" << error.userText();
    }
}

void EstruturaPanel::closeFrames()
{
    m_frame->hide();
}

// The list of components follows the option, and now holds the item just saved.
void EstruturaPanel::itemSaved()
{
    LOAD_COMBO_ITEM_ESTRUTURA();
}

void EstruturaPanel::CARREGA_LBL_CARAC()
{
    try {
        const ItemCaptionTexts captions = shownCaptions(database());
        for (int i = 0; i < 3; ++i)
            m_lblCarac[i]->setText(captions[i]);
    } catch (const platform::DatabaseError& error) {
        qWarning().noquote() << "CARREGA_LBL_CARAC:" << error.userText();
    }
}

void EstruturaPanel::LIMPA_TEXT_ESTRUTURA()
{
    LIMPA_DADOS_PRODUTO_ESTRUTURA();
    m_txtQtde->clear();
    m_txtObs->clear();
    for (QLineEdit* box : m_txtCarac)
        box->clear();
}

void EstruturaPanel::LIMPA_DADOS_PRODUTO_ESTRUTURA()
{
    m_clearingComponent = true;
    m_idProdutoSel = 0;
    m_idUnidadeSel = 0;
    m_cboUnidade->setEditText({});
    m_cboProduto->setEditText({});
    m_cboCodigo->setEditText({});
    m_clearingComponent = false;
}

void EstruturaPanel::LOAD_COMBO_ITEM_ESTRUTURA()
{
    common::CARREGA_COMBO_ITENS(*m_cboProduto, m_optInterna->isChecked() ? 2 : 3, 0);
}

// Emptying a component box forgets the component; typing alone never picks one.
void EstruturaPanel::componentTextChanged(const QString& text)
{
    if (text.isEmpty() && !m_clearingComponent)
        LIMPA_DADOS_PRODUTO_ESTRUTURA();
}

void EstruturaPanel::CARREGA_DADOS_PRODUTO_ESTRUTURA()
{
    try {
        const auto component = estruturaComponent(database(), m_idProdutoSel);
        if (!component)
            return;
        m_idUnidadeSel = component->idUnidade;
        m_cboUnidade->setEditText(component->unidade);
        m_idUnidadeSel = component->idUnidade;
        m_clearingComponent = true;
        if (!component->descricaoExterna.isEmpty())
            m_cboProduto->setEditText(component->descricaoExterna);
        if (!component->codigoExterno.isEmpty())
            m_cboCodigo->setEditText(component->codigoExterno);
        m_clearingComponent = false;
    } catch (const platform::DatabaseError& error) {
        m_clearingComponent = false;
        qWarning().noquote() << "CARREGA_DADOS_PRODUTO_ESTRUTURA:" << error.userText();
    }
}

void EstruturaPanel::CARREGA_ESTRUTURA_EDITANDO()
{
    if (m_idEstruturaAtual == 0)
        return;
    platform::Database& db = database();
    const auto row = common::RegisterFrameData(db, u"ITEM_ESTRUTURA"_s, u"ID_ITEM_ESTRUTURA"_s).row(m_idEstruturaAtual);
    if (!row)
        return;
    m_idProdutoSel = row->int64(u"ID_ITEM_PRODUTO"_s);
    m_clearingComponent = true;
    m_cboProduto->setEditText(common::RETORNA_CODIGO_DESCRICAO_ITEM(db, m_idProdutoSel, 3));
    m_cboCodigo->setEditText(common::RETORNA_CODIGO_DESCRICAO_ITEM(db, m_idProdutoSel, 0));
    m_clearingComponent = false;
    m_txtQtde->setText(quantityText(platform::Decimal::fromVariant(row->value(u"Quantidade"_s))));
    m_idUnidadeSel = row->int64(u"ID_Unidade"_s);
    m_cboUnidade->setEditText(common::RETORNA_UNIDADE(db, m_idUnidadeSel));
    m_idUnidadeSel = row->int64(u"ID_Unidade"_s);
    m_txtObs->setText(row->text(u"OBS"_s));
    for (int i = 0; i < 3; ++i)
        m_txtCarac[i]->setText(row->text(u"Carac_%1"_s.arg(i + 1)));
}

void EstruturaPanel::cmd_AdicionarEstrutura_Click()
{
    CARREGA_LBL_CARAC();
    if (!itemStored())
        return;
    m_alterandoEstrutura = false;
    LIMPA_TEXT_ESTRUTURA();
    m_frame->show();
}

void EstruturaPanel::lstv_Estrutura_Click()
{
    m_idEstruturaAtual = 0;
    m_idEstruturaAtual = m_list->currentKey();
}

void EstruturaPanel::lstv_Estrutura_DblClick()
{
    if (m_idEstruturaAtual == 0)
        return;
    m_alterandoEstrutura = true;
    LIMPA_TEXT_ESTRUTURA();
    lstv_Estrutura_Click();
    try {
        CARREGA_ESTRUTURA_EDITANDO();
    } catch (const platform::DatabaseError& error) {
        platform::tellError(error.userText(), u"ERRO"_s);
        return;
    }
    m_frame->show();
}

void EstruturaPanel::cmd_SalvarEstrutura_Click()
{
    if (m_idProdutoSel == 0) {
        platform::tellError(u"Selecione um Item Válido."_s);
        return;
    }
    const auto quantidade = numberOrNull(m_txtQtde->text());
    if (!quantidade) {
        platform::tellError(u"Valor inválido: %1"_s.arg(m_txtQtde->text()), u"ERRO"_s);
        return;
    }
    const auto text = [](QLineEdit* box) { return common::textOrNull(box->text()); };
    platform::ColumnValues values { { u"ID_ITEM"_s, currentItem() }, { u"ID_ITEM_PRODUTO"_s, m_idProdutoSel },
        { u"Quantidade"_s, *quantidade }, { u"ID_Unidade"_s, m_idUnidadeSel > 0 ? m_idUnidadeSel : 0 }, { u"OBS"_s, text(m_txtObs) },
        { u"Carac_1"_s, text(m_txtCarac[0]) }, { u"Carac_2"_s, text(m_txtCarac[1]) }, { u"Carac_3"_s, text(m_txtCarac[2]) } };
    try {
        common::RegisterFrameData data(database(), u"ITEM_ESTRUTURA"_s, u"ID_ITEM_ESTRUTURA"_s);
        (void)data.save(m_alterandoEstrutura ? m_idEstruturaAtual : 0, std::move(values), common::AuditStamp::fromSession());
    } catch (const platform::DatabaseError& error) {
        platform::tellError(error.userText(), u"ERRO"_s);
        return;
    }
    m_alterandoEstrutura = false;
    LIMPA_TEXT_ESTRUTURA();
    loadList();
    m_frame->hide();
}

void EstruturaPanel::cmd_fecha_estrutura_Click()
{
    LIMPA_TEXT_ESTRUTURA();
    m_frame->hide();
}

void EstruturaPanel::cmd_ExcluirEstrutura_Click()
{
    if (m_idEstruturaAtual == 0)
        return;
    const auto answer = platform::askYesNo(u"Deseja realmente Excluir essa Estrutura?"_s, u"EXCLUINDO"_s);
    if (answer != platform::DialogAnswer::Yes)
        return;
    try {
        common::RegisterFrameData(database(), u"ITEM_ESTRUTURA"_s, u"ID_ITEM_ESTRUTURA"_s)
            .softDelete(m_idEstruturaAtual, common::AuditStamp::fromSession());
    } catch (const platform::DatabaseError& error) {
        platform::tellError(error.userText(), u"ERRO"_s);
    }
    loadList();
}

void EstruturaPanel::cmd_EDITAR_Carac_Click()
{
    try {
        const auto stored = storedCaptions(database(), currentItem());
        for (int i = 0; i < 3; ++i) {
            if (stored[i])
                m_txtCaracEdit[i]->setText(*stored[i]);
        }
    } catch (const platform::DatabaseError& error) {
        qWarning().noquote() << "CARREGA_TXT_CARAC_EDITANDO:" << error.userText();
    }
    m_frmCarac->show();
    m_cmdEditarCarac->setEnabled(false);
}

void EstruturaPanel::cmd_CONFIRMAR_carac_Click()
{
    const auto answer = platform::askYesNo(
        u"Deseja mesmo Alterar as Características?\r\nAo clicar em Sim, as características em TODOS os Itens serão alteradas"_s,
        u"ALTERANDO"_s);
    if (answer != platform::DialogAnswer::Yes)
        return;
    try {
        SALVA_CARAC(database(), { m_txtCaracEdit[0]->text(), m_txtCaracEdit[1]->text(), m_txtCaracEdit[2]->text() });
    } catch (const platform::DatabaseError& error) {
        platform::tellError(error.userText(), u"ERRO"_s);
        return;
    }
    m_frmCarac->hide();
    CARREGA_LBL_CARAC();
    m_cmdEditarCarac->setEnabled(true);
}

void EstruturaPanel::cmd_FECHAR_carac_Click()
{
    m_frmCarac->hide();
    m_cmdEditarCarac->setEnabled(true);
}

} // namespace items
