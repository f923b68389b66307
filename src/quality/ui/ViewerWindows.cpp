/*
 * Finds or creates the one viewer kept under a name, and maximises windows. The caller's place
 * decides who keeps the viewer: the window registry inside an MDI area, or a static table of
 * top-level windows outside one.
 */
#include "quality/ui/ViewerWindows.h"

#include "common/ui/desk/WindowRegistry.h"

#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace quality {

namespace {

// Climbs the parents, starting with the widget itself, until a subwindow or an area is met;
// nullptr means the caller is outside MDI.
QMdiArea* areaOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w))
            return frame->mdiArea();
        if (auto* area = qobject_cast<QMdiArea*>(w))
            return area;
    }
    return nullptr;
}

QHash<QString, QPointer<QWidget>>& topLevelViewers()
{
    static QHash<QString, QPointer<QWidget>> viewers;
    return viewers;
}

} // namespace

QWidget* viewerInstance(QWidget* caller, const QString& name, const std::function<QWidget*()>& factory,
                        desk::WindowRegistry& registry, bool bringToFront)
{
    if (QMdiArea* area = areaOf(caller)) {
        if (!registry.hasWindow(name))
            registry.registerWindow(name, factory);
        if (QWidget* open = registry.instance(name); open && !bringToFront)
            return open;
        return registry.open(name, area);
    }
    QPointer<QWidget>& viewer = topLevelViewers()[name];
    // The QPointer turns null once a closed viewer is deleted, which WA_DeleteOnClose below brings
    // about, so the next call creates a new one.
    if (!viewer) {
        viewer = factory();
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->show();
    } else if (bringToFront) {
        viewer->show();
        viewer->raise();
        viewer->activateWindow();
    }
    return viewer;
}

void maximiseWindow(QWidget* window)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        // Maximising activates the frame: a viewer behind another window stays where it is
        // and shows maximised when the user brings it forward.
        const QMdiArea* area = frame->mdiArea();
        if (const QMdiSubWindow* active = area ? area->activeSubWindow() : nullptr; active && active != frame)
            return;
        // A frame that opened maximised beside a maximised window was sized afterwards.
        if (frame->isMaximized() && area && frame->geometry() != area->viewport()->rect())
            frame->showNormal();
        // showNormal above comes first because a frame already marked as maximised would otherwise
        // keep its wrong size.
        frame->showMaximized();
    }
    else
        window->showMaximized();
}

} // namespace quality
