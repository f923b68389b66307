/*
 * Builds schema statements from table, index and view declarations plus the templates of the
 * connection's Dialect, and runs them on that connection. Schema changes go out through execute(),
 * which tells the progress first; the row copy of a table rebuild reports itself, since its INSERT
 * carries bound values. Where the dialect leaves a template empty, the optional indexes and copies
 * are skipped and reported as false, while a table rebuild is refused with an error.
 * giveKeysOnce() edits the stored CREATE TABLE text and hands it to rebuildTable(), which makes a
 * second table, fills it through copyRows() and puts it in the old one's place.
 */
#include "platform/data/SchemaWriter.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaProgress.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace platform {

// Neither the database nor the progress is owned, so both must outlive the writer. SchemaMigrator
// makes a new writer for each attempt at a step, so the remembered answer about text search lasts
// no longer than that attempt.
SchemaWriter::SchemaWriter(Database& db, SchemaProgress* progress)
    : m_db(db)
    , m_progress(progress)
{
}

void SchemaWriter::tableStarted(int table, int tables, const QString& name)
{
    if (m_progress)
        m_progress->tableStarted(table, tables, name);
}

// Gives one column's definition, as used both inside CREATE TABLE and after ADD COLUMN. For
// example, a Decimal of precision 12 and scale 2 that is notNull ends in NUMERIC(12,2) NOT NULL.
QString SchemaWriter::columnSql(const ColumnDef& column) const
{
    const Dialect& dialect = m_db.dialect();
    QString type;
    switch (column.kind) {
    case ColumnKind::Key:
        // A key leaves here at once: the dialect's type text is its whole definition, and notNull,
        // defaultSql and the reference of the declaration are not looked at.
        return sqlIdentifier(column.name) + QLatin1Char(' ') + dialect.keyColumnType;
    case ColumnKind::Id:
        type = QStringLiteral("BIGINT");
        break;
    case ColumnKind::Integer:
        type = QStringLiteral("INTEGER");
        break;
    case ColumnKind::Boolean:
        type = QStringLiteral("BOOLEAN");
        break;
    case ColumnKind::Text:
        // A length of 0 or less means unbounded text, so 40 gives VARCHAR(40) and 0 gives TEXT.
        type = column.length > 0 ? QStringLiteral("VARCHAR(%1)").arg(column.length) : QStringLiteral("TEXT");
        break;
    case ColumnKind::Memo:
        type = QStringLiteral("TEXT");
        break;
    case ColumnKind::Decimal:
        type = QStringLiteral("NUMERIC(%1,%2)").arg(column.precision).arg(column.scale);
        break;
    case ColumnKind::Date:
        type = QStringLiteral("DATE");
        break;
    case ColumnKind::Time:
        type = QStringLiteral("TIME");
        break;
    case ColumnKind::DateTime:
        type = QStringLiteral("TIMESTAMP");
        break;
    case ColumnKind::Blob:
        type = dialect.blobType;
        break;
    }
    QString sql = sqlIdentifier(column.name) + QLatin1Char(' ') + type;
    if (column.notNull)
        sql += QStringLiteral(" NOT NULL");
    // The default goes in as SQL, not as a value, so a text default must bring its own quotes.
    if (!column.defaultSql.isEmpty())
        sql += QStringLiteral(" DEFAULT ") + column.defaultSql;
    if (!column.referencedTable.isEmpty())
        sql += QStringLiteral(" REFERENCES %1(%2)").arg(column.referencedTable, column.referencedColumn);
    return sql;
}

QString SchemaWriter::createTableSql(const TableDef& table) const
{
    QStringList columns;
    for (const ColumnDef& column : table.columns())
        columns << columnSql(column);
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(table.name(), columns.join(QStringLiteral(",\n  ")));
}

void SchemaWriter::createTable(const TableDef& table)
{
    // Refused before any statement goes, so a declaration without a key leaves nothing behind.
    if (table.keyColumn().isEmpty())
        throw DatabaseError::usage(QStringLiteral("A tabela %1 não declara chave").arg(table.name()));
    execute(createTableSql(table));
    for (const IndexDef& index : table.indexes())
        createIndex(table.name(), index);
}

void SchemaWriter::addColumns(const TableDef& table, const QStringList& columns)
{
    // Names are checked as the loop reaches them: an undeclared one throws after the columns
    // before it were added, and it is the rollback of the step that takes those back.
    for (const QString& name : columns) {
        const ColumnDef* column = table.column(name);
        if (!column)
            throw DatabaseError::usage(QStringLiteral("Coluna %1 não declarada em %2").arg(name, table.name()));
        execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table.name(), columnSql(*column)));
    }
}

