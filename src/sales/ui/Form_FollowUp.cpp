/*
 * Shows the follow-up notes of quotations as a filterable agenda list, with an editor frame below
 * it that stays hidden until a note is added or double-clicked. The three combos above the list
 * feed ids into the filter, and each change reloads the list through the follow-up service of the
 * session. In the editor, a picked quotation or a partner returned by the search window fills in
 * customer and contacts, and the ids are kept in members beside the texts shown. Those ids, not
 * the texts, go into the save, so the handlers clear boxes first and set ids afterwards. Saving
 * and VOLTAR both end in closeEditor, which hides the frame and unlocks the list again.
 */
#include "sales/ui/Form_FollowUp.h"

#include "common/AuditStamp.h"
#include "common/LookupKinds.h"
#include "common/LookupRoutinesPartners.h"
#include "common/SearchCallbackProtocol.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/LookupCombosPartners.h"
#include "common/ui/LookupCombosTrade.h"
#include "common/ui/WindowRoutines.h"
#include "partners/ui/PartnersWindows.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"
#include "sales/QuotationFollowUps.h"
#include "sales/ui/QuotationFollowUpBoxes.h"
#include "sales/ui/QuotationWindowHandle.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sales {

using namespace Qt::StringLiterals;
using common::attempt;

namespace {

// Names the window and also identifies it to the partner search: the tag given to the receiver
// registration and the one given to the search window must be the same, or the picked partner does
// not come back here.
const QString kFollowUpTag = u"Form_FollowUp"_s;
const QString kQuotationWindow = u"Form_Orcamento"_s;

platform::ComboBox* followUpCombo(QWidget* parent, const QString& name)
{
    auto* box = new platform::ComboBox(parent);
    box->setObjectName(name);
    return box;
}

// The box is read-only because its value comes from a stored record; the user changes it by
// picking another quotation, customer or contact.
QLineEdit* followUpBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

// Fills a combo whose failure must not keep the window from opening.
template <typename Fill> void fillOrWarn(const char* what, Fill fill)
{
    // Only a DatabaseError is swallowed here and logged; other exceptions still leave the
    // constructor. A fill that loads two combos stops at the first failure, so the second one
    // stays unfilled as well.
    try {
        fill();
    } catch (const platform::DatabaseError& error) {
        qWarning().noquote() << what << error.userText();
    }
}

} // namespace

// A null registry falls back to the shared one. The order of the steps matters: both build methods
// must run before connectCombos, which connects combos of the filter panel and of the editor, and
// the list must exist before the first load at the end.
Form_FollowUp::Form_FollowUp(QWidget* parent, desk::WindowRegistry* registry)
    : platform::FormBase(parent)
    , m_registry(registry ? *registry : desk::windowRegistry())
{
    setObjectName(kFollowUpTag);
    setWindowTitle(u"Follow Up"_s);
    setClosesOnEscape(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildFilters());
    m_list = new platform::ListView(this);
    m_list->setObjectName(u"ListV_AdicionarFollowUp"_s);
    // The nine columns here and the nine values of each row in
    // CARREGA_LISTVIEW_ORCAMENTOS_FOLLOWUP are matched by position, so a column added, moved or
    // removed has to change in both places.
    const struct {
        const char16_t* caption;
        int width;
        Qt::Alignment alignment;
    } columns[] = { { u"ID", 50, Qt::AlignRight | Qt::AlignVCenter }, { u"OR/Oferta", 70, Qt::AlignRight | Qt::AlignVCenter },
        { u"Cliente", 200, {} }, { u"Data", 85, Qt::AlignCenter }, { u"Retornar em", 85, Qt::AlignCenter }, { u"Responsavel", 100, {} },
        { u"Resp.", 140, {} }, { u"Status", 90, {} }, { u"Descrição", 400, {} } };
    for (const auto& column : columns)
        m_list->addColumn(QString::fromUtf16(column.caption), column.width, column.alignment);
    layout->addWidget(m_list, 1);

    m_add
        = platform::makeActionButton(this, u"cmd_add_Followup"_s, platform::ButtonAction::Add, u"ADICIONAR"_s, platform::ButtonText::Shown);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(buildEditor());
    m_frame->hide();
    // Hidden on its own although its frame is already hidden: Qt shows the children together with
    // the parent unless they were hidden explicitly, and the button must not appear when the frame
    // opens for a new note.
    m_goto->hide();
    setMinimumSize(1000, 600);

    connect(m_add, &QPushButton::clicked, this, &Form_FollowUp::cmd_add_Followup_Click);
    connect(m_list, &QAbstractItemView::clicked, this, &Form_FollowUp::ListV_AdicionarFollowUp_Click);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &Form_FollowUp::ListV_AdicionarFollowUp_DblClick);
    connectCombos();
    // The partner search answers with an id, which goes to RECEBE_ID_BUSCA and fills the editor.
    common::searchProtocol(common::SearchKind::Partner).registerReceiver(kFollowUpTag, this, [this](qint64 id) { RECEBE_ID_BUSCA(id); });

    fillOrWarn("cbo_resp_imediato:", [this] {
        common::CARREGA_COMBO_ENTIDADES(*m_cboResp, common::kRazaoSocial, common::kFuncionarios);
        common::CARREGA_COMBO_ENTIDADES(*m_cboRespPesquisa, common::kRazaoSocial, common::kFuncionarios);
    });
    fillOrWarn("cbo_entidade_pesquisa:", [this] { common::CARREGA_COMBO_ENTIDADES(*m_cboEntidadePesquisa, common::kRazaoSocial, common::kTodasEntidades); });
    fillOrWarn("cbo_orcamento:", [this] {
        common::CARREGA_COMBO_ORCAMENTOS(*m_cboOrcamento);
        common::CARREGA_COMBO_ORCAMENTOS(*m_cboOrcamentoPesquisa);
    });
    CARREGA_LISTVIEW_ORCAMENTOS_FOLLOWUP();
}

