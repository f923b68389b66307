#pragma once

#include "shell/UpgradeDisplay.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace shell {

// What the clerk sees while the database is upgraded at start-up: that it is upgraded (or made,
// when new), step N of M and table k of n with its name, and a line while the upgrade waits for
// another workstation; or that another start of the program upgrades it and this one waits. The
// step bar fills with the steps done and the share of the running step's tables done. It cannot
// be closed halfway: the title bar has no ✕, and a close (Alt+F4) or Escape is ignored.
class UpgradeWindow : public QWidget, public UpgradeDisplay {
    Q_OBJECT
public:
    UpgradeWindow();

    void anotherStartUpgrades() override;
    void upgradeStarting(int steps, bool creating) override;
    void upgradeEnded() override;
    void stepStarted(int step, int steps) override;
    void tableStarted(int table, int tables, const QString& name) override;
    void waiting(bool waiting) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showNow();

    QLabel* m_heading;
    QLabel* m_step;
    QProgressBar* m_steps;
    QLabel* m_table;
    QProgressBar* m_tables;
    QLabel* m_waiting;
    int m_currentStep = 0; // from 1 once a step has started
};

} // namespace shell
