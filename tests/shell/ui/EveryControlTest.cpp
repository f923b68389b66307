// Every control of every editor the walk finds (a panel with a button the program made to store
// it: platform::madeFor(button, ButtonAction::Save)), changed alone by hand: a box typed into, a
// combo's other entry chosen through its list, a check box ticked, an option chosen, a list's row
// ticked, a pick through a search window. Leaving then asks exactly when the panel's save, pressed
// instead, stores something other than an untouched save does (read in the database): a change
// its save stores asks, and where the save decides, a change it stores nothing more of asks
// nothing. Where the untouched save is refused (a box it requires is empty), the walk fills the
// panel's empty boxes and combos first, for the save alone, so that the save itself decides. A
// control still undecided (its save asks for a file, or stores differently each time) must ask,
// unless its panel is one the walk names as storing nothing. No keeps the window and the change
// on every way out, Yes leaves by one of them (taken in turn) storing nothing; the first control
// of each kind set back asks nothing. The walk runs over the windows of a slice of the menu
// (QUINTARA_TEST_SLICE; all of them without it; the windows no entry opens fall in one too),
// must reach the editors named for the slice, and prints what it reached. A census of the
// slice's windows, made as the program makes them, names every editor with a save: each is
// walked, or named with why not (EveryControlSlices), so that a new one nobody walks fails.
#include "EditorCensus.h"
#include "EveryControlSlices.h"
#include "MouseWork.h"
#include "ScreensFixture.h"
#include "StoredState.h"
#include "WindowDriver.h"

#include "app/EveryWindow.h"
#include "common/ui/desk/SearchWindowRegistry.h"
#include "common/ui/desk/WindowRegistry.h"
#include "platform/data/Database.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/FormBase.h"
#include "platform/widgets/PanelLeaving.h"
#include "platform/widgets/ScopedDialogs.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "shell/MainMenuEntries.h"
#include "shell/ui/MDI.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>

