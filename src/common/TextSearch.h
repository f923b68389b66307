#pragma once

#include "platform/data/Dialect.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

namespace common {

// Where the typed text may stand in the column's value.
enum class MatchAt { Start, Anywhere };
// What a % or _ typed by the user means: the character itself, or the database's wildcard
// where the window keeps the old behaviour on purpose.
enum class Wildcards { Literal, Kept };

// One filter of a search box: SQL text for a WHERE clause with one bound parameter, and that
// parameter. Letter case never matters; the text is always bound, never spliced.
struct TextSearch {
    QString sql;
    QVariant pattern;
};

// A searched column that has a stored lower-case copy where the engine keeps one
// (Dialect::lowerCaseCopyColumn). The copy is no column of the table's declaration: inserts
// and reads never see it; only the searches below and the schema step that makes it do.
struct LowerCaseCopy {
    QString table;
    QString column;
    QString copy;
    // Where the searches look for the text: at the start (a code, a CNPJ) or anywhere.
    MatchAt searched = MatchAt::Anywhere;
};

// Every such column: the partner and item searches with their counts.
[[nodiscard]] const std::vector<LowerCaseCopy>& lowerCaseCopies();

// A searched column whose text after the first letter has an index of its own where the engine
// keeps one (innerTextIndexStatements): the trade names, whose matches gather where the order
// reaches their surname, and the item descriptions, which begin with the part's name.
struct InnerTextIndex {
    QString table;
    QString column;
    QString key;
    QString index;
    // PostgreSQL's index of the letter pairs of the same text (letterPairIndexStatements).
    QString pairIndex;
};

// Every such column.
[[nodiscard]] const std::vector<InnerTextIndex>& innerTextIndexes();

// The statements that make such an index and keep it up to date, with %1 the index, %2 the table,
// %3 the column and %4 the key. A list finds the rows that begin with the text by the order's
// index, and those that hold it further on by this one, without walking every row that holds it
// nowhere. On SQLite a trigram index of its own, filled by triggers, whose texts end with a mark
// so that their last two letters begin a trigram too; empty on PostgreSQL, whose index is a trigram
// index of the lower-case copy's text after its first letter (createTextSearchIndex).
[[nodiscard]] const QStringList& innerTextIndexStatements(const platform::Dialect& dialect);

// The statements that make the index of the letter pairs of a lower-case copy's text after its
// first letter, with %1 the index, %2 the table and %3 the copy: a trigram index takes nothing
// from a text of two letters, whose rows this one finds among the values that hold its pair.
// Empty where the engine keeps no copies.
[[nodiscard]] const QStringList& letterPairIndexStatements(const platform::Dialect& dialect);

// The index of letter pairs of table.column on this engine; empty when there is none.
[[nodiscard]] QString letterPairIndexOf(const platform::Dialect& dialect, const QString& table, const QString& column);

// The index that serves a search of table.column on this engine; empty when there is none.
[[nodiscard]] QString innerTextIndexOf(const platform::Dialect& dialect, const QString& table, const QString& column);

// Where the index is a trigram index of the lower-case copy after its first letter (PostgreSQL):
// the match of that text for the typed text, written as the index's expression so that the
// engine reads the index; for two printable ASCII characters, whose lower case is two characters
// in every locale, the match of the index of letter pairs instead. Either finds every row that
// holds the text there, and a few that do not: each is matched again. Empty where there is none.
[[nodiscard]] TextSearch innerTextSearch(const platform::Dialect& dialect, const QString& table, const QString& column,
                                         const QString& text);

// The copy that serves a search of table.column on this engine; empty when there is none.
[[nodiscard]] QString lowerCaseCopyOf(const platform::Dialect& dialect, const QString& table, const QString& column);

// A match of the column of the table (or view) for the typed text, ignoring letter case: the
// column's lower-case copy against the pattern folded by the server where there is one,
// otherwise the dialect's case-insensitive match. Both forms find the same rows: the copy is
// the server's own lower() of the column.
[[nodiscard]] TextSearch textSearch(const platform::Dialect& dialect, const QString& table, const QString& column,
                                    const QString& text, MatchAt at = MatchAt::Start,
                                    Wildcards wildcards = Wildcards::Literal);

// The same match as textSearch, written on the column itself: where the column has a copy, the
// server's lower() of each value read, which the copy holds. An index of the column so answers it
// from its entries alone, in the column's order.
[[nodiscard]] TextSearch columnTextSearch(const platform::Dialect& dialect, const QString& table, const QString& column,
                                          const QString& text, MatchAt at = MatchAt::Start,
                                          Wildcards wildcards = Wildcards::Literal);

// Whether an index finds the rows of textSearch without reading every one: the copy's index for
// its start, or its trigram index, which takes nothing from a text of fewer than three letters.
[[nodiscard]] bool indexFindsMatches(const platform::Dialect& dialect, const QString& table, const QString& column,
                                     const QString& text, MatchAt at);

// A test that every value columnTextSearch finds passes, cheaper than it: for a text that holds
// letters outside ASCII where the column has no copy (lower() then folds each value read), the
// longest run of the text's ASCII characters, matched by the engine's own LIKE, which folds ASCII
// letters alone. The run leaves out "i" and "k", which letters of other alphabets fold to, so
// that no value found is left out. Empty where there is none.
[[nodiscard]] TextSearch asciiScreen(const platform::Dialect& dialect, const QString& table, const QString& column,
                                     const QString& text, Wildcards wildcards = Wildcards::Literal);

// The same kind of test where the column has a copy and columnTextSearch folds every letter of each
// value it reads: the run of the text's ASCII characters (again without "i" and "k") against the
// value with its ASCII letters alone folded (PostgreSQL's lower() under the "C" collation), which
// costs a fraction of folding every letter. Empty where the engine has no such form or the text
// no such run.
[[nodiscard]] TextSearch asciiFoldScreen(const platform::Dialect& dialect, const QString& table, const QString& column,
                                         const QString& text, Wildcards wildcards = Wildcards::Literal);

// Where a search of the start of a column for an ASCII text may find values in the column's
// order, where the engine orders text by its characters' codes (SQLite; PostgreSQL under the C
// collation): from `from` on, and before `to` where it is known. A list walks its order from
// there instead of from the first row.
struct OrderStretch {
    QString from;
    QString to; // empty: up to the end
};
[[nodiscard]] std::optional<OrderStretch> prefixStretch(platform::Database& db, const QString& text, MatchAt at,
                                                        Wildcards wildcards = Wildcards::Literal);

// The dialect's case-insensitive match of an SQL expression of ours for the typed text, in its
// cheaper form where the text holds ASCII characters only.
[[nodiscard]] QString caseInsensitiveMatch(const platform::Dialect& dialect, const QString& expression,
                                           const QString& text);

// Whether every character of the text is printable ASCII (space to tilde).
[[nodiscard]] bool isPrintableAscii(const QString& text);

// Whether the server orders text by its characters' codes: SQLite's BINARY collation, or
// PostgreSQL's C and POSIX collations and glibc's C.UTF-8 (the column's are the database's).
[[nodiscard]] bool ordersTextByCodes(platform::Database& db);

// The LIKE pattern alone: the text with its escape character (and, when literal, its % and _)
// escaped by a backslash, followed by %, and led by % when it may stand anywhere.
[[nodiscard]] QString likePattern(const QString& text, MatchAt at, Wildcards wildcards);

} // namespace common
