/*
 * Lists the states and, on a double click, shows one state's rates in text boxes beside a panel
 * with its interstate pairs. m_currentState follows the row chosen in the list, while m_openState
 * is set on opening and is the one that load and save work on. Loading also fills m_loadedState,
 * which the save hands to the register for comparison, so a load has to come before a save. The
 * panel stores its pairs itself; it gets the origin when a state opens and 0 when the view closes.
 */
#include "fiscal/ui/Form_AliquotasEstado.h"

#include "common/NumberCells.h"
#include "common/Session.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/WindowRoutines.h"
#include "fiscal/AliquotaEstadoRegister.h"
#include "fiscal/ui/AliquotaInterestadualPanel.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace fiscal {

using namespace Qt::StringLiterals;

namespace {

constexpr int kRatesPerRow = 5;

// Made anew on each call, so it works on the database of the session current at that moment.
AliquotaEstadoRegister aliquotas()
{
    return AliquotaEstadoRegister(common::currentSession().database());
}

QString listRate(const platform::RowReader& row, const QString& column)
{
    return common::numberOrEmpty(row, column, u"###,##0.00");
}

} // namespace

Form_AliquotasEstado::Form_AliquotasEstado(QWidget* parent)
    : platform::FormBase(parent)
    , m_views(new QStackedWidget(this))
    , m_states(new platform::ListView)
    , m_uf(new QLineEdit)
    , m_tipoCalcSt(new platform::ComboBox)
    , m_pairs(new AliquotaInterestadualPanel)
{
    setObjectName(u"Form_AliquotasEstado"_s);
    setWindowTitle(u"Alíquotas por Estado"_s);
    setClosesOnEscape(true);

    m_states->setObjectName(u"lstv_Aliquotas"_s);
    // The key is also the hidden first column, so the texts built in CARREGA_LIST_VIEW_ESTADOS
    // must keep this order: ID, UF, then the rates as estadoRates() gives them.
    m_states->addColumn(u"ID"_s, 0);
    m_states->setColumnHidden(0, true);
    m_states->addColumn(u"UF"_s, 50, Qt::AlignCenter);
    for (const EstadoRate& rate : estadoRates())
        m_states->addColumn(rate.listCaption, 88, Qt::AlignRight | Qt::AlignVCenter);
    connect(m_states, &QAbstractItemView::clicked, this, &Form_AliquotasEstado::lstv_Aliquotas_Click);
    connect(m_states, &QAbstractItemView::doubleClicked, this, &Form_AliquotasEstado::lstv_Aliquotas_DblClick);
    // The arrow keys change the row without a click, so this signal keeps m_currentState in step
    // with them.
    connect(m_states->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &Form_AliquotasEstado::lstv_Aliquotas_Click);
    // Passing the panel limits the mark to it: rates typed in the state's own boxes still count as
    // unsaved.
    connect(m_pairs, &AliquotaInterestadualPanel::pairClosed, this, [this] { markSaved(m_pairs); });
    // The pair's entry opens under the destinations: the window grows to keep them in view.
    connect(m_pairs, &AliquotaInterestadualPanel::pairOpened, this, [this] { common::fitSubWindow(this); });

    m_stateView = buildStateView();
    m_views->addWidget(m_states);
    m_views->addWidget(m_stateView);
    m_views->setCurrentWidget(m_states);
    m_stateView->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_views);
}

