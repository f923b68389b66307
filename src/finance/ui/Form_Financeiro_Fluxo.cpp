/*
 * Shows a company's cash position day by day over a typed period, with the manual day balances
 * beside it and one day's titles and settlements in a frame laid on top. A refresh runs in a fixed
 * order: the boxes are checked into m_period, the period's movements are listed into m_movements,
 * and the projection is built from those rows. The manual editor works from m_idSaldoSelecionado
 * and m_editandoSaldo, which together decide whether a save changes a stored balance or adds one.
 * Queries and row building sit in free functions of the namespace; the methods here carry their
 * results to the widgets.
 */
#include "finance/ui/Form_Financeiro_Fluxo.h"

#include "common/AuditStamp.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/desk/Reports.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/SessionWindowSupport.h"
#include "common/ui/WindowRoutines.h"
#include "finance/CashFlowProjection.h"
#include "finance/DayBalances.h"
#include "finance/RealisedMovements.h"
#include "finance/TitlesDue.h"
#include "finance/ui/CashFlowRows.h"
#include "platform/text/DateText.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"

#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace finance {

using namespace Qt::StringLiterals;
using common::attempt;

namespace {

using common::window_support::database;
using common::window_support::empresa;
using common::window_support::session;

// Column widths of the old layout, given in twips.
int twips(int width)
{
    // A twip is 1/1440 inch, so at 96 dots per inch 15 of them make one pixel: 3000 gives 200 and
    // 1500 gives 100. The division is whole, so 1600 gives 106.
    return width / 15;
}

struct Column {
    const char16_t* caption;
    int width; // twips; 0 hides the column
    Qt::Alignment alignment;
};

// The place of a column in the braces becomes its index, and later code reads by that index:
// lstv_Fluxo_Caixa_DblClick takes the day from column 0 of the cash flow list. Moving a column
// means changing its readers and row builders too.
platform::ListView* makeList(QWidget* parent, const QString& name, std::initializer_list<Column> columns)
{
    auto* list = new platform::ListView(parent);
    list->setObjectName(name);
    int index = 0;
    for (const Column& column : columns) {
        list->addColumn(QString::fromUtf16(column.caption), twips(column.width), column.alignment);
        // A zero width hides the column but keeps it in the list, so the columns after it keep
        // their indexes. The index steps on after use, so the first column is tested as 0.
        list->setColumnHidden(index++, column.width == 0);
    }
    return list;
}

// The width is in pixels here and does not pass through twips(), unlike the widths of a Column.
QLineEdit* makeBox(QWidget* parent, const QString& name, int width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaximumWidth(width);
    return box;
}

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

} // namespace

// Creates the widgets, hides the two frames and then loads, in that order. The dates are written
// before refresh() because it reads the period back from the boxes, and the search for today's row
// comes last because it needs the rows that refresh() lists. Data is read already here, so the
// session has to be in place before the window is created.
Form_Financeiro_Fluxo::Form_Financeiro_Fluxo(QWidget* parent)
    : platform::FormBase(parent)
{
    setObjectName(u"Form_Financeiro_Fluxo"_s);
    setWindowTitle(u"   Financeiro - Fluxo de Caixa ( Movimentos Realizados )"_s);
    setClosesOnEscape(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildPeriodRow());

    // The day frame opens over the lists, from the window's top left corner.
    auto* body = new QGridLayout;
    auto* lists = new QWidget(this);
    auto* listsLayout = new QHBoxLayout(lists);
    listsLayout->setContentsMargins(0, 0, 0, 0);
    m_lstvFluxoCaixa = makeList(lists, u"lstv_Fluxo_Caixa"_s,
        { { u"Data", 3000, kLeft }, { u"Provisão Receber", 1500, kRight }, { u"Provisão Pagar", 1500, kRight },
            { u"Saldo Provisao", 1500, kRight }, { u"Total Recebido", 1500, kRight }, { u"Total Pago", 1500, kRight },
            { u"Saldo Diário", 1500, kRight }, { u"Acomulado", 1600, kRight } });
    listsLayout->addWidget(m_lstvFluxoCaixa, 1);
    listsLayout->addWidget(buildBalancesColumn());
    body->addWidget(lists, 0, 0);
    // The lists and this frame share cell (0, 0), so showing the frame covers the lists instead of
    // pushing them aside.
    body->addWidget(buildMovementsFrame(), 0, 0);
    layout->addLayout(body, 1);

    // A child hidden explicitly stays hidden when its window is shown, so both frames wait until a
    // click opens them.
    m_frameSaldosManuais->hide();
    m_frameMovimentos->hide();
    setMinimumSize(1100, 560);

    connect(m_lstvFluxoCaixa, &QAbstractItemView::doubleClicked, this, &Form_Financeiro_Fluxo::lstv_Fluxo_Caixa_DblClick);

    CARREGAR_DATAS_SEMANA_CORRENTE();
    CARREGA_LISTVIEW_SALDOS();
    refresh();
    // Today's row by the server's date and its own weekday; on a Sunday it lies outside the
    // week and the search says so.
    QString today = dayRowText(session().DATA_SERVIDOR);
    int criterion = 0;
    (void)common::LOCALIZA_NA_LISTA(m_lstvFluxoCaixa, today, criterion);
}

