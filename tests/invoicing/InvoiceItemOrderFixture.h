#pragma once

#include "InvoiceItemWindowFixture.h"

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
        qint64 cfop = db().scalar(u"SELECT MIN(ID_CFOP) FROM CFOP WHERE CFOP = ?"_s, { u"5102"_s }).toLongLong();
        if (cfop == 0)
            cfop = db().insert(u"CFOP"_s, u"ID_CFOP"_s, { { u"CFOP"_s, u"5102"_s }, { u"Gera_Receita"_s, true } });
        const qint64 model = db().insert(u"NOTA_FISCAL_SAIDA_MODELOS"_s, u"ID_MODELO_NFe"_s,
            { { u"ID_EMPRESA"_s, InvoiceMoneyData::kCompany }, { u"Nome_Modelo"_s, u"Venda"_s }, { u"ID_CFOP_PADRAO"_s, cfop },
                { u"EXCLUIDO"_s, false } });
        db().execute(u"UPDATE NOTA_FISCAL_SAIDA SET ID_MODELO_NFe = ? WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { model, m_invoice });
    }

    platform::ComboBox* combo(const QString& name) { return testing_support::find<platform::ComboBox>(window(), name); }

    // The codes the item needs to be stored, typed in (the product of the fixture has none).
    void typeTheCodes()
    {
        using namespace Qt::StringLiterals;
        for (const QString& name : { u"cbo_NCM"_s, u"cbo_CRT"_s, u"cbo_OrigemMP"_s, u"cbo_CST_ICMS"_s, u"cbo_CST_IPI"_s, u"cbo_CELI"_s,
                 u"cbo_CST_PIS"_s, u"cbo_CST_COFINS"_s })
            typeInCombo(name, u"X"_s);
    }

    qint64 m_order = 0;
    qint64 m_line = 0;
    qint64 m_warehouse = 0;
};

} // namespace invoice_money
