#include "common/TextSearch.h"

#include "platform/data/Database.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace common {

using namespace Qt::StringLiterals;

QString likePattern(const QString& text, MatchAt at, Wildcards wildcards)
{
    QString pattern = at == MatchAt::Anywhere ? u"%"_s : QString();
    for (const QChar c : text) {
        // PostgreSQL escapes with a backslash even without an ESCAPE clause: it is always
        // escaped, so both engines read the same pattern.
        if (c == u'\\' || (wildcards == Wildcards::Literal && (c == u'%' || c == u'_')))
            pattern += u'\\';
        pattern += c;
    }
    return pattern + u'%';
}

QString caseInsensitiveMatch(const platform::Dialect& dialect, const QString& expression, const QString& text)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    return (ascii ? dialect.asciiCaseInsensitiveMatch : dialect.caseInsensitiveMatch).arg(expression);
}

const std::vector<LowerCaseCopy>& lowerCaseCopies()
{
    static const std::vector<LowerCaseCopy> copies {
        {u"ENTIDADE"_s, u"RazaoSocial"_s, u"RazaoSocial_LOWER"_s},
        {u"ENTIDADE"_s, u"Fantasia"_s, u"Fantasia_LOWER"_s},
        {u"ENTIDADE"_s, u"CNPJ"_s, u"CNPJ_LOWER"_s, MatchAt::Start},
        {u"ITEM"_s, u"DESCRI_EXT_ITEM"_s, u"DESCRI_EXT_ITEM_LOWER"_s},
        {u"ITEM"_s, u"COD_EXT_ITEM"_s, u"COD_EXT_ITEM_LOWER"_s, MatchAt::Start},
    };
    return copies;
}

QString lowerCaseCopyOf(const platform::Dialect& dialect, const QString& table, const QString& column)
{
    if (dialect.lowerCaseCopyColumn.isEmpty())
        return QString();
    for (const LowerCaseCopy& copy : lowerCaseCopies()) {
        if (copy.table.compare(table, Qt::CaseInsensitive) == 0 && copy.column.compare(column, Qt::CaseInsensitive) == 0)
            return copy.copy;
    }
    return QString();
}

const std::vector<InnerTextIndex>& innerTextIndexes()
{
    static const std::vector<InnerTextIndex> indexes {
        {u"ENTIDADE"_s, u"Fantasia"_s, u"ID_ENTIDADE"_s, u"TI_ENTIDADE_Fantasia"_s, u"LP_ENTIDADE_Fantasia"_s},
        {u"ITEM"_s, u"DESCRI_EXT_ITEM"_s, u"ID_ITEM"_s, u"TI_ITEM_DESCRI_EXT_ITEM"_s, u"LP_ITEM_DESCRI_EXT_ITEM"_s},
    };
    return indexes;
}

const QStringList& innerTextIndexStatements(const platform::Dialect& dialect)
{
    static const QStringList none;
    static const QStringList sqlite {
        u"CREATE VIRTUAL TABLE %1 USING fts5(%3, content='', tokenize='trigram', detail='none')"_s,
        u"CREATE VIRTUAL TABLE %1_TERMOS USING fts5vocab(%1, 'row')"_s,
        u"INSERT INTO %1(rowid, %3) SELECT %4, substr(%3, 2) || char(1) FROM %2"_s,
        u"CREATE TRIGGER %1_INS AFTER INSERT ON %2 BEGIN "
        u"INSERT INTO %1(rowid, %3) VALUES (new.%4, substr(new.%3, 2) || char(1)); END"_s,
        u"CREATE TRIGGER %1_DEL AFTER DELETE ON %2 BEGIN "
        u"INSERT INTO %1(%1, rowid, %3) VALUES ('delete', old.%4, substr(old.%3, 2) || char(1)); END"_s,
        u"CREATE TRIGGER %1_UPD AFTER UPDATE OF %3, %4 ON %2 BEGIN "
        u"INSERT INTO %1(%1, rowid, %3) VALUES ('delete', old.%4, substr(old.%3, 2) || char(1)); "
        u"INSERT INTO %1(rowid, %3) VALUES (new.%4, substr(new.%3, 2) || char(1)); END"_s,
    };
    return dialect.engine == platform::Engine::Sqlite ? sqlite : none;
}

