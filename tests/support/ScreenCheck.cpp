/*
 * Test helpers that inspect live Qt widgets and report, as GoogleTest results or lists of text,
 * what a user could not see, read or reach. Single-control checks build on each other:
 * usableAsSeen settles the layouts and calls usableOnScreen, which calls reachableOnScreen and
 * then looks for a readable label. The sweep goes another way: checkScreen grabs the window and
 * calls screenFaults, which walks a widget and its descendants, asks a chain of small fault
 * functions, and collects their sentences, an empty string meaning no fault. Single-control checks
 * may scroll the window, while the sweep and inViewAsOpened judge it as it stands. Geometry is
 * read from the widgets, so the window must already be shown, and values from fillTypicalValues
 * must go in before the sweep.
 */
#include "ScreenCheck.h"

#include "WindowDriver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

namespace testing_support {

using namespace Qt::StringLiterals;

namespace {

// Falls back to the Qt class name, so a failure message still has something to call an unnamed
// widget.
QString nameOf(const QWidget* control)
{
    const QString name = control->objectName();
    return name.isEmpty() ? QString::fromLatin1(control->metaObject()->className()) : name;
}

// Strips mnemonic markers and outer spaces, so "&Save " compares and prints as "Save", and a text
// of nothing but spaces counts as empty.
QString shown(const QString& text)
{
    QString plain = text;
    plain.remove(u'&');
    return plain.trimmed();
}

// The layout that holds the widget directly, searched from the root layout down.
QLayout* layoutHolding(QLayout* layout, const QWidget* control)
{
    // Items that hold a widget or a spacer have no nested layout, so the recursive call below
    // passes null here and that branch ends.
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == control)
            return layout;
        // Nested layouts are searched because the label must come from the innermost layout: a
        // neighbour is a matter of cells or positions in that layout, not in the root.
        if (QLayout* found = layoutHolding(item->layout(), control))
            return found;
    }
    return nullptr;
}

// Takes null, as an empty grid cell gives, and answers with an empty string for it, for a spacer,
// for a widget that is not a label and for a hidden label.
QString labelText(QLayoutItem* item)
{
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return label && label->isVisible() ? shown(label->text()) : QString();
}

QString labelFromLayout(QWidget* control)
{
    QWidget* parent = control->parentWidget();
    QLayout* layout = parent ? layoutHolding(parent->layout(), control) : nullptr;
    if (!layout)
        return {};
    // A form row without a visible label falls through; a form is neither grid nor box, so the
    // function then ends with an empty string.
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        auto* label = qobject_cast<QLabel*>(form->labelForField(control));
        if (label && label->isVisible())
            return shown(label->text());
    }
    const int index = layout->indexOf(control);
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        // The left cell is tried before the one above. A control at row 2, column 1 asks cell
        // (2,0) and, if that has no visible label text, cell (1,1). For a spanning control the row
        // and column are those of its top-left cell.
        if (column > 0) {
            if (QString text = labelText(grid->itemAtPosition(row, column - 1)); !text.isEmpty())
                return text;
        }
        if (row > 0)
            return labelText(grid->itemAtPosition(row - 1, column));
        return {};
    }
    // Just the item directly before the control counts, so a spacer or another control between
    // label and control leaves it without a label here.
    if (qobject_cast<QBoxLayout*>(layout) && index > 0)
        return labelText(layout->itemAt(index - 1));
    return {};
}

QString ownText(QWidget* control)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        const QString text = shown(button->text());
        return text.isEmpty() ? shown(button->toolTip()) : text;
    }
    return {};
}

// Picks the controls whose size reachableOnScreen measures against their font; lists and text
// editors are left out of that test.
bool isTextControl(const QWidget* control)
{
    return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QComboBox*>(control)
        || qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QAbstractSpinBox*>(control);
}

