/*
 * Reads a disk file complete for storage, turning a failed read into a RecordRefusal, and converts
 * byte counts to kilobytes at four places.
 */
#include "quality/StoredFiles.h"

#include "common/WholeFile.h"
#include "quality/RecordRefusal.h"

namespace quality {

using namespace Qt::StringLiterals;

QByteArray storedFileBytes(const QString& path)
{
    common::WholeFile file = common::readWholeFile(path);
    if (!file.bytes)
        throw RecordRefusal(file.refusal);
    return std::move(*file.bytes);
}

platform::Decimal sizeInKilobytes(qint64 bytes)
{
    return platform::Decimal::fromInt(bytes).divided(platform::Decimal::fromInt(1024), 4);
}

} // namespace quality
