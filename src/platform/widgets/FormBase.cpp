#include "platform/widgets/FormBase.h"

#include "platform/widgets/NulFreeText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace platform {

namespace {

// The multi-line editor the widget is, or is part of (its viewport); nullptr for none.
QWidget* multiLineEditor(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// Ctrl+Enter, the line break of the old windows' note boxes, which Qt's editors ignore.
void insertLineBreak(QWidget* editor)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(editor); plain && !plain->isReadOnly())
        plain->insertPlainText(QStringLiteral("\n"));
    else if (auto* rich = qobject_cast<QTextEdit*>(editor); rich && !rich->isReadOnly())
        rich->insertPlainText(QStringLiteral("\n"));
}

} // namespace

FormBase::FormBase(QWidget* parent)
    : QWidget(parent)
{
    installEventFilter(this);
}

void FormBase::closeWindow()
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void FormBase::childEvent(QChildEvent* event)
{
    if (event->added())
        watch(event->child());
    QWidget::childEvent(event);
}

// Controls can be created at any depth and at any time, so every widget below the window
// is watched as soon as it joins, and watches its own children joining later.
void FormBase::watch(QObject* object)
{
    if (!object->isWidgetType())
        return;
    object->installEventFilter(this);
    const auto descendants = object->findChildren<QWidget*>();
    for (QWidget* child : descendants)
        child->installEventFilter(this);
    dropNulCharactersBelow(static_cast<QWidget*>(object));
}

bool FormBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded && watched != this)
        watch(static_cast<QChildEvent*>(event)->child());
    // A child joins before it is fully built, so its kind is known from its polish on.
    else if (event->type() == QEvent::Polish && watched->isWidgetType())
        dropNulCharacters(static_cast<QWidget*>(watched));
    else if (event->type() == QEvent::KeyPress && watched->isWidgetType())
        return previewKey(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

bool FormBase::previewKey(QWidget* target, QKeyEvent* event)
{
    // Popups (a combo's list, a calendar) handle their own keys.
    if (target->window() != window())
        return false;
    // A key a control ignored travels up to its parents: it was previewed already.
    if (const QWidget* focused = QApplication::focusWidget();
        focused && focused != target && target->isAncestorOf(focused))
        return false;

    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (QWidget* editor = multiLineEditor(target)) {
            if (!(event->modifiers() & Qt::ControlModifier))
                return false;
            insertLineBreak(editor);
            return true;
        }
        if (auto* button = qobject_cast<QPushButton*>(target)) {
            button->click();
            return true;
        }
        focusNextChild();
        return true;
    case Qt::Key_Escape:
        if (m_closesOnEscape)
            closeWindow();
        return true;
    default:
        return false;
    }
}

} // namespace platform
