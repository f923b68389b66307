#pragma once

namespace desk {
class WindowRegistry;
} // namespace desk

namespace quality {

// The quality windows the menu opens: certificates, maintenance records and their viewers.
void registerQualityWindows(desk::WindowRegistry& registry);

} // namespace quality
