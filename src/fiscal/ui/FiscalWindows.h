#pragma once

namespace desk {
class WindowRegistry;
}

namespace fiscal {

// The fiscal registers the menu opens: CFOP, state rates, NCM, fiscal terms, operation
// natures, NCM exceptions by state and the tax simulation.
void registerFiscalWindows(desk::WindowRegistry& registry);

} // namespace fiscal
