/*
 * Lists items with their stock figures and, below them, the balances of the selected item in each
 * warehouse, and lets a counted quantity be entered for one balance. Control runs downwards: the
 * search criteria fill the item list, its selection sets m_itemListado and fills the balance list,
 * and a click there sets m_linhaEstoque and loads the correction boxes. A double-click then opens
 * the frame that holds them, and confirming it goes through SALVA_MOVIMENTO_ESTOQUE. The item list
 * is disabled while that frame is open, so whatever closes the frame must enable it again.
 */
#include "items/ui/Form_Estoque.h"

#include "common/DocumentGuard.h"
#include "common/LookupKinds.h"
#include "common/LookupRoutinesItems.h"
#include "common/NumberCells.h"
#include "common/Session.h"
#include "common/TextRoutines.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/SessionWindowSupport.h"
#include "common/ui/WindowRoutines.h"
#include "items/EstoqueConsulta.h"
#include "items/EstoqueCorrecao.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/TypedValue.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"
#include "platform/widgets/TabOrder.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace items {

using namespace Qt::StringLiterals;

namespace {

// Rounds what the lists show to two decimals; the quantity box of the correction frame does not
// use it.
const QString kListMask = u"###,##0.00"_s;

using common::window_support::database;

QString shown(const platform::RowReader& row, const QString& column)
{
    return common::numberOrEmpty(row, column, kListMask);
}

// A width of 0 marks a column that carries an id for the code and is not shown. The column just
// added is the last one, so its index is the count minus one: after the first addColumn the count
// is 1 and column 0 is hidden.
platform::ListView* makeList(QWidget* parent, const QString& name, const std::vector<std::pair<QString, int>>& columns)
{
    auto* list = new platform::ListView(parent);
    list->setObjectName(name);
    for (const auto& [caption, width] : columns) {
        list->addColumn(caption, width);
        if (width == 0)
            list->setColumnHidden(list->listModel()->columnCount() - 1, true);
    }
    return list;
}

QLineEdit* makeBox(QWidget* parent, const QString& name, bool readOnly)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(readOnly);
    return box;
}

} // namespace