// Scrolls each scroll area holding the control so that the whole control shows, when it can.
void scrollInto(QWidget* control)
{
    // Pending layout events run first, since the positions and scroll ranges read below would
    // otherwise be those of an unfinished layout.
    QApplication::processEvents();
    // Goes from the innermost scroll area outwards. The control's position is mapped afresh for
    // each area, so an outer area sees where the inner one has already moved it.
    for (QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
        auto* scroll = qobject_cast<QScrollArea*>(parent);
        if (!scroll || !scroll->widget() || !scroll->widget()->isAncestorOf(control))
            continue;
        const QRect inner(control->mapTo(scroll->widget(), QPoint(0, 0)), control->size());
        const QSize view = scroll->viewport()->size();
        // Moves the bar just far enough, with 4 px to spare. A control at 500, 30 long, in a 300
        // px view at value 0 ends at 530, so the bar goes to 530 - 300 + 4 = 234 and the view
        // shows 234 to 534. A start before the view is checked first, and the scroll bar itself
        // keeps the value within its range.
        const auto fit = [](QScrollBar* bar, int start, int length, int visible) {
            if (start < bar->value())
                bar->setValue(start - 4);
            else if (start + length > bar->value() + visible)
                bar->setValue(start + length - visible + 4);
        };
        fit(scroll->horizontalScrollBar(), inner.x(), inner.width(), view.width());
        fit(scroll->verticalScrollBar(), inner.y(), inner.height(), view.height());
    }
    QApplication::processEvents();
}

} // namespace

bool looksLikeInternalName(const QString& text)
{
    // Built once and reused on later calls. The word boundary and the underscore are both needed
    // for a match: "txt_Valor" matches anywhere in a sentence, while "context_a" does not, because
    // no word starts at its "txt".
    static const QRegularExpression internal(
        uR"(\b(txt|cbo|lstv|lst|chk|opt|cmd|lbl|frame|fra|msk|dtp|grd|tab|pic|img)_\w+)"_s, QRegularExpression::CaseInsensitiveOption);
    return internal.match(text).hasMatch();
}

QString labelOf(QWidget* control)
{
    if (!control)
        return {};
    // The sources are tried from the most explicit to the weakest, and the first that yields text
    // wins. A button therefore answers with its own text or tooltip even when a label stands
    // beside it.
    if (QString text = ownText(control); !text.isEmpty())
        return text;
    // Searches the whole window, as a buddy label need not share the control's layout. A buddy
    // that contains the control counts too, which covers an editor inside a compound widget.
    for (QLabel* label : control->window()->findChildren<QLabel*>()) {
        QWidget* buddy = label->buddy();
        if (buddy && label->isVisible() && (buddy == control || buddy->isAncestorOf(control)))
            return shown(label->text());
    }
    if (QString text = labelFromLayout(control); !text.isEmpty())
        return text;
    // Looks at the direct parent alone; a group box further up does not name the control.
    if (auto* group = qobject_cast<QGroupBox*>(control->parentWidget()); group && !shown(group->title()).isEmpty())
        return shown(group->title());
    if (auto* edit = qobject_cast<QLineEdit*>(control); edit && !edit->placeholderText().isEmpty())
        return shown(edit->placeholderText());
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit() && !combo->lineEdit()->placeholderText().isEmpty())
        return shown(combo->lineEdit()->placeholderText());
    return {};
}

