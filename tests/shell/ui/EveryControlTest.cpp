// Every control of every editor the walk finds (a panel with a button that stores it: SALVAR,
// GRAVAR, CONFIRMAR, else ATUALIZAR or ADICIONAR), changed alone by hand: a box typed into, a
// combo's other entry chosen through its list, a check box ticked, an option chosen, a pick
// through a search window. Leaving then asks exactly when the panel's save, pressed instead,
// stores something other than an untouched save does (read in the database); No keeps the
// window and the change on every way out, Yes stores nothing; the first control of each kind
// set back asks nothing. The walk runs over the windows of a part of the menu
// (QUINTARA_TEST_PART; all of them without it) and prints what it reached.
#include "MouseWork.h"
#include "ScreensFixture.h"
#include "StoredRow.h"
#include "WindowDriver.h"

#include "app/EveryWindow.h"
#include "common/ui/desk/SearchWindowRegistry.h"
#include "common/ui/desk/WindowRegistry.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Query.h"
#include "platform/widgets/ScopedDialogs.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "schema/SchemaCatalog.h"
#include "shell/MainMenuEntries.h"
#include "shell/ui/MDI.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <iostream>
#include <iterator>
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

// The parts the walk is run in, each a ctest entry of its own so that each runs short: the menu's
// modules by their entry's name ("" for the windows outside them).
const std::map<QString, QStringList>& parts()
{
    static const std::map<QString, QStringList> all {
        { u"registers"_s, { u"CadastroS"_s } },
        { u"purchasing"_s, { u"recebimento"_s, u"Gestao_Estoque"_s, u"gestaodecompras"_s } },
        { u"sales"_s, { u"gestaodevendas"_s } },
        { u"invoicing"_s, { u"faturamentoNFe"_s, u"GestaoFinanceira"_s } },
        { u"production"_s, { u"GestaoPlanejamento"_s, u"GestaoQualidade"_s, u"gestaoBI"_s, QString() } },
    };
    return all;
}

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

// A stored row as its columns' values, but the stamp of its last change.
using Rows = std::map<QString, QList<QStringList>>;

Rows storedNow(platform::Database& db)
{
    static const QStringList lastChange { u"DATA_ULT_ALT"_s, u"HORA_ULT_ALT"_s, u"USUARIO_ULT_ALT"_s };
    Rows rows;
    for (const platform::TableDef& table : schema::allTables()) {
        QStringList columns;
        for (const platform::ColumnDef& column : table.columns())
            if (!lastChange.contains(column.name, Qt::CaseInsensitive))
                columns << column.name;
        QList<QStringList>& held = rows[table.name()];
        try {
            platform::Query query = db.select(u"SELECT %1 FROM %2"_s.arg(columns.join(u", "_s), table.name()));
            while (query.next()) {
                QStringList values;
                for (int i = 0; i < columns.size(); ++i)
                    values << columns.at(i) + u'=' + (query.isNullAt(i) ? u"null"_s : query.valueAt(i).toString());
                held << values;
            }
        } catch (const platform::DatabaseError&) {
            // A table whose columns differ from its declaration: read whole, by place.
            held.clear();
            for (const QString& row : testing_support::storedRows(db, table.name())) {
                QStringList values;
                const QStringList cells = row.section(u':', 1).split(u'|');
                for (qsizetype i = 0; i < cells.size(); ++i)
                    values << u"c%1="_s.arg(i) + cells.at(i);
                held << values;
            }
        }
        std::sort(held.begin(), held.end());
    }
    return rows;
}

// What a step stored: the rows it added and those it took away, table by table.
struct Effect {
    // (table and "+" or "-") -> rows, in order.
    std::map<QString, QList<QStringList>> rows;
    [[nodiscard]] bool empty() const { return rows.empty(); }
};

Effect effectBetween(const Rows& before, const Rows& after)
{
    Effect effect;
    for (const auto& [table, now] : after) {
        const QList<QStringList> was = before.count(table) ? before.at(table) : QList<QStringList>();
        QList<QStringList> added;
        QList<QStringList> removed;
        std::set_difference(now.begin(), now.end(), was.begin(), was.end(), std::back_inserter(added));
        std::set_difference(was.begin(), was.end(), now.begin(), now.end(), std::back_inserter(removed));
        if (!added.isEmpty())
            effect.rows[table + u" +"_s] = added;
        if (!removed.isEmpty())
            effect.rows[table + u" -"_s] = removed;
    }
    return effect;
}

