#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QWidget;

namespace items {

// How the item search hands a pick back to the window that opened it. Windows that open the
// search register a receiver (their RECEBE_ID_PESQUISA_ITEM) under their tag, usually at
// start-up, so the receiver can create and load its window when that is not open. An opener
// writes its tag into FORM_CHAMADOR_BUSCA_ITEM before it shows the search; a pick stores the
// item in ID_BUSCA_ITEM and calls the receiver of that tag.
class ItemSearchCallbacks {
public:
    using Receiver = std::function<void(qint64 idItem)>;

    // A second registration of a tag replaces the receiver.
    void registerReceiver(const QString& tag, Receiver receiver);
    void removeReceiver(const QString& tag);
    [[nodiscard]] bool hasReceiver(const QString& tag) const;

    // ID_BUSCA_ITEM := the item; then the receiver of FORM_CHAMADOR_BUSCA_ITEM (exact text)
    // runs. False when no receiver has that tag: nothing is handed over.
    bool deliver(qint64 idItem);

    // The opener's tag, kept after a pick, and the last picked item.
    QString FORM_CHAMADOR_BUSCA_ITEM;
    qint64 ID_BUSCA_ITEM = 0;

private:
    QHash<QString, Receiver> m_receivers;
};

// The program's call-backs of the item search.
ItemSearchCallbacks& itemSearchCallbacks();

// What an opener does: writes its tag, then shows the item search modeless and in front,
// creating it (owned by the opener's top-level window) when it was not loaded at login.
QWidget* openItemSearch(const QString& tag, QWidget* opener);

} // namespace items