// Nothing is connected to the two date boxes, so typing a date changes no list. The new dates
// count once ATUALIZAR or IMPRIMIR runs checkPeriod().
QWidget* Form_Financeiro_Fluxo::buildPeriodRow()
{
    auto* row = new QWidget(this);
    // The period only chooses the days the lists show: no work of a save.
    platform::holdsNoWork(row);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_txtDataInicial = makeBox(row, u"txt_DataIinicial"_s, 110);
    m_txtDataFinal = makeBox(row, u"txt_DataFinal"_s, 110);
    layout->addWidget(new QLabel(u"Data Inicial"_s, row));
    layout->addWidget(m_txtDataInicial);
    layout->addWidget(new QLabel(u"Data Final"_s, row));
    layout->addWidget(m_txtDataFinal);
    auto* pesquisar = platform::makeActionButton(row, u"cmd_PESQUISAR"_s, platform::ButtonAction::Refresh, u"ATUALIZAR"_s);
    auto* imprimir = platform::makeActionButton(row, u"cmd_IMPRIMIR"_s, platform::ButtonAction::Print, u"IMPRIMIR"_s);
    layout->addWidget(pesquisar);
    layout->addWidget(imprimir);
    layout->addStretch();
    connect(pesquisar, &QPushButton::clicked, this, &Form_Financeiro_Fluxo::cmd_PESQUISAR_Click);
    connect(imprimir, &QPushButton::clicked, this, &Form_Financeiro_Fluxo::cmd_Imprimir_Click);
    return row;
}

QWidget* Form_Financeiro_Fluxo::buildBalancesColumn()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(u"Saldos Apurados Manualmente"_s, column));
    m_lstvSaldos = makeList(column, u"LstV_Saldos"_s,
        { { u"ID_Saldo_Manual", 0, kLeft }, { u"Data Saldo", 1200, kCentre }, { u"Valor Saldo", 1440, kRight } });
    // The two visible columns take 2640 / 15 = 176 pixels, and the extra 30 brings the minimum to
    // 206. The hidden key column adds no width.
    m_lstvSaldos->setMinimumWidth(twips(1200 + 1440) + 30);
    // A click on the manual list below its rows chooses nothing.
    common::onClickBelowRows(m_lstvSaldos, [this] {
        // With 0 held, LstV_Saldos_DblClick finds nothing to open.
        m_idSaldoSelecionado = 0;
        platform::tell(u"Nada para selecionar."_s, u"ERRO."_s, platform::MessageIcon::Critical);
    });
    layout->addWidget(m_lstvSaldos, 1);
    auto* adicionar = platform::makeActionButton(column, u"cmd_AdicionaManual"_s, platform::ButtonAction::Add, u"ADICIONAR"_s);
    layout->addWidget(adicionar, 0, Qt::AlignLeft);
    layout->addWidget(buildManualFrame(column));
    connect(adicionar, &QPushButton::clicked, this, &Form_Financeiro_Fluxo::cmd_AdicionaManual_Click);
    connect(m_lstvSaldos, &QAbstractItemView::clicked, this, &Form_Financeiro_Fluxo::LstV_Saldos_Click);
    connect(m_lstvSaldos, &QAbstractItemView::doubleClicked, this, &Form_Financeiro_Fluxo::LstV_Saldos_DblClick);
    return column;
}