// The state's boxes at the left, labels above them in rows of five; its pairs at the right.
QFrame* Form_AliquotasEstado::buildStateView()
{
    auto* frame = new QFrame;
    frame->setObjectName(u"Frame_Impostos"_s);

    m_uf->setObjectName(u"txt_UF_Origem"_s);
    m_uf->setReadOnly(true);
    m_uf->setAlignment(Qt::AlignCenter);
    QFont big = m_uf->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    m_uf->setFont(big);
    m_uf->setStyleSheet(u"background-color: #d4d0c8;"_s);
    m_uf->setMaximumWidth(120);

    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(u"UF ORIGEM"_s), 0, 0);
    boxes->addWidget(m_uf, 1, 0);
    for (std::size_t i = 0; i < m_rates.size(); ++i) {
        // The position ties everything together: box i takes its name and caption from
        // estadoRates()[i] and its text from texts.rates[i], on loading and on saving. Reordering
        // one of them alone would put rates under the wrong caption.
        const EstadoRate& rate = estadoRates()[i];
        auto* box = new QLineEdit;
        box->setObjectName(rate.box);
        box->setAlignment(Qt::AlignCenter);
        auto* label = new QLabel(rate.caption);
        label->setBuddy(box);
        // Grid rows 0 and 1 belong to the UF, and each band of rates takes a label row and a box
        // row. For i = 7 the label goes to row 2 + 2 * 1 = 4, column 2, and the box to row 5.
        const int row = 2 + 2 * (static_cast<int>(i) / kRatesPerRow);
        const int column = static_cast<int>(i) % kRatesPerRow;
        boxes->addWidget(label, row, column);
        boxes->addWidget(box, row + 1, column);
        m_rates[i] = box;
    }
    m_tipoCalcSt->setObjectName(u"cbo_Tipo_Calc_ST"_s);
    // Both entries get the same second argument, 0, so only their text tells them apart; load and
    // save use that text.
    m_tipoCalcSt->addItem(u"Convencional"_s, 0);
    m_tipoCalcSt->addItem(u"Convenio 52/17"_s, 0);
    m_tipoCalcSt->setCurrentIndex(-1);
    auto* tipoLabel = new QLabel(u"TIPO CALCULO ST"_s);
    tipoLabel->setBuddy(m_tipoCalcSt);
    // Ten rates in bands of five end at row 5. An eleventh rate, or fewer per row, would run into
    // rows 6 and 7 used here.
    boxes->addWidget(tipoLabel, 6, 0, 1, 2);
    boxes->addWidget(m_tipoCalcSt, 7, 0, 1, 2);

    auto* salvar = platform::makeActionButton(frame, u"cmd_SalvarUnidadeMedida"_s, platform::ButtonAction::Save, u"SALVAR"_s);
    auto* voltar = platform::makeActionButton(frame, u"cmd_fechar_registro"_s, platform::ButtonAction::Back, u"VOLTAR"_s);
    connect(salvar, &QPushButton::clicked, this, &Form_AliquotasEstado::cmd_SalvarUnidadeMedida_Click);
    connect(voltar, &QPushButton::clicked, this, &Form_AliquotasEstado::cmd_fechar_registro_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(salvar);
    buttons->addWidget(voltar);

    auto* left = new QVBoxLayout;
    left->addLayout(boxes);
    left->addLayout(buttons);
    left->addStretch();
    auto* layout = new QHBoxLayout(frame);
    layout->addLayout(left, 3);
    layout->addWidget(m_pairs, 2);

    // Enter moves from the UF through the rates and the type to "SALVAR" and "VOLTAR".
    QWidget* previous = m_uf;
    // The chain comes after the layouts, which gave these widgets, made without a parent, their
    // common frame; Qt sets no tab order between different windows.
    for (QLineEdit* next : m_rates) {
        setTabOrder(previous, next);
        previous = next;
    }
    setTabOrder(previous, m_tipoCalcSt);
    setTabOrder(m_tipoCalcSt, salvar);
    setTabOrder(salvar, voltar);
    return frame;
}

void Form_AliquotasEstado::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    if (m_loaded)
        return;
    // Set before the load, so a later show neither repeats it nor drops the chosen row.
    m_loaded = true;
    common::placeInMainWindow(this);
    CARREGA_LIST_VIEW_ESTADOS();
}

void Form_AliquotasEstado::CARREGA_LIST_VIEW_ESTADOS()
{
    m_states->clear();
    // Zeroed after the clear, because clearing may move the current row and so run
    // lstv_Aliquotas_Click.
    m_currentState = 0;
    std::vector<platform::ListRow> rows;
    try {
        platform::Query states = aliquotas().states();
        while (states.next()) {
            const qint64 key = states.int64(u"ID_ESTADO"_s);
            QStringList texts{QString::number(key), states.text(u"UF"_s)};
            for (const EstadoRate& rate : estadoRates())
                texts << listRate(states, rate.column);
            rows.push_back(platform::ListRow::of(key, texts));
        }
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar a lista de estados."_s, error.userText());
        return;
    }
    // Reached only when the whole read succeeded, so an error midway leaves the list empty instead
    // of partly filled.
    m_states->appendRows(std::move(rows));
}

void Form_AliquotasEstado::LIMPA_TEXT_ALIQ()
{
    m_uf->clear();
    for (QLineEdit* box : m_rates)
        box->clear();
    common::clearCombo(m_tipoCalcSt);
}

// Reads by m_openState, which the caller must have set. The same read renews m_loadedState, so the
// boxes and the record the next save compares with belong together.
bool Form_AliquotasEstado::CARREGA_ALIQ_ESTADOS()
{
    try {
        const auto state = aliquotas().state(m_openState, &m_loadedState);
        if (!state) {
            platform::tellError(u"O estado não existe mais no banco de dados."_s);
            return false;
        }
        m_uf->setText(state->first);
        const EstadoAliquotasTexts texts = estadoAliquotasTexts(state->second);
        for (std::size_t i = 0; i < m_rates.size(); ++i)
            m_rates[i]->setText(texts.rates[i]);
        // Set as text and not by index, so the stored type need not be one of the two entries.
        m_tipoCalcSt->setEditText(texts.tipoCalcSt);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar as alíquotas do estado."_s, error.userText());
        return false;
    }
    return true;
}

