#pragma once

#include "WindowDriver.h"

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

using testing_support::clickRow;
using testing_support::doubleClickRow;
using testing_support::find;
using testing_support::messageTexts;
using testing_support::pick;

// Keystrokes into a box (a combo's edit line).
void type(QWidget* box, const QString& text);
// Gives the box the focus and leaves it with Tab, as the user does.
void leave(QWidget* box);
// Clicks the button whether or not it is shown: some item tests drive windows never shown.
void click(QWidget* window, const QString& buttonName);
// The keys of the list rows, top to bottom.
QList<qint64> keys(platform::ListView* list);

} // namespace items_test
