/*
 * Holds one entry per search window name and creates each window on first need. preload, instance
 * and show all go through create, so they share the same window; only preload runs the fill
 * routine, and a window first created by show therefore appears unfilled. Entries hold the windows
 * weakly, while the owner passed in becomes their Qt parent and deletes them.
 */
#include "common/ui/desk/SearchWindowRegistry.h"

#include <algorithm>

namespace desk {

void SearchWindowRegistry::registerSearchWindow(const QString& name, Factory factory, Fill fill)
{
    // Joining again under a known name swaps the routines but keeps the entry's place in the
    // preload order and any window already created.
    if (Entry* existing = find(name)) {
        existing->factory = std::move(factory);
        existing->fill = std::move(fill);
        return;
    }
    m_entries.push_back({name, std::move(factory), std::move(fill), {}});
}

bool SearchWindowRegistry::hasWindow(const QString& name) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.name == name; });
}

SearchWindowRegistry::Entry* SearchWindowRegistry::find(const QString& name)
{
    for (Entry& entry : m_entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

QWidget* SearchWindowRegistry::create(Entry& entry, QWidget* owner)
{
    // The QPointer turns null when its window is destroyed, for instance along with its owner, so
    // the next request runs the factory again.
    if (!entry.window && entry.factory) {
        QWidget* window = entry.factory();
        if (!window)
            return nullptr;
        if (window->objectName().isEmpty())
            window->setObjectName(entry.name);
        // Owned by the main window but a window of its own, as a search window is.
        window->setParent(owner, window->windowFlags() | Qt::Window);
        window->hide();
        entry.window = window;
    }
    return entry.window;
}

void SearchWindowRegistry::preload(QWidget* owner)
{
    for (Entry& entry : m_entries) {
        QWidget* window = create(entry, owner);
        if (!window)
            continue;
        // Runs on every preload, also for windows that already exist, so their lists are filled
        // afresh.
        if (entry.fill)
            entry.fill(window);
        window->hide();
    }
}

QWidget* SearchWindowRegistry::instance(const QString& name, QWidget* owner)
{
    Entry* entry = find(name);
    return entry ? create(*entry, owner) : nullptr;
}

QWidget* SearchWindowRegistry::show(const QString& name, QWidget* owner)
{
    QWidget* window = instance(name, owner);
    if (window) {
        window->show();
        window->raise();
        window->activateWindow();
    }
    return window;
}

void SearchWindowRegistry::hideAll()
{
    for (Entry& entry : m_entries) {
        if (entry.window)
            entry.window->hide();
    }
}

SearchWindowRegistry& searchWindowRegistry()
{
    static SearchWindowRegistry registry;
    return registry;
}

} // namespace desk
