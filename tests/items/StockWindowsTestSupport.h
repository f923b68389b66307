#pragma once

#include "EstoqueTestData.h"
#include "TestSession.h"

#include "platform/widgets/ScopedDialogs.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace platform {
class ComboBox;
class ListView;
} // namespace platform

namespace stock_test {

template <typename T> T* find(QWidget* window, const QString& name)
{
    T* control = window ? window->findChild<T*>(name) : nullptr;
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
}

// A pick from the combo's list, as a click on the entry.
void pick(platform::ComboBox* combo, const QString& text);
void click(QWidget* window, const QString& buttonName);
// The list row whose sub-item in column holds text; -1 when none.
int rowWith(platform::ListView* list, int column, const QString& text);
void clickRow(platform::ListView* list, int row);
void doubleClickRow(platform::ListView* list, int row);
[[nodiscard]] QStringList column(platform::ListView* list, int column);

// A session over a fresh database with a user logged in to a company, and scripted dialogs.
class StockWindowTest : public ::testing::Test {
protected:
    StockWindowTest();

    platform::Database& db() { return run.db(); }
    [[nodiscard]] QStringList messageTexts();

    testing_support::TestSession run;
    platform::ScopedDialogs dialogs;
};

} // namespace stock_test
