/*
 * Shows the follow-up notes of one quotation in a list and edits one note at a time in a frame
 * below it. setQuotation picks the quotation, closes the frame and refills the list; the add
 * button or a double click then fills the boxes and ends in openEditor, which fixes the quotation
 * the save will write to and locks the list. The save checks the boxes, writes through
 * sessionFollowUps and, once that succeeds, closes the frame, reloads the list and emits
 * followUpsChanged. m_idFollowUpAtual and m_editandoFollowUp together decide whether a stored note
 * or a new one is written.
 */
#include "sales/ui/Frame_FollowUp.h"

#include "common/AuditStamp.h"
#include "common/LookupKinds.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/LookupCombosPartners.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"
#include "sales/QuotationFollowUps.h"
#include "sales/ui/QuotationFollowUpBoxes.h"

#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sales {

using namespace Qt::StringLiterals;
using common::attempt;

Frame_FollowUp::Frame_FollowUp(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"tab_FollowUp"_s);
    auto* layout = new QVBoxLayout(this);

    m_list = new platform::ListView(this);
    m_list->setObjectName(u"ListV_AdicionarFollowUp"_s);
    // The ID is a hidden first cell, so the rows built in CARREGA_LISTVIEW_ORCAMENTOS_FOLLOWUP
    // must give their four texts in this column order.
    m_list->addColumn(u"ID"_s, 0);
    m_list->setColumnHidden(0, true);
    m_list->addColumn(u"Data"_s, 100, Qt::AlignCenter);
    m_list->addColumn(u"Responsável"_s, 260, Qt::AlignLeft | Qt::AlignVCenter);
    m_list->addColumn(u"FollowUp"_s, 600, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_list, 1);

    m_add = platform::makeActionButton(
        this, u"cmd_AdicionarFollowup"_s, platform::ButtonAction::Add, u"Adicionar Follow-Up"_s, platform::ButtonText::Shown);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addStretch();
    layout->addLayout(buttons);
    // buildEditor creates m_frame and its boxes, so it has to run before the hide below and before
    // the partner combo is filled at the end.
    layout->addWidget(buildEditor());
    m_frame->hide();

    connect(m_add, &QPushButton::clicked, this, &Frame_FollowUp::cmd_AdicionarFollowup_Click);
    connect(m_list, &QAbstractItemView::clicked, this, &Frame_FollowUp::ListV_AdicionarFollowUp_Click);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &Frame_FollowUp::ListV_AdicionarFollowUp_DblClick);

    // A database failure here is only logged: the tab still opens, with the combo left unfilled.
    try {
        common::CARREGA_COMBO_ENTIDADES(*m_cboResponsavel, common::kRazaoSocial, common::kFuncionarios);
    } catch (const platform::DatabaseError& error) {
        qWarning().noquote() << "cbo_resposavel_Imediato:" << error.userText();
    }
}

QWidget* Frame_FollowUp::buildEditor()
{
    m_frame = new QFrame(this);
    m_frame->setObjectName(u"Frame_FollowUp"_s);
    m_frame->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(m_frame);
    m_txtDataFollowUp = followUpLineBox(m_frame, u"txt_DataFollowUp"_s, 12);
    m_txtUsuarioAcesso = followUpLineBox(m_frame, u"txt_UsuarioAcesso"_s, 50);
    m_cboStatus = new platform::ComboBox(m_frame);
    m_cboStatus->setObjectName(u"cbo_Status_followUp"_s);
    // The three statuses share ID 0, so a status is told apart by its text alone: the save reads
    // currentText and the load puts it back with setEditText.
    for (const QString& status : { u"Em Aberto"_s, u"Aprovado"_s, u"Declinado"_s })
        m_cboStatus->addItem(status, 0);
    m_cboResponsavel = new platform::ComboBox(m_frame);
    m_cboResponsavel->setObjectName(u"cbo_resposavel_Imediato"_s);
    m_txtDtProxContato = followUpLineBox(m_frame, u"txt_dt_prox_contato"_s, 12);
    placeFollowUpBox(grid, 0, 0, u"Dt.Último Contato"_s, m_txtDataFollowUp);
    placeFollowUpBox(grid, 0, 1, u"Responsável"_s, m_txtUsuarioAcesso);
    placeFollowUpBox(grid, 0, 2, u"Status or FollowUp"_s, m_cboStatus);
    placeFollowUpBox(grid, 1, 0, u"Dt.Próximo Contato"_s, m_txtDtProxContato);
    placeFollowUpBox(grid, 1, 1, u"Responsável Imediato"_s, m_cboResponsavel, 2);
    // Made before the date on its left.
    setTabOrder(m_txtDtProxContato, m_cboResponsavel);
    m_txtFollowUp = followUpNoteBox(m_frame);
    placeFollowUpBox(grid, 2, 0, u"FollowUp ( para pular linha CRTL+ENTER)"_s, m_txtFollowUp, 3);

    auto* salvar = platform::makeSaveButton(m_frame, u"cmd_SalvarFollowUp"_s, u"CONFIRMAR"_s, platform::ButtonAction::Confirm);
    auto* voltar = platform::makeActionButton(m_frame, u"cmd_FecharFollowup"_s, platform::ButtonAction::Back, u"VOLTAR"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(salvar);
    buttons->addWidget(voltar);
    grid->addLayout(buttons, 6, 0, 1, 3);

    connect(salvar, &QPushButton::clicked, this, &Frame_FollowUp::cmd_SalvarFollowUp_Click);
    connect(voltar, &QPushButton::clicked, this, &Frame_FollowUp::cmd_FecharFollowup_Click);
    // The save sends this ID and does not read the combo's text, so a pick has to store it here.
    connect(m_cboResponsavel, &platform::ComboBox::clicked, this,
        [this](int index) { m_idResponsavelFollowUp = m_cboResponsavel->idAt(index); });
    // Emptying the text is how a note loses its responsible partner: the ID falls to 0 with it.
    connect(m_cboResponsavel, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            m_idResponsavelFollowUp = 0;
    });
    return m_frame;
}

