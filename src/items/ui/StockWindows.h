#pragma once

namespace shell {
class WindowRegistry;
}

namespace items {

// Registers the warehouse, stock and transfer windows by window name ("Form_Depositos",
// "Form_Estoque", "Form_EstoqueMovimentacaoDepositos").
void registerStockWindows(shell::WindowRegistry& registry);

} // namespace items