// Two gates come before the write: the texts must convert to values, and the register may refuse
// those values. Both return with the boxes untouched, so the user can correct them. The write then
// passes m_loadedState along, which is how a row changed since it was loaded is noticed.
bool Form_AliquotasEstado::SALVAR_ALIQ_ESTADO()
{
    EstadoAliquotasTexts texts;
    for (std::size_t i = 0; i < m_rates.size(); ++i)
        texts.rates[i] = m_rates[i]->text();
    texts.tipoCalcSt = m_tipoCalcSt->currentText();
    const EstadoAliquotasCheck check = checkEstadoAliquotas(texts);
    if (!check.aliquotas) {
        platform::tellError(check.message, u"ERRO"_s);
        return false;
    }
    try {
        AliquotaEstadoRegister data = aliquotas();
        if (const QString refusal = data.refusal(*check.aliquotas); !refusal.isEmpty()) {
            platform::tellError(refusal, u"ERRO"_s);
            return false;
        }
        data.saveState(m_openState, *check.aliquotas, m_loadedState);
    } catch (const common::DocumentRefused& refused) {
        // Saved on another workstation since it was opened: what is stored is shown, so the
        // next save starts from it.
        platform::tell(refused.message(), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        markStateSaved();
        LIMPA_TEXT_ALIQ();
        // The result can be dropped: a failed reload shows its own message, and this save returns
        // false either way.
        static_cast<void>(CARREGA_ALIQ_ESTADOS());
        return false;
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"As alíquotas do estado não foram salvas."_s, error.userText());
        return false;
    }
    return true;
}

void Form_AliquotasEstado::lstv_Aliquotas_Click()
{
    m_currentState = m_states->currentKey();
}

void Form_AliquotasEstado::lstv_Aliquotas_DblClick()
{
    lstv_Aliquotas_Click();
    // A state already open is not replaced by a second double click.
    if (m_currentState == 0 || m_openState != 0)
        return;
    LIMPA_TEXT_ALIQ();
    // Set before the load, which reads by it, and put back to 0 if the load fails, so that the
    // state can be tried again.
    m_openState = m_currentState;
    if (!CARREGA_ALIQ_ESTADOS()) {
        m_openState = 0;
        return;
    }
    m_pairs->openOrigin(m_openState);
    m_views->setCurrentWidget(m_stateView);
    common::fitSubWindow(this);
    m_rates.front()->setFocus();
    // Comes last, because filling the boxes must not count as a change made by the user.
    markSaved();
}

// Reads the row back after a successful save. The boxes then show the rates as stored, and
// m_loadedState becomes the row just written, so a second save in the same view is compared with
// that and not with the row from before the first.
void Form_AliquotasEstado::cmd_SalvarUnidadeMedida_Click()
{
    if (m_openState == 0 || !SALVAR_ALIQ_ESTADO())
        return;
    markStateSaved();
    LIMPA_TEXT_ALIQ();
    static_cast<void>(CARREGA_ALIQ_ESTADOS());
    platform::tell(u"Salvo com sucesso"_s, u"ATENÇÃO."_s, platform::MessageIcon::Information);
}

void Form_AliquotasEstado::markStateSaved()
{
    // The state's own boxes only: a pair being edited beside them saves on its own.
    for (QLineEdit* box : m_rates)
        markSaved(box);
    markSaved(m_tipoCalcSt);
}

void Form_AliquotasEstado::cmd_fechar_registro_Click()
{
    // Kept aside because m_openState is zeroed before the list is rebuilt and searched for this
    // key.
    const qint64 closed = m_openState;
    // VOLTAR drops the typed rates on purpose.
    markSaved();
    LIMPA_TEXT_ALIQ();
    m_pairs->closePair();
    m_pairs->openOrigin(0);
    m_openState = 0;
    m_views->setCurrentWidget(m_states);
    CARREGA_LIST_VIEW_ESTADOS();
    // The reload lost the selection, so the closed state is found again by its key. If it is no
    // longer in the list, or the reload failed, no row is selected here.
    for (int row = 0; row < m_states->rowCount(); ++row) {
        if (m_states->key(row) == closed)
            m_states->scrollToAndSelect(row);
    }
    m_states->setFocus();
}

} // namespace fiscal
