/*
 * Tells what a step wrote by comparing the database before and after it. The constructor settles
 * how each table's digest is read; around() takes the digests, brings the held rows up to date,
 * runs the step, takes the digests again and reads afresh the tables whose digest moved. The held
 * rows and their digests carry over between calls, so a later step rereads only what was written
 * since.
 */
#include "StoredState.h"

#include "StoredRow.h"

#include "common/Session.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Query.h"
#include "schema/SchemaCatalog.h"

#include <QCryptographicHash>
#include <QDate>

#include <algorithm>
#include <iterator>

namespace testing_support {

using namespace Qt::StringLiterals;

namespace {

// Tables per digest statement: SQLite takes at most 500 terms in one compound select.
constexpr qsizetype kTablesPerStatement = 100;

QString quoted(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', u"''"_s) + u'\'';
}

// The select giving the table's name and digest: its row count and its rows as one text (hashed
// by the server where it can), whatever its columns are.
QString digestTerm(platform::Database& db, const QString& table)
{
    // The rows are ordered by their own text, so the same rows give the same digest wherever the
    // server keeps them.
    if (db.engine() == platform::Engine::Postgres)
        return u"SELECT %1, (SELECT count(*) || ':' || coalesce(md5(string_agg(x::text, chr(10) ORDER BY x::text)), '') FROM %2 x)"_s.arg(
            quoted(table), table);
    QStringList columns;
    platform::Query names = db.select(u"SELECT name FROM pragma_table_info(?)"_s, { table });
    while (names.next())
        columns << u"quote(\"%1\")"_s.arg(names.textAt(0));
    // No columns means SQLite knows no such table; the empty term sends it to the tables read
    // whole.
    if (columns.isEmpty())
        return {};
    // quote() turns a null into the word NULL, where a bare null would make the whole row's text
    // null. Characters 31 and 30 part the columns and the rows, and an empty table gives "0:".
    return u"SELECT %1, (SELECT count(*) || ':' || coalesce(group_concat(%2, char(30)), '') FROM %3)"_s.arg(
        quoted(table), columns.join(u" || char(31) || "_s), table);
}

// Cuts a table's text, however long, to 16 bytes, so keeping several sets of digests costs little.
QByteArray hashed(const QString& text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5);
}

} // namespace

QStringList StoredEffect::tables() const
{
    // The group "ITEM +" gives "ITEM"; a table with both added and removed rows is named once.
    QStringList names;
    for (const auto& [group, rows] : this->rows)
        if (const QString table = group.section(u' ', 0, 0); !names.contains(table))
            names << table;
    return names;
}

StoredState::StoredState(platform::Database& db)
    : m_db(db)
{
    QStringList terms;
    for (const platform::TableDef& table : schema::allTables()) {
        QString term;
        try {
            term = digestTerm(db, table.name());
            // Each term is tried by itself first: one that fails would otherwise take down the
            // joined statement it shares with up to 99 others.
            if (!term.isEmpty())
                (void)db.selectOne(term);
        } catch (const platform::DatabaseError&) {
            term.clear();
        }
        if (term.isEmpty())
            m_readWhole << table.name();
        else
            terms << term;
    }
    // 250 terms make three statements, of 100, 100 and 50 terms, as mid() stops at the end of the
    // list.
    for (qsizetype first = 0; first < terms.size(); first += kTablesPerStatement)
        m_digestStatements << terms.mid(first, kTablesPerStatement).join(u" UNION ALL "_s);
}

QByteArray StoredState::writtenMark()
{
    if (m_db.engine() != platform::Engine::Sqlite)
        return {};
    // The rows this connection changed, and the commits of every other one.
    const auto mark = m_db.selectOne(u"SELECT total_changes(), (SELECT data_version FROM pragma_data_version())"_s);
    // The colon keeps the two counters apart: 1 and 23 give "1:23", 12 and 3 give "12:3".
    return mark ? (mark->valueAt(0).toString() + u':' + mark->valueAt(1).toString()).toUtf8() : QByteArray();
}

StoredState::Digests StoredState::digests()
{
    // Read before the digests: a commit that lands between the two moves the mark, so the next
    // call reads again instead of reusing these.
    const QByteArray mark = writtenMark();
    if (!mark.isEmpty() && mark == m_lastMark)
        return m_last;
    Digests found;
    for (const QString& statement : std::as_const(m_digestStatements)) {
        platform::Query query = m_db.select(statement);
        while (query.next())
            found[query.textAt(0)] = hashed(query.textAt(1));
    }
    for (const QString& table : std::as_const(m_readWhole))
        found[table] = hashed(storedRows(m_db, table).join(u'\n'));
    m_last = found;
    m_lastMark = mark;
    return found;
}

