/*
 * Runs the certificate window: a stack shows either the list of certificates or a panel with one
 * certificate's boxes and its test lines. A click on a row makes it current for printing and
 * deleting; a double click loads it into the panel, and ADICIONAR opens the panel empty with a
 * proposed number. CONFIRMAR gathers the boxes into one input, hands it to the certificate
 * routines and gives the stored identifier to the lines frame, which stays disabled until a new
 * certificate has one. m_idCertificadoAtual, m_editandoCertificado, m_loaded and m_numeroProposto
 * carry this state between the handlers, so set them before the loaders and the save read them.
 */
#include "quality/ui/Form_Certificado_Qualidade.h"

#include "common/LookupKinds.h"
#include "common/LookupRoutinesItems.h"
#include "common/LookupRoutinesPartners.h"
#include "common/SearchCallbackProtocol.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/ColumnBoxes.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/RegisterFrameField.h"
#include "common/ui/WindowRoutines.h"
#include "common/ui/desk/Reports.h"
#include "partners/ui/PartnersWindows.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/TypedValue.h"
#include "platform/text/DateText.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/TabOrder.h"
#include "quality/Certificates.h"
#include "quality/ui/CertificateLinesFrame.h"
#include "quality/ui/CertificateListRows.h"
#include "quality/ui/QualityWindowSupport.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quality {

using namespace Qt::StringLiterals;
using namespace window_support;

namespace {

// The same tag opens the partner search and registers the receiver of its pick, so the two uses
// must stay equal for a pick to reach this window.
const QString kTag = u"Form_Certificado_Qualidade"_s;

// The box starts without a parent; it becomes a child of the panel, or of the customer's wrapper,
// once the layout holding it is installed there.
QLineEdit* textBox(const QString& name)
{
    auto* box = new QLineEdit;
    box->setObjectName(name);
    return box;
}

platform::ComboBox* itemCombo(const QString& name)
{
    auto* combo = new platform::ComboBox;
    combo->setObjectName(name);
    combo->setMinimumWidth(240);
    return combo;
}

} // namespace

Form_Certificado_Qualidade::Form_Certificado_Qualidade(QWidget* parent)
    : platform::FormBase(parent)
{
    setObjectName(kName);
    setWindowTitle(u"Emissor de Certificados"_s);
    setClosesOnEscape(true);

    m_list = new platform::ListView;
    m_list->setObjectName(u"lstv_Certificados"_s);
    addCertificateListColumns(*m_list);
    m_stack = new QStackedWidget;
    m_stack->addWidget(m_list);
    // The list went in first, so it is the stack's current page until showPanel says otherwise.
    // buildPanel also creates the pickers and the lines frame, which connectHandlers and the loads
    // below dereference.
    m_stack->addWidget(buildPanel());

    m_cmdImprimir = platform::makeActionButton(this, u"cmd_Imprimir"_s, platform::ButtonAction::Print, u"IMPRIMIR CERTIFICADO"_s);
    m_cmdExcluir = platform::makeActionButton(this, u"cmd_EXCLUIR"_s, platform::ButtonAction::Delete, u"EXCLUIR"_s);
    m_cmdNovo = platform::makeActionButton(this, u"cmd_NovoRegistro"_s, platform::ButtonAction::Add, u"ADICIONAR"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdImprimir);
    buttons->addStretch();
    buttons->addWidget(m_cmdExcluir);
    buttons->addWidget(m_cmdNovo);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_stack, 1);
    layout->addLayout(buttons);
    // Needs the list, the three buttons and the panel's pickers to exist already, as it connects
    // to their signals.
    connectHandlers();

    // One block covers the three loads: the first that fails skips the rest, the user is told, and
    // the window still opens with whatever was filled.
    try {
        common::CARREGA_COMBO_ITENS(*m_cboDescricao, common::kDescricaoExterna, common::kFinalidadeVenda);
        common::CARREGA_COMBO_ITENS(*m_cboCodigo, common::kCodigoExterno, common::kFinalidadeVenda);
        m_lines->fillCombos();
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar os itens, ensaios e normas."_s, error.userText());
    }
    // Filling the pickers may leave an entry selected, so both are emptied before the panel is
    // first used.
    setItemTexts({}, {});
    CARREGA_LISTVIEW_CERTIFICADO();
    // Comes last so that what the constructor put into the boxes is marked as saved and does not
    // count as the user's typing.
    showPanel(false);

    common::searchProtocol(common::SearchKind::Partner).registerReceiver(kTag, this, [this](qint64 id) { RECEBE_ID_BUSCA(id); });
}

