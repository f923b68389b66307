// A list yields its room to the panel opened below it, and takes it back when the panel closes;
// a panel opened at the foot of a scroll area is scrolled into view.
#include "platform/widgets/PanelRoom.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

TEST(PanelRoom, TheListKeepsAFewRowsWhileThePanelShows)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* list = new QListWidget;
    for (int row = 0; row < 30; ++row)
        list->addItem(QStringLiteral("Linha %1").arg(row));
    auto* panel = new QGroupBox(QStringLiteral("Adicionando Itens"));
    panel->setMinimumHeight(50);
    layout->addWidget(list, 1);
    layout->addWidget(panel, 3);
    panel->hide();
    platform::yieldRoomTo(panel, list, 4);
    window.resize(500, 700);
    window.show();
    QApplication::processEvents();
    const int whole = list->height();

    panel->show();
    QApplication::processEvents();
    EXPECT_LT(list->height(), whole / 2);
    EXPECT_GE(list->height(), 4 * list->sizeHintForRow(0)) << "four rows stay in view";
    EXPECT_GT(panel->height(), list->height() * 2);

    panel->hide();
    QApplication::processEvents();
    EXPECT_EQ(list->height(), whole);
}

TEST(PanelRoom, APanelOpenedBelowTheFoldIsScrolledIntoViewEachTime)
{
    QScrollArea area;
    area.setWidgetResizable(true);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* list = new QListWidget;
    list->setMinimumHeight(400);
    auto* panel = new QGroupBox(QStringLiteral("Alterando Estrutura"));
    panel->setMinimumHeight(120);
    layout->addWidget(list);
    layout->addWidget(panel);
    panel->hide();
    area.setWidget(content);
    platform::scrollToWhenShown(panel, &area);
    area.resize(500, 250);
    area.show();
    QApplication::processEvents();
    ASSERT_EQ(area.verticalScrollBar()->value(), 0);

    for (int time = 0; time < 2; ++time) {
        panel->show();
        QApplication::processEvents();
        QApplication::processEvents();
        const QRect shown(QPoint(0, area.verticalScrollBar()->value()), area.viewport()->size());
        EXPECT_TRUE(shown.contains(panel->geometry())) << "opened " << time + 1;
        panel->hide();
        area.verticalScrollBar()->setValue(0);
        QApplication::processEvents();
    }
}

} // namespace

// A panel opened in a window opens at its top, whatever the user scrolled to in it before, with
// the focus in its first box rather than where it was left in another part of the window.
TEST(PanelRoom, APanelOpensAtItsTopWithTheFocusInItsFirstBox)
{
    platform::scrollOpeningPanelsIntoView();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* header = new QLineEdit;
    layout->addWidget(header);
    auto* add = new QPushButton(QStringLiteral("ADICIONAR"));
    layout->addWidget(add);
    auto* panel = new QGroupBox(QStringLiteral("Item"));
    auto* panelLayout = new QVBoxLayout(panel);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto* fields = new QWidget;
    auto* fieldsLayout = new QVBoxLayout(fields);
    auto* readOnly = new QLineEdit;
    readOnly->setReadOnly(true);
    fieldsLayout->addWidget(readOnly);
    auto* first = new QComboBox;
    fieldsLayout->addWidget(first);
    QLineEdit* last = nullptr;
    for (int box = 0; box < 30; ++box)
        fieldsLayout->addWidget(last = new QLineEdit);
    scroll->setWidget(fields);
    panelLayout->addWidget(scroll);
    panelLayout->addWidget(new QPushButton(QStringLiteral("SALVAR")));
    layout->addWidget(panel);
    window.resize(500, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        // The user left the previous opening scrolled to its foot, typing in its last box, then
        // opened it again with the add button.
        scroll->ensureWidgetVisible(last);
        last->setFocus();
        ASSERT_GT(scroll->verticalScrollBar()->value(), 0);
        panel->hide();
        add->setFocus();
        panel->show();
        QApplication::processEvents();
        EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
        EXPECT_EQ(QApplication::focusWidget(), first);
    }
    // Left in a box of another part (the header's number), the focus goes to the panel too.
    panel->hide();
    header->setFocus();
    panel->show();
    QApplication::processEvents();
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

// Two panels one click opens side by side are one entry: the focus goes to the first, and a group
// of the second that the choice in the first shows leaves it there; opened again later from a
// header box, the entry takes the focus again.
TEST(PanelRoom, PanelsOpenedTogetherKeepTheFocusWhereTheChoiceGoesOn)
{
    platform::scrollOpeningPanelsIntoView();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* header = new QLineEdit;
    layout->addWidget(header);
    const auto makePanel = [layout](QWidget* inside) {
        auto* panel = new QGroupBox;
        auto* panelLayout = new QVBoxLayout(panel);
        auto* box = new QLineEdit;
        panelLayout->addWidget(box);
        if (inside)
            panelLayout->addWidget(inside);
        panelLayout->addWidget(new QPushButton(QStringLiteral("VOLTAR")));
        layout->addWidget(panel);
        panel->hide();
        return std::pair { panel, box };
    };
    const auto [pick, order] = makePanel(nullptr);
    auto* group = new QGroupBox;
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(new QLineEdit);
    groupLayout->addWidget(new QPushButton(QStringLiteral("SALVAR")));
    group->hide();
    const auto [entry, product] = makePanel(group);
    window.resize(500, 400);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    header->setFocus();
    pick->show();
    entry->show();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), order);
    group->show();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), order) << "the choice goes on in the first panel";

    pick->hide();
    entry->hide();
    QApplication::processEvents();
    header->setFocus();
    entry->show();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), product);
}

