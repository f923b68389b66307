#include "platform/widgets/ComboBox.h"
#include "platform/widgets/TabOrder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Presses Tab from the first control on; the names of the controls reached, the first included.
QStringList tabbedFrom(QWidget* first, int presses)
{
    QStringList reached { first->objectName() };
    for (int press = 0; press < presses; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("nothing"));
    }
    return reached;
}

template <typename T> T* named(QWidget* parent, const char* name)
{
    auto* control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    if (parent->layout())
        parent->layout()->addWidget(control);
    return control;
}

} // namespace

// A part made after the window's controls and placed among them (a combo with its own box, a
// box, a label Tab passes by) is tabbed through where it is read, before the control named; the
// rest of the window keeps its order.
TEST(TabOrder, APartMadeLaterIsTabbedThroughBeforeTheControlNamed)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = named<QLineEdit>(&window, "first");
    auto* next = named<QLineEdit>(&window, "next");
    named<QPushButton>(&window, "last");
    // The part is made last, as a window adds a panel of another class to a page it built.
    auto* part = new QWidget;
    auto* row = new QHBoxLayout(part);
    row->addWidget(named<QLabel>(part, "caption"));
    auto* combo = named<platform::ComboBox>(part, "combo");
    row->addWidget(combo);
    row->addWidget(named<QLineEdit>(part, "box"));
    layout->insertWidget(1, part);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    first->setFocus();
    EXPECT_EQ(tabbedFrom(first, 4), (QStringList { "first", "next", "last", "combo", "box" })) << "made last, tabbed last";

    platform::tabBefore(part, next);
    first->setFocus();
    EXPECT_EQ(tabbedFrom(first, 5), (QStringList { "first", "combo", "box", "next", "last", "first" }));
    // Backwards too.
    next->setFocus();
    QTest::keyClick(next, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), part->findChild<QWidget*>(QStringLiteral("box")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), combo);
}

// Controls made in another order than they are read are tabbed through in the order named, where
// the earliest of them stood: buttons made before the boxes beside them come after the boxes,
// and the rest of the window keeps its order.
TEST(TabOrder, ControlsNamedInOrderAreTabbedThroughWhereTheEarliestStood)
{
    QWidget window;
    new QVBoxLayout(&window);
    auto* first = named<QLineEdit>(&window, "first");
    auto* save = named<QPushButton>(&window, "save");
    auto* frame = named<QWidget>(&window, "frame");
    new QHBoxLayout(frame);
    auto* box = named<QLineEdit>(frame, "box");
    named<platform::ComboBox>(frame, "combo");
    named<QPushButton>(&window, "last");
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    platform::tabInOrder({ frame, save });
    first->setFocus();
    EXPECT_EQ(tabbedFrom(first, 4), (QStringList { "first", "box", "combo", "save", "last" }));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

// A row made after the control it is read before, with nothing Tab stops at ahead of that
// control (a search row above a window's list, made last): the row and the control lead the
// window's Tab order, the controls that stood ahead follow them.
TEST(TabOrder, ControlsNamedInOrderLeadTheWindowWhenTheEarliestLedIt)
{
    QWidget window;
    new QVBoxLayout(&window);
    auto* list = named<QLineEdit>(&window, "list");
    named<QPushButton>(&window, "add");
    auto* search = named<QLineEdit>(&window, "search");
    auto* option = named<QPushButton>(&window, "option");
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    platform::tabInOrder({ option, search, list });
    option->setFocus();
    EXPECT_EQ(tabbedFrom(option, 4), (QStringList { "option", "search", "list", "add", "option" }));
}

// A panel built apart, before it has a window of its own, its buttons made before the boxes:
// the buttons named after the boxes stay after them once the panel is placed in a window (the
// panel's first control is not left at its front as following its last already).
TEST(TabOrder, APanelBuiltApartKeepsTheOrderNamedInItsWindow)
{
    auto* panel = new QWidget;
    new QVBoxLayout(panel);
    auto* save = named<QPushButton>(panel, "save");
    auto* back = named<QPushButton>(panel, "back");
    auto* box = named<QLineEdit>(panel, "box");
    auto* other = named<QLineEdit>(panel, "other");
    platform::tabInOrder({ box, other, save, back });

    QWidget window;
    new QVBoxLayout(&window);
    auto* first = named<QLineEdit>(&window, "first");
    window.layout()->addWidget(panel);
    named<QPushButton>(&window, "last");
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    first->setFocus();
    EXPECT_EQ(tabbedFrom(first, 5), (QStringList { "first", "box", "other", "save", "back", "last" }));
}
