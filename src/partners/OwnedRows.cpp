#include "partners/OwnedRows.h"

namespace partners {

QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace partners