QWidget* Form_FollowUp::buildFilters()
{
    auto* panel = new QWidget(this);
    // The agenda's search combos only choose what the list shows: no work of a save.
    platform::holdsNoWork(panel);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    m_cboEntidadePesquisa = followUpCombo(panel, u"cbo_entidade_pesquisa"_s);
    m_cboOrcamentoPesquisa = followUpCombo(panel, u"cbo_orcamento_pesquisa"_s);
    m_cboRespPesquisa = followUpCombo(panel, u"cbo_resp_imediato_pesquisa"_s);
    grid->addWidget(new QLabel(u"Cliente"_s, panel), 0, 0);
    grid->addWidget(m_cboEntidadePesquisa, 1, 0);
    grid->addWidget(new QLabel(u"OR / Oferta"_s, panel), 0, 1);
    grid->addWidget(m_cboOrcamentoPesquisa, 1, 1);
    grid->addWidget(new QLabel(u"Responsável Imediato"_s, panel), 0, 2);
    grid->addWidget(m_cboRespPesquisa, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 2);
    return panel;
}

QWidget* Form_FollowUp::buildEditor()
{
    m_frame = new QFrame(this);
    m_frame->setObjectName(u"Frame_FollowUp"_s);
    m_frame->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(m_frame);
    m_cboOrcamento = followUpCombo(m_frame, u"cbo_orcamento"_s);
    // A read-only line box in spite of its object name. The customer's id lives in
    // m_idClienteFollowUp, and the text here is just the name read for it.
    m_cboEntidade = followUpBox(m_frame, u"cbo_Entidade"_s);
    auto* busca = platform::makeActionButton(m_frame, u"cmd_Busca_entidade"_s, platform::ButtonAction::Search, u"PESQUISAR CLIENTE"_s);
    m_cboContato = followUpCombo(m_frame, u"cbo_contato"_s);
    placeFollowUpBox(grid, 0, 0, u"OR / Oferta"_s, m_cboOrcamento);
    placeFollowUpBox(grid, 0, 1, u"Cliente"_s, m_cboEntidade, 2);
    // Placed by hand beside the customer box, which starts in column 1 and spans two columns, so
    // column 3 is the next free one.
    grid->addWidget(busca, 1, 3, Qt::AlignLeft);
    placeFollowUpBox(grid, 0, 4, u"Contato"_s, m_cboContato);

    m_txtDepartamento = followUpBox(m_frame, u"txt_DepartamentoContato"_s);
    m_txtCargo = followUpBox(m_frame, u"txt_CargoContato"_s);
    m_txtEmail = followUpBox(m_frame, u"txt_email"_s);
    m_txtTelefone = followUpBox(m_frame, u"txt_telefone"_s);
    placeFollowUpBox(grid, 1, 0, u"Departamento"_s, m_txtDepartamento);
    placeFollowUpBox(grid, 1, 1, u"Cargo"_s, m_txtCargo);
    placeFollowUpBox(grid, 1, 2, u"Email"_s, m_txtEmail, 2);
    placeFollowUpBox(grid, 1, 4, u"Telefones ( Tel. / Cel. / Rádio )"_s, m_txtTelefone);

    m_cboResp = followUpCombo(m_frame, u"cbo_resp_imediato"_s);
    m_txtProxContato = followUpLineBox(m_frame, u"txt_data_prox_contato"_s, 12);
    m_txtDataFollowUp = followUpLineBox(m_frame, u"txt_DataFollowUp"_s, 12);
    m_cboStatus = followUpCombo(m_frame, u"cbo_status_followup"_s);
    // Both entries carry the id 0 because the status is stored as text: the save reads
    // currentText, so a typed status is handed over in the same way as a picked one.
    for (const QString& status : { u"Positivo"_s, u"Negativo"_s })
        m_cboStatus->addItem(status, 0);
    m_txtUsuarioAcesso = followUpBox(m_frame, u"txt_UsuarioAcesso"_s);
    placeFollowUpBox(grid, 2, 0, u"Responsável Imediato"_s, m_cboResp);
    placeFollowUpBox(grid, 2, 1, u"Dt.Próximo Contato"_s, m_txtProxContato);
    placeFollowUpBox(grid, 2, 2, u"Dt.Último Contato"_s, m_txtDataFollowUp);
    placeFollowUpBox(grid, 2, 3, u"Status do FollowUp"_s, m_cboStatus);
    placeFollowUpBox(grid, 2, 4, u"Ultima Alteração feito por / data / hora"_s, m_txtUsuarioAcesso);

    m_txtFollowUp = followUpNoteBox(m_frame);
    placeFollowUpBox(grid, 3, 0, u"FollowUp ( para pular linha CRTL+ENTER)"_s, m_txtFollowUp, 5);

    m_goto = platform::makeActionButton(
        m_frame, u"cmd_goto_orcameto"_s, platform::ButtonAction::Open, u"Ir para o ORÇAMENTO"_s, platform::ButtonText::Shown);
    auto* salvar = platform::makeSaveButton(m_frame, u"cmd_SalvarFollowUp"_s, u"CONFIRMAR"_s, platform::ButtonAction::Confirm, platform::ButtonText::Shown);
    auto* voltar = platform::makeActionButton(
        m_frame, u"cmd_FecharFollowup"_s, platform::ButtonAction::Back, u"VOLTAR"_s, platform::ButtonText::Shown);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_goto);
    buttons->addStretch();
    buttons->addWidget(salvar);
    buttons->addWidget(voltar);
    grid->addLayout(buttons, 8, 0, 1, 5);
    for (int column = 0; column < 5; ++column)
        grid->setColumnStretch(column, 1);

    // The search window gets this form's tag, so its result travels back through the receiver
    // registered in the constructor, not through a return value.
    connect(busca, &QPushButton::clicked, this, [this] { partners::ABRIR_PESQUISA_ENTIDADE(kFollowUpTag, window()); });
    connect(m_goto, &QPushButton::clicked, this, &Form_FollowUp::cmd_goto_orcameto_Click);
    connect(salvar, &QPushButton::clicked, this, &Form_FollowUp::cmd_SalvarFollowUp_Click);
    connect(voltar, &QPushButton::clicked, this, &Form_FollowUp::cmd_FecharFollowup_Click);
    return m_frame;
}

