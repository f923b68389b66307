/*
 * Builds and runs a window with two halves: tracker ids with an editor for their description, and
 * the movements of the picked tracker with a frame to enter new ones. Picking a row sets
 * m_idRastreio, which decides what the right-hand list shows and what the buttons act on. Opening
 * an editor copies that id into m_idRastreioEditando or m_idRastreioMovimento, the id its save
 * then writes to, and closing it sets the copy back to 0. While a movement is being entered both
 * lists and the tracker buttons are disabled, so the picked tracker can't change under it.
 */
#include "sales/ui/Form_TrackerID.h"

#include "common/AuditStamp.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/LookupCombosTrade.h"
#include "common/ui/SessionWindowSupport.h"
#include "common/ui/WindowRoutines.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "sales/Trackers.h"

#include <QDebug>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sales {

using namespace Qt::StringLiterals;
using common::attempt;

namespace {

using common::window_support::database;

// Moves the buttons into a frame of their own, so that disabling the frame disables them together.
// The click handlers rely on this to lock a whole row with one setEnabled(false).
QFrame* buttonRow(QWidget* parent, const QString& name, std::initializer_list<QPushButton*> buttons)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* button : buttons) {
        button->setParent(frame);
        layout->addWidget(button);
    }
    layout->addStretch();
    return frame;
}

// Each logical row takes two grid rows, the label above its box: row 0 fills grid rows 0 and 1,
// row 1 would fill 2 and 3.
QLineEdit* addGridBox(QWidget* parent, QGridLayout* grid, int row, int column, const QString& name, const QString& label)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    grid->addWidget(new QLabel(label, parent), row * 2, column);
    grid->addWidget(box, row * 2 + 1, column);
    return box;
}

// The number of the entry picked in an order combo.
qint64 pickedOrder(const platform::ComboBox* combo, int index)
{
    // An entry without a positive id falls back to its text read as a number: id 0 with text
    // "1520" gives 1520. Text that isn't a number gives 0, the value that stands for no order
    // here.
    const qint64 id = combo->idAt(index);
    return id > 0 ? id : combo->itemText(index).toLongLong();
}

} // namespace

Form_TrackerID::Form_TrackerID(QWidget* parent)
    : platform::FormBase(parent)
{
    setObjectName(u"Form_TrackerID"_s);
    setWindowTitle(u"Tracker ID - Identificação de Rastreio"_s);
    setClosesOnEscape(true);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(buildTrackerPanel(), 2);
    layout->addWidget(buildMovementPanel(), 3);
    // Both editors start hidden and are shown by their handlers. This has to follow the two build
    // calls, which create the frames.
    m_frameRastreio->hide();
    m_frameMovimentos->hide();
    setMinimumSize(1100, 560);

    // This load catches its own database error and only logs it, so the combos below are still
    // filled after a failed read.
    CARREGA_LISTVIEW_RASTREIO();
    // Both combos share one try: if the first load throws, the second is skipped. The window still
    // opens, after telling the user.
    try {
        common::CARREGA_COMBO_PEDIDOS_COMPRA_RECEBIDOS(*m_cboPedidoCompra);
        common::CARREGA_COMBO_PEDIDOS_VENDA(*m_cboPedidoVenda);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar os pedidos."_s, error.userText());
    }
}

