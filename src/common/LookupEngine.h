#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

namespace platform {
class Database;
class Row;
class RowReader;
} // namespace platform

// The one mechanism behind every lookup routine: a reference table is described (table, key,
// shown text, filter, order) and the engine lists it, turns a text into its key and a key
// into its text. Filters carry only constant SQL and "?" placeholders; every value, above
// all every text the user typed, is bound, so no text can change a statement.
namespace common {

// One entry of a list: the shown text and the row's key (0 when the list keeps none).
struct LookupItem {
    QString text{};
    qint64 id = 0;

    bool operator==(const LookupItem&) const = default;
};

// A list or a single lookup of one table or view.
struct LookupSpec {
    QString table{};
    // Key column: the item data of a list, the result of lookupId. Empty: items carry 0.
    QString key{};
    // The shown text: these columns joined by the separator. A null part counts as the empty
    // text; a row whose parts are all null gives no entry.
    QStringList columns{};
    QString separator{};
    // For a list that joins tables: the constant FROM clause and select list, in place of
    // table; key and columns then name the result columns read.
    QString from{};
    QString fields{};
    // Constant SQL with "?" placeholders, bound to params in order. Empty: every row.
    QString where{};
    QVariantList params{};
    // Column list of the ORDER BY; empty: the key (a stable order for "the first row").
    QString orderBy{};
    // Each text once (no key may be asked for then).
    bool distinct = false;
    // Names a reader looks up (places): handed over in the order of their folded text
    // (platform::foldedText), sorted in the program so that both engines give one order and
    // accents or case do not send a name to the end; orderBy then only breaks ties.
    bool foldedOrder = false;
    // Builds the shown text from a row when joining columns is not enough; a null QString
    // leaves the row out. The columns it reads must be listed in columns.
    std::function<QString(const platform::RowReader&)> compose{};
};

// Reads a list through a forward cursor and hands each entry over as it is read.
void forEachItem(platform::Database& db, const LookupSpec& spec,
    const std::function<void(const QString& text, qint64 id)>& sink);
// The whole list, in its order.
[[nodiscard]] std::vector<LookupItem> lookupItems(platform::Database& db, const LookupSpec& spec);
// The key of the first matching row; 0 when no row matches.
[[nodiscard]] qint64 lookupId(platform::Database& db, const LookupSpec& spec);
// The shown text of the first matching row; empty when no row matches.
[[nodiscard]] QString lookupText(platform::Database& db, const LookupSpec& spec);
// The first matching row with the named columns (or every column for an empty list).
[[nodiscard]] std::optional<platform::Row> lookupRow(platform::Database& db, const QString& table,
    const QStringList& columns, const QString& where, const QVariantList& params = {});
// Whether any row matches.
[[nodiscard]] bool lookupExists(platform::Database& db, const QString& table, const QString& where,
    const QVariantList& params = {});

// A reference table as most lookups see it: a key, one shown column and, when the table
// has one, the EXCLUIDO flag that keeps deleted rows out of its lists.
struct LookupTable {
    QString table{};
    QString key{};
    QString text{};
    bool hasExcluido = true;
};

// Which rows a text-to-key lookup searches.
enum class LookupRows { All, Live };

// The live rows of the table (all rows without EXCLUIDO), ordered by the shown column,
// each entry carrying its key.
[[nodiscard]] LookupSpec listOf(const LookupTable& table);
// The key of the row whose shown column equals the text exactly; 0 when none.
[[nodiscard]] qint64 idByText(platform::Database& db, const LookupTable& table, const QString& text,
    LookupRows rows = LookupRows::All);
// The shown column of the row with this key, deleted rows included; empty for key 0 (without
// a query) and for a key without a row.
[[nodiscard]] QString textById(platform::Database& db, const LookupTable& table, qint64 id);
// Another column of the row with this key, as text; the same rules as textById.
[[nodiscard]] QString columnById(platform::Database& db, const LookupTable& table, const QString& column, qint64 id);

} // namespace common
