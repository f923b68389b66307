#include "platform/widgets/WheelRule.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

namespace platform {

namespace {

// The value control the widget is, or is part of (an editable combo's line edit, a spin box's
// editor); nullptr for any other widget. A popup (a combo's list, a calendar) is a window of its
// own and no part of the control that opened it.
QWidget* valueControl(QWidget* widget)
{
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w))
            return w;
        if (qobject_cast<QAbstractSlider*>(w) && !qobject_cast<QScrollBar*>(w))
            return w;
    }
    return nullptr;
}

bool holdsFocus(const QWidget* control)
{
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == control || control->isAncestorOf(focused));
}

// The control under the wheel that the wheel must pass over; nullptr when Qt handles the wheel.
QWidget* passedOver(QWidget* under)
{
    QWidget* control = under ? valueControl(under) : nullptr;
    return control && control->isEnabled() && !holdsFocus(control) ? control : nullptr;
}

// The wheel scrolls the nearest scroll area holding the control that can still scroll that way
// (a panel, a list), as it would have, had the control not been there. The main window's area
// of windows is never scrolled from inside one of them.
void scrollAreasBelow(QWidget* control, const QWheelEvent* wheel)
{
    for (QWidget* w = control->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<QMdiArea*>(w))
            return;
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        if (!area)
            continue;
        QWidget* viewport = area->viewport();
        QWheelEvent passed(viewport->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(), wheel->pixelDelta(),
                           wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                           wheel->source(), wheel->pointingDevice());
        passed.ignore();
        QCoreApplication::sendEvent(viewport, &passed);
        if (passed.isAccepted())
            return;
    }
}

QWidget* topLevelShowing(const QWindow* window)
{
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* top : tops)
        if (top->windowHandle() == window)
            return top;
    return nullptr;
}

class WheelRule : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType()) {
            // The wheel never hands a value control the focus.
            auto* widget = static_cast<QWidget*>(watched);
            if (valueControl(widget) == widget && widget->focusPolicy() == Qt::WheelFocus)
                widget->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (event->type() != QEvent::Wheel)
            return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        QWidget* control = nullptr;
        if (watched->isWindowType()) {
            // The platform's wheel reaches the window first: it is stopped there, before Qt
            // gives the focus to the control (or the part of it) under the pointer.
            if (QApplication::activePopupWidget())
                return false;
            QWidget* top = topLevelShowing(static_cast<QWindow*>(watched));
            control = top ? passedOver(top->childAt(wheel->position().toPoint())) : nullptr;
        } else if (watched->isWidgetType())
            control = passedOver(static_cast<QWidget*>(watched));
        if (!control)
            return false;
        scrollAreasBelow(control, wheel);
        wheel->accept();
        return true;
    }
};

} // namespace

void installWheelRule(QApplication& application)
{
    application.installEventFilter(new WheelRule(&application));
}

} // namespace platform