namespace {

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::FoundPanel;
using testing_support::Made;
using testing_support::Screens;
using testing_support::Way;
using testing_support::saveOf;

// The module of the menu that opens the window: the first entry's.
QString moduleOf(const QString& window)
{
    for (const shell::MainMenuEntry& entry : shell::mainMenuEntries())
        if (entry.kind == shell::MenuKind::Window && entry.targetText() == window) {
            const shell::MainMenuEntry* title = shell::moduleTitleOf(entry);
            return title ? title->nameText() : QString();
        }
    return {};
}

// The columns two untouched saves in a row store differently (a key, a number handed out, a
// time): they say nothing of a change. "*" for a table whose row count differs. A table only one
// of them wrote was written once (a record stored as the window shows it): the later save is the
// one a change is compared with.
using Volatile = std::set<std::pair<QString, QString>>;

Volatile volatileBetween(const testing_support::StoredEffect& one, const testing_support::StoredEffect& other)
{
    Volatile found;
    for (const auto& [group, rows] : other.rows) {
        const auto a = one.rows.find(group);
        if (a == one.rows.end())
            continue;
        if (a->second.size() != rows.size()) {
            found.insert({ group, u"*"_s });
            continue;
        }
        for (qsizetype row = 0; row < rows.size(); ++row)
            for (qsizetype column = 0; column < rows[row].size() && column < a->second[row].size(); ++column)
                if (a->second[row][column] != rows[row][column])
                    found.insert({ group, rows[row][column].section(u'=', 0, 0) });
    }
    return found;
}

QStringList normalized(const testing_support::StoredEffect& effect, const Volatile& unsteady)
{
    QStringList texts;
    for (const auto& [group, rows] : effect.rows) {
        if (unsteady.count({ group, u"*"_s })) {
            texts << group + u" (rows vary)"_s;
            continue;
        }
        for (const QStringList& row : rows) {
            QStringList values;
            for (const QString& value : row)
                values << (unsteady.count({ group, value.section(u'=', 0, 0) }) ? value.section(u'=', 0, 0) + u"=…"_s : value);
            texts << group + u' ' + values.join(u'|');
        }
    }
    texts.sort();
    return texts;
}

// Whether the text a change shows was stored in a column that two untouched saves fill
// differently (a new record's number typed over the one handed out): masked, it would read as
// stored by any save.
bool storedWhereSavesVary(const testing_support::StoredEffect& effect, const Volatile& unsteady, const QString& shown)
{
    if (shown.trimmed().isEmpty())
        return false;
    for (const auto& [group, rows] : effect.rows)
        for (const QStringList& row : rows)
            for (const QString& value : row)
                if (unsteady.count({ group, value.section(u'=', 0, 0) }) && value.section(u'=', 1) == shown)
                    return true;
    return false;
}

// A save pressed: what it stored, and what it told.
struct Saved {
    testing_support::StoredEffect effect;
    QStringList told;
    // It asked for something the walk cannot give (a file, a text): nothing can be said of it.
    bool unanswered = false;
};

Saved pressSave(testing_support::StoredState& stored, QPushButton* save)
{
    Saved saved;
    testing_support::QuestionsOnScreen questions;
    // Every question of the save answered as a clerk who wants it stored does.
    for (int i = 0; i < 6; ++i)
        questions->answerMessage(DialogAnswer::Yes);
    saved.effect = stored.around([&] {
        try {
            QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
            QApplication::processEvents();
        } catch (const std::logic_error&) {
            saved.unanswered = true;
        }
    });
    saved.told = testing_support::messageTexts(*questions);
    return saved;
}

bool toldSuccess(const QStringList& told)
{
    return std::all_of(told.begin(), told.end(), [](const QString& text) {
        return text.contains(u"sucesso"_s, Qt::CaseInsensitive) || text.contains(u"salvo"_s, Qt::CaseInsensitive);
    });
}

// The controls of the part a hand can change, in the order the window made them.
QList<QWidget*> controlsOf(QWidget* part)
{
    QList<QWidget*> found;
    for (QWidget* control : part->findChildren<QWidget*>())
        if (testing_support::changeableByHand(control))
            found << control;
    return found;
}

// Whether the box takes a date, by the name the window gives it (a date, a term, a due day).
bool takesADate(const QWidget* box)
{
    const QString name = box->objectName().toLower();
    return name.contains(u"data"_s) || name.contains(u"dt"_s) || name.contains(u"prazo"_s) || name.contains(u"venc"_s)
        || name.contains(u"emissao"_s);
}

// The business window holding the part: the one in the main window's area, else its own window.
QWidget* businessWindowOf(QWidget* part)
{
    for (QWidget* w = part; w; w = w->parentWidget())
        if (testing_support::frameOf(w))
            return w;
    return part->window();
}

// A box beside the button (in the row they share) shows nothing: a supplier chosen only through
// its search, say.
bool besideAnEmptyBox(const QWidget* button)
{
    const QList<QLineEdit*> row = button->parentWidget()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
    return std::any_of(row.begin(), row.end(), [](const QLineEdit* box) { return box->isVisible() && box->text().isEmpty(); });
}

// What the panel's save requires, filled in as a clerk fills a new record, for the save alone:
// every empty box typed into ("1", or a date where the box takes one), every empty combo given
// its last entry through its list, and every search beside an empty box given its first row, all
// but the control under test, whose change (a "7" typed, the first entry chosen) is then never
// what the filling would have put there; the clerk then leaves the last box for the panel's edge.
// A question the filling asks (a postcode looked up) is answered No.
void fillRequired(QWidget* part, const QWidget* except)
{
    testing_support::QuestionsOnScreen questions;
    questions.answerOtherQuestions(testing_support::kLeavingQuestion, DialogAnswer::No);
    for (const QPointer<QWidget>& control : [part] {
             QList<QPointer<QWidget>> held;
             for (QWidget* c : controlsOf(part))
                 held << c;
             return held;
         }()) {
        if (control.isNull() || control == except || !control->isVisible() || !control->isEnabled())
            continue;
        try {
            if (auto* box = qobject_cast<QLineEdit*>(control.data()); box && box->text().isEmpty()) {
                QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
                QTest::keyClicks(box, takesADate(box) ? u"20/03/2025"_s : u"1"_s);
            } else if (auto* combo = qobject_cast<platform::ComboBox*>(control.data());
                       combo && combo->currentText().isEmpty() && combo->count() > 0 && !combo->itemText(combo->count() - 1).isEmpty()) {
                testing_support::pickFromList(combo, combo->itemText(combo->count() - 1));
            } else if (qobject_cast<QPushButton*>(control.data()) && besideAnEmptyBox(control)) {
                // The only button a hand changes a record with is a search.
                (void)testing_support::changeByHand(businessWindowOf(part), part, control);
            }
        } catch (const std::logic_error&) {
            // A question the walk cannot answer: the box is left as it is.
        }
        QApplication::processEvents();
    }
    if (part && part->isVisible())
        QTest::mouseClick(part, Qt::LeftButton, {}, QPoint(1, 1));
    QApplication::processEvents();
}

// What fillRequired types into the box when it is empty; empty for any other control.
QString filledValueOf(const QWidget* control)
{
    if (const auto* box = qobject_cast<const QLineEdit*>(control))
        return takesADate(box) ? u"20/03/2025"_s : u"1"_s;
    return {};
}

QString kindOf(const QWidget* control)
{
    return QString::fromLatin1(control->metaObject()->className());
}

// The panel opened afresh, and its control at that place, as the walk found it.
struct Reached {
    QPointer<QWidget> window;
    QPointer<QWidget> part;
    QPointer<QWidget> control;
};

Reached reachControl(testing_support::PanelWalk& walk, const FoundPanel& panel, qsizetype index, const QString& name)
{
    platform::ScopedDialogs quiet;
    Reached reached;
    reached.window = walk.reach(panel, reached.part);
    if (reached.window.isNull() || reached.part.isNull())
        return reached;
    const QList<QWidget*> controls = controlsOf(reached.part);
    if (index < controls.size() && controls.at(index)->objectName() == name)
        reached.control = controls.at(index);
    return reached;
}

// The change made on a panel reached afresh; nothing when the panel or the control is not shown
// as the walk found it, the control showed no change, the change asked something of its own, or
// the control stores its change at once (a control that holds no work).
std::optional<Made> changeAfresh(testing_support::StoredState& stored, const Reached& reached)
{
    if (reached.control.isNull())
        return std::nullopt;
    std::optional<Made> made;
    bool asked = false;
    const testing_support::StoredEffect effect = stored.around([&] {
        try {
            testing_support::QuestionsOnScreen picking;
            made = testing_support::changeByHand(reached.window, reached.part, reached.control);
        } catch (const std::logic_error&) {
            asked = true;
        }
    });
    if (asked || !made || made->control.isNull() || !effect.empty())
        return std::nullopt;
    return made;
}

bool closed(const QPointer<QWidget>& window, const QPointer<QWidget>& control)
{
    return window.isNull() || !window->isVisible() || control.isNull() || !control->isVisible();
}

// What the walk found of the controls, printed at its end.
struct Tally {
    std::size_t editors = 0;
    std::size_t changed = 0;
    std::size_t stored = 0;
    std::size_t storedNothing = 0;
    std::size_t undecided = 0;
    // "panel: control" of each fault, by what went wrong.
    std::map<std::string, QStringList> faults;
};

// One panel's controls walked, each changed alone on the panel reached afresh.
class PanelControls {
public:
    PanelControls(testing_support::PanelWalk& walk, testing_support::StoredState& stored, const FoundPanel& panel, Tally& tally)
        : m_walk(walk)
        , m_stored(stored)
        , m_panel(panel)
        , m_tally(tally)
    {
    }

