#include "ItemWindowSupport.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace items_test {

void pick(platform::ComboBox* combo, const QString& text)
{
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void type(QWidget* box, const QString& text)
{
    ASSERT_NE(box, nullptr);
    if (auto* combo = qobject_cast<QComboBox*>(box))
        box = combo->lineEdit();
    QTest::keyClicks(box, text);
}

void leave(QWidget* box)
{
    ASSERT_NE(box, nullptr);
    box->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box->window()));
    box->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_FALSE(box->hasFocus());
}

void click(QWidget* window, const QString& buttonName)
{
    auto* button = find<QPushButton>(window, buttonName);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

QPoint rowCentre(platform::ListView* list, int row)
{
    EXPECT_GE(row, 0);
    int column = 0;
    while (list->isColumnHidden(column))
        ++column;
    return list->visualRect(list->model()->index(row, column)).center();
}

void clickRow(platform::ListView* list, int row)
{
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, row));
}

void doubleClickRow(platform::ListView* list, int row)
{
    ASSERT_NE(list, nullptr);
    const QPoint centre = rowCentre(list, row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

QStringList messageTexts(platform::ScopedDialogs& dialogs)
{
    QStringList texts;
    for (const auto& m : dialogs->messages())
        texts << m.text;
    return texts;
}

QList<qint64> keys(platform::ListView* list)
{
    QList<qint64> result;
    for (int row = 0; list && row < list->rowCount(); ++row)
        result << list->key(row);
    return result;
}

} // namespace items_test
