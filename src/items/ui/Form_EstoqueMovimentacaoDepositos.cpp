/*
 * Moves stock of one item between two warehouses shown side by side. Each Side keeps its combo,
 * pane, arrow, chosen warehouse and picked line, and the same methods serve both, with other()
 * giving the opposite one. Choosing a warehouse fills its pane, picking a line prepares the
 * quantity and shows the arrow for that direction, and the arrow or a double-click calls move.
 * That checks the stored balance, hands over to moveQuantity for the questions and the posting,
 * and reloads both panes. A side whose idDeposito is 0 has no warehouse, and no move starts until
 * both have one.
 */
#include "items/ui/Form_EstoqueMovimentacaoDepositos.h"

#include "common/DocumentGuard.h"
#include "common/NumberCells.h"
#include "common/StockPosting.h"
#include "common/ui/LookupCombo.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/WindowRoutines.h"
#include "items/EstoqueConsulta.h"
#include "items/EstoqueTransferencia.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/TypedValue.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ActionOfButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/TabOrder.h"
#include "platform/widgets/PanelLeaving.h"
#include "common/Session.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <set>

namespace items {

using namespace Qt::StringLiterals;

namespace {

const QString kMask = u"###,##0.00"_s;

// Positions of the texts in a pane row. They have to match both the columns made by makePane and
// the order in which fillPane writes the texts; a column inserted in one place alone would make
// move read the wrong item id.
enum PaneColumn { ColId = 0, ColItem = 1, ColDeposito = 2, ColDescricao = 3, ColQtde = 4, ColReservado = 5, ColEstoque = 6 };

// Only the description and the quantity are visible. The other five columns have width 0 and are
// hidden, yet they keep the ids and stock figures that prepareMove and move read back.
platform::ListView* makePane(QWidget* parent, const QString& name)
{
    auto* pane = new platform::ListView(parent);
    pane->setObjectName(name);
    const std::pair<QString, int> columns[] = { { u"ID"_s, 0 }, { u"ID_ITEM"_s, 0 }, { u"ID_DEPOSITO"_s, 0 },
        { u"Descrição do Produto"_s, 400 }, { u"Qtde"_s, 80 }, { u"Reservado"_s, 0 }, { u"Estoque"_s, 0 } };
    for (const auto& [caption, width] : columns) {
        pane->addColumn(caption, width);
        if (width == 0)
            pane->setColumnHidden(pane->listModel()->columnCount() - 1, true);
    }
    return pane;
}

// Any answer other than Yes counts as a no, so closing the question without choosing does not go
// ahead.
bool ask(const QString& text)
{
    return platform::askYesNo(text, u"Estoque."_s) == platform::DialogAnswer::Yes;
}

QString shownNumber(const platform::RowReader& row, const QString& column)
{
    return common::numberOrEmpty(row, column, kMask);
}

} // namespace

Form_EstoqueMovimentacaoDepositos::Form_EstoqueMovimentacaoDepositos(QWidget* parent)
    : platform::FormBase(parent)
    , m_itemSelecionado(new QLabel(this))
    , m_quantidade(new QLineEdit(this))
{
    setClosesOnEscape(true);
    setObjectName(u"Form_EstoqueMovimentacaoDepositos"_s);
    setWindowTitle(u"Movimentação Entre Depósitos"_s);

    m_origem.combo = new platform::ComboBox(this);
    m_origem.combo->setObjectName(u"cbo_deposito_1_origem"_s);
    m_destino.combo = new platform::ComboBox(this);
    m_destino.combo->setObjectName(u"cbo_deposito_2_destino"_s);
    // Choosing the warehouses to show holds no work a close could lose.
    platform::holdsNoWork(m_origem.combo);
    platform::holdsNoWork(m_destino.combo);
    m_origem.pane = makePane(this, u"ListV_Item_Deposito_Orig"_s);
    m_destino.pane = makePane(this, u"ListV_Item_Deposito_Dest"_s);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(u"frm_Movimentacao"_s);
    m_itemSelecionado->setObjectName(u"lbl_Item_Selecionado"_s);
    m_itemSelecionado->setWordWrap(true);
    m_quantidade->setObjectName(u"txt_qtd_movimento"_s);
    m_origem.arrow = new QPushButton(u">>"_s, frame);
    m_origem.arrow->setObjectName(u"cmd_Direita"_s);
    m_destino.arrow = new QPushButton(u"<<"_s, frame);
    m_destino.arrow->setObjectName(u"cmd_Esquerda"_s);
    // Each arrow stores the move of the quantity shown: the window's save.
    platform::tellMadeFor(m_origem.arrow, platform::ButtonAction::Save);
    platform::tellMadeFor(m_destino.arrow, platform::ButtonAction::Save);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_itemSelecionado);
    frameLayout->addWidget(new QLabel(u"Quantidade"_s, frame));
    frameLayout->addWidget(m_quantidade);
    frameLayout->addWidget(m_destino.arrow);
    frameLayout->addWidget(m_origem.arrow);
    frameLayout->addStretch();

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(u"Depósito"_s, this), 0, 0);
    layout->addWidget(m_origem.combo, 1, 0);
    layout->addWidget(m_origem.pane, 2, 0);
    layout->addWidget(frame, 2, 1);
    layout->addWidget(new QLabel(u"Depósito"_s, this), 0, 2);
    layout->addWidget(m_destino.combo, 1, 2);
    layout->addWidget(m_destino.pane, 2, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);

    // There is no direction to move in until a line is picked; prepareMove shows one arrow at a
    // time.
    m_origem.arrow->hide();
    m_destino.arrow->hide();
    // The quantity is the picked line's: a pick replaces whatever was typed before it.
    m_quantidade->setEnabled(false);
    // The quantity was made first; Tab goes row by row as the window is laid out.
    platform::tabInOrder({ m_origem.combo, m_destino.combo, m_origem.pane, m_quantidade, m_destino.arrow, m_origem.arrow, m_destino.pane });

    // The lambdas keep a pointer to the Side, which is a member of this window, so it stays valid
    // for as long as the connections do.
    for (Side* side : { &m_origem, &m_destino }) {
        connect(side->combo, &platform::ComboBox::clicked, this, [this, side](int index) { comboClicked(*side, index); });
        connect(side->combo, &platform::ComboBox::changed, this, [this, side](const QString& text) { comboChanged(*side, text); });
        connect(side->pane, &QAbstractItemView::clicked, this, [this, side] { pickLine(*side); });
        // The filter is put on the viewport, and eventFilter accepts events from the pane as well,
        // so a key release is recognised whichever of the two receives it.
        side->pane->viewport()->installEventFilter(this);
    }
    connect(m_origem.arrow, &QPushButton::clicked, this, &Form_EstoqueMovimentacaoDepositos::cmd_Direita_Click);
    connect(m_destino.arrow, &QPushButton::clicked, this, &Form_EstoqueMovimentacaoDepositos::cmd_Esquerda_Click);
    // The first click of a double-click has already picked the line, so the handler moves the
    // whole balance that the pick put in the quantity box, after the confirmation.
    connect(m_origem.pane, &QAbstractItemView::doubleClicked, this, &Form_EstoqueMovimentacaoDepositos::cmd_Direita_Click);
    connect(m_destino.pane, &QAbstractItemView::doubleClicked, this, &Form_EstoqueMovimentacaoDepositos::cmd_Esquerda_Click);
}

