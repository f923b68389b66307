#pragma once

#include "platform/widgets/ListRow.h"

#include <Qt>

#include <vector>

namespace platform {

// Where a list reads its rows when they are too many to read at once: the count of rows and
// any stretch of them in their order, read as the list scrolls. Failures are thrown.
class ListRowSource {
public:
    virtual ~ListRowSource() = default;

    [[nodiscard]] virtual qint64 count() = 0;
    // The rows from offset on, at most limit of them, in the list's order.
    [[nodiscard]] virtual std::vector<ListRow> rows(qint64 offset, int limit) = 0;
    // Reorders the rows by a column as a click on its header asks; false when the source
    // cannot, and the list then reads every row and sorts them itself.
    virtual bool sortBy(int column, Qt::SortOrder order)
    {
        (void)column;
        (void)order;
        return false;
    }
};

} // namespace platform