// Creates the boxes that LIMPA_TEXT_SALDOS, CARREGA_SALDO_EDITANDO and showManualFrame use without
// a null test, so it has to run while the window is being built.
QFrame* Form_Financeiro_Fluxo::buildManualFrame(QWidget* parent)
{
    m_frameSaldosManuais = new QFrame(parent);
    m_frameSaldosManuais->setObjectName(u"Frame_SaldosManuais"_s);
    m_frameSaldosManuais->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QFormLayout(m_frameSaldosManuais);
    m_txtDataSaldo = makeBox(m_frameSaldosManuais, u"txt_DataSaldo"_s, 110);
    m_txtValorSaldo = makeBox(m_frameSaldosManuais, u"txt_ValorSaldo"_s, 140);
    layout->addRow(u"Data Saldo"_s, m_txtDataSaldo);
    layout->addRow(u"Valor Saldo"_s, m_txtValorSaldo);
    auto* buttons = new QHBoxLayout;
    auto* salvar = platform::makeActionButton(m_frameSaldosManuais, u"cmd_SalvarSaldos"_s, platform::ButtonAction::Save, u"SALVAR"_s);
    auto* voltar = platform::makeActionButton(m_frameSaldosManuais, u"cmd_fechar_registro"_s, platform::ButtonAction::Back, u"VOLTAR"_s);
    buttons->addWidget(salvar);
    buttons->addWidget(voltar);
    buttons->addStretch();
    layout->addRow(buttons);
    connect(salvar, &QPushButton::clicked, this, &Form_Financeiro_Fluxo::cmd_SalvarSaldos_Click);
    connect(voltar, &QPushButton::clicked, this, &Form_Financeiro_Fluxo::cmd_fechar_registro_Click);
    return m_frameSaldosManuais;
}

// The movements list serves two listings. A refresh fills it with the whole period, even while the
// frame is hidden, and a double click on a day replaces those rows with that day's.
QFrame* Form_Financeiro_Fluxo::buildMovementsFrame()
{
    m_frameMovimentos = new QFrame(this);
    m_frameMovimentos->setObjectName(u"frame_Movimentos"_s);
    m_frameMovimentos->setFrameShape(QFrame::StyledPanel);
    // The frame lies over the other lists, and a plain child widget does not paint its background
    // by itself, so they would show through.
    m_frameMovimentos->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(m_frameMovimentos);
    m_lstvMovimentacao = makeList(m_frameMovimentos, u"LstV_Movimentacao"_s,
        { { u"Data Mov.", 1400, kLeft }, { u"ID_MOV", 0, kLeft }, { u"ID_CPAGAR_CRECEBER", 0, kLeft }, { u"ID_EMPRESA", 0, kLeft },
            { u"Valor Recebido", 1800, kRight }, { u"Valor Pago", 1800, kRight }, { u"Dt.Baixa", 0, kCentre },
            { u"ID_BANCO_MOV", 0, kLeft }, { u"Banco", 0, kLeft }, { u"ID_CCorrente", 0, kLeft }, { u"CCorrente", 0, kLeft },
            { u"ID_Participante", 0, kLeft }, { u"Participante", 4500, kLeft }, { u"CNPJ", 2000, kLeft }, { u"NFe", 1200, kCentre },
            { u"Titulo", 1200, kCentre }, { u"Saldo", 0, kRight } });
    m_lstvTitulos = makeList(m_frameMovimentos, u"LstV_CPagarReceber_Titulos"_s,
        { { u"ID_CPAGAR_CRECEBER", 0, kLeft }, { u"Data Vencimento", 1440, kLeft }, { u"ID_EMPRESA", 0, kLeft },
            { u"ID_Participante", 0, kLeft }, { u"Participante", 4500, kLeft }, { u"CNPJ", 2000, kLeft }, { u"NFe", 1200, kCentre },
            { u"Titulo", 1200, kCentre }, { u"Valor à Pagar", 1800, kRight }, { u"Valor à Receber", 1800, kRight },
            { u"Valor Saldo", 1800, kRight } });
    layout->addWidget(m_lstvMovimentacao, 1);
    layout->addWidget(m_lstvTitulos, 1);
    auto* voltar = platform::makeActionButton(m_frameMovimentos, u"cmd_fechar_lstMov"_s, platform::ButtonAction::Back, u"VOLTAR"_s);
    layout->addWidget(voltar, 0, Qt::AlignLeft);
    connect(voltar, &QPushButton::clicked, this, &Form_Financeiro_Fluxo::cmd_fechar_lstMov_Click);
    return m_frameMovimentos;
}

