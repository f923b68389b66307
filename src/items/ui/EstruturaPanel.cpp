/*
 * Edits the component lines of an item and, in a separate box, the three characteristic captions
 * that apply to all items. A line is held as two keys, component and unit, beside the texts in the
 * combo boxes: a pick looks the key up, afterLoad takes it from the row, and the fields save keys,
 * not texts. Changes made to the component boxes by code run with m_clearingComponent raised, so
 * that an emptied box is not taken for the user's doing. The caption editor works apart from the
 * line: it loads, remembers what it showed and gives that to its save for comparison.
 */
#include "items/ui/EstruturaPanel.h"

#include "common/LookupKinds.h"
#include "common/LookupRoutinesItems.h"
#include "common/NullableValues.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/SessionWindowSupport.h"
#include "items/EstruturaLines.h"
#include "items/ItemCaptions.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace items {

using namespace Qt::StringLiterals;

namespace {

using common::window_support::database;

const QString kQuantityMask = u"0.##########"_s;

common::RegisterFrameOptions estruturaOptions()
{
    common::RegisterFrameOptions o;
    o.table = u"ITEM_ESTRUTURA"_s;
    o.keyColumn = u"ID_ITEM_ESTRUTURA"_s;
    o.ownerColumn = u"ID_ITEM"_s;
    o.listName = u"lstv_Estrutura"_s;
    o.buttonBarName = u"frame_ControlesEstrutura"_s;
    o.editFrameName = u"frame_Estrutura"_s;
    o.addButtonName = u"cmd_AdicionarEstrutura"_s;
    o.deleteButtonName = u"cmd_ExcluirEstrutura"_s;
    o.saveButtonName = u"cmd_SalvarEstrutura"_s;
    o.backButtonName = u"cmd_fecha_estrutura"_s;
    o.deleteQuestion = u"Deseja realmente Excluir essa Estrutura?"_s;
    o.clearBeforeLoad = true;
    o.editColumns = 3;
    return o;
}

} // namespace

// The build methods create the widgets behind the remaining pointers, so they must run before any
// other method of the panel. The caption box is made here already because buildCaptionEditor only
// fills it; it stays hidden until the user asks to edit the captions.
EstruturaPanel::EstruturaPanel(QWidget* parent)
    : common::RegisterFrame(estruturaOptions(), parent)
    , m_frmCarac(new QGroupBox(u"Nomes das Características (PARA TODOS OS ITENS)"_s, this))
{
    setObjectName(u"tab_EstruturaProduto"_s);
    addListColumn(u"Produto (Descri. Externo)"_s, 260, u"DESCRI_EXT_ITEM"_s);
    addListColumn(u"Produto (Descr. Interno)"_s, 260, u"DESCRI_INT_ITEM"_s);
    addListColumn(u"Qtde"_s, 80,
        [](const platform::RowReader& row) { return quantityText(platform::Decimal::fromVariant(row.value(u"Quantidade"_s))); });
    addListColumn(u"Unidade"_s, 70, u"Unidade"_s);
    addListColumn(u"Observações"_s, 200, u"OBS"_s);
    buildEditFrame();
    buildCaptionEditor();
    layout()->addWidget(m_frmCarac);
    m_frmCarac->hide();
}