// The three boxes of the correction take m_frame as their parent, so m_frame has to be declared
// before them in the class: members are initialised in the order of declaration, not in the order
// of this list.
Form_Estoque::Form_Estoque(QWidget* parent)
    : platform::FormBase(parent)
    , m_descExterna(new QRadioButton(u"Descrição Externa"_s, this))
    , m_descInterna(new QRadioButton(u"Descrição Interna"_s, this))
    , m_codExterno(new QRadioButton(u"Código Externo"_s, this))
    , m_codInterno(new QRadioButton(u"Código Interno"_s, this))
    , m_pesquisa(new platform::ComboBox(this))
    , m_qtdeListV(makeBox(this, u"txt_QtdeListV"_s, false))
    , m_totalRegistros(makeBox(this, u"txt_tt_Registros"_s, true))
    , m_itens(makeList(this, u"ListV_Estoque"_s,
          { { u"ID"_s, 0 }, { u"Produto"_s, 313 }, { u"Disponivel"_s, 107 }, { u"Reservado"_s, 96 }, { u"Total"_s, 96 } }))
    , m_depositos(makeList(this, u"ListV_Depositos"_s,
          { { u"ID_Estoque_Prod"_s, 0 }, { u"ID_ITEM"_s, 0 }, { u"ID_Deposito"_s, 0 }, { u"Depósito"_s, 167 }, { u"Quantidade"_s, 96 },
              { u"Reserva"_s, 67 } }))
    , m_frame(new QGroupBox(this))
    , m_deposito(makeBox(m_frame, u"txt_Deposito"_s, true))
    , m_item(makeBox(m_frame, u"txt_Item"_s, true))
    , m_quantidade(makeBox(m_frame, u"txt_Quantidade"_s, false))
{
    setClosesOnEscape(true);
    setObjectName(u"Form_Estoque"_s);
    setWindowTitle(u"Estoque"_s);

    m_descExterna->setObjectName(u"opt_Desc_Externa"_s);
    m_descInterna->setObjectName(u"opt_Desc_Interna"_s);
    m_codExterno->setObjectName(u"opt_codg_Externo"_s);
    m_codInterno->setObjectName(u"opt_codg_Interno"_s);
    // Setting the option from code does not emit clicked, so nothing is loaded here; the first
    // load waits for showEvent.
    m_descExterna->setChecked(true);
    m_pesquisa->setObjectName(u"cbo_item_pesquisa"_s);
    // The item searched only chooses what the list shows.
    platform::holdsNoWork(m_pesquisa);
    m_qtdeListV->setText(u"50"_s);
    // How many rows the list shows is no work a close could lose.
    platform::holdsNoWork(m_qtdeListV);
    m_qtdeListV->setToolTip(u"REGISTROS A EXIBIR"_s);
    m_qtdeListV->setAlignment(Qt::AlignCenter);
    m_totalRegistros->setAlignment(Qt::AlignCenter);
    m_quantidade->setAlignment(Qt::AlignCenter);
    auto* atualizar = platform::makeActionButton(this, u"cmd_atualizar"_s, platform::ButtonAction::Refresh, u"ATUALIZAR"_s,
                                                 platform::ButtonText::Shown);

    auto* options = new QHBoxLayout;
    for (QRadioButton* option : { m_descExterna, m_descInterna, m_codExterno, m_codInterno }) {
        options->addWidget(option);
        // Uses clicked rather than toggled, because a change of option toggles two buttons, the
        // one left and the one chosen, and would load everything twice.
        connect(option, &QRadioButton::clicked, this, &Form_Estoque::optionClicked);
    }
    options->addStretch();
    options->addWidget(new QLabel(u"Registros a Exibir:"_s, this));
    options->addWidget(m_qtdeListV);
    options->addWidget(new QLabel(u"Total de Registros:"_s, this));
    options->addWidget(m_totalRegistros);
    options->addWidget(atualizar);

    m_frame->setObjectName(u"frm_lancamento_estoque"_s);
    auto* salvar = platform::makeSaveButton(m_frame, u"cmd_Salvar_Mov_estoque"_s, u"CONFIRMAR"_s, platform::ButtonAction::Confirm, platform::ButtonText::Shown);
    auto* voltar = platform::makeActionButton(m_frame, u"cmd_fechar_Moviemento_Estoque"_s, platform::ButtonAction::Back,
                                              u"VOLTAR"_s, platform::ButtonText::Shown);
    auto* frameLayout = new QGridLayout(m_frame);
    frameLayout->addWidget(new QLabel(u"Depósito"_s, m_frame), 0, 0);
    frameLayout->addWidget(m_deposito, 1, 0);
    frameLayout->addWidget(new QLabel(u"Produto"_s, m_frame), 0, 1);
    frameLayout->addWidget(m_item, 1, 1);
    frameLayout->addWidget(new QLabel(u"Quantidade (Inventário)"_s, m_frame), 0, 2);
    frameLayout->addWidget(m_quantidade, 1, 2);
    frameLayout->addWidget(salvar, 1, 3);
    frameLayout->addWidget(voltar, 1, 4);
    // Stays hidden until a balance row is double-clicked; cmd_Salvar_Mov_estoque_Click also reads
    // this state to tell whether a correction is under way.
    m_frame->hide();
    // The correction is made after the window's own controls: Tab goes on inside it.
    platform::tabInOrder({ m_deposito, m_item, m_quantidade, salvar, voltar });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(m_pesquisa);
    layout->addWidget(new QLabel(u"Produto"_s, this));
    layout->addWidget(m_itens, 2);
    layout->addWidget(new QLabel(u"Depositos"_s, this));
    layout->addWidget(m_depositos, 1);
    layout->addWidget(m_frame);

    connect(m_pesquisa, &platform::ComboBox::changed, this, &Form_Estoque::cbo_item_pesquisa_Change);
    connect(m_pesquisa, &platform::ComboBox::clicked, this, &Form_Estoque::cbo_item_pesquisa_Click);
    connect(atualizar, &QPushButton::clicked, this, &Form_Estoque::CARREGA_LISTVIEW_PROD_DEST);
    connect(m_itens, &QAbstractItemView::clicked, this, &Form_Estoque::ListV_Estoque_Click);
    connect(m_depositos, &QAbstractItemView::clicked, this, &Form_Estoque::ListV_Depositos_Click);
    connect(m_depositos, &QAbstractItemView::doubleClicked, this, &Form_Estoque::ListV_Depositos_DblClick);
    connect(salvar, &QPushButton::clicked, this, &Form_Estoque::cmd_Salvar_Mov_estoque_Click);
    connect(voltar, &QPushButton::clicked, this, &Form_Estoque::cmd_fechar_Moviemento_Estoque_Click);
}