// Builds the left half: the tracker list, its button row and the description editor. The widgets
// kept in members are the ones the handlers use later; the rest belong to their Qt parents.
QWidget* Form_TrackerID::buildTrackerPanel()
{
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(new QLabel(u"Código de Rastreio"_s, panel));
    m_lstvRastreio = new platform::ListView(panel);
    m_lstvRastreio->setObjectName(u"lstv_Rastreio"_s);
    m_lstvRastreio->addColumn(u"ID"_s, 0);
    m_lstvRastreio->setColumnHidden(0, true);
    m_lstvRastreio->addColumn(u"Descrição Rastreio"_s, 360, Qt::AlignLeft | Qt::AlignVCenter);
    // The view's clicked signal comes from the mouse only, so moving through the rows by keyboard
    // is picked up in eventFilter.
    m_lstvRastreio->installEventFilter(this);
    layout->addWidget(m_lstvRastreio, 1);

    auto* add = platform::makeActionButton(panel, u"cmd_Add"_s, platform::ButtonAction::Add, u"ADICIONAR"_s, platform::ButtonText::Shown);
    auto* del = platform::makeActionButton(panel, u"cmd_EXCLUIR"_s, platform::ButtonAction::Delete, u"EXCLUIR"_s, platform::ButtonText::Shown);
    // Kept as a member because entering a movement disables this row, so that no tracker is added
    // or deleted meanwhile.
    m_frameControles = buttonRow(panel, u"frame_Controles"_s, { add, del });
    layout->addWidget(m_frameControles);

    m_frameRastreio = new QFrame(panel);
    m_frameRastreio->setObjectName(u"Frame_Rastreio"_s);
    m_frameRastreio->setFrameShape(QFrame::StyledPanel);
    auto* edit = new QVBoxLayout(m_frameRastreio);
    auto* caption = new QLabel(u"Rash de Rastreio (Código Fornecido pelo Cliente/Fornecedor Ou Gerado Automaticamente)"_s, m_frameRastreio);
    caption->setWordWrap(true);
    edit->addWidget(caption);
    m_txtDescricao = new QLineEdit(m_frameRastreio);
    m_txtDescricao->setObjectName(u"txt_Descricao_Rastreio"_s);
    edit->addWidget(m_txtDescricao);
    auto* salvar = platform::makeActionButton(m_frameRastreio, u"cmd_Salvar"_s, platform::ButtonAction::Save, u"SALVAR"_s, platform::ButtonText::Shown);
    auto* voltar = platform::makeActionButton(m_frameRastreio, u"cmd_Fechar_Add_Registro"_s, platform::ButtonAction::Back, u"VOLTAR"_s,
                                              platform::ButtonText::Shown);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(salvar);
    buttons->addWidget(voltar);
    buttons->addStretch();
    edit->addLayout(buttons);
    layout->addWidget(m_frameRastreio);

    connect(m_lstvRastreio, &QAbstractItemView::clicked, this, &Form_TrackerID::lstv_Rastreio_Click);
    connect(m_lstvRastreio, &QAbstractItemView::doubleClicked, this, &Form_TrackerID::lstv_Rastreio_DblClick);
    connect(add, &QPushButton::clicked, this, &Form_TrackerID::cmd_Add_Click);
    connect(del, &QPushButton::clicked, this, &Form_TrackerID::cmd_EXCLUIR_Click);
    connect(salvar, &QPushButton::clicked, this, &Form_TrackerID::cmd_Salvar_Click);
    connect(voltar, &QPushButton::clicked, this, &Form_TrackerID::cmd_Fechar_Add_Registro_Click);
    return panel;
}

