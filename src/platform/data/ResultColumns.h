#pragma once

#include <QHash>
#include <QStringList>

#include <vector>

namespace platform {

// The columns of a result: their names and, where the engine tells it, the declared scale of
// a decimal column (-1 when unknown), shared by every row read from the result.
struct ResultColumns {
    QStringList names;
    std::vector<int> decimalScales;

    int scaleAt(int index) const { return index >= 0 && size_t(index) < decimalScales.size() ? decimalScales[size_t(index)] : -1; }
    // The column's position; throws DatabaseError naming an unknown column.
    int indexOf(const QString& column) const;

    // The names of a wide result (SELECT * of a wide table) as spelled and lower-cased, built
    // on its first lookup; the first of equal names wins, as in the scan.
    mutable QHash<QString, int> exactIndex {};
    mutable QHash<QString, int> foldedIndex {};
    mutable qsizetype indexedWidth = -1;
};

} // namespace platform