QWidget* Form_Certificado_Qualidade::buildPanel()
{
    m_panel = new QFrame;
    m_panel->setObjectName(u"frame_Adiciona_Certificado"_s);
    m_txtNumero = textBox(u"txt_Numero_Certificado"_s);
    common::limitToColumn(m_txtNumero, u"CERTIFICADO_MATERIAL"_s, u"Numero_Certificado"_s);
    QFont bold = m_txtNumero->font();
    bold.setBold(true);
    m_txtNumero->setFont(bold);
    m_cboEntidade = textBox(u"cbo_Entidade"_s);
    // The customer comes from PESQUISAR only: a name typed here would be dropped by the save,
    // which stores the customer picked.
    m_cboEntidade->setReadOnly(true);
    auto* pesquisar = platform::makeActionButton(m_panel, u"cmd_Entidade"_s, platform::ButtonAction::Search, u"PESQUISAR"_s);
    connect(pesquisar, &QPushButton::clicked, this, [this] { partners::ABRIR_PESQUISA_ENTIDADE(kTag, window()); });
    m_cboDescricao = itemCombo(u"cbo_Item_Descricao"_s);
    m_cboCodigo = itemCombo(u"cbo_Item_Codigo"_s);
    m_txtNotaFiscal = textBox(u"txt_Nota_Fiscal"_s);
    m_txtData = textBox(u"txt_Data_Certificado"_s);
    m_txtQuantidade = textBox(u"txt_Quantidade_Item"_s);
    m_txtPedido = textBox(u"txt_Pedido_Cliente"_s);
    m_txtMateriaPrima = textBox(u"txt_Materia_Prima"_s);
    m_txtTipo = textBox(u"txt_Tipo"_s);
    m_txtLote = textBox(u"txt_Lote"_s);
    m_txtCor = textBox(u"txt_Cor"_s);

    auto* grid = new QGridLayout;
    // Each caption and field pair takes two grid columns, the caption at column * 2 and the field
    // right after it, and span counts grid columns, not pairs. The customer at pair 1 with span 5
    // has its caption in column 2 and its field in columns 3 to 7, which is where a row of four
    // plain pairs ends too.
    const auto pair = [grid](int row, int column, const QString& caption, QWidget* field, int span = 1) {
        auto* label = new QLabel(caption);
        label->setObjectName(u"lbl_codigo"_s);
        label->setBuddy(field);
        grid->addWidget(label, row, column * 2);
        grid->addWidget(field, row, column * 2 + 1, 1, span);
    };
    // The customer's box and its search button share one wrapper so that the grid and the tab
    // order can treat them as a single field.
    auto* customer = new QWidget;
    auto* customerRow = new QHBoxLayout(customer);
    customerRow->setContentsMargins(0, 0, 0, 0);
    customerRow->addWidget(m_cboEntidade, 1);
    customerRow->addWidget(pesquisar);
    pair(0, 0, u"Nº Certificado"_s, m_txtNumero);
    pair(0, 1, u"Cliente"_s, customer, 5);
    pair(1, 0, u"Produto - Descrição "_s, m_cboDescricao, 3);
    pair(1, 2, u"Produto - Código"_s, m_cboCodigo, 3);
    pair(2, 0, u"Nota Fiscal"_s, m_txtNotaFiscal);
    pair(2, 1, u"Data"_s, m_txtData);
    pair(2, 2, u"Quantidade"_s, m_txtQuantidade);
    pair(2, 3, u"Pedido Cliente"_s, m_txtPedido);
    pair(3, 0, u"M. P."_s, m_txtMateriaPrima);
    pair(3, 1, u"Tipo"_s, m_txtTipo);
    pair(3, 2, u"Lote"_s, m_txtLote);
    pair(3, 3, u"Cor"_s, m_txtCor);

    auto* salvar = platform::makeSaveButton(m_panel, u"cmd_Salvar_Certificado"_s, u"CONFIRMAR"_s, platform::ButtonAction::Confirm);
    auto* voltar = platform::makeActionButton(m_panel, u"cmd_FecharItem"_s, platform::ButtonAction::Back, u"VOLTAR"_s);
    connect(salvar, &QPushButton::clicked, this, &Form_Certificado_Qualidade::cmd_Salvar_Certificado_Click);
    connect(voltar, &QPushButton::clicked, this, &Form_Certificado_Qualidade::cmd_FecharItem_Click);
    auto* actions = new QVBoxLayout;
    actions->addWidget(salvar);
    actions->addWidget(voltar);
    actions->addStretch();
    auto* header = new QHBoxLayout;
    header->addLayout(grid, 1);
    header->addLayout(actions);

    // The lines frame must stay a direct child of the panel: markCertificateSaved compares the
    // panel's direct children with it to leave it out.
    m_lines = new CertificateLinesFrame(m_panel);
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(header);
    layout->addWidget(new QLabel(u"Ensaios Realizados ...................................................................."_s));
    layout->addWidget(m_lines, 1);
    // The buttons and the tests' lines joined the panel before the boxes: Tab follows the boxes as
    // read, then CONFIRMAR, VOLTAR and the lines.
    platform::tabInOrder({ m_txtNumero, customer, m_cboDescricao, m_cboCodigo, m_txtNotaFiscal, m_txtData, m_txtQuantidade, m_txtPedido,
        m_txtMateriaPrima, m_txtTipo, m_txtLote, m_txtCor, salvar, voltar, m_lines });
    return m_panel;
}

