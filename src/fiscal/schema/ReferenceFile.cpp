/*
 * Loads one reference CSV and turns every problem found in it into a DatabaseError. The
 * constructor checks the header and that there are rows, then text and code check single fields as
 * the caller reads them, and both fail overloads end in the same throw.
 */
#include "fiscal/schema/ReferenceFile.h"

#include "platform/data/DatabaseError.h"

#include <QDir>

namespace fiscal {

namespace {

bool isDigits(const QString& text)
{
    for (const QChar c : text) {
        // Compares with ASCII 0 to 9, since QChar::isDigit also accepts digits of other scripts.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

ReferenceFile::ReferenceFile(const QString& folder, const QString& fileName, const QStringList& columns)
    : m_path(QDir(folder).filePath(fileName))
    , m_csv(platform::CsvFile::load(m_path))
{
    // Header names are compared trimmed and in lower case, so " Codigo " satisfies a request for
    // CODIGO.
    QStringList header;
    for (const QString& name : m_csv.header())
        header << name.trimmed().toLower();
    for (const QString& column : columns) {
        if (!header.contains(column.toLower()))
            fail(QStringLiteral("falta a coluna %1").arg(column));
    }
    if (m_csv.rowCount() == 0)
        fail(QStringLiteral("nenhum registro"));
}

QString ReferenceFile::text(int row, const QString& column, bool optional) const
{
    QString value = m_csv.field(row, column);
    // Blanks alone count as empty, but the value is returned untrimmed.
    if (!optional && value.trimmed().isEmpty())
        fail(row, QStringLiteral("%1 vazio").arg(column));
    return value;
}

QString ReferenceFile::code(int row, const QString& column, int minDigits, int maxDigits)
{
    QString value = m_csv.field(row, column);
    if (value.size() < minDigits || value.size() > maxDigits || !isDigits(value))
        fail(row, QStringLiteral("%1 \"%2\" inválido").arg(column, value));
    // Duplicates are tracked per column, so the same code may appear in two different columns.
    QSet<QString>& seen = m_seenCodes[column];
    if (seen.contains(value))
        fail(row, QStringLiteral("%1 \"%2\" repetido").arg(column, value));
    seen.insert(value);
    return value;
}

void ReferenceFile::fail(int row, const QString& reason) const
{
    // The header is line 1.
    fail(QStringLiteral("linha %1: %2").arg(row + 2).arg(reason));
}

void ReferenceFile::fail(const QString& reason) const
{
    throw platform::DatabaseError::usage(QStringLiteral("Arquivo de referência inválido: %1 (%2)").arg(m_path, reason));
}

} // namespace fiscal
