// Every control of every editor the walk finds (a panel with a button the program made to store
// it: platform::madeFor(button, ButtonAction::Save)), changed alone by hand: a box typed into, a
// combo's other entry chosen through its list, a check box ticked, an option chosen, a list's row
// ticked, a pick through a search window. The save is the oracle: pressed instead of leaving, it
// stores the change (read in the database, against an untouched save) or it stores nothing more.
// A change its save stores asks on leaving, No keeping it; a change it stores nothing of asks
// nothing, whether or not the program marks the control as holding no work. Where the untouched
// save is refused (a box it requires is empty), the walk fills the panel's other empty boxes and
// combos as a clerk does, and compares the save over the change with the same filling's save
// over the control as it was. Where the value typed is one the save refuses (a "7" spoiling a
// date, a time, an NF-e key), the box is walked again with a valid value of its kind typed over,
// put back once stored so that its record stays where the lists show it. What the save still
// cannot decide (it asks for a file, it stores differently each time, it needs an entry the
// filling cannot make) is named with why (EveryControlSlices), and must ask, unless its window
// is named as storing nothing, where no save may store a change. No keeps the window and the
// change on every way out, Yes leaves by one of them (taken in turn) storing nothing; the first
// control of each kind set back asks nothing. The walk runs over the windows of a slice of the
// menu (QUINTARA_TEST_SLICE; each in turn without it; the windows no entry opens fall in one too),
// must reach the editors named for the slice, and prints what it reached. A census of the
// slice's windows, made as the program makes them, names every editor with a save: each is
// walked, or named with why not, so that a new one nobody walks fails.
#include "EditorCensus.h"
#include "EveryControlSlices.h"
#include "MouseWork.h"
#include "SaveEffects.h"
#include "ScreensFixture.h"
#include "StoredState.h"
#include "ValuesOfItsKind.h"
#include "WindowDriver.h"

#include "app/EveryWindow.h"
#include "common/Configuration.h"
#include "common/ui/desk/SearchWindowRegistry.h"
#include "common/ui/desk/WindowRegistry.h"
#include "platform/data/Database.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/FormBase.h"
#include "platform/widgets/PanelLeaving.h"
#include "platform/widgets/ScopedDialogs.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "platform/widgets/ShownText.h"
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
#include <utility>