    // The panel's controls and two untouched saves; false when the panel or its save is not
    // reached, `reached` telling whether it was before its first save.
    bool saveUntouched(QList<std::pair<QString, QString>>& found, bool& reached)
    {
        Saved untouched[2];
        reached = false;
        if (!saveTwice(untouched, &found, reached))
            return false;
        judgeUntouched(untouched);
        // A save refused untouched (a field it requires left empty) tells nothing of a change that
        // leaves it refused: the walk fills what it requires, and the save pressed so decides.
        if (!m_decides && refused(untouched[1])) {
            Saved filled[2];
            bool again = false;
            m_filled = true;
            if (saveTwice(filled, nullptr, again) && (judgeUntouched(filled), m_decides)) {
                std::cout << m_panel.describe() << ": its untouched save is refused (" << untouched[1].told.join(u" | "_s).toStdString()
                          << "); filled, it decides" << std::endl;
            } else {
                m_filled = false;
                judgeUntouched(untouched);
                m_undecidedWhy = u"its untouched save is refused, even with every empty box filled: "_s + untouched[1].told.join(u" | "_s);
            }
        }
        std::cout << m_panel.describe() << ": " << found.size() << " controls, saved by "
                  << (untouched[1].effect.empty() ? "storing nothing untouched" : "storing a record untouched")
                  << (m_decides ? "" : ", which decides nothing: " + m_undecidedWhy.toStdString()) << std::endl;
        return true;
    }

    // The editor whose save the walk pressed, as the census names it.
    [[nodiscard]] const QString& editor() const { return m_editor; }

