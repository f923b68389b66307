/*
 * Appends the given columns to a list view in their order, hiding those of width 0 by the index of
 * the column just added.
 */
#include "production/ui/ProductionLists.h"

#include "platform/widgets/ListModel.h"
#include "platform/widgets/ListView.h"

namespace production {

void addListColumns(platform::ListView* list, std::initializer_list<ListColumn> columns)
{
    for (const ListColumn& column : columns) {
        list->addColumn(column.caption, column.width, column.alignment);
        list->setColumnHidden(list->listModel()->columnCount() - 1, column.width == 0);
    }
}

} // namespace production