namespace {

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::FoundPanel;
using testing_support::Made;
using testing_support::Saved;
using testing_support::Volatile;
using testing_support::controlsOf;
using testing_support::normalized;
using testing_support::pressSave;
using testing_support::refused;
using testing_support::saveOf;
using testing_support::Screens;
using testing_support::storedWhereSavesVary;
using testing_support::toldSuccess;
using testing_support::volatileBetween;
using testing_support::Way;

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
    // Why each control undecided is so, by "panel · control".
    std::map<QString, QString> undecidedWhy;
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
            // What a refusal of the filled save asks for (an option to choose) is filled too.
            m_refusals = untouched[1].told;
            bool decides = saveTwice(filled, nullptr, again) && (judgeUntouched(filled), m_decides);
            for (int round = 0; round < 2 && !decides && refused(filled[1]) && !m_refusals.contains(filled[1].told.join(u'\n')); ++round) {
                m_refusals << filled[1].told.join(u'\n');
                decides = saveTwice(filled, nullptr, again) && (judgeUntouched(filled), m_decides);
            }
            if (decides) {
                std::cout << m_panel.describe() << ": its untouched save is refused (" << untouched[1].told.join(u" | "_s).toStdString()
                          << "); filled, it decides" << std::endl;
            } else {
                m_filled = false;
                m_refusals.clear();
                judgeUntouched(untouched);
                m_undecidedWhy = u"its untouched save is refused, even with every empty box filled: "_s + untouched[1].told.join(u" | "_s)
                    + u" / filled: "_s + filled[1].told.join(u" | "_s);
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
        // What the box showed, and the valid values of its kind the walk types where its "7" is refused.
        const QString loaded = reached.control ? platform::shownText(reached.control) : QString();
        if (!m_typingInstead && reached.control)
            m_instead = testing_support::valuesOfItsKind(reached.control, loaded);
        std::optional<Made> made = changeAfresh(m_stored, reached);
        if (!made) {
            std::cout << line << "no change by hand" << std::endl;
            return;
        }
        ++m_tally.changed;
        const QString changedText = made->shown();
        m_instead.removeAll(changedText);
        // Every way out over the change, the first taken in turn: No keeps it.
        const auto [asks, open] = leaveAnsweringNo(reached, *made, turn);
        // The save pressed instead, and what it is compared with: the panel's untouched save; on
        // a panel the walk fills, the save of the panel filled the same way with the control
        // left as it was, so that what the filling chose, and what a choice moves with it, is
        // the same on both sides.
        Saved saved;
        QString savedText = changedText;
        QStringList base = m_base;
        QStringList baseTold = m_told;
        const bool savedThere = open && reached.part && saveOf(reached.part) && !m_filled;
        bool putBackThere = false;
        if (savedThere) {
            saved = pressSave(m_stored, saveOf(reached.part));
            // A panel still showing the value typed instead once saved: it is put back there.
            putBackThere = m_typingInstead && !refused(saved) && putBack(index, name, changedText, loaded, &reached);
        } else {
            m_walk.closeAll();
            if (m_filled) {
                const Saved beside = saveFilledBeside(index, name);
                base = normalized(beside.effect, m_unsteady);
                baseTold = beside.told;
            }
            const Reached again = reachControl(m_walk, m_panel, index, name);
            if (m_filled && again.part)
                testing_support::fillRequired(again.part, again.control, m_refusals);
            const std::optional<Made> madeAgain = changeAfresh(m_stored, again);
            if (!madeAgain || !saveOf(again.part)) {
                std::cout << line << (asks ? "asks" : "asks nothing") << ", not changed again for its save" << std::endl;
                undecided(asks, name, u"not changed again for its save"_s);
                m_walk.closeAll();
                return;
            }
            // What the change shows this time (a new record's number is handed out afresh).
            savedText = madeAgain->shown();
            saved = pressSave(m_stored, saveOf(again.part));
        }
        m_walk.closeAll();
        const QStringList effect = normalized(saved.effect, m_unsteady);
        // A save refused over the change stores nothing of it, however its untouched save stored.
        const bool stores = !saved.unanswered && !refused(saved) && (effect != base || storedWhereSavesVary(saved.effect, m_unsteady, savedText));
        const bool storesNothing = !stores && m_decides && !saved.unanswered && saved.told == baseTold && (m_filled ? !base.isEmpty() || toldSuccess(baseTold) : true);
        std::cout << line << (asks ? "asks" : "asks nothing") << ", its save "
                  << (stores ? "stores it" : storesNothing ? "stores nothing more" : "tells nothing sure") << std::endl;
        if (const std::optional<QString> nothing = testing_support::storesNothing(m_panel.window, m_panel.shownPanel)) {
            // A window named as storing nothing: whatever leaving does, no save of it stores a
            // change.
            ++(stores ? m_tally.stored : m_tally.storedNothing);
            if (stores) {
                ADD_FAILURE() << "its window is named as storing nothing (" << nothing->toStdString() << "), and its save stores the change: "
                              << effect.join(u"; "_s).toStdString();
                note("stored in a window named as storing nothing", name);
            }
        } else if (stores || storesNothing) {
            ++(stores ? m_tally.stored : m_tally.storedNothing);
            if (stores && !asks) {
                ADD_FAILURE() << "its save stores the change, and leaving drops it without asking: " << effect.join(u"; "_s).toStdString();
                note("drops a change its save stores, without asking", name);
            }
            if (storesNothing && asks) {
                ADD_FAILURE() << "leaving asks, yet its save stores nothing more than untouched";
                note("asks over nothing its save stores", name);
            }
        } else if (m_decides && refused(saved) && !m_instead.isEmpty()) {
            // The value typed is one the save refuses (a date, a time, a key the "7" spoils): the
            // control is walked again with a valid value of its kind typed over instead.
            --m_tally.changed;
            walkTypingInstead(index, name, kind, turn, changedText);
            return;
        } else {
            undecided(asks, name,
                !m_decides              ? m_undecidedWhy
                    : saved.unanswered ? u"its save asks for what the walk cannot give (a file, a text)"_s
                    : saved.told == baseTold ? u"its save is refused with the control as it was and changed: "_s + saved.told.join(u" | "_s)
                                       : u"its save, over the change, tells otherwise: "_s + saved.told.join(u" | "_s));
        }
        // A value typed instead and stored (a date a list shows its records by) is put back.
        if (m_typingInstead && stores && !putBackThere)
            (void)putBack(index, name, savedText, loaded);
        if (!asks)
            return;
        if (savedThere)
            leaveAnsweringYes(index, name, saved.effect.tables(), turn + 1);
        setBack(index, name, kind);
    }

private:
    // The control walked again with the next valid value of its kind typed over instead of the
    // one its save refused.
    void walkTypingInstead(qsizetype index, const QString& name, const QString& kind, std::size_t turn, const QString& refusedText)
    {
        m_walk.closeAll();
        const QString value = m_instead.takeFirst();
        std::cout << "  " << name.toStdString() << ": its save refuses \"" << refusedText.toStdString() << "\", \""
                  << value.toStdString() << "\" typed instead" << std::endl;
        const bool nested = std::exchange(m_typingInstead, true);
        testing_support::typeInstead(value);
        walkControl(index, name, kind, turn);
        testing_support::typeInstead({});
        m_typingInstead = nested;
        m_instead.clear();
    }

