#pragma once

#include "InvoiceItemWindowFixture.h"
#include "ScreenCheck.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace invoice_money {

// The invoice window over an invoice made from a model (whose CFOP the item takes), with an open
// order line of the customer for product "P-1" at 12,50 and 18% ICMS, and a warehouse
// "Expedição" holding the product: what the item entry needs to store an item of the order.
class InvoiceItemOrderTest : public InvoiceItemWindowTest {
protected:
    InvoiceItemOrderTest()
    {
        using namespace Qt::StringLiterals;
        m_order = data().order(m_customer);
        m_line = data().orderLine(m_order, 1, "10", "0", "0",
            { { u"ID_ITEM"_s, m_product }, { u"Valor_Unitario"_s, QVariant::fromValue(dec("12.50")) },
                { u"ALIQ_ICMS"_s, QVariant::fromValue(dec("18")) } });
        m_warehouse = data().warehouse(u"Expedição"_s);
        data().setStock(m_warehouse, m_product, "20");
        makeInvoiceFromAModel();
    }

    platform::ComboBox* combo(const QString& name) { return testing_support::find<platform::ComboBox>(window(), name); }

    // The codes the item needs to be stored, typed in (the product of the fixture has none); its
    // ICMS situation one whose line carries its own ICMS, which PIS and COFINS leave out.
    void typeTheCodes()
    {
        using namespace Qt::StringLiterals;
        for (const QString& name : { u"cbo_NCM"_s, u"cbo_CRT"_s, u"cbo_OrigemMP"_s, u"cbo_CST_IPI"_s, u"cbo_CELI"_s, u"cbo_CST_PIS"_s,
                 u"cbo_CST_COFINS"_s })
            typeInCombo(name, u"X"_s);
        typeInCombo(u"cbo_CST_ICMS"_s, u"00 - Tributada integralmente"_s);
    }

    qint64 m_order = 0;
    qint64 m_line = 0;
    qint64 m_warehouse = 0;
};

// The same invoice window as the main window's area holds it: a sub-window at the area's size
// (it is taller than that), active, on a 1366×768 screen.
class InvoiceItemInAreaTest : public InvoiceItemOrderTest {
protected:
    InvoiceItemInAreaTest()
    {
        m_area.resize(testing_support::kScreenWidth, testing_support::kScreenHeight);
        m_area.show();
    }

    // A window of its own in the area, as the menu opens it afresh (a window a test closed is
    // opened again so).
    void reopen()
    {
        m_window = new invoicing::Form_FATURAMENTO;
        m_subWindow = m_area.addSubWindow(m_window);
        m_subWindow->resize(m_area.viewport()->size());
        m_subWindow->show();
        m_area.setActiveSubWindow(m_subWindow);
        QApplication::setActiveWindow(&m_area);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_area));
    }

    QMdiArea m_area;
    QMdiSubWindow* m_subWindow = nullptr;
};

} // namespace invoice_money
