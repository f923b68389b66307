// What a window works out from its boxes when the clerk leaves one is worked out again by the
// save when the boxes changed since, whatever way the clerk left (or did not leave) the last box.
#include "platform/widgets/WorkedOut.h"

#include "LeavingDesk.h"
#include "WindowDriver.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using platform::WorkedOut;
using testing_support::LeavingDesk;

namespace {

// The desk's box "other" holds a quantity; the value worked out from it is its double, shown in
// the desk's box of the second sub-window.
struct Doubling {
    LeavingDesk& desk;
    int runs = 0;
    WorkedOut* value = nullptr;

    explicit Doubling(LeavingDesk& d, WorkedOut::StaleOn staleOn = WorkedOut::StaleOn::AnyChange)
        : desk(d)
    {
        value = new WorkedOut(desk.first->widget(), staleOn, [this] {
            ++runs;
            desk.elsewhere->setText(QString::number(desk.other->text().toInt() * 2));
            return true;
        });
        value->watch(desk.other);
    }
};

void typeInto(QLineEdit* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    testing_support::typeKeys(box, text);
}

} // namespace

// A save works the value out again when a box changed since the last leaving, and only then;
// what the clerk typed over a worked-out value afterwards stands.
TEST(WorkedOut, TheSaveWorksOutAgainOnlyWhatChangedSince)
{
    LeavingDesk desk;
    ASSERT_TRUE(desk.open());
    Doubling doubling(desk);
    typeInto(desk.other, QStringLiteral("21"));
    EXPECT_TRUE(doubling.value->isStale());
    ASSERT_TRUE(platform::workOutBeforeSave(desk.first->widget()));
    EXPECT_EQ(desk.elsewhere->text(), QStringLiteral("42")) << "the save stored the value of the old quantity";
    EXPECT_EQ(doubling.runs, 1);

    // Left by Tab: the leaving works it out, the save has nothing left to do.
    typeInto(desk.other, QStringLiteral("5"));
    QTest::keyClick(desk.other, Qt::Key_Tab);
    EXPECT_EQ(desk.elsewhere->text(), QStringLiteral("10"));
    desk.elsewhere->setText(QStringLiteral("12"));
    ASSERT_TRUE(platform::workOutBeforeSave(desk.first->widget()));
    EXPECT_EQ(desk.elsewhere->text(), QStringLiteral("12")) << "the value typed over the worked-out one was lost";
    EXPECT_EQ(doubling.runs, 2);

    // A text the program puts into a box is a change as well.
    desk.other->setText(QStringLiteral("7"));
    ASSERT_TRUE(platform::workOutBeforeSave(desk.first->widget()));
    EXPECT_EQ(desk.elsewhere->text(), QStringLiteral("14"));
    EXPECT_EQ(doubling.runs, 3);
}

// A check of what the clerk typed runs once for what was typed: not for a text the program
// shows, and not again at the save after a leaving (through the menu bar) checked it.
TEST(WorkedOut, ACheckOfTypingRunsOnceForWhatWasTyped)
{
    LeavingDesk desk;
    ASSERT_TRUE(desk.open());
    Doubling check(desk, WorkedOut::StaleOn::Typing);
    desk.other->setText(QStringLiteral("3"));
    ASSERT_TRUE(platform::workOutBeforeSave(desk.first->widget()));
    EXPECT_EQ(check.runs, 0) << "a shown record was checked again";

    typeInto(desk.other, QStringLiteral("4"));
    QTest::keyClick(desk.other, Qt::Key_Alt);
    QApplication::processEvents();
    EXPECT_EQ(check.runs, 1) << "leaving for the menu bar ran no check";
    QTest::keyClick(desk.main.menuBar(), Qt::Key_Escape);
    ASSERT_TRUE(platform::workOutBeforeSave(desk.first->widget()));
    EXPECT_EQ(check.runs, 1) << "the save asked again";
}

// A leaving for a menu waits for the menu to close; a save clicked meanwhile runs it first, and
// it does not run again after.
TEST(WorkedOut, ALeavingWaitingForAMenuRunsOnceBeforeTheSave)
{
    LeavingDesk desk;
    ASSERT_TRUE(desk.open());
    Doubling doubling(desk);
    typeInto(desk.other, QStringLiteral("8"));
    desk.pressMenuTitle(desk.main.windowHandle(), desk.menuTitle());
    ASSERT_TRUE(desk.menuOpen());
    EXPECT_EQ(doubling.runs, 0) << "the routine ran under the open menu";
    QTest::keyClick(desk.menu, Qt::Key_Escape);
    ASSERT_TRUE(platform::workOutBeforeSave(desk.first->widget()));
    EXPECT_EQ(desk.elsewhere->text(), QStringLiteral("16"));
    QApplication::processEvents();
    EXPECT_EQ(doubling.runs, 1);
}

// A name typed into a folded list (a city) is picked as leaving picks it, also when the save
// comes with the focus still in the box; a name the program shows is never picked over.
TEST(WorkedOut, ATypedNameIsPickedAsLeavingPicksIt)
{
    LeavingDesk desk;
    ASSERT_TRUE(desk.open());
    platform::ComboBox* city = desk.combo;
    city->clear();
    for (const char* name : { "Campinas", "São Paulo", "Sorocaba" })
        city->addItem(QString::fromUtf8(name), 1);
    city->setFindsFolded(true);
    QSignalSpy clicked(city, &platform::ComboBox::clicked);

    city->setEditText(QStringLiteral("Sorocaba"));
    city->setFocus();
    QTest::keyClick(city, Qt::Key_Tab);
    ASSERT_TRUE(platform::workOutBeforeSave(desk.first->widget()));
    EXPECT_EQ(clicked.count(), 0) << "a name the program showed was picked again";

    const struct {
        const char* typed;
        const char* picked;
    } names[] = { { "sao paulo", "São Paulo" }, { "Campinas", "Campinas" } };
    for (const auto& name : names) {
        SCOPED_TRACE(name.typed);
        clicked.clear();
        city->setFocus();
        city->lineEdit()->selectAll();
        testing_support::typeKeys(city, QString::fromUtf8(name.typed));
        ASSERT_TRUE(platform::workOutBeforeSave(desk.first->widget()));
        ASSERT_EQ(clicked.count(), 1);
        EXPECT_EQ(city->currentText(), QString::fromUtf8(name.picked));
        QTest::keyClick(city, Qt::Key_Tab);
        EXPECT_EQ(clicked.count(), 1) << "leaving after the save picked again";
    }
}