void EstruturaPanel::buildEditFrame()
{
    QWidget* frame = editFrame();
    // Both radio buttons get this widget as their parent, and Qt keeps radio buttons of one parent
    // exclusive. Moving one elsewhere would let both be checked.
    auto* options = new QWidget(frame);
    auto* optionsLayout = new QHBoxLayout(options);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    m_optExterna = new QRadioButton(u"Descrição Externa"_s, options);
    m_optExterna->setObjectName(u"opt_Descr_Externa"_s);
    m_optExterna->setChecked(true);
    m_optInterna = new QRadioButton(u"Descrição Interna"_s, options);
    m_optInterna->setObjectName(u"opt_Descr_Interna"_s);
    optionsLayout->addWidget(m_optExterna);
    optionsLayout->addWidget(m_optInterna);
    optionsLayout->addStretch();
    m_cboProduto = new platform::ComboBox(frame);
    m_cboProduto->setObjectName(u"cbo_ProdutoEstrutura"_s);
    m_cboCodigo = new platform::ComboBox(frame);
    m_cboCodigo->setObjectName(u"cbo_codigo_estrutura"_s);
    m_txtQtde = new QLineEdit(frame);
    m_txtQtde->setObjectName(u"txt_QtdeEstrutura"_s);
    m_cboUnidade = new platform::ComboBox(frame);
    m_cboUnidade->setObjectName(u"cbo_unidade_estrutura"_s);
    m_txtObs = new QLineEdit(frame);
    m_txtObs->setObjectName(u"txt_ObsEstrutura"_s);
    m_cmdEditarCarac = platform::makeActionButton(frame, u"cmd_EDITAR_Carac"_s, platform::ButtonAction::Edit,
                                                  u"NOMEAR LABELS"_s);
    m_cmdEditarCarac->setText(u"Mudar Label"_s);

    addEditControl({}, options);
    addEditControl(u"Produto"_s, m_cboProduto);
    addEditControl(u"Código"_s, m_cboCodigo);
    addEditControl(u"Qtde"_s, m_txtQtde);
    addEditControl(u"Unidade"_s, m_cboUnidade);
    addEditControl(u"Observações"_s, m_txtObs);
    // The index runs from 0 while object names and columns count from 1: i = 0 gives txt_carac_1,
    // lbl_carac_1 and, in the loop further down, the column Carac_1. The label is kept because
    // CARREGA_LBL_CARAC later replaces its text with the stored caption.
    for (int i = 0; i < 3; ++i) {
        m_txtCarac[i] = new QLineEdit(frame);
        m_txtCarac[i]->setObjectName(u"txt_carac_%1"_s.arg(i + 1));
        m_lblCarac[i] = addEditControl(u"Caracaterística %1"_s.arg(i + 1), m_txtCarac[i]);
        m_lblCarac[i]->setObjectName(u"lbl_carac_%1"_s.arg(i + 1));
    }
    addEditControl({}, m_cmdEditarCarac);

    // The component and its unit are chosen from the lists; the line keeps their keys.
    addField({u"ID_ITEM_PRODUTO"_s, [this]() -> QVariant { return m_idProdutoSel; }, [](const QVariant&) { },
        [this] { LIMPA_DADOS_PRODUTO_ESTRUTURA(); }, {}});
    addField(common::decimalField(u"Quantidade"_s, m_txtQtde, kQuantityMask));
    // The clear step is empty because clearing the component field already empties the unit box
    // and its key. The load step is empty because afterLoad sets the key. A line without a unit is
    // written with 0, not null.
    addField({u"ID_Unidade"_s, [this]() -> QVariant { return m_idUnidadeSel > 0 ? m_idUnidadeSel : 0; }, [](const QVariant&) { },
        [] { }, {}});
    addField(common::textField(u"OBS"_s, m_txtObs));
    for (int i = 0; i < 3; ++i)
        addField(common::textField(u"Carac_%1"_s.arg(i + 1), m_txtCarac[i]));

    // The signal is clicked and not toggled: toggled would fire for both buttons at each switch,
    // and also when code checks one.
    for (QRadioButton* option : { m_optExterna, m_optInterna })
        connect(option, &QRadioButton::clicked, this, &EstruturaPanel::descriptionKindChosen);
    connect(m_cboProduto, &platform::ComboBox::changed, this, &EstruturaPanel::componentTextChanged);
    connect(m_cboCodigo, &platform::ComboBox::changed, this, &EstruturaPanel::componentTextChanged);
    // The option is read at the moment of the pick, so the text is looked up as the kind of
    // description the user has selected then.
    connect(m_cboProduto, &platform::ComboBox::clicked, this,
        [this] { componentPicked(m_cboProduto, m_optInterna->isChecked() ? common::kDescricaoInterna : common::kDescricaoExterna); });
    connect(m_cboCodigo, &platform::ComboBox::clicked, this, [this] { componentPicked(m_cboCodigo, 0); });
    // An emptied box drops the unit key, while other typed text leaves it as it is; only a pick
    // sets a new one. Code that fills this box must therefore set the key after the text.
    connect(m_cboUnidade, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            m_idUnidadeSel = 0;
    });
    connect(m_cboUnidade, &platform::ComboBox::clicked, this, &EstruturaPanel::unitPicked);
    connect(m_cmdEditarCarac, &QPushButton::clicked, this, &EstruturaPanel::cmd_EDITAR_Carac_Click);
}