// The record count is refreshed at each showing, while placing the window and loading the combo
// and lists happen at the first one only, so a window hidden and shown again keeps its search and
// selection.
void Form_Estoque::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    showCount();
    if (m_loaded)
        return;
    // Set before the loading starts, so a load that fails is reported once and not repeated at the
    // next showing; the refresh button can still load the list.
    m_loaded = true;
    common::placeInMainWindow(this);
    CARREGA_COMBO_CONFORME_SELECAO();
    CARREGA_LISTVIEW_PROD_DEST();
}

void Form_Estoque::changeEvent(QEvent* event)
{
    platform::FormBase::changeEvent(event);
    // Counts again when the user comes back to this window from another one. ActivationChange also
    // arrives when the window loses activation, which isActiveWindow filters out, and m_loaded
    // holds the count back until the first showing has begun.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_loaded)
        showCount();
}

// Moving through the item list with the keys shows each item's warehouses.
bool Form_Estoque::eventFilter(QObject* watched, QEvent* event)
{
    const bool handled = platform::FormBase::eventFilter(watched, event);
    if (event->type() == QEvent::KeyRelease && watched == m_itens)
        ListV_Estoque_Click();
    return handled;
}

void Form_Estoque::showError(const QString& what, const QString& detail)
{
    platform::tellFailure(what, detail);
}

void Form_Estoque::showCount()
{
    m_totalRegistros->clear();
    m_totalRegistros->setText(MOSTRAR_QTDE_REGISTROS(database()));
}

// The option decides both how the combo is filled and how itensEstoque searches, so both callers
// take it from here. The external description, checked at the start, is the answer when none of
// the other three is checked.
int Form_Estoque::kind() const
{
    if (m_codInterno->isChecked())
        return common::kCodigoInterno;
    if (m_codExterno->isChecked())
        return common::kCodigoExterno;
    if (m_descInterna->isChecked())
        return common::kDescricaoInterna;
    return common::kDescricaoExterna;
}

void Form_Estoque::CARREGA_COMBO_CONFORME_SELECAO()
{
    try {
        common::CARREGA_COMBO_ITENS(*m_pesquisa, kind(), common::kSemFinalidade);
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar os itens."_s, error.userText());
    }
}

void Form_Estoque::optionClicked()
{
    CARREGA_COMBO_CONFORME_SELECAO();
    CARREGA_LISTVIEW_PROD_DEST();
}

// Typing searches by the text's beginning; it keeps an item already picked until the box
// is emptied.
void Form_Estoque::cbo_item_pesquisa_Change(const QString& text)
{
    // With item 17 picked, typing "PAR" sets the text and leaves 17 in m_itemEscolhido; emptying
    // the box then drops both, and the list is loaded without either criterion.
    m_textoPesquisa.clear();
    m_depositos->clear();
    if (text.isEmpty())
        m_itemEscolhido = 0;
    else
        m_textoPesquisa = text;
    CARREGA_LISTVIEW_PROD_DEST();
}

void Form_Estoque::cbo_item_pesquisa_Click(int index)
{
    m_itemEscolhido = m_pesquisa->idAt(index);
    m_depositos->clear();
    CARREGA_LISTVIEW_PROD_DEST();
}