void Form_Certificado_Qualidade::connectHandlers()
{
    connect(m_cmdNovo, &QPushButton::clicked, this, &Form_Certificado_Qualidade::cmd_NovoRegistro_Click);
    connect(m_cmdExcluir, &QPushButton::clicked, this, &Form_Certificado_Qualidade::cmd_EXCLUIR_Click);
    connect(m_cmdImprimir, &QPushButton::clicked, this, &Form_Certificado_Qualidade::cmd_Imprimir_Click);
    // Qt sends clicked before doubleClicked, so a double click runs both handlers and the row is
    // already current when the second one starts.
    connect(m_list, &QAbstractItemView::clicked, this, &Form_Certificado_Qualidade::lstv_Certificados_Click);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &Form_Certificado_Qualidade::lstv_Certificados_DblClick);
    connect(m_cboCodigo, &platform::ComboBox::clicked, this, &Form_Certificado_Qualidade::cbo_Item_Codigo_Click);
    connect(m_cboDescricao, &platform::ComboBox::clicked, this, &Form_Certificado_Qualidade::cbo_Item_Descricao_Click);
    // Emptying either picker, also by the program, leaves the certificate without an item.
    for (platform::ComboBox* combo : {m_cboCodigo, m_cboDescricao}) {
        // Because of this handler, code that writes the pickers has to assign m_idItem after the
        // texts; an id assigned earlier could be reset to 0 by a picker turning empty on the way.
        connect(combo, &platform::ComboBox::changed, this, [this](const QString& text) {
            if (text.isEmpty())
                m_idItem = 0;
        });
    }
}

void Form_Certificado_Qualidade::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    // A show event also arrives when a hidden window is shown again. The flag limits the placing
    // to the first one, so a window the user has moved stays where it is.
    if (!m_placed) {
        m_placed = true;
        common::placeInMainWindow(this);
    }
}

void Form_Certificado_Qualidade::RECEBE_ID_BUSCA(qint64 idEntidade)
{
    // The identifier is what the save sends; the name looked up next is for display and is not
    // read back.
    m_idCliente = idEntidade;
    m_cboEntidade->setText(common::RETORNA_NOME_ENTIDADE(database(), idEntidade, common::kRazaoSocial));
}

// Empties the boxes and the two picked identifiers, but leaves m_idCertificadoAtual,
// m_editandoCertificado, m_loaded and m_numeroProposto alone. Each caller sets those to suit a
// new, an opened or a reloaded certificate.
void Form_Certificado_Qualidade::LIMPA_TEXT_CERTIFICADOS()
{
    m_idCliente = 0;
    m_idItem = 0;
    m_txtNumero->clear();
    m_cboEntidade->clear();
    setItemTexts({}, {});
    for (QLineEdit* box : {m_txtNotaFiscal, m_txtData, m_txtQuantidade, m_txtPedido, m_txtMateriaPrima, m_txtTipo, m_txtLote, m_txtCor})
        box->clear();
}

void Form_Certificado_Qualidade::setItemTexts(const QString& descricao, const QString& codigo)
{
    // The selection is dropped before the text is written, since dropping it can clear the edit
    // text. Writing the text directly also lets a stored certificate show an item that its picker
    // does not list.
    m_cboDescricao->setCurrentIndex(-1);
    m_cboDescricao->setEditText(descricao);
    m_cboCodigo->setCurrentIndex(-1);
    m_cboCodigo->setEditText(codigo);
}

