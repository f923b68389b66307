#pragma once

namespace desk {
class WindowRegistry;
}

namespace registers {

// Registers the windows of companies and users by window name. The users and mapping
// windows open only for a user holding the Master right, whatever road asks for them.
void registerWindows(desk::WindowRegistry& registry);

} // namespace registers