namespace {

// A window with a header box and an add button over a panel the button opens: the panel's first
// box (a choice), a second box, a list's paging box and the panel's own button.
struct OpeningWindow {
    QWidget window;
    QLineEdit* header = new QLineEdit;
    QPushButton* add = new QPushButton(QStringLiteral("ADICIONAR"));
    QGroupBox* panel = new QGroupBox(QStringLiteral("Item"));
    QComboBox* first = new QComboBox;
    QLineEdit* second = new QLineEdit;
    QLineEdit* paging = new QLineEdit;
    QPushButton* save = new QPushButton(QStringLiteral("SALVAR"));

    OpeningWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(header);
        layout->addWidget(add);
        auto* panelLayout = new QVBoxLayout(panel);
        panelLayout->addWidget(first);
        panelLayout->addWidget(second);
        auto* pagingRow = new QHBoxLayout;
        pagingRow->addWidget(new QLabel(QStringLiteral("Registros a Exibir")));
        pagingRow->addWidget(paging);
        panelLayout->addLayout(pagingRow);
        panelLayout->addWidget(save);
        layout->addWidget(panel);
        panel->hide();
        window.resize(500, 400);
        window.show();
        QApplication::setActiveWindow(&window);
    }
};

} // namespace

// The control a window puts the focus on inside the panel it opens stands, whether set before the
// panel shows or after, a button included; the panel's first box takes it only when the window
// left it outside the panel, on a list's paging box or nowhere.
TEST(PanelRoom, TheControlTheWindowFocusesInThePanelItOpensStands)
{
    platform::scrollOpeningPanelsIntoView();
    OpeningWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    struct Case {
        const char* name;
        std::function<void()> opens;
        QWidget* expected;
    };
    const std::vector<Case> cases {
        { "a box after the panel shows", [&w] { w.panel->show(); w.second->setFocus(); }, w.second },
        { "a box before the panel shows", [&w] { w.second->setFocus(); w.panel->show(); }, w.second },
        { "the panel's button", [&w] { w.panel->show(); w.save->setFocus(); }, w.save },
        { "its first box", [&w] { w.panel->show(); w.first->setFocus(); }, w.first },
        { "a list's paging box", [&w] { w.panel->show(); w.paging->setFocus(); }, w.first },
        { "a box of another part", [&w] { w.panel->show(); w.header->setFocus(); }, w.first },
        { "where the click left it", [&w] { w.panel->show(); }, w.first },
        { "nowhere", [&w] { w.panel->show(); w.add->clearFocus(); }, w.first },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.panel->hide();
        QApplication::processEvents();
        const QMetaObject::Connection opening = QObject::connect(w.add, &QPushButton::clicked, c.opens);
        QTest::mouseClick(w.add, Qt::LeftButton);
        QApplication::processEvents();
        QObject::disconnect(opening);
        EXPECT_EQ(QApplication::focusWidget(), c.expected)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    }
}

// A stack turning to a face moves the focus where the face last had it (its button, last time);
// that is the stack's own move, not the window's: the face opens in its first box, unless the
// window puts the focus on a control of the face itself.
TEST(PanelRoom, AFaceAStackTurnsToOpensInItsFirstBoxUnlessTheWindowFocusesItsOwnControl)
{
    platform::scrollOpeningPanelsIntoView();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* stack = new QStackedWidget;
    layout->addWidget(stack);
    auto* listFace = new QWidget;
    auto* listLayout = new QVBoxLayout(listFace);
    auto* list = new QListWidget;
    list->addItem(QStringLiteral("Linha"));
    auto* add = new QPushButton(QStringLiteral("ADICIONAR"));
    listLayout->addWidget(list);
    listLayout->addWidget(add);
    auto* entry = new QWidget;
    auto* entryLayout = new QVBoxLayout(entry);
    auto* first = new QLineEdit;
    auto* second = new QLineEdit;
    auto* back = new QPushButton(QStringLiteral("VOLTAR"));
    entryLayout->addWidget(first);
    entryLayout->addWidget(second);
    entryLayout->addWidget(back);
    stack->addWidget(listFace);
    stack->addWidget(entry);
    QObject::connect(back, &QPushButton::clicked, stack, [stack, listFace] { stack->setCurrentWidget(listFace); });
    window.resize(500, 400);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    bool named = false;
    QObject::connect(add, &QPushButton::clicked, stack, [&named, stack, entry, second] {
        stack->setCurrentWidget(entry);
        if (named)
            second->setFocus();
    });
    for (const bool naming : { false, false, true, false }) {
        SCOPED_TRACE(naming ? "the window names its second box" : "the window names nothing");
        named = naming;
        QTest::mouseClick(add, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), naming ? second : first);
        // Left by its button: the face keeps it as the place of its focus.
        QTest::mouseClick(back, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(stack->currentWidget(), listFace);
    }
}