    // The box's value typed instead and stored, typed back to what it showed and saved, so that
    // the record stays where the lists the walk enters by their first row show it.
    // True when it was, in the panel still showing it or reached afresh.
    bool putBack(qsizetype index, const QString& name, const QString& typed, const QString& loaded, const Reached* shown = nullptr)
    {
        const bool stillShown = shown && shown->control && platform::shownText(shown->control) == typed;
        if (!stillShown)
            m_walk.closeAll();
        const Reached again = stillShown ? *shown : reachControl(m_walk, m_panel, index, name);
        bool back = false;
        if (again.control && platform::shownText(again.control) == typed && again.part && saveOf(again.part)) {
            QTest::mouseClick(again.control, Qt::LeftButton, {}, again.control->rect().center());
            testing_support::replaceWholeText(again.control, loaded);
            const Saved restored = pressSave(m_stored, saveOf(again.part));
            std::cout << "    \"" << loaded.toStdString() << "\" put back: " << restored.told.join(u" | "_s).toStdString() << std::endl;
            back = true;
        } else if (!shown) {
            std::cout << "    not put back, the box shows \"" << (again.control ? platform::shownText(again.control).toStdString() : std::string("nothing")) << "\"" << std::endl;
        }
        m_walk.closeAll();
        return back;
    }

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
                testing_support::fillRequired(shown, nullptr, m_refusals);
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


    // A control the walk cannot decide: named with why, and it must ask unless its panel's window
    // stores nothing.
    void undecided(bool asks, const QString& name, const QString& why)
    {
        ++m_tally.undecided;
        m_tally.undecidedWhy[QString::fromStdString(m_panel.describe()) + u" · "_s + name] = why.simplified();
        if (asks)
            return;
        if (const std::optional<QString> nothing = testing_support::storesNothing(m_panel.window, m_panel.shownPanel)) {
            std::cout << "    (its window stores nothing: " << nothing->toStdString() << ")" << std::endl;
            return;
        }
        ADD_FAILURE() << "undecided (" << why.toStdString() << "), and leaving asks nothing";
        note("undecided, and asks nothing", name);
    }

