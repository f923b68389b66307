/*
 * Helpers for list and combo widgets: a callback for clicks on a list's empty area, the keys of
 * its ticked rows, and the emptying of a combo. The click callback rests on an event filter that
 * is a child of the view, so it lives exactly as long as the view does.
 */
#include "common/ui/ListAndComboRoutines.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"

#include <QAbstractItemView>
#include <QMouseEvent>

namespace common {

namespace {

// Watches the list's viewport for a release of the left button over no row.
class ClickBelowRows : public QObject {
public:
    ClickBelowRows(QAbstractItemView* view, std::function<void()> clicked)
        : QObject(view)
        , m_view(view)
        , m_clicked(std::move(clicked))
    {
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A scroll area's mouse events go to its viewport, and indexAt() expects viewport
        // coordinates, so the position needs no mapping.
        if (event->type() == QEvent::MouseButtonRelease && watched == m_view->viewport() && m_view->isEnabled()) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && !m_view->indexAt(mouse->position().toPoint()).isValid())
                m_clicked();
        }
        // The base filter returns false, so the view still handles the release itself.
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView* m_view;
    std::function<void()> m_clicked;
};

} // namespace

void onClickBelowRows(QAbstractItemView* view, std::function<void()> clicked)
{
    // The view deletes the filter. A second call for the same view adds a second filter, and both
    // callbacks then run on one click.
    new ClickBelowRows(view, std::move(clicked));
}

std::vector<qint64> checkedKeys(const platform::ListView& list)
{
    std::vector<qint64> keys;
    for (int row = 0; row < list.rowCount(); ++row) {
        if (list.isChecked(row))
            keys.push_back(list.key(row));
    }
    return keys;
}

void clearCombo(platform::ComboBox* combo)
{
    combo->setCurrentIndex(-1);
    combo->setEditText({});
}

} // namespace common
