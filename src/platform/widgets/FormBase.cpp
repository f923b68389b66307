#include "platform/widgets/FormBase.h"

#include "platform/widgets/DialogService.h"
#include "platform/widgets/NulFreeText.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>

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

// The editable text control the widget is, or is part of (a combo's or a spin box's editor);
// nullptr when typing there changes no value.
QWidget* typingTarget(QWidget* widget)
{
    if (QWidget* editor = multiLineEditor(widget)) {
        const auto* plain = qobject_cast<QPlainTextEdit*>(editor);
        const auto* rich = qobject_cast<QTextEdit*>(editor);
        return (plain && plain->isReadOnly()) || (rich && rich->isReadOnly()) ? nullptr : editor;
    }
    QWidget* owner = widget;
    if (auto* combo = qobject_cast<QComboBox*>(widget->parentWidget()); combo && combo->lineEdit() == widget)
        owner = combo;
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget->parentWidget()))
        owner = spin;
    if (auto* combo = qobject_cast<QComboBox*>(owner))
        return combo->isEditable() ? combo : nullptr;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(owner))
        return spin->isReadOnly() ? nullptr : spin;
    if (auto* box = qobject_cast<QLineEdit*>(owner))
        return box->isReadOnly() ? nullptr : box;
    return nullptr;
}

// A key that writes, erases, pastes or cuts text.
bool changesText(const QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut))
        return true;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

const char* const kIgnoredTyping = "quintaraIgnoresTyping";

} // namespace

bool FormBase::confirmLeavingUnsaved()
{
    return dialogs().message({ .text = QStringLiteral("Deseja sair sem salvar?"),
                               .title = QStringLiteral("SAIR"),
                               .icon = MessageIcon::Question,
                               .buttons = MessageButtons::YesNo,
                               .defaultButton = 2 })
        == DialogAnswer::Yes;
}

void FormBase::ignoreTypingIn(QWidget* box)
{
    if (box)
        box->setProperty(kIgnoredTyping, true);
}

void FormBase::noteTyping(QWidget* target, const QKeyEvent* event)
{
    if (!changesText(event))
        return;
    QWidget* box = typingTarget(target);
    if (box && !box->property(kIgnoredTyping).toBool() && !m_typed.contains(box))
        m_typed.append(box);
}

bool FormBase::hasUnsavedChanges() const
{
    return std::any_of(m_typed.begin(), m_typed.end(), [](const QPointer<QWidget>& box) { return !box.isNull(); });
}

void FormBase::markSaved(const QWidget* part)
{
    const QWidget* scope = part ? part : this;
    const auto saved = [scope](const QPointer<QWidget>& box) { return box.isNull() || scope == box || scope->isAncestorOf(box); };
    m_typed.removeIf(saved);
    // A band or tab that saves on its own was typed into under its window's eyes too.
    for (QWidget* outer = parentWidget(); outer; outer = outer->parentWidget()) {
        if (auto* form = qobject_cast<FormBase*>(outer))
            form->m_typed.removeIf(saved);
    }
}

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
        if (m_closesOnEscape && (!hasUnsavedChanges() || confirmLeavingUnsaved()))
            closeWindow();
        return true;
    default:
        noteTyping(target, event);
        return false;
    }
}

} // namespace platform
