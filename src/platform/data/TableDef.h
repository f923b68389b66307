#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

// The length an indexed text column declares when nothing shorter is asked for: a PostgreSQL
// btree entry holds at most 2,704 bytes, and a thousand characters of up to two bytes each,
// beside the other columns of the index, stay below it.
inline constexpr int kIndexedTextLength = 1000;

enum class ColumnKind { Key, Id, Integer, Boolean, Text, Memo, Decimal, Date, Time, DateTime, Blob };

struct ColumnDef {
    QString name;
    ColumnKind kind = ColumnKind::Text;
    int length = 0; // texts: maximum length, 0 for unbounded
    int precision = 0;
    int scale = 0;
    QString defaultSql; // a literal that both engines read alike: 0, 1.5, TRUE, 'text'
    bool notNull = false;
    QString referencedTable; // enforced foreign key, when set
    QString referencedColumn;
};

struct IndexDef {
    QString name;
    QStringList columns;
    bool unique = false;
};

// A table as an area declares it; the dialect turns it into each engine's SQL.
//
//     TableDef("CCUSTO").key("ID_CCUSTO").id("ID_EMPRESA").text("Descricao", 60).flag("EXCLUIDO").audit()
//         .index({"ID_EMPRESA", "EXCLUIDO"});
class TableDef {
public:
    explicit TableDef(QString name);

    TableDef& key(const QString& column);
    // A 64-bit reference to another row, not enforced by the database.
    TableDef& id(const QString& column);
    // A 64-bit reference the database enforces (deletes of the referenced row are refused).
    TableDef& id(const QString& column, const QString& table, const QString& tableKey);
    TableDef& integer(const QString& column);
    // A flag, never null, false unless said otherwise.
    TableDef& flag(const QString& column, bool initial = false);
    TableDef& text(const QString& column, int length = 0);
    TableDef& memo(const QString& column);
    TableDef& money(const QString& column) { return decimal(column, 18, 2); }
    TableDef& quantity(const QString& column) { return decimal(column, 18, 4); }
    TableDef& unitValue(const QString& column, int places = 10) { return decimal(column, 14 + places, places); }
    TableDef& rate(const QString& column) { return decimal(column, 9, 4); }
    TableDef& decimal(const QString& column, int precision, int scale);
    TableDef& date(const QString& column);
    TableDef& time(const QString& column);
    TableDef& dateTime(const QString& column);
    TableDef& blob(const QString& column);
    // Applies to the column declared last.
    TableDef& defaultValue(const QString& literal);
    TableDef& notNull();
    // DATA_CADASTRO, USUARIO_CADASTRO, DATA_ULT_ALT, HORA_ULT_ALT, USUARIO_ULT_ALT.
    TableDef& audit();
    TableDef& index(const QStringList& columns);
    TableDef& unique(const QStringList& columns);
    // An index for searches of text anywhere in the column, where the engine has one
    // (SchemaWriter::createTextSearchIndexes); never created with the table.
    TableDef& textSearch(const QString& column);

    const QString& name() const { return m_name; }
    const std::vector<ColumnDef>& columns() const { return m_columns; }
    const std::vector<IndexDef>& indexes() const { return m_indexes; }
    const std::vector<IndexDef>& textSearchIndexes() const { return m_textSearchIndexes; }
    const ColumnDef* column(const QString& name) const;
    QString keyColumn() const;

private:
    TableDef& add(ColumnDef column);
    TableDef& addIndex(const QStringList& columns, bool unique);
    void requireColumns(const QStringList& columns) const;
    [[nodiscard]] QString indexName(const QString& prefix, const QStringList& columns) const;

    QString m_name;
    std::vector<ColumnDef> m_columns;
    std::vector<IndexDef> m_indexes;
    std::vector<IndexDef> m_textSearchIndexes;
};

} // namespace platform
