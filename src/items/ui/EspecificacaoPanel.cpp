/*
 * Lists, adds and edits the process sheets of one item, with number, revision, partners, dates,
 * notes and an in-use mark. The constructor describes the table, list columns and edit fields to
 * RegisterFrame, and the overrides add what is special to this panel. A change of item sets the
 * owner, and listRows reads the rows of that owner. The two partner keys are members shared
 * between their fields, which clear and save them, and afterLoad, which fills them and shows the
 * names. saveRelated settles the in-use mark among the item's sheets.
 */
#include "items/ui/EspecificacaoPanel.h"

#include "common/LookupKinds.h"
#include "platform/widgets/ActionButton.h"
#include "common/NullableValues.h"
#include "common/LookupRoutinesPartners.h"
#include "common/Session.h"
#include "items/EspecificacaoRows.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace items {

using namespace Qt::StringLiterals;

namespace {

common::RegisterFrameOptions especificacaoOptions()
{
    common::RegisterFrameOptions o;
    o.table = u"ITEM_ESPECIFICACOES"_s;
    o.keyColumn = u"ID_ITEM_ESPECIFICACOES"_s;
    o.ownerColumn = u"ID_ITEM"_s;
    o.listName = u"lstv_Especificacoes"_s;
    o.buttonBarName = u"frame_ControlesEspecificacoes"_s;
    o.editFrameName = u"frame_PadroesVisuais"_s;
    o.addButtonName = u"cmd_AdicionarPadroes"_s;
    o.deleteButtonName = u"cmd_ExcluirPadroes"_s;
    o.saveButtonName = u"cmd_SalvarPadraoVisual"_s;
    o.backButtonName = u"cmd_FecharEspecificacao"_s;
    o.deleteQuestion = u"Deseja realmente Excluir essa Especificação?"_s;
    o.addResetsCurrentRow = true;
    // afterLoad takes over a partner key only when it is above 0, so it counts on the fields being
    // cleared first. Otherwise a sheet without a partner would keep the key of the sheet opened
    // before it.
    o.clearBeforeLoad = true;
    o.editColumns = 2;
    return o;
}

// The drawn-up and revised dates are proposed as the server's date.
common::RegisterFrameField proposedDateField(const QString& column, QLineEdit* box)
{
    common::RegisterFrameField field = common::dateField(column, box);
    // Only the clear step is replaced; the rest stays as dateField made it. The session is asked
    // at each clear, not once when the panel is built.
    field.clear = [box] { box->setText(common::currentSession().dataServidorText()); };
    return field;
}

// A partner shown by name: the key is kept as loaded (no list to pick from); 0 for none.
common::RegisterFrameField partnerField(const QString& column, platform::ComboBox* combo, qint64& id)
{
    // The id is captured by reference, so it must be a member that lives as long as the field, not
    // a local. Saving gives the id and never the text of the box: a loaded 12 is written as 12,
    // and no partner as 0 rather than null. The load step is empty because afterLoad sets both key
    // and name.
    return { column, [&id]() -> QVariant { return id > 0 ? id : 0; }, [](const QVariant&) { },
        [combo, &id] {
            id = 0;
            combo->setEditText({});
        },
        {} };
}

} // namespace

