#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ComboRule.h"

#include "WindowDriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace platform;

namespace {

class ComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        combo.addItem(QStringLiteral("Brasil"), 1058);
        combo.addItem(QStringLiteral("Argentina"), 639);
        combo.addItem(QStringLiteral("Brasil"), 9'000'000'001LL);
        combo.setCurrentIndex(-1);
        combo.show();
        QApplication::setActiveWindow(&combo);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&combo));
        combo.setFocus();
    }

    void pickFromList(int index)
    {
        combo.showPopup();
        QAbstractItemView* view = combo.view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        const QRect item = view->visualRect(view->model()->index(index, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    }

    ComboBox combo;
};

} // namespace

TEST_F(ComboBoxTest, TypingChangesButNeverClicks)
{
    QSignalSpy clicked(&combo, &ComboBox::clicked);
    QSignalSpy changed(&combo, &ComboBox::changed);

    QTest::keyClicks(&combo, QStringLiteral("Arg"));
    EXPECT_EQ(clicked.count(), 0);
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral("Arg"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Arg"));
    EXPECT_EQ(combo.currentId(), 0);

    // Enter neither picks nor collects what was typed.
    QTest::keyClick(&combo, Qt::Key_Return);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(combo.currentId(), 0);
}

TEST_F(ComboBoxTest, TextSetByTheProgramChangesButDoesNotClick)
{
    QSignalSpy clicked(&combo, &ComboBox::clicked);
    QSignalSpy changed(&combo, &ComboBox::changed);

    combo.setEditText(QStringLiteral("Chile"));
    combo.setCurrentIndex(1);
    EXPECT_EQ(clicked.count(), 0);
    ASSERT_GE(changed.count(), 2);
    EXPECT_EQ(changed.first().at(0).toString(), QStringLiteral("Chile"));
    EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral("Argentina"));
    EXPECT_EQ(combo.currentId(), 639);

    combo.setEditText(QString());
    EXPECT_EQ(changed.last().at(0).toString(), QString());
    EXPECT_EQ(combo.currentId(), 0);
}

TEST_F(ComboBoxTest, PickingFromTheListClicksWithTheItemsIdentifier)
{
    QSignalSpy clicked(&combo, &ComboBox::clicked);
    QSignalSpy changed(&combo, &ComboBox::changed);

    pickFromList(2);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.first().at(0).toInt(), 2);
    EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral("Brasil"));
    // Of two items with the same text, the one picked.
    EXPECT_EQ(combo.currentId(), 9'000'000'001LL);

    pickFromList(1);
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_EQ(combo.currentId(), 639);
}

TEST_F(ComboBoxTest, IdentifierOnlyForATextThatIsExactlyAnItem)
{
    EXPECT_EQ(combo.idAt(1), 639);
    EXPECT_EQ(combo.idAt(7), 0);
    const struct {
        const char* text;
        qint64 id;
    } cases[] = {{"Argentina", 639}, {"argentina", 0}, {"Argentina ", 0}, {"Brasil", 1058}, {"", 0}};
    for (const auto& c : cases) {
        combo.setCurrentIndex(-1);
        combo.setEditText(QString::fromUtf8(c.text));
        EXPECT_EQ(combo.currentId(), c.id) << c.text;
    }
}

// A combo narrower than its entries lists each whole (its open list as wide as the widest entry,
// up to the screen), and closed it shows its text from the beginning, not its tail.
TEST(ComboRule, TheListShowsEveryEntryWholeAndTheBoxItsBeginning)
{
    platform::showCombosWhole();
    QWidget window;
    auto* combo = new ComboBox(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    const QStringList entries { QStringLiteral("CLIENTE ALFA DE DEMONSTRACAO INDUSTRIA E COMERCIO LTDA"),
        QStringLiteral("BANCO DO BRASIL S.A. - DEMONSTRACAO"), QStringLiteral("0 - Nacional, exceto as indicadas nos códigos 3, 4, 5 e 8") };
    for (const QString& entry : entries)
        combo->addItem(entry, 1);
    combo->setMinimumWidth(0);
    combo->setGeometry(0, 0, 120, combo->sizeHint().height());
    window.resize(400, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    combo->setCurrentIndex(0);
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), 0) << "the box shows the tail of its text";
    combo->lineEdit()->setFocus();
    combo->lineEdit()->end(false);
    other->setFocus();
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), 0) << "left, the box shows the tail of its text";

    combo->showPopup();
    QWidget* popup = combo->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    int widest = 0;
    for (const QString& entry : entries)
        widest = std::max(widest, combo->view()->fontMetrics().horizontalAdvance(entry));
    EXPECT_GE(combo->view()->viewport()->width(), widest) << "an entry is cut in the open list";
    combo->hidePopup();
}

// The combo tells the clerk's leaving (left) from the focus its own list takes, the first opening
// included, and from the program's and other windows' moves of the focus. Each move starts in a
// new window, with the focus in the combo and its list never opened.
TEST(ComboBoxLeaving, OnlyTheClerkLeavingTheBoxForAnotherControlLeavesIt)
{
    using Move = std::function<void(ComboBox*, QLineEdit*)>;
    const struct {
        const char* move;
        Move act;
        int lefts;
    } cases[] = {
        { "the list opened by a press on the arrow, an entry picked with a press on the list",
            [](ComboBox* combo, QLineEdit*) { testing_support::pickFromList(combo, QStringLiteral("Argentina")); }, 0 },
        { "the list opened by F4, an entry reached by the arrows and picked by Enter",
            [](ComboBox* combo, QLineEdit*) { testing_support::pickByKeys(combo, QStringLiteral("Chile")); }, 0 },
        { "the list opened and closed by Escape",
            [](ComboBox* combo, QLineEdit*) {
                QTest::keyClick(combo, Qt::Key_F4);
                ASSERT_TRUE(QTest::qWaitFor([combo] { return combo->view()->isVisible(); }, 1000));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            },
            0 },
        { "Tab", [](ComboBox* combo, QLineEdit*) { QTest::keyClick(combo, Qt::Key_Tab); }, 1 },
        { "a press on the next box", [](ComboBox*, QLineEdit* other) { QTest::mouseClick(other, Qt::LeftButton); }, 1 },
        { "the program's setFocus", [](ComboBox*, QLineEdit* other) { other->setFocus(); }, 0 },
        { "another window activated",
            [](ComboBox*, QLineEdit*) {
                QWidget another;
                another.show();
                QApplication::setActiveWindow(&another);
                ASSERT_TRUE(QTest::qWaitForWindowActive(&another));
            },
            0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.move);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* combo = new ComboBox(&window);
        for (const char* country : { "Brasil", "Argentina", "Chile" })
            combo->addItem(QString::fromLatin1(country), 1);
        combo->setCurrentIndex(-1);
        auto* other = new QLineEdit(&window);
        layout->addWidget(combo);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        combo->setFocus();
        ASSERT_TRUE(combo->hasFocus());
        QSignalSpy left(combo, &ComboBox::left);
        c.act(combo, other);
        QApplication::processEvents();
        EXPECT_EQ(left.count(), c.lefts);
        if (c.lefts == 0 && QApplication::activeWindow() == &window && combo->hasFocus()) {
            // The clerk leaving afterwards still counts, once.
            QTest::keyClick(combo, Qt::Key_Tab);
            EXPECT_EQ(left.count(), 1);
        }
    }
}
