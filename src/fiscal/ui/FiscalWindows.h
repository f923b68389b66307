#pragma once

namespace shell {
class WindowRegistry;
}

namespace fiscal {

// The fiscal registers the menu opens: CFOP, state rates, NCM, fiscal terms, operation
// natures, NCM exceptions by state and the tax simulation.
void registerFiscalWindows(shell::WindowRegistry& registry);

} // namespace fiscal
