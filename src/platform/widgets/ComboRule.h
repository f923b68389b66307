#pragma once

namespace platform {

// The rule for every combo of every window: its open list is as wide as its widest entry (up to
// the screen), so each entry shows whole, and a closed box shows the beginning of its text, not
// its tail. Installed once on the application; each window calls it as it is made.
void showCombosWhole();

} // namespace platform
