#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ComboRule.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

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
