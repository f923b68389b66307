/*
 * Drives the entry and correction of a title's settlements: a list of the stored ones above a
 * frame that is shown only while one is being typed. A settlement is entered by reading the
 * title's live state, filling the frame from it and opening it; the save then goes either to the
 * launching or to the correcting routine, depending on the editing flag. The title id, the editing
 * flag, the movement id and the loaded record are shared by these steps and have to change
 * together. Routines answer with a refusal value, which is told to the user, while database errors
 * are caught around the reads and writes of settlements.
 */
#include "finance/ui/SettlementPanel.h"

#include "common/ui/SessionWindowSupport.h"
#include "finance/Settlements.h"
#include "finance/ui/SettlementFrame.h"

#include "common/AuditStamp.h"
#include "common/Session.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace finance {

using namespace Qt::StringLiterals;

namespace {

using common::window_support::database;

// Read from the session on each call, so the reads and writes below are limited to the company
// logged in at that moment.
qint64 company()
{
    return common::currentSession().login.ID_EMPRESA_LOGADA;
}

// A refusal as the user is told it: a title that cannot take a settlement is a warning, an
// amount the title cannot take an error.
void tellRefusal(SettlementRefusal refusal)
{
    // Only the two refusals about the amount itself are shown as errors; a new refusal value falls
    // into the warning branch unless it is added to this test.
    const QString text = settlementRefusalText(refusal);
    if (refusal == SettlementRefusal::AboveBalance || refusal == SettlementRefusal::NegativeAmount)
        platform::tellError(text);
    else
        platform::tell(text, u"Atenção!"_s, platform::MessageIcon::Exclamation);
}

// The company's title with its live totals (nothing for a missing one); false after telling
// the user that it could not be read.
bool readTitleState(qint64 titleId, std::optional<TitleSettlementState>& title)
{
    // True means only that the read worked: a title that was not found also gives true with an
    // empty optional, so callers still have to test it before using it.
    try {
        title = loadTitleSettlementState(database(), company(), titleId);
        return true;
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O Título não foi lido."_s, error.userText());
        return false;
    }
}

} // namespace

// Builds the list and the hidden frame once; showTitle later fills the list for each title. The
// frame's combos are loaded here, so opening the frame does not read them again.
SettlementPanel::SettlementPanel(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(u"Movimentação das Baixas"_s, this));
    m_list = new platform::ListView(this);
    m_list->setObjectName(u"LstV_Movimentacao"_s);
    m_list->addColumn(u"ID_MOV"_s, 60);
    m_list->addColumn(u"ID_CPAGAR_CRECEBER"_s, 0);
    m_list->addColumn(u"Valor"_s, 100, Qt::AlignRight);
    m_list->addColumn(u"Dt.Baixa"_s, 90, Qt::AlignLeft);
    m_list->addColumn(u"ID_BANCO_MOV"_s, 0);
    m_list->addColumn(u"Banco"_s, 160, Qt::AlignLeft);
    m_list->addColumn(u"ID_CCorrente"_s, 0);
    m_list->addColumn(u"CCorrente"_s, 160, Qt::AlignLeft);
    // These columns carry the title, bank and account ids. Their positions follow the addColumn
    // calls above and the cell order in CARREGA_LISTVIEW_MOVIMENTO_FINANCEIRO, so inserting a
    // column means changing all three places.
    for (const int identifier : { 1, 4, 6 })
        m_list->setColumnHidden(identifier, true);
    // A few settlements stay readable when the title's panel scrolls.
    m_list->setMinimumHeight(110);
    layout->addWidget(m_list);
    m_frame = new SettlementFrame(this);
    m_frame->hide();
    layout->addWidget(m_frame);
    m_frame->loadCombos();

    // The row's key is the movement id given to ListRow::of when the list was filled, so the
    // correction does not depend on the text of a cell.
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            openCorrection(m_list->key(index.row()));
    });
    connect(m_frame, &SettlementFrame::kindChosen, this, [this](MovementKind kind) { applyKind(static_cast<int>(kind)); });
    connect(m_frame->saveButton(), &QPushButton::clicked, this, &SettlementPanel::saveSettlement);
    // VOLTAR over a typed settlement asks first, as leaving the window does.
    connect(m_frame->backButton(), &QPushButton::clicked, this, [this] {
        if (platform::leavePanel(m_frame))
            closeFrame();
    });
}

// Drops any correction in progress before the list is read, because the movement id kept for it
// belongs to the previous title.
void SettlementPanel::showTitle(qint64 titleId)
{
    m_titleId = titleId;
    m_editing = false;
    m_editingMovementId = 0;
    closeFrame();
    CARREGA_LISTVIEW_MOVIMENTO_FINANCEIRO();
}

