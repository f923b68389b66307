#pragma once

namespace platform {

class Database;

// Writes that belong together: the guard rolls back unless commit() was called. A guard
// opened while another is active becomes a savepoint of the outer transaction, so a routine
// that posts stock joins its caller's transaction.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws DatabaseError when the commit fails; the work is then rolled back.
    void commit();

private:
    void rollback() noexcept;

    Database& m_db;
    int m_level;
    bool m_done = false;
};

} // namespace platform
