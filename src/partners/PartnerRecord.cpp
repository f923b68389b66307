/*
 * Supplies the stored trade name, replacing only an empty one; blanks stay.
 */
#include "partners/PartnerRecord.h"

namespace partners {

QString fantasiaToStore(const QString& fantasia)
{
    return fantasia.isEmpty() ? QStringLiteral("********") : fantasia;
}

} // namespace partners