// Keeps the id members in step with the combos. Picking an entry sets the id, emptying the text
// sets it to 0, and any other typed text leaves the id as it was.
void Form_FollowUp::connectCombos()
{
    // A filter applies once an entry is picked and goes as soon as its text is emptied.
    const auto filter = [this](platform::ComboBox* box, qint64& id) {
        // Capturing the reference parameter id by reference binds to the member passed in, not to
        // a local, so the handler stays valid after this helper lambda has returned.
        connect(box, &platform::ComboBox::clicked, this, [this, box, &id](int index) {
            id = box->idAt(index);
            CARREGA_LISTVIEW_ORCAMENTOS_FOLLOWUP();
        });
        connect(box, &platform::ComboBox::changed, this, [this, &id](const QString& text) {
            if (!text.isEmpty())
                return;
            id = 0;
            CARREGA_LISTVIEW_ORCAMENTOS_FOLLOWUP();
        });
    };
    filter(m_cboEntidadePesquisa, m_idEntidadePesquisa);
    filter(m_cboOrcamentoPesquisa, m_idOrcamentoPesquisa);
    filter(m_cboRespPesquisa, m_idRespImediatoPesquisa);

    connect(m_cboOrcamento, &platform::ComboBox::clicked, this, &Form_FollowUp::cbo_orcamento_Click);
    // Emptying the quotation drops just the link to it. Customer and contact stay, since a note
    // may be stored without a quotation.
    connect(m_cboOrcamento, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            m_idOrcamentoSelecionado = 0;
    });
    connect(m_cboContato, &platform::ComboBox::clicked, this, &Form_FollowUp::cbo_contato_Click);
    // Without a contact the department, position, phone and email shown would belong to nobody, so
    // they go together with the id. Code that refills this combo has to expect this handler to
    // run; see fillContacts.
    connect(m_cboContato, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (!text.isEmpty())
            return;
        m_idContatoFollowUp = 0;
        LIMPA_TEXT_CONTATO();
    });
    connect(m_cboResp, &platform::ComboBox::clicked, this, [this](int index) { m_idRespImediatoFollowUp = m_cboResp->idAt(index); });
    connect(m_cboResp, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            m_idRespImediatoFollowUp = 0;
    });
}

