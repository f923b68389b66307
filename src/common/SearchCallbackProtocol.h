#pragma once

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>

class QObject;

namespace common {

// The searches a window can open to pick a row; each has its own tags and last pick.
enum class SearchKind { Partner, Item, Account, Quotation, Order };

// How a search window hands its pick back to the window that opened it. The opener leaves
// its tag (FORM_CHAMADOR_BUSCA_*) and shows the search; on a pick the search stores the key
// (ID_BUSCA_*) and calls the one receiver registered under exactly that tag (letter case
// included). Receivers are registered by tag, usually when their area joins the program, so
// a search knows no opener by name; a receiver that finds or creates its window itself still
// reaches an opener that was closed meanwhile. A receiver bound to a window is forgotten with
// the window. A receiver's failure is caught and reported, so a pick never ends the program.
class SearchCallbackProtocol {
public:
    // Takes the picked key (also readable as pickedId()).
    using Receiver = std::function<void(qint64 pickedId)>;

    enum class Delivery {
        Delivered,
        NoReceiver, // no live receiver has the opener's tag: nothing was called
        Failed,     // the receiver threw; failure() tells why
    };

    // A second registration of a tag replaces the first.
    void registerReceiver(const QString& tag, Receiver receiver);
    // A receiver that lives as long as context: once context is destroyed the tag calls
    // nobody (a window registering itself in its constructor).
    void registerReceiver(const QString& tag, QObject* context, Receiver receiver);
    void unregisterReceiver(const QString& tag);
    [[nodiscard]] bool hasReceiver(const QString& tag) const;

    // The opener's tag; the last opener wins. A pick does not change it.
    void setOpenerTag(const QString& tag) { m_openerTag = tag; }
    [[nodiscard]] const QString& openerTag() const { return m_openerTag; }

    [[nodiscard]] qint64 pickedId() const { return m_pickedId; }

    // pickedId := id, then the receiver of the opener's tag runs with it.
    [[nodiscard]] Delivery deliver(qint64 id);
    // The text of the last failed delivery.
    [[nodiscard]] const QString& failure() const { return m_failure; }

private:
    struct Entry {
        Receiver receiver;
        bool bound = false; // whether context limits its life
        QPointer<QObject> context;
    };

    QHash<QString, Entry> m_receivers;
    QString m_openerTag;
    qint64 m_pickedId = 0;
    QString m_failure;
};

// The program's protocol of each search, shared by the search window and its openers.
SearchCallbackProtocol& searchProtocol(SearchKind search);

} // namespace common