void EstruturaPanel::buildCaptionEditor()
{
    m_frmCarac->setObjectName(u"frm_carac_opt"_s);
    auto* grid = new QGridLayout(m_frmCarac);
    for (int i = 0; i < 3; ++i) {
        m_txtCaracEdit[i] = new QLineEdit(m_frmCarac);
        m_txtCaracEdit[i]->setObjectName(u"txt_carac_%1_edit"_s.arg(i + 1));
        grid->addWidget(new QLabel(u"Característica %1"_s.arg(i + 1), m_frmCarac), 0, i);
        grid->addWidget(m_txtCaracEdit[i], 1, i);
    }
    auto* confirmar = platform::makeSaveButton(m_frmCarac, u"cmd_CONFIRMAR_carac"_s, u"CONFIRMAR"_s, platform::ButtonAction::Confirm);
    auto* fechar = platform::makeActionButton(m_frmCarac, u"cmd_FECHAR_carac"_s, platform::ButtonAction::Back, u"VOLTAR"_s);
    grid->addWidget(confirmar, 0, 3);
    grid->addWidget(fechar, 1, 3);
    connect(confirmar, &QPushButton::clicked, this, &EstruturaPanel::cmd_CONFIRMAR_carac_Click);
    connect(fechar, &QPushButton::clicked, this, &EstruturaPanel::cmd_FECHAR_carac_Click);
}

void EstruturaPanel::fillCombos()
{
    // Errors are not caught here, so a DatabaseError raised by one of the fills reaches the caller
    // and the later lists stay unfilled.
    common::CARREGA_COMBO_UNIDADES(*m_cboUnidade);
    LOAD_COMBO_ITEM_ESTRUTURA();
    common::CARREGA_COMBO_ITENS(*m_cboCodigo, common::kCodigoInterno, common::kSemFinalidade);
}

void EstruturaPanel::currentItemChanged()
{
    setOwner(storedItem());
}

void EstruturaPanel::lockButtons(bool enabled)
{
    setButtonsEnabled(enabled);
}

void EstruturaPanel::clearList()
{
    RegisterFrame::clearList();
}

void EstruturaPanel::loadList()
{
    RegisterFrame::loadList();
}

void EstruturaPanel::closeFrames()
{
    if (mode() != Mode::Browsing)
        back();
    // The caption editor is independent of the line's mode, so it is closed even when no line is
    // being edited.
    cmd_FECHAR_carac_Click();
}

// The list of components follows the option, and now holds the item just saved.
void EstruturaPanel::itemSaved()
{
    // The item is already saved at this point, so a failure to refill the list is only reported
    // and does not travel back into the caller.
    try {
        LOAD_COMBO_ITEM_ESTRUTURA();
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar a lista de itens."_s, error.userText());
    }
}

std::vector<platform::ListRow> EstruturaPanel::listRows()
{
    platform::Query rows = estruturaLineRows(database(), owner());
    return rowsOf(rows);
}

void EstruturaPanel::CARREGA_LBL_CARAC()
{
    try {
        // All captions are read before a label is touched; if the read fails, the labels keep
        // their previous texts.
        const ItemCaptionTexts captions = shownCaptions(database());
        for (int i = 0; i < 3; ++i)
            m_lblCarac[i]->setText(captions[i]);
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar os nomes das características."_s, error.userText());
    }
}

bool EstruturaPanel::validate()
{
    // The key decides, not the text in the box: a name typed but never picked leaves 0 and is
    // refused. Quantity and unit are not checked, so a line may be saved with unit 0.
    if (m_idProdutoSel != 0)
        return true;
    platform::tellError(u"Selecione um Item Válido."_s);
    return false;
}

// "ADICIONAR" shows the captions as they are now, also when no item is open.
void EstruturaPanel::prepareNew()
{
    CARREGA_LBL_CARAC();
}

void EstruturaPanel::ownerMissing()
{
    CARREGA_LBL_CARAC();
}