// The new ID must be in place before the list is refilled, because the loader reads it. A frame
// still open is closed without asking and what was typed in it is dropped.
void Frame_FollowUp::setQuotation(qint64 idOrcamento)
{
    m_idOrcamentoAtual = idOrcamento;
    m_idFollowUpAtual = 0;
    cmd_FecharFollowup_Click();
    CARREGA_LISTVIEW_ORCAMENTOS_FOLLOWUP();
}

// Blanks the boxes and the partner ID but leaves m_idFollowUpAtual, m_editandoFollowUp and
// m_loaded alone, so a caller can clear first and then load the note by its ID.
void Frame_FollowUp::LIMPA_TEXT_ORCAMENTO_FOLLOWUP()
{
    m_txtFollowUp->clear();
    m_txtDataFollowUp->clear();
    m_txtUsuarioAcesso->clear();
    common::clearCombo(m_cboStatus);
    common::clearCombo(m_cboResponsavel);
    m_idResponsavelFollowUp = 0;
    m_txtDtProxContato->clear();
}

// The list is emptied before anything else, so quotation 0 or a failed read shows no notes instead
// of those of the quotation before. Rows are gathered first and appended in one call. The note's
// ID is given as the row's key, which the click handler reads back through currentKey.
void Frame_FollowUp::CARREGA_LISTVIEW_ORCAMENTOS_FOLLOWUP()
{
    m_list->clear();
    if (m_idOrcamentoAtual == 0)
        return;
    try {
        std::vector<platform::ListRow> rows;
        for (const FollowUpListRow& note : sessionFollowUps().CARREGA_LISTVIEW_ORCAMENTOS_FOLLOWUP(m_idOrcamentoAtual)) {
            rows.push_back(platform::ListRow::of(note.ID_ORCAMENTO_FOLLOWUP,
                { QString::number(note.ID_ORCAMENTO_FOLLOWUP), note.DATA_ULT_ALT, note.USUARIO_ULT_ALT, followUpListLine(note.OBS) }));
        }
        m_list->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        qWarning().noquote() << "CARREGA_LISTVIEW_ORCAMENTOS_FOLLOWUP:" << error.userText();
    }
}

// Fills the boxes from the stored note m_idFollowUpAtual. If there is none, m_loaded becomes an
// empty record, so nothing of an earlier note is left to compare with, and the boxes stay blank
// because both callers clear them first.
void Frame_FollowUp::CARREGA_ORCAMENTO_FOLLOWUP_EDITANDO()
{
    const auto record = loadFollowUp(m_idFollowUpAtual);
    m_loaded = record ? record->loaded : common::LoadedRecord();
    if (!record)
        return;
    m_txtFollowUp->setPlainText(record->OBS);
    m_txtDataFollowUp->setText(record->DATA_ULT_ALT);
    m_txtUsuarioAcesso->setText(record->USUARIO_ULT_ALT);
    m_cboStatus->setEditText(record->STATUS_FOLLOWUP);
    if (record->ID_ENTIDADE_RESP_IMEDIATO > 0) {
        showFollowUpPartner(m_cboResponsavel, record->ID_ENTIDADE_RESP_IMEDIATO);
        m_idResponsavelFollowUp = record->ID_ENTIDADE_RESP_IMEDIATO;
    }
    m_txtDtProxContato->setText(record->DATA_PROX_CONTATO);
}

