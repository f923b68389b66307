/*
 * Keeps a table of callbacks by tag and hands the picked key to the one whose tag the opener left.
 * setOpenerTag and setPickedId have to run before callOpener, which reads both.
 */
#include "partners/PartnerSearchProtocol.h"

#include <QObject>

namespace partners {

void PartnerSearchProtocol::registerReceiver(const QString& tag, Receiver receiver)
{
    m_receivers.insert(tag, {std::move(receiver), false, {}});
}

void PartnerSearchProtocol::registerReceiver(const QString& tag, QObject* context, Receiver receiver)
{
    m_receivers.insert(tag, {std::move(receiver), true, context});
}

void PartnerSearchProtocol::unregisterReceiver(const QString& tag)
{
    m_receivers.remove(tag);
}

bool PartnerSearchProtocol::hasReceiver(const QString& tag) const
{
    const auto it = m_receivers.constFind(tag);
    // An unbound entry needs only a callable receiver; a bound one also needs its context alive,
    // which the QPointer shows by turning null.
    return it != m_receivers.cend() && it->receiver && (!it->bound || it->context);
}

bool PartnerSearchProtocol::callOpener()
{
    if (!hasReceiver(m_openerTag))
        return false;
    // A copy: the receiver may register or unregister receivers while it runs.
    const Receiver receiver = m_receivers.value(m_openerTag).receiver;
    receiver(m_pickedId);
    return true;
}

PartnerSearchProtocol& partnerSearchProtocol()
{
    static PartnerSearchProtocol protocol;
    return protocol;
}

} // namespace partners
