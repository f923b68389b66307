#pragma once

namespace desk {
class WindowRegistry;
}

namespace items {

// Registers the warehouse, stock and transfer windows by window name ("Form_Depositos",
// "Form_Estoque", "Form_EstoqueMovimentacaoDepositos").
void registerStockWindows(desk::WindowRegistry& registry);

} // namespace items
