// The code combos of the item frame whose pick does more than name a row: the CELI shows its
// description as a tool tip, the tax regime refills the ICMS codes, the salesperson brings his
// commission.
#include "invoicing/ui/InvoiceItemFrame.h"

#include "invoicing/ui/InvoiceFormControls.h"

#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesPartners.h"
#include "common/RegisterChecks.h"
#include "common/ui/LookupCombo.h"
#include "common/ui/LookupCombosFiscal.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/LookupCombosPartners.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"

namespace invoicing {

using namespace Qt::StringLiterals;

void InvoiceItemFrame::connectCodes()
{
    common::CARREGA_COMBO_CRT(*combo(u"cbo_CRT"_s));
    common::CARREGA_COMBO_CELI(*combo(u"cbo_CELI"_s));
    common::CARREGA_COMBO_CST_ICMS(*combo(u"cbo_CST_ICMS"_s), 0);
    common::CARREGA_COMBO_UNIDADES(*combo(u"cbo_Unidade_item"_s));
    common::CARREGA_COMBO_CEST(*combo(u"cbo_CEST"_s));
    common::CARREGA_COMBO_MOTIVO_DESON_ICMS(*combo(u"cbo_motivo_deson"_s));
    common::CARREGA_COMBO_ENTIDADES(*combo(u"cbo_Vendedor_Comissao"_s), 0, 0);

    auto* celi = combo(u"cbo_CELI"_s);
    connect(celi, &platform::ComboBox::clicked, this, [this, celi] {
        celi->setToolTip(QString());
        const qint64 id = common::RETORNA_ID_CELI(m_db, celi->currentText());
        if (id > 0)
            celi->setToolTip(common::RETORNA_CELI(m_db, id, 1));
    });
    connect(celi, &platform::ComboBox::changed, this, [celi](const QString& text) {
        if (text.isEmpty())
            celi->setToolTip(QString());
    });
    // The ICMS codes follow the regime picked; the chosen code is not tested against it.
    auto* crt = combo(u"cbo_CRT"_s);
    connect(crt, &platform::ComboBox::clicked, this, [this, crt] {
        auto* cst = combo(u"cbo_CST_ICMS"_s);
        const QString chosen = cst->currentText();
        common::CARREGA_COMBO_CST_ICMS(*cst, common::RETORNA_ID_CRT(m_db, crt->currentText()));
        m_writing = true;
        setControlText(cst, chosen);
        m_writing = false;
    });
    auto* salesperson = combo(u"cbo_Vendedor_Comissao"_s);
    connect(salesperson, &platform::ComboBox::clicked, this, [this, salesperson] {
        auto* commission = control(u"txt_comissao_item"_s);
        setControlText(commission, QString());
        const qint64 id = common::RETORNA_ID_ENTIDADE(m_db, salesperson->currentText(), 0);
        if (id > 0)
            setControlText(commission, platform::formatPlainNumber(common::RETORNA_COMISSAO_ENTIDADE(m_db, id)));
    });
    for (const QString& name : { u"txt_PedidoCliente"_s, u"txt_ItemPedidoCliente"_s })
        control(name)->installEventFilter(this);
}

} // namespace invoicing