void Form_FollowUp::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    // A show event arrives each time the window is shown, for instance after being hidden; the
    // flag limits the placement to the first one, so a window moved by the user keeps its place.
    if (!m_placed) {
        m_placed = true;
        common::placeInMainWindow(this);
    }
}

void Form_FollowUp::CARREGA_LISTVIEW_ORCAMENTOS_FOLLOWUP()
{
    // Cleared before the query, so a failed read leaves an empty list instead of rows that no
    // longer match the filter. Rows are collected first and appended in one go, so a failure
    // halfway shows no partial list. The error is only logged.
    m_list->clear();
    try {
        std::vector<platform::ListRow> rows;
        const FollowUpAgendaFilter filter { m_idEntidadePesquisa, m_idOrcamentoPesquisa, m_idRespImediatoPesquisa };
        for (const FollowUpAgendaRow& r : sessionFollowUps().agenda(filter)) {
            // The note's id is the row key, which currentKey gives back on a click. It is also
            // shown as text in the first column.
            rows.push_back(platform::ListRow::of(r.ID_ORCAMENTO_FOLLOWUP,
                { QString::number(r.ID_ORCAMENTO_FOLLOWUP), r.ID_ORCAMENTO, r.RazaoSocial, r.DATA_ULT_ALT, r.DATA_PROX_CONTATO,
                    r.USUARIO_CADASTRO, r.Resp_Imediato, r.STATUS_FOLLOWUP, followUpListLine(r.OBS) }));
        }
        m_list->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        qWarning().noquote() << "CARREGA_LISTVIEW_ORCAMENTOS_FOLLOWUP:" << error.userText();
    }
}

// Empties the whole editor, including the quotation and the note text. It leaves
// m_idFollowUpEditando, m_followUpEmEdicao and m_loaded alone; the reload inside the save relies
// on that, since it clears first and then reads the same note again.
void Form_FollowUp::LIMPA_TEXT_FOLLOWUP()
{
    common::clearCombo(m_cboOrcamento);
    LIMPA_TEXT_FOLLOWUP_CLICK();
    m_idOrcamentoSelecionado = 0;
    m_txtDepartamento->clear();
    m_txtCargo->clear();
    m_txtDataFollowUp->clear();
    m_txtFollowUp->clear();
}

// The smaller clearing, used when a quotation or a customer is picked: the quotation, the contact
// date and the typed note survive. Responsible person, status and next contact date are emptied
// too, so they have to be filled in after that choice.
void Form_FollowUp::LIMPA_TEXT_FOLLOWUP_CLICK()
{
    m_cboEntidade->clear();
    common::clearCombo(m_cboContato);
    // The entries themselves are removed as well, because they are the contacts of one customer
    // and must not be offered for the next.
    m_cboContato->clear();
    m_txtTelefone->clear();
    m_txtEmail->clear();
    common::clearCombo(m_cboStatus);
    common::clearCombo(m_cboResp);
    m_txtProxContato->clear();
    m_txtUsuarioAcesso->clear();
    // The ids are zeroed after the combos are cleared, so whatever the combo handlers did during
    // the clearing, the result is 0.
    m_idClienteFollowUp = 0;
    m_idContatoFollowUp = 0;
    m_idRespImediatoFollowUp = 0;
}