void Form_EstoqueMovimentacaoDepositos::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    if (m_loaded)
        return;
    // Set before the combos are filled, so a failed load is reported once and not tried again at
    // the next showing.
    m_loaded = true;
    common::placeInMainWindow(this);
    try {
        // The origin list notes which warehouses it shows as deleted.
        common::LookupSpec origem = depositosDeOrigem();
        std::set<qint64> excluidos;
        // The capture copies the original compose before the assignment replaces it, so the
        // wrapper calls the old function and not itself. The set is captured by reference, so this
        // spec must not be used once the block has ended.
        origem.compose = [&excluidos, shown = origem.compose](const platform::RowReader& row) {
            if (row.flag(u"EXCLUIDO"_s))
                excluidos.insert(row.int64(u"ID_ESTOQUE_DEPOSITO"_s));
            return shown(row);
        };
        common::fillCombo(*m_origem.combo, origem);
        // Taken over only after the combo has been filled; an error on the way leaves the member
        // as it was.
        m_origemExcluidos = std::move(excluidos);
        common::CARREGA_COMBO_DEPOSITOS(*m_destino.combo);
    } catch (const platform::DatabaseError& error) {
        platform::tell(u"Não foi possível carregar os depósitos.\n\n"_s + error.userText(), u"ERRO."_s, platform::MessageIcon::Critical);
    }
}