    // The panel reached afresh, filled as for a change of the control but the control left as it
    // was, and saved.
    Saved saveFilledBeside(qsizetype index, const QString& name)
    {
        const Reached beside = reachControl(m_walk, m_panel, index, name);
        Saved saved;
        if (beside.part && beside.control) {
            testing_support::fillRequired(beside.part, beside.control, m_refusals);
            if (QPushButton* save = saveOf(beside.part))
                saved = pressSave(m_stored, save);
        }
        m_walk.closeAll();
        return saved;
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
        const QStringList before = reached.part ? testing_support::shownRecord(reached.part) : QStringList {};
        std::optional<Made> made = changeAfresh(m_stored, reached);
        if (!made)
            return;
        // A control that holds no work of its own (a settlement's kind) proposes what its save
        // stored just now: made again, it moves nothing, and leaving has nothing to ask.
        if (platform::marksNoWork(reached.control) && reached.part && testing_support::shownRecord(reached.part) == before) {
            std::cout << "    made again, it moves nothing its save did not store already" << std::endl;
            m_walk.closeAll();
            return;
        }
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
    // What the panel's save told as it refused, untouched and filled: the filling reads in it
    // what the save asks for.
    QStringList m_refusals;
    QString m_undecidedWhy;
    // The kinds whose set back was tried, once for each try, and those set back.
    QStringList m_setBackTried;
    QStringList m_setBackDone;
    static constexpr qsizetype kSetBackTries = 3;
    QString m_editor;
    // The valid values of the walked box's kind still to type instead, and whether one is typed.
    QStringList m_instead;
    bool m_typingInstead = false;
};

// One walk for each slice, each on a database of its own as the slice's entry has it: run whole
// (QUINTARA_TEST_SLICE unset), the binary walks them all in turn; an entry walks only its own.
class EveryControl : public Screens, public ::testing::WithParamInterface<QString> {
protected:
    void SetUp() override
    {
        Screens::SetUp();
        // The installation's own key for the API credentials of the bank agreements, as it is
        // configured there, so that a save holding them can run.
        ASSERT_TRUE(common::GRAVAR_INI(u"Credenciais"_s, u"Chave"_s, QString::fromLatin1(QByteArray(32, '\x5a').toBase64()),
            m_run.session().configuration().filePath));
    }
};

std::vector<QString> sliceNames()
{
    std::vector<QString> names;
    for (const auto& [name, cut] : testing_support::everyControlSlices())
        names.push_back(name);
    return names;
}

TEST_P(EveryControl, OfEveryEditorAsksExactlyWhenItsSaveStoresIt)
{
    const QString wanted = qEnvironmentVariable("QUINTARA_TEST_SLICE");
    const auto& slices = testing_support::everyControlSlices();
    ASSERT_TRUE(wanted.isEmpty() || slices.count(wanted)) << "no slice " << wanted.toStdString();
    if (!wanted.isEmpty() && wanted != GetParam())
        GTEST_SKIP() << "this entry walks the slice " << wanted.toStdString();
    const QString slice = GetParam();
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
        if (in == slice)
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
        // A panel a button opened last holds a new record: its date of today is typed over too.
        testing_support::typeOverToday(!panel.steps.empty() && panel.steps.back().kind == testing_support::WalkStep::Kind::Click);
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
    testing_support::typeOverToday(false);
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
    // What stays undecided, each with why, as named.
    for (const auto& [where, why] : tally.undecidedWhy)
        std::cout << "undecided: { u\"" << where.toStdString() << "\"_s, u\"" << why.toStdString() << "\"_s }," << std::endl;
    for (const QString& otherwise : testing_support::undecidedNamedOtherwise(tally.undecidedWhy, walkedEditors))
        ADD_FAILURE() << otherwise.toStdString();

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
    const QStringList& named = slices.at(slice).editors;
    for (const QString& editor : named)
        EXPECT_TRUE(walkedEditors.contains(editor)) << "the editor " << editor.toStdString() << " was not walked";
    for (const QString& editor : walkedEditors)
        EXPECT_TRUE(named.contains(editor)) << "the editor " << editor.toStdString() << " was walked, and the slice does not name it";
}

INSTANTIATE_TEST_SUITE_P(Slices, EveryControl, ::testing::ValuesIn(sliceNames()),
    [](const ::testing::TestParamInfo<QString>& info) { return info.param.toStdString(); });

} // namespace