void Form_FollowUp::LIMPA_TEXT_CONTATO()
{
    m_txtDepartamento->clear();
    m_txtCargo->clear();
    m_txtTelefone->clear();
    m_txtEmail->clear();
}

void Form_FollowUp::CARREGA_DADOS_CONTATO()
{
    // With no contact, or with one that is not found, the boxes keep what they show. Callers
    // therefore clear them beforehand when the contact changes.
    if (m_idContatoFollowUp == 0)
        return;
    try {
        if (const auto contact = sessionFollowUps().CARREGA_DADOS_CONTATO(m_idContatoFollowUp)) {
            m_txtDepartamento->setText(contact->Departamento);
            m_txtTelefone->setText(contact->telefones);
            m_txtCargo->setText(contact->Cargo);
            m_txtEmail->setText(contact->Email);
        }
    } catch (const platform::DatabaseError& error) {
        qWarning().noquote() << "CARREGA_DADOS_CONTATO:" << error.userText();
    }
}

// Loads the contacts of m_idClienteFollowUp and selects m_idContatoFollowUp among them, so both
// ids must be set before the call. Database errors of the load are left to the caller, which wraps
// the call in attempt.
void Form_FollowUp::fillContacts()
{
    // Refilling the combo can empty its text, and the changed handler then sets the id to 0 and
    // clears the contact's details. The id is saved here and put back after the load; callers that
    // show details load them after this method.
    const qint64 contact = m_idContatoFollowUp;
    common::CARREGA_COMBO_CONTATOS_ENTIDADE(*m_cboContato, m_idClienteFollowUp);
    m_idContatoFollowUp = contact;
    if (contact > 0) {
        const int index = m_cboContato->findData(QVariant::fromValue(contact));
        m_cboContato->setCurrentIndex(index);
        // A contact that is not among the customer's entries still has to survive the next save.
        // For contact 7 findData gives -1, the name is read separately and shown as text, and the
        // id stays 7.
        if (index < 0) {
            QString name;
            (void)attempt(u"Não foi possível ler o contato."_s,
                [&] { name = common::RETORNA_NOME_CONTATO(common::currentSession().database(), contact); });
            m_cboContato->setEditText(name);
            // Set once more because an empty name, as after a failed read, may trigger the changed
            // handler and zero the id.
            m_idContatoFollowUp = contact;
        }
    }
}

// Expects an editor that was just cleared: the names of customer and responsible person are
// written only for ids above 0, so old ones would otherwise remain. It sets the contact's id but
// not its combo, which is why callers go on with fillContacts and CARREGA_DADOS_CONTATO.
void Form_FollowUp::CARREGA_ORCAMENTO_FOLLOWUP_EDITANDO()
{
    const auto record = loadFollowUp(m_idFollowUpEditando);
    // The state of the record as read, handed back to the save of an edited note. A note that is
    // not found resets it, so the state of an earlier note cannot be passed along.
    m_loaded = record ? record->loaded : common::LoadedRecord();
    if (!record)
        return;
    m_cboOrcamento->setEditText(record->ID_ORCAMENTO > 0 ? QString::number(record->ID_ORCAMENTO) : QString());
    // Assigned after the text, since writing an empty text can run the handler that zeroes the id.
    m_idOrcamentoSelecionado = record->ID_ORCAMENTO;
    m_idClienteFollowUp = record->ID_ENTIDADE;
    if (record->ID_ENTIDADE > 0) {
        (void)attempt(u"Não foi possível ler o cliente."_s,
            [&] { m_cboEntidade->setText(common::RETORNA_NOME_ENTIDADE(common::currentSession().database(), record->ID_ENTIDADE, common::kRazaoSocial)); });
    }
    m_idContatoFollowUp = record->ID_ENTIDADE_CONTATO;
    m_txtFollowUp->setPlainText(record->OBS);
    m_txtDataFollowUp->setText(record->DATA_ULT_ALT);
    m_cboStatus->setEditText(record->STATUS_FOLLOWUP);
    if (record->ID_ENTIDADE_RESP_IMEDIATO > 0) {
        showFollowUpPartner(m_cboResp, record->ID_ENTIDADE_RESP_IMEDIATO);
        m_idRespImediatoFollowUp = record->ID_ENTIDADE_RESP_IMEDIATO;
    }
    m_txtProxContato->setText(record->DATA_PROX_CONTATO);
    m_txtUsuarioAcesso->setText(record->USUARIO_ULT_ALT + u" / "_s + record->DATA_ULT_ALT + u" / "_s + record->HORA_ULT_ALT);
}

