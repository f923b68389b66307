#include "items/ui/RoteiroTab.h"

#include "items/ui/RoutingFrame.h"
#include "items/ui/RoutingStepFrame.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/DialogService.h"

#include <QHBoxLayout>

namespace items {

using namespace Qt::StringLiterals;

RoteiroTab::RoteiroTab(QWidget* parent)
    : QWidget(parent)
    , m_roteiros(new RoutingFrame(this))
    , m_operacoes(new RoutingStepFrame(this))
{
    setObjectName(u"tab_RoteirosOperacoes"_s);
    // The routings beside the steps of the one chosen: the tab stays low enough for the
    // item window under its own boxes.
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_roteiros, 1);
    layout->addWidget(m_operacoes, 2);
    // The steps shown are those of the routing chosen, however it was chosen.
    connect(m_roteiros, &RoutingFrame::currentRowChanged, this, &RoteiroTab::routingChosen);
    connect(m_operacoes, &RoutingStepFrame::editingChanged, m_roteiros, &RoutingFrame::setLocked);
    setItem(0);
}

RoteiroTab::~RoteiroTab() = default;

void RoteiroTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    CARREGA_COMBOS();
}

void RoteiroTab::CARREGA_COMBOS()
{
    try {
        m_operacoes->fillCombos();
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar as operações e unidades."_s, error.userText());
    }
}

void RoteiroTab::setItem(qint64 idItem)
{
    m_idItem = idItem;
    m_operacoes->setOwner(0);
    m_roteiros->setOwner(0); // closes an open frame even when the item is the same
    m_roteiros->setOwner(idItem);
    m_operacoes->setItem(idItem);
    m_roteiros->setButtonsEnabled(idItem > 0);
    m_operacoes->setButtonsEnabled(idItem > 0);
    CARREGA_LISTVIEW_ROTEIRO();
}

void RoteiroTab::CARREGA_LISTVIEW_ROTEIRO()
{
    m_roteiros->loadList();
}

void RoteiroTab::CARREGA_LISTVIEW_OPERACOES()
{
    m_operacoes->loadList();
}

void RoteiroTab::routingChosen(qint64 idRoteiro)
{
    m_operacoes->setOwner(idRoteiro);
    CARREGA_LISTVIEW_OPERACOES();
}

} // namespace items
