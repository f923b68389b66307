#pragma once

#include "TestSession.h"
#include "WindowDriver.h"

#include "fiscal/ui/Form_CFOP.h"
#include "platform/widgets/ScopedDialogs.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace platform {
class ComboBox;
class ListView;
} // namespace platform

namespace cfop_test {

using testing_support::find;

// The reference rows a CFOP can name, with texts clear of the official lists.
struct References {
    qint64 origem = 0;
    qint64 cstIcms = 0;
    qint64 cstIpi = 0;
    qint64 cstPis = 0;
    qint64 cstCofins = 0;
    qint64 celi = 0;
};

// The CFOP window open on a fresh database, with a user logged in and scripted dialogs.
class CfopWindowTest : public ::testing::Test {
protected:
    CfopWindowTest();

    platform::Database& db() { return run.db(); }
    fiscal::Form_CFOP& window() { return *m_window; }
    platform::ListView* list();
    platform::ComboBox* combo(const QString& name);
    // Closes the window and opens a new one, as the user would to see new combo entries.
    void reopen();

    // A CFOP row written straight into the table.
    qint64 addCfop(const QString& code, const platform::ColumnValues& more = {});
    [[nodiscard]] References addReferences();
    [[nodiscard]] platform::Row stored(qint64 id);
    [[nodiscard]] qint64 cfopCount();
    [[nodiscard]] qint64 idOf(const QString& code);

    void click(const QString& buttonName);
    // Replaces a box's text (a combo's too) by typing, as the user would.
    void type(const QString& boxName, const QString& text);
    [[nodiscard]] QString text(const QString& boxName);
    // A pick from the combo's list, as a hand makes it (testing_support::pick).
    void pick(const QString& comboName, const QString& text);
    // The list row whose column holds text; -1 when none.
    [[nodiscard]] int rowWith(int column, const QString& text);
    void clickRow(int row);
    void doubleClickRow(int row);
    // Double-clicks the row of the code and checks the edit frame opened on it.
    void edit(const QString& code);
    [[nodiscard]] QStringList column(int column);
    [[nodiscard]] QStringList messageTexts();

    testing_support::TestSession run;
    platform::ScopedDialogs dialogs;

private:
    std::unique_ptr<fiscal::Form_CFOP> m_window;
};

} // namespace cfop_test