::testing::AssertionResult reachableOnScreen(QWidget* control)
{
    // The cheap state checks come before scrolling, so a missing, hidden or disabled control fails
    // without the window being moved.
    if (!control)
        return ::testing::AssertionFailure() << "the control does not exist";
    const std::string name = nameOf(control).toStdString();
    if (!control->isVisible())
        return ::testing::AssertionFailure() << name << " is not shown";
    if (!control->isEnabled())
        return ::testing::AssertionFailure() << name << " is disabled";
    scrollInto(control);

    QWidget* top = control->window();
    // From here the geometry is in the coordinates of the top-level window, so the control and
    // each parent can be compared directly. It must be taken after scrollInto, which may have
    // moved the control.
    const QRect own(control->mapTo(top, QPoint(0, 0)), control->size());
    for (QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
        const QRect clip(parent == top ? QPoint(0, 0) : parent->mapTo(top, QPoint(0, 0)), parent->size());
        // Unlike screenFaults, this allows no pixel of overlap and checks scroll area viewports as
        // well, because the control has just been scrolled to.
        if (!clip.contains(own))
            return ::testing::AssertionFailure() << name << " is cut off by " << nameOf(parent).toStdString() << " (at " << own.x() << ","
                                                 << own.y() << " size " << own.width() << "x" << own.height() << ")";
        if (parent == top)
            break;
    }
    // For a control inside a window the loop has already proved it lies within that window, so
    // this test bites when the window itself exceeds the screen. At x 1300 and 80 px wide the
    // control would end at 1380, past 1366.
    if (!QRect(0, 0, kScreenWidth, kScreenHeight).contains(own))
        return ::testing::AssertionFailure() << name << " lies outside the 1366x768 screen (at " << own.x() << "," << own.y() << " size "
                                             << own.width() << "x" << own.height() << ")";
    if (isTextControl(control)) {
        const int textHeight = control->fontMetrics().height();
        if (control->height() < textHeight)
            return ::testing::AssertionFailure() << name << " is crushed to " << control->height() << " px, below its text's height of "
                                                 << textHeight;
        // The text's height serves as the least width too: with a font 16 px high, a control 15 px
        // wide fails.
        if (control->width() < textHeight)
            return ::testing::AssertionFailure() << name << " is crushed to a sliver of " << control->width() << " px";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult usableOnScreen(QWidget* control)
{
    if (::testing::AssertionResult reachable = reachableOnScreen(control); !reachable)
        return reachable;
    const std::string name = nameOf(control).toStdString();
    // Lists and text editors show their own contents, so they pass without a label once they are
    // reachable.
    if (!qobject_cast<QAbstractItemView*>(control) && !qobject_cast<QPlainTextEdit*>(control) && !qobject_cast<QTextEdit*>(control)) {
        const QString label = labelOf(control);
        if (label.isEmpty())
            return ::testing::AssertionFailure() << name << " carries no label a user can read";
        if (looksLikeInternalName(label))
            return ::testing::AssertionFailure() << name << " is labelled with an internal name (" << label.toStdString() << ")";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult usableOnScreen(QWidget* window, const QString& name)
{
    // A null window and an unknown name give the same failure, which lets a test pass on what it
    // looked up without checking it first.
    QWidget* control = window ? window->findChild<QWidget*>(name) : nullptr;
    if (!control)
        return ::testing::AssertionFailure() << name.toStdString() << " does not exist";
    return usableOnScreen(control);
}

bool usableAsSeen(QWidget* window, QWidget* control, const QString& name)
{
    // Laying out one level can post a new layout request for another, so the requests are sent in
    // several rounds before the remaining events run and the geometry is read.
    for (int round = 0; round < 4; ++round)
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    const ::testing::AssertionResult check = control ? usableOnScreen(control) : usableOnScreen(window, name);
    // ADD_FAILURE records the failure without leaving the test, so the caller decides from the
    // returned value whether to go on.
    if (!check)
        ADD_FAILURE() << check.message();
    return static_cast<bool>(check);
}

::testing::AssertionResult showsNoInternalNames(QWidget* window)
{
    if (!window)
        return ::testing::AssertionFailure() << "no window";
    QStringList wrong;
    // Goes through descendants, not the window itself, and gathers each offending text so that one
    // run lists them together. Widgets of other kinds leave the text empty, which never matches.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            text = group->title();
        if (looksLikeInternalName(text))
            wrong << nameOf(widget) + u" (\""_s + shown(text) + u"\")"_s;
    }
    if (!wrong.isEmpty())
        return ::testing::AssertionFailure() << "internal names shown: " << wrong.join(u", "_s).toStdString();
    return ::testing::AssertionSuccess();
}

namespace {

// Parts of Qt's own compound controls (a combo's editor, a spin box's box, scroll bars, tab
// scroll buttons) are checked through the control they belong to.
bool isPartOfAnotherControl(const QWidget* widget)
{
    // Qt gives many of its internal child widgets names with this prefix.
    if (widget->objectName().startsWith(QStringLiteral("qt_")))
        return true;
    if (qobject_cast<const QScrollBar*>(widget))
        return true;
    for (const QWidget* p = widget->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p)
            || qobject_cast<const QAbstractItemView*>(p))
            return true;
        // The climb ends at the widget's own window, after testing it, so a dialog is not taken
        // for part of a table or combo that happens to be its parent.
        if (p->isWindow())
            break;
    }
    return false;
}

// Decides which widgets screenFaults measures and compares for overlap. Group boxes and plain
// panels are not among them, so a control lying on a panel is no overlap; a label counts once it
// has text.
bool isControl(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QAbstractItemView*>(widget)
        || (qobject_cast<const QLabel*>(widget) && !static_cast<const QLabel*>(widget)->text().isEmpty());
}

// The text a user reads on the control as its caption.
QString captionOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().remove(QLatin1Char('&'));
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title().remove(QLatin1Char('&'));
    return {};
}

// An unnamed widget is identified by its quoted caption, or its class, and the nearest ancestor
// with a name of its own. An unnamed label reading Total below panelItem becomes "Total" in
// panelItem.
QString sweepName(const QWidget* widget)
{
    QString name = widget->objectName();
    if (name.isEmpty()) {
        const QString caption = captionOf(widget);
        name = caption.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : QStringLiteral("\"%1\"").arg(caption);
        for (const QWidget* p = widget->parentWidget(); p; p = p->parentWidget()) {
            if (!p->objectName().isEmpty() && !p->objectName().startsWith(QStringLiteral("qt_"))) {
                name += QStringLiteral(" in ") + p->objectName();
                break;
            }
        }
    }
    return name;
}

// The name a fault gives a window: the business window a frame of the main window's area holds,
// with its title when it has one.
QString windowName(const QWidget* window)
{
    // The title of the held widget comes before that of its frame; a window with neither is given
    // by name alone.
    const auto* frame = qobject_cast<const QMdiSubWindow*>(window);
    const QWidget* shown = frame && frame->widget() ? frame->widget() : window;
    const QString title = shown->windowTitle().isEmpty() ? window->windowTitle() : shown->windowTitle();
    return title.isEmpty() ? nameOf(shown) : QStringLiteral("%1 (\"%2\")").arg(nameOf(shown), title);
}

// What keeps the control from being seen whole; empty when nothing does. Each parent up to the
// window clips it, except that a scroll area inside a window stands for its contents (they can
// be scrolled to). A window opened in the main window's area is judged as a window on the
// screen is: the area's windows cannot be scrolled to, so it must fit the area whole, as the
// main window must fit the 1366×768 screen whose top-left corner is its own.
QString offScreenFault(const QWidget* control)
{
    // The rectangle is always in the coordinates of the current widget. Each step maps it one
    // parent up and compares it with that parent, so the first parent that clips it is the one
    // named.
    const QWidget* current = control;
    QRect rect = control->rect();
    while (!current->isWindow()) {
        const QWidget* parent = current->parentWidget();
        rect = QRect(current->mapTo(parent, rect.topLeft()), rect.size());
        // A scroll area holds its contents in a viewport widget, so the test is whether the
        // grandparent is a scroll area whose viewport is this parent. QMdiArea is a scroll area as
        // well and takes the same branch.
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(parent ? parent->parentWidget() : nullptr);
            area && area->viewport() == parent) {
            // In an MDI area the current widget is the frame of the window opened there. Its size
            // is compared, not its position, so a window that fits but has been moved partly out
            // is no fault here.
            if (qobject_cast<const QMdiArea*>(area) && (current->width() > parent->width() || current->height() > parent->height()))
                return QStringLiteral("the window %1 is %2x%3, larger than the main window's area of %4x%5 it opens in")
                    .arg(windowName(current))
                    .arg(current->width())
                    .arg(current->height())
                    .arg(parent->width())
                    .arg(parent->height());
            // The climb goes on from the scroll area with the area's own rectangle, dropping the
            // control's offset. Contents far down a long panel are thus accepted, while an area
            // that is itself clipped is still reported.
            current = area;
            rect = area->rect();
            continue;
        }
        // A pixel of frame overlap is not a clipped control.
        if (!parent->rect().adjusted(-1, -1, 1, 1).contains(rect))
            return QStringLiteral("%1 is cut off by %2").arg(sweepName(control), sweepName(parent));
        current = parent;
    }
    // The loop ends at the top-level window, and its size alone is judged, so its place on the
    // test machine's desktop does not matter.
    if (current->width() > kScreenWidth || current->height() > kScreenHeight)
        return QStringLiteral("the window %1 is %2x%3, larger than the %4x%5 screen")
            .arg(windowName(current))
            .arg(current->width())
            .arg(current->height())
            .arg(kScreenWidth)
            .arg(kScreenHeight);
    return {};
}