// Reloads the item list from the current option, picked item, typed text and row limit, then moves
// the selection to the first row and loads that item's balances. A caller that wants another item
// selected must find it again afterwards, as the save does.
void Form_Estoque::CARREGA_LISTVIEW_PROD_DEST()
{
    m_itens->clear();
    try {
        platform::Query rows = itensEstoque(database(), { kind(), m_itemEscolhido, m_textoPesquisa, common::rowLimit(m_qtdeListV->text()) });
        // The rows are gathered first and appended in one call, so an error halfway through the
        // query leaves the list empty rather than partly filled.
        std::vector<platform::ListRow> lines;
        while (rows.next()) {
            platform::ListRow line;
            line.key = rows.int64(u"ID_ITEM"_s);
            line.texts << QString::number(line.key) << rows.text(u"Nome"_s) << shown(rows, u"Estoque_Atual"_s)
                       << shown(rows, u"Estoque_Reservado"_s) << shown(rows, u"TT"_s);
            lines.push_back(std::move(line));
        }
        m_itens->appendRows(std::move(lines));
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar a lista."_s, error.userText());
    }
    // The first item is the one shown, as the list opens on it.
    m_itens->scrollToAndSelect(0);
    ListV_Estoque_Click();
}

void Form_Estoque::ListV_Estoque_Click()
{
    // The balance list follows m_itemListado and not the selection itself, so it has to be set
    // before the balances are loaded. A key of 0 means no item, and the balance list then stays
    // empty.
    m_itemListado = m_itens->currentKey();
    CARREGA_LISTVIEW_DEPOSITOS_QTDS();
}

void Form_Estoque::CARREGA_LISTVIEW_DEPOSITOS_QTDS()
{
    m_depositos->clear();
    // This set describes exactly the rows on show, so it is emptied and rebuilt together with
    // them; an id left from the previous item would make a warehouse count as deleted at load time
    // when it was not.
    m_depositosExcluidos.clear();
    if (m_itemListado == 0)
        return;
    try {
        platform::Query rows = saldosDoItem(database(), m_itemListado);
        std::vector<platform::ListRow> lines;
        while (rows.next()) {
            platform::ListRow line;
            line.key = rows.int64(u"ID_ESTOQUE_DEPOSITO_PROD"_s);
            const qint64 idDeposito = rows.int64(u"ID_ESTOQUE_DEPOSITO"_s);
            QString deposito = rows.text(u"Nome_Deposito"_s);
            if (rows.flag(u"DEPOSITO_EXCLUIDO"_s)) {
                // Remembered by warehouse id, as the save compares it with the warehouse of the
                // balance it reads again. The mark added to the name is only for the user's eyes.
                m_depositosExcluidos.insert(idDeposito);
                deposito += QString::fromUtf16(kMarcaDepositoExcluido);
            }
            line.texts << QString::number(line.key) << QString::number(rows.int64(u"ID_ITEM"_s))
                       << QString::number(idDeposito) << deposito
                       << shown(rows, u"QUANTIDADE"_s) << (rows.flag(u"Reserva_Estoque"_s) ? u"SIM"_s : u"NÃO"_s);
            lines.push_back(std::move(line));
        }
        m_depositos->appendRows(std::move(lines));
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar a lista."_s, error.userText());
    }
}

void Form_Estoque::LIMPA_TEXT_MOVIEMNTO_ESTOQUE()
{
    m_deposito->clear();
    m_item->clear();
    m_quantidade->clear();
}

// Makes the clicked balance the one to be corrected and fills the boxes from the database rather
// than from the list's rounded text. The boxes are emptied first, so a balance that no longer
// exists, or a failed read, does not leave the previous row's figures beside the new
// m_linhaEstoque.
void Form_Estoque::ListV_Depositos_Click()
{
    m_linhaEstoque = m_depositos->currentKey();
    LIMPA_TEXT_MOVIEMNTO_ESTOQUE();
    if (m_linhaEstoque == 0)
        return;
    try {
        platform::Database& db = database();
        const std::optional<platform::Row> row = saldo(db, m_linhaEstoque);
        if (!row)
            return;
        m_deposito->setText(common::RETORNA_NOME_DEPOSITO(db, row->int64(u"ID_ESTOQUE_DEPOSITO"_s)));
        m_item->setText(common::RETORNA_CODIGO_DESCRICAO_ITEM(db, row->int64(u"ID_ITEM"_s), common::kDescricaoInterna));
        // The text is made for the stored column, not with kListMask, so a balance with more than
        // two decimals is not cut down to what the list shows before the user confirms it.
        m_quantidade->setText(platform::boxText(db, u"ESTOQUE_DEPOSITOS_PROD"_s, u"QUANTIDADE"_s, QVariant::fromValue(row->decimal(u"QUANTIDADE"_s))));
    } catch (const platform::DatabaseError& error) {
        showError(u"Não foi possível carregar o saldo."_s, error.userText());
    }
    // The boxes were filled by the program and not by the user, so the frame counts as saved until
    // something is typed.
    markSaved(m_frame);
}