const QStringList& letterPairIndexStatements(const platform::Dialect& dialect)
{
    static const QStringList none;
    // Every two characters that follow one another; the index keeps each pair of a value once.
    // Strict: a value without text has none.
    static const QStringList postgres {
        u"CREATE OR REPLACE FUNCTION letter_pairs(value TEXT) RETURNS TEXT[] LANGUAGE sql IMMUTABLE STRICT "
        u"PARALLEL SAFE AS 'SELECT array_agg(substr(value, i, 2)) FROM generate_series(1, length(value) - 1) i'"_s,
        u"CREATE INDEX %1 ON %2 USING gin (letter_pairs(substr(%3, 2)))"_s,
    };
    return dialect.lowerCaseCopyColumn.isEmpty() ? none : postgres;
}

namespace {

// The inner index of table.column, whatever the engine; null where it has none.
const InnerTextIndex* innerTextIndexFor(const QString& table, const QString& column)
{
    for (const InnerTextIndex& index : innerTextIndexes()) {
        if (index.table.compare(table, Qt::CaseInsensitive) == 0 && index.column.compare(column, Qt::CaseInsensitive) == 0)
            return &index;
    }
    return nullptr;
}

} // namespace

QString letterPairIndexOf(const platform::Dialect& dialect, const QString& table, const QString& column)
{
    const InnerTextIndex* index = innerTextIndexFor(table, column);
    if (!index || letterPairIndexStatements(dialect).isEmpty() || lowerCaseCopyOf(dialect, table, column).isEmpty())
        return QString();
    return index->pairIndex;
}

QString innerTextIndexOf(const platform::Dialect& dialect, const QString& table, const QString& column)
{
    const InnerTextIndex* index = innerTextIndexFor(table, column);
    if (!index || (innerTextIndexStatements(dialect).isEmpty() && lowerCaseCopyOf(dialect, table, column).isEmpty()))
        return QString();
    return index->index;
}

TextSearch innerTextSearch(const platform::Dialect& dialect, const QString& table, const QString& column,
                           const QString& text)
{
    const QString copy = lowerCaseCopyOf(dialect, table, column);
    if (copy.isEmpty() || innerTextIndexOf(dialect, table, column).isEmpty())
        return {};
    if (text.size() == 2 && isPrintableAscii(text))
        return {u"letter_pairs(substr(%1, 2)) @> ARRAY[lower(CAST(? AS TEXT))]"_s.arg(copy), text};
    return {u"substr(%1, 2) LIKE lower(?) ESCAPE '\\'"_s.arg(copy), likePattern(text, MatchAt::Anywhere, Wildcards::Literal)};
}

TextSearch textSearch(const platform::Dialect& dialect, const QString& table, const QString& column, const QString& text,
                      MatchAt at, Wildcards wildcards)
{
    const QString pattern = likePattern(text, at, wildcards);
    // Folded by the server, never here: Qt's case mappings differ from the server's (ß, ſ),
    // and the copy holds the server's.
    if (const QString copy = lowerCaseCopyOf(dialect, table, column); !copy.isEmpty())
        return {u"%1 LIKE lower(?) ESCAPE '\\'"_s.arg(copy), pattern};
    return {caseInsensitiveMatch(dialect, platform::sqlIdentifier(platform::checkedColumnName(column)), text), pattern};
}

namespace {

bool isPrintableAscii(QChar c)
{
    return c.unicode() >= 0x20 && c.unicode() < 0x7F;
}

} // namespace

bool isPrintableAscii(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return isPrintableAscii(c); });
}

TextSearch columnTextSearch(const platform::Dialect& dialect, const QString& table, const QString& column,
                            const QString& text, MatchAt at, Wildcards wildcards)
{
    if (lowerCaseCopyOf(dialect, table, column).isEmpty())
        return textSearch(dialect, table, column, text, at, wildcards);
    return {u"lower(%1) LIKE lower(?) ESCAPE '\\'"_s.arg(platform::sqlIdentifier(platform::checkedColumnName(column))),
        likePattern(text, at, wildcards)};
}

bool indexFindsMatches(const platform::Dialect& dialect, const QString& table, const QString& column, const QString& text,
                       MatchAt at)
{
    constexpr qsizetype fewestTrigramLetters = 3;
    return !lowerCaseCopyOf(dialect, table, column).isEmpty() && (at == MatchAt::Start || text.size() >= fewestTrigramLetters);
}

