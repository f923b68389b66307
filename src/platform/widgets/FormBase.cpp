#include "platform/widgets/FormBase.h"
#include "platform/widgets/FramedWindow.h"

#include "platform/data/CommittedWrites.h"
#include "platform/widgets/ActionOfButton.h"
#include "platform/widgets/AwaitedOutcome.h"
#include "platform/widgets/BoxLeaving.h"
#include "platform/widgets/BoxSnapshot.h"
#include "platform/widgets/ComboRule.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/DiscardableWindow.h"
#include "platform/widgets/NulFreeText.h"
#include "platform/widgets/PanelRoom.h"
#include "platform/widgets/PanelLeaving.h"
#include "platform/widgets/UserAction.h"
#include "platform/widgets/WorkedOut.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>
#include <functional>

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

// Tab leaves a note box for the next control, as it leaves every other box: the old windows'
// note boxes never took a Tab character, and the clerk's Tab goes on through the entry.
void handTabOn(QWidget* widget)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->setTabChangesFocus(true);
    else if (auto* rich = qobject_cast<QTextEdit*>(widget))
        rich->setTabChangesFocus(true);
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

// Set on the window while it closes itself.
const char* const kLeaving = "quintaraLeaving";

bool isCloseKey(const QKeyEvent* event)
{
    return (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::ControlModifier)) || event->matches(QKeySequence::Close);
}

} // namespace

namespace {

// The question of every way out over work, No the default; true when the user leaves it.
bool askLeaving(const QString& question)
{
    const QPointer<QWidget> focusAsked = QApplication::focusWidget();
    const bool leaves = dialogs().message({ .text = question,
                                            .title = QStringLiteral("SAIR"),
                                            .icon = MessageIcon::Question,
                                            .buttons = MessageButtons::YesNo,
                                            .defaultButton = 2 })
        == DialogAnswer::Yes;
    // No: the clerk stays, in the box a way out's press took the focus from.
    if (!leaves)
        backInTheBoxLeftForAWayOut(focusAsked);
    return leaves;
}

} // namespace

bool FormBase::confirmLeavingUnsaved()
{
    return askLeaving(QStringLiteral("Deseja sair sem salvar?"));
}

bool FormBase::confirmLeavingUnsavedIn(const QStringList& windowTitles, const QStringList& kept)
{
    QString question = QStringLiteral("Deseja sair sem salvar?\n\nJanelas com alterações não salvas:");
    for (const QString& title : windowTitles)
        question += QStringLiteral("\n- ") + title;
    if (!kept.isEmpty())
        question += QStringLiteral("\n\n") + kept.join(u'\n');
    return askLeaving(question);
}

bool FormBase::hasUnsavedChanges() const
{
    return box_snapshot::holdsWork(this);
}

// Taken once the routine calling it is done: a window may mark its record loaded or saved before
// it clears, reloads or works out the boxes in the same routine.
void FormBase::markSaved(const QWidget* panel)
{
    box_snapshot::takeOnceSettled(const_cast<QWidget*>(panel ? panel : this));
}

// Boxes made after the window's last snapshot (a window's first record, lines added) take what
// the program filled them with as loaded, once the user acts on the window: what the user then
// changes, directly or through a pick, is work. The outermost window does it for the bands and
// tabs inside it.
void FormBase::noteUserAction(const QWidget* target, const QEvent* event)
{
    if (!box_snapshot::isUserMove(event) || target->window() != window())
        return;
    for (const QWidget* outer = parentWidget(); outer; outer = outer->parentWidget())
        if (qobject_cast<const FormBase*>(outer))
            return;
    box_snapshot::takeWhereNew(this);
    user_action::begin(this, const_cast<QWidget*>(target), event);
}

FormBase::FormBase(QWidget* parent)
    : QWidget(parent)
{
    platform::scrollOpeningPanelsIntoView();
    platform::showCombosWhole();
    installEventFilter(this);
}

// The window's own close: its work was saved, or the user chose to leave it, or it is dropped on
// purpose (log-off). Nothing is asked.
void FormBase::closeWindow()
{
    setProperty(kLeaving, true);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
    setProperty(kLeaving, QVariant());
}