void Frame_FollowUp::cmd_AdicionarFollowup_Click()
{
    if (m_idOrcamentoAtual == 0) {
        platform::tell(u"Orçamento não Encontrado. Salve primeiramente o Cabeçalho"_s, u"ERRO."_s, platform::MessageIcon::Critical);
        return;
    }
    // ID 0 with the flag down makes the save pass 0 as the note to edit, together with an empty
    // LoadedRecord. The date and user are filled in after the clearing, which would blank them.
    m_idFollowUpAtual = 0;
    m_editandoFollowUp = false;
    LIMPA_TEXT_ORCAMENTO_FOLLOWUP();
    const common::Session& session = common::currentSession();
    m_txtDataFollowUp->setText(session.dataServidorText());
    m_txtUsuarioAcesso->setText(session.login.USUARIO_LOGADO);
    openEditor();
}

// Only follows the selection; openEditor disables the list, so a click cannot change the note
// under an open frame.
void Frame_FollowUp::ListV_AdicionarFollowUp_Click()
{
    m_idFollowUpAtual = m_list->currentKey();
}

void Frame_FollowUp::ListV_AdicionarFollowUp_DblClick()
{
    // The key is read again here instead of counting on an earlier click; 0 means no row is
    // current, and nothing opens.
    ListV_AdicionarFollowUp_Click();
    if (m_idFollowUpAtual == 0)
        return;
    m_editandoFollowUp = true;
    LIMPA_TEXT_ORCAMENTO_FOLLOWUP();
    CARREGA_ORCAMENTO_FOLLOWUP_EDITANDO();
    openEditor();
}

// Last step of both adding and editing. The boxes must already be filled, since panelLoadedAfresh
// takes their present content as the starting point for telling later changes.
void Frame_FollowUp::openEditor()
{
    m_idOrcamentoEditando = m_idOrcamentoAtual;
    m_list->setEnabled(false);
    m_add->setEnabled(false);
    m_frame->show();
    m_txtFollowUp->setFocus();
    platform::panelLoadedAfresh(m_frame);
}

void Frame_FollowUp::cmd_SalvarFollowUp_Click()
{
    if (m_txtFollowUp->toPlainText().isEmpty()) {
        platform::tell(u"Adione um Texto para esse FollowUp."_s, u"ERRO."_s, platform::MessageIcon::Critical);
        return;
    }
    const auto note = followUpNoteFromTexts({ m_txtFollowUp->toPlainText(), m_txtDataFollowUp->text(), m_txtUsuarioAcesso->text(),
        m_cboStatus->currentText(), m_txtDtProxContato->text(), m_idResponsavelFollowUp });
    // followUpNoteFromTexts gives either a note or the text of a refusal. Returning on the refusal
    // is what lets std::get<FollowUpNote> below succeed.
    if (const QString* refused = std::get_if<QString>(&note)) {
        platform::tell(*refused, u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        return;
    }
    // With note 57 open for editing this is 57; for a note being added it is 0, whatever ID is at
    // hand.
    const qint64 editing = m_editandoFollowUp ? m_idFollowUpAtual : 0;
    const auto run = [](const auto& step) { return attempt(u"Não foi possível salvar o FollowUp."_s, step); };
    // The first lambda writes; the second puts the stored note and list back on screen and renews
    // m_loaded, so that a later save compares with what is then shown. When the call returns false
    // the frame stays open.
    if (!common::attemptSaveBack<common::DocumentRefused>(
            run, followUpChangedMessage(),
            [&] {
                (void)sessionFollowUps().SALVAR_ORCAMENTO_FOLLOWUP(common::AuditStamp::fromSession(), m_idOrcamentoEditando, editing,
                    std::get<FollowUpNote>(note), editing > 0 ? m_loaded : common::LoadedRecord());
            },
            [&] {
                LIMPA_TEXT_ORCAMENTO_FOLLOWUP();
                CARREGA_ORCAMENTO_FOLLOWUP_EDITANDO();
                CARREGA_LISTVIEW_ORCAMENTOS_FOLLOWUP();
            }))
        return;
    // The signal goes out last, so its receivers find the frame closed and the list already
    // reloaded.
    m_editandoFollowUp = false;
    cmd_FecharFollowup_Click();
    CARREGA_LISTVIEW_ORCAMENTOS_FOLLOWUP();
    emit followUpsChanged();
}

// Also the closing step of a successful save and of setQuotation. It undoes the locking done by
// openEditor; m_idFollowUpAtual keeps its value.
void Frame_FollowUp::cmd_FecharFollowup_Click()
{
    LIMPA_TEXT_ORCAMENTO_FOLLOWUP();
    m_frame->hide();
    m_list->setEnabled(true);
    m_add->setEnabled(true);
}

} // namespace sales
