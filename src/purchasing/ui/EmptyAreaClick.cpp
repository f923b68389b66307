/*
 * Watches a list's viewport and calls back when the left button is released where no item lies.
 */
#include "purchasing/ui/EmptyAreaClick.h"

#include <QAbstractItemView>
#include <QMouseEvent>

namespace purchasing {

EmptyAreaClick::EmptyAreaClick(QAbstractItemView* view, std::function<void()> clicked)
    : QObject(view)
    , m_view(view)
    , m_clicked(std::move(clicked))
{
    // An item view receives its mouse events on the viewport, so a filter on the view itself would
    // miss them.
    view->viewport()->installEventFilter(this);
}

bool EmptyAreaClick::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == m_view->viewport() && m_view->isEnabled()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && !m_view->indexAt(mouse->position().toPoint()).isValid())
            m_clicked();
    }
    // The release is not consumed, so the view still handles it.
    return QObject::eventFilter(watched, event);
}

} // namespace purchasing