// Builds the right half: the movement list, its button row and the entry frame with the two order
// combos, the invoice boxes and the save and back buttons.
QWidget* Form_TrackerID::buildMovementPanel()
{
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(new QLabel(u"Movimentos"_s, panel));
    m_lstvMovimentos = new platform::ListView(panel);
    m_lstvMovimentos->setObjectName(u"lstv_Rastreio_Movimentos"_s);
    // The order of this table is the order in which CARREGA_LISTVIEW_RASTREIO_MOVIMENTOS lists a
    // row's 13 values. A column added, moved or removed here needs the same change there.
    const struct {
        const char16_t* caption;
        int width;
        Qt::Alignment alignment;
    } columns[] = { { u"ID_Rastreio_Movimento", 0, {} }, { u"ID_Rastreio", 0, {} }, { u"Ped, de Compra", 100, {} },
                    { u"ID_Pedido_Compra_Item", 0, {} }, { u"Nº Item Ped. Compra", 0, {} }, { u"ID_Pedido_Venda", 0, {} },
                    { u"Ped. de Venda", 100, {} }, { u"ID_Pedido_Venda_Item", 0, {} }, { u"Nº Item Ped. Venda", 0, {} },
                    { u"Invoice", 120, Qt::AlignLeft | Qt::AlignVCenter }, { u"Data da Invoice", 100, Qt::AlignCenter },
                    { u"Valor Invoice", 110, Qt::AlignRight | Qt::AlignVCenter }, { u"Dt. Prev. Chegada", 110, Qt::AlignCenter } };
    for (const auto& column : columns)
        m_lstvMovimentos->addColumn(QString::fromUtf16(column.caption), column.width, column.alignment);
    // Width 0 marks a column that is carried but not shown. Column 2, the purchase order, has
    // width 100 and stays visible; column 3, its item id, has width 0 and is hidden.
    for (int i = 0; i < static_cast<int>(std::size(columns)); ++i)
        m_lstvMovimentos->setColumnHidden(i, columns[i].width == 0);
    layout->addWidget(m_lstvMovimentos, 1);

    auto* add = platform::makeActionButton(panel, u"cmd_Add_movimentos"_s, platform::ButtonAction::Add, u"ADICIONAR"_s,
                                           platform::ButtonText::Shown);
    // Saved movements are neither changed nor deleted: this button has no action.
    auto* del = platform::makeActionButton(panel, u"cmd_excluir_movimentos"_s, platform::ButtonAction::Delete, u"EXCLUIR"_s,
                                           platform::ButtonText::Shown);
    m_frameControles1 = buttonRow(panel, u"frame_Controles_1"_s, { add, del });
    layout->addWidget(m_frameControles1);

    m_frameMovimentos = new QGroupBox(u"Lançamento de informações do Rastreio"_s, panel);
    m_frameMovimentos->setObjectName(u"frame_Rastreio_Movimentos"_s);
    auto* grid = new QGridLayout(m_frameMovimentos);
    m_lblCodRastreio = new QLabel(m_frameMovimentos);
    m_lblCodRastreio->setObjectName(u"lbl_Cod_Rastreio"_s);
    grid->addWidget(m_lblCodRastreio, 0, 0, 1, 3);
    // Puts a combo with its label above it into the given column, on grid rows 1 and 2; row 0
    // holds the tracker's description.
    const auto combo = [this, grid](int column, const QString& name, const QString& label) {
        auto* box = new platform::ComboBox(m_frameMovimentos);
        box->setObjectName(name);
        grid->addWidget(new QLabel(label, m_frameMovimentos), 1, column);
        grid->addWidget(box, 2, column);
        return box;
    };
    m_cboPedidoVenda = combo(0, u"cbo_PedidoVenda"_s, u"Pedido de Venda"_s);
    m_cboPedidoCompra = combo(1, u"cbo_PedidoCompra"_s, u"Pedido de Compra"_s);
    // Beside the two orders, on their rows: the dates and values take the rows below.
    m_txtInvoice = new QLineEdit(m_frameMovimentos);
    m_txtInvoice->setObjectName(u"txt_Invoice"_s);
    grid->addWidget(new QLabel(u"Invoice"_s, m_frameMovimentos), 1, 2);
    grid->addWidget(m_txtInvoice, 2, 2);
    auto* boxes = new QGridLayout;
    m_txtInvoiceData = addGridBox(m_frameMovimentos, boxes, 0, 0, u"txt_Invoice_data"_s, u"Data Invoice"_s);
    m_txtInvoiceValor = addGridBox(m_frameMovimentos, boxes, 0, 1, u"txt_Invoice_valor"_s, u"Valor Invoice"_s);
    m_txtInvoicePrevisao = addGridBox(m_frameMovimentos, boxes, 0, 2, u"txt_Invoice_previsao"_s, u"Data Previsão Chegada"_s);
    // The nested grid spans rows 3 and 4 over all three columns, which leaves row 5 for the
    // buttons.
    grid->addLayout(boxes, 3, 0, 2, 3);
    auto* salvar = platform::makeActionButton(m_frameMovimentos, u"cmd_Salvar_Rastreio_Movimentos"_s, platform::ButtonAction::Save,
                                              u"SALVAR"_s, platform::ButtonText::Shown);
    auto* voltar = platform::makeActionButton(m_frameMovimentos, u"cmd_fechar_Frame_movimentos"_s, platform::ButtonAction::Back,
                                              u"VOLTAR"_s, platform::ButtonText::Shown);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(salvar);
    buttons->addWidget(voltar);
    buttons->addStretch();
    grid->addLayout(buttons, 5, 0, 1, 3);
    layout->addWidget(m_frameMovimentos);

    connect(add, &QPushButton::clicked, this, &Form_TrackerID::cmd_Add_movimentos_Click);
    connect(salvar, &QPushButton::clicked, this, &Form_TrackerID::cmd_Salvar_Rastreio_Movimentos_Click);
    connect(voltar, &QPushButton::clicked, this, &Form_TrackerID::cmd_fechar_Frame_movimentos_Click);
    // The picked order is kept as a number in a member, and the save reads that member, not the
    // combo's text.
    connect(m_cboPedidoVenda, &platform::ComboBox::clicked, this,
            [this](int index) { m_idPedidoVenda = pickedOrder(m_cboPedidoVenda, index); });
    connect(m_cboPedidoCompra, &platform::ComboBox::clicked, this,
            [this](int index) { m_idPedidoCompra = pickedOrder(m_cboPedidoCompra, index); });
    // Emptying the combo's text must also drop the order picked before, or the save would still
    // send its number.
    connect(m_cboPedidoVenda, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            m_idPedidoVenda = 0;
    });
    connect(m_cboPedidoCompra, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            m_idPedidoCompra = 0;
    });
    return panel;
}

