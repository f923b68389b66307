#pragma once

#include "TestSession.h"
#include "WindowDriver.h"

#include "platform/widgets/ScopedDialogs.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

class QMainWindow;

namespace desk {
class WindowRegistry;
}

namespace platform {
class ListView;
}

namespace fiscal_test {

// A fiscal register window test: a session over a throwaway database with the reference
// rows (27 states, their 729 pairs, the official NCM codes), a logged user, scripted
// dialogs, and the moves of a user on a window's controls, found by their objectName.
class FiscalWindowTest : public ::testing::Test {
protected:
    FiscalWindowTest();
    ~FiscalWindowTest() override;

    template <typename T> T* find(QWidget& window, const QString& name) { return testing_support::find<T>(window, name); }

    platform::Database& db() { return m_session.db(); }
    // Replaces a box's text by typing.
    void type(QWidget& window, const QString& box, const QString& text);
    [[nodiscard]] QString boxText(QWidget& window, const QString& box);
    void click(QWidget& window, const QString& button);
    void clickRow(platform::ListView* list, int row);
    void doubleClickRow(platform::ListView* list, int row);
    // The row whose column shows text; -1 when none.
    [[nodiscard]] int rowWith(platform::ListView* list, int column, const QString& text);
    [[nodiscard]] QString cell(platform::ListView* list, int row, int column);
    [[nodiscard]] qint64 count(const QString& sql, const QVariantList& params = {});
    [[nodiscard]] QStringList messageTexts();
    [[nodiscard]] const platform::MessageRequest& lastMessage();
    // Opens the window by its menu name in a 1366x768 main window (kept by the test).
    [[nodiscard]] QWidget* openFromMenu(const QString& name);
    // The window fits the main window unmaximized and shows its visible boxes and buttons
    // whole and readable; the count of controls seen.
    int expectFitsMainWindow(QWidget* window);

    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    std::unique_ptr<QMainWindow> m_main;
    std::unique_ptr<desk::WindowRegistry> m_registry;
};

} // namespace fiscal_test
