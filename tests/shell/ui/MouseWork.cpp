/*
 * Plays a clerk's hand on a window: changes one control with simulated mouse and keys, then leaves
 * the window and notes what it asked. changeableByHand tells whether a control can be tried, and
 * changeByHand picks the helper for its type and returns a Made, which can show the change and try
 * to undo it, or nullopt when nothing changed. The leave functions run one of the ways() with a
 * scripted answer and return a Left, which leftNothing and expectEveryWayAsksAndNoKeeps judge. Two
 * file-wide settings, set through typeOverToday and typeInstead, steer what is typed and stay in
 * force until set again.
 */
#include "MouseWork.h"

#include "PanelWalk.h"
#include "ScreenCheck.h"
#include "ScreensFixture.h"
#include "WindowDriver.h"

#include "common/Session.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "platform/widgets/ShownText.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

#include <stdexcept>
#include <string_view>

namespace testing_support {

using namespace Qt::StringLiterals;

// Gives the frame only when the window sits directly in an MDI sub-window; a window of its own, or
// null, gives null, and closeByTitleBar then does nothing.
QMdiSubWindow* frameOf(QWidget* window)
{
    return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
}

void closeByTitleBar(QWidget* window)
{
    QMdiSubWindow* frame = frameOf(window);
    if (!frame)
        return;
    // The move is sent to the top-level native window, so the frame's centre has to be mapped into
    // that window's coordinates first.
    QTest::mouseMove(frame->window()->windowHandle(), frame->mapTo(frame->window(), frame->rect().center()));
    clickTitleBarClose(frame);
}

namespace {

// A press and release of the left button at the indicator of a check box or an option.
void pressIndicator(QAbstractButton* button, QStyle::SubElement indicator)
{
    // The style works out where the indicator lies from the button's own state and size. The
    // centre of a wide check box can fall beyond its label, where a click does not toggle it.
    QStyleOptionButton option;
    option.initFrom(button);
    const QPoint at = button->style()->subElementRect(indicator, &option, button).center();
    QTest::mousePress(button, Qt::LeftButton, {}, at);
    QTest::mouseRelease(button, Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

// A box that holds a value of its own: a combo's or a spin box's line is part of its owner.
QLineEdit* ownBox(QWidget* control)
{
    auto* box = qobject_cast<QLineEdit*>(control);
    if (!box || box->isReadOnly() || qobject_cast<QComboBox*>(box->parentWidget()) || qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
        return nullptr;
    return box;
}

bool isSearchButton(QWidget* control)
{
    // captionOf upper-cases the caption and falls back on the tool tip, so a button showing only
    // an icon is recognised as well.
    return qobject_cast<QPushButton*>(control) && captionOf(control).startsWith(u"PESQUISAR"_s);
}

// The other windows shown: tops and the main window's sub-windows.
QWidgetList shownWindows(QWidget* window)
{
    QWidgetList windows;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            windows << top;
    // Sub-windows are listed by their inner widget, not their frame, so that the entries compare
    // directly with the window pointers the callers hold.
    if (QMdiSubWindow* frame = frameOf(window); frame && frame->mdiArea())
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (sub->isVisible() && sub->widget())
                windows << sub->widget();
    return windows;
}

// Whether the panel walked holds a new record (typeOverToday).
bool todayTypedOver = false;

// What a clerk types over a box that holds no more digits: a figure with its places ("1.196,91")
// with its last digit another, a date ("20/03/2025") the day before (the next on the 1st), so
// that the value still fits its column, still reads as one and keeps its record in the lists
// that show a period up to today; empty for any other box, and for a date that is today's on a
// record a list opened (a list of the day's records would lose it).
QString typedOver(const QWidget* control)
{
    // The comma and a digit after it are required: "1.196,91" is a figure, while a plain "15" is
    // not and gets a digit typed at its end instead.
    static const QRegularExpression figure(u"^-?[0-9.]*,[0-9]+$"_s);
    // The first group is the day and the second the rest, so "20/03/2025" splits into "20" and
    // "/03/2025" and only the day is rewritten.
    static const QRegularExpression date(u"^([0-9]{2})(/[0-9]{2}/[0-9]{4})$"_s);
    const auto* box = qobject_cast<const QLineEdit*>(control);
    if (!box)
        return {};
    const QString text = box->text();
    if (figure.match(text).hasMatch()) {
        // Less by a unit of its last place, but never down to nothing (a zero figure gets more).
        const int last = text.back().digitValue();
        static const QRegularExpression nonZero(u"[1-9]"_s);
        // Goes down only if another digit is not zero: "1.196,91" becomes "1.196,90", but "0,01"
        // becomes "0,02". A last digit of 0 goes up, "10,00" to "10,01", so nothing is borrowed
        // from the digits before it; "0,09" can do neither and becomes "0,08".
        const bool down = last > 0 && text.chopped(1).contains(nonZero);
        return text.chopped(1) + QString::number(down ? last - 1 : last < 9 ? last + 1 : 8);
    }
    if (const QRegularExpressionMatch day = date.match(text); day.hasMatch() && (todayTypedOver || text != common::currentSession().dataServidorText())) {
        const int shown = day.captured(1).toInt();
        // "20/03/2025" becomes "19/03/2025" and "01/03/2025" becomes "02/03/2025", so the month
        // never changes. The padding keeps two digits when 10 turns into 9.
        return QString::number(shown > 1 ? shown - 1 : shown + 1).rightJustified(2, u'0') + day.captured(2);
    }
    return {};
}

// What the walk types over a one-line box instead (typeInstead); empty when off.
QString typedInstead;

std::optional<Made> typeAtTheEnd(QWidget* part, QWidget* control)
{
    const QString before = platform::shownText(control);
    // Clicks near the right edge to give the control the focus as a hand would; the End key then
    // puts the cursor after the last character, with Ctrl in a text of several lines, where End
    // alone stops at the end of the line.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(control->width() - 3, control->height() / 2));
    QTest::keyClick(control, Qt::Key_End, qobject_cast<QLineEdit*>(control) ? Qt::NoModifier : Qt::ControlModifier);
    // The set value wins over the derived one, but only in a one-line box. Both sources give a
    // text for a QLineEdit alone, so the cast below is never null when "over" holds something.
    const QString over = !typedInstead.isEmpty() && qobject_cast<QLineEdit*>(control) ? typedInstead : typedOver(control);
    // What the box showed, typed back to set it back (nullopt: the "7" typed is taken back).
    const std::optional<QString> typed = over.isEmpty() ? std::nullopt : std::optional(qobject_cast<QLineEdit*>(control)->text());
    if (over.isEmpty())
        QTest::keyClicks(control, u"7"_s);
    else
        replaceWholeText(control, over);
    QApplication::processEvents();
    // Compared by what is shown, since a full box or a validator may swallow the key; nothing has
    // changed then and there is nothing to undo.
    if (platform::shownText(control) == before)
        return std::nullopt;
    Q_UNUSED(part);
    // The functions in Made may run after the window is gone. The QPointer turns null when the
    // control is deleted, so they return an empty text or false instead of touching it.
    QPointer<QWidget> held(control);
    return Made { control, [held] { return held ? platform::shownText(held) : QString(); }, [held, before, typed] {
                     if (!held)
                         return false;
                     if (!typed)
                         QTest::keyClick(held, Qt::Key_Backspace);
                     else
                         replaceWholeText(held, *typed);
                     return platform::shownText(held) == before;
                 } };
}

std::optional<Made> chooseOther(platform::ComboBox* combo)
{
    const QString loaded = combo->currentText();
    QString other;
    // Takes the first item that is neither blank nor the one shown; a combo offering no such item
    // cannot be changed.
    for (int index = 0; index < combo->count() && other.isEmpty(); ++index)
        if (combo->itemText(index) != loaded && !combo->itemText(index).isEmpty())
            other = combo->itemText(index);
    if (other.isEmpty())
        return std::nullopt;
    pickFromList(combo, other);
    QApplication::processEvents();
    if (combo->currentText() == loaded)
        return std::nullopt;
    QPointer<platform::ComboBox> held(combo);
    return Made { combo, [held] { return held ? held->currentText() : QString(); }, [held, loaded] {
                     // The text loaded may not be among the items, for instance when the list was
                     // filled again since; it cannot be picked back then and the undo reports
                     // failure.
                     if (!held || held->findText(loaded) < 0)
                         return false;
                     pickFromList(held, loaded);
                     return held->currentText() == loaded;
                 } };
}

std::optional<Made> tickOnce(QCheckBox* box)
{
    const bool loaded = box->isChecked();
    tick(box);
    // The box is read again because a handler of the window may set it straight back, which counts
    // as no change.
    if (box->isChecked() == loaded)
        return std::nullopt;
    QPointer<QCheckBox> held(box);
    return Made { box, [held] { return held && held->isChecked() ? u"☑"_s : u"☐"_s; }, [held, loaded] {
                     if (!held)
                         return false;
                     tick(held);
                     return held->isChecked() == loaded;
                 } };
}

std::optional<Made> chooseOption(QRadioButton* option)
{
    // Clicking an option already chosen changes nothing, as a click cannot clear a radio button.
    if (option->isChecked())
        return std::nullopt;
    QPointer<QRadioButton> was;
    // Qt makes radio buttons of the same parent exclusive by default, so the one to choose again
    // on undo is looked for among the direct siblings. If none was chosen before, the undo returns
    // false: no click brings that state back.
    for (auto* sibling : option->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (sibling->isChecked())
            was = sibling;
    pressIndicator(option, QStyle::SE_RadioButtonIndicator);
    if (!option->isChecked())
        return std::nullopt;
    QPointer<QRadioButton> held(option);
    return Made { option, [held] { return held && held->isChecked() ? u"◉"_s : u"○"_s; }, [was] {
                     if (!was || !was->isVisible() || !was->isEnabled())
                         return false;
                     pressIndicator(was, QStyle::SE_RadioButtonIndicator);
                     return was->isChecked();
                 } };
}

// The first row of the list a hand can tick: its check box shown and enabled, in the first column
// holding one; invalid when it has none.
QModelIndex tickableCell(const QAbstractItemView* list)
{
    const QAbstractItemModel* model = list->model();
    for (int row = 0; model && row < model->rowCount(list->rootIndex()); ++row)
        for (int column = 0; column < model->columnCount(list->rootIndex()); ++column) {
            const QModelIndex cell = model->index(row, column, list->rootIndex());
            const Qt::ItemFlags flags = model->flags(cell);
            // The flags alone are not enough: a cell draws a check box only if it has check state
            // data, and a hidden row or column gives an empty rectangle that cannot be clicked.
            if ((flags & Qt::ItemIsUserCheckable) && (flags & Qt::ItemIsEnabled) && cell.data(Qt::CheckStateRole).isValid()
                && !list->visualRect(cell).isEmpty())
                return cell;
        }
    return {};
}

// The rows ticked, by their text.
QString tickedRows(const QAbstractItemView* list)
{
    QStringList rows;
    const QAbstractItemModel* model = list->model();
    for (int row = 0; model && row < model->rowCount(list->rootIndex()); ++row)
        for (int column = 0; column < model->columnCount(list->rootIndex()); ++column)
            if (const QModelIndex cell = model->index(row, column, list->rootIndex()); cell.data(Qt::CheckStateRole).toInt() == Qt::Checked)
                rows << cell.data(Qt::DisplayRole).toString() + u'#' + QString::number(row);
    return rows.join(u'|');
}

// A press and release of the left button at the cell's check box.
void tickCell(QAbstractItemView* list, const QModelIndex& cell)
{
    // Scrolling comes first, because visualRect is relative to the viewport and would otherwise
    // place the click where the cell was before.
    list->scrollTo(cell);
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualRect(cell);
    // The style sets a place aside for the check box only when the option says the item has one.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QPoint at = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

// The list's first row a hand can tick, ticked (or unticked) at its check box.
std::optional<Made> tickARow(QAbstractItemView* list)
{
    // A persistent index follows its row if the model sorts or inserts rows before the undo; after
    // a model reset it is invalid and the undo returns false.
    const QPersistentModelIndex cell = tickableCell(list);
    const QString before = tickedRows(list);
    tickCell(list, cell);
    if (tickedRows(list) == before)
        return std::nullopt;
    QPointer<QAbstractItemView> held(list);
    return Made { list, [held] { return held ? tickedRows(held) : QString(); }, [held, cell, before] {
                     if (!held || !cell.isValid())
                         return false;
                     tickCell(held, cell);
                     return tickedRows(held) == before;
                 } };
}

// A search button's window opened, in the main window's area or as a window of its own, and its
// first row double-clicked: it hands the row to the part.
std::optional<Made> pickThroughSearch(QWidget* window, QWidget* part, QPushButton* button)
{
    // Both the record and the windows shown are noted before the click: the search window is found
    // as the one that was not there before, and the pick is judged by whether the record differs.
    const QStringList before = shownRecord(part);
    const QWidgetList shown = shownWindows(window);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QApplication::processEvents();
    platform::ListView* rows = nullptr;
    for (QWidget* opened : shownWindows(window))
        if (!shown.contains(opened) && opened != window && !rows)
            rows = opened->findChild<platform::ListView*>();
    // Without a list, or with an empty one, there is no row to hand over, so no change is
    // reported.
    if (!rows || rows->rowCount() == 0)
        return std::nullopt;
    doubleClickRow(rows, 0);
    QApplication::processEvents();
    if (shownRecord(part) == before)
        return std::nullopt; // the pick chose only what a list shows
    // The clerk comes back to the window, a click on its panel's edge.
    QTest::mouseClick(part, Qt::LeftButton, {}, QPoint(1, 1));
    QApplication::processEvents();
    QPointer<QWidget> held(part);
    // A pick is not taken back by hand: the undo always returns false, and only the text of the
    // whole record is offered to show the change.
    return Made { button, [held] { return held ? shownRecord(held).join(u'|') : QString(); }, [] { return false; } };
}

} // namespace

void tick(QCheckBox* box)
{
    pressIndicator(box, QStyle::SE_CheckBoxIndicator);
}

// Makes captions comparable: "&Pesquisar " becomes "PESQUISAR", with the mnemonic mark and outer
// spaces gone. A widget that is not a button gives an empty text.
QString captionOf(const QWidget* button)
{
    const auto* pressed = qobject_cast<const QAbstractButton*>(button);
    if (!pressed)
        return {};
    return (pressed->text().isEmpty() ? pressed->toolTip() : pressed->text()).remove(u'&').trimmed().toUpper();
}

// Lists "name=value" for check boxes, one-line boxes and combos, in the order of the widget tree,
// so two calls can be compared directly. Options, larger texts and lists are left out: a change in
// those alone compares as equal.
QStringList shownRecord(QWidget* part)
{
    QStringList shown;
    for (QWidget* control : part->findChildren<QWidget*>()) {
        if (platform::marksNoWork(control))
            continue;
        if (auto* tickBox = qobject_cast<QCheckBox*>(control))
            shown << control->objectName() + (tickBox->isChecked() ? u"=☑"_s : u"=☐"_s);
        else if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control))
            shown << control->objectName() + u'=' + platform::shownText(control);
    }
    return shown;
}

// Lets typedOver change a box showing today's date. A list cannot lose a record that is still new,
// so callers pass true there and must pass false again before walking a record opened from a list.
void typeOverToday(bool onANewRecord)
{
    todayTypedOver = onANewRecord;
}

// Sets the text typeAtTheEnd types over each one-line box from now on; an empty text goes back to
// deriving it from what the box shows.
void typeInstead(const QString& value)
{
    typedInstead = value;
}

void replaceWholeText(QWidget* control, const QString& text)
{
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    // Typing replaces the selection, but an empty text sends no keys and would leave the old value
    // selected in place, so it is deleted instead.
    if (text.isEmpty())
        QTest::keyClick(control, Qt::Key_Backspace);
    else
        QTest::keyClicks(control, text);
}

// Must accept the same types as changeByHand. A true here is a chance, not a promise: the change
// may still come to nothing, and changeByHand then returns nullopt.
bool changeableByHand(QWidget* control)
{
    if (!control->isVisible() || !control->isEnabled() || !usableOnScreen(control))
        return false;
    if (ownBox(control) || isSearchButton(control) || qobject_cast<QCheckBox*>(control))
        return true;
    if (auto* option = qobject_cast<QRadioButton*>(control))
        return !option->isChecked();
    // One item is enough to pass, though chooseOther finds nothing to pick when that item is the
    // one shown.
    if (auto* combo = qobject_cast<platform::ComboBox*>(control))
        return combo->count() > 0;
    if (auto* text = qobject_cast<QPlainTextEdit*>(control))
        return !text->isReadOnly();
    if (auto* text = qobject_cast<QTextEdit*>(control))
        return !text->isReadOnly();
    if (auto* list = qobject_cast<QAbstractItemView*>(control))
        return tickableCell(list).isValid();
    return false;
}

std::optional<Made> changeByHand(QWidget* window, QWidget* part, QWidget* control)
{
    if (ownBox(control) || qobject_cast<QPlainTextEdit*>(control) || qobject_cast<QTextEdit*>(control))
        return typeAtTheEnd(part, control);
    if (auto* combo = qobject_cast<platform::ComboBox*>(control))
        return chooseOther(combo);
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return tickOnce(box);
    if (auto* option = qobject_cast<QRadioButton*>(control))
        return chooseOption(option);
    if (isSearchButton(control))
        return pickThroughSearch(window, part, static_cast<QPushButton*>(control));
    // tickARow does not check the cell it finds, so a list without a row to tick has to be kept
    // away from it here.
    if (auto* list = qobject_cast<QAbstractItemView*>(control); list && tickableCell(list).isValid())
        return tickARow(list);
    return std::nullopt;
}

bool Way::isOwn() const
{
    // The way is known by its text, which must stay equal to the one in ways(); leftNothing
    // depends on "Esc" in the same manner.
    return std::string_view(how) == "its own way out";
}

// Each way receives the window and its own button, and uses only the one it needs. With a null
// button the third does nothing at all, so the window stays open and asks nothing.
const std::vector<Way>& ways()
{
    static const std::vector<Way> all {
        { "the title bar's ✕", [](QWidget* window, QPushButton*) { closeByTitleBar(window); } },
        { "Esc", [](QWidget* window, QPushButton*) { pressEscape(window); } },
        { "its own way out", [](QWidget*, QPushButton* own) {
             if (own)
                 QTest::mouseClick(own, Qt::LeftButton, {}, own->rect().center());
         } },
    };
    return all;
}

// Picks the first usable button whose panel is the changed control or holds it. A button leaving
// some other panel would not put this change at stake, so no question could be expected of it.
QPushButton* ownWayOut(QWidget* window, QWidget* part, QWidget* changed)
{
    for (QPushButton* way : waysOutOf(window, part)) {
        QWidget* left = panelLeftBy(way, window);
        if (way->isVisible() && way->isEnabled() && left && (left == changed || left->isAncestorOf(changed)))
            return way;
    }
    return nullptr;
}

Left leaveAnswering(const Way& way, QWidget* window, QPushButton* own, platform::DialogAnswer answer)
{
    QuestionsOnScreen questions;
    // The answer is set before leaving, because the question comes up and is answered while
    // way.leave is still running.
    questions->answerMessage(answer);
    try {
        // A logic_error thrown on the way out becomes a test failure instead of ending the test,
        // and the messages told up to then are still counted below.
        way.leave(window, own);
    } catch (const std::logic_error& asked) {
        ADD_FAILURE() << "asked " << asked.what();
    }
    QApplication::processEvents();
    const QStringList told = messageTexts(*questions);
    return { told.count(kLeavingQuestion), told.contains(u"Antes de Sair, Salve a Alteração em Andamento."_s) };
}

Left leaveAnsweringPastBoxQuestions(const Way& way, QWidget* window, QPushButton* own, platform::DialogAnswer answer)
{
    // Leaving may delete the window, and it is looked at again before the second try; the QPointer
    // tells whether it is still there.
    const QPointer<QWidget> shown(window);
    QuestionsOnScreen questions;
    questions.answerOtherQuestions(kLeavingQuestion, platform::DialogAnswer::No);
    questions->answerMessage(answer);
    const auto leave = [&] {
        try {
            way.leave(shown, own);
        } catch (const std::logic_error& asked) {
            ADD_FAILURE() << "asked " << asked.what();
        }
        QApplication::processEvents();
    };
    leave();
    const bool boxAsked = !questions.otherQuestions().isEmpty();
    // A box's own question answered No can stop the leaving before the window asks its own. A
    // second try is made only then, with the window still open and the leaving question not yet
    // put, so that question is never counted from both tries.
    if (boxAsked && shown && shown->isVisible() && messageTexts(*questions).count(kLeavingQuestion) == 0)
        leave();
    const QStringList told = messageTexts(*questions);
    return { told.count(kLeavingQuestion), told.contains(u"Antes de Sair, Salve a Alteração em Andamento."_s) };
}

bool leftNothing(const Way& way, const Left& left)
{
    // True when the leaving question was not put and that is acceptable: the window told the clerk
    // to save first, or the way was Esc, which may do nothing. For the other ways, silence without
    // that message is not accepted.
    return left.asked == 0 && (left.refused || std::string_view(way.how) == "Esc");
}

// The ways are tried one after another on the same window, so each No must leave it open for the
// next. The own button must exist: with null its way asks nothing and is reported as having left
// without asking.
void expectEveryWayAsksAndNoKeeps(const QPointer<QWidget>& window, QPushButton* own, const QPointer<QWidget>& part,
    const std::function<QString()>& kept)
{
    const QString shown = kept();
    for (const Way& way : ways()) {
        SCOPED_TRACE(way.how);
        const Left left = leaveAnswering(way, window, own, platform::DialogAnswer::No);
        // A deleted window or part turns its QPointer null; the test stops here because both are
        // read just below.
        ASSERT_FALSE(window.isNull() || part.isNull());
        if (!leftNothing(way, left)) {
            EXPECT_EQ(left.asked, 1) << "left without asking";
        }
        EXPECT_TRUE(window->isVisible() && part->isVisible()) << "closed on No";
        EXPECT_EQ(kept(), shown) << "the change was lost";
    }
}

} // namespace testing_support