// A table found in just one of the two sets counts as changed. With nothing held yet that is every
// table, which is how the first catchUp() fills the rows.
QStringList StoredState::changed(const Digests& before, const Digests& after)
{
    QStringList tables;
    for (const auto& [table, digest] : after)
        if (const auto was = before.find(table); was == before.end() || was->second != digest)
            tables << table;
    for (const auto& [table, digest] : before)
        if (!after.count(table))
            tables << table;
    return tables;
}

StoredState::Rows StoredState::rowsOf(const QString& table)
{
    // The stamp of a row's last change: its time always, its day and user where they are the
    // stamp's (today, the user logged in). A day or a name a clerk typed there is a value.
    static const QStringList lastChange { u"DATA_ULT_ALT"_s, u"USUARIO_ULT_ALT"_s };
    const common::Session& session = common::currentSession();
    // The session's server day and this machine's day can differ, so either one counts as today.
    const QStringList stampDays { session.DATA_SERVIDOR.toString(Qt::ISODate), QDate::currentDate().toString(Qt::ISODate) };
    const auto stamped = [&stampDays, &session](const QString& value) {
        // A day read as a date, or as a date and a time at its start.
        return value == session.login.USUARIO_LOGADO
            || std::any_of(stampDays.begin(), stampDays.end(), [&value](const QString& day) {
                   // An invalid date gives an empty day, which without the first check would match
                   // an empty value.
                   return !day.isEmpty() && (value == day || value.startsWith(day + u'T') || value.startsWith(day + u' '));
               });
    };
    QStringList columns;
    for (const platform::TableDef& declared : schema::allTables())
        if (declared.name() == table)
            for (const platform::ColumnDef& column : declared.columns())
                if (column.name.compare(u"HORA_ULT_ALT"_s, Qt::CaseInsensitive) != 0)
                    columns << column.name;
    Rows rows;
    try {
        platform::Query query = m_db.select(u"SELECT %1 FROM %2"_s.arg(columns.join(u", "_s), table));
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < columns.size(); ++i) {
                const QString value = query.isNullAt(i) ? u"null"_s : query.valueAt(i).toString();
                if (lastChange.contains(columns.at(i), Qt::CaseInsensitive) && (value == u"null"_s || stamped(value)))
                    continue;
                values << columns.at(i) + u'=' + value;
            }
            rows << values;
        }
    } catch (const platform::DatabaseError&) {
        // A table whose columns differ from its declaration: read whole, by place.
        rows.clear();
        for (const QString& row : storedRows(m_db, table)) {
            QStringList values;
            // The text up to the first colon is dropped and the rest split: "X:1|ab" gives "c0=1"
            // and "c1=ab".
            const QStringList cells = row.section(u':', 1).split(u'|');
            for (qsizetype i = 0; i < cells.size(); ++i)
                values << u"c%1="_s.arg(i) + cells.at(i);
            rows << values;
        }
    }
    // The select sets no order, and std::set_difference in around() needs both lists sorted alike.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void StoredState::catchUp(const Digests& now)
{
    for (const QString& table : changed(m_held, now)) {
        m_rows[table] = rowsOf(table);
        m_held[table] = now.at(table);
    }
}

StoredEffect StoredState::around(const std::function<void()>& step)
{
    const Digests before = digests();
    // The old rows must be in hand before the step runs, as they cannot be read once it has
    // overwritten them.
    catchUp(before);
    step();
    const Digests after = digests();
    StoredEffect effect;
    for (const QString& table : changed(before, after)) {
        const Rows was = m_rows[table];
        const Rows now = rowsOf(table);
        Rows added;
        Rows removed;
        // Equal rows are counted: three copies now against one before give two added. A changed
        // row shows in both lists, with its old values and its new ones; one whose stamp alone
        // moved shows in neither.
        std::set_difference(now.begin(), now.end(), was.begin(), was.end(), std::back_inserter(added));
        std::set_difference(was.begin(), was.end(), now.begin(), now.end(), std::back_inserter(removed));
        if (!added.isEmpty())
            effect.rows[table + u" +"_s] = added;
        if (!removed.isEmpty())
            effect.rows[table + u" -"_s] = removed;
        m_rows[table] = now;
        m_held[table] = after.at(table);
    }
    return effect;
}

} // namespace testing_support