void SchemaWriter::createIndex(const QString& table, const IndexDef& index)
{
    QStringList columns;
    for (const QString& column : index.columns)
        columns << sqlIdentifier(column);
    // UNIQUE carries its own trailing space, so a plain index reads CREATE INDEX and a unique one
    // CREATE UNIQUE INDEX. The order of the columns is that of the declaration.
    execute(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), checkedIdentifier(index.name),
                    checkedIdentifier(table), columns.join(QStringLiteral(", "))));
}

void SchemaWriter::widenTextColumn(const QString& table, const QString& column)
{
    for (const QString& statement : m_db.dialect().widenTextColumn)
        execute(statement.arg(checkedIdentifier(table), checkedIdentifier(column)));
}

void SchemaWriter::boundTextColumn(const QString& table, const QString& column, int length)
{
    const Dialect& dialect = m_db.dialect();
    std::vector<std::pair<QString, QString>> indexes;
    // The indexes' names and the statements that make them are read before anything is dropped,
    // because the engine no longer has them to tell afterwards. The block also ends the query
    // before the table is changed. With no such query in the dialect, no index is touched here.
    if (!dialect.columnIndexesQuery.isEmpty()) {
        Query rows = m_db.select(dialect.columnIndexesQuery, {table.toUpper(), column.toUpper()});
        while (rows.next())
            indexes.emplace_back(rows.textAt(0), rows.textAt(1));
    }
    for (const auto& index : indexes)
        dropIndex(index.first);
    // The length is put in first and by name, which leaves only %1 and %2 for arg() to fill with
    // table and column. The copy is needed because replace() changes the string it is called on.
    for (const QString& statement : dialect.boundTextColumn)
        execute(QString(statement).replace(QStringLiteral("%3"), QString::number(length)).arg(checkedIdentifier(table), checkedIdentifier(column)));
    for (const auto& index : indexes)
        execute(index.second);
}

int SchemaWriter::createTextSearchIndexes(const TableDef& table)
{
    int made = 0;
    // Only the first column of each declared index is used.
    for (const IndexDef& index : table.textSearchIndexes())
        made += createTextSearchIndex(table.name(), index.name, index.columns.value(0)) ? 1 : 0;
    return made;
}

bool SchemaWriter::createTextSearchIndex(const QString& table, const QString& index, const QString& column)
{
    if (!textSearchAvailable())
        return false;
    execute(m_db.dialect().textSearchIndex.arg(checkedIdentifier(index), checkedIdentifier(table),
        sqlIdentifier(column)));
    return true;
}

bool SchemaWriter::createInnerTextSearchIndex(const QString& table, const QString& index, const QString& column)
{
    if (!textSearchAvailable())
        return false;
    // SQL counts letters from 1, so substr(x, 2) of "Maria" is "aria". The index is on this
    // expression, not on the column, so a search must be written with the same expression to be
    // served by it.
    execute(m_db.dialect().textSearchIndex.arg(checkedIdentifier(index), checkedIdentifier(table),
        QStringLiteral("substr(%1, 2)").arg(sqlIdentifier(column))));
    return true;
}

bool SchemaWriter::addLowerCaseCopies(const QString& table, const std::vector<std::pair<QString, QString>>& copies)
{
    const QString& definition = m_db.dialect().lowerCaseCopyColumn;
    // An empty list is turned away too, since ALTER TABLE with nothing to add is not a statement.
    if (definition.isEmpty() || copies.empty())
        return false;
    QStringList added;
    for (const auto& [copy, column] : copies) {
        added << QStringLiteral("ADD COLUMN ")
                + definition.arg(sqlIdentifier(copy), sqlIdentifier(column));
    }
    execute(QStringLiteral("ALTER TABLE %1 %2").arg(checkedIdentifier(table), added.join(QStringLiteral(", "))));
    return true;
}

bool SchemaWriter::createPrefixSearchIndex(const QString& table, const QString& index, const QStringList& leading,
                                           const QString& column)
{
    const QString& operatorClass = m_db.dialect().prefixSearchOperatorClass;
    if (operatorClass.isEmpty())
        return false;
    QStringList columns;
    for (const QString& name : leading)
        columns << sqlIdentifier(name);
    // The operator class belongs to the last column alone: leading A and column B give (A, B
    // class), with A compared in its usual way.
    columns << sqlIdentifier(column) + QLatin1Char(' ') + operatorClass;
    execute(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                .arg(checkedIdentifier(index), checkedIdentifier(table), columns.join(QStringLiteral(", "))));
    return true;
}

