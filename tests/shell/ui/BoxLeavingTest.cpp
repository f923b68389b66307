// Whatever way the clerk leaves the last box before the save (the menu bar by Alt or by the
// mouse, or no leaving at all), what the save stores is worked out from the boxes as they stand
// and the checks the box makes when left have run, once: the table of every leaving handler,
// walked once per way in the program's main window. (A menu opened and shut back into the box
// is left to the unit tests of the leaving.)
#include "BoxLeavingTable.h"

#include "platform/widgets/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Qt::StringLiterals;
using testing_support::BoxLeavingDesk;
using testing_support::LeavingRow;
using testing_support::Way;

class BoxLeaving : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_desk = std::make_unique<BoxLeavingDesk>();
        testing_support::storeTheTablesDocuments(*s_desk);
    }
    static void TearDownTestSuite() { s_desk.reset(); }

    static std::vector<LeavingRow> table()
    {
        std::vector<LeavingRow> rows;
        for (auto area : { testing_support::itemAndFiscalRows, testing_support::partnerAndFinanceRows, testing_support::salesRows,
                 testing_support::purchasingRows, testing_support::invoiceRows })
            for (LeavingRow& row : area())
                rows.push_back(std::move(row));
        return rows;
    }

    // Every row of the table, its box left the way given before the save.
    static void walk(Way way)
    {
        BoxLeavingDesk& desk = *s_desk;
        for (const LeavingRow& row : table()) {
            SCOPED_TRACE(std::string(row.handler) + ", " + testing_support::nameOf(way));
            const int n = ++s_entries;
            const qsizetype before = desk.messages().size();
            QWidget* window = desk.open(QString::fromLatin1(row.window));
            ASSERT_NE(window, nullptr);
            if (!row.enter(desk, window, n)) {
                ADD_FAILURE() << "the entry could not be made: " << desk.messages().mid(before).join(u" | "_s).toStdString();
                continue;
            }
            const QString box = QString::fromLatin1(row.box);
            const QString typed = row.typed(desk, n);
            const bool combo = qobject_cast<QComboBox*>(window->findChild<QWidget*>(box)) != nullptr;
            ASSERT_TRUE(combo ? desk.typeIntoCombo(window, box, typed) : desk.typeInto(window, box, typed));
            desk.leaveAndSave(way, window, QString::fromLatin1(row.save));
            const QStringList told = desk.messages().mid(before);
            row.expect(desk, n, told);
            ASSERT_EQ(desk.dialogs().pendingAnswers(), 0u) << "a question was not asked: " << told.join(u" | "_s).toStdString();
        }
    }

    static std::unique_ptr<BoxLeavingDesk> s_desk;
    static int s_entries;
};

std::unique_ptr<BoxLeavingDesk> BoxLeaving::s_desk;
int BoxLeaving::s_entries = 0;

TEST_F(BoxLeaving, AltThenEscapeThenTheSave)
{
    walk(Way::AltThenEscape);
}

TEST_F(BoxLeaving, AltThenTheSave)
{
    walk(Way::AltAlone);
}

TEST_F(BoxLeaving, AMenuOpenedWithTheMouseThenEscapeThenTheSave)
{
    walk(Way::MenuThenEscape);
}

TEST_F(BoxLeaving, TheSavePressedStraightFromTheBox)
{
    walk(Way::StraightToTheSave);
}

// A list's text the program showed is never chosen by the clerk's passing through the box: the
// state of a stored address, tabbed through, does not empty its city.
TEST_F(BoxLeaving, AStoredAddressTabbedThroughKeepsItsStateAndCity)
{
    testing_support::tabThroughAStoredAddress(*s_desk);
}

} // namespace

namespace testing_support {

qsizetype timesTold(const QStringList& told, const QString& text)
{
    return told.count(text);
}

std::function<QString(BoxLeavingDesk&, int)> typing(const char* text)
{
    return [text](BoxLeavingDesk&, int) { return QString::fromUtf8(text); };
}

} // namespace testing_support
