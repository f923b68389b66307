/*
 * Reads a whole comma-separated UTF-8 file into memory and serves its fields by row number and
 * column name. load parses the text, takes the first row as the header and keeps only rows as wide
 * as it, which lets field use a header position on any row. Failures to open, parse or find a
 * column are thrown as usage errors.
 */
#include "platform/data/CsvFile.h"

#include "platform/data/DatabaseError.h"

#include <QFile>

namespace platform {

std::vector<QStringList> CsvFile::parse(const QString& text, bool* ok)
{
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool valid = true;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes a doubled quote stands for one: "a""b" gives a"b. The second is
                // skipped so that it does not close the field.
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            // A quote opens a quoted field only while the field is empty; in ab"c it is kept as an
            // ordinary character.
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // CR LF counts as one line end; otherwise the LF would add a blank row.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            row << field;
            field.clear();
            rows.push_back(row);
            row.clear();
        } else {
            field += c;
        }
    }
    if (quoted)
        valid = false;
    // Keeps a last line that has no line end. After "a," the field is empty but the row is not, so
    // both fields are kept.
    if (!field.isEmpty() || !row.isEmpty()) {
        row << field;
        rows.push_back(row);
    }
    if (ok)
        *ok = valid;
    return rows;
}

CsvFile CsvFile::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError::usage(QStringLiteral("Arquivo de referência não encontrado: %1").arg(path));
    bool ok = false;
    std::vector<QStringList> rows = parse(QString::fromUtf8(file.readAll()), &ok);
    if (!ok || rows.empty())
        throw DatabaseError::usage(QStringLiteral("Arquivo de referência inválido: %1").arg(path));

    CsvFile csv;
    csv.m_path = path;
    csv.m_header = rows.front();
    for (int i = 0; i < csv.m_header.size(); ++i)
        csv.m_columns.insert(csv.m_header.at(i).trimmed().toLower(), i);
    for (size_t r = 1; r < rows.size(); ++r) {
        // In a one-column file this also drops a row whose only value is empty.
        if (rows[r].size() == 1 && rows[r].front().isEmpty())
            continue; // blank line
        if (rows[r].size() != csv.m_header.size())
            throw DatabaseError::usage(QStringLiteral("Arquivo de referência inválido: %1 (linha %2)").arg(path).arg(r + 1));
        csv.m_rows.push_back(std::move(rows[r]));
    }
    return csv;
}

QString CsvFile::field(int row, const QString& column) const
{
    // Case is ignored, but the name asked for is not trimmed as header names are. Rows count from
    // 0, without the header or skipped blank lines.
    const auto it = m_columns.constFind(column.toLower());
    if (it == m_columns.constEnd())
        throw DatabaseError::usage(QStringLiteral("Coluna %1 inexistente em %2").arg(column, m_path));
    return m_rows.at(size_t(row)).at(it.value());
}

} // namespace platform