// A show event comes each time the window is shown again; m_placed limits the placement to the
// first, so a window the user has moved stays where it is.
void Form_TrackerID::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        common::placeInMainWindow(this);
    }
}

// Treats the release of a navigation key on the tracker list as a click. On release the list has
// already moved to the new row, so the click handler reads the right key. The event still goes on
// to the base class, so the list's own handling is kept.
bool Form_TrackerID::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lstvRastreio && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown
            || key == Qt::Key_Home || key == Qt::Key_End)
            lstv_Rastreio_Click();
    }
    return platform::FormBase::eventFilter(watched, event);
}

void Form_TrackerID::LIMPA_TEXT()
{
    m_txtDescricao->clear();
}

// Reads the tracker being edited into the description box and keeps its loaded record in m_loaded,
// which the save passes back for comparison. Callers run LIMPA_TEXT first, because the box is
// written only when there is a description to show.
void Form_TrackerID::CARREGA_RASTREIO_EDITANDO()
{
    try {
        const auto tracker = loadTracker(database(), m_idRastreioEditando);
        // A tracker that is no longer found leaves an empty record here, not the one of a tracker
        // edited earlier.
        m_loaded = tracker ? tracker->loaded : common::LoadedRecord();
        if (tracker && !tracker->DESCRICAO_RASTREIO.isEmpty())
            m_txtDescricao->setText(tracker->DESCRICAO_RASTREIO);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível ler o rastreio."_s, error.userText());
    }
}

// Resets the entry frame, both before a new movement and after a saved one. The order ids are
// cleared along with the combos because the save takes the orders from the ids.
void Form_TrackerID::LIMPA_TEXT_RASTREIO_MOVIMENTOS()
{
    m_idPedidoVenda = 0;
    m_idPedidoCompra = 0;
    for (platform::ComboBox* combo : { m_cboPedidoVenda, m_cboPedidoCompra })
        common::clearCombo(combo);
    for (QLineEdit* box : { m_txtInvoice, m_txtInvoiceData, m_txtInvoiceValor, m_txtInvoicePrevisao })
        box->clear();
}

void Form_TrackerID::CARREGA_LISTVIEW_RASTREIO()
{
    // Cleared before the read, so a failed read leaves an empty list, not old rows.
    m_lstvRastreio->clear();
    try {
        std::vector<platform::ListRow> rows;
        for (const TrackerRow& tracker : sales::CARREGA_LISTVIEW_RASTREIO(database()))
            rows.push_back(platform::ListRow::of(tracker.ID_RASTREIO, { QString::number(tracker.ID_RASTREIO), tracker.DESCRICAO_RASTREIO }));
        // The rows are collected first and added in one call, so an error during the read never
        // leaves a half-filled list.
        m_lstvRastreio->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        qWarning().noquote() << "CARREGA_LISTVIEW_RASTREIO:" << error.userText();
    }
}

