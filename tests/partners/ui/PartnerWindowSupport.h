#pragma once

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace partners_testing {

template <typename T> T* control(QWidget* window, const QString& name)
{
    T* found = window ? window->findChild<T*>(name) : nullptr;
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// Types the text key by key; a text the test keyboard cannot type (accents) is pasted.
inline void typeInto(QLineEdit* box, const QString& text)
{
    box->clear();
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 128;
    if (ascii)
        QTest::keyClicks(box, text);
    else
        box->insert(text);
}

// The user leaves the box (Tab to the next control).
inline void leave(QWidget* box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
}

// The middle of the row's first visible cell.
inline QPoint cellCentre(platform::ListView* list, int row)
{
    int column = 0;
    while (column < list->model()->columnCount() - 1 && list->isColumnHidden(column))
        ++column;
    return list->visualRect(list->model()->index(row, column)).center();
}

inline void doubleClickRow(platform::ListView* list, int row)
{
    QCoreApplication::processEvents(); // lays out a list that was just shown
    const QPoint centre = cellCentre(list, row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

inline void clickRow(platform::ListView* list, int row)
{
    QCoreApplication::processEvents();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCentre(list, row));
}

inline int rowOfKey(platform::ListView* list, qint64 key)
{
    for (int row = 0; row < list->rowCount(); ++row) {
        if (list->key(row) == key)
            return row;
    }
    return -1;
}

} // namespace partners_testing