namespace {

// The frame's close button, Ctrl+F4 and its window menu all close the frame, which asks the
// window first; true when the close is refused. Windows of their own (the login) are not
// business windows and close at once.
bool refusesClose(const FormBase* form, QCloseEvent* event)
{
    if (form->property(kLeaving).toBool() || !qobject_cast<QMdiSubWindow*>(form->parentWidget()) || !form->hasUnsavedChanges()
        || FormBase::confirmLeavingUnsaved())
        return false;
    event->ignore();
    return true;
}

// The widget an MDI frame shows, when it is no business window itself but holds some (a list
// above a register panel): nullptr for a form framed itself, or not framed at all.
QWidget* plainFramedHost(QWidget* form)
{
    QWidget* w = form;
    while (w->parentWidget() && !qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        w = w->parentWidget();
    return w != form && qobject_cast<QMdiSubWindow*>(w->parentWidget()) && !qobject_cast<FormBase*>(w) ? w : nullptr;
}

// The business windows a plain framed window holds, nested ones answered for by the outer one;
// one that closed itself (its work saved, or left on purpose) holds none.
bool hostHoldsWork(const QWidget* host)
{
    const auto forms = host->findChildren<FormBase*>();
    return std::any_of(forms.begin(), forms.end(), [host](const FormBase* form) {
        if (!form->isVisibleTo(host))
            return false;
        for (QWidget* w = form->parentWidget(); w != host; w = w->parentWidget())
            if (qobject_cast<FormBase*>(w))
                return false;
        return form->hasUnsavedChanges();
    });
}

// The frame's close of a plain window holding business windows asks once for all of them, as a
// business window framed itself asks; true when the close is refused. A window already closed
// (its frame following it) was asked about then.
bool hostRefusesClose(const QWidget* host, QCloseEvent* event)
{
    if (host->property(kLeaving).toBool() || host->isHidden() || !hostHoldsWork(host) || FormBase::confirmLeavingUnsaved())
        return false;
    event->ignore();
    return true;
}

// Set on a plain framed window once one of the business windows it holds watches its close.
const char* const kCloseWatchedBy = "quintaraCloseWatchedBy";

// Down on an editable combo whose text is no item (emptied, or typed) picks the first item, not
// the one after the item picked before; true when it did.
bool downPicksFirst(QWidget* target, const QKeyEvent* event)
{
    if (event->key() != Qt::Key_Down || event->modifiers() != Qt::NoModifier)
        return false;
    auto* combo = qobject_cast<QComboBox*>(target);
    if (!combo)
        combo = qobject_cast<QComboBox*>(target->parentWidget());
    if (!combo || !combo->isEditable() || combo->count() == 0
        || (combo->currentIndex() >= 0 && combo->itemText(combo->currentIndex()) == combo->currentText()))
        return false;
    for (int index = 0; index < combo->count(); ++index) {
        if (!(combo->model()->flags(combo->model()->index(index, combo->modelColumn(), combo->rootModelIndex())) & Qt::ItemIsEnabled))
            continue;
        combo->setCurrentIndex(index);
        // Chosen by the keyboard as from the list: the window hears a pick.
        emit combo->activated(index);
        emit combo->textActivated(combo->itemText(index));
        return true;
    }
    return false;
}

// The user's click on the button: the mouse let go over it, Space let go on it, its shortcut.
bool clicksButton(const QAbstractButton* button, const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        return mouse->button() == Qt::LeftButton && button->isDown() && button->rect().contains(mouse->position().toPoint());
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        return key->key() == Qt::Key_Space && !key->isAutoRepeat() && button->isDown();
    }
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

bool holdsTypingBox(const QWidget* panel)
{
    const auto boxes = panel->findChildren<QWidget*>();
    return std::any_of(boxes.begin(), boxes.end(), [](QWidget* box) { return typingTarget(box) != nullptr; });
}

// The panel a way out leaves: the nearest one around the button holding a box to type into (the
// panel the button closes, or the window's face it leaves).
QWidget* panelLeftBy(const QAbstractButton* button, QWidget* form)
{
    for (QWidget* w = button->parentWidget(); w && w != form; w = w->parentWidget())
        if (holdsTypingBox(w))
            return w;
    return form;
}

// The window a panel belongs to: the nearest FormBase around it (the panel itself included).
FormBase* formOf(QWidget* panel)
{
    FormBase* form = nullptr;
    for (QWidget* w = panel; w && !form; w = w->parentWidget())
        form = qobject_cast<FormBase*>(w);
    return form;
}

// Every way out of a panel or window over work asks first, whichever window made the
// button and however it is wired; true when the click may go on. Only the window nearest to
// the button answers for it.
bool leavesBy(FormBase* form, const QAbstractButton* button)
{
    if (!isWayOut(button))
        return true;
    return formOf(button->parentWidget()) != form || leavePanel(panelLeftBy(button, form));
}

// The window holding the form, bands and tabs included.
FormBase* outermostForm(FormBase* form)
{
    for (QWidget* w = form->parentWidget(); w; w = w->parentWidget())
        if (auto* outer = qobject_cast<FormBase*>(w))
            form = outer;
    return form;
}

// The user's click on a way out of work: the question is asked with the click taken from
// the button (a question box opening while the button is let go takes the focus and, with it,
// the button's press), and Yes leaves through the button's own click. True when the event was
// taken; false lets a click over no work go on as it is, the panel then left as its way out
// leaves it (cleared, hidden), as leavePanel leaves it: no work.
bool takeWayOut(FormBase* form, QAbstractButton* button)
{
    if (formOf(button->parentWidget()) != form)
        return false;
    if (!box_snapshot::holdsWork(panelLeftBy(button, form))) {
        box_snapshot::takeOnceSettled(panelLeftBy(button, form));
        return false;
    }
    button->setDown(false);
    QPointer<QAbstractButton> way(button);
    if (leavePanel(panelLeftBy(button, form)) && way && way->isEnabled())
        way->click();
    return true;
}

// A box of the panel that the form itself stores, not one of a window inside it, which saves its own.
bool storedByPanelsForm(const QWidget* box, const QWidget* panel)
{
    return formOf(const_cast<QWidget*>(box)) == formOf(const_cast<QWidget*>(panel));
}

// The one path of every window's button clicks: a save button's click first works out again what
// the panel it saves derives from its boxes (WorkedOut), and one that stored something takes what
// that panel's boxes show, and every box the click itself changed (a total, a number handed out),
// as saved, whichever window made it; the window need not remember to. A click whose write met a
// COMMIT of unknown outcome leaves the window showing what is stored: its own reload, or else the
// application opens it afresh once the click is over, or, while the server cannot say what became
// of that COMMIT, the window awaits it (AwaitedOutcome).
void clickWatched(FormBase* form, QAbstractButton* button, const std::function<void()>& click)
{
    if (!AwaitedOutcome::clickMayGoOn(form))
        return;
    QPointer<FormBase> window(form);
    QPointer<QWidget> panel(madeFor(button, ButtonAction::Save) ? panelLeftBy(button, form) : nullptr);
    // A save stores what its panel's boxes show, whether or not the window's own save routine
    // asks for the values worked out from them; a routine that refuses stops the click.
    if (panel && !workOutBeforeSave(panel))
        return;
    QPointer<FormBase> outermost(outermostForm(form));
    const box_snapshot::Shown shown = box_snapshot::shownNow(outermost);
    const quint64 before = platform::committedWrites();
    (void)platform::takeUnshownOutcome();
    click();
    if (window && platform::committedWrites() != before) {
        if (panel)
            box_snapshot::take(panel, storedByPanelsForm);
        if (outermost)
            box_snapshot::takeWhereChanged(outermost, shown);
    }
    if (platform::takeUnshownOutcome() && window)
        AwaitedOutcome::afterClick(window);
}

} // namespace

// A button that leaves a panel or the window (VOLTAR, FECHAR, ←, ✕), known by its caption: its
// text, or its tip where it shows only a picture.
bool isWayOut(const QAbstractButton* button)
{
    QString caption = button->text().isEmpty() ? button->toolTip() : button->text();
    caption = caption.remove(u'&').trimmed().toUpper();
    static const QStringList ways { QStringLiteral("VOLTAR"), QStringLiteral("FECHAR"), QStringLiteral("FECHAR JANELA"),
                                    QStringLiteral("←"), QStringLiteral("✕"), QStringLiteral("×") };
    return ways.contains(caption);
}

void closeDroppingWork(QMdiSubWindow* frame)
{
    QWidget* window = frame->widget();
    if (window)
        window->setProperty(kLeaving, true);
    frame->close();
    if (window)
        window->setProperty(kLeaving, QVariant());
}

bool frameHoldsWork(const QMdiSubWindow* frame)
{
    QWidget* window = frame->widget();
    if (!window || frame->isHidden())
        return false;
    auto* form = qobject_cast<FormBase*>(window);
    if (!form)
        return hostHoldsWork(window);
    if (dynamic_cast<const DiscardableWindow*>(form))
        return form->FormBase::hasUnsavedChanges() || !frameKeepsStored(frame).isEmpty();
    return form->hasUnsavedChanges();
}

QString frameKeepsStored(const QMdiSubWindow* frame)
{
    const auto* discardable = dynamic_cast<const DiscardableWindow*>(frame->widget());
    return discardable && !frame->isHidden() ? discardable->keptWhenDiscarded() : QString();
}

void FormBase::showStoredAfterUnknownOutcome(std::function<void(FormBase*)> show)
{
    AwaitedOutcome::setApplicationShowing(std::move(show));
}

void panelLoadedAfresh(QWidget* panel)
{
    box_snapshot::takeOnceSettled(panel);
}

// A panel left shows what its way out leaves in it (cleared, hidden): no work.
bool leavePanel(QWidget* panel)
{
    if (formOf(panel) && box_snapshot::holdsWork(panel) && !FormBase::confirmLeavingUnsaved())
        return false;
    box_snapshot::takeOnceSettled(panel);
    return true;
}

void FormBase::childEvent(QChildEvent* event)
{
    if (event->added())
        watch(event->child());
    QWidget::childEvent(event);
}

// A list's or a note box's viewport made inside a watched part is watched before its scroll area
// adds its own filter, which takes the viewport's presses for the area and stops them there: the
// window would never hear a click on a list's row (browsing, or opening a record, that loads what
// it shows). Once the viewport is made whole (its polish), the window's watch goes in front.
void FormBase::watchBeforeScrollArea(QWidget* widget)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget()); area && area->viewport() == widget)
        widget->installEventFilter(this);
}