void Form_Certificado_Qualidade::CARREGA_LISTVIEW_CERTIFICADO()
{
    // The list is emptied before the query, and the rows are appended only when all of them have
    // been read. A failed load therefore shows an empty list with a message, not old rows.
    m_list->clear();
    try {
        m_list->appendRows(certificateListRows(database(), empresa()));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar os certificados."_s, error.userText());
    }
}

void Form_Certificado_Qualidade::CARREGAR_CERTIFICADO_EDITANDO()
{
    // Stays empty when the certificate is not found. In that case, as after a database error, the
    // boxes and m_loaded keep what they had, which showStoredCertificate relies on to tell that
    // nothing was loaded.
    std::optional<CertificateRecord> record;
    try {
        // The namespace is spelled out because the member function of the same name would
        // otherwise hide the free one.
        record = quality::CARREGAR_CERTIFICADO_EDITANDO(database(), empresa(), m_idCertificadoAtual);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar o certificado."_s, error.userText());
        return;
    }
    if (!record)
        return;
    // Kept so that a later save can hand back the values the edit started from, by which a change
    // made elsewhere is noticed.
    m_loaded = record->loaded;
    m_txtNumero->setText(record->Numero_Certificado);
    m_cboEntidade->setText(record->RazaoSocial);
    setItemTexts(record->DESCRI_EXT_ITEM, record->COD_EXT_ITEM);
    // The identifiers follow the texts: setItemTexts can empty a picker, and the changed handler
    // would then set m_idItem back to 0.
    m_idCliente = record->ID_ENTIDADE;
    m_idItem = record->ID_ITEM;
    m_txtNotaFiscal->setText(record->NUMERO_NFe);
    m_txtData->setText(platform::formatDate(record->Data_Certificado));
    // The quantity shows every place its column keeps, as stored.
    m_txtQuantidade->setText(record->Quantidade
            ? platform::boxText(database(), u"CERTIFICADO_MATERIAL"_s, u"Quantidade"_s, QVariant::fromValue(*record->Quantidade))
            : QString());
    m_txtPedido->setText(record->N_PED_COMPRA_CLI);
    m_txtMateriaPrima->setText(record->Materia_Prima);
    m_txtTipo->setText(record->Tipo);
    m_txtLote->setText(record->Lote);
    m_txtCor->setText(record->Cor);
}

// Checks the boxes first: a bad date or quantity is named and nothing is written.
bool Form_Certificado_Qualidade::SALVAR_CERTIFICADO()
{
    // Filled in two stages, first from the texts of the boxes and then from the window's own
    // state. Any early return before the call that stores leaves the database and the window's
    // state as they were.
    CertificateInput input;
    QString refusal;
    if (!common::attempt(u"O certificado não foi salvo."_s, [&] {
            const quality::CertificateTexts texts { m_txtNumero->text(), m_txtNotaFiscal->text(), m_txtData->text(), m_txtQuantidade->text(),
                m_txtPedido->text(), m_txtMateriaPrima->text(), m_txtTipo->text(), m_txtLote->text(), m_txtCor->text() };
            refusal = quality::readCertificateTexts(database(), texts, input);
        }))
        return false;
    if (!refusal.isEmpty()) {
        platform::tellError(refusal + u" O certificado não foi salvo."_s);
        return false;
    }
    // True only for a new certificate whose proposal is still in the box unchanged. With "125"
    // proposed, "125" in the box gives true, while "126" counts as the user's own number and gives
    // false; an empty proposal also gives false.
    input.numeroProposto = !m_editandoCertificado && !m_numeroProposto.isEmpty() && m_txtNumero->text() == m_numeroProposto;
    // Customer and item go by the identifiers picked, not by the texts on show; 0 means none was
    // picked.
    input.ID_ENTIDADE = m_idCliente;
    input.ID_ITEM = m_idItem;
    if (m_editandoCertificado)
        input.loaded = m_loaded;

    CertificateSaved saved;
    try {
        // A zero identifier stands for a new certificate. The flag decides, not
        // m_idCertificadoAtual, which may still hold the row clicked before ADICIONAR.
        saved = quality::SALVAR_CERTIFICADO(database(), common::AuditStamp::fromSession(), empresa(),
                                            m_editandoCertificado ? m_idCertificadoAtual : 0, input);
    } catch (const CertificateStale& refusal) {
        // Another workstation deleted or saved the certificate meanwhile: shown as stored.
        platform::tellError(refusal.message());
        // Replaces the user's typing with the stored values, so the next CONFIRMAR starts from
        // what is really there. The other refusals below leave the boxes as typed, to be corrected
        // and sent again.
        showStoredCertificate();
        return false;
    } catch (const CertificateRefusal& refusal) {
        platform::tellError(refusal.message());
        return false;
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O certificado não foi salvo."_s, error.userText());
        return false;
    }
    // The values just stored become the new starting point. With the old ones, a second CONFIRMAR
    // on the same panel would be measured against the state before this save.
    m_loaded = saved.loaded;
    m_idCertificadoAtual = saved.ID_Certificado;
    m_editandoCertificado = true;
    m_numeroProposto.clear();
    // The stored number can differ from the one proposed, so the box takes it from the result.
    m_txtNumero->setText(saved.Numero_Certificado);
    return true;
}

