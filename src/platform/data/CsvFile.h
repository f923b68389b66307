#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

// A comma-separated reference list (UTF-8, one header row, fields quoted only when needed,
// "" for a quote inside a quoted field). Fields are read by header name.
class CsvFile {
public:
    // Throws DatabaseError naming the file when it is missing or malformed.
    static CsvFile load(const QString& path);

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    const QStringList& header() const { return m_header; }
    // The field of a row by column name; throws DatabaseError for an unknown column.
    QString field(int row, const QString& column) const;

    // Splits one CSV text; exposed for tests.
    static std::vector<QStringList> parse(const QString& text, bool* ok = nullptr);

private:
    QString m_path;
    QStringList m_header;
    QHash<QString, int> m_columns;
    std::vector<QStringList> m_rows;
};

} // namespace platform