// The height a scrolling panel has to share: the main window's area for a window opened in it,
// otherwise the screen.
int roomAround(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const auto* area = qobject_cast<const QMdiArea*>(w))
            return area->viewport()->height();
    }
    return kScreenHeight;
}

// A panel that scrolls shows at least a third of what it holds, or of the room there is when it
// holds more: less is a slit the user has to maximize the window to work through.
QString slitFault(const QWidget* widget)
{
    const auto* scroll = qobject_cast<const QScrollArea*>(widget);
    if (!scroll || !scroll->widget() || !scroll->widget()->isVisible())
        return {};
    // With contents 900 px high and 700 px of room, a third of 700 is needed, 233 px; with
    // contents of 240 px, 80 px will do. Contents without a size hint give -1, which divides to 0,
    // so they are never a slit.
    const int content = scroll->widget()->sizeHint().expandedTo(scroll->widget()->minimumSizeHint()).height();
    const int needed = std::min(content, roomAround(widget)) / 3;
    const int shown = scroll->viewport()->height();
    if (shown >= needed)
        return {};
    return QStringLiteral("%1 shows %2 px of its %3 px, less than a third").arg(sweepName(widget)).arg(shown).arg(content);
}

// The width the line edit shows its text in.
int textRoom(const QLineEdit* box)
{
    // QLineEdit's own initStyleOption is protected, so the option is filled by hand. The frame
    // width and state have to be set because the style works out the contents rectangle from them.
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box).marginsRemoved(box->textMargins());
    // QLineEdit keeps two pixels free on each side of its text.
    return contents.width() - 4;
}

