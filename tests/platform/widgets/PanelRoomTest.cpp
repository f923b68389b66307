// A list yields its room to the panel opened below it, and takes it back when the panel closes;
// a panel opened at the foot of a scroll area is scrolled into view.
#include "platform/widgets/PanelRoom.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QGroupBox>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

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