void SettlementPanel::CARREGA_LISTVIEW_MOVIMENTO_FINANCEIRO()
{
    // Cleared before the read, so after a failure the list is empty rather than showing another
    // title's settlements.
    m_list->clear();
    if (m_titleId == 0)
        return;
    std::vector<SettlementRow> rows;
    try {
        // The namespace is needed: inside the class the plain name finds the member function,
        // which takes no arguments.
        rows = finance::CARREGA_LISTVIEW_MOVIMENTO_FINANCEIRO(database(), company(), m_titleId);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"As Baixas do Título não foram carregadas."_s, error.userText());
        return;
    }
    std::vector<platform::ListRow> listRows;
    listRows.reserve(rows.size());
    for (const SettlementRow& row : rows) {
        // The first argument is the row's key, which the double-click hands to openCorrection. An
        // invalid settlement date becomes an empty cell.
        listRows.push_back(platform::ListRow::of(
            row.ID_C_PAGAR_RECEBER_MOV,
            { QString::number(row.ID_C_PAGAR_RECEBER_MOV), QString::number(row.ID_C_PAGAR_RECEBER),
              platform::formatNumber(row.Valor_Baixa, u"###,##0.00"),
              row.Data_Baixa.isValid() ? platform::formatDate(row.Data_Baixa) : QString(), QString::number(row.ID_BANCO), row.banco,
              QString::number(row.ID_BANCO_CONTA), row.contaCorrente }));
    }
    m_list->appendRows(std::move(listRows));
}

void SettlementPanel::startNewSettlement()
{
    if (m_titleId == 0) {
        platform::tell(u"Primeiramente, Salve o Título."_s, u"Atenção!"_s, platform::MessageIcon::Exclamation);
        // The button belongs to the surrounding title frame, so it is looked up by object name
        // from the top window. Renaming it there would silently lose the focus move, since a
        // missing button is skipped.
        if (auto* save = window()->findChild<QWidget*>(u"cmd_Salvar_Financeiro"_s))
            save->setFocus();
        return;
    }
    std::optional<TitleSettlementState> title;
    if (!readTitleState(m_titleId, title))
        return;
    // The optional is passed whole, so a missing title is judged here too; the code below
    // dereferences it without another test and relies on that refusal.
    if (const SettlementRefusal refusal = newSettlementRefusal(title); refusal != SettlementRefusal::None) {
        tellRefusal(refusal);
        return;
    }
    m_editing = false;
    m_editingMovementId = 0;
    // The clearing comes first, because the setters that follow fill only some of the boxes and
    // the rest must not keep an earlier entry.
    m_frame->LIMPA_TEXT_MOVIMENTOS();
    m_frame->setAmount(title->Valor_Saldo);
    m_frame->setDate(common::currentSession().DATA_SERVIDOR);
    if (!title->MODO_PAGAMENTO.isEmpty())
        m_frame->setPaymentMeans(title->MODO_PAGAMENTO);
    // setAccounts ignores an empty optional, so a missing proposal is turned into the pair 0 and
    // 0, which replaces the accounts instead of leaving them.
    m_frame->setAccounts(proposedSettlementAccounts(database(), company(), *title, MovementKind::Titulo).value_or(std::pair<qint64, qint64> {}));
    openFrame();
}

void SettlementPanel::openCorrection(qint64 idMovimento)
{
    if (idMovimento == 0)
        return;
    // A title cancelled or deleted before the correction is opened takes none.
    std::optional<TitleSettlementState> title;
    if (!readTitleState(m_titleId, title))
        return;
    if (title && (title->CANCELADA || title->EXCLUIDO)) {
        tellRefusal(SettlementRefusal::CancelledOrDeleted);
        return;
    }
    if (!loadCorrection(idMovimento))
        return;
    // Set only after the record was loaded, so a failed or missing read does not leave the panel
    // in correction mode.
    m_editing = true;
    m_editingMovementId = idMovimento;
    openFrame();
}

// Used both to open a correction and to refresh one after a conflict. It leaves the editing flag
// and the movement id to its callers.
bool SettlementPanel::loadCorrection(qint64 idMovimento)
{
    std::optional<SettlementRecord> record;
    try {
        record = CARREGA_MOVIMENTO_FINANCEIRO_EDITANDO(database(), company(), idMovimento);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A Baixa não foi lida."_s, error.userText());
        return false;
    }
    if (!record) {
        tellRefusal(SettlementRefusal::SettlementNotFound);
        // The row the user clicked no longer has a settlement behind it, so the list is read again
        // to drop it.
        CARREGA_LISTVIEW_MOVIMENTO_FINANCEIRO();
        return false;
    }
    m_frame->LIMPA_TEXT_MOVIMENTOS();
    m_frame->showEntry(record->entry);
    // Kept in step with the boxes: CORRIGE_BAIXA receives this record together with the entry, so
    // it has to describe the same read that filled the frame.
    m_loadedMovement = record->loaded;
    return true;
}

void SettlementPanel::correctionRefused(SettlementRefusal refusal)
{
    tellRefusal(refusal);
    // The reload runs only for a settlement changed elsewhere. If it succeeds, the correction
    // stays open under the same movement id; if it fails, the code below ends the correction just
    // as for a deleted or cancelled one.
    if (refusal == SettlementRefusal::SettlementChangedElsewhere && loadCorrection(m_editingMovementId)) {
        // What the other workstation stored is shown, so the next save starts from it.
        platform::panelLoadedAfresh(m_frame);
        return;
    }
    m_editing = false;
    m_editingMovementId = 0;
    m_loadedMovement = {};
    platform::panelLoadedAfresh(m_frame);
    m_frame->LIMPA_TEXT_MOVIMENTOS();
    CARREGA_LISTVIEW_MOVIMENTO_FINANCEIRO();
    closeFrame();
}

