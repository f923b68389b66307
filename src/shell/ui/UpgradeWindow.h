#pragma once

#include "shell/UpgradeDisplay.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

namespace shell {

// What the clerk sees while the database is upgraded at start-up: that it is upgraded (or made,
// when new), step N of M and table k of n with its name, a bar of the rows copied while a table
// is made again, and a line while the upgrade waits for another workstation; or that another
// start of the program upgrades it and this one waits. The step bar fills with the steps done
// and the share of the running step's tables done, rows copied included, so that a large table
// moves it too. Whenever the upgrade has told nothing new for a moment (an index built, a table
// dropped, the COMMIT, a slow batch of a copy, a wait), the rows bar shows that it works (busy,
// its stripes moving) until the next step, table or batch: the statements run on a thread of
// their own, so this window goes on being drawn through the longest of them. It cannot be
// closed halfway: it has no window manager's title bar (it draws its own border), so no ✕, and
// a close (Alt+F4) or Escape is ignored.
class UpgradeWindow : public QWidget, public UpgradeDisplay {
    Q_OBJECT
public:
    UpgradeWindow();

    void anotherStartUpgrades() override;
    void upgradeStarting(int steps, bool creating) override;
    void upgradeEnded() override;
    void stepStarted(int step, int steps) override;
    void tableStarted(int table, int tables, const QString& name) override;
    void rowsCopied(qint64 copied, qint64 rows) override;
    void waiting(bool waiting) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showNow();
    // The upgrade told of a step, a table or a batch: the rows bar shows busy only if it tells
    // nothing more for a while.
    void progressTold();
    void showWorking();
    // The step bar at the running step's share done: `tablesDone` of its tables (a fraction
    // while a table's rows are copied).
    void fillStep(double tablesDone);

    QLabel* m_heading;
    QLabel* m_step;
    QProgressBar* m_steps;
    QLabel* m_table;
    QProgressBar* m_tables;
    QProgressBar* m_rows;
    QLabel* m_waiting;
    QTimer* m_quiet; // runs from the upgrade's last report until the rows bar shows busy
    int m_currentStep = 0; // from 1 once a step has started
    int m_currentTable = 0; // of the running step, from 1 once a table has started
    int m_stepTables = 0;
};

} // namespace shell
