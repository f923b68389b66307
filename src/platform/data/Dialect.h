#pragma once

#include <QString>
#include <QStringList>

namespace platform {

enum class Engine { Sqlite, Postgres };

// Everything that differs between the two engines, in one place. No other code asks
// which engine it runs on; it asks the dialect for the piece of SQL it needs.
struct Dialect {
    Engine engine;
    QString name;            // "sqlite" / "postgres", as test output and messages name them
    QString qtDriver;        // Qt SQL driver
    // A generated 64-bit primary key, never given twice: a key whose row was deleted is not given
    // again, so that a window still open on that row can never write into a new one.
    QString keyColumnType;
    QString blobType;
    QString currentDate;     // expression for the server's current local date
    // A match of a column (%1) against one bound LIKE pattern escaped by a backslash, letter
    // case ignored. SQLite's own LIKE and lower() fold ASCII letters only; each SQLite
    // connection gets a lower() that folds every letter (SqliteFunctions), so that "JOÃO"
    // matches "joão" on both engines.
    QString caseInsensitiveMatch;
    // The same for a pattern of ASCII characters only, where the engine has a cheaper form:
    // SQLite's own LIKE, which folds no other letter, so "istanbul" then misses "İSTANBUL"
    // (U+0130 and the Kelvin sign are the only capitals whose small letter is ASCII).
    QString asciiCaseInsensitiveMatch;
    QString tableExistsQuery; // one bound parameter: the table name in upper case
    QString viewExistsQuery;  // one bound parameter: the view name in upper case
    QString columnExistsQuery; // two bound parameters: table and column names in upper case
    // One bound parameter, the table name in upper case: each column's name, declared type, the
    // names of the btree indexes it stands in, joined by commas (null for none), and whether the
    // engine gives the column's values (a generated key).
    QString columnTypesQuery;
    // Ends a select whose rows the transaction goes on to change, so that a second writer
    // waits instead of working from a stale value. SQLite needs none: its transactions
    // start as the one writer (BEGIN IMMEDIATE).
    QString rowLockSuffix;
    // Native error codes after which the server has rolled the whole transaction back (or
    // spoilt it, leaving only its rollback) to break a deadlock or a serialization conflict, or
    // having forgotten a kept statement, so that running it again is safe.
    QStringList transientErrorCodes;
    // An index that serves a LIKE when the text may stand anywhere in the value
    // (a leading %): the statement that makes it available (the extension it needs) and its
    // CREATE INDEX, with %1 the index, %2 the table and %3 the column. Both empty where the
    // engine has none: SQLite reads every row for such a match with or without an index.
    QString textSearchSetup;
    QString textSearchIndex;
    // Turns a bounded text column into an unbounded one, keeping its values: %1 the table,
    // %2 the column. SQLite cannot change a column's type in place, so the values move
    // through a new column that then takes the old one's name.
    QStringList widenTextColumn;
    // Gives a text column the length %3, cutting longer values to it: %1 the table, %2 the
    // column. SQLite again moves the values through a new column, which needs the indexes on
    // the column out of the way first: columnIndexesQuery (two bound parameters, the table and
    // the column in upper case) gives their names and CREATE statements, to drop before and
    // make again after. Empty where the engine keeps the indexes through the change.
    QStringList boundTextColumn;
    QString columnIndexesQuery;
    // A stored lower-case copy of a column, as ALTER TABLE ... ADD COLUMN takes it: %1 the copy,
    // %2 the column. A search then compares the copy with the pattern folded by the server,
    // instead of folding every row it reads, and a count reads an index on the copy alone.
    // Empty where the engine keeps none: SQLite folds each row as it reads it.
    QString lowerCaseCopyColumn;
    // The operator class a text column takes in an index that serves LIKE 'x%' whatever the
    // server's collation (the plain index orders by the collation, which LIKE cannot use).
    // Empty where no such index helps: SQLite's LIKE, which ignores letter case, reads none.
    QString prefixSearchOperatorClass;
    // A bound value of SQL type %1 (BIGINT, NUMERIC, TEXT ...) where nothing around it tells
    // its type, as in a VALUES list: PostgreSQL would take it for text. Empty where a plain "?"
    // does: SQLite needs no cast, and its casts would turn a date's text into a number.
    QString typedParameter;
    // What ends an insert so that it hands back the generated key (%1, the key column). Empty
    // where the connection keeps the key of the row it last inserted (SQLite's row id): a
    // RETURNING clause there costs a temporary table per row.
    QString insertReturning;
    // The key column type of databases made before keyColumnType, which gives a deleted highest
    // key again (SQLite's bare row id); empty where every generated key was always given once.
    QString reusingKeyColumnType;
    // One bound parameter, the table name in upper case: the CREATE TABLE statement the engine
    // keeps for the table, and the CREATE statements of its indexes and triggers, in an order
    // that makes them again. Empty where reusingKeyColumnType is.
    QString tableDefinitionQuery;
    QString tableDependentsQuery;
    // Replaces a table %1 with the one of the same columns made under the name %3, once every
    // row with its key is copied into it: these statements run after the copy. The table's indexes and triggers are gone after them; the views that
    // read it stand. Runs in a step that rebuilds tables (SchemaStep::rebuildsTables), between
    // rebuildStart and rebuildEnd. Empty where the engine changes a table in place.
    QStringList rebuildTable;
    // An integer every row of a table has, unique, whatever its columns: the copy of a
    // rebuilt table goes by ranges of it (SQLite's row id, which its integer key stands for).
    QString rowKey;
    // Around a step that rebuilds tables, outside its transaction: SQLite's own procedure for
    // changing a table's definition turns the references off first (dropping a table they
    // check would delete its rows one by one, checking every reference to each), and on again
    // after. referencesCheck runs before the step commits: each row it gives is a reference to
    // a row that does not exist. referencesEnforcedQuery: 1 while references are checked.
    QStringList rebuildStart;
    QStringList rebuildEnd;
    QString referencesCheck;
    QString referencesEnforcedQuery;
    // The session of a schema upgrade, which runs without the clerk's time-outs: on SQLite a
    // page cache that keeps the pages of the tables it makes again until its commit, instead of
    // writing them out and back in the middle of it (SQLite has no time-outs but the program's).
    // The clerk's session comes back after. Empty where the limits travel with the work.
    QStringList upgradeSession;
    // One bound parameter, the server process of a connection (backendQuery): true while it
    // waits for a lock another session holds. Empty where the program sees the waits itself.
    QString backendQuery;
    QString lockWaitQuery;
    // One bound parameter, a key: takes (true) or fails to take (false) the server's lock one
    // start of the program holds while it upgrades the database, and lets it go. Empty where
    // there is no server: a lock file beside the database file does the same.
    QString upgradeLockTake;
    QString upgradeLockRelease;
    // Moves the generator of a key past the highest key stored in its table, for rows stored with
    // keys of their own, which a generator that counts by itself does not see: %1 the table, %2
    // the key column; two bound parameters, the table's name and the column's as the engine
    // keeps it (lower case). Never moves it back. Empty where the generator sees every key
    // stored (SQLite's AUTOINCREMENT).
    QString keyPastStoredKeys;
    // The current date and time in UTC, as a time without a zone, whatever the session's zone.
    QString currentUtcTime;
    static const Dialect& forEngine(Engine engine);
};

} // namespace platform
