#include "WindowDriver.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

namespace testing_support {

void click(QWidget* window, const QString& buttonName)
{
    auto* button = find<QPushButton>(window, buttonName);
    ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << buttonName.toStdString() << " can be clicked";
    QTest::mouseClick(button, Qt::LeftButton);
}

void typeKeys(QWidget* control, const QString& text)
{
    ASSERT_NE(control, nullptr);
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(control, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void pick(platform::ComboBox* combo, const QString& text)
{
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

namespace {

// Near the left edge of the first shown column (the key columns are hidden), so the point is
// on screen however wide the column is.
QPoint rowPoint(platform::ListView* list, int row)
{
    int column = 0;
    while (list->isColumnHidden(column))
        ++column;
    const QModelIndex index = list->model()->index(row, column);
    list->scrollTo(index);
    const QRect cell = list->visualRect(index);
    return {cell.left() + 5, cell.center().y()};
}

} // namespace

void clickRow(platform::ListView* list, int row)
{
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(row >= 0 && row < list->rowCount()) << row;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowPoint(list, row));
}

void doubleClickRow(platform::ListView* list, int row)
{
    clickRow(list, row);
    if (list && row >= 0 && row < list->rowCount())
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowPoint(list, row));
}

bool tickRow(platform::ListView* list, int row)
{
    EXPECT_TRUE(list && row >= 0 && row < list->rowCount()) << "no row " << row;
    if (!list || row < 0 || row >= list->rowCount())
        return false;
    if (list->isChecked(row))
        return true;
    const QModelIndex cell = list->model()->index(row, 0);
    list->scrollTo(cell);
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualRect(cell);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    QApplication::processEvents();
    return list->isChecked(row);
}

int rowWith(platform::ListView* list, int column, const QString& text)
{
    for (int row = 0; list && row < list->rowCount(); ++row) {
        if (list->listModel()->text(row, column) == text)
            return row;
    }
    return -1;
}

QStringList column(platform::ListView* list, int column)
{
    QStringList texts;
    for (int row = 0; list && row < list->rowCount(); ++row)
        texts << list->listModel()->text(row, column);
    return texts;
}

QStringList messageTexts(const platform::ScriptedDialogs& dialogs)
{
    QStringList texts;
    for (const platform::MessageRequest& message : dialogs.messages())
        texts << message.text;
    return texts;
}

QStringList messageTexts(platform::ScopedDialogs& dialogs)
{
    return messageTexts(*dialogs);
}

} // namespace testing_support
