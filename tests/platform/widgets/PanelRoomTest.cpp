// A list yields its room to the panel opened below it, and takes it back when the panel closes.
#include "platform/widgets/PanelRoom.h"

#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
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

} // namespace
