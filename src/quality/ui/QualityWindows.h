#pragma once

namespace shell {
class WindowRegistry;
} // namespace shell

namespace quality {

// The quality windows the menu opens: certificates, maintenance records and their viewers.
void registerQualityWindows(shell::WindowRegistry& registry);

} // namespace quality
