// No question over no work: every window of the menu and every panel the walk reaches in it (as it
// opens, a stored record opened, a new one started), left untouched by the title bar's ✕, Esc and
// the panel's own way out, and again after browsing from one row of its lists to another, asks
// nothing. Then every control that may only choose what a list shows (a check box, an option, a
// combo picked through its list) changed alone with the mouse asks on leaving only where the
// panel's save, pressed instead, stores something. Each ctest entry walks the windows of some of
// the menu's modules, its slice (QUINTARA_TEST_SLICE "k/n").
#include "MouseWork.h"
#include "ScreenCheck.h"
#include "ScreensFixture.h"
#include "StoredRow.h"
#include "WindowDriver.h"

#include "app/EveryWindow.h"
#include "common/ui/desk/SearchWindowRegistry.h"
#include "platform/widgets/ActionOfButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "shell/MainMenuEntries.h"
#include "shell/ui/MDI.h"

#include <QApplication>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWindow>

#include <functional>
#include <iostream>
#include <map>
#include <stdexcept>

namespace {

using testing_support::closeByTitleBar;
using testing_support::frameOf;

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::FoundPanel;
using testing_support::saveOf;
using testing_support::Screens;

const QString kLeaving = u"Deseja sair sem salvar?"_s;

// The slice of the menu this run walks: the modules whose place among the menu bar's entries
// is k modulo n.
std::pair<int, int> sliceOfMenu()
{
    const QString slice = qEnvironmentVariable("QUINTARA_TEST_SLICE", u"0/1"_s);
    const QStringList numbers = slice.split(u'/');
    return { numbers.value(0).toInt(), qMax(1, numbers.value(1).toInt()) };
}

// The place of the entry's menu-bar entry among them.
int moduleIndex(const shell::MainMenuEntry& entry)
{
    const shell::MainMenuEntry* top = &entry;
    while (!top->isTopLevel())
        if (const shell::MainMenuEntry* parent = shell::findMainMenuEntry(top->parentText()))
            top = parent;
        else
            break;
    int index = 0;
    for (const shell::MainMenuEntry& each : shell::mainMenuEntries()) {
        if (&each == top)
            return index;
        if (each.isTopLevel())
            ++index;
    }
    return index;
}

// A way out of a panel; the panel's own button where it has one.
struct Way {
    const char* how;
    std::function<void(QWidget* window, QPushButton* own)> leave;
};

const std::vector<Way>& untouchedWays()
{
    static const std::vector<Way> all {
        { "the title bar's ✕", [](QWidget* window, QPushButton*) { closeByTitleBar(window); } },
        { "Esc", [](QWidget* window, QPushButton*) { testing_support::pressEscape(window); } },
        { "its own way out", [](QWidget*, QPushButton* own) {
             if (own)
                 QTest::mouseClick(own, Qt::LeftButton, {}, own->rect().center());
         } },
    };
    return all;
}

// Leaves that way, every question answered No; how many times leaving asked.
qsizetype leavingAsked(const Way& way, QWidget* window, QPushButton* own)
{
    testing_support::QuestionsOnScreen questions;
    for (int answer = 0; answer < 4; ++answer)
        questions->answerMessage(DialogAnswer::No);
    try {
        way.leave(window, own);
    } catch (const std::logic_error&) {
        // A question of the window's own beyond the answers given: not leaving's.
    }
    QApplication::processEvents();
    return testing_support::messageTexts(*questions).count(kLeaving);
}

// A panel opened afresh in a window of its own.
struct Reached {
    QPointer<QWidget> window;
    QPointer<QWidget> panel;
    [[nodiscard]] bool shown() const { return !window.isNull() && !panel.isNull() && panel->isVisible(); }
};

Reached reachAfresh(testing_support::PanelWalk& walk, const FoundPanel& found)
{
    platform::ScopedDialogs quiet;
    Reached reached;
    reached.window = walk.reach(found, reached.panel);
    QApplication::processEvents();
    return reached;
}

// The lists of the panel a hand can click, with two rows at least.
QList<platform::ListView*> browsableLists(QWidget* panel)
{
    QList<platform::ListView*> lists;
    for (platform::ListView* list : panel->findChildren<platform::ListView*>())
        if (list->isVisible() && list->isEnabled() && list->rowCount() >= 2 && testing_support::usableOnScreen(list))
            lists << list;
    return lists;
}

// Whether the button starts a new record: made to add, or, made by hand, captioned ADICIONAR or
// NOVO.
bool startsARecord(const QAbstractButton* button)
{
    const QString caption = (button->text().isEmpty() ? button->toolTip() : button->text()).remove(u'&').trimmed().toUpper();
    return platform::madeFor(button, platform::ButtonAction::Add) || caption.startsWith(u"ADICIONAR"_s) || caption == u"NOVO"_s;
}

// The panel's buttons that start a new record.
QList<QPushButton*> addButtons(QWidget* panel)
{
    QList<QPushButton*> found;
    for (QPushButton* button : panel->findChildren<QPushButton*>())
        if (startsARecord(button) && button->isVisible() && button->isEnabled() && testing_support::usableOnScreen(button))
            found << button;
    return found;
}

// Whether the panel's last step started a new record.
bool startedByItsStep(const FoundPanel& found, QWidget* window)
{
    if (found.steps.empty() || found.steps.back().kind != testing_support::WalkStep::Kind::Click || found.steps.back().name.isEmpty())
        return false;
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>(found.steps.back().name))
        if (startsARecord(button))
            return true;
    return false;
}

