#pragma once

#include <QHash>
#include <QStringList>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace platform {

class Database;

// What a column can hold, as its table declares it.
struct ColumnCapacity {
    enum class Kind { Text, Decimal, Other };
    Kind kind = Kind::Other;
    int length = 0;    // texts: most characters, 0 when unbounded
    int bytes = 0;     // texts: most bytes of UTF-8, 0 when the characters bound them enough
    int precision = 0; // decimals: digits in all, 0 when unbounded
    int scale = 0;     // decimals: digits after the point
    QString declared;  // the type as the engine gives it ("NUMERIC(15,4)"); empty when it gives none
    bool generated = false; // the engine gives the column's values: a generated key
};

// The declared capacities of the columns of each table, read from the engine's catalogue
// once per connection and forgotten when the schema changes. The two engines differ where
// a value does not fit (SQLite stores 10,000 characters in a VARCHAR(100) and keeps
// decimals as binary floating point; PostgreSQL refuses the text and rounds the decimal):
// checking values against the declaration first gives the same outcome on both.
class ColumnCatalog {
public:
    // Decimals beyond this many significant digits do not survive SQLite's REAL storage.
    static constexpr int kExactDigits = 15;
    // The bytes of UTF-8 the text columns of one index share: a PostgreSQL btree entry holds
    // 2,704 bytes in all, headers and the index's other columns included. A bounded text in
    // an index gets its share by declared length, in bytes as well as in characters, so that
    // a text of three- or four-byte letters is refused alike on both engines, not stored by
    // SQLite and refused by PostgreSQL's index.
    static constexpr int kIndexEntryBytes = 2600;

    explicit ColumnCatalog(Database& db);

    std::optional<ColumnCapacity> capacity(const QString& table, const QString& column);
    // The same without a copy, for the checks of every value written; valid until the next
    // call, null for an unknown column.
    const ColumnCapacity* find(const QString& table, const QString& column);
    void forget()
    {
        m_tables.clear();
        m_lastColumns = nullptr;
        m_known.clear();
    }

    // The text refusing a value the column cannot hold exactly, naming the column; empty
    // when the value fits. A text holding NUL is refused whatever the column.
    static QString refusal(const ColumnCapacity& capacity, const QString& column, const QVariant& value);
    // The refusal for a text holding NUL (a character neither engine keeps alike); empty
    // for any other value. `column` may be empty when unknown.
    static QString nulRefusal(const QString& column, const QVariant& value);
    // "VARCHAR(60)", "character varying(60)", "NUMERIC(18,2)" ...
    static ColumnCapacity parseDeclaredType(const QString& type);
    // Gives each bounded text column of the table that stands in an index its share of the
    // index entry's bytes: `indexes` holds, by column, the names of the indexes it is in.
    static void boundIndexedTexts(QHash<QString, ColumnCapacity>& columns, const QHash<QString, QStringList>& indexes);

private:
    using Columns = QHash<QString, ColumnCapacity>;
    Columns& columnsOf(const QString& table);
    const ColumnCapacity* lookUp(const QString& table, const QString& column);

    Database& m_db;
    QHash<QString, Columns> m_tables;
    // The table asked for last, and its columns in m_tables (null after any change to it): the
    // values of one row, and rows of one table, ask for the same table again and again.
    QString m_lastTable;
    Columns* m_lastColumns = nullptr;
    // Columns named by literals in the code, found again by the addresses of their names: a
    // literal's text never moves nor changes. What the catalogue holds (nothing for an unknown
    // column), copied; asked in the same order row after row.
    struct Known {
        const QChar* table;
        qsizetype tableSize;
        const QChar* column;
        qsizetype columnSize;
        std::optional<ColumnCapacity> capacity;
    };
    std::vector<Known> m_known;
    size_t m_nextProbe = 0;
};

} // namespace platform
