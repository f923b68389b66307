#pragma once

#include "platform/widgets/ListRow.h"

#include <Qt>

#include <functional>
#include <optional>
#include <vector>

namespace platform {

// Where a list reads its rows when they are too many to read at once: the count of rows and
// any stretch of them in their order, read as the list scrolls. Failures are thrown.
class ListRowSource {
public:
    virtual ~ListRowSource() = default;

    [[nodiscard]] virtual qint64 count() = 0;
    // Starts the count where this thread does not wait for it (a thread and a connection of
    // its own); done gets it later on this thread, or nothing when it could not be read. Going
    // away first, the source stops its count and done never runs. False when the source has
    // no such way: count() is then run here.
    virtual bool countElsewhere(std::function<void(std::optional<qint64>)> done)
    {
        (void)done;
        return false;
    }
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
