#include "platform/data/ResultColumns.h"

#include "platform/data/DatabaseError.h"

namespace platform {

// Results have few columns: a scan without allocation beats hashing a lower-cased copy.
int ResultColumns::indexOf(const QString& column) const
{
    // Callers mostly spell the name as the result does: an exact match first.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i) == column)
            return int(i);
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        if (name.size() == column.size() && name.compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    throw DatabaseError::usage(QStringLiteral("Coluna inexistente no resultado: %1").arg(column));
}

} // namespace platform
