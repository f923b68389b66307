// The panels of the menu's windows found as a user finds them: every window opened through the
// menu, the first stored record of each of its lists opened with a double click, and every button
// there clicked; a click (or a double click) that shows a panel of the window hidden before,
// holding a box to type into, opens a panel. The walk notes the steps, so each panel can be
// opened afresh in a window of its own.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QMdiArea;
class QPushButton;
class QWidget;

namespace testing_support {

// A step of the user's on a window: a double click on the first row of a list, a click on a
// button, and where the walk reaches every editor a click that only chooses a list's first row, a
// click on a tab, or the first entry picked in a combo that only chooses what a list shows; the
// control found by its name (or its place among its kind, when the name is not its own) and
// turned to first through the tabs that hold it.
struct WalkStep {
    enum class Kind { OpenFirstRow, Click, ChooseFirstRow, TurnTab, ChooseFirstEntry };
    Kind kind = Kind::Click;
    QString name;
    int index = -1;
    // The tab clicked, for TurnTab.
    int page = -1;
};

// A panel of a window and the steps from the opened window to it; no steps is the window as it
// opens.
struct FoundPanel {
    QString window;
    std::vector<WalkStep> steps;
    // The panel the last step showed, by its name or its nearest named parent's, for messages.
    QString shownPanel;
    // Found only by the moves that reach every editor (PanelWalk::reachEveryEditor).
    bool onlyForEveryEditor = false;
    [[nodiscard]] std::string describe() const;
};

// Opens a menu window as its entry does; nullptr when it does not open.
using WindowOpener = std::function<QWidget*(const QString&)>;

// Looks at a panel as the walk finds it, in the window that shows it (the panel the window
// itself, as it opens), every question answered No; the walk takes the next step in a window
// opened afresh.
using PanelVisit = std::function<void(const FoundPanel&, QWidget* window, QWidget* shownPanel)>;

class PanelWalk {
public:
    PanelWalk(WindowOpener open, QMdiArea* area);

    // Every window as it opens, then every panel of it the walk reaches, each visited as found
    // when visit is given.
    [[nodiscard]] std::vector<FoundPanel> walk(const QStringList& windows, const PanelVisit& visit = {});

    // Opens the window afresh and takes the panel's steps, every question answered No; the
    // window, with shownPanel the panel shown (the window itself for no steps). Nullptr shownPanel when the
    // steps no longer show it.
    QWidget* reach(const FoundPanel& panel, QPointer<QWidget>& shownPanel);

    // Takes the panel's last step again on the window (the panel opened once more on the same
    // record), every question answered No; the panel it shows, or nullptr.
    QWidget* retake(QWidget* window, const FoundPanel& panel);

    // Closes every window of the area, whatever they hold.
    void closeAll();

    // The walk goes on to every panel holding a save: it also chooses a list's first row with one
    // click, or a chooser's first entry (a warehouse shown), following on where that fills an
    // empty list (a bank's accounts), and there through the choosers after it (a warehouse on
    // each side); clicks a tab whose page holds a save; takes a panel holding a save though it has no box to type into (ticks to
    // store); and on a record opened or chosen, clicks again the buttons that showed nothing
    // before it (an entry's ADICIONAR, which needs the record).
    void reachEveryEditor() { m_everyEditor = true; }
    [[nodiscard]] bool reachesEveryEditor() const { return m_everyEditor; }

    // Buttons the walk never clicks: those that write, delete, print, send or make files, or
    // leave; known by their caption as a user knows them.
    [[nodiscard]] static bool leftAlone(const QAbstractButton* button);

private:
    void walkWindow(const QString& name, std::vector<FoundPanel>& found, const PanelVisit& visit);
    void visitPanel(const PanelVisit& visit, const FoundPanel& panel, QWidget* window, QWidget* shownPanel);
    // Opens the window afresh and takes the steps; nullptr when one could not be taken.
    QWidget* replay(const QString& window, const std::vector<WalkStep>& steps, QPointer<QWidget>* shownByLast);

    WindowOpener m_open;
    QMdiArea* m_area;
    bool m_everyEditor = false;
};

// The buttons shown in the window that leave one of its panels or the window itself, known as a
// user knows them: by the caption they show, or the tip of their picture.
[[nodiscard]] QList<QPushButton*> waysOutShown(QWidget* window);

// The panel's own ways out: those inside the panel its last step showed (all of the window's, as
// it opens).
[[nodiscard]] QList<QPushButton*> waysOutOf(QWidget* window, QWidget* shownPanel);

// The buttons shown in the panel that store it, known as the program made them
// (platform::madeFor(button, ButtonAction::Save)): SALVAR, CONFIRMAR, an icon's "salvar ...".
[[nodiscard]] QList<QPushButton*> savesShown(QWidget* panel);
// The first of them, or nullptr.
[[nodiscard]] QPushButton* saveOf(QWidget* panel);

// The panel of the window the panel's way out leaves: the nearest one around the button holding a
// box to type into.
[[nodiscard]] QWidget* panelLeftBy(QWidget* button, QWidget* window);

} // namespace testing_support
