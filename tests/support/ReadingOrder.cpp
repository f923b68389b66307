#include "ReadingOrder.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace testing_support {

using namespace Qt::StringLiterals;

namespace {

bool sameRow(const QRect& a, const QRect& b)
{
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return overlap > std::min(a.height(), b.height()) / 2;
}

} // namespace

ReadingOrder::ReadingOrder(QWidget* part)
    : m_part(part)
{
    for (QWidget* w : part->findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && !qobject_cast<QScrollArea*>(w))
            m_stops << w;
    for (QLabel* label : part->findChildren<QLabel*>())
        if (label->isVisible() && label->buddy())
            m_captions.insert(label->buddy(), label);
}

// Where the control is, outermost first: the place in the part of the scroll area holding it
// (or of the control itself), then its place inside each scroll area, the area's contents at
// their start.
QList<QRect> ReadingOrder::ownPlacesOf(const QWidget* control) const
{
    QList<QRect> places;
    const QWidget* inner = control;
    for (const QWidget* w = control->parentWidget(); w && w != m_part; w = w->parentWidget()) {
        if (const auto* area = qobject_cast<const QScrollArea*>(w)) {
            places.prepend(QRect(inner->mapTo(area->widget(), QPoint(0, 0)), inner->size()));
            inner = area;
        }
    }
    places.prepend(QRect(inner->mapTo(m_part, QPoint(0, 0)), inner->size()));
    return places;
}

// Where the clerk reads the control: its own place and its caption's together.
QList<QRect> ReadingOrder::placesOf(QWidget* control) const
{
    auto known = m_places.constFind(control);
    if (known != m_places.constEnd())
        return known.value();
    QList<QRect> places = ownPlacesOf(control);
    if (const QWidget* caption = m_captions.value(control)) {
        const QList<QRect> captionPlaces = ownPlacesOf(caption);
        if (captionPlaces.size() == places.size() && std::equal(places.begin(), places.end() - 1, captionPlaces.begin()))
            places.last() |= captionPlaces.last();
    }
    m_places.insert(control, places);
    return places;
}

// The stops compared with others at the level: those inside the same scroll areas down to it.
QList<QRect> ReadingOrder::placesAt(const QList<QRect>& prefix, qsizetype level) const
{
    QList<QRect> found;
    for (QWidget* stop : m_stops) {
        const QList<QRect> places = placesOf(stop);
        if (places.size() > level && std::equal(places.begin(), places.begin() + level, prefix.begin()))
            found << places.at(level);
    }
    return found;
}

// Whether to stands in a column to the right of from, both places at the same level among
// others: right of it, and no other place read between them in rows reaches from from's side
// into to's column (the list under a search row, not a box beside a form's buttons).
bool ReadingOrder::inColumnRightOf(const QRect& from, const QRect& to, const QList<QRect>& others)
{
    if (to.left() <= from.right())
        return false;
    const int top = std::min(from.center().y(), to.center().y());
    const int bottom = std::max(from.center().y(), to.center().y());
    return std::none_of(others.begin(), others.end(), [&](const QRect& between) {
        return between != from && between != to && between.left() <= from.right() && between.right() >= to.left()
            && between.center().y() > top && between.center().y() < bottom;
    });
}

// Whether the place stands beside the whole part, no other place reaching into its column from
// the left (the buttons beside a form, not a button above a row of boxes reaching under it).
bool ReadingOrder::besideAll(const QRect& place, const QList<QRect>& others)
{
    return std::none_of(others.begin(), others.end(),
        [&place](const QRect& other) { return other.left() < place.left() && other.right() >= place.left(); });
}

bool ReadingOrder::readAfter(QWidget* previous, QWidget* next) const
{
    const QList<QRect> before = placesOf(previous);
    const QList<QRect> after = placesOf(next);
    qsizetype level = 0;
    while (level + 1 < std::min(before.size(), after.size()) && before.at(level) == after.at(level))
        ++level;
    const QRect from = before.at(level);
    const QRect to = after.at(level);
    if (sameRow(from, to))
        return to.left() > from.left();
    const QList<QRect> others = placesAt(before, level);
    if (inColumnRightOf(from, to, others))
        return true;
    // A column of buttons beside the whole part is read after every row of it, those below its
    // end too.
    if (qobject_cast<QPushButton*>(previous) && besideAll(from, others) && inColumnRightOf(to, from, others))
        return false;
    return to.center().y() > from.center().y();
}

bool ReadingOrder::isLast(QWidget* control) const
{
    return std::none_of(
        m_stops.begin(), m_stops.end(), [this, control](QWidget* stop) { return stop != control && readAfter(control, stop); });
}

QString controlName(const QWidget* control)
{
    return control ? (control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className()) : control->objectName())
                   : u"nothing"_s;
}

} // namespace testing_support
