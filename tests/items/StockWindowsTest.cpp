/*
 * Registers the stock windows, then opens three of them by name in an MDI area and checks the
 * object name, the visibility and that no message came up.
 */
#include "StockWindowsTestSupport.h"

#include "items/ui/StockWindows.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QMdiArea>

namespace {

using namespace Qt::StringLiterals;
using namespace stock_test;

TEST_F(StockWindowTest, TheMenuOpensEachStockWindowByItsName)
{
    desk::WindowRegistry registry;
    items::registerStockWindows(registry);
    QMdiArea area;
    area.resize(1200, 800);
    // A child of a hidden parent is not visible, so the area is shown first.
    area.show();
    for (const QString& name : { u"Form_Depositos"_s, u"Form_Estoque"_s, u"Form_EstoqueMovimentacaoDepositos"_s }) {
        QWidget* window = registry.open(name, &area);
        ASSERT_NE(window, nullptr) << name.toStdString();
        EXPECT_EQ(window->objectName(), name);
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_TRUE(dialogs->messages().empty());
}

} // namespace