void SchemaWriter::dropIndex(const QString& name)
{
    execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(checkedIdentifier(name)));
}

QString SchemaWriter::storedTableSql(const QString& table)
{
    const QString& query = m_db.dialect().tableDefinitionQuery;
    return query.isEmpty() ? QString() : m_db.scalar(query, {checkedIdentifier(table).toUpper()}).toString();
}

bool SchemaWriter::giveKeysOnce(const TableDef& table)
{
    const Dialect& dialect = m_db.dialect();
    // Nothing to mend where the dialect knows no older key type, or where the older and present
    // types are the same.
    if (dialect.reusingKeyColumnType.isEmpty() || dialect.reusingKeyColumnType == dialect.keyColumnType)
        return false;
    const QString stored = storedTableSql(table.name());
    if (stored.isEmpty())
        throw DatabaseError::usage(QStringLiteral("A tabela %1 não existe").arg(table.name()));
    // The key column as the older declaration wrote it, ended by the comma or parenthesis that
    // follows its definition: the newer type reads alike up to it.
    QString type = QRegularExpression::escape(dialect.reusingKeyColumnType);
    // escape() writes a space as a backslash and a space; turning each into \s+ lets the stored
    // statement have line breaks or several spaces between the words of the type.
    type.replace(QStringLiteral("\\ "), QStringLiteral("\\s+"));
    const QRegularExpression olderKey(QStringLiteral("(^|[\\s,(])%1\\s+%2(?=\\s*[,)])")
                                          .arg(QRegularExpression::escape(sqlIdentifier(table.keyColumn())), type),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch found = olderKey.match(stored);
    if (!found.hasMatch())
        return false;
    QString rebuilt = stored;
    // Group 1 is the space, comma or parenthesis before the name, which the match consumed and so
    // must be written back. What follows the type was only looked at, and stays in place.
    rebuilt.replace(found.capturedStart(), found.capturedLength(),
        found.captured(1) + sqlIdentifier(table.keyColumn()) + QLatin1Char(' ') + dialect.keyColumnType);
    rebuildTable(table.name(), rebuilt);
    return true;
}

void SchemaWriter::rebuildTable(const QString& table, const QString& createSql)
{
    const Dialect& dialect = m_db.dialect();
    if (dialect.rebuildTable.isEmpty())
        throw DatabaseError::usage(QStringLiteral("Este banco não refaz tabelas"));
    // With the references checked, dropping the table would delete its rows one by one and
    // check every reference to each: the step that rebuilds must say so (SchemaStep).
    if (!dialect.referencesEnforcedQuery.isEmpty() && m_db.scalar(dialect.referencesEnforcedQuery).toInt() != 0)
        throw DatabaseError::usage(QStringLiteral("A tabela %1 só pode ser refeita numa etapa que refaz tabelas").arg(table));
    const QString name = checkedIdentifier(table);
    const QString rebuilt = name + QStringLiteral("_REBUILT");
    // The statement names the table as it was made (plain or quoted, a rename quotes it).
    const QRegularExpression head(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\"%1\"|`%1`|\\[%1\\]|%1)(?=[\\s(])").arg(name),
        QRegularExpression::CaseInsensitiveOption);
    // The look-ahead after the name demands a space or parenthesis, so a statement that creates
    // ORDERS_OLD is not taken for one that creates ORDERS.
    const QRegularExpressionMatch named = head.match(createSql);
    if (!named.hasMatch())
        throw DatabaseError::usage(QStringLiteral("O comando que refaz a tabela %1 não a cria").arg(table));
    QString newTable = createSql;
    // Only the name in the head is changed; the same name further on, as in a reference of the
    // table to itself, stays as written.
    newTable.replace(named.capturedStart(1), named.capturedLength(1), rebuilt);
    QStringList dependents;
    {
        // Read now because the indexes and triggers go with the old table. Their statements run
        // last, once the table bears its own name again, as that is the name they use.
        Query rows = m_db.select(dialect.tableDependentsQuery, {name.toUpper()});
        while (rows.next())
            dependents << rows.textAt(0);
    }
    execute(newTable);
    copyRows(name, rebuilt);
    // Filled in by name: not every statement holds each.
    for (QString statement : dialect.rebuildTable)
        execute(statement.replace(QStringLiteral("%1"), name).replace(QStringLiteral("%3"), rebuilt));
    for (const QString& dependent : dependents)
        execute(dependent);
}