    void walkControl(qsizetype index, const QString& name, const QString& kind, std::size_t turn)
    {
        SCOPED_TRACE(name.toStdString() + " (" + kind.toStdString() + ")");
        const std::string line = "  " + name.toStdString() + " (" + kind.toStdString() + "): ";
        Reached reached = reachControl(m_walk, m_panel, index, name);
        const bool markedBefore = reached.control && platform::marksNoWork(reached.control);
        std::optional<Made> made = changeAfresh(m_stored, reached);
        if (!made) {
            std::cout << line << "no change by hand" << std::endl;
            return;
        }
        ++m_tally.changed;
        const QString changedText = made->shown();
        // On a panel the walk fills, only a one-line box typed into is decided: a choice moves what
        // the filling chose with it (a product's code and description, the list an option offers),
        // and one the program took as no work as it answered the change only chose what a list
        // shows.
        if (auto* form = qobject_cast<platform::FormBase*>(reached.window.data()))
            (void)form->hasUnsavedChanges(); // the program's answer to the change, judged
        const bool onlyChose = !markedBefore && reached.control && platform::marksNoWork(reached.control);
        const bool filledUndecided = m_filled && (onlyChose || filledValueOf(reached.control).isEmpty() || changedText == filledValueOf(reached.control));
        // Every way out over the change, the first taken in turn: No keeps it.
        const auto [asks, open] = leaveAnsweringNo(reached, *made, turn);
        // The save pressed instead: in the same window where No kept it, else on the panel
        // reached again (where the walk fills what the save requires, filled first, so that the
        // filling never writes over the change: a description copied into another box).
        Saved saved;
        const bool savedThere = open && reached.part && saveOf(reached.part) && !m_filled;
        if (savedThere) {
            saved = pressSave(m_stored, saveOf(reached.part));
        } else {
            m_walk.closeAll();
            const Reached again = reachControl(m_walk, m_panel, index, name);
            if (m_filled && again.part)
                fillRequired(again.part, again.control);
            if (!changeAfresh(m_stored, again) || !saveOf(again.part)) {
                std::cout << line << (asks ? "asks" : "asks nothing") << ", not changed again for its save" << std::endl;
                ++m_tally.undecided;
                expectAsksWhereUndecided(asks, name, u"not changed again for its save"_s);
                m_walk.closeAll();
                return;
            }
            saved = pressSave(m_stored, saveOf(again.part));
        }
        m_walk.closeAll();
        const QStringList effect = normalized(saved.effect, m_unsteady);
        const bool stores = !filledUndecided && (effect != m_base || storedWhereSavesVary(saved.effect, m_unsteady, changedText));
        const bool storesNothing = !stores && !filledUndecided && m_decides && !saved.unanswered && saved.told == m_told;
        std::cout << line << (asks ? "asks" : "asks nothing") << ", its save "
                  << (stores ? "stores it" : storesNothing ? "stores nothing more" : "tells nothing sure") << std::endl;
        ++(stores ? m_tally.stored : storesNothing ? m_tally.storedNothing : m_tally.undecided);
        if (stores && !asks) {
            ADD_FAILURE() << "its save stores the change, and leaving drops it without asking: " << effect.join(u"; "_s).toStdString();
            note("drops a change its save stores, without asking", name);
        }
        if (storesNothing && asks) {
            ADD_FAILURE() << "leaving asks, yet its save stores nothing more than untouched";
            note("asks over nothing its save stores", name);
        }
        if (!stores && !storesNothing && !(filledUndecided && onlyChose))
            expectAsksWhereUndecided(asks, name,
                filledUndecided         ? u"on the panel the walk fills, only a one-line box typed into is decided"_s
                : !m_decides            ? m_undecidedWhy
                    : saved.unanswered ? u"its save asks for what the walk cannot give (a file, a text)"_s
                                       : u"its save, over the change, tells otherwise: "_s + saved.told.join(u" | "_s));
        if (!asks)
            return;
        if (savedThere)
            leaveAnsweringYes(index, name, saved.effect.tables(), turn + 1);
        setBack(index, name, kind);
    }

private:
    // The panel reached afresh and its save pressed untouched (filled first where the walk fills
    // it), twice; `found` takes its controls the first time. False when the save is not shown.
    bool saveTwice(Saved (&saved)[2], QList<std::pair<QString, QString>>* found, bool& reached)
    {
        for (int i = 0; i < 2; ++i) {
            QPointer<QWidget> shown;
            QPointer<QWidget> window;
            {
                platform::ScopedDialogs quiet;
                window = m_walk.reach(m_panel, shown);
            }
            if (found && i == 0 && shown)
                for (QWidget* control : controlsOf(shown))
                    *found << std::pair { control->objectName(), kindOf(control) };
            if (m_filled && shown)
                fillRequired(shown, nullptr);
            QPushButton* button = shown ? saveOf(shown) : nullptr;
            if (!button && reached)
                std::cout << m_panel.describe() << ": its untouched save pressed, the panel is not reached again" << std::endl;
            if (!button)
                return false;
            reached = true;
            if (window)
                m_editor = testing_support::editorOf(m_panel.window, window, button);
            saved[i] = pressSave(m_stored, button);
        }
        m_walk.closeAll();
        return true;
    }

