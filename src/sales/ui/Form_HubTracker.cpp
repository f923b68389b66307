/*
 * Shows the live trackers in a list, together with their total and a row limit the user can
 * change. Form_Activate counts the trackers and writes the total and the proposed limit;
 * CARREGA_LISTVIEW_RASTREIO then takes its limit from the text box, not from the count. The two
 * work together only through that box, so it has to be filled before the list is first loaded.
 * Database errors in either one go to the log and the window stays open.
 */
#include "sales/ui/Form_HubTracker.h"

#include "common/Session.h"
#include "common/TextRoutines.h"
#include "common/ui/SessionWindowSupport.h"
#include "common/ui/WindowRoutines.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"
#include "sales/Trackers.h"

#include <QDebug>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sales {

using namespace Qt::StringLiterals;

namespace {

// The limit proposed on every activation: the total, at most this many.
constexpr qint64 kDefaultLimit = 30;

using common::window_support::database;

} // namespace

Form_HubTracker::Form_HubTracker(QWidget* parent)
    : platform::FormBase(parent)
{
    setObjectName(u"Form_HubTracker"_s);
    setWindowTitle(u"Hub Tracker - Centralizador de Informações de Rastreio"_s);
    setClosesOnEscape(true);

    auto* counts = new QFormLayout;
    m_txtTotal = new QLineEdit(this);
    m_txtTotal->setObjectName(u"txt_tt_Registros"_s);
    m_txtTotal->setReadOnly(true);
    m_txtQtdeListV = new QLineEdit(this);
    m_txtQtdeListV->setObjectName(u"txt_QtdeListV"_s);
    // How many rows the list shows is no work a close could lose.
    platform::holdsNoWork(m_txtQtdeListV);
    counts->addRow(u"Total de Registros:"_s, m_txtTotal);
    counts->addRow(u"Registros a Exibir:"_s, m_txtQtdeListV);
    auto* atualizar = platform::makeActionButton(this, u"cmd_atualizar"_s, platform::ButtonAction::Refresh, u"ATUALIZAR"_s);
    auto* top = new QHBoxLayout;
    top->addLayout(counts);
    top->addWidget(atualizar, 0, Qt::AlignBottom);
    top->addStretch();

    m_lstvRastreio = new platform::ListView(this);
    m_lstvRastreio->setObjectName(u"lstv_Rastreio"_s);
    m_lstvRastreio->addColumn(u"ID"_s, 0);
    m_lstvRastreio->setColumnHidden(0, true);
    m_lstvRastreio->addColumn(u"Rastreio"_s, 420, Qt::AlignLeft | Qt::AlignVCenter);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(u"Rastreio"_s, this));
    layout->addWidget(m_lstvRastreio, 1);
    setMinimumSize(520, 420);

    connect(atualizar, &QPushButton::clicked, this, &Form_HubTracker::CARREGA_LISTVIEW_RASTREIO);

    // The order matters: the list takes its limit from the box that Form_Activate fills, and an
    // empty box would list every tracker.
    Form_Activate();
    CARREGA_LISTVIEW_RASTREIO();
}

void Form_HubTracker::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    // Placement and the reactivation hook are set up on the first show only; a second hook would
    // run Form_Activate more than once per activation.
    if (m_placed)
        return;
    m_placed = true;
    common::placeInMainWindow(this);
    common::onReactivation(this, [this] { Form_Activate(); });
}

// The total, and the limit set anew to the smaller of the total and 30.
void Form_HubTracker::Form_Activate()
{
    // Stays 0 when the count fails, so both boxes then show 0 and the error is only logged.
    qint64 total = 0;
    try {
        total = countLiveTrackers(database());
    } catch (const platform::DatabaseError& error) {
        qWarning().noquote() << "MOSTRAR_QTDE_REGISTROS:" << error.userText();
    }
    m_txtTotal->setText(QString::number(total));
    // With 250 trackers this proposes 30, with 12 it proposes 12. A limit the user typed before is
    // overwritten.
    m_txtQtdeListV->setText(QString::number(std::min(total, kDefaultLimit)));
}

// A limit that is not a whole number above 0 lists every live tracker id.
void Form_HubTracker::CARREGA_LISTVIEW_RASTREIO()
{
    // Cleared before the read, so a failed query leaves an empty list rather than rows from an
    // earlier limit.
    m_lstvRastreio->clear();
    try {
        std::vector<platform::ListRow> rows;
        for (const TrackerRow& tracker : sales::CARREGA_LISTVIEW_RASTREIO(database(), common::rowLimit(m_txtQtdeListV->text())))
            rows.push_back(platform::ListRow::of(tracker.ID_RASTREIO, { QString::number(tracker.ID_RASTREIO), tracker.DESCRICAO_RASTREIO }));
        m_lstvRastreio->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        qWarning().noquote() << "CARREGA_LISTVIEW_RASTREIO:" << error.userText();
    }
}

} // namespace sales