// Used for a combo without a line edit, where the style alone knows how much of the width its
// arrow and frame take.
int textRoom(const QComboBox* combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.currentText = combo->currentText();
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width() - 2;
}

// A combo, spin box or short box (a code, a number, a date) too narrow for the text it holds
// shows the user only part of the choice made.
QString cutTextFault(const QWidget* widget)
{
    QString text;
    int room = 0;
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        text = combo->currentText();
        // An editable combo draws its text in its inner line edit, so that box is measured instead
        // of the combo.
        room = combo->lineEdit() ? textRoom(combo->lineEdit()) : textRoom(combo);
    } else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) {
        // This text includes a prefix and suffix, which take up width just as the number does.
        text = spin->text();
        const auto* box = spin->findChild<QLineEdit*>();
        room = box ? textRoom(box) : spin->width();
    } else if (const auto* box = qobject_cast<const QLineEdit*>(widget); box && box->echoMode() == QLineEdit::Normal) {
        // Longer free text scrolls in its box, as a user expects of a description.
        if (box->text().size() > 20)
            return {};
        text = box->text();
        room = textRoom(box);
    }
    if (text.isEmpty())
        return {};
    // Measured in the widget's current font. A text exactly as wide as the room passes; one of 62
    // px in a room of 60 is reported.
    const int needed = widget->fontMetrics().horizontalAdvance(text);
    if (needed <= room)
        return {};
    return QStringLiteral("%1 cuts its text \"%2\" (%3 px shown of %4)").arg(sweepName(widget), text).arg(room).arg(needed);
}

} // namespace

