/*
 * Lends prepared statements by SQL text and decides when each is destroyed. acquire() finds or
 * prepares an entry, and the Lease returns it through giveBack(), which finishes it for the next
 * caller. m_entries, m_detached or m_retired owns an entry and passes it on as it is evicted,
 * dropped or returned, while the Lease and m_lastAcquired hold plain pointers. There is no
 * locking, so calls must not overlap. transactionStarted() and transactionEnded() must bracket a
 * transaction, because m_transaction decides whether a drop waits.
 */
#include "platform/data/StatementCache.h"

#include "platform/data/DatabaseError.h"

#include <algorithm>

namespace platform {

struct StatementCache::Entry {
    QString sql;
    std::unique_ptr<Statement> statement;
    quint64 transaction = 0; // the transaction it was prepared in, 0 outside any
    // The m_clock value of the latest loan; eviction takes the idle entry with the smallest.
    quint64 lastUse = 0;
    bool onLoan = false;
    bool kept = true; // false: dropped when it comes back
};

StatementCache::StatementCache(Prepare prepare, size_t capacity)
    : m_prepare(std::move(prepare))
    , m_capacity(std::max<size_t>(1, capacity))
{
}

StatementCache::~StatementCache() = default;

StatementCache::Lease::Lease(std::shared_ptr<StatementCache> cache, Entry* entry, Statement* statement)
    : m_cache(std::move(cache))
    , m_entry(entry)
    , m_statement(statement)
{
}

StatementCache::Lease::Lease(Lease&& other) noexcept
    : m_cache(std::move(other.m_cache))
    , m_entry(std::exchange(other.m_entry, nullptr))
    , m_statement(std::exchange(other.m_statement, nullptr))
{
}

StatementCache::Lease& StatementCache::Lease::operator=(Lease&& other) noexcept
{
    if (this != &other) {
        // The statement held so far goes back before its pointers are overwritten, or its entry
        // would stay on loan for good.
        giveBack();
        m_cache = std::move(other.m_cache);
        m_entry = std::exchange(other.m_entry, nullptr);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

StatementCache::Lease::~Lease()
{
    giveBack();
}

void StatementCache::Lease::giveBack() noexcept
{
    if (m_entry && m_cache)
        m_cache->giveBack(m_entry);
    m_entry = nullptr;
    m_statement = nullptr;
    // Released last: this may be the final reference to the cache that owns the entry.
    m_cache.reset();
}

StatementCache::Lease StatementCache::acquire(const std::shared_ptr<StatementCache>& cache, const QString& sql)
{
    StatementCache& self = *cache;
    if (self.m_transaction == 0)
        self.dropRetired();
    // The text asked for last, asked again (one row inserted after another): found by the address
    // of its characters, which the kept entry shares, without hashing them.
    if (Entry* last = self.m_lastAcquired; last && !last->onLoan && last->sql.constData() == sql.constData() && last->sql.size() == sql.size()) {
        last->onLoan = true;
        last->lastUse = ++self.m_clock;
        return Lease(cache, last, last->statement.get());
    }
    const auto found = self.m_entries.find(sql);
    if (found != self.m_entries.end() && !found->second->onLoan) {
        Entry* entry = found->second.get();
        entry->onLoan = true;
        entry->lastUse = ++self.m_clock;
        self.m_lastAcquired = entry;
        return Lease(cache, entry, entry->statement.get());
    }
    if (!self.m_prepare)
        throw DatabaseError::usage(QStringLiteral("A conexão com o banco de dados foi fechada."));
    auto entry = std::make_unique<Entry>();
    entry->sql = sql;
    // If preparing throws, no container has changed yet and the new entry is simply freed.
    entry->statement = self.m_prepare(sql);
    entry->transaction = self.m_transaction;
    entry->lastUse = ++self.m_clock;
    entry->onLoan = true;
    // Taken before the move below; the containers hold unique_ptrs, so the entry keeps this
    // address whichever of them owns it.
    Entry* lent = entry.get();
    if (found != self.m_entries.end() || self.m_closed) {
        // The kept one is on loan (a nested read of the same text): this one is not kept.
        entry->kept = false;
        self.m_detached.push_back(std::move(entry));
    } else {
        self.evictIfFull();
        self.m_entries.emplace(sql, std::move(entry));
        self.m_lastAcquired = lent;
    }
    return Lease(cache, lent, lent->statement.get());
}

// With capacity 2, A last used at 5 and B at 7, a new text evicts A, or B if A is on loan. With
// both on loan nothing goes and the map grows to 3.
void StatementCache::evictIfFull()
{
    if (m_entries.size() < m_capacity)
        return;
    auto oldest = m_entries.end();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (!it->second->onLoan && (oldest == m_entries.end() || it->second->lastUse < oldest->second->lastUse))
            oldest = it;
    }
    if (oldest == m_entries.end())
        return;
    std::unique_ptr<Entry> entry = std::move(oldest->second);
    m_entries.erase(oldest);
    forgetLast(entry.get());
    retire(std::move(entry));
}

void StatementCache::giveBack(Entry* entry) noexcept
{
    // Lease destructors end up here, so a failing finish() must not escape; it costs the entry its
    // place instead.
    try {
        entry->statement->finish();
    } catch (...) {
        entry->kept = false;
    }
    entry->onLoan = false;
    if (entry->kept)
        return;
    const auto it = std::find_if(m_detached.begin(), m_detached.end(), [entry](const auto& e) { return e.get() == entry; });
    if (it != m_detached.end()) {
        std::unique_ptr<Entry> owned = std::move(*it);
        m_detached.erase(it);
        retire(std::move(owned));
    } else {
        // A kept statement that could not be finished is not lent again.
        const auto kept = m_entries.find(entry->sql);
        if (kept != m_entries.end() && kept->second.get() == entry) {
            std::unique_ptr<Entry> owned = std::move(kept->second);
            m_entries.erase(kept);
            forgetLast(owned.get());
            retire(std::move(owned));
        }
    }
}

// acquire() follows m_lastAcquired without a lookup, so it must be cleared before the entry can be
// destroyed.
void StatementCache::forgetLast(const Entry* entry) noexcept
{
    if (m_lastAcquired == entry)
        m_lastAcquired = nullptr;
}

// Unless the entry moves to m_retired, the by-value parameter destroys it on return.
void StatementCache::retire(std::unique_ptr<Entry> entry)
{
    if (m_transaction != 0 && !m_closed)
        m_retired.push_back(std::move(entry));
    // else: dropped here, outside any transaction
}

void StatementCache::dropRetired() noexcept
{
    m_retired.clear();
}

void StatementCache::dropEntries(const std::function<bool(const Entry&)>& which)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (!which(*it->second)) {
            ++it;
            continue;
        }
        // Moved out first, since erasing the node would destroy an entry that a Lease may still
        // point to.
        std::unique_ptr<Entry> entry = std::move(it->second);
        it = m_entries.erase(it);
        forgetLast(entry.get());
        if (entry->onLoan) {
            entry->kept = false;
            m_detached.push_back(std::move(entry));
        } else {
            retire(std::move(entry));
        }
    }
}

void StatementCache::clear()
{
    dropEntries([](const Entry&) { return true; });
}

// Numbers only grow, so a rollback of transaction 3 matches entries stamped 3 and none from an
// earlier one.
void StatementCache::transactionStarted()
{
    m_transaction = ++m_lastTransaction;
}

void StatementCache::transactionEnded(bool rolledBack)
{
    if (rolledBack) {
        const quint64 failed = m_transaction;
        dropEntries([failed](const Entry& entry) { return entry.transaction == failed; });
    } else {
        // Once committed, these count as prepared outside any transaction, and a later rollback
        // leaves them.
        for (auto& [sql, entry] : m_entries) {
            if (entry->transaction == m_transaction)
                entry->transaction = 0;
        }
    }
    // Cleared only after dropEntries(), so that retire() deferred those drops; now they can go.
    m_transaction = 0;
    dropRetired();
}

void StatementCache::close()
{
    // Set before clear(), so that retire() destroys idle entries at once even with a transaction
    // open.
    m_closed = true;
    m_prepare = nullptr; // it may hold the connection

    clear();
    dropRetired();
}

int StatementCache::size() const
{
    return int(m_entries.size() + m_detached.size() + m_retired.size());
}

} // namespace platform