// Qt sends this event at each showing. m_placed limits the placing to the first one, so a window
// that was moved keeps its position when it is hidden and shown again.
void Form_Financeiro_Fluxo::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        common::placeInMainWindow(this);
    }
}

// Writes the boxes and leaves m_period alone; the dates take effect when checkPeriod() reads them
// back.
void Form_Financeiro_Fluxo::CARREGAR_DATAS_SEMANA_CORRENTE()
{
    const CashFlowPeriod week = finance::CARREGAR_DATAS_SEMANA_CORRENTE(session().DATA_SERVIDOR);
    m_txtDataInicial->setText(platform::formatDate(week.first));
    m_txtDataFinal->setText(platform::formatDate(week.last));
}

// m_period is assigned last, after both tests, so each early return leaves the earlier period
// whole. Any answer but Yes to the long period question gives false with no further message, since
// the user has just made that choice.
bool Form_Financeiro_Fluxo::checkPeriod()
{
    const CashFlowPeriodCheck check = checkCashFlowPeriod(m_txtDataInicial->text(), m_txtDataFinal->text());
    if (!check.period) {
        platform::tellError(check.message);
        return false;
    }
    if (longerThanAYear(*check.period)
        && platform::askYesNo(u"O período informado tem mais de um ano e a listagem pode demorar. Deseja continuar?"_s, u"Fluxo de Caixa"_s)
            != platform::DialogAnswer::Yes)
        return false;
    m_period = *check.period;
    return true;
}

void Form_Financeiro_Fluxo::refresh()
{
    if (!checkPeriod())
        return;
    // The projection goes on from the realised balances: without them it would be wrong.
    if (!CARREGA_LISTVIEW_MOVIMENTOS_REALIZADOS(QString())) {
        // Rows projected for the earlier period would otherwise stay on screen under the new
        // dates.
        m_lstvFluxoCaixa->clear();
        return;
    }
    // Hands over the rows that the listing above has just put in m_movements, which is why the two
    // calls cannot change places.
    CARREGA_LISTVIEW_FLUXO_CAIXA(m_movements);
}

// The rows are read before the list is cleared, so a read that throws leaves the old rows on
// screen.
void Form_Financeiro_Fluxo::CARREGA_LISTVIEW_SALDOS()
{
    (void)attempt(u"Não foi possível listar os saldos manuais."_s, [&] {
        std::vector<platform::ListRow> rows = manualBalanceRows(finance::CARREGA_LISTVIEW_SALDOS(database(), empresa()));
        m_lstvSaldos->clear();
        m_lstvSaldos->appendRows(std::move(rows));
    });
}

// An empty text lists the checked period into m_movements, and a day's text lists that day into a
// local vector, leaving m_movements as it was. The pointer lets both cases share the filling below
// without copying the rows. A text that holds no day leaves the vector, and so the list, empty.
bool Form_Financeiro_Fluxo::CARREGA_LISTVIEW_MOVIMENTOS_REALIZADOS(const QString& dayText)
{
    return attempt(u"Não foi possível listar os movimentos realizados."_s, [&] {
        std::vector<MovementRow> dayRows;
        const std::vector<MovementRow>* movements = &dayRows;
        if (dayText.isEmpty()) {
            finance::CARREGA_LISTVIEW_MOVIMENTOS_REALIZADOS(database(), common::AuditStamp::fromSession(), empresa(), m_period.first,
                m_period.last, m_movements);
            movements = &m_movements;
        } else if (const std::optional<QDate> day = dayOfRowText(dayText)) {
            dayRows = dayMovements(database(), empresa(), *day);
        }
        m_lstvMovimentacao->clear();
        m_lstvMovimentacao->appendRows(movementRows(*movements));
        // An empty listing has no last row: rowCount() - 1 would be -1.
        if (m_lstvMovimentacao->rowCount() > 0)
            m_lstvMovimentacao->scrollToAndSelect(m_lstvMovimentacao->rowCount() - 1);
    });
}

