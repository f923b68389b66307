#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace platform {

class Database;

// Writes that belong together: the guard rolls back unless commit() was called. A guard
// opened while another is active becomes a savepoint of the outer transaction, so a routine
// that posts stock joins its caller's transaction. The connection's kept statements follow:
// those prepared in a transaction that rolls back are dropped after the rollback, and a
// rollback that undoes a schema change drops them all.
class Transaction {
public:
    // Write: the usual guard. ReadSnapshot: a run of reads that must agree with each other (an
    // export): on the shared server every statement sees the data as it stood at the first
    // one and nothing may be written; SQLite's transaction already keeps other writers out.
    // An inner guard joins the outer transaction whatever its mode.
    enum class Mode { Write, ReadSnapshot };

    explicit Transaction(Database& db, Mode mode = Mode::Write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws DatabaseError when the commit fails; the work is then rolled back. On the shared
    // server a COMMIT whose answer is lost is asked about at once (within what is left of the
    // clerk's wait): one the server says it aborted is told as a lost connection that stored
    // nothing; otherwise as an unknown outcome, noted for the window to show what is stored.
    void commit();

    // Units (outermost guards) open on the calling thread, on any connection.
    [[nodiscard]] static int openOnThisThread();

private:
    void rollback() noexcept;
    void endCount() noexcept;
    // A unit that may write, on the shared server: its id and its mark (CommitMarks), taken in
    // one round trip as it begins, before it takes any lock; and the marks of earlier units its
    // statement cleared.
    struct Marked {
        quint64 transactionId = 0;
        QString token;
        QStringList cleared;
    };
    [[nodiscard]] Marked markUnit();
    // A unit that wrote on a database without the marks' table (one a test made for itself):
    // its id alone, asked before its COMMIT goes; nothing when none was assigned.
    [[nodiscard]] std::optional<Marked> idOfUnmarkedUnit();

    Database& m_db;
    Mode m_mode;
    int m_level;
    quint64 m_schemaChanges;
    int m_insertsBefore = 0; // a savepoint: the inserts its transaction had noted when it began
    std::optional<Marked> m_marked;
    bool m_done = false;
    bool m_counted = false; // an outermost guard, counted open on its thread
};

} // namespace platform
