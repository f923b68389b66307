/*
 * Keeps receivers by tag and routes a pick to one of them. An opener sets its tag, the search
 * window calls deliver(), and the entry under that tag runs synchronously, so its outcome is known
 * on return.
 */
#include "common/SearchCallbackProtocol.h"

#include "platform/data/DatabaseError.h"

#include <QObject>

#include <array>
#include <exception>

namespace common {

void SearchCallbackProtocol::registerReceiver(const QString& tag, Receiver receiver)
{
    m_receivers.insert(tag, {std::move(receiver), false, {}});
}

void SearchCallbackProtocol::registerReceiver(const QString& tag, QObject* context, Receiver receiver)
{
    m_receivers.insert(tag, {std::move(receiver), true, context});
}

void SearchCallbackProtocol::unregisterReceiver(const QString& tag)
{
    m_receivers.remove(tag);
}

bool SearchCallbackProtocol::hasReceiver(const QString& tag) const
{
    const auto it = m_receivers.constFind(tag);
    // An unbound entry has a null context too, so bound is what separates it from one whose window
    // was destroyed.
    return it != m_receivers.cend() && it->receiver && (!it->bound || it->context);
}

SearchCallbackProtocol::Delivery SearchCallbackProtocol::deliver(qint64 id)
{
    // Stored before the lookup, so pickedId() gives the new key even when no receiver runs.
    m_pickedId = id;
    m_failure.clear();
    if (!hasReceiver(m_openerTag)) {
        m_receivers.remove(m_openerTag); // a receiver whose window is gone
        return Delivery::NoReceiver;
    }
    // A copy: the receiver may register or unregister receivers while it runs.
    const Receiver receiver = m_receivers.value(m_openerTag).receiver;
    try {
        receiver(id);
    } catch (const platform::DatabaseError& error) {
        m_failure = error.userText();
        return Delivery::Failed;
    } catch (const std::exception& error) {
        m_failure = QString::fromUtf8(error.what());
        return Delivery::Failed;
    }
    return Delivery::Delivered;
}

SearchCallbackProtocol& searchProtocol(SearchKind search)
{
    static std::array<SearchCallbackProtocol, 5> protocols;
    return protocols.at(static_cast<std::size_t>(search));
}

} // namespace common
