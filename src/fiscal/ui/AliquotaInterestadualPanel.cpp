/*
 * Lists the interstate ICMS rates from one origin state to its destinations and lets one of them
 * be edited in a frame under the list. openOrigin fills the list, a double click loads the chosen
 * pair into the frame and disables the list, and saving or going back closes the pair and enables
 * it again. m_currentPair follows the list's current row while m_openPair names the pair being
 * edited; 0 means none in both. m_loadedPair takes what the load read to the save, which can then
 * be refused if the stored pair has changed.
 */
#include "fiscal/ui/AliquotaInterestadualPanel.h"

#include "common/AuditStamp.h"
#include "common/NumberCells.h"
#include "common/Session.h"
#include "fiscal/AliquotaEstadoRegister.h"
#include "platform/widgets/PanelLeaving.h"
#include "fiscal/RateBoxText.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/TabOrder.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fiscal {

using namespace Qt::StringLiterals;

namespace {

// Built anew for each operation instead of being kept as a member, so it uses the database of the
// session current at that moment.
AliquotaEstadoRegister interstateAliquotas()
{
    return AliquotaEstadoRegister(common::currentSession().database());
}

// The box is created without a parent; adding it to the grid of m_frame gives it one, and with it
// an owner.
QLineEdit* readOnlyBox(const QString& name)
{
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(u"background-color: #d4d0c8;"_s);
    return box;
}

} // namespace

