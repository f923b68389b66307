#include "platform/widgets/PanelRoom.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {

class ListYields : public QObject {
public:
    ListYields(QWidget* panel, QAbstractItemView* list, int rows)
        : QObject(panel)
        , m_list(list)
        , m_rows(rows)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_list || (event->type() != QEvent::Show && event->type() != QEvent::Hide))
            return false;
        if (event->type() == QEvent::Hide) {
            m_list->setMaximumHeight(QWIDGETSIZE_MAX);
            return false;
        }
        const int line = m_list->fontMetrics().height();
        const int row = m_list->sizeHintForRow(0) > 0 ? m_list->sizeHintForRow(0) : line + 8;
        // The column header, the rows and the list's frame.
        m_list->setMaximumHeight(line + 10 + m_rows * row + 2 * m_list->frameWidth());
        static_cast<void>(watched);
        return false;
    }

private:
    QPointer<QAbstractItemView> m_list;
    int m_rows;
};

class ScrollsToPanel : public QObject {
public:
    ScrollsToPanel(QWidget* panel, QScrollArea* area)
        : QObject(panel)
        , m_panel(panel)
        , m_area(area)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Once the layouts have placed the panel that just opened.
        if (watched == m_panel && event->type() == QEvent::Show && m_area)
            QTimer::singleShot(0, m_area, [area = m_area, panel = m_panel] {
                if (area && panel && panel->isVisible())
                    area->ensureWidgetVisible(panel, 0, 0);
            });
        return false;
    }

private:
    QPointer<QWidget> m_panel;
    QPointer<QScrollArea> m_area;
};

} // namespace

void scrollToWhenShown(QWidget* panel, QScrollArea* area)
{
    panel->installEventFilter(new ScrollsToPanel(panel, area));
}

void yieldRoomTo(QWidget* panel, QAbstractItemView* list, int rows)
{
    panel->installEventFilter(new ListYields(panel, list, rows));
}

} // namespace platform