EspecificacaoPanel::EspecificacaoPanel(QWidget* parent)
    : common::RegisterFrame(especificacaoOptions(), parent)
    , m_txtNumero(new QLineEdit(this))
    , m_txtRevisao(new QLineEdit(this))
    , m_cboElaborado(new platform::ComboBox(this))
    , m_txtDtElaborado(new QLineEdit(this))
    , m_cboRevisado(new platform::ComboBox(this))
    , m_txtDtRevisado(new QLineEdit(this))
    , m_chkAtual(new QCheckBox(u"Em uso"_s, this))
    , m_txtEspecificacoes(new QPlainTextEdit(this))
{
    setObjectName(u"tab_FolhaProcessos"_s);
    addListColumn(u"ID_Item"_s, 0, u"ID_ITEM"_s);
    addListColumn(u"Nº"_s, 60, u"Numero"_s);
    addListColumn(u"Rev."_s, 60, u"Revisao"_s);
    addListColumn(u"Detalhes da Folha de Processos"_s, 420, u"OBS"_s);
    addListColumn(u"Em uso"_s, 70,
        [](const platform::RowReader& row) { return row.flag(u"Especificacao_Atual"_s) ? u"SIM"_s : u"NÃO"_s; });

    m_txtNumero->setObjectName(u"txt_Num_Especificacao"_s);
    m_txtRevisao->setObjectName(u"txt_Revisao"_s);
    m_cboElaborado->setObjectName(u"cbo_Entidade_Elaborado"_s);
    m_txtDtElaborado->setObjectName(u"txt_Dt_Elaborado"_s);
    m_cboRevisado->setObjectName(u"cbo_Entidade_Revisado"_s);
    m_txtDtRevisado->setObjectName(u"txt_Dt_Revisado"_s);
    m_chkAtual->setObjectName(u"chk_Atual"_s);
    m_txtEspecificacoes->setObjectName(u"txt_Especificacoes"_s);
    // No column holds a path: the button stays without action.
    auto* caminho = platform::makeActionButton(this, u"cmd_AdicionarCaminho"_s, platform::ButtonAction::Open,
                                               u"Adicionar Caminho"_s, platform::ButtonText::Shown);
    caminho->setEnabled(false);

    addEditControl(u"N°"_s, m_txtNumero);
    addEditControl(u"Rev"_s, m_txtRevisao);
    addEditControl(u"Elaborado por"_s, m_cboElaborado);
    addEditControl(u"Data Elaboração"_s, m_txtDtElaborado);
    addEditControl(u"Revisado por"_s, m_cboRevisado);
    addEditControl(u"Data Revisão"_s, m_txtDtRevisado);
    addEditControl({}, m_chkAtual);
    addEditControl({}, caminho);
    addEditControl(u"Observações"_s, m_txtEspecificacoes);

    addField(partnerField(u"ID_ENTIDADE_ELABORADO"_s, m_cboElaborado, m_idElaboradoSel));
    addField(partnerField(u"ID_ENTIDADE_REVISADO"_s, m_cboRevisado, m_idRevisadoSel));
    addField(common::textField(u"Numero"_s, m_txtNumero));
    addField(common::textField(u"Revisao"_s, m_txtRevisao));
    addField(proposedDateField(u"Data_Elaboracao"_s, m_txtDtElaborado));
    addField(proposedDateField(u"Data_Revisao"_s, m_txtDtRevisado));
    addField(common::plainTextField(u"OBS"_s, m_txtEspecificacoes));
    addField(common::checkField(u"Especificacao_Atual"_s, m_chkAtual));
}

void EspecificacaoPanel::currentItemChanged()
{
    setOwner(storedItem());
}

void EspecificacaoPanel::lockButtons(bool enabled)
{
    setButtonsEnabled(enabled);
}

void EspecificacaoPanel::clearList()
{
    // The qualified name matters: a plain clearList() would call this override again without end.
    RegisterFrame::clearList();
}

void EspecificacaoPanel::loadList()
{
    RegisterFrame::loadList();
}

void EspecificacaoPanel::closeFrames()
{
    // back() is called only when the panel is not browsing, so closing an idle panel does nothing.
    if (mode() != Mode::Browsing)
        back();
}

std::vector<platform::ListRow> EspecificacaoPanel::listRows()
{
    platform::Query rows = especificacaoRows(common::currentSession().database(), owner());
    return rowsOf(rows);
}

void EspecificacaoPanel::afterLoad(const platform::RowReader& row)
{
    platform::Database& db = common::currentSession().database();
    if (const qint64 id = row.int64(u"ID_ENTIDADE_ELABORADO"_s); id > 0)
        m_idElaboradoSel = id;
    if (const qint64 id = row.int64(u"ID_ENTIDADE_REVISADO"_s); id > 0)
        m_idRevisadoSel = id;
    // The names are looked up from the members, not from the row, so both keys must be settled
    // before this.
    m_cboElaborado->setEditText(common::RETORNA_NOME_ENTIDADE(db, m_idElaboradoSel, common::kRazaoSocial));
    m_cboRevisado->setEditText(common::RETORNA_NOME_ENTIDADE(db, m_idRevisadoSel, common::kRazaoSocial));
    m_chkAtual->setChecked(row.flag(u"Especificacao_Atual"_s));
}

// The mark moves in the same transaction as the row, so exactly one stays in force.
void EspecificacaoPanel::saveRelated(platform::Database& db, qint64 key, bool)
{
    // Only a checked box touches the other sheets: saving sheet 5 as in use passes 5 as the one to
    // spare. Saving it unchecked leaves the other rows alone, so an item can end up with no sheet
    // in use.
    if (m_chkAtual->isChecked())
        clearOtherCurrentMarks(db, owner(), key);
}

} // namespace items