// Leaves the last row selected. The constructor's search for today's row therefore has to follow
// the refresh, or this selection would replace its result.
void Form_Financeiro_Fluxo::CARREGA_LISTVIEW_FLUXO_CAIXA(const std::vector<MovementRow>& realised)
{
    (void)attempt(u"Não foi possível montar o fluxo de caixa."_s, [&] {
        std::vector<platform::ListRow> rows
            = projectionRows(
                finance::CARREGA_LISTVIEW_FLUXO_CAIXA(database(), empresa(), m_period.first, m_period.last, realised));
        m_lstvFluxoCaixa->clear();
        m_lstvFluxoCaixa->appendRows(std::move(rows));
        if (m_lstvFluxoCaixa->rowCount() > 0)
            m_lstvFluxoCaixa->scrollToAndSelect(m_lstvFluxoCaixa->rowCount() - 1);
    });
}

// The text is turned back into a date first; if that fails, the method returns before any query
// and the list keeps its rows. The day goes both to the query and to titleRows, which builds the
// cells.
void Form_Financeiro_Fluxo::CARREGA_LISVIEW_TITULOS_DIA(const QString& dayText)
{
    const std::optional<QDate> day = dayOfRowText(dayText);
    if (!day)
        return;
    (void)attempt(u"Não foi possível listar os títulos do dia."_s, [&] {
        std::vector<platform::ListRow> rows = titleRows(finance::CARREGA_LISVIEW_TITULOS_DIA(database(), empresa(), *day), *day);
        m_lstvTitulos->clear();
        m_lstvTitulos->appendRows(std::move(rows));
        m_lstvTitulos->scrollToAndSelect(m_lstvTitulos->rowCount() - 1);
    });
}

// Clears the two boxes and leaves the chosen id and the editing flag alone, so the reload after a
// refused save can still find the same balance.
void Form_Financeiro_Fluxo::LIMPA_TEXT_SALDOS()
{
    m_txtDataSaldo->clear();
    m_txtValorSaldo->clear();
}

// Callers bring the boxes to their final state before opening the frame, because markSaved() runs
// here on the frame as it then stands.
void Form_Financeiro_Fluxo::showManualFrame(bool shown)
{
    m_frameSaldosManuais->setVisible(shown);
    // The save takes its key from m_idSaldoSelecionado, so a click on another row during an edit
    // would send the typed values to the wrong balance. The list stays disabled until the frame
    // closes.
    m_lstvSaldos->setEnabled(!shown);
    if (shown)
        m_txtDataSaldo->setFocus();
    // The balance opens loaded, or cleared for a new one, and closes dropped.
    markSaved(m_frameSaldosManuais);
}

// A missing date or amount leaves its box untouched, which is why callers empty the boxes first.
// If the balance is not found, nothing here changes.
void Form_Financeiro_Fluxo::CARREGA_SALDO_EDITANDO()
{
    (void)attempt(u"Não foi possível carregar o saldo."_s, [&] {
        const std::optional<DayBalance> balance = finance::CARREGA_SALDO_EDITANDO(database(), empresa(), m_idSaldoSelecionado);
        if (!balance)
            return;
        if (balance->DATA_SALDO.isValid())
            m_txtDataSaldo->setText(platform::formatDate(balance->DATA_SALDO));
        if (balance->VALOR_SALDO)
            m_txtValorSaldo->setText(plainAmountText(*balance->VALOR_SALDO));
        // Taken again at each load, so after a refused save and its reload the next save is
        // compared with the values now on screen.
        m_loadedSaldo = balance->loaded;
    });
}

void Form_Financeiro_Fluxo::cmd_PESQUISAR_Click()
{
    refresh();
}

// Checks the boxes again, so the report covers the dates now typed, even if the lists have not
// been refreshed for them.
void Form_Financeiro_Fluxo::cmd_Imprimir_Click()
{
    if (!checkPeriod())
        return;
    desk::IMPRIMIR_RELATORIO(u"Fluxo_De_Caixa"_s, m_period.first, m_period.last, false, {}, 0, 0, false, 0, false);
}