void EstruturaPanel::LIMPA_DADOS_PRODUTO_ESTRUTURA()
{
    // Emptying a component box reports an empty text to componentTextChanged, which would call
    // this method again. The flag stops that and must be lowered at the end, or the user's own
    // emptying would no longer be noticed.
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
    common::CARREGA_COMBO_ITENS(*m_cboProduto, m_optInterna->isChecked() ? common::kDescricaoInterna : common::kDescricaoExterna, common::kSemFinalidade);
}

// The option chooses which descriptions the component list offers, nothing of the line: a
// component chosen stays chosen, shown by the description the option names, so that the line
// confirmed then is written back as it was. A text typed and never picked goes.
void EstruturaPanel::descriptionKindChosen()
{
    const qint64 chosen = m_idProdutoSel;
    if (chosen == 0) {
        LIMPA_DADOS_PRODUTO_ESTRUTURA();
        LOAD_COMBO_ITEM_ESTRUTURA();
        return;
    }
    const int kind = m_optInterna->isChecked() ? common::kDescricaoInterna : common::kDescricaoExterna;
    QString descricao;
    try {
        // The description is read before the list is refilled, so a failed lookup leaves list and
        // box as they were. With item 7 chosen and the internal option clicked, the box changes to
        // the internal description of 7 and the key stays 7.
        descricao = common::RETORNA_CODIGO_DESCRICAO_ITEM(database(), chosen, kind);
        m_clearingComponent = true; // the list filled anew empties the box for a moment
        LOAD_COMBO_ITEM_ESTRUTURA();
    } catch (const platform::DatabaseError& error) {
        // The early return skips the reset at the end, so the flag has to be lowered here as well.
        m_clearingComponent = false;
        showError(u"Não foi possível carregar a lista de itens."_s, error.userText());
        return;
    }
    // The flag is still raised here because the description may be empty, and an empty text would
    // otherwise clear the component that is to be kept.
    m_cboProduto->setEditText(descricao);
    m_clearingComponent = false;
}

// Emptying a component box forgets the component; typing alone never picks one.
void EstruturaPanel::componentTextChanged(const QString& text)
{
    // Emptying either the product or the code box clears both, and the unit with them.
    if (text.isEmpty() && !m_clearingComponent)
        LIMPA_DADOS_PRODUTO_ESTRUTURA();
}

void EstruturaPanel::componentPicked(platform::ComboBox* combo, int kind)
{
    // The old key goes before the lookup. If the lookup fails, the line has no component and
    // validate refuses it, instead of saving the former component under the newly picked text.
    m_idProdutoSel = 0;
    try {
        m_idProdutoSel = common::RETORNA_ID_ITEM(database(), combo->currentText(), kind);
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível localizar o item."_s, error.userText());
        return;
    }
    CARREGA_DADOS_PRODUTO_ESTRUTURA();
}

void EstruturaPanel::unitPicked()
{
    // As with the component, a failed lookup leaves 0 and not the former unit. Unlike the
    // component, a unit of 0 does not stop the save.
    m_idUnidadeSel = 0;
    try {
        m_idUnidadeSel = common::RETORNA_ID_UNIDADE(database(), m_cboUnidade->currentText());
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível localizar a unidade."_s, error.userText());
    }
}

void EstruturaPanel::CARREGA_DADOS_PRODUTO_ESTRUTURA()
{
    std::optional<EstruturaComponent> component;
    try {
        component = estruturaComponent(database(), m_idProdutoSel);
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar os dados do item."_s, error.userText());
        return;
    }
    // Without component data the boxes and the unit stay as they are; the key set by the pick is
    // not taken back.
    if (!component)
        return;
    m_clearingComponent = true;
    m_cboUnidade->setEditText(component->unidade);
    // Set after the text on purpose: an empty unit text makes the box's change handler put the key
    // to 0, which would undo an earlier assignment.
    m_idUnidadeSel = component->idUnidade;
    // An empty description or code does not overwrite the box, so the text the user picked remains
    // visible.
    if (!component->descricaoExterna.isEmpty())
        m_cboProduto->setEditText(component->descricaoExterna);
    if (!component->codigoExterno.isEmpty())
        m_cboCodigo->setEditText(component->codigoExterno);
    m_clearingComponent = false;
}

