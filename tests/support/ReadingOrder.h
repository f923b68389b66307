// The order in which the clerk reads the controls of a part of a window, for the tests of where
// Tab goes: top to bottom, left to right within a row, and a column of buttons beside a form
// after the form.
#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>

class QWidget;

namespace testing_support {

class ReadingOrder {
public:
    // The part's controls that Tab stops at, as they show now: shown, enabled, taking the focus
    // by Tab (a combo, not the box inside it; not a scroll area holding boxes, which Tab may
    // cross on its way in).
    explicit ReadingOrder(QWidget* part);

    [[nodiscard]] const QList<QWidget*>& stops() const { return m_stops; }

    // Whether the clerk reads next after previous, both controls of the part: further along the
    // same row, in a column to the right of previous that no control between them crosses (the
    // buttons beside a form, not the search options above a list), or on a row below, unless
    // previous is a button in a column beside the whole part (a form's buttons are read after
    // its last row). A control's place takes in its caption's (a label whose buddy it is); controls
    // inside a scroll area are compared at their place in its contents, so a box scrolled into
    // view keeps its place.
    [[nodiscard]] bool readAfter(QWidget* previous, QWidget* next) const;

    // No stop of the part is read after the control: Tab may leave the part from it.
    [[nodiscard]] bool isLast(QWidget* control) const;

private:
    [[nodiscard]] QList<QRect> placesOf(QWidget* control) const;
    [[nodiscard]] QList<QRect> ownPlacesOf(const QWidget* control) const;
    [[nodiscard]] QList<QRect> placesAt(const QList<QRect>& prefix, qsizetype level) const;
    [[nodiscard]] static bool inColumnRightOf(const QRect& from, const QRect& to, const QList<QRect>& others);
    [[nodiscard]] static bool besideAll(const QRect& place, const QList<QRect>& others);

    QWidget* m_part;
    QList<QWidget*> m_stops;
    QHash<const QWidget*, const QWidget*> m_captions;
    mutable QHash<QWidget*, QList<QRect>> m_places;
};

// The control's name for a message, its class's where it has none.
[[nodiscard]] QString controlName(const QWidget* control);

} // namespace testing_support