namespace {

// The longest run of the text's printable ASCII characters, leaving out "i" and "k", which
// letters of other alphabets fold to: every value whose folded form holds the text holds the
// run in ASCII letters of some case.
QString longestAsciiRun(const QString& text)
{
    QString longest;
    QString run;
    for (const QChar c : text + QChar(0)) {
        const char16_t folded = c.toLower().unicode();
        if (isPrintableAscii(c) && folded != u'i' && folded != u'k') {
            run += c;
            continue;
        }
        if (run.size() > longest.size())
            longest = run;
        run.clear();
    }
    return longest;
}

} // namespace

TextSearch asciiScreen(const platform::Dialect& dialect, const QString& table, const QString& column, const QString& text,
                       Wildcards wildcards)
{
    if (wildcards != Wildcards::Literal || isPrintableAscii(text)
        || !lowerCaseCopyOf(dialect, table, column).isEmpty())
        return {};
    const QString longest = longestAsciiRun(text);
    constexpr qsizetype fewestScreened = 3;
    if (longest.size() < fewestScreened)
        return {};
    return {dialect.asciiCaseInsensitiveMatch.arg(platform::sqlIdentifier(platform::checkedColumnName(column))),
        likePattern(longest, MatchAt::Anywhere, Wildcards::Literal)};
}

TextSearch asciiFoldScreen(const platform::Dialect& dialect, const QString& table, const QString& column,
                           const QString& text, Wildcards wildcards)
{
    // PostgreSQL's lower() under the "C" collation folds ASCII letters alone, byte by byte; where
    // the column has a copy SQLite has none.
    if (dialect.engine != platform::Engine::Postgres || wildcards != Wildcards::Literal
        || lowerCaseCopyOf(dialect, table, column).isEmpty())
        return {};
    const QString longest = longestAsciiRun(text);
    if (longest.isEmpty())
        return {};
    QString folded;
    for (const QChar c : longest)
        folded += c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
    return {u"lower(%1 COLLATE \"C\") LIKE ? ESCAPE '\\'"_s.arg(platform::sqlIdentifier(platform::checkedColumnName(column))),
        likePattern(folded, MatchAt::Anywhere, Wildcards::Literal)};
}

bool ordersTextByCodes(platform::Database& db)
{
    if (db.engine() == platform::Engine::Sqlite)
        return true;
    // A database's collation is fixed when it is made: asked once per database, not per key.
    static std::mutex guard;
    static std::map<QString, bool> known;
    const platform::ConnectionSettings& settings = db.settings();
    const QString database = u"%1:%2/%3"_s.arg(settings.host).arg(settings.port).arg(settings.database);
    {
        const std::lock_guard lock(guard);
        if (const auto found = known.find(database); found != known.end())
            return found->second;
    }
    // Told by the server's own ordering under the database's collation, which any login may ask
    // (the catalog of databases may be denied it, and its collation's name says nothing of an ICU
    // one): the printable ASCII characters in the order of their codes. Every collation of a
    // language puts "a" before "B"; only C, POSIX and C.UTF-8 do not.
    const bool byCodes = db.scalar(u"SELECT CASE WHEN string_agg(chr(code), '' ORDER BY chr(code)) = "
                                   u"string_agg(chr(code), '' ORDER BY code) THEN 1 ELSE 0 END "
                                   u"FROM generate_series(32, 126) AS code"_s)
                             .toInt()
        == 1;
    const std::lock_guard lock(guard);
    known[database] = byCodes;
    return byCodes;
}

std::optional<OrderStretch> prefixStretch(platform::Database& db, const QString& text, MatchAt at, Wildcards wildcards)
{
    if (at != MatchAt::Start || wildcards != Wildcards::Literal || text.isEmpty())
        return std::nullopt;
    if (!isPrintableAscii(text) || !ordersTextByCodes(db))
        return std::nullopt;
    // A match begins with the text in some case, or holds a character of another alphabet whose
    // lower case is an ASCII letter (the Kelvin sign): in code order, never before the text in
    // capitals.
    OrderStretch stretch {text.toUpper(), QString()};
    // It ends before the text in small letters whose last character comes next, where ASCII
    // letters alone fold: for every text on SQLite, whose LIKE folds no other; on PostgreSQL for
    // a text without letters, which nothing folds to.
    const bool letters = std::any_of(text.begin(), text.end(), [](QChar c) { return c.toLower() != c.toUpper(); });
    if (!letters || db.engine() == platform::Engine::Sqlite) {
        stretch.to = text.toLower();
        stretch.to.back() = QChar(stretch.to.back().unicode() + 1);
    }
    return stretch;
}

} // namespace common
