#pragma once

#include "platform/data/Query.h"
#include "platform/widgets/ListRow.h"
#include "platform/widgets/ListView.h"

#include <QLineEdit>
#include <QPushButton>

#include <vector>

namespace sales {

// A button of the order window whose tool tip repeats its text.
inline QPushButton* makeOrderButton(const QString& objectName, const QString& text)
{
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setToolTip(text);
    return button;
}

// A text box of the sales windows, found by its objectName.
inline QLineEdit* makeOrderBox(const QString& objectName)
{
    auto* box = new QLineEdit;
    box->setObjectName(objectName);
    return box;
}

// One column of the order window's lists; width 0 hides it.
struct OrderListColumn {
    QString caption;
    int width;
    Qt::Alignment alignment;
};

inline platform::ListView* makeOrderList(const QString& objectName, const std::vector<OrderListColumn>& columns)
{
    auto* list = new platform::ListView;
    list->setObjectName(objectName);
    for (const OrderListColumn& column : columns) {
        list->addColumn(column.caption, column.width, column.alignment);
        list->setColumnHidden(list->listModel()->columnCount() - 1, column.width == 0);
    }
    return list;
}

// Appends the rows of a select to the list, keyed by keyColumn, with one text builder per
// row. A read that fails part-way still shows the rows read before it, then goes up.
template <typename Texts>
void fillOrderList(platform::ListView* list, platform::Query rows, const QString& keyColumn, Texts texts)
{
    std::vector<platform::ListRow> listed;
    try {
        while (rows.next())
            listed.push_back(platform::ListRow::of(rows.int64(keyColumn), texts(rows)));
    } catch (...) {
        list->appendRows(std::move(listed));
        throw;
    }
    list->appendRows(std::move(listed));
}

} // namespace sales