AliquotaInterestadualPanel::AliquotaInterestadualPanel(QWidget* parent)
    : QFrame(parent)
    , m_pairs(new platform::ListView(this))
    , m_frame(new QGroupBox(this))
    , m_ufOrigem(readOnlyBox(u"txt_aliq_UF_Orig"_s))
    , m_ufDestino(readOnlyBox(u"txt_aliq_UF_Dest"_s))
    , m_aliquota(new QLineEdit)
{
    auto* caption = new QLabel(u"UF DESTINO"_s, this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);

    m_pairs->setObjectName(u"lstv_Estados_Destino"_s);
    m_pairs->addColumn(u"ID_ALIQ_ESTADO_DEST"_s, 0);
    m_pairs->addColumn(u"ID_ESTADO_ORIGEM"_s, 0);
    m_pairs->addColumn(u"ID_ESTADO_DEST"_s, 0);
    m_pairs->addColumn(u"UF DESTINO"_s, 110, Qt::AlignCenter);
    m_pairs->addColumn(u"ICMS INTER-UF"_s, 110, Qt::AlignCenter);
    // The three identifier columns come first and stay hidden, so the rows built in
    // CARREGA_LIST_VIEW_ICMS_INTERESTADUAL must keep the same column order.
    for (int column = 0; column < 3; ++column)
        m_pairs->setColumnHidden(column, true);
    connect(m_pairs, &QAbstractItemView::clicked, this, &AliquotaInterestadualPanel::lstv_Estados_Destino_Click);
    connect(m_pairs, &QAbstractItemView::doubleClicked, this, &AliquotaInterestadualPanel::lstv_Estados_Destino_DblClick);
    // The chosen pair follows the list however its current row moves.
    connect(m_pairs->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &AliquotaInterestadualPanel::lstv_Estados_Destino_Click);

    m_frame->setObjectName(u"frame_aliq_interstadual"_s);
    m_aliquota->setObjectName(u"txt_aliq_Interstadual"_s);
    m_aliquota->setAlignment(Qt::AlignCenter);
    auto* salvar = platform::makeActionButton(m_frame, u"cmd_salva_aliq_interestadual"_s, platform::ButtonAction::Save, u"SALVAR"_s);
    auto* voltar = platform::makeActionButton(m_frame, u"cmd_fecha_aliq_interestadual"_s, platform::ButtonAction::Back, u"VOLTAR"_s);
    connect(salvar, &QPushButton::clicked, this, &AliquotaInterestadualPanel::cmd_salva_aliq_interestadual_Click);
    connect(voltar, &QPushButton::clicked, this, &AliquotaInterestadualPanel::cmd_fecha_aliq_interestadual_Click);
    auto* grid = new QGridLayout(m_frame);
    grid->addWidget(new QLabel(u"UF ORIGEM"_s), 0, 0);
    grid->addWidget(new QLabel(u"UF DESTINO"_s), 0, 1);
    grid->addWidget(new QLabel(u"ALIQ. INTERSTADUAL"_s), 0, 2);
    grid->addWidget(m_ufOrigem, 1, 0);
    grid->addWidget(m_ufDestino, 1, 1);
    grid->addWidget(m_aliquota, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(voltar);
    buttons->addWidget(salvar);
    grid->addLayout(buttons, 2, 0, 1, 3);
    // The buttons joined the frame before the boxes above them.
    platform::tabInOrder({ m_ufOrigem, m_ufDestino, m_aliquota, voltar, salvar });
    m_frame->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addWidget(m_pairs, 1);
    layout->addWidget(m_frame);
    setMinimumWidth(260);
    // A dozen destinations stay in view while a pair's rate is typed below them.
    m_pairs->setMinimumHeight(13 * (m_pairs->fontMetrics().height() + 1) + 2 * m_pairs->frameWidth());
}

// Any open pair is closed before the origin changes, so an edit typed for the old state is dropped
// without being saved. An origin of 0 leaves the list empty.
void AliquotaInterestadualPanel::openOrigin(qint64 idEstadoOrigem)
{
    closePair();
    m_idOrigem = idEstadoOrigem;
    CARREGA_LIST_VIEW_ICMS_INTERESTADUAL();
}

// Also runs when no pair is open, as on each openOrigin, so receivers of pairClosed must accept it
// without a preceding pairOpened.
void AliquotaInterestadualPanel::closePair()
{
    LIMPA_TEXT_ALIQ_INTERSTUDAL();
    m_openPair = 0;
    m_frame->hide();
    m_pairs->setEnabled(true);
    emit pairClosed();
}

void AliquotaInterestadualPanel::CARREGA_LIST_VIEW_ICMS_INTERESTADUAL()
{
    // The old rows and the chosen key go first, so neither can outlive a change of origin or a
    // failed load.
    m_pairs->clear();
    m_currentPair = 0;
    if (m_idOrigem == 0)
        return;
    // Rows are gathered here and handed to the list only after the whole query has been read; an
    // error halfway leaves the list empty rather than partly filled.
    std::vector<platform::ListRow> rows;
    try {
        platform::Query pairs = interstateAliquotas().pairs(m_idOrigem);
        while (pairs.next()) {
            const qint64 origem = pairs.int64(u"ID_ESTADO_ORIGEM"_s);
            const qint64 destino = pairs.int64(u"ID_ESTADO_DESTINO"_s);
            // A state with itself has no interstate rate to show.
            QString rate = u" - "_s;
            // For origin 5 and destination 5 the cell keeps the dash; for 5 and 7 it shows the
            // stored rate, formatted by rateBoxText.
            if (origem != destino)
                rate = common::numberOrEmpty(pairs, u"ICMS_INTER_ESTADUAL"_s, rateBoxText);
            const qint64 key = pairs.int64(u"ID_ESTADO_ALI_INTER"_s);
            rows.push_back(platform::ListRow::of(
                key, {QString::number(key), QString::number(origem), QString::number(destino), pairs.text(u"UF_DEST"_s), rate}));
        }
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar as alíquotas interestaduais."_s, error.userText());
        return;
    }
    m_pairs->appendRows(std::move(rows));
}

void AliquotaInterestadualPanel::LIMPA_TEXT_ALIQ_INTERSTUDAL()
{
    m_ufOrigem->clear();
    m_ufDestino->clear();
    m_aliquota->clear();
}

// Reads the pair named by m_openPair, which must be set beforehand, and refreshes m_loadedPair for
// the next save. Returns false after telling the user when the row is gone or the database fails.
bool AliquotaInterestadualPanel::CARREGA_ALIQ_INTERSTADUAL()
{
    try {
        const auto pair = interstateAliquotas().pair(m_openPair, &m_loadedPair);
        if (!pair) {
            platform::tellError(u"A alíquota interestadual não existe mais no banco de dados."_s);
            return false;
        }
        m_ufOrigem->setText(pair->ufOrigem);
        m_ufDestino->setText(pair->ufDestino);
        // A pair without a rate leaves the box as it was, so callers clear the boxes before
        // loading.
        if (pair->rate)
            m_aliquota->setText(rateBoxText(*pair->rate));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar a alíquota interestadual."_s, error.userText());
        return false;
    }
    return true;
}

// Returns true only once the rate has been stored. Text that does not parse is refused before the
// database is touched, and after that or a database error the typed text and the open pair remain,
// so the user can correct it or try again.
bool AliquotaInterestadualPanel::SALVAR_ALIQ_INTERSTADUAL()
{
    const auto rate = parseRateText(m_aliquota->text(), RateTextForm::PtBr);
    if (!rate) {
        platform::tellError(rateRefusal(u"ALIQ. INTERSTADUAL"_s, m_aliquota->text()), u"ERRO"_s);
        return false;
    }
    try {
        interstateAliquotas().savePair(m_openPair, *rate, common::AuditStamp::fromSession(), m_loadedPair);
    } catch (const common::DocumentRefused& refused) {
        // Saved on another workstation since it was opened: what is stored is shown, so the
        // next save starts from it.
        platform::tell(refused.message(), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        platform::panelLoadedAfresh(m_frame);
        LIMPA_TEXT_ALIQ_INTERSTUDAL();
        // The result can be ignored: the load reports its own failure, and this save has failed
        // either way.
        static_cast<void>(CARREGA_ALIQ_INTERSTADUAL());
        // Reloading resets m_currentPair but not m_openPair, so the frame goes on editing the same
        // pair.
        CARREGA_LIST_VIEW_ICMS_INTERESTADUAL();
        return false;
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A alíquota interestadual não foi salva."_s, error.userText());
        return false;
    }
    return true;
}

// Takes no index and asks the list for its current key, which lets the click, the row change and
// the double click share it.
void AliquotaInterestadualPanel::lstv_Estados_Destino_Click()
{
    m_currentPair = m_pairs->currentKey();
}

void AliquotaInterestadualPanel::lstv_Estados_Destino_DblClick()
{
    lstv_Estados_Destino_Click();
    // A second pair cannot be opened over one being edited; m_openPair must return to 0 through
    // closePair first.
    if (m_currentPair == 0 || m_openPair != 0)
        return;
    LIMPA_TEXT_ALIQ_INTERSTUDAL();
    // Set before loading because the loader reads m_openPair, and put back to 0 if the load fails,
    // otherwise the guard above would block every later double click.
    m_openPair = m_currentPair;
    if (!CARREGA_ALIQ_INTERSTADUAL()) {
        m_openPair = 0;
        return;
    }
    // With the list disabled, the user cannot pick another row while this pair is being edited.
    m_pairs->setEnabled(false);
    m_frame->show();
    m_aliquota->setFocus();
    m_aliquota->selectAll();
    platform::panelLoadedAfresh(m_frame);
    emit pairOpened();
}

void AliquotaInterestadualPanel::cmd_salva_aliq_interestadual_Click()
{
    if (m_openPair == 0 || !SALVAR_ALIQ_INTERSTADUAL())
        return;
    // closePair sets m_openPair to 0, so the key is copied first to find the saved row again after
    // the reload.
    const qint64 saved = m_openPair;
    closePair();
    CARREGA_LIST_VIEW_ICMS_INTERESTADUAL();
    // The reload replaced the rows, so the saved pair is looked up by key rather than by its
    // former row number. If the reload failed the list is empty and nothing is selected.
    for (int row = 0; row < m_pairs->rowCount(); ++row) {
        if (m_pairs->key(row) == saved)
            m_pairs->scrollToAndSelect(row);
    }
}

void AliquotaInterestadualPanel::cmd_fecha_aliq_interestadual_Click()
{
    closePair();
}

} // namespace fiscal