namespace {

// The rows of a batch of the copy are those of so many consecutive row keys at most; a batch
// that took longer than kSlowBatchMs makes the next one narrower (stored documents make wide
// rows), one quicker than kQuickBatchMs the next one wider again, up to this width.
constexpr qint64 kWidestBatch = 5000;
// A batch between the two limits keeps its width. Doubling one that took just under 50 ms gives
// about 100 ms for similar rows, still within the limits, so the width does not swing back and
// forth.
constexpr qint64 kSlowBatchMs = 250;
constexpr qint64 kQuickBatchMs = 50;

} // namespace

// In batches of consecutive row keys, the progress told the rows copied after each: in one
// statement a table of a year's titles would hold the upgrade's window still for as long as it
// takes. Between batches, a gap in the keys is stepped over with one look at the next key.
void SchemaWriter::copyRows(const QString& from, const QString& to)
{
    const QString key = m_db.dialect().rowKey;
    const QString copy = QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE %3 >= ? AND %3 <= ?").arg(to, from, key);
    const QString nextKey = QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %1 > ?").arg(key, from);
    const qint64 rows = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(from)).toLongLong();
    if (m_progress) {
        m_progress->statementStarting(copy);
        m_progress->rowsCopied(0, rows);
    }
    QVariant first = m_db.scalar(QStringLiteral("SELECT MIN(%1) FROM %2").arg(key, from));
    qint64 copied = 0;
    qint64 width = kWidestBatch;
    QElapsedTimer batch;
    while (!first.isNull()) {
        const qint64 start = first.toLongLong();
        // Both bounds are included, hence width - 1: from key 1 a width of 5000 ends at 5000. Near
        // the largest qint64 the sum would overflow, so the batch ends at that largest value
        // instead.
        const qint64 last = start > std::numeric_limits<qint64>::max() - (width - 1) ? std::numeric_limits<qint64>::max() : start + (width - 1);
        batch.start();
        copied += m_db.execute(copy, {start, last});
        if (m_progress)
            m_progress->rowsCopied(copied, rows);
        const qint64 took = batch.elapsed();
        // Halved from 5000 to 2500, 1250 and so on, but never below 1: a width of 0 would copy
        // nothing and then find the same key as the next one, without end.
        if (took > kSlowBatchMs)
            width = std::max<qint64>(1, width / 2);
        else if (took < kQuickBatchMs)
            width = std::min(kWidestBatch, width * 2);
        // After keys 1 to 5000, with the next row at 90000, the following batch starts at 90000. A
        // null ends the loop: no key is left, or the largest possible one has been passed. An
        // empty table gives null from the start.
        first = last == std::numeric_limits<qint64>::max() ? QVariant() : m_db.scalar(nextKey, {last});
    }
}

// Asked once per writer. The setup runs in a savepoint: a server that refuses it (the
// extension not installed, or not allowed to this login) leaves the step's transaction usable.
bool SchemaWriter::textSearchAvailable()
{
    if (!m_textSearchAvailable) {
        const Dialect& dialect = m_db.dialect();
        m_textSearchAvailable = !dialect.textSearchIndex.isEmpty();
        // The answer so far stands where the engine needs no setup; otherwise the setup decides
        // it.
        if (*m_textSearchAvailable && !dialect.textSearchSetup.isEmpty()) {
            try {
                TransactionRetry::run(m_db, [&] {
                    Transaction setup(m_db);
                    execute(dialect.textSearchSetup);
                    setup.commit();
                });
            } catch (const DatabaseError& error) {
                qWarning().noquote() << "no index for searches of text anywhere in a column; such searches read every row."
                                     << "The server refused:" << dialect.textSearchSetup << "-" << error.userText();
                // Remembered as false, so later indexes of this writer are skipped without asking
                // the server again.
                m_textSearchAvailable = false;
            }
        }
    }
    return *m_textSearchAvailable;
}

void SchemaWriter::createView(const ViewDef& view)
{
    // Dropped first because CREATE VIEW fails on a name already taken; dropView() accepts a view
    // that does not exist, so a first creation goes the same way.
    dropView(view.name);
    execute(QStringLiteral("CREATE VIEW %1 AS\n%2").arg(checkedIdentifier(view.name), view.select));
}

void SchemaWriter::dropView(const QString& name)
{
    execute(QStringLiteral("DROP VIEW IF EXISTS %1").arg(checkedIdentifier(name)));
}

void SchemaWriter::execute(const QString& ddl)
{
    // Told before the statement runs, so that a long one can be shown while it lasts; a failure
    // passes on to the caller.
    if (m_progress)
        m_progress->statementStarting(ddl);
    m_db.executeUnprepared(ddl);
}

} // namespace platform
