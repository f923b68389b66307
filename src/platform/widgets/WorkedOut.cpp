#include "platform/widgets/WorkedOut.h"

#include "platform/widgets/BoxCaption.h"
#include "platform/widgets/BoxLeaving.h"
#include "platform/widgets/BoxSnapshot.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"

#include <QLineEdit>

#include <algorithm>

namespace platform {

WorkedOut::WorkedOut(QWidget* owner, StaleOn staleOn, std::function<bool()> routine)
    : QObject(owner)
    , m_staleOn(staleOn)
    , m_routine(std::move(routine))
{
}

void WorkedOut::watch(std::initializer_list<QWidget*> boxes)
{
    for (QWidget* box : boxes)
        watch(box);
}

void WorkedOut::runOnLeaving(QWidget* box)
{
    if (!box)
        return;
    onClerkLeaving(box, [self = QPointer<WorkedOut>(this)] {
        if (self)
            (void)self->run();
    });
}

void WorkedOut::watch(QWidget* box)
{
    if (!box)
        return;
    m_inputs.append(box);
    // Figures worked out from the boxes are worked out again on leaving only when a change made
    // them stale: a box entered and left as it was rewrites nothing (the same figure put in
    // another format would read as the clerk's work). A check of what was typed runs at every
    // leaving, as the clerk expects of it.
    if (m_staleOn == StaleOn::AnyChange) {
        onClerkLeaving(box, [self = QPointer<WorkedOut>(this)] {
            if (self)
                (void)self->settle();
        });
    } else {
        runOnLeaving(box);
    }
    if (auto* combo = qobject_cast<ComboBox*>(box)) {
        connect(combo, &QComboBox::currentTextChanged, this, [this, combo](const QString& text) { changed(combo, text); });
        connect(combo, &QComboBox::activated, this, [this, combo] { typed(combo, combo->currentText()); });
        if (QLineEdit* editor = combo->lineEdit())
            connect(editor, &QLineEdit::textEdited, this, [this, combo](const QString& text) { typed(combo, text); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(box)) {
        // Qt tells the typing before the change it makes.
        connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString& text) { changed(edit, text); });
        connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& text) { typed(edit, text); });
    }
}

void WorkedOut::changed(QWidget* box, const QString& text)
{
    if (m_staleOn == StaleOn::AnyChange)
        m_stale = true;
    else if (box != m_typedBox || text != m_typed)
        // The program put a text of its own over the typing, with what it means.
        m_stale = false;
}

void WorkedOut::typed(QWidget* box, const QString& text)
{
    m_typedBox = box;
    m_typed = text;
    m_stale = true;
}

bool WorkedOut::run()
{
    // Figures worked out (not checks of a typing, whose questions are the clerk's own answers).
    auto* owner = qobject_cast<QWidget*>(parent());
    const bool figures = m_staleOn == StaleOn::AnyChange && owner;
    const box_snapshot::Shown before = figures ? box_snapshot::shownNow(owner) : box_snapshot::Shown {};
    const box_snapshot::Shown unworked = figures ? box_snapshot::shownUnworked(owner) : box_snapshot::Shown {};
    const bool fromUnworked = figures && std::all_of(m_inputs.begin(), m_inputs.end(), [&](const QPointer<QWidget>& box) {
        return !box || !before.contains(box) || unworked.contains(box);
    });
    const bool goOn = m_routine();
    if (fromUnworked)
        box_snapshot::takeWhereChanged(owner, before);
    // What the routine itself wrote into the boxes is worked out.
    m_stale = false;
    return goOn;
}

bool WorkedOut::settle()
{
    return !m_stale || run();
}

bool workOutBeforeSave(QWidget* part)
{
    if (!part)
        return true;
    detail::runPendingLeavings(part);
    // The names of the lists that find folded (places): what a leaving would have picked.
    for (ComboBox* combo : part->findChildren<ComboBox*>()) {
        if (combo->findsFolded() && combo->holdsTypedName())
            combo->pickTypedName();
    }
    for (WorkedOut* value : part->findChildren<WorkedOut*>()) {
        if (!value->settle())
            return false;
    }
    // A chooser that takes only its entries stores the key of the one it shows: a text that is
    // none would be stored as no entry at all while the box still shows it.
    for (ComboBox* combo : part->findChildren<ComboBox*>()) {
        if (combo->isVisible() && combo->takesOnlyEntries() && combo->showsNoEntry()) {
            tellError(unlistedEntryRefusal(captionOf(combo), combo->currentText().trimmed()));
            combo->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

} // namespace platform
