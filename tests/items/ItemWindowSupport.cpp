/*
 * Small helpers that drive item windows the way a user does, with keys sent to the widgets and the
 * focus really moved.
 */
#include "ItemWindowSupport.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace items_test {

void type(QWidget* box, const QString& text)
{
    ASSERT_NE(box, nullptr);
    // Keys go to the edit line, so the combo must be editable.
    if (auto* combo = qobject_cast<QComboBox*>(box))
        box = combo->lineEdit();
    QTest::keyClicks(box, text);
}

void leave(QWidget* box)
{
    ASSERT_NE(box, nullptr);
    // Focus is only given in an active window.
    box->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box->window()));
    box->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(box->hasFocus());
    // The focus may sit on a child, such as a combo's edit line.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_FALSE(box->hasFocus());
}

void click(QWidget* window, const QString& buttonName)
{
    auto* button = find<QPushButton>(window, buttonName);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

QList<qint64> keys(platform::ListView* list)
{
    QList<qint64> result;
    // A null list gives no keys.
    for (int row = 0; list && row < list->rowCount(); ++row)
        result << list->key(row);
    return result;
}

} // namespace items_test
