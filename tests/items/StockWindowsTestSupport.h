#pragma once

#include "EstoqueTestData.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "platform/widgets/ScopedDialogs.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace stock_test {

using testing_support::click;
using testing_support::clickRow;
using testing_support::column;
using testing_support::doubleClickRow;
using testing_support::find;
using testing_support::pick;
using testing_support::rowWith;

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