// Puts the title's current figure for the chosen kind in the amount box. With a balance of 800, a
// discount of 50 and an addition of 30, choosing Desconto writes 50 and going back to Titulo
// writes 800.
void SettlementPanel::applyKind(int kind)
{
    std::optional<TitleSettlementState> title;
    if (!readTitleState(m_titleId, title))
        return;
    if (!title)
        return;
    const auto movementKind = static_cast<MovementKind>(kind);
    switch (movementKind) {
    case MovementKind::Titulo:
        m_frame->setAmount(title->Valor_Saldo);
        break;
    case MovementKind::Desconto:
        m_frame->setAmount(title->Valor_Desconto);
        break;
    case MovementKind::Acrescimo:
        m_frame->setAmount(title->Valor_Acrescimo);
        break;
    }
    // Here the optional is passed as it is: with no proposal for this kind, the accounts already
    // in the frame stay.
    m_frame->setAccounts(proposedSettlementAccounts(database(), company(), *title, movementKind));
}

void SettlementPanel::saveSettlement()
{
    // readEntry has already told the user which box is wrong, so an empty result ends the save
    // without another message.
    const auto entry = m_frame->readEntry();
    if (!entry)
        return;
    SettlementResult result;
    try {
        const common::AuditStamp stamp = common::AuditStamp::fromSession();
        // A correction is addressed by its movement id and carries the loaded record; a new
        // settlement is addressed by the title id.
        result = m_editing ? CORRIGE_BAIXA(database(), stamp, company(), m_editingMovementId, *entry, m_loadedMovement)
                           : LANCAR_BAIXA(database(), stamp, company(), m_titleId, *entry);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A Baixa não foi salva."_s, error.userText());
        return;
    }
    switch (result.refusal) {
    case SettlementRefusal::None:
        break;
    // These concern the stored settlement, so the frame's content is out of date and must be
    // reloaded or closed. The refusals under default leave the frame open with what was typed, so
    // the user can change it and save again.
    case SettlementRefusal::SettlementChangedElsewhere:
    case SettlementRefusal::SettlementDeletedElsewhere:
    case SettlementRefusal::SettlementCancelledElsewhere:
        correctionRefused(result.refusal);
        return;
    default:
        tellRefusal(result.refusal);
        return;
    }
    m_editing = false;
    m_editingMovementId = 0;
    m_loadedMovement = {};
    m_frame->LIMPA_TEXT_MOVIMENTOS();
    CARREGA_LISTVIEW_MOVIMENTO_FINANCEIRO();
    closeFrame();
    // Emitted last, when the panel is already closed and reset, because a listener may call
    // showTitle on it again.
    emit titleChanged(m_titleId);
}

// While the frame is open the list stays put, so the correction can only write its own row.
void SettlementPanel::openFrame()
{
    m_list->setEnabled(false);
    m_frame->show();
    // What the opening routine fills in is the settlement as loaded, or a new one.
    platform::panelLoadedAfresh(m_frame);
}

void SettlementPanel::closeFrame()
{
    m_frame->hide();
    m_list->setEnabled(true);
}

// The title is checked before the question, so the user is not asked about one that cannot be
// settled, and the routine can still refuse after the answer.
bool confirmAndSettleWholeBalance(QWidget* parent, qint64 titleId, const TitleShown& shown)
{
    Q_UNUSED(parent); // the dialog service places its boxes over the main window
    if (titleId == 0)
        return false;
    try {
        if (const SettlementRefusal refusal = newSettlementRefusal(loadTitleSettlementState(database(), company(), titleId));
            refusal != SettlementRefusal::None) {
            tellRefusal(refusal);
            return false;
        }
        if (platform::askYesNo(u"Deseja realmente Baixar por completo esse Título?"_s, u"BAIXANDO"_s) != platform::DialogAnswer::Yes)
            return false;
        const SettlementResult result = BAIXAR_TITULO_TOTAL(database(), common::AuditStamp::fromSession(), company(), titleId,
                                                            common::currentSession().DATA_SERVIDOR, shown);
        if (!result.written()) {
            tellRefusal(result.refusal);
            // Nothing was written in this case, yet the result is true, because the caller's list
            // shows outdated figures and has to be read again.
            return result.refusal == SettlementRefusal::ChangedMeanwhile;
        }
        return true;
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O Título não foi baixado."_s, error.userText());
        return false;
    }
}

// Either widget may be null and is then skipped, so a caller can pass just the one it has.
void CONTROLE_ITEM_CANCELADO(QWidget* cmd_BaixarTitulo, QWidget* frm_CANCELADO, bool CANCELEDA)
{
    if (cmd_BaixarTitulo)
        cmd_BaixarTitulo->setEnabled(!CANCELEDA);
    if (frm_CANCELADO)
        frm_CANCELADO->setVisible(CANCELEDA);
}

} // namespace finance