// Drops the flag and the id together, so nothing of a row clicked earlier carries over into the
// new balance.
void Form_Financeiro_Fluxo::cmd_AdicionaManual_Click()
{
    m_editandoSaldo = false;
    m_idSaldoSelecionado = 0;
    LIMPA_TEXT_SALDOS();
    showManualFrame(true);
}

// Parses the boxes, saves, and then takes one of two ways: a refused save reloads the stored
// balance and keeps the editor open, while a successful one leaves editing mode, lists again and
// closes the frame.
void Form_Financeiro_Fluxo::cmd_SalvarSaldos_Click()
{
    const std::optional<ManualBalance> balance = parseManualBalance(m_txtDataSaldo->text(), m_txtValorSaldo->text());
    if (!balance) {
        // The panel stays open with what was typed.
        platform::tellError(QString::fromUtf16(kManualBalanceMissing));
        return;
    }
    // Zero stands for a new balance. With id 42 held from a click but the flag off, this gives 0
    // and adds a balance; with the flag on it gives 42 and changes that one.
    const qint64 editing = m_editandoSaldo ? m_idSaldoSelecionado : 0;
    qint64 saved = 0;
    const auto run = [](const auto& step) { return attempt(u"Saldo não gravado."_s, step); };
    if (!common::attemptSaveBack<common::DocumentRefused>(
            run, finance::balanceChangedMessage(),
            [&] {
                // The key comes back through the captured variable and is read only after the
                // whole attempt has succeeded. A new balance passes an empty LoadedRecord because
                // nothing was loaded to compare with.
                saved = finance::SALVAR_SALDOS(database(), common::AuditStamp::fromSession(), empresa(), editing, *balance,
                                               editing != 0 ? m_loadedSaldo : common::LoadedRecord());
            },
            [&] {
                // The editor and the lists show what the other workstation stored.
                LIMPA_TEXT_SALDOS();
                // The id and the editing flag are still set at this point, so the reload reads the
                // same balance and the next save goes to it again.
                CARREGA_SALDO_EDITANDO();
                markSaved(m_frameSaldosManuais);
                CARREGA_LISTVIEW_SALDOS();
                refresh();
            }))
        return;
    m_idSaldoSelecionado = saved;
    m_editandoSaldo = false;
    markSaved(m_frameSaldosManuais);
    LIMPA_TEXT_SALDOS();
    CARREGA_LISTVIEW_SALDOS();
    refresh();
    showManualFrame(false);
}

// Closes without asking and drops what was typed. The editing flag need not be reset, as both ways
// of opening the editor set it anew.
void Form_Financeiro_Fluxo::cmd_fechar_registro_Click()
{
    LIMPA_TEXT_SALDOS();
    showManualFrame(false);
}

void Form_Financeiro_Fluxo::cmd_fechar_lstMov_Click()
{
    m_frameMovimentos->hide();
}

// The double click and the save work from this id and do not ask the list again.
void Form_Financeiro_Fluxo::LstV_Saldos_Click()
{
    m_idSaldoSelecionado = m_lstvSaldos->currentKey();
}

// Qt reports the first click of a double click before the double click itself, so
// LstV_Saldos_Click has already stored the id of this row.
void Form_Financeiro_Fluxo::LstV_Saldos_DblClick()
{
    if (m_idSaldoSelecionado == 0)
        return;
    m_editandoSaldo = true;
    LIMPA_TEXT_SALDOS();
    CARREGA_SALDO_EDITANDO();
    showManualFrame(true);
}

// Opens the day frame for a row whose first column reads as a day, and ignores any other row.
void Form_Financeiro_Fluxo::lstv_Fluxo_Caixa_DblClick()
{
    const int row = m_lstvFluxoCaixa->currentRow();
    if (row < 0)
        return;
    const QString text = m_lstvFluxoCaixa->listModel()->index(row, 0).data().toString();
    if (!dayOfRowText(text))
        return;
    // The frame opens before its lists are filled. Each listing handles its own failure, so titles
    // that cannot be read do not keep the movements from being listed.
    m_frameMovimentos->show();
    m_frameMovimentos->raise();
    CARREGA_LISVIEW_TITULOS_DIA(text);
    CARREGA_LISTVIEW_MOVIMENTOS_REALIZADOS(text);
}

} // namespace finance