// The columns two untouched saves store differently (a key, a number handed out, a time): they
// say nothing of a change. "*" for a table whose row count differs.
using Volatile = std::set<std::pair<QString, QString>>;

Volatile volatileBetween(const Effect& one, const Effect& other)
{
    Volatile found;
    std::set<QString> groups;
    for (const auto& [group, rows] : one.rows)
        groups.insert(group);
    for (const auto& [group, rows] : other.rows)
        groups.insert(group);
    for (const QString& group : groups) {
        const auto a = one.rows.find(group);
        const auto b = other.rows.find(group);
        if (a == one.rows.end() || b == other.rows.end() || a->second.size() != b->second.size()) {
            found.insert({ group, u"*"_s });
            continue;
        }
        for (qsizetype row = 0; row < a->second.size(); ++row)
            for (qsizetype column = 0; column < a->second[row].size() && column < b->second[row].size(); ++column)
                if (a->second[row][column] != b->second[row][column])
                    found.insert({ group, a->second[row][column].section(u'=', 0, 0) });
    }
    return found;
}

QStringList normalized(const Effect& effect, const Volatile& unsteady)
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

// A save pressed: what it stored, and what it told.
struct Saved {
    Effect effect;
    QStringList told;
    // It asked for something the walk cannot give (a file, a text): nothing can be said of it.
    bool unanswered = false;
};

Saved pressSave(platform::Database& db, QPushButton* save)
{
    Saved saved;
    const Rows before = storedNow(db);
    testing_support::QuestionsOnScreen questions;
    // Every question of the save answered as a clerk who wants it stored does.
    for (int i = 0; i < 6; ++i)
        questions->answerMessage(DialogAnswer::Yes);
    try {
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        QApplication::processEvents();
    } catch (const std::logic_error&) {
        saved.unanswered = true;
    }
    saved.effect = effectBetween(before, storedNow(db));
    saved.told = testing_support::messageTexts(*questions);
    return saved;
}

bool toldSuccess(const QStringList& told)
{
    return std::all_of(told.begin(), told.end(), [](const QString& text) {
        return text.contains(u"sucesso"_s, Qt::CaseInsensitive) || text.contains(u"salvo"_s, Qt::CaseInsensitive);
    });
}