// Opens the frame for a new note. The list stays enabled here, unlike when a stored note is
// edited.
void Form_FollowUp::cmd_add_Followup_Click()
{
    m_followUpEmEdicao = false;
    m_idFollowUpEditando = 0;
    LIMPA_TEXT_FOLLOWUP();
    m_txtDataFollowUp->setText(common::currentSession().dataServidorText());
    m_goto->hide();
    m_cboOrcamento->setEnabled(true);
    m_list->setEnabled(true);
    m_frame->show();
    common::fitSubWindow(this);
    // Comes after the date was filled in, so that the prefilled value does not count as unsaved
    // work.
    markSaved(m_frame);
}

// Replaces customer and contact with those of the picked quotation. If they cannot be read, the
// quotation stays selected and the customer stays empty.
void Form_FollowUp::cbo_orcamento_Click(int index)
{
    const qint64 idOrcamento = m_cboOrcamento->idAt(index);
    LIMPA_TEXT_FOLLOWUP_CLICK();
    LIMPA_TEXT_CONTATO();
    m_idOrcamentoSelecionado = idOrcamento;
    std::optional<FollowUpParties> parties;
    if (!attempt(u"Não foi possível ler o orçamento."_s, [&] { parties = sessionFollowUps().CARREGA_IDs_ORCAMENTO(idOrcamento); })
        || !parties)
        return;
    m_idClienteFollowUp = parties->ID_ENTIDADE;
    m_idContatoFollowUp = parties->ID_ENTIDADE_CONTATO;
    (void)attempt(u"Não foi possível ler o cliente."_s, [&] {
        m_cboEntidade->setText(common::RETORNA_NOME_ENTIDADE(common::currentSession().database(), m_idClienteFollowUp, common::kRazaoSocial));
        fillContacts();
    });
    // Runs after fillContacts, because refilling the combo may clear these details.
    CARREGA_DADOS_CONTATO();
}

// Takes the partner picked in the search window as customer. The clearing has set the contact to
// 0, so the contacts are listed with none selected; the quotation chosen before is not touched.
void Form_FollowUp::RECEBE_ID_BUSCA(qint64 idEntidade)
{
    LIMPA_TEXT_FOLLOWUP_CLICK();
    LIMPA_TEXT_CONTATO();
    m_idClienteFollowUp = idEntidade;
    (void)attempt(u"Não foi possível ler o cliente."_s, [&] {
        m_cboEntidade->setText(common::RETORNA_NOME_ENTIDADE(common::currentSession().database(), idEntidade, common::kRazaoSocial));
        fillContacts();
    });
}

void Form_FollowUp::cbo_contato_Click(int index)
{
    m_idContatoFollowUp = m_cboContato->idAt(index);
    LIMPA_TEXT_CONTATO();
    CARREGA_DADOS_CONTATO();
}

void Form_FollowUp::ListV_AdicionarFollowUp_Click()
{
    // Also runs while a new note is being typed, so a value here does not by itself mean that a
    // note is being edited; m_followUpEmEdicao tells that.
    m_idFollowUpEditando = m_list->currentKey();
}

void Form_FollowUp::ListV_AdicionarFollowUp_DblClick()
{
    // Reads the key again instead of relying on an earlier click; 0 means there is no note to
    // open.
    ListV_AdicionarFollowUp_Click();
    if (m_idFollowUpEditando == 0)
        return;
    m_followUpEmEdicao = true;
    // The order is fixed: clear, load the note with its ids, fill the contacts for those ids, then
    // show the contact's details.
    LIMPA_TEXT_FOLLOWUP();
    CARREGA_ORCAMENTO_FOLLOWUP_EDITANDO();
    (void)attempt(u"Não foi possível ler os contatos."_s, [&] { fillContacts(); });
    CARREGA_DADOS_CONTATO();
    // A stored note keeps its quotation, and the frame keeps the note it was opened for.
    m_cboOrcamento->setEnabled(false);
    m_list->setEnabled(false);
    m_add->setEnabled(false);
    m_goto->show();
    m_frame->show();
    common::fitSubWindow(this);
    // Last, so that the loaded values become the saved state and just later typing counts as work.
    markSaved(m_frame);
}

