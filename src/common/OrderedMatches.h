#pragma once

#include "common/TextSearch.h"
#include "platform/data/RowReader.h"

#include <QString>

#include <functional>
#include <optional>

namespace platform {
class Database;
}

namespace common {

// A stretch of the live rows of one table that match a search filter, in the order of one
// column and then the key: how a search list reads its pages.
struct OrderedMatches {
    QString table;   // or view: what the select list reads
    QString columns; // the select list
    // The table under a view, which holds the filter's columns (lower-case copies a view does
    // not show), the order's column and the key; empty: table itself.
    QString keyTable;
    QString live;      // the condition of a live row, such as "EXCLUIDO = FALSE", in both
    TextSearch filter; // on keyTable's columns; empty: every live row
    // The same filter on table's own columns, for rows already read; empty: filter.
    TextSearch rowFilter;
    // The filter written on orderColumn itself (columnTextSearch) where it matches that column,
    // so that the walk reads the entries of the order's index alone; empty: none.
    TextSearch walkFilter;
    // A cheaper test every row of walkFilter passes, made before it (asciiScreen, or
    // asciiFoldScreen where the filter folds every letter of each value); empty: none.
    TextSearch walkScreen;
    // Whether an index finds the filter's rows without reading every one (indexFindsMatches).
    bool filterIndexed = false;
    // Where in the order the walk filter's rows may be (prefixStretch): the walk reads there alone,
    // to the stretch's end where it is known.
    std::optional<OrderStretch> walkStretch;
    // The index of the order column's text after its first letter (innerTextIndexOf; on PostgreSQL
    // letterPairIndexOf for two letters) and the text it is asked for: printable ASCII of two letters
    // or more (on PostgreSQL the first three ASCII), typed anywhere, wildcards literal.
    // The rows that begin with the text are then read from the order's index where they begin,
    // and those that hold it further on from this one, as long as they are few. Empty: none.
    QString innerIndex;
    QString innerText;
    // Where that index is an index of an expression (innerTextSearch: trigrams, or letter pairs for
    // two letters), its match for the text; empty for an index of its own (SQLite).
    TextSearch innerFilter;
    QString orderColumn;
    // Whether an index serves the order, so that walking it is cheap.
    bool orderIndexed = true;
    QString keyColumn;
    bool descending = false;
    qint64 offset = 0;
    qint64 limit = 0; // < 1: every row from offset on
};

// Reads the rows through `read`, one call per row in their order.
//
// Walking the index of the order and keeping the matches answers at once when the matches are
// many and spread along that order. When they are few, or gathered far along it (the trade
// names of one surname that sorts late, the branches of one CNPJ root), the walk reads most of
// the table before it has a screenful. So a filtered stretch is first looked for in a bounded
// walk; when the rows walked hold too few matches, the matches are fetched by the filter alone
// (a text-search index where the engine has one) and sorted. Where the filter matches the
// order's column, the walk reads the keys from the order's index alone, which costs little per
// entry: it walks further, and to the end where no index finds the matches (sorting them would
// read every row as well).
// Fills the walk's fields for a search of `text` in `column` of `table`, the column the list is
// sorted by.
void walkColumnSearch(platform::Database& db, OrderedMatches& search, const QString& table, const QString& column,
                      const QString& text, MatchAt at, Wildcards wildcards = Wildcards::Literal);

void readOrderedMatches(platform::Database& db, const OrderedMatches& search,
                        const std::function<void(const platform::RowReader&)>& read);

} // namespace common