// The controls that may only choose what a list shows, a hand can use: check boxes, options and
// combos, and in a panel no save stores, the boxes to type into (a search, a period), in the
// order they were made.
QList<QWidget*> choosers(QWidget* panel, bool withSave)
{
    QList<QWidget*> found;
    for (QWidget* control : panel->findChildren<QWidget*>()) {
        const auto* box = qobject_cast<QLineEdit*>(control);
        const bool typed = !withSave && box && !box->isReadOnly() && !qobject_cast<QComboBox*>(box->parentWidget())
            && !qobject_cast<QAbstractSpinBox*>(box->parentWidget());
        const bool kind = typed || qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)
            || qobject_cast<platform::ComboBox*>(control);
        if (kind && control->isVisible() && control->isEnabled() && testing_support::usableOnScreen(control))
            found << control;
    }
    return found;
}

// A press and release at the check box's or option's indicator.
void clickIndicator(QAbstractButton* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const auto element = qobject_cast<QRadioButton*>(box) ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator;
    const QPoint at = box->style()->subElementRect(element, &option, box).center();
    QTest::mousePress(box, Qt::LeftButton, {}, at);
    QTest::mouseRelease(box, Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

// Changes the control with the mouse (a box: a click into it, then a letter typed); false when
// it could not change.
bool changedByHand(QWidget* control)
{
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        const QString shown = box->text();
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QTest::keyClick(box, Qt::Key_End);
        testing_support::typeKeys(box, u"7"_s);
        QApplication::processEvents();
        return box->text() != shown;
    }
    if (auto* tick = qobject_cast<QAbstractButton*>(control)) {
        const bool was = tick->isChecked();
        clickIndicator(tick);
        return tick->isChecked() != was;
    }
    auto* combo = qobject_cast<platform::ComboBox*>(control);
    if (!combo)
        return false;
    const QString shown = combo->currentText();
    for (int index = 0; index < combo->count(); ++index) {
        if (combo->itemText(index) == shown || combo->itemText(index).isEmpty())
            continue;
        testing_support::pickFromList(combo, combo->itemText(index));
        QApplication::processEvents();
        return combo->currentText() != shown;
    }
    return false;
}

QString untouchedNameOf(const QWidget* control)
{
    return control->objectName().isEmpty() ? QString::fromUtf8(control->metaObject()->className()) : control->objectName();
}

class UntouchedWalk : public Screens {
protected:
    // The windows of the menu in this run's slice, found by walking the menu.
    QStringList windowsOfThisSlice() const
    {
        const auto [slice, slices] = sliceOfMenu();
        const QStringList every = menuWindows();
        QStringList mine;
        for (const shell::MainMenuEntry& entry : shell::mainMenuEntries())
            if (entry.kind == shell::MenuKind::Window && every.contains(entry.targetText()) && !mine.contains(entry.targetText())
                && moduleIndex(entry) % slices == slice)
                mine << entry.targetText();
        return mine;
    }

    // Every way out of the panel left untouched asks nothing; `before` runs first (a browse).
    void expectNoQuestion(testing_support::PanelWalk& walk, const FoundPanel& found, const char* state,
                          const std::function<bool(Reached&)>& before)
    {
        for (const Way& way : untouchedWays()) {
            SCOPED_TRACE(std::string(state) + ", left by " + way.how);
            Reached reached = reachAfresh(walk, found);
            if (!reached.shown())
                continue;
            if (before && !before(reached))
                return;
            QPushButton* own = nullptr;
            if (std::string_view(way.how) == "its own way out") {
                own = testing_support::waysOutOf(reached.window, reached.panel).value(0);
                if (!own)
                    continue;
            }
            EXPECT_EQ(leavingAsked(way, reached.window, own), 0) << "asked over an untouched panel";
        }
    }
};

TEST_F(UntouchedWalk, NoPanelAsksOverNoWorkAndAFilterAsksOnlyWhereTheSaveStoresIt)
{
    desk::WindowRegistry unused;
    app::registerEveryWindow(unused, desk::searchWindowRegistry());
    desk::searchWindowRegistry().preload(m_mdi.get());
    testing_support::PanelWalk walk = panelWalk();
    const QStringList windows = windowsOfThisSlice();
    ASSERT_FALSE(windows.isEmpty());
    const std::vector<FoundPanel> panels = walkPanelsOf(walk, windows);

    std::map<QString, QStringList> reached;
    QStringList panelsWithSave;
    QStringList savedPanelsReached;
    for (const FoundPanel& found : panels) {
        SCOPED_TRACE(found.describe());
        const Reached first = reachAfresh(walk, found);
        if (!first.shown()) {
            std::cout << found.describe() << ": not shown again" << std::endl;
            continue;
        }
        // A new record: any change is work, whatever its save would refuse.
        const bool started = startedByItsStep(found, first.window);
        const bool hasSave = saveOf(first.panel) != nullptr;
        const int lists = static_cast<int>(browsableLists(first.panel).size());
        const int controls = static_cast<int>(choosers(first.panel, hasSave).size());
        const int adds = static_cast<int>(addButtons(first.panel).size());
        if (hasSave)
            panelsWithSave << QString::fromStdString(found.describe());
        walk.closeAll();

        expectNoQuestion(walk, found, "untouched", {});
        // Browsing: a click on another row of each list.
        for (int list = 0; list < lists; ++list)
            expectNoQuestion(walk, found, "browsed", [list](Reached& at) {
                const QList<platform::ListView*> shown = browsableLists(at.panel);
                if (list >= shown.size())
                    return false;
                testing_support::clickRow(shown.at(list), 0);
                testing_support::clickRow(shown.at(list), 1);
                QApplication::processEvents();
                return !at.window.isNull() && !at.panel.isNull();
            });
        // A new record started and left untouched.
        for (int add = 0; add < adds; ++add)
            expectNoQuestion(walk, found, "added", [add](Reached& at) {
                const QList<QPushButton*> shown = addButtons(at.panel);
                if (add >= shown.size())
                    return false;
                try {
                    platform::ScopedDialogs quiet;
                    QTest::mouseClick(shown.at(add), Qt::LeftButton, {}, shown.at(add)->rect().center());
                    QApplication::processEvents();
                } catch (const std::logic_error&) {
                    return false; // it asks something of its own first
                }
                return !at.window.isNull() && !at.panel.isNull() && at.panel->isVisible();
            });

        for (int index = 0; index < controls; ++index) {
            Reached at = reachAfresh(walk, found);
            if (!at.shown())
                continue;
            const QList<QWidget*> shown = choosers(at.panel, hasSave);
            if (index >= shown.size())
                break;
            QPointer<QWidget> control = shown.at(index);
            const QString name = untouchedNameOf(control);
            SCOPED_TRACE(name.toStdString());
            const QStringList stored = testing_support::everyStoredRow(m_run.db());
            try {
                platform::ScopedDialogs quiet;
                if (!changedByHand(control))
                    continue;
            } catch (const std::logic_error&) {
                continue; // the change asked something of its own
            }
            if (testing_support::everyStoredRow(m_run.db()) != stored)
                continue; // stored at once: no work left to lose
            reached[QString::fromStdString(found.describe())] << name;
            if (at.window.isNull())
                continue;
            const qsizetype asked = leavingAsked(untouchedWays().front(), at.window, nullptr);
            walk.closeAll();
            if (asked == 0 || started)
                continue;
            // It asked: the save, pressed instead, must store something.
            Reached again = reachAfresh(walk, found);
            QPushButton* save = again.shown() ? saveOf(again.panel) : nullptr;
            ASSERT_NE(save, nullptr) << name.toStdString() << " asks on leaving a panel with no save";
            const QStringList storedBefore = testing_support::everyStoredRow(m_run.db());
            const QList<QWidget*> againShown = choosers(again.panel, hasSave);
            if (index >= againShown.size())
                continue;
            QStringList told;
            try {
                platform::ScopedDialogs quiet;
                quiet->answerMessage(DialogAnswer::Yes);
                if (!changedByHand(againShown.at(index)))
                    continue;
                QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
                QApplication::processEvents();
                told = testing_support::messageTexts(quiet);
            } catch (const std::logic_error&) {
                continue;
            }
            const bool storedSomething = testing_support::everyStoredRow(m_run.db()) != storedBefore;
            // A save that refuses (a new record not filled yet, a box it requires) says why: the
            // question stands for what the clerk would lose.
            if (!storedSomething && !told.isEmpty()) {
                std::cout << found.describe() << ": " << name.toStdString() << " asks; the save told "
                          << told.join(u" / "_s).toStdString() << std::endl;
                continue;
            }
            EXPECT_TRUE(storedSomething) << name.toStdString() << " asks on leaving, yet the save stores nothing of it";
            walk.closeAll();
        }
        walk.closeAll();
    }
    walk.closeAll();

    // Every window of the slice reached, and every panel with a save.
    QStringList windowsReached;
    for (const FoundPanel& found : panels)
        if (!windowsReached.contains(found.window))
            windowsReached << found.window;
    for (const QString& window : windows)
        EXPECT_TRUE(windowsReached.contains(window)) << window.toStdString() << " was not reached";
    EXPECT_FALSE(panelsWithSave.isEmpty() && windows.size() > 3) << "no panel with a save was reached";
    std::cout << "windows: " << windowsReached.join(u", "_s).toStdString() << "\n";
    for (const auto& [panel, names] : reached)
        std::cout << panel.toStdString() << ": " << names.join(u", "_s).toStdString() << "\n";
    std::cout << "panels with a save: " << panelsWithSave.size() << std::endl;
}

} // namespace
