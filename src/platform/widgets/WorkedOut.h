#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>

class QWidget;

namespace platform {

// What a window works out from some of its boxes when the clerk leaves one of them: a subtotal,
// a sale value from a markup, a code looked up from a typed text, a check of a typed date or
// number and the question it may ask. The routine runs each time the clerk leaves a watched box
// (platform::onClerkLeaving), and the save runs the same routine again when the boxes changed
// since it last ran (workOutBeforeSave), so what a save stores never depends on how the clerk
// left the last box. Owned by the widget given, which should be the part the save stores (or
// inside it).
class WorkedOut : public QObject {
    Q_OBJECT
public:
    // What makes the value stale: any change of a watched box's text (values computed from the
    // boxes: the program's own changes count too), or only the clerk's typing and picks (codes
    // looked up from a typed text, checks and questions about it: a text the program sets comes
    // with what it means).
    enum class StaleOn { AnyChange, Typing };
    // The routine returns whether the save may go on: false when a check refused the value or
    // an answer changed the boxes, so the clerk sees them before anything is stored.
    WorkedOut(QWidget* owner, StaleOn staleOn, std::function<bool()> routine);

    // The box is left: the routine runs; its text changes: the value is stale.
    void watch(QWidget* box);
    void watch(std::initializer_list<QWidget*> boxes);
    // The box is left: the routine runs; its text is none of the routine's inputs (a box the
    // routine writes, whose leaving the window also takes as the moment to work out).
    void runOnLeaving(QWidget* box);

    // Runs the routine now, as leaving a box does; the value is then worked out. A value worked
    // out from boxes that all show what the window last loaded or saved there is no work either:
    // a figure typed and taken out again leaves nothing to ask about.
    bool run();
    // Runs the routine only when the value is stale; true when there was nothing to do.
    [[nodiscard]] bool settle();
    [[nodiscard]] bool isStale() const { return m_stale; }
    // The boxes show a stored record: what they show is worked out already.
    void markWorkedOut() { m_stale = false; }

private:
    void changed(QWidget* box, const QString& text);
    void typed(QWidget* box, const QString& text);

    StaleOn m_staleOn;
    std::function<bool()> m_routine;
    // The boxes the value is worked out from (watch).
    QList<QPointer<QWidget>> m_inputs;
    bool m_stale = false;
    // The box and text the clerk last typed (StaleOn::Typing).
    QPointer<QWidget> m_typedBox;
    QString m_typed;
};

// Before a save of the part: a name typed into a combo of the part that finds folded (places)
// and not picked is picked as leaving the box picks it, the leavings still waiting for a menu
// to close run, and every value of the part that is stale is worked out again through its
// routine; then a chooser of the part that takes only its entries and shows a text that is none
// of them is refused, naming it by its caption (unlistedEntryRefusal), with the focus put back
// in it. False when a routine or a chooser stopped the save.
[[nodiscard]] bool workOutBeforeSave(QWidget* part);

} // namespace platform
