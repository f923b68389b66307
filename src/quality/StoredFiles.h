#pragma once

#include "platform/text/Decimal.h"

#include <QByteArray>
#include <QString>

// Files kept whole in a database column: reading them from disk and their size as listed.
namespace quality {

// The file's exact bytes (common::readWholeFile). A path that names no readable file is
// refused (RecordRefusal) with a message naming it.
[[nodiscard]] QByteArray storedFileBytes(const QString& path);

// A stored size in kilobytes at four places: 10.240 bytes give 10, 1.000 give 0,9766.
[[nodiscard]] platform::Decimal sizeInKilobytes(qint64 bytes);

} // namespace quality
