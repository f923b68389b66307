#include "platform/data/LibPq.h"

#include <QLibrary>

#include <utility>

namespace platform::libpq {

namespace {

QLibrary* loadedLibrary()
{
    static QLibrary* const library = [] () -> QLibrary* {
        // The library's names on Linux, macOS and Windows.
        const std::pair<const char*, int> names[] = {{"pq", 5}, {"libpq", -1}, {"pq", -1}};
        for (const auto& [name, version] : names) {
            // Kept loaded for the whole run, as the driver keeps it.
            auto* library = new QLibrary(QString::fromLatin1(name), version);
            if (library->load())
                return library;
            delete library;
        }
        return nullptr;
    }();
    return library;
}

} // namespace

QFunctionPointer call(const char* name)
{
    QLibrary* library = loadedLibrary();
    return library ? library->resolve(name) : nullptr;
}

} // namespace platform::libpq
