#pragma once

#include "platform/data/Statement.h"

#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

// The prepared statements of one connection, kept by their SQL text to run again without
// preparing. A statement is lent to one caller at a time; a second caller of the same text
// meanwhile gets a statement of its own.
//
// Dropping a statement may send a command to the server (PostgreSQL's DEALLOCATE), which a
// failed transaction refuses: statements dropped while a transaction is open are dropped
// after it ends. When a transaction rolls back, the statements prepared in it go too, so
// failures never pile statements up on the server.
class StatementCache {
public:
    using Prepare = std::function<std::unique_ptr<Statement>(const QString& sql)>;

    StatementCache(Prepare prepare, size_t capacity);
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    struct Entry;

    // A statement on loan; it goes back to the cache (finished) when the lease ends.
    class Lease {
    public:
        Lease() = default;
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&& other) noexcept;
        ~Lease();
        Statement* operator->() const { return m_statement; }
        Statement& operator*() const { return *m_statement; }

    private:
        friend class StatementCache;
        Lease(std::shared_ptr<StatementCache> cache, Entry* entry, Statement* statement);
        void giveBack() noexcept;

        std::shared_ptr<StatementCache> m_cache;
        Entry* m_entry = nullptr;
        Statement* m_statement = nullptr; // the entry's, at hand for every row read
    };

    // Throws DatabaseError when the statement cannot be prepared.
    static Lease acquire(const std::shared_ptr<StatementCache>& cache, const QString& sql);

    // The schema changed: no statement prepared so far is used again.
    void clear();
    void transactionStarted();
    void transactionEnded(bool rolledBack);
    // The connection closes: every statement goes now, those on loan when they come back.
    void close();
    // Statements kept, on loan or waiting to be dropped.
    int size() const;

private:
    void giveBack(Entry* entry) noexcept;
    // Takes the entries out; those on loan go when they come back.
    void dropEntries(const std::function<bool(const Entry&)>& which);
    void retire(std::unique_ptr<Entry> entry);
    // An entry leaving m_entries is no longer the one acquired last.
    void forgetLast(const Entry* entry) noexcept;
    void dropRetired() noexcept;
    void evictIfFull();

    Prepare m_prepare;
    size_t m_capacity;
    std::unordered_map<QString, std::unique_ptr<Entry>> m_entries;
    std::vector<std::unique_ptr<Entry>> m_detached; // on loan, no longer to be kept
    std::vector<std::unique_ptr<Entry>> m_retired;  // to drop when the transaction ends
    quint64 m_transaction = 0;
    quint64 m_lastTransaction = 0;
    quint64 m_clock = 0;
    Entry* m_lastAcquired = nullptr; // kept in m_entries
    bool m_closed = false;
};

} // namespace platform