// A key released in a pane picks its line, as a click does, so the arrow keys prepare moves.
bool Form_EstoqueMovimentacaoDepositos::eventFilter(QObject* watched, QEvent* event)
{
    const bool handled = platform::FormBase::eventFilter(watched, event);
    if (event->type() == QEvent::KeyRelease) {
        for (Side* side : { &m_origem, &m_destino }) {
            if (watched == side->pane || watched == side->pane->viewport())
                pickLine(*side);
        }
    }
    return handled;
}

// A pick from the list sets the side's warehouse; the same warehouse on both sides is refused.
void Form_EstoqueMovimentacaoDepositos::comboClicked(Side& side, int index)
{
    // Cleared before anything is checked, so a refused pick leaves the side without a warehouse
    // and move will not start. With 5 on the other side, picking 5 here shows the message, empties
    // this pane and keeps idDeposito at 0.
    side.idDeposito = 0;
    side.excluido = false;
    const qint64 id = side.combo->idAt(index);
    // The test for 0 matters because two sides without a warehouse would otherwise compare as
    // equal and be refused.
    if (id != 0 && id == other(side).idDeposito) {
        platform::tell(textoRecusa(RecusaTransferencia::DepositosIguais), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        side.pane->clear();
        return;
    }
    // Only the origin combo notes deleted warehouses when it is filled, so the flag can become
    // true on that side alone. It stops moves to the left, into the origin, while stock can still
    // be taken out of a deleted warehouse.
    side.excluido = &side == &m_origem && m_origemExcluidos.contains(id);
    side.idDeposito = id;
    fillPane(side);
}

// Acts only when the box has been emptied. Text that is still being typed leaves the warehouse and
// its pane alone until an entry is picked.
void Form_EstoqueMovimentacaoDepositos::comboChanged(Side& side, const QString& text)
{
    if (!text.isEmpty())
        return;
    side.idDeposito = 0;
    side.excluido = false;
    side.pane->clear();
}

void Form_EstoqueMovimentacaoDepositos::fillPane(Side& side)
{
    side.pane->clear();
    if (side.idDeposito == 0)
        return;
    try {
        platform::Query rows = saldosDoDeposito(common::currentSession().database(), side.idDeposito);
        // Collected before being appended, so a query that fails midway leaves an empty pane
        // instead of an incomplete one.
        std::vector<platform::ListRow> lines;
        while (rows.next()) {
            platform::ListRow line;
            line.key = rows.int64(u"ID_ESTOQUE_DEPOSITO_PROD"_s);
            line.texts << QString::number(line.key) << QString::number(rows.int64(u"ID_ITEM"_s))
                       << QString::number(rows.int64(u"ID_ESTOQUE_DEPOSITO"_s)) << rows.text(u"DESCRI_EXT_ITEM"_s)
                       << shownNumber(rows, u"QUANTIDADE"_s) << shownNumber(rows, u"Estoque_Reservado"_s)
                       << shownNumber(rows, u"Estoque_Atual"_s);
            lines.push_back(std::move(line));
        }
        side.pane->appendRows(std::move(lines));
    } catch (const platform::DatabaseError& error) {
        platform::tell(u"Não foi possível carregar a lista.\n\n"_s + error.userText(), u"ERRO."_s, platform::MessageIcon::Critical);
    }
}

// Remembers the line under the selection and prepares its move, provided the other side has a
// warehouse to receive it. The label and the quantity are emptied only after both checks, so a
// pick that stops early leaves the previous text in them.
void Form_EstoqueMovimentacaoDepositos::pickLine(Side& side)
{
    side.idLinha = side.pane->currentKey();
    if (side.idLinha == 0)
        return;
    if (other(side).idDeposito == 0) {
        platform::tell(textoRecusa(RecusaTransferencia::SemDeposito), u"ERRO."_s, platform::MessageIcon::Critical);
        return;
    }
    m_itemSelecionado->clear();
    m_quantidade->clear();
    prepareMove(side);
}

// Shows the picked line and its whole balance as the quantity to move, and finds the same
// item on the other side.
void Form_EstoqueMovimentacaoDepositos::prepareMove(Side& from)
{
    const int row = from.pane->currentRow();
    const platform::ListModel* model = from.pane->listModel();
    // The direction follows from which side the line was picked on, and only changes the signs in
    // the label: >> for a move from the origin, << for one from the destination.
    const bool rightwards = &from == &m_origem;
    const QString descricao = model->text(row, ColDescricao);
    m_itemSelecionado->setText(u" "_s + descricao + (rightwards ? u" >> Estoque Reservado: "_s : u" << Estoque Reservado: "_s)
        + model->text(row, ColReservado) + (rightwards ? u" >> Estoque Disponivel: "_s : u"  << Estoque Disponivel: "_s)
        + model->text(row, ColEstoque));
    // The whole stored balance, with every place it keeps: sent unchanged, it empties the line.
    m_quantidade->setText(storedBalanceText(from.idLinha));
    m_quantidade->setEnabled(true);
    other(from).arrow->hide();
    // Nothing goes into a deleted warehouse.
    from.arrow->setVisible(!other(from).excluido);

    // Finds the product by its description in the other pane, so the user sees what is already
    // there. This only moves that pane's selection: its idLinha is set by a click or a key, so the
    // line to be moved stays the one picked.
    QString search = descricao;
    int criterion = 1;
    common::LOCALIZA_NA_LISTA(other(from).pane, search, criterion);
    // Puts the focus back where the pick was made, so the arrow keys go on through the same pane.
    from.pane->setFocus();
}

// Reads the balance from the database at each call, since the figure in the pane is rounded and
// may be out of date. An empty result means the line no longer exists; a database error is left to
// the caller, and each of the two callers reports it itself.
std::optional<platform::Decimal> Form_EstoqueMovimentacaoDepositos::storedBalance(qint64 idLinha) const
{
    const std::optional<platform::Row> row = saldo(common::currentSession().database(), idLinha);
    if (!row)
        return std::nullopt;
    return row->decimal(u"QUANTIDADE"_s);
}

// Gives an empty text both for a line that is gone and for a failed read, which is reported here.
// The quantity box then stays blank rather than showing a figure that was not read.
QString Form_EstoqueMovimentacaoDepositos::storedBalanceText(qint64 idLinha) const
{
    try {
        const std::optional<platform::Decimal> stored = storedBalance(idLinha);
        if (stored)
            return platform::boxText(common::currentSession().database(), u"ESTOQUE_DEPOSITOS_PROD"_s, u"QUANTIDADE"_s, QVariant::fromValue(*stored));
    } catch (const platform::DatabaseError& error) {
        platform::tell(u"Não foi possível ler o saldo.\n\n"_s + error.userText(), u"ERRO."_s, platform::MessageIcon::Critical);
    }
    return {};
}

void Form_EstoqueMovimentacaoDepositos::cmd_Direita_Click()
{
    move(m_origem);
}

void Form_EstoqueMovimentacaoDepositos::cmd_Esquerda_Click()
{
    move(m_destino);
}

// Carries out the move of the line picked on one side. The checks go from what the window knows to
// what must be read: both warehouses chosen and the line still listed, the receiver not deleted,
// and a stored balance above zero.
void Form_EstoqueMovimentacaoDepositos::move(Side& from)
{
    const Side& to = other(from);
    // The line is found by its id and not taken from the current row. If another warehouse was
    // chosen after the pick, the old idLinha is not in the new pane and the result is below 0, as
    // it is for no line at all.
    const int row = from.idLinha == 0 ? -1 : from.pane->listModel()->findRow(QString::number(from.idLinha), platform::FindCriterion::Text);
    if (from.idDeposito == 0 || to.idDeposito == 0 || row < 0) {
        platform::tell(textoRecusa(RecusaTransferencia::SemDeposito), u"ERRO."_s, platform::MessageIcon::Critical);
        return;
    }
    if (to.excluido) {
        platform::tell(common::warehouseDeletedMessage(), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        return;
    }
    const platform::ListModel* model = from.pane->listModel();
    std::optional<platform::Decimal> stored;
    try {
        stored = storedBalance(from.idLinha);
    } catch (const platform::DatabaseError& error) {
        platform::tell(u"Não foi possível ler o saldo.\n\n"_s + error.userText(), u"ERRO."_s, platform::MessageIcon::Critical);
        return;
    }
    // A balance of exactly 0 is refused as well, so a line listed with 0,00 cannot be a source.
    if (!stored || *stored <= platform::Decimal()) {
        platform::tell(u"Depósito com Saldo igual ou menor que Zero"_s, u"teste"_s, platform::MessageIcon::Critical);
        return;
    }
    // Read before the panes are reloaded, because fillPane empties the model and this row number
    // would no longer hold.
    const qint64 idItem = model->text(row, ColItem).toLongLong();
    moveQuantity(from, idItem);

    // Both panes show the stored balances again, with the moved line picked anew.
    fillPane(m_origem);
    fillPane(m_destino);
    QString search = QString::number(from.idLinha);
    int criterion = 0;
    common::LOCALIZA_NA_LISTA(from.pane, search, criterion);
    pickLine(from);
}

// Asks its questions first, then moves in one go; the user hears of a failure, never of a
// success that did not happen.
void Form_EstoqueMovimentacaoDepositos::moveQuantity(Side& from, qint64 idItem)
{
    common::Session& session = common::currentSession();
    platform::TypedValue quantidade;
    try {
        quantidade = quantidadeTransferencia(session.database(), m_quantidade->text());
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A movimentação não foi gravada."_s, error.userText());
        return;
    }
    // A text that is no usable quantity comes back as a refusal inside the value and not as an
    // exception, so it has to be tested before decimal() is read.
    if (!quantidade.ok()) {
        platform::tell(quantidade.refusal, u"Estoque."_s, platform::MessageIcon::Exclamation);
        m_quantidade->setFocus();
        return;
    }
    // The receiving warehouse is given before the one the stock leaves; swapping the two would
    // reverse the movement.
    const TransferenciaEstoque transferencia { idItem, other(from).idDeposito, from.idDeposito, quantidade.decimal() };
    // Checked before the first question, so the user is not asked to confirm a transfer that these
    // rules refuse.
    if (const RecusaTransferencia recusa = verificaTransferencia(transferencia); recusa != RecusaTransferencia::Nenhuma) {
        platform::tell(textoRecusa(recusa), u"Estoque."_s, platform::MessageIcon::Exclamation);
        return;
    }
    if (!ask(u"CONFIRMA O ENVIO DESSA QUANTIDADE?"_s))
        return;

    try {
        // Read after the confirmation, so the comparison uses the balance at that moment. With 10
        // in stock, moving 10 goes straight on, while 12 brings the second question; a yes lets
        // the larger quantity through to the posting.
        const platform::Decimal saldo = common::RETORNA_SALDO_ESTOQUE_ITEM(session.database(), idItem, transferencia.idDepositoSaida);
        if (transferencia.quantidade > saldo && !ask(u"Quantidade Superior a Quantidade em Estoque\r\n\r\nDESEJA PROSSEGUIR?"_s))
            return;
        MOVIMENTACAO_ESTOQUE(session.database(), { session.login.ID_USUARIO_LOGADO, session.login.USUARIO_LOGADO }, transferencia);
    } catch (const platform::TypedValueRefusal& refusal) {
        platform::tell(refusal.message(), u"Estoque."_s, platform::MessageIcon::Exclamation);
        return;
    } catch (const common::DocumentRefused& refused) {
        platform::tell(refused.message(), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        return;
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A movimentação não foi gravada."_s, error.userText());
        return;
    }
    // Reached only when the posting returned without an exception; every other way out has left
    // the method already, so the quantity is not marked as saved after a failure.
    markSaved(m_quantidade);
    platform::tell(u"ENVIADO"_s, u"Estoque"_s, platform::MessageIcon::Information);
}

} // namespace items
