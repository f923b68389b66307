#pragma once

namespace desk {
class WindowRegistry;
}

namespace registers {

// Registers the windows of the general registers under their window names: cost centres,
// payment terms, units, exchange rates, holidays, business groups and their companies, and
// the personnel screens.
void registerGeneralRegisterWindows(desk::WindowRegistry& registry);

} // namespace registers