    void judgeUntouched(const Saved (&untouched)[2])
    {
        m_unsteady = volatileBetween(untouched[0].effect, untouched[1].effect);
        m_base = normalized(untouched[1].effect, m_unsteady);
        m_told = untouched[1].told;
        const bool varies = std::any_of(m_unsteady.begin(), m_unsteady.end(), [](const auto& unsteady) { return unsteady.second == u"*"_s; });
        m_decides = !untouched[0].unanswered && untouched[0].told == untouched[1].told
            && (!untouched[1].effect.empty() || toldSuccess(untouched[1].told)) && !varies;
        m_undecidedWhy = untouched[0].unanswered ? u"its save asks for what the walk cannot give (a file, a text)"_s
            : varies                             ? u"two untouched saves store different rows"_s
            : untouched[0].told != untouched[1].told ? u"two untouched saves tell differently: "_s + untouched[0].told.join(u" | "_s) + u" / "_s + untouched[1].told.join(u" | "_s)
                                                 : u"its untouched save is refused: "_s + untouched[1].told.join(u" | "_s);
    }

    // Stored nothing, told no success, and asked for nothing the walk cannot give.
    static bool refused(const Saved& saved)
    {
        return !saved.unanswered && saved.effect.empty() && !toldSuccess(saved.told);
    }

    // A control the walk cannot decide must ask, unless its panel's window stores nothing.
    void expectAsksWhereUndecided(bool asks, const QString& name, const QString& why)
    {
        if (asks)
            return;
        if (const std::optional<QString> nothing = testing_support::storesNothing(m_panel.window, m_panel.shownPanel)) {
            std::cout << "    (its window stores nothing: " << nothing->toStdString() << ")" << std::endl;
            return;
        }
        ADD_FAILURE() << "undecided (" << why.toStdString() << "), and leaving asks nothing";
        note("undecided, and asks nothing", name);
    }

    void note(const std::string& fault, const QString& name)
    {
        m_tally.faults[fault] << QString::fromStdString(m_panel.describe()) + u": "_s + name;
    }

    // The ways out answered No, from the turn's on: whether leaving asked, and whether the window
    // and the change are still there.
    std::pair<bool, bool> leaveAnsweringNo(const Reached& reached, const Made& made, std::size_t turn)
    {
        const std::vector<Way>& ways = testing_support::ways();
        QPointer<QPushButton> own = testing_support::ownWayOut(reached.window, reached.part, reached.control);
        const QString changed = made.shown();
        bool asks = false;
        bool heard = false;
        for (std::size_t k = 0; k < ways.size(); ++k) {
            const Way& way = ways.at((turn + k) % ways.size());
            if (way.isOwn() && own.isNull())
                continue;
            const testing_support::Left left = testing_support::leaveAnsweringPastBoxQuestions(way, reached.window, own, DialogAnswer::No);
            if (closed(reached.window, made.control)) {
                if (left.asked > 0) {
                    ADD_FAILURE() << "closed on No, by " << way.how;
                } else if (heard && asks) {
                    ADD_FAILURE() << way.how << " left the change without asking, the other ways asked";
                }
                return { heard ? asks : left.asked > 0, false };
            }
            if (testing_support::leftNothing(way, left))
                continue;
            if (!heard)
                asks = left.asked > 0;
            heard = true;
            EXPECT_EQ(left.asked, asks ? 1 : 0) << way.how << " asked otherwise than the other ways";
            EXPECT_EQ(made.shown(), changed) << "the change went on No, by " << way.how;
        }
        return { asks, true };
    }