void Form_Estoque::ListV_Depositos_DblClick()
{
    // The first click of a double-click has already run ListV_Depositos_Click, so the balance is
    // chosen and its boxes are filled by now; 0 means there was no row under it.
    if (m_linhaEstoque == 0)
        return;
    // Keeps the user from moving to another item in the list while a correction is open. Both the
    // confirm and the back button enable it again.
    m_itens->setEnabled(false);
    m_frame->show();
    m_quantidade->setFocus();
}

// Posts the counted quantity for the chosen balance and then rebuilds both lists around the same
// item. Every failure returns before the rebuilding, so the frame stays open with the typed
// quantity still in it.
void Form_Estoque::cmd_Salvar_Mov_estoque_Click()
{
    if (m_frame->isHidden() || m_linhaEstoque == 0)
        return;
    common::Session& session = common::currentSession();
    qint64 idItem = 0;
    try {
        // Read again for two ids: the item, which is needed after the reload to find its row, and
        // the warehouse, which is looked up among those listed as deleted.
        const std::optional<platform::Row> row = saldo(session.database(), m_linhaEstoque);
        idItem = row ? row->int64(u"ID_ITEM"_s) : 0;
        // True when the warehouse was not listed as deleted. If warehouse 7 was shown with the
        // deleted mark, this is false for its balance; a balance that is gone gives true and
        // leaves the outcome to the call below.
        const bool vivoAoCarregar = !row || !m_depositosExcluidos.contains(row->int64(u"ID_ESTOQUE_DEPOSITO"_s));
        const CorrecaoEstoque result = SALVA_MOVIMENTO_ESTOQUE(session.database(), { session.DATA_SERVIDOR, session.login.USUARIO_LOGADO },
            m_linhaEstoque, m_quantidade->text(), vivoAoCarregar);
        if (result == CorrecaoEstoque::NaoEncontrada) {
            showError(u"A quantidade não foi gravada."_s, u"O saldo selecionado não existe mais."_s);
            return;
        }
    } catch (const platform::TypedValueRefusal& refusal) {
        platform::tellError(refusal.message());
        m_quantidade->setFocus();
        return;
    } catch (const common::DocumentRefused& refused) {
        platform::tell(refused.message(), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        return;
    } catch (const platform::DatabaseError& error) {
        showError(u"A quantidade não foi gravada."_s, error.userText());
        return;
    }

    LIMPA_TEXT_MOVIEMNTO_ESTOQUE();
    // This selects the first item and shows its balances. If item 42 was corrected, the search
    // below finds "42" again, and m_itemListado and the balance list are then set from that row.
    CARREGA_LISTVIEW_PROD_DEST();
    // Has to come before setFocus below, since a disabled widget cannot take the focus.
    m_itens->setEnabled(true);
    QString search = QString::number(idItem);
    int criterion = 0;
    common::LOCALIZA_NA_LISTA(m_itens, search, criterion);
    m_itens->setFocus();
    m_itemListado = m_itens->currentKey();
    CARREGA_LISTVIEW_DEPOSITOS_QTDS();
    m_frame->hide();
    markSaved(m_frame);
}

void Form_Estoque::cmd_fechar_Moviemento_Estoque_Click()
{
    LIMPA_TEXT_MOVIEMNTO_ESTOQUE();
    m_itens->setEnabled(true);
    m_frame->hide();
}

} // namespace items