// Reloads the list and the current certificate after a stale save. m_loaded is emptied before the
// load and tested after it: if it is still empty, the certificate could not be loaded and the
// panel is closed.
void Form_Certificado_Qualidade::showStoredCertificate()
{
    LIMPA_TEXT_CERTIFICADOS();
    CARREGA_LISTVIEW_CERTIFICADO();
    m_loaded = {};
    CARREGAR_CERTIFICADO_EDITANDO();
    markCertificateSaved();
    if (m_loaded.empty())
        cmd_FecharItem_Click();
}

// The certificate's boxes hold what is stored; its test lines save on their own.
void Form_Certificado_Qualidade::markCertificateSaved()
{
    // Marking the whole panel would take in the lines frame and hide an entry still unsaved there,
    // so the direct children are marked one by one. Widgets placed through nested layouts are
    // direct children too, as Qt gives them the panel as parent.
    const auto parts = m_panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* part : parts)
        if (part != m_lines)
            markSaved(part);
}

void Form_Certificado_Qualidade::cmd_NovoRegistro_Click()
{
    m_cmdNovo->setEnabled(false);
    m_cmdExcluir->setEnabled(false);
    // Test lines belong to a stored certificate. Until the first save provides an identifier, the
    // frame has no owner and stays disabled.
    m_lines->setOwner(0);
    enableLines(false);
    LIMPA_TEXT_CERTIFICADOS();
    m_editandoCertificado = false;
    try {
        // A failed proposal does not stop the panel from opening: the number box stays empty, and
        // the save then treats any number typed as the user's own.
        m_numeroProposto = QString::number(RETORNAR_NOVO_NUMERO_CERTIFICADO(database(), empresa()));
    } catch (const platform::DatabaseError& error) {
        m_numeroProposto.clear();
        platform::tellFailure(u"Não foi possível propor o número do certificado."_s, error.userText());
    }
    m_txtNumero->setText(m_numeroProposto);
    m_txtData->setText(session().dataServidorText());
    // Showing the panel last marks the proposed number and the date as saved, so leaving an
    // untouched new certificate loses no work.
    showPanel(true);
}

void Form_Certificado_Qualidade::cmd_Salvar_Certificado_Click()
{
    // SALVAR_CERTIFICADO has already told the user why it failed, and the panel stays open.
    if (!SALVAR_CERTIFICADO())
        return;
    markCertificateSaved();
    CARREGA_LISTVIEW_CERTIFICADO();
    platform::tell(u"Certificado Salvo com Exito!"_s, u"Salvo..."_s, platform::MessageIcon::Information);
    // For a new certificate the identifier exists only since the save above, so this is the first
    // moment the lines can be given an owner. The owner is set before loadList, which then reads
    // that certificate's lines.
    m_lines->setOwner(m_idCertificadoAtual);
    m_lines->loadList();
    enableLines(true);
}

// Undoes what opening the panel did: the two buttons work again, the edit state is dropped, and an
// open line entry is closed unsaved. m_idCertificadoAtual is kept, so printing and deleting still
// act on the certificate just closed.
void Form_Certificado_Qualidade::cmd_FecharItem_Click()
{
    m_cmdNovo->setEnabled(true);
    m_cmdExcluir->setEnabled(true);
    m_editandoCertificado = false;
    m_numeroProposto.clear();
    m_lines->back();
    showPanel(false);
}