void Form_FollowUp::cmd_SalvarFollowUp_Click()
{
    // Yields either a note ready to store or the text of a refusal. The check comes before any
    // database access, and after a refusal the frame stays open with everything typed.
    const auto note = followUpNoteFromTexts({ m_txtFollowUp->toPlainText(), m_txtDataFollowUp->text(), QString(),
        m_cboStatus->currentText(), m_txtProxContato->text(), m_idRespImediatoFollowUp });
    if (const QString* refused = std::get_if<QString>(&note)) {
        platform::tell(*refused, u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        return;
    }
    // The flag decides, not the id: if note 42 is clicked in the list while a new note is typed,
    // m_idFollowUpEditando is 42, yet editing is 0 and a new note is stored.
    const qint64 editing = m_followUpEmEdicao ? m_idFollowUpEditando : 0;
    const FollowUpParties parties { m_idOrcamentoSelecionado, m_idClienteFollowUp, m_idContatoFollowUp };
    const auto run = [](const auto& step) { return attempt(u"Não foi possível salvar o FollowUp."_s, step); };
    if (!common::attemptSaveBack<common::DocumentRefused>(
            run, followUpChangedMessage(),
            [&] {
                (void)sessionFollowUps().SALVAR_FOLLOWUP_AGENDA(common::AuditStamp::fromSession(), editing, parties,
                    std::get<FollowUpNote>(note), editing > 0 ? m_loaded : common::LoadedRecord());
            },
            [&] {
                // Reads the stored note back in the same order as a double-click, replacing what
                // was typed. It also renews m_loaded, so the next save is handed the state now
                // shown, and refreshes the list.
                LIMPA_TEXT_FOLLOWUP();
                CARREGA_ORCAMENTO_FOLLOWUP_EDITANDO();
                (void)attempt(u"Não foi possível ler os contatos."_s, [&] { fillContacts(); });
                CARREGA_DADOS_CONTATO();
                markSaved(m_frame);
                CARREGA_LISTVIEW_ORCAMENTOS_FOLLOWUP();
            }))
        return;
    // Reached only after a successful save. The list is read again under the current filters, so a
    // note that does not match them is stored without being listed.
    m_followUpEmEdicao = false;
    LIMPA_TEXT_FOLLOWUP();
    CARREGA_LISTVIEW_ORCAMENTOS_FOLLOWUP();
    closeEditor();
}

// The editing flag keeps its value here; both ways of opening the frame set it anew.
void Form_FollowUp::cmd_FecharFollowup_Click()
{
    LIMPA_TEXT_FOLLOWUP();
    closeEditor();
}

void Form_FollowUp::closeEditor()
{
    // Closed after its save, or by its VOLTAR, which drops the typed note on purpose.
    markSaved(m_frame);
    // Undoes the locks set for a stored note. After a new note they were not set, and these calls
    // change nothing.
    m_cboOrcamento->setEnabled(true);
    m_list->setEnabled(true);
    m_add->setEnabled(true);
    m_goto->hide();
    m_frame->hide();
}

void Form_FollowUp::cmd_goto_orcameto_Click()
{
    // The note's own quotation, whatever the quotation window holds.
    const qint64 idOrcamento = m_idOrcamentoSelecionado;
    if (idOrcamento <= 0) {
        platform::tell(u"Este FollowUp não tem Orçamento."_s, u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        return;
    }
    // The quotation window opens in the same MDI area as this one. Outside such an area the
    // pointers stay null, nothing is opened, and the single check below reports it together with a
    // window that did not open or does not implement QuotationWindowHandle.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    QWidget* window = area ? m_registry.open(kQuotationWindow, area) : nullptr;
    auto* quotations = dynamic_cast<QuotationWindowHandle*>(window);
    if (!quotations) {
        platform::tellError(u"A janela de Orçamentos não pôde ser aberta."_s);
        return;
    }
    quotations->openQuotation(idOrcamento);
}

} // namespace sales