// The button that stores the panel, as a clerk knows it by its caption.
QPushButton* saveOf(QWidget* part)
{
    const QList<QStringList> captions { { u"SALVAR"_s, u"GRAVAR"_s, u"CONFIRMAR"_s }, { u"ATUALIZAR"_s }, { u"ADICIONAR"_s } };
    for (const QStringList& saves : captions)
        for (QPushButton* button : part->findChildren<QPushButton*>()) {
            const QStringList words = testing_support::captionOf(button).split(u' ', Qt::SkipEmptyParts);
            if (!words.isEmpty() && words.size() <= 2 && saves.contains(words.front()) && button->isVisible() && button->isEnabled())
                return button;
        }
    return nullptr;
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
std::optional<Made> changeAfresh(platform::Database& db, const Reached& reached)
{
    if (reached.control.isNull())
        return std::nullopt;
    const QStringList stored = testing_support::everyStoredRow(db);
    std::optional<Made> made;
    try {
        testing_support::QuestionsOnScreen picking;
        made = testing_support::changeByHand(reached.window, reached.part, reached.control);
    } catch (const std::logic_error&) {
        return std::nullopt;
    }
    if (!made || made->control.isNull() || testing_support::everyStoredRow(db) != stored)
        return std::nullopt;
    return made;
}

bool closed(const QPointer<QWidget>& window, const QPointer<QWidget>& control)
{
    return window.isNull() || !window->isVisible() || control.isNull() || !control->isVisible();
}

TEST_F(Screens, EveryControlOfEveryEditorAsksExactlyWhenItsSaveStoresIt)
{
    const QString part = qEnvironmentVariable("QUINTARA_TEST_PART");
    ASSERT_TRUE(part.isEmpty() || parts().count(part)) << "no part " << part.toStdString();
    QStringList windows;
    for (const QString& name : menuWindows())
        if (part.isEmpty() || parts().at(part).contains(moduleOf(name)))
            windows << name;
    ASSERT_FALSE(windows.isEmpty());
    // The windows' search buttons open the program's search windows, as at login.
    desk::WindowRegistry unused;
    app::registerEveryWindow(unused, desk::searchWindowRegistry());
    desk::searchWindowRegistry().preload(m_mdi.get());
    platform::Database& db = m_run.db();
    testing_support::PanelWalk walk = panelWalk();
    const std::vector<FoundPanel> panels = walkPanelsOf(walk, windows);
    QStringList reachedWindows;
    for (const FoundPanel& panel : panels)
        if (!reachedWindows.contains(panel.window))
            reachedWindows << panel.window;
    for (const QString& name : windows)
        EXPECT_TRUE(reachedWindows.contains(name)) << name.toStdString() << " was not reached";

    QStringList asksOverNothing;
    std::size_t editors = 0;
    std::size_t controls = 0;
    std::size_t wayIndex = 0;
    for (const FoundPanel& panel : panels) {
        SCOPED_TRACE(panel.describe());
        QList<std::pair<QString, QString>> found; // name, kind
        {
            platform::ScopedDialogs quiet;
            QPointer<QWidget> shown;
            QPointer<QWidget> window = walk.reach(panel, shown);
            if (window.isNull() || shown.isNull() || !saveOf(shown))
                continue;
            for (QWidget* control : controlsOf(shown))
                found << std::pair { control->objectName(), kindOf(control) };
        }
        // Two untouched saves: what a save stores of itself, and what varies between two.
        Saved untouched[2];
        bool steady = true;
        for (Saved& save : untouched) {
            platform::ScopedDialogs quiet;
            QPointer<QWidget> shown;
            QPointer<QWidget> window = walk.reach(panel, shown);
            QPushButton* button = shown ? saveOf(shown) : nullptr;
            if (!button) {
                steady = false;
                break;
            }
            save = pressSave(db, button);
        }
        if (!steady)
            continue;
        ++editors;
        const Volatile unsteady = volatileBetween(untouched[0].effect, untouched[1].effect);
        const QStringList base = normalized(untouched[0].effect, unsteady);
        // A save refused untouched (a field it needs) tells nothing of a change that leaves it refused.
        const bool decides = !untouched[0].unanswered && untouched[0].told == untouched[1].told
            && (!untouched[0].effect.empty() || toldSuccess(untouched[0].told));
        std::cout << panel.describe() << ": " << found.size() << " controls, saved by "
                  << (untouched[0].effect.empty() ? "storing nothing untouched" : "storing a record untouched") << std::endl;
        QStringList setBackKinds;
        for (qsizetype index = 0; index < found.size(); ++index) {
            const auto& [name, kind] = found.at(index);
            SCOPED_TRACE(name.toStdString() + " (" + kind.toStdString() + ")");
            // Every way out over the change: No keeps it.
            Reached reached = reachControl(walk, panel, index, name);
            std::optional<Made> made = changeAfresh(db, reached);
            if (!made)
                continue;
            ++controls;
            QPointer<QPushButton> own = testing_support::ownWayOut(reached.window, reached.part, reached.control);
            const QString changed = made->shown();
            bool asks = false;
            bool open = true;
            for (const Way& way : testing_support::ways()) {
                if (way.isOwn() && own.isNull())
                    continue;
                const testing_support::Left left = testing_support::leaveAnswering(way, reached.window, own, DialogAnswer::No);
                if (closed(reached.window, made->control)) {
                    open = false;
                    break;
                }
                if (testing_support::leftNothing(way, left))
                    continue;
                asks = asks || left.asked > 0;
                EXPECT_EQ(left.asked, asks ? 1 : 0) << way.how << " asked otherwise than the other ways";
                EXPECT_EQ(made->shown(), changed) << "the change went on No, by " << way.how;
            }
            // The save pressed instead: what it stores, against an untouched save.
            Saved saved;
            if (open && reached.part && saveOf(reached.part)) {
                saved = pressSave(db, saveOf(reached.part));
            } else {
                const Reached again = reachControl(walk, panel, index, name);
                if (!changeAfresh(db, again) || !saveOf(again.part))
                    continue;
                saved = pressSave(db, saveOf(again.part));
            }
            walk.closeAll();
            const bool stores = normalized(saved.effect, unsteady) != base;
            const bool storesNothing = !stores && decides && !saved.unanswered && saved.told == untouched[0].told;
            std::cout << "  " << name.toStdString() << " (" << kind.toStdString() << "): " << (asks ? "asks" : "asks nothing")
                      << ", its save " << (stores ? "stores it" : storesNothing ? "stores nothing more" : "tells nothing sure") << std::endl;
            if (stores) {
                EXPECT_TRUE(asks) << "its save stores the change, and leaving drops it without asking: "
                                  << normalized(saved.effect, unsteady).join(u"; "_s).toStdString();
            }
            if (storesNothing && asks)
                asksOverNothing << QString::fromStdString(panel.describe()) + u": "_s + name;
            if (!asks)
                continue;
            // Yes leaves, storing nothing.
            const Way& yes = testing_support::ways().at(wayIndex++ % testing_support::ways().size());
            SCOPED_TRACE(std::string("Yes by ") + yes.how);
            reached = reachControl(walk, panel, index, name);
            made = changeAfresh(db, reached);
            if (!made)
                continue;
            own = testing_support::ownWayOut(reached.window, reached.part, reached.control);
            if (yes.isOwn() && own.isNull())
                continue;
            // The tables the change's save wrote.
            const auto savedTables = [&] {
                QStringList rows;
                for (const auto& [group, unused] : saved.effect.rows)
                    rows << testing_support::storedRows(db, group.section(u' ', 0, 0));
                return rows;
            };
            const QStringList stored = testing_support::everyStoredRow(db);
            const QStringList storedByTheSave = savedTables();
            const testing_support::Left left = testing_support::leaveAnswering(yes, reached.window, own, DialogAnswer::Yes);
            if (!testing_support::leftNothing(yes, left)) {
                EXPECT_EQ(left.asked, 1);
                EXPECT_TRUE(closed(reached.window, made->control)) << "stayed open on Yes";
                // A panel's own way out may store what it always stores (a quotation's totals),
                // never what the save of the change would.
                if (yes.isOwn()) {
                    EXPECT_EQ(savedTables(), storedByTheSave) << "Yes stored the change";
                } else {
                    EXPECT_EQ(testing_support::everyStoredRow(db), stored) << "Yes stored something";
                }
            }
            walk.closeAll();
            // The first control of its kind set back: no work, nothing asked.
            if (setBackKinds.contains(kind))
                continue;
            reached = reachControl(walk, panel, index, name);
            made = changeAfresh(db, reached);
            bool setBack = false;
            if (made) {
                testing_support::QuestionsOnScreen picking;
                try {
                    setBack = made->setBack();
                } catch (const std::logic_error&) {
                    setBack = false;
                }
            }
            if (setBack) {
                setBackKinds << kind;
                testing_support::QuestionsOnScreen questions;
                try {
                    testing_support::closeByTitleBar(reached.window);
                } catch (const std::logic_error& asked) {
                    ADD_FAILURE() << "set back, it asked " << asked.what();
                }
                QApplication::processEvents();
                EXPECT_TRUE(reached.window.isNull() || !reached.window->isVisible()) << "set back, it stayed open";
            }
            walk.closeAll();
        }
    }
    walk.closeAll();
    std::cout << "windows reached: " << reachedWindows.join(u", "_s).toStdString() << "\n"
              << editors << " editors, " << controls << " controls changed by hand" << std::endl;
    if (!asksOverNothing.isEmpty())
        std::cout << "asks though its save stores nothing more (a filter?):\n  " << asksOverNothing.join(u"\n  "_s).toStdString() << std::endl;
    EXPECT_GE(editors, 1U) << "no editor reached";
}

} // namespace
