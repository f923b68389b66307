/*
 * Gives the window registry one factory per stock window, keyed by the window's name. Each factory
 * builds its form without a parent when it is called, so registering creates no window.
 */
#include "items/ui/StockWindows.h"

#include "items/ui/Form_Depositos.h"
#include "items/ui/Form_Estoque.h"
#include "items/ui/Form_EstoqueMovimentacaoDepositos.h"
#include "common/ui/desk/WindowRegistry.h"

namespace items {

using namespace Qt::StringLiterals;

void registerStockWindows(desk::WindowRegistry& registry)
{
    registry.registerWindow(u"Form_Depositos"_s, [] { return new Form_Depositos; });
    registry.registerWindow(u"Form_Estoque"_s, [] { return new Form_Estoque; });
    registry.registerWindow(u"Form_EstoqueMovimentacaoDepositos"_s, [] { return new Form_EstoqueMovimentacaoDepositos; });
}

} // namespace items