QStringList screenFaults(const QWidget* widget)
{
    QStringList faults;
    // Object names are gathered from the whole window, even when a single panel is swept, so a
    // caption that copies the name of a control elsewhere is caught too.
    const QWidget* window = widget->window();
    QSet<QString> names;
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (!w->objectName().isEmpty())
            names.insert(w->objectName());

    // The widget itself is swept along with its descendants, so a single control can be passed as
    // well as a panel.
    QList<const QWidget*> controls{widget};
    for (const QWidget* w : widget->findChildren<QWidget*>())
        controls << w;
    for (const QWidget* w : controls) {
        if (!w->isVisible() || isPartOfAnotherControl(w))
            continue;
        const QString caption = captionOf(w);
        if (!caption.isEmpty() && (names.contains(caption) || looksLikeInternalName(caption)))
            faults << QStringLiteral("%1 is labelled with an object name (%2)").arg(sweepName(w), caption);
        // Asked before the isControl filter, because a scroll area is not a control by that test
        // and would be skipped.
        if (const QString slit = slitFault(w); !slit.isEmpty())
            faults << slit;
        if (!isControl(w))
            continue;
        if (const QString cut = cutTextFault(w); !cut.isEmpty())
            faults << cut;
        const int textHeight = w->fontMetrics().height();
        if (w->height() < textHeight)
            faults << QStringLiteral("%1 is %2 px high, lower than its text (%3 px)").arg(sweepName(w)).arg(w->height()).arg(textHeight);
        const bool isBox = qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
            || qobject_cast<const QAbstractSpinBox*>(w);
        // Stricter than reachableOnScreen, which accepts one text height: with a font 16 px high,
        // a box must be at least 32 px wide here.
        if (isBox && w->width() < 2 * textHeight)
            faults << QStringLiteral("%1 is %2 px wide, a sliver").arg(sweepName(w)).arg(w->width());
        // Two controls in one place: the one below can be neither seen nor clicked.
        for (const QWidget* sibling : w->parentWidget() ? w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)
                                                       : QList<QWidget*>()) {
            // Later children of a parent are stacked above earlier ones, so the index test reports
            // a pair once, from the control underneath. Both sides of the overlap must exceed 2
            // px: 3 by 3 is a fault, while 2 by 40, as from touching borders, is not.
            if (sibling != w && sibling->isVisible() && isControl(sibling) && !isPartOfAnotherControl(sibling)
                && sibling->geometry().intersected(w->geometry()).width() > 2 && sibling->geometry().intersected(w->geometry()).height() > 2
                && w->parentWidget()->children().indexOf(const_cast<QWidget*>(w)) < w->parentWidget()->children().indexOf(sibling))
                faults << QStringLiteral("%1 lies under %2").arg(sweepName(w), sweepName(sibling));
        }
        // A window too large is said once, not for each of its controls.
        if (const QString fault = offScreenFault(w); !fault.isEmpty() && !faults.contains(fault))
            faults << fault;
    }
    return faults;
}

::testing::AssertionResult inViewAsOpened(QWidget* window, const QString& name)
{
    // Looks the control up by name and answers for a missing one; the overload taking a pointer
    // needs a control that exists.
    QWidget* control = window ? window->findChild<QWidget*>(name) : nullptr;
    if (!control)
        return ::testing::AssertionFailure() << name.toStdString() << " does not exist";
    return inViewAsOpened(control);
}

