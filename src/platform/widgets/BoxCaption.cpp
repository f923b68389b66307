/*
 * Finds the label that belongs to a widget and returns its text cleaned. A buddy label anywhere in
 * the widget's window wins; failing that, the widget's place in its parent's layouts decides,
 * through the form row, the grid neighbours or the preceding item of a box layout. A missing
 * parent, layout or label ends in an empty string.
 */
#include "platform/widgets/BoxCaption.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QWidget>

namespace platform {

namespace {

QString cleaned(QString text)
{
    text.remove(u'&');
    text = text.simplified();
    // simplified() has already dropped trailing spaces, so a colon is last if there is one: "&Nome
    // : " becomes "Nome :", then "Nome " and finally "Nome".
    while (text.endsWith(u':'))
        text.chop(1);
    return text.trimmed();
}

// The layout among `layout` and those below it that places the widget itself.
QLayout* layoutPlacing(QLayout* layout, const QWidget* widget)
{
    if (!layout)
        return nullptr;
    // indexOf sees only this layout's direct items, so nested layouts need the recursion below.
    if (layout->indexOf(const_cast<QWidget*>(widget)) >= 0)
        return layout;
    for (int item = 0; item < layout->count(); ++item)
        if (QLayout* found = layoutPlacing(layout->itemAt(item)->layout(), widget))
            return found;
    return nullptr;
}

QString labelIn(QLayoutItem* item)
{
    const auto* label = item ? qobject_cast<const QLabel*>(item->widget()) : nullptr;
    return label ? cleaned(label->text()) : QString();
}

QString placedLabel(const QWidget* box)
{
    QWidget* parent = box->parentWidget();
    QLayout* layout = parent ? layoutPlacing(parent->layout(), box) : nullptr;
    if (!layout)
        return {};
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        const auto* label = qobject_cast<const QLabel*>(form->labelForField(const_cast<QWidget*>(box)));
        return label ? cleaned(label->text()) : QString();
    }
    const int index = layout->indexOf(const_cast<QWidget*>(box));
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        // A box at row 2, column 1 tries cell (2, 0), then (1, 1); a label whose cleaned text is
        // empty counts as none.
        if (column > 0)
            if (QString text = labelIn(grid->itemAtPosition(row, column - 1)); !text.isEmpty())
                return text;
        return row > 0 ? labelIn(grid->itemAtPosition(row - 1, column)) : QString();
    }
    if (qobject_cast<QBoxLayout*>(layout) && index > 0)
        return labelIn(layout->itemAt(index - 1));
    return {};
}

} // namespace

QString captionOf(const QWidget* box)
{
    if (!box)
        return {};
    // The first buddy found settles the caption, even when its cleaned text is empty.
    for (const QLabel* label : box->window()->findChildren<QLabel*>())
        if (label->buddy() == box)
            return cleaned(label->text());
    return placedLabel(box);
}

} // namespace platform
