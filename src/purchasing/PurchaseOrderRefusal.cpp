/*
 * Keeps the message as UTF-8 in what(), where message() reads it back.
 */
#include "purchasing/PurchaseOrderRefusal.h"

namespace purchasing {

PurchaseOrderRefusal::PurchaseOrderRefusal(const QString& message, QString title)
    : std::runtime_error(message.toStdString())
    , m_title(std::move(title))
{
}

} // namespace purchasing