// The component's descriptions and the unit's text are read again: the line keeps keys.
void EstruturaPanel::afterLoad(const platform::RowReader& row)
{
    platform::Database& db = database();
    const qint64 component = row.int64(u"ID_ITEM_PRODUTO"_s);
    const qint64 unit = row.int64(u"ID_Unidade"_s);
    // The three lookups come before any box is changed, so an error in one of them leaves no
    // half-filled line. The external description is used whichever option is checked.
    const QString descricao = common::RETORNA_CODIGO_DESCRICAO_ITEM(db, component, common::kDescricaoExterna);
    const QString codigo = common::RETORNA_CODIGO_DESCRICAO_ITEM(db, component, common::kCodigoInterno);
    const QString unidade = common::RETORNA_UNIDADE(db, unit);
    m_clearingComponent = true;
    m_cboProduto->setEditText(descricao);
    m_cboCodigo->setEditText(codigo);
    m_cboUnidade->setEditText(unidade);
    m_clearingComponent = false;
    // The keys come last because filling the boxes can reset them. If unit 5 had an empty text,
    // the change handler would set the key to 0; assigning 5 afterwards keeps it, and the line is
    // saved back with the unit it had.
    m_idProdutoSel = component;
    m_idUnidadeSel = unit;
}

void EstruturaPanel::cmd_EDITAR_Carac_Click()
{
    CARREGA_TXT_CARAC_EDITANDO();
    m_frmCarac->show();
    // The button stays disabled while the editor is open, since another click would load the
    // captions again over what the user has typed. Confirming or closing enables it again.
    m_cmdEditarCarac->setEnabled(false);
}

void EstruturaPanel::CARREGA_TXT_CARAC_EDITANDO()
{
    try {
        const auto stored = storedCaptions(database(), currentItem());
        m_loadedCaptions = loadedCaptions(database(), currentItem());
        for (int i = 0; i < 3; ++i) {
            if (stored[i])
                m_txtCaracEdit[i]->setText(*stored[i]);
            // What the box shows is recorded, not what was read, because a null caption leaves its
            // box unchanged. With "Cor" stored first, the second null and "X" still standing in
            // its box, the record is "Cor" and "X", so text the user did not type is not mistaken
            // for a change.
            m_loadedCaptions.shown[i] = m_txtCaracEdit[i]->text();
        }
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar os nomes das características."_s, error.userText());
    }
}

void EstruturaPanel::cmd_CONFIRMAR_carac_Click()
{
    const auto answer = platform::askYesNo(
        u"Deseja mesmo Alterar as Características?\r\nAo clicar em Sim, as características em TODOS os Itens serão alteradas"_s,
        u"ALTERANDO"_s);
    // With an answer other than Yes the editor stays open with the typed texts.
    if (answer != platform::DialogAnswer::Yes)
        return;
    const auto run = [](const auto& step) { return common::attempt(u"Os nomes das características não foram salvos."_s, step); };
    // When this returns false the method ends with the editor still open and the button disabled,
    // so the user can look at the captions and confirm again.
    if (!common::attemptSaveBack<common::DocumentRefused>(
            run, {captionChangedMessage(0), captionChangedMessage(1), captionChangedMessage(2)},
            [&] {
                SALVA_CARAC(database(), {m_txtCaracEdit[0]->text(), m_txtCaracEdit[1]->text(), m_txtCaracEdit[2]->text()},
                            m_loadedCaptions);
            },
            [&] {
                // The editor and the captions show what the other workstation stored.
                for (QLineEdit* box : m_txtCaracEdit)
                    box->clear();
                // The boxes must be emptied before this call: a caption that is now null would
                // otherwise keep the text typed here. The call also renews m_loadedCaptions, so
                // the next confirmation compares with the fresh state.
                CARREGA_TXT_CARAC_EDITANDO();
                CARREGA_LBL_CARAC();
            }))
        return;
    m_frmCarac->hide();
    // The labels are read again from the database, so the line's edit frame shows the new captions
    // at once.
    CARREGA_LBL_CARAC();
    m_cmdEditarCarac->setEnabled(true);
}

void EstruturaPanel::cmd_FECHAR_carac_Click()
{
    // Closing writes nothing. closeFrames also calls this when the editor is already hidden, where
    // it has no effect.
    m_frmCarac->hide();
    m_cmdEditarCarac->setEnabled(true);
}

} // namespace items
