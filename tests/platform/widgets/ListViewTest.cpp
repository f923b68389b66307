#include "platform/widgets/ListView.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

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

// The keys move by whole rows as in any list: Home and End to the first and last row,
// whichever column the arrows reached; Tab leaves the list for the next control.
TEST(ListViewKeys, MoveByRowsAndTabLeavesTheList)
{
    QWidget window;
    auto* list = new ListView(&window);
    auto* next = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(list);
    layout->addWidget(next);
    list->addColumn(QStringLiteral("Código"), 80);
    list->addColumn(QStringLiteral("Nome"), 200);
    for (int i = 0; i < 300; ++i)
        list->appendRow(ListRow::of(i + 1, {QString::number(i), QStringLiteral("Nome %1").arg(i)}));
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    list->setFocus();
    list->scrollToAndSelect(10);
    const struct {
        Qt::Key key;
        int row;
    } moves[] = {{Qt::Key_Right, 10}, {Qt::Key_End, 299}, {Qt::Key_Up, 298}, {Qt::Key_Home, 0}, {Qt::Key_Down, 1},
                 {Qt::Key_Left, 1}, {Qt::Key_PageDown, -2}};
    for (const auto& move : moves) {
        QTest::keyClick(list, move.key);
        if (move.row >= 0)
            EXPECT_EQ(list->currentRow(), move.row) << "after key " << move.key;
        else
            EXPECT_GT(list->currentRow(), 2) << "a page down moves a page of rows";
        EXPECT_EQ(list->selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(list->currentKey(), list->key(list->currentRow()));
    }

    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
}

namespace {

// Rows "<prefix> n" whose count the test hands over when it likes, as the counting thread would.
class CountedLater : public ListRowSource {
public:
    using Answer = std::function<void(std::optional<qint64>)>;
    CountedLater(QString prefix, int rows, Answer* asked)
        : m_prefix(std::move(prefix))
        , m_rows(rows)
        , m_asked(asked)
    {
    }
    ~CountedLater() override { *m_asked = nullptr; }

    qint64 count() override { return m_rows; }
    bool countElsewhere(Answer done) override
    {
        *m_asked = std::move(done);
        return true;
    }
    std::vector<ListRow> rows(qint64 offset, int limit) override
    {
        std::vector<ListRow> result;
        for (qint64 i = offset; i < std::min<qint64>(offset + limit, m_rows); ++i)
            result.push_back(ListRow::of(i + 1, {m_prefix + QStringLiteral(" %1").arg(i)}));
        return result;
    }

private:
    QString m_prefix;
    int m_rows;
    Answer* m_asked;
};

class CountedListView : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.addColumn(QStringLiteral("Nome"), 200);
        list.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        list.resize(400, 200);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    // A search whose first screenful is shown and whose count has come.
    void showCounted(const QString& prefix, int rows)
    {
        list.setSource(std::make_unique<CountedLater>(prefix, rows, &asked));
        ASSERT_TRUE(QTest::qWaitFor([this] { return asked != nullptr; }));
        answer(rows);
    }

    void answer(qint64 count)
    {
        Answer done = std::move(asked);
        asked = nullptr;
        done(count);
    }

    // Rows the scroll bar reaches, once the view has laid out what it holds.
    int scrollableRows()
    {
        QTest::qWait(0);
        QCoreApplication::processEvents();
        return list.verticalScrollBar()->maximum() + list.verticalScrollBar()->pageStep();
    }

    // The last row as the End key reaches it.
    int lastRowReached()
    {
        list.setFocus();
        list.scrollToAndSelect(0);
        QTest::keyClick(&list, Qt::Key_End);
        return list.currentRow();
    }

    using Answer = CountedLater::Answer;
    ListView list;
    Answer asked;
};

} // namespace

// A key typed just after a count came asks for a newer search: the list shows the newer
// search's rows and, once it comes, its count, every one of them reachable.
TEST_F(CountedListView, AKeyAfterACountShowsTheNewerSearchAndItsCount)
{
    showCounted(QStringLiteral("Antes"), 5000);
    // As the search windows do on a key: drop the count, search once the keys waiting are in.
    list.listModel()->dropCount();
    QTimer::singleShot(0, &list, [this] { list.setSource(std::make_unique<CountedLater>(QStringLiteral("Depois"), 300, &asked)); });
    ASSERT_TRUE(QTest::qWaitFor([this] { return asked != nullptr; }));
    EXPECT_EQ(list.rowCount(), ListModel::PageSize);
    EXPECT_EQ(list.listModel()->text(0, 0), QStringLiteral("Depois 0"));
    answer(300);
    EXPECT_EQ(list.rowCount(), 300);
    EXPECT_EQ(scrollableRows(), 300);
    EXPECT_EQ(lastRowReached(), 299);
    EXPECT_EQ(list.listModel()->text(299, 0), QStringLiteral("Depois 299"));
    EXPECT_EQ(list.currentKey(), 300);
}

// A newer search that fails before it replaces the rows leaves the list as it was, whole:
// every counted row laid out and reachable.
TEST_F(CountedListView, ASearchThatNeverReplacesTheRowsLeavesThemWholeAndReachable)
{
    // Rows not laid out yet when a newer search is announced show as soon as asked for.
    list.setSource(std::make_unique<CountedLater>(QStringLiteral("Primeira"), 50, &asked));
    list.listModel()->dropCount();
    EXPECT_TRUE(list.visualRect(list.listModel()->index(49, 0)).isValid());

    showCounted(QStringLiteral("Antes"), 5000);
    list.listModel()->dropCount();
    EXPECT_EQ(list.rowCount(), 5000);
    EXPECT_EQ(scrollableRows(), 5000);
    EXPECT_EQ(lastRowReached(), 4999);
    EXPECT_EQ(list.listModel()->text(4999, 0), QStringLiteral("Antes 4999"));

    // A search that failed while reading replaced the rows by none; the next one shows its own.
    list.listModel()->dropCount();
    struct Unreadable : CountedLater {
        using CountedLater::CountedLater;
        std::vector<ListRow> rows(qint64, int) override { throw std::runtime_error("no server"); }
    };
    EXPECT_THROW(list.setSource(std::make_unique<Unreadable>(QStringLiteral("Falha"), 10, &asked)), std::runtime_error);
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.currentRow(), -1);
    showCounted(QStringLiteral("Outra"), 700);
    EXPECT_EQ(scrollableRows(), 700);
    EXPECT_EQ(lastRowReached(), 699);
}