    // The change made on the panel reached afresh and left by the turn's way, answering Yes: it
    // leaves, storing nothing (a panel's own way out may store what it always stores, a
    // quotation's totals, never in the tables the change's save wrote).
    void leaveAnsweringYes(qsizetype index, const QString& name, const QStringList& savedTables, std::size_t turn)
    {
        const Reached reached = reachControl(m_walk, m_panel, index, name);
        std::optional<Made> made = changeAfresh(m_stored, reached);
        if (!made)
            return;
        QPointer<QPushButton> own = testing_support::ownWayOut(reached.window, reached.part, reached.control);
        const std::vector<Way>& ways = testing_support::ways();
        for (std::size_t k = 0; k < ways.size(); ++k) {
            const Way& way = ways.at((turn + k) % ways.size());
            if (way.isOwn() && own.isNull())
                continue;
            SCOPED_TRACE(std::string("Yes by ") + way.how);
            testing_support::Left left;
            const testing_support::StoredEffect effect
                = m_stored.around([&] { left = testing_support::leaveAnsweringPastBoxQuestions(way, reached.window, own, DialogAnswer::Yes); });
            if (testing_support::leftNothing(way, left))
                continue;
            EXPECT_EQ(left.asked, 1);
            EXPECT_TRUE(closed(reached.window, made->control)) << "stayed open on Yes";
            for (const QString& table : effect.tables())
                EXPECT_TRUE(way.isOwn() && !savedTables.contains(table)) << "Yes stored something in " << table.toStdString();
            break;
        }
        m_walk.closeAll();
    }

    // The first control of each kind changed, then set back by hand: no work, nothing asked. Set
    // back is the panel showing again all it showed: a control whose change moves others (a
    // product chooser filling the unit and the price) leaves them moved, and the next of its kind
    // is tried.
    void setBack(qsizetype index, const QString& name, const QString& kind)
    {
        if (m_setBackDone.contains(kind) || m_setBackTried.count(kind) >= kSetBackTries)
            return;
        m_setBackTried << kind;
        const Reached reached = reachControl(m_walk, m_panel, index, name);
        const QStringList before = reached.part ? testing_support::shownRecord(reached.part) : QStringList {};
        std::optional<Made> made = changeAfresh(m_stored, reached);
        bool back = false;
        if (made) {
            testing_support::QuestionsOnScreen picking;
            try {
                back = made->setBack();
            } catch (const std::logic_error&) {
                back = false;
            }
        }
        if (back && reached.part && testing_support::shownRecord(reached.part) != before) {
            std::cout << "  " << name.toStdString() << " set back leaves others of the panel moved" << std::endl;
            back = false;
        }
        if (back) {
            m_setBackDone << kind;
            // A question of the box's own as it is left (a CEP looked up) is answered No.
            testing_support::QuestionsOnScreen questions;
            questions.answerOtherQuestions(testing_support::kLeavingQuestion, DialogAnswer::No);
            for (int pass = 0; pass < 2 && reached.window && reached.window->isVisible(); ++pass) {
                try {
                    testing_support::closeByTitleBar(reached.window);
                } catch (const std::logic_error& asked) {
                    ADD_FAILURE() << "set back, it asked " << asked.what();
                    break;
                }
                QApplication::processEvents();
                if (questions.otherQuestions().isEmpty())
                    break;
            }
            // A window that refuses to close while a stored line is open in it is left by the
            // line's own way out first, as a clerk does.
            if (reached.window && reached.window->isVisible()
                && testing_support::messageTexts(*questions).contains(u"Antes de Sair, Salve a Alteração em Andamento."_s))
                if (QPointer<QPushButton> own = testing_support::ownWayOut(reached.window, reached.part, reached.control)) {
                    QTest::mouseClick(own, Qt::LeftButton, {}, own->rect().center());
                    QApplication::processEvents();
                    testing_support::closeByTitleBar(reached.window);
                    QApplication::processEvents();
                }
            EXPECT_EQ(testing_support::messageTexts(*questions).count(testing_support::kLeavingQuestion), 0) << "set back, it asked";
            EXPECT_TRUE(reached.window.isNull() || !reached.window->isVisible()) << "set back, it stayed open";
        }
        m_walk.closeAll();
    }

