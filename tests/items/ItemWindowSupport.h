#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace platform {
class ComboBox;
class ListView;
class ScopedDialogs;
}

namespace items_test {

template <typename T> T* find(QWidget* window, const QString& name)
{
    T* control = window ? window->findChild<T*>(name) : nullptr;
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
}

// A pick from the combo's list, as a click on the entry.
void pick(platform::ComboBox* combo, const QString& text);
// Keystrokes into a box (a combo's edit line).
void type(QWidget* box, const QString& text);
// Gives the box the focus and leaves it with Tab, as the user does.
void leave(QWidget* box);
void click(QWidget* window, const QString& buttonName);
// The middle of the row's first shown cell.
QPoint rowCentre(platform::ListView* list, int row);
void clickRow(platform::ListView* list, int row);
void doubleClickRow(platform::ListView* list, int row);
// The keys of the list rows, top to bottom.
QList<qint64> keys(platform::ListView* list);
// The texts of the messages shown, in order.
QStringList messageTexts(platform::ScopedDialogs& dialogs);

} // namespace items_test
