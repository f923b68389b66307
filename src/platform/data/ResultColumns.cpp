#include "platform/data/ResultColumns.h"

#include "platform/data/DatabaseError.h"

namespace platform {

namespace {

// Up to this width a scan without allocation beats hashing; the file writers read a hundred
// columns and more of each row by name.
constexpr qsizetype kScanWidth = 16;

} // namespace

int ResultColumns::indexOf(const QString& column) const
{
    if (names.size() > kScanWidth) {
        if (indexedWidth != names.size()) {
            exactIndex.clear();
            foldedIndex.clear();
            for (qsizetype i = names.size() - 1; i >= 0; --i) {
                exactIndex.insert(names.at(i), int(i));
                foldedIndex.insert(names.at(i).toLower(), int(i));
            }
            indexedWidth = names.size();
        }
        if (const auto found = exactIndex.constFind(column); found != exactIndex.cend())
            return *found;
        if (const auto found = foldedIndex.constFind(column.toLower()); found != foldedIndex.cend())
            return *found;
    } else {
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
    }
    throw DatabaseError::usage(QStringLiteral("Coluna inexistente no resultado: %1").arg(column));
}

} // namespace platform
