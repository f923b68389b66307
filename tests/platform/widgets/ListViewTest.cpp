#include "platform/widgets/ListView.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.addColumn(QStringLiteral("Código"), 80);
        list.addColumn(QStringLiteral("Nome"), 200);
        std::vector<ListRow> rows;
        for (int i = 0; i < 500; ++i) {
            ListRow row;
            row.key = 7'000'000'000LL + i;
            row.texts = QStringList{QString::number(i), QStringLiteral("Cliente %1").arg(499 - i)};
            rows.push_back(std::move(row));
        }
        list.appendRows(std::move(rows));
        list.resize(400, 200);
        list.show();
        QApplication::setActiveWindow(&list);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    }

    void clickHeader(int column)
    {
        QHeaderView* header = list.header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
    }

    ListView list;
};

} // namespace

TEST_F(ListViewTest, ShowsRowsInTheirOrderUntilAHeaderIsClicked)
{
    EXPECT_EQ(list.header()->sectionSize(0), 80);
    EXPECT_EQ(list.header()->sectionSize(1), 200);
    EXPECT_EQ(list.listModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_EQ(list.key(0), 7'000'000'000LL);
    EXPECT_EQ(list.currentKey(), 0);

    clickHeader(1);
    EXPECT_EQ(list.listModel()->text(0, 1), QStringLiteral("Cliente 0"));
    EXPECT_EQ(list.key(0), 7'000'000'499LL);
    clickHeader(1);
    EXPECT_EQ(list.listModel()->text(0, 1), QStringLiteral("Cliente 99"));
}

TEST_F(ListViewTest, ScrollsToAndSelectsAFoundRow)
{
    const int row = list.findRow(QStringLiteral("cliente 20"), FindCriterion::SubItems);
    ASSERT_EQ(row, 479);
    list.scrollToAndSelect(row);
    EXPECT_EQ(list.currentRow(), row);
    EXPECT_EQ(list.currentKey(), 7'000'000'479LL);
    const QModelIndexList selected = list.selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row(), row);
    EXPECT_TRUE(list.viewport()->rect().intersects(list.visualRect(list.listModel()->index(row, 1))));

    // The selection follows its row through a sort.
    clickHeader(1);
    EXPECT_EQ(list.currentKey(), 7'000'000'479LL);
    EXPECT_EQ(list.listModel()->text(list.currentRow(), 1), QStringLiteral("Cliente 20"));
}

TEST_F(ListViewTest, SpaceTicksTheCurrentRowOfACheckableList)
{
    list.setCheckable(true);
    list.setFocus();
    list.scrollToAndSelect(3);
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_TRUE(list.isChecked(3));
    EXPECT_FALSE(list.isChecked(2));
    list.setChecked(3, false);
    EXPECT_FALSE(list.isChecked(3));
}
