#include "common/ui/desk/WindowRegistry.h"

#include "common/ui/WindowRoutines.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>

#include <algorithm>

namespace desk {

namespace {

// A business window that closes itself (Esc, its own close button) takes its frame in the
// MDI area with it, so that nothing empty is left behind and the next open loads it anew.
class CloseWithFrame : public QObject {
public:
    explicit CloseWithFrame(QMdiSubWindow* frame)
        : QObject(frame)
        , m_frame(frame)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window may still refuse the close: look once it has answered.
        if (event->type() == QEvent::Close && watched == m_frame->widget()) {
            QMetaObject::invokeMethod(
                m_frame,
                [frame = m_frame] {
                    if (frame->isVisible() && frame->widget() && !frame->widget()->isVisible())
                        frame->close();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QMdiSubWindow* m_frame;
};

// Every window opens framed, in the same place: at its size hint as far as the area allows,
// centred across and a quarter of the spare height down (as CENTRALIZA_FORM puts it), and never
// past the area's top-left corner, so its title bar can always be reached. A window taller than
// the area, or one with a panel that scrolls (its content is taller than a small screen, shown
// or not yet), opens at the area's size, so that the panel gets all the room there is.
void placeNewFrame(QMdiSubWindow* frame, const QMdiArea* area)
{
    // A window maximized before hands its state on to the next one activated: this one opens
    // with its frame and title bar.
    if (frame->isMaximized() || frame->isMinimized())
        frame->showNormal();
    const QSize room = area->viewport()->size();
    const QSize hint = frame->sizeHint().expandedTo(frame->minimumSizeHint());
    const bool scrolls = frame->widget() && frame->widget()->findChild<QScrollArea*>() != nullptr;
    if ((hint.isValid() && hint.height() > room.height()) || scrolls) {
        frame->setGeometry(QRect(QPoint(0, 0), room));
        return;
    }
    if (hint.isValid())
        frame->resize(hint.boundedTo(room));
    const auto centred = common::centredPosition(room.width(), room.height(), frame->width(), frame->height());
    frame->move(centred ? QPoint(std::max(0, centred->x()), std::max(0, centred->y())) : QPoint(0, 0));
}

} // namespace

void WindowRegistry::registerWindow(const QString& name, Factory factory, Frame frame)
{
    m_factories.insert(name, {std::move(factory), frame});
}

bool WindowRegistry::hasWindow(const QString& name) const
{
    return m_factories.contains(name);
}

QStringList WindowRegistry::windowNames() const
{
    return m_factories.keys();
}

QWidget* WindowRegistry::open(const QString& name, QMdiArea* area)
{
    QMdiSubWindow* frame = m_open.value(name);
    // A closed frame waits for its deletion: it is no longer the window's instance.
    if (frame && frame->isHidden())
        frame = nullptr;
    const bool created = !frame;
    if (created) {
        const auto entry = m_factories.constFind(name);
        if (entry == m_factories.constEnd() || !area)
            return nullptr;
        QWidget* window = entry->factory();
        if (!window)
            return nullptr;
        if (window->objectName().isEmpty())
            window->setObjectName(name);
        frame = area->addSubWindow(window);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->setObjectName(name + QStringLiteral("_frame"));
        if (entry->frame == Frame::FixedDialog)
            frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                  | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
        window->installEventFilter(new CloseWithFrame(frame));
        m_open.insert(name, frame);
    }
    frame->widget()->show();
    frame->show();
    if (created) {
        placeNewFrame(frame, area);
        // A fixed border keeps the size the window opened at.
        if (frame->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint))
            frame->setFixedSize(frame->size());
    }
    frame->raise();
    if (QMdiArea* owner = frame->mdiArea())
        owner->setActiveSubWindow(frame);
    return frame->widget();
}

QWidget* WindowRegistry::instance(const QString& name) const
{
    const QMdiSubWindow* frame = m_open.value(name);
    return frame && !frame->isHidden() ? frame->widget() : nullptr;
}

WindowRegistry& windowRegistry()
{
    static WindowRegistry registry;
    return registry;
}

} // namespace desk
