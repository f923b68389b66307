// The road's workplace: a new demo database, the demo user of the demo company logged in,
// every menu window registered and a 1366x768 main window; the steps of the road use a
// control only when a user could (shown, enabled, on the screen, tall enough, labelled).
#pragma once

#include "TestSession.h"

#include "platform/widgets/ScopedDialogs.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QMainWindow>
#include <QStringList>

#include <gtest/gtest.h>

class QMdiArea;

namespace testing_support {

class Road : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::Database& db() { return m_run.db(); }
    qint64 number(const QString& sql, const QVariantList& params = {});

    // A window of the menu, as the menu opens it in the main window.
    QWidget* open(const QString& name);

    // The control, when a user can use it; the test fails otherwise, naming it.
    template <typename T> T* usable(QWidget* window, const QString& name)
    {
        T* control = window ? window->findChild<T*>(name) : nullptr;
        if (!checkUsable(window, control, name))
            return nullptr;
        return control;
    }

    bool clickOn(QWidget* window, const QString& name);
    bool typeInto(QWidget* window, const QString& name, const QString& text);
    bool typeIntoCombo(QWidget* window, const QString& name, const QString& text);
    bool pickFrom(QWidget* window, const QString& name, const QString& entry);

    QStringList messages();
    QString lastMessage();
    void closeWindow(QWidget* window);

    TestSession m_run;
    platform::ScopedDialogs m_dialogs;
    desk::WindowRegistry m_registry;
    QMainWindow m_main;
    QMdiArea* m_area = nullptr;
    qint64 m_company = 0;

private:
    bool checkUsable(QWidget* window, QWidget* control, const QString& name);
};

} // namespace testing_support
