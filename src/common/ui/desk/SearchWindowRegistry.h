#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace desk {

// The search windows (partners, items, accounts) that the main window loads and fills after
// every login, so that a search opens at once. They are stand-alone windows owned by the
// main window, hidden until a window asks for a search. Each joins with the factory that
// creates it and the routine that fills its list.
class SearchWindowRegistry {
public:
    using Factory = std::function<QWidget*()>;
    using Fill = std::function<void(QWidget*)>;

    // The preload runs in the order the windows joined.
    void registerSearchWindow(const QString& name, Factory factory, Fill fill);
    [[nodiscard]] bool hasWindow(const QString& name) const;

    // Creates every window not created yet (owned by owner, as a stand-alone window), fills
    // each and leaves it hidden.
    void preload(QWidget* owner);

    // The window's single instance, created (owned by owner) when it does not exist yet.
    // nullptr when no such window joined.
    QWidget* instance(const QString& name, QWidget* owner);
    // Shows the window modeless and brings it to the front.
    QWidget* show(const QString& name, QWidget* owner);
    void hideAll();

private:
    struct Entry {
        QString name;
        Factory factory;
        Fill fill;
        QPointer<QWidget> window;
    };
    Entry* find(const QString& name);
    QWidget* create(Entry& entry, QWidget* owner);

    std::vector<Entry> m_entries;
};

// The program's registry, which the partner, item and account areas join at start-up.
SearchWindowRegistry& searchWindowRegistry();

} // namespace desk