// Controls can be created at any depth and at any time, so every widget below the window
// is watched as soon as it joins, and watches its own children joining later.
void FormBase::watch(QObject* object)
{
    if (!object->isWidgetType())
        return;
    object->installEventFilter(this);
    handTabOn(static_cast<QWidget*>(object));
    const auto descendants = object->findChildren<QWidget*>();
    for (QWidget* child : descendants) {
        child->installEventFilter(this);
        handTabOn(child);
    }
    dropNulCharactersBelow(static_cast<QWidget*>(object));
}

bool FormBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && watched == this)
        return refusesClose(this, static_cast<QCloseEvent*>(event));
    if (event->type() == QEvent::Close && watched->property(kCloseWatchedBy).value<QObject*>() == this)
        return hostRefusesClose(static_cast<QWidget*>(watched), static_cast<QCloseEvent*>(event));
    // Framed inside a plain window, the frame's close (✕, Ctrl+F4, its window menu) reaches that
    // window, not this one: the first business window in it shown watches it for all of them.
    if (event->type() == QEvent::Show && watched == this) {
        if (QWidget* host = plainFramedHost(this); host && !host->property(kCloseWatchedBy).value<QObject*>()) {
            host->setProperty(kCloseWatchedBy, QVariant::fromValue<QObject*>(this));
            host->installEventFilter(this);
            connect(this, &QObject::destroyed, host, [host] { host->setProperty(kCloseWatchedBy, QVariant()); });
        }
    }
    if (watched->isWidgetType())
        noteUserAction(static_cast<QWidget*>(watched), event);
    if (event->type() == QEvent::FocusIn && watched->isWidgetType())
        detail::noteFocusIn(static_cast<QWidget*>(watched), *static_cast<QFocusEvent*>(event));
    if (event->type() == QEvent::ChildAdded && watched != this)
        watch(static_cast<QChildEvent*>(event)->child());
    // A child joins before it is fully built, so its kind is known from its polish on.
    else if (event->type() == QEvent::Polish && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        dropNulCharacters(widget);
        handTabOn(widget);
        watchBeforeScrollArea(widget);
    } else if (event->type() == QEvent::KeyPress && watched->isWidgetType())
        return previewKey(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
    else if (auto* button = qobject_cast<QAbstractButton*>(watched); button && button->isEnabled() && clicksButton(button, event)) {
        if (isWayOut(button))
            return takeWayOut(this, button);
        if (formOf(button->parentWidget()) == this && event->type() != QEvent::Shortcut) {
            // The click itself is delivered here, so the click path sees what it stored.
            clickWatched(this, button, [button, event] { static_cast<QObject*>(button)->event(event); });
            return true;
        }
        // A shortcut's click is not watched, but it saves nothing while an outcome is awaited.
        if (formOf(button->parentWidget()) == this && !AwaitedOutcome::clickMayGoOn(this))
            return true;
    }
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

    if (isCloseKey(event) && qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (!hasUnsavedChanges() || confirmLeavingUnsaved())
            closeWindow();
        return true;
    }
    if (downPicksFirst(target, event))
        return true;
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
            if (!leavesBy(this, button))
                return true;
            if (formOf(button->parentWidget()) == this)
                clickWatched(this, button, [button] { button->click(); });
            else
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
        return false;
    }
}

} // namespace platform
