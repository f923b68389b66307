#pragma once

#include "platform/data/Database.h"
#include "platform/data/TableDef.h"
#include "platform/data/ViewDef.h"

#include <optional>
#include <utility>
#include <vector>

namespace platform {

class SchemaProgress;

// Turns table, index and view declarations into the engine's DDL. Used by the schema
// steps; every statement runs in the step's transaction.
class SchemaWriter {
public:
    // `progress` (may be null) hears each statement before it goes.
    explicit SchemaWriter(Database& db, SchemaProgress* progress = nullptr);

    Database& database() { return m_db; }
    // A step that works table by table tells which one it begins (from 1), for the clerk.
    void tableStarted(int table, int tables, const QString& name);

    // CREATE TABLE with its keys and defaults, then its indexes.
    void createTable(const TableDef& table);
    // Adds the named columns of the declaration to a table that exists already.
    void addColumns(const TableDef& table, const QStringList& columns);
    void createIndex(const QString& table, const IndexDef& index);
    // Makes a bounded text column unbounded, values kept (the column must not be indexed).
    void widenTextColumn(const QString& table, const QString& column);
    // Gives a text column a length, cutting longer values to it; its indexes stay. Views and
    // generated columns that read it must be out of the way (PostgreSQL refuses the change).
    void boundTextColumn(const QString& table, const QString& column, int length);
    // The table's indexes for searches of text anywhere in a column (TableDef::textSearch).
    // Where the engine has no such index, or the server does not offer the extension it needs,
    // none is made (the log says why) and the searches find the same rows, only slower.
    // Returns how many were made.
    int createTextSearchIndexes(const TableDef& table);
    // One such index, on any column of the table; false where none is made.
    bool createTextSearchIndex(const QString& table, const QString& index, const QString& column);
    // The same of the column's text after its first letter.
    bool createInnerTextSearchIndex(const QString& table, const QString& index, const QString& column);
    // Stored lower-case copies of columns of a table that exists already (copy, column), in one
    // ALTER TABLE, so the table's rows are rewritten once. False where the engine keeps none.
    bool addLowerCaseCopies(const QString& table, const std::vector<std::pair<QString, QString>>& copies);
    // An index on the leading columns and then a text column that serves LIKE 'x%' on that
    // column whatever the server's collation (Dialect::prefixSearchOperatorClass); false where
    // the engine has none, and none is made.
    bool createPrefixSearchIndex(const QString& table, const QString& index, const QStringList& leading,
                                 const QString& column);
    void dropIndex(const QString& name);
    // A table whose generated key was declared so that a deleted highest key is given again
    // (Dialect::reusingKeyColumnType) takes the key that never gives one twice, keeping every
    // row, key, index and trigger; the next key given is above the highest kept. False where the
    // table's key was never given twice (a newer table, or an engine whose keys never are).
    bool giveKeysOnce(const TableDef& table);
    // Replaces the table with the CREATE TABLE statement given, of the same name and the same
    // columns in the same order, keeping every row with its key and making its indexes and
    // triggers again. Views that read it stand as they were. The progress hears the rows copied
    // as they go (SchemaProgress::rowsCopied). Only in a step that rebuilds tables
    // (SchemaStep::rebuildsTables): elsewhere it is refused.
    void rebuildTable(const QString& table, const QString& createSql);
    // The CREATE TABLE statement the engine keeps for the table; empty where it keeps none.
    QString storedTableSql(const QString& table);
    // A view in the common SQL of both engines; an older definition is replaced.
    void createView(const ViewDef& view);
    void dropView(const QString& name);
    // A statement without values, for the rare change the helpers above do not cover.
    void execute(const QString& ddl);

    QString columnSql(const ColumnDef& column) const;
    QString createTableSql(const TableDef& table) const;

private:
    [[nodiscard]] bool textSearchAvailable();
    // Every row of `from` into `to`, a table of the same columns in the same order, each value
    // as stored; the progress hears the rows copied as they go.
    void copyRows(const QString& from, const QString& to);

    Database& m_db;
    SchemaProgress* m_progress;
    std::optional<bool> m_textSearchAvailable;
};

} // namespace platform