// Shows the movements of m_idRastreio, so that id must be set before the call. With 0 the list is
// just emptied and the database isn't asked.
void Form_TrackerID::CARREGA_LISTVIEW_RASTREIO_MOVIMENTOS()
{
    m_lstvMovimentos->clear();
    if (m_idRastreio == 0)
        return;
    try {
        std::vector<platform::ListRow> rows;
        for (const TrackerMovementRow& m : sales::CARREGA_LISTVIEW_RASTREIO_MOVIMENTOS(database(), m_idRastreio)) {
            // The sales order number is passed twice on purpose: once for the hidden
            // ID_Pedido_Venda column and once for the visible one beside it.
            rows.push_back(platform::ListRow::of(
                m.ID_RASTREIO_MOVIMENTO,
                { QString::number(m.ID_RASTREIO_MOVIMENTO), QString::number(m.ID_RASTREIO), m.ID_PEDIDO_COMPRA, m.ID_PEDIDO_COMPRA_ITEM,
                  m.N_Item_Ped_Compra, m.ID_PEDIDO_VENDA, m.ID_PEDIDO_VENDA, m.ID_PEDIDO_VENDA_ITEM, m.N_Item_Ped_Venda, m.INVOICE,
                  m.DATA_INVOICE, m.VALOR_INVOICE, m.DATA_PREVISAO_CHEGADA }));
        }
        m_lstvMovimentos->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        qWarning().noquote() << "CARREGA_LISTVIEW_RASTREIO_MOVIMENTOS:" << error.userText();
    }
}

// Makes the list's current row the tracker the buttons work on and reloads its movements. Mouse
// clicks, navigation keys and double clicks all come through here.
void Form_TrackerID::lstv_Rastreio_Click()
{
    m_idRastreio = 0;
    m_idRastreio = m_lstvRastreio->currentKey();
    CARREGA_LISTVIEW_RASTREIO_MOVIMENTOS();
}

void Form_TrackerID::lstv_Rastreio_DblClick()
{
    lstv_Rastreio_Click();
    // With no row picked there is nothing to edit, so the editor stays closed.
    if (m_idRastreio != 0)
        openDescription(m_idRastreio);
}

// Opens the editor on a tracker, either a double-clicked one or one just created. The id is set
// first because CARREGA_RASTREIO_EDITANDO reads by it.
void Form_TrackerID::openDescription(qint64 idRastreio)
{
    m_idRastreioEditando = idRastreio;
    LIMPA_TEXT();
    CARREGA_RASTREIO_EDITANDO();
    m_frameRastreio->show();
    // Fitted after show(), since a hidden frame takes no room in the layout.
    common::fitSubWindow(this);
    // Comes last, once the box holds the stored text, so that this text is the saved state and not
    // an edit.
    markSaved(m_frameRastreio);
}

void Form_TrackerID::closeDescription()
{
    // Closed after its save, or by its VOLTAR, which drops the typed description on purpose.
    markSaved(m_frameRastreio);
    // The list is read again so that a new tracker or a changed description shows up in it.
    CARREGA_LISTVIEW_RASTREIO();
    m_frameRastreio->hide();
    // Undoes the lock set by cmd_Add_Click; after a double click the row was never locked and this
    // changes nothing.
    m_frameControles1->setEnabled(true);
    m_idRastreioEditando = 0;
}

// Creates the tracker in the database at once and then opens it for editing. Leaving with VOLTAR
// therefore doesn't take the new tracker back; it only drops what was typed over its description.
void Form_TrackerID::cmd_Add_Click()
{
    qint64 created = 0;
    if (!attempt(u"Não foi possível criar o rastreio."_s,
                 [&] { created = CRIAR_ID_RASTREIO_AUTOMATICAMENTE(database(), common::AuditStamp::fromSession()); }))
        return;
    m_idRastreio = created;
    openDescription(created);
    // No movement can be started while the new tracker's description is open; closeDescription
    // enables the row again.
    m_frameControles1->setEnabled(false);
}

// Saves the description against the record loaded with it. When the save doesn't go through, the
// method returns with the editor still open; only a successful save clears and closes it.
void Form_TrackerID::cmd_Salvar_Click()
{
    if (m_idRastreioEditando == 0)
        return;
    // Gives every step of the save the same failure title.
    const auto run = [](const auto& step) { return attempt(u"Não foi possível salvar o rastreio."_s, step); };
    // The last step reads the tracker again, replacing both the text and m_loaded, so that a new
    // attempt compares with what is stored now. The typed description is lost in that case.
    if (!common::attemptSaveBack<common::DocumentRefused>(
            run, trackerChangedMessage(),
            [&] { SALVAR_RASTREIO(database(), common::AuditStamp::fromSession(), m_idRastreioEditando, m_txtDescricao->text(), m_loaded); },
            [&] {
                LIMPA_TEXT();
                CARREGA_RASTREIO_EDITANDO();
                markSaved(m_frameRastreio);
            }))
        return;
    LIMPA_TEXT();
    closeDescription();
}

