#pragma once

namespace desk {
class SearchWindowRegistry;
class WindowRegistry;
}

namespace app {

// Every business window the menu can open, by the name its entry targets, and the search
// windows preloaded at login: the program registers them at start, window tests the same way.
void registerEveryWindow(desk::WindowRegistry& windows, desk::SearchWindowRegistry& searches);

} // namespace app
