#pragma once

#include "common/Session.h"
#include "platform/widgets/ListRowSource.h"

#include <utility>

namespace common {

// The rows of a search window's list, read a page at a time from the session's database
// through the search's own queries. Search is the window's description of one search (its
// text, column and order); a click on a list header changes its order.
template <typename Search>
class SessionSearchRows : public platform::ListRowSource {
public:
    struct Queries {
        // Every matching row, counted.
        qint64 (*count)(platform::Database& db, const Search& search);
        // The list's rows from offset on, at most limit of them.
        std::vector<platform::ListRow> (*rows)(platform::Database& db, const Search& search, qint64 offset, int limit);
        // Orders the search by a list column; false when the column gives no order.
        bool (*orderBy)(Search& search, int column, Qt::SortOrder order);
    };

    SessionSearchRows(Search search, Queries queries)
        : m_search(std::move(search))
        , m_queries(queries)
    {
    }

    [[nodiscard]] qint64 count() override { return m_queries.count(currentSession().database(), m_search); }
    [[nodiscard]] std::vector<platform::ListRow> rows(qint64 offset, int limit) override
    {
        return m_queries.rows(currentSession().database(), m_search, offset, limit);
    }
    bool sortBy(int column, Qt::SortOrder order) override { return m_queries.orderBy(m_search, column, order); }

private:
    Search m_search;
    Queries m_queries;
};

} // namespace common