    testing_support::PanelWalk& m_walk;
    testing_support::StoredState& m_stored;
    const FoundPanel& m_panel;
    Tally& m_tally;
    Volatile m_unsteady;
    QStringList m_base;
    QStringList m_told;
    bool m_decides = false;
    // The save decides only once the walk has filled what it requires.
    bool m_filled = false;
    QString m_undecidedWhy;
    // The kinds whose set back was tried, once for each try, and those set back.
    QStringList m_setBackTried;
    QStringList m_setBackDone;
    static constexpr qsizetype kSetBackTries = 3;
    QString m_editor;
};

TEST_F(Screens, EveryControlOfEveryEditorAsksExactlyWhenItsSaveStoresIt)
{
    const QString slice = qEnvironmentVariable("QUINTARA_TEST_SLICE");
    const auto& slices = testing_support::everyControlSlices();
    ASSERT_TRUE(slice.isEmpty() || slices.count(slice)) << "no slice " << slice.toStdString();
    // Every window the program registers, the menu's in its order, then those no entry opens,
    // which fall outside the modules: each in a slice, so that the census below holds for a
    // window nobody listed.
    QStringList registered = menuWindows();
    QStringList unlisted = m_windows.windowNames();
    unlisted.sort();
    for (const QString& name : unlisted)
        if (!registered.contains(name))
            registered << name;
    QStringList windows;
    std::map<QString, int> seen; // windows of each module so far
    for (const QString& name : registered) {
        const QString module = moduleOf(name);
        const int place = seen[module]++;
        QString in;
        for (const auto& [sliceName, cut] : slices)
            if (cut.modules.contains(module) && place % cut.every == cut.first)
                in = sliceName;
        EXPECT_FALSE(in.isEmpty()) << name.toStdString() << " (of the module \"" << module.toStdString() << "\") falls in no slice";
        if (slice.isEmpty() || in == slice)
            windows << name;
    }
    ASSERT_FALSE(windows.isEmpty());
    // The census: every editor of the slice's windows, as the program made them.
    const std::map<QString, QString> census = testing_support::editorsOfWindows(
        windows, [this](const QString& name) { return open(name); }, [this] { panelWalk().closeAll(); });
    // The windows' search buttons open the program's search windows, as at login.
    desk::WindowRegistry unused;
    app::registerEveryWindow(unused, desk::searchWindowRegistry());
    desk::searchWindowRegistry().preload(m_mdi.get());
    testing_support::StoredState stored(m_run.db());
    testing_support::PanelWalk walk = panelWalk();
    walk.reachEveryEditor();
    // The panels holding a save as the walk found them: each must be reached again; and the
    // editor each is, as the census names it.
    std::set<std::string> withSave;
    std::map<std::string, QString> editorFound;
    const std::vector<FoundPanel> panels
        = walkPanelsOf(walk, windows, [&withSave, &editorFound](const FoundPanel& panel, QWidget* window, QWidget* shown) {
              QPushButton* save = saveOf(shown);
              if (save) {
                  withSave.insert(panel.describe());
                  editorFound[panel.describe()] = testing_support::editorOf(panel.window, window, save);
              }
              std::cout << "found " << panel.describe()
                        << (save ? ", with a save, the editor " + editorFound[panel.describe()].toStdString() : std::string()) << std::endl;
          });
    QStringList reachedWindows;
    for (const FoundPanel& panel : panels)
        if (!reachedWindows.contains(panel.window))
            reachedWindows << panel.window;
    for (const QString& name : windows)
        EXPECT_TRUE(reachedWindows.contains(name)) << name.toStdString() << " was not reached";

    // A window's stored records walked before the new ones its other panels store (those come
    // first in its lists, and would hide the records the walk opened), after the window itself;
    // of each, the panels found only by the moves that reach every editor last, each walked only
    // where it is an editor no panel before it was.
    std::vector<FoundPanel> ordered = panels;
    std::stable_sort(ordered.begin(), ordered.end(), [&windows](const FoundPanel& a, const FoundPanel& b) {
        const auto opensARecord = [](const FoundPanel& panel) {
            return std::any_of(panel.steps.begin(), panel.steps.end(),
                [](const testing_support::WalkStep& step) {
                    return step.kind == testing_support::WalkStep::Kind::OpenFirstRow
                        || step.kind == testing_support::WalkStep::Kind::ChooseFirstRow;
                });
        };
        const auto rank = [&opensARecord](const FoundPanel& panel) {
            return panel.steps.empty() ? 0 : opensARecord(panel) ? 1 : 2;
        };
        if (a.window != b.window)
            return windows.indexOf(a.window) < windows.indexOf(b.window);
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        return !a.onlyForEveryEditor && b.onlyForEveryEditor;
    });
    Tally tally;
    QStringList notWalked;
    QStringList walkedEditors;
    std::set<QString> walkedSaves; // as the census names them
    std::map<QString, QString> skippedWhy; // the editors reached and not walked yet, and why
    std::size_t turn = 0;
    for (const FoundPanel& panel : ordered) {
        SCOPED_TRACE(panel.describe());
        if (panel.onlyForEveryEditor && walkedSaves.count(editorFound[panel.describe()])) {
            std::cout << panel.describe() << ": its editor is walked already" << std::endl;
            continue;
        }
        if (const auto yet = testing_support::notWalkedYet().find(QString::fromStdString(panel.describe()));
            yet != testing_support::notWalkedYet().end()) {
            std::cout << panel.describe() << ": not walked yet, " << yet->second.toStdString() << std::endl;
            skippedWhy[editorFound[panel.describe()]] = yet->second;
            continue;
        }
        PanelControls controls(walk, stored, panel, tally);
        QList<std::pair<QString, QString>> found; // name, kind
        bool reached = false;
        if (!controls.saveUntouched(found, reached)) {
            // Found with its save, it no longer shows once the walk stored what it did before
            // (the logged user's rights, the record first in a list).
            if (!reached && withSave.count(panel.describe()))
                notWalked << QString::fromStdString(panel.describe());
            continue;
        }
        ++tally.editors;
        walkedEditors << QString::fromStdString(panel.describe());
        walkedSaves.insert(controls.editor());
        for (qsizetype index = 0; index < found.size(); ++index)
            controls.walkControl(index, found.at(index).first, found.at(index).second, turn++);
    }
    walk.closeAll();
    std::cout << "windows reached: " << reachedWindows.join(u", "_s).toStdString() << "\n"
              << tally.editors << " editors, " << tally.changed << " controls changed by hand: " << tally.stored
              << " stored by their save, " << tally.storedNothing << " whose save stores nothing more, "
              << tally.undecided << " undecided" << std::endl;
    if (!notWalked.isEmpty())
        std::cout << "found with a save, not shown again after the walk's own saves:\n  " << notWalked.join(u"\n  "_s).toStdString() << std::endl;
    EXPECT_TRUE(!withSave.empty() || windows.size() <= 3) << "no panel with a save was reached";
    for (const auto& [fault, where] : tally.faults)
        std::cout << fault << ":\n  " << where.join(u"\n  "_s).toStdString() << std::endl;
    EXPECT_GE(tally.editors, 1U) << "no editor reached";

    // Every editor of the census walked, but those whose window the walk names as storing nothing.
    QStringList excepted;
    for (const auto& [editor, saves] : census) {
        if (walkedSaves.count(editor))
            continue;
        const QString window = editor.section(u": "_s, 0, 0);
        if (const auto yet = testing_support::notWalkedYet().find(editor); yet != testing_support::notWalkedYet().end()) {
            excepted << editor + u" (not reached yet: "_s + yet->second + u')';
            continue;
        }
        if (skippedWhy.count(editor)) {
            excepted << editor + u" (not walked yet: "_s + skippedWhy.at(editor) + u')';
            continue;
        }
        if (const std::optional<QString> nothing = testing_support::storesNothing(window, editor.section(u": "_s, 1))) {
            excepted << editor + u" ("_s + *nothing + u')';
            continue;
        }
        ADD_FAILURE() << "the editor " << editor.toStdString() << " (saved by " << saves.toStdString() << ") was not walked";
    }
    std::cout << "census: " << census.size() << " editors with a save in the slice's windows, " << walkedSaves.size()
              << " walked, " << excepted.size() << " excepted" << (excepted.isEmpty() ? "" : ":\n  ")
              << excepted.join(u"\n  "_s).toStdString() << std::endl;
    for (const QString& editor : walkedSaves)
        EXPECT_TRUE(census.count(editor)) << "the editor " << editor.toStdString() << " was walked, and the census does not know it";
    // What is named as not walked yet is still so: a path the walk finds, an editor it does not
    // reach.
    for (const auto& [named, why] : testing_support::notWalkedYet()) {
        const bool path = named.contains(u" ["_s);
        if (!windows.contains(named.section(path ? u' ' : u':', 0, 0)))
            continue;
        if (path)
            EXPECT_TRUE(withSave.count(named.toStdString())) << named.toStdString() << ", named as not walked yet, is found no more";
        else
            EXPECT_TRUE(census.count(named) && !walkedSaves.count(named)) << "the editor " << named.toStdString()
                                                                           << ", named as not reached yet, is no editor with a save or is walked";
    }

    // The editors the slice names, each walked; an editor walked that it does not name is named
    // there too, so that losing one later fails.
    std::cout << "editors walked:\n";
    for (const QString& editor : walkedEditors)
        std::cout << "  u\"" << editor.toStdString() << "\"_s,\n";
    std::cout << std::flush;
    if (slice.isEmpty())
        return;
    const QStringList& named = slices.at(slice).editors;
    for (const QString& editor : named)
        EXPECT_TRUE(walkedEditors.contains(editor)) << "the editor " << editor.toStdString() << " was not walked";
    for (const QString& editor : walkedEditors)
        EXPECT_TRUE(named.contains(editor)) << "the editor " << editor.toStdString() << " was walked, and the slice does not name it";
}

} // namespace
