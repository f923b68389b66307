// A list yields its room to the panel opened below it, and takes it back when the panel closes;
// a panel opened at the foot of a scroll area is scrolled into view.
#include "platform/widgets/PanelRoom.h"

#include <QApplication>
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
