#pragma once

#include "platform/data/CsvFile.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace fiscal {

// One official reference list, read whole and checked field by field before anything is
// written. Every complaint is a DatabaseError that names the file, and the line where it
// can point at one.
class ReferenceFile {
public:
    // Throws when the file is missing, malformed, has no rows or lacks one of `columns`.
    ReferenceFile(const QString& folder, const QString& fileName, const QStringList& columns);

    const QString& path() const { return m_path; }
    int rowCount() const { return m_csv.rowCount(); }

    // The field as written; an empty one is refused unless `optional`.
    QString text(int row, const QString& column, bool optional = false) const;
    // A code of decimal digits only, minDigits to maxDigits long, seen once in the file.
    QString code(int row, const QString& column, int minDigits, int maxDigits);

    [[noreturn]] void fail(int row, const QString& reason) const;
    [[noreturn]] void fail(const QString& reason) const;

private:
    QString m_path;
    platform::CsvFile m_csv;
    QHash<QString, QSet<QString>> m_seenCodes; // by column
};

} // namespace fiscal