void Form_TrackerID::cmd_Fechar_Add_Registro_Click()
{
    closeDescription();
}

// Deletes the picked tracker after a confirmation; any answer but Yes leaves everything as it was.
void Form_TrackerID::cmd_EXCLUIR_Click()
{
    if (m_idRastreio == 0)
        return;
    if (platform::askYesNo(u"Deseja realmente Excluir esse Rastreio?"_s, u"EXCLUINDO"_s) != platform::DialogAnswer::Yes)
        return;
    const qint64 id = m_idRastreio;
    if (!attempt(u"Não foi possível excluir o rastreio."_s,
                 [&] { (void)EXCLUINDO_RASTREIO(database(), common::AuditStamp::fromSession(), id); }))
        return;
    // A deleted tracker id gets no movement: it stops being the one the buttons work on.
    m_idRastreio = 0;
    // Reloaded only after a successful delete; a failed one returned above with the tracker still
    // picked.
    CARREGA_LISTVIEW_RASTREIO();
}

// Opens the entry frame for the picked tracker and locks the rest of the window until
// closeMovement. Without a picked tracker it does nothing.
void Form_TrackerID::cmd_Add_movimentos_Click()
{
    if (m_idRastreio == 0)
        return;
    LIMPA_TEXT_RASTREIO_MOVIMENTOS();
    m_idRastreioMovimento = m_idRastreio;
    // The description is only a caption: if it can't be read the user is told, the label stays
    // blank and the frame opens all the same.
    QString description;
    (void)attempt(u"Não foi possível ler o rastreio."_s,
                  [&] { description = sales::CARREGA_RASTREIO_EDITANDO(database(), m_idRastreioMovimento).value_or(QString()); });
    m_lblCodRastreio->setText(description);
    m_frameMovimentos->show();
    // With the list disabled no click or key can pick another tracker, so the reload after the
    // save shows the tracker the movement was written to.
    m_lstvRastreio->setEnabled(false);
    m_lstvMovimentos->setEnabled(false);
    m_frameControles->setEnabled(false);
    common::fitSubWindow(this);
}

// Checks the typed texts first and writes only if they form a valid movement. After a refused text
// or a failed write the frame stays open with everything typed still in it.
void Form_TrackerID::cmd_Salvar_Rastreio_Movimentos_Click()
{
    TrackerMovementTexts texts;
    texts.idPedidoVenda = m_idPedidoVenda;
    texts.idPedidoCompra = m_idPedidoCompra;
    texts.invoice = m_txtInvoice->text();
    texts.dataInvoice = m_txtInvoiceData->text();
    texts.valorInvoice = m_txtInvoiceValor->text();
    texts.dataPrevisaoChegada = m_txtInvoicePrevisao->text();
    // The result holds either a message saying why the texts were refused or the movement itself,
    // so std::get below is reached only when there is a movement.
    const auto movement = trackerMovementFromTexts(texts);
    if (const QString* refused = std::get_if<QString>(&movement)) {
        platform::tell(*refused, u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        return;
    }
    if (!attempt(u"Não foi possível salvar o movimento."_s, [&] {
            (void)SALVAR_RASTREIO_MOVIEMNTOS(database(), common::AuditStamp::fromSession(), m_idRastreioMovimento,
                                             std::get<TrackerMovement>(movement));
        }))
        return;
    LIMPA_TEXT_RASTREIO_MOVIMENTOS();
    CARREGA_LISTVIEW_RASTREIO_MOVIMENTOS();
    closeMovement();
}

void Form_TrackerID::cmd_fechar_Frame_movimentos_Click()
{
    closeMovement();
}

// Releases what cmd_Add_movimentos_Click locked, so both ways out of the frame must pass through
// here.
void Form_TrackerID::closeMovement()
{
    // Closed after its save, or by its VOLTAR, which drops the typed movement on purpose.
    markSaved(m_frameMovimentos);
    m_frameMovimentos->hide();
    m_lstvRastreio->setEnabled(true);
    m_lstvMovimentos->setEnabled(true);
    m_frameControles->setEnabled(true);
    m_idRastreioMovimento = 0;
}

} // namespace sales