void Form_Certificado_Qualidade::cmd_EXCLUIR_Click()
{
    if (m_idCertificadoAtual == 0)
        return;
    // Any answer other than Yes, whatever way the dialog was closed, keeps the certificate.
    if (platform::askYesNo(u"Deseja realmente Excluir esse Certificado?"_s, u"EXCLUINDO..."_s) != platform::DialogAnswer::Yes)
        return;
    bool deleted = false;
    try {
        deleted = quality::EXCLUIR_CERTIFICADO(database(), common::AuditStamp::fromSession(), empresa(), m_idCertificadoAtual);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O certificado não foi excluído."_s, error.userText());
        return;
    }
    // Nothing is current until the next click: the deleted certificate cannot be acted on.
    m_idCertificadoAtual = 0;
    m_lines->setOwner(0);
    CARREGA_LISTVIEW_CERTIFICADO();
    // False means the certificate was already gone when the deletion ran. The current row is
    // dropped and the list reloaded either way, so the message appears over a list that is up to
    // date.
    if (!deleted)
        platform::tell(quality::certificateDocument(empresa(), 0).deletedElsewhere(), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
}

void Form_Certificado_Qualidade::cmd_Imprimir_Click()
{
    if (m_idCertificadoAtual <= 0)
        return;
    try {
        // The listed row may have been deleted since the list was loaded, so it is checked again
        // before the report opens; one no longer live ends the print without a message.
        if (!isLiveCertificate(database(), empresa(), m_idCertificadoAtual))
            return;
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível imprimir o certificado."_s, error.userText());
        return;
    }
    // The certificate's report selects by the document identifier.
    const auto id = static_cast<double>(m_idCertificadoAtual);
    desk::IMPRIMIR_RELATORIO(u"Certificado_Qualidade"_s, {}, {}, false, {}, id, 0, false, id, false);
}

void Form_Certificado_Qualidade::cbo_Item_Codigo_Click()
{
    // Kind 1 goes with the code picker and kind 3 with the description picker; the description's
    // handler makes the same call with the two pairs swapped.
    pickItem(m_cboCodigo, 1, m_cboDescricao, 3);
}

void Form_Certificado_Qualidade::cbo_Item_Descricao_Click()
{
    pickItem(m_cboDescricao, 3, m_cboCodigo, 1);
}

// The item named by the picked entry (0 when none), whose other text the other picker shows.
void Form_Certificado_Qualidade::pickItem(platform::ComboBox* picked, int kind, platform::ComboBox* other, int otherKind)
{
    // Cleared before the lookups, so that one that fails leaves the certificate without an item
    // and not with the one picked earlier.
    m_idItem = 0;
    platform::Database& db = database();
    const qint64 id = common::RETORNA_ID_ITEM(db, picked->currentText(), kind);
    other->setEditText(common::RETORNA_CODIGO_DESCRICAO_ITEM(db, id, otherKind));
    // Assigned last, because writing an empty text into the other picker would set it back to 0.
    m_idItem = id;
}

void Form_Certificado_Qualidade::lstv_Certificados_Click()
{
    m_idCertificadoAtual = m_list->currentKey();
}

void Form_Certificado_Qualidade::lstv_Certificados_DblClick()
{
    const qint64 key = m_list->currentKey();
    if (key == 0)
        return;
    m_cmdNovo->setEnabled(false);
    m_cmdExcluir->setEnabled(false);
    m_editandoCertificado = true;
    m_numeroProposto.clear();
    // CARREGAR_CERTIFICADO_EDITANDO reads the identifier from this member, so it is set first. The
    // boxes are emptied in between, so values of an earlier certificate do not remain if the load
    // brings nothing.
    m_idCertificadoAtual = key;
    LIMPA_TEXT_CERTIFICADOS();
    CARREGAR_CERTIFICADO_EDITANDO();
    // An entry left open under another certificate is closed unsaved.
    m_lines->back();
    m_lines->setOwner(key);
    m_lines->loadList();
    enableLines(true);
    showPanel(true);
}

void Form_Certificado_Qualidade::showPanel(bool shown)
{
    // The cast gives both branches the common type QWidget*; the conditional operator has none for
    // a QFrame* and a ListView*.
    m_stack->setCurrentWidget(shown ? static_cast<QWidget*>(m_panel) : m_list);
    // The certificate opens loaded, or cleared for a new one, and closes dropped.
    markSaved(m_panel);
}

void Form_Certificado_Qualidade::enableLines(bool enabled)
{
    m_lines->setEnabled(enabled);
}

} // namespace quality