::testing::AssertionResult inViewAsOpened(QWidget* control)
{
    // Neither scrolls nor processes events, since either could change the opening view being
    // judged. It has to be called before a check that scrolls, such as usableOnScreen.
    const std::string name = nameOf(control).toStdString();
    if (!control->isVisible())
        return ::testing::AssertionFailure() << name << " is not shown";
    for (QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
        auto* scroll = qobject_cast<QScrollArea*>(parent);
        if (!scroll || !scroll->widget() || !scroll->widget()->isAncestorOf(control))
            continue;
        const QRect inner(control->mapTo(scroll->widget(), QPoint(0, 0)), control->size());
        // Scrolling moves the contents widget to negative positions, so the negated position is
        // where the visible part begins: scrolled down by 120 px, the contents sit at y -120 and
        // the view starts at 120.
        const QRect seen(-scroll->widget()->pos(), scroll->viewport()->size());
        if (!seen.contains(inner))
            return ::testing::AssertionFailure()
                << name << " is out of view in " << nameOf(scroll).toStdString() << " as the panel opens (at y " << inner.y()
                << " of " << inner.height() << " px; the area shows y " << seen.top() << " to " << seen.bottom() << ")";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult listsWholeAndShowsItsStart(QComboBox* combo)
{
    const std::string name = nameOf(combo).toStdString();
    // A cursor away from the start in a text wider than the box means the box has scrolled to its
    // end. A box with focus is exempt, as the user may be typing in it.
    if (QLineEdit* box = combo->lineEdit(); box && !box->hasFocus() && box->cursorPosition() != 0
        && box->fontMetrics().horizontalAdvance(box->text()) > box->contentsRect().width() - 4)
        return ::testing::AssertionFailure() << name << " shows the tail of \"" << box->text().toStdString() << "\"";
    // With nothing to list, or a combo the user cannot open, the list part is passed; the closed
    // text has already been judged.
    if (combo->count() == 0 || !combo->isVisible() || !combo->isEnabled())
        return ::testing::AssertionSuccess();
    int widest = 0;
    QString widestText;
    for (int row = 0; row < combo->count(); ++row) {
        // Measured in the list's font, which can differ from the combo's own.
        const int width = combo->view()->fontMetrics().horizontalAdvance(combo->itemText(row));
        if (width > widest) {
            widest = width;
            widestText = combo->itemText(row);
        }
    }
    // Opened where a user opens it: one press and release on its arrow, through the window system,
    // once scrolled to.
    scrollInto(combo);
    (void)pressAndReleaseOnArrow(combo);
    QWidget* popup = combo->view()->window();
    // Whether the click worked is judged by the popup being on screen as a window of its own, not
    // by the result of the click helper.
    const bool opened = popup != combo->window() && popup->isVisible();
    const int room = popup->screen() ? popup->screen()->availableGeometry().width() : kScreenWidth;
    // Read while the list is still open, because closing it comes next and the width must be the
    // one the user saw.
    const int shown = combo->view()->viewport()->width();
    // The list is closed before either failure is returned, so a failed check leaves no popup over
    // the window for the next one.
    if (opened)
        combo->hidePopup();
    QApplication::processEvents();
    if (!opened)
        return ::testing::AssertionFailure() << name << " did not open its list";
    // An entry wider than the screen cannot be asked to fit: on a 1366 px screen the demand stops
    // at 1326 px, even for an entry of 1500.
    if (shown < std::min(widest, room - 40))
        return ::testing::AssertionFailure() << name << " lists \"" << widestText.toStdString() << "\" (" << widest << " px) in " << shown << " px";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult showsWhole(QWidget* window, const QString& name, const QString& text)
{
    QWidget* box = window ? window->findChild<QWidget*>(name) : nullptr;
    if (!box)
        return ::testing::AssertionFailure() << name.toStdString() << " does not exist";
    QString shown;
    if (const auto* combo = qobject_cast<const QComboBox*>(box))
        shown = combo->currentText();
    else if (const auto* edit = qobject_cast<const QLineEdit*>(box))
        shown = edit->text();
    // The value is compared before the width, so a box holding something else fails for that and
    // not for its size. A widget that is neither combo nor line edit counts as holding an empty
    // text.
    if (shown != text)
        return ::testing::AssertionFailure() << name.toStdString() << " holds \"" << shown.toStdString() << "\", not \"" << text.toStdString() << "\"";
    if (!box->isVisible())
        return ::testing::AssertionFailure() << name.toStdString() << " is not shown";
    if (const QString cut = cutTextFault(box); !cut.isEmpty())
        return ::testing::AssertionFailure() << cut.toStdString();
    return ::testing::AssertionSuccess();
}

void fillTypicalValues(QWidget* window)
{
    constexpr int kShort = 20;
    const QString digits = u"73269090415263748596"_s;
    for (QComboBox* combo : window->findChildren<QComboBox*>()) {
        // A combo that already shows something keeps it, and one that is not editable is left as
        // it is, since a text cannot be typed into it.
        if (!combo->isVisible() || !combo->isEditable() || !combo->currentText().isEmpty())
            continue;
        QString widest;
        for (int i = 0; i < combo->count(); ++i) {
            const QString text = combo->itemText(i);
            // The widest starts as an empty text of no width, so a combo without a short entry
            // ends with it still empty and is skipped below.
            if (text.size() <= kShort && combo->fontMetrics().horizontalAdvance(text) > combo->fontMetrics().horizontalAdvance(widest))
                widest = text;
        }
        if (widest.isEmpty())
            continue;
        // The combo and its line edit each send signals of their own when the text changes, so
        // both are held until the end of this round of the loop.
        const QSignalBlocker holdCombo(combo);
        const QSignalBlocker holdBox(combo->lineEdit());
        combo->setEditText(widest);
        // As the box's own change of text does, with the window not told.
        combo->updateGeometry();
    }
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        // The inner boxes of combos and spin boxes are passed over: combos were handled above, and
        // a spin box owns the text of its editor.
        if (!box->isVisible() || !box->text().isEmpty() || box->echoMode() != QLineEdit::Normal
            || qobject_cast<QComboBox*>(box->parentWidget()) || qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
            continue;
        const bool masked = !box->inputMask().isEmpty();
        // A box without a set limit has Qt's default maximum length of 32767, so this also skips
        // free-text boxes, for which no typical width is known.
        if (!masked && box->maxLength() > kShort)
            continue;
        const QSignalBlocker hold(box);
        // A box limited to 8 characters gets the first 8 digits. A masked box is offered all 20,
        // and its mask keeps those that fit its places.
        box->setText(digits.left(masked ? kShort : box->maxLength()));
    }
    // Lets the geometry updates asked for above reach the layouts before the caller measures.
    QApplication::processEvents();
}

QString screensFolder()
{
    // Taken from the working directory at the time of the call, so a test run from another folder
    // writes its pictures there.
    return QDir::current().filePath(QStringLiteral("test-artifacts/screens"));
}

void checkScreen(const QWidget* widget, const QString& picture)
{
    // A null widget ends this function here, as the lines below use it; the other checks are
    // EXPECTs, so a picture that cannot be saved does not hide the faults.
    ASSERT_NE(widget, nullptr) << picture.toStdString();
    // As a person looks: once the layouts have settled.
    QApplication::processEvents();
    QDir().mkpath(screensFolder());
    const QString file = QDir(screensFolder()).filePath(picture + QStringLiteral(".png"));
    // Pictures the whole window even when one panel is checked, so the panel is seen in its place.
    EXPECT_TRUE(widget->window()->grab().save(file)) << file.toStdString();
    const QStringList faults = screenFaults(widget);
    EXPECT_TRUE(faults.isEmpty()) << picture.toStdString() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
}

} // namespace testing_support
