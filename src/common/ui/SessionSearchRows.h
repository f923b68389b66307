#pragma once

#include "common/Session.h"
#include "platform/widgets/ListRowSource.h"

#include <memory>
#include <utility>

namespace common {

// Where a search list's count is read: on the window's connection once the keys typed
// meanwhile are in, or on a connection and thread of its own, so that no key waits for it.
enum class CountOn { WindowConnection, OwnConnection };

// The rows of a search window's list, read a page at a time from the session's database
// through the search's own queries. Search is the window's description of one search (its
// text, column and order); a click on a list header changes its order.
template <typename Search>
class SessionSearchRows : public platform::ListRowSource {
public:
    struct Queries {
        // Every matching row, counted. With CountOn::OwnConnection it runs on another thread,
        // on a copy of the search: it may use nothing but the two.
        qint64 (*count)(platform::Database& db, const Search& search);
        // The list's rows from offset on, at most limit of them.
        std::vector<platform::ListRow> (*rows)(platform::Database& db, const Search& search, qint64 offset, int limit);
        // Orders the search by a list column; false when the column gives no order.
        bool (*orderBy)(Search& search, int column, Qt::SortOrder order);
    };

    SessionSearchRows(Search search, Queries queries, CountOn countOn = CountOn::WindowConnection)
        : m_search(std::move(search))
        , m_queries(queries)
        , m_countOn(countOn)
    {
    }
    ~SessionSearchRows() override
    {
        if (m_counts)
            m_counts->cancel(m_asker);
    }
    SessionSearchRows(const SessionSearchRows&) = delete;
    SessionSearchRows& operator=(const SessionSearchRows&) = delete;

    [[nodiscard]] qint64 count() override { return m_queries.count(currentSession().database(), m_search); }
    bool countElsewhere(std::function<void(std::optional<qint64>)> done) override
    {
        if (m_countOn != CountOn::OwnConnection)
            return false;
        if (!m_counts) {
            m_counts = currentSession().backgroundCounts();
            if (!m_counts)
                return false;
            m_asker = m_counts->newAsker();
        }
        m_counts->start(
            m_asker, [count = m_queries.count, search = m_search](platform::Database& db) { return count(db, search); },
            std::move(done));
        return true;
    }
    [[nodiscard]] std::vector<platform::ListRow> rows(qint64 offset, int limit) override
    {
        return m_queries.rows(currentSession().database(), m_search, offset, limit);
    }
    bool sortBy(int column, Qt::SortOrder order) override { return m_queries.orderBy(m_search, column, order); }

private:
    Search m_search;
    Queries m_queries;
    CountOn m_countOn;
    std::shared_ptr<platform::BackgroundCounts> m_counts;
    quint64 m_asker = 0;
};

} // namespace common
