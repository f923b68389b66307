#include "platform/widgets/BgrColour.h"
#include "platform/widgets/ListModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

ListRow makeRow(qint64 key, QStringList texts, QString tag = {})
{
    ListRow row;
    row.key = key;
    row.texts = std::move(texts);
    row.tag = std::move(tag);
    return row;
}

// Code, description, unit.
void fillProducts(ListModel& model)
{
    for (const char* caption : {"Código", "Descrição", "Un"})
        model.addColumn(QString::fromUtf8(caption));
    model.appendRows({
        makeRow(11, {"10", "parafuso", "PC"}, "A"),
        makeRow(12, {"9", "Arruela", "pc"}, "B"),
        makeRow(13, {"100", "Porca", "KG"}, "C"),
        makeRow(14, {"9", "arruela", "CX"}, "D"),
        makeRow(15, {"", "Bucha", "PC"}, "10"),
    });
}

std::vector<qint64> keys(const ListModel& model)
{
    std::vector<qint64> result;
    for (int row = 0; row < model.rowCount(); ++row)
        result.push_back(model.key(row));
    return result;
}

} // namespace

TEST(ListModel, FillsAHundredThousandRowsInOneInsertion)
{
    ListModel model;
    model.addColumn(QStringLiteral("Código"));
    model.addColumn(QStringLiteral("Nome"));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    constexpr int count = 100'000;
    std::vector<ListRow> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.push_back(makeRow(5'000'000'000LL + i, {QString::number(i), QStringLiteral("Item %1").arg(count - i)}));
    model.appendRows(std::move(rows));

    EXPECT_EQ(inserted.count(), 1);
    ASSERT_EQ(model.rowCount(), count);
    EXPECT_EQ(model.key(count - 1), 5'000'000'000LL + count - 1);
    EXPECT_EQ(model.data(model.index(40'000, 1)).toString(), QStringLiteral("Item 60000"));
    EXPECT_EQ(model.data(model.index(3, 0), ListModel::KeyRole).toLongLong(), 5'000'000'003LL);
    EXPECT_EQ(model.findRow(QStringLiteral("99999"), FindCriterion::Text), count - 1);
    EXPECT_EQ(model.findRow(QStringLiteral("item 1"), FindCriterion::SubItems), count - 1);

    model.sort(1, Qt::AscendingOrder);
    ASSERT_EQ(model.rowCount(), count);
    for (int row = 1; row < count; ++row) {
        const QString previous = model.text(row - 1, 1).toCaseFolded();
        const QString current = model.text(row, 1).toCaseFolded();
        ASSERT_LE(previous, current) << row;
        // Each row still carries its own key.
        ASSERT_EQ(model.text(row, 0).toLongLong() + 5'000'000'000LL, model.key(row)) << row;
    }
    // Plain text order: "Item 10" before "Item 9".
    EXPECT_LT(model.findRow(QStringLiteral("Item 10"), FindCriterion::SubItems),
              model.findRow(QStringLiteral("Item 9"), FindCriterion::SubItems));

    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 2);
}

TEST(ListModel, FindsWholeTextIgnoringCaseByCriterion)
{
    ListModel model;
    fillProducts(model);
    const struct {
        const char* text;
        FindCriterion criterion;
        int row;
    } cases[] = {
        {"10", FindCriterion::Text, 0},          {"9", FindCriterion::Text, 1},
        {"1", FindCriterion::Text, -1},          {"Parafuso", FindCriterion::Text, -1},
        {"PARAFUSO", FindCriterion::SubItems, 0}, {"arruela", FindCriterion::SubItems, 1},
        {"Arru", FindCriterion::SubItems, -1},   {"cx", FindCriterion::SubItems, 3},
        {"10", FindCriterion::SubItems, -1},     {"c", FindCriterion::Tag, 2},
        {"10", FindCriterion::Tag, 4},           {"", FindCriterion::Text, 4},
        {"Bucha", FindCriterion::Tag, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model.findRow(QString::fromUtf8(c.text), c.criterion), c.row)
            << c.text << " criterion " << static_cast<int>(c.criterion);
}

TEST(ListModel, SortsPlainTextIgnoringCaseKeepingEqualRowsInOrder)
{
    ListModel model;
    fillProducts(model);
    const QPersistentModelIndex porca = model.index(2, 1);

    model.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(keys(model), (std::vector<qint64>{12, 14, 15, 11, 13}));
    EXPECT_EQ(porca.row(), 4);
    EXPECT_EQ(porca.data().toString(), QStringLiteral("Porca"));

    model.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(keys(model), (std::vector<qint64>{15, 11, 13, 12, 14}));
    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(keys(model), (std::vector<qint64>{12, 14, 13, 11, 15}));

    // A sorted list places new rows in order.
    model.sort(1, Qt::AscendingOrder);
    model.appendRow(makeRow(16, {"7", "Cola", "TB"}));
    EXPECT_EQ(keys(model), (std::vector<qint64>{12, 14, 15, 16, 11, 13}));

    // Switched off, the rows stay as they are and new ones go to the end.
    model.sort(-1);
    model.appendRow(makeRow(17, {"8", "Anel", "PC"}));
    EXPECT_EQ(keys(model), (std::vector<qint64>{12, 14, 15, 16, 11, 13, 17}));
}

TEST(ListModel, ColoursComeFromTheOldBgrNumbers)
{
    const struct {
        qint64 bgr;
        QColor colour;
    } cases[] = {
        {0x0000FF, QColor(255, 0, 0)},     {0x00FF00, QColor(0, 255, 0)},      {0xFF0000, QColor(0, 0, 255)},
        {0x00C0FFEE, QColor(0xEE, 0xFF, 0xC0)}, {0x000000, QColor(0, 0, 0)}, {0xFFFFFF, QColor(255, 255, 255)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(colourFromBgr(c.bgr), c.colour) << std::hex << c.bgr;

    ListModel model;
    fillProducts(model);
    model.setForegroundBgr(1, 2, 0x0000FF);
    model.setBackgroundBgr(1, 0, 0xFF0000);
    model.setRowForeground(3, Qt::darkGreen);
    EXPECT_EQ(model.data(model.index(1, 2), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(model.data(model.index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 255));
    EXPECT_FALSE(model.data(model.index(1, 1), Qt::ForegroundRole).isValid());
    EXPECT_FALSE(model.data(model.index(0, 2), Qt::ForegroundRole).isValid());
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(model.data(model.index(3, column), Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkGreen));

    // Colours travel with their row when it is sorted.
    model.sort(2, Qt::DescendingOrder);
    const int row = model.findRow(QStringLiteral("9"), FindCriterion::Text);
    ASSERT_EQ(model.key(row), 12);
    EXPECT_EQ(model.data(model.index(row, 2), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
}

TEST(ListModel, CheckBoxesOnlyInACheckableList)
{
    ListModel model;
    fillProducts(model);
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::CheckStateRole).isValid());
    EXPECT_FALSE(model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole));

    model.setCheckable(true);
    QSignalSpy changed(&model, &ListModel::checkChanged);
    EXPECT_TRUE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(model.flags(model.index(0, 1)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_TRUE(model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model.isChecked(2));
    EXPECT_EQ(model.data(model.index(2, 0), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    model.setChecked(2, false);
    model.setChecked(2, false);
    EXPECT_FALSE(model.isChecked(2));
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0), (QList<QVariant>{2, true}));
    EXPECT_EQ(changed.at(1), (QList<QVariant>{2, false}));
    EXPECT_FALSE(model.isChecked(99));
}

TEST(ListModel, EditsAndRemovesRows)
{
    ListModel model;
    fillProducts(model);
    model.setText(4, 0, QStringLiteral("55"));
    model.setText(0, 5, QStringLiteral("fora"));
    EXPECT_EQ(model.findRow(QStringLiteral("55"), FindCriterion::Text), 4);
    EXPECT_EQ(model.text(0, 5), QStringLiteral("fora"));
    EXPECT_EQ(model.tag(1), QStringLiteral("B"));

    EXPECT_TRUE(model.removeRows(1, 2));
    EXPECT_EQ(keys(model), (std::vector<qint64>{11, 14, 15}));
    EXPECT_FALSE(model.removeRows(2, 5));
    EXPECT_EQ(model.key(-1), 0);
    EXPECT_EQ(model.key(3), 0);
}
