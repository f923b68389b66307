// The code combos of the item frame whose pick does more than name a row: the CELI shows its
// description as a tool tip, the tax regime refills the ICMS codes, the salesperson brings his
// commission.
#include "invoicing/ui/InvoiceItemFrame.h"

#include "common/LookupKinds.h"
#include "invoicing/ui/InvoiceFormControls.h"

#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesItems.h"
#include "common/LookupRoutinesPartners.h"
#include "common/RegisterChecks.h"
#include "common/ui/LookupCombo.h"
#include "common/ui/LookupCombosFiscal.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/LookupCombosPartners.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"

#include <functional>

namespace invoicing {

using namespace Qt::StringLiterals;

// Runs once the frame's controls exist, as the combos are dereferenced unchecked. The lists are
// filled before the handlers below are connected, so the filling reaches none of those handlers.
void InvoiceItemFrame::connectCodes()
{
    common::CARREGA_COMBO_CRT(*combo(u"cbo_CRT"_s));
    common::CARREGA_COMBO_CELI(*combo(u"cbo_CELI"_s));
    // No regime is picked yet, hence the 0; a pick in cbo_CRT refills this list with that regime's
    // identifier.
    common::CARREGA_COMBO_CST_ICMS(*combo(u"cbo_CST_ICMS"_s), 0);
    common::CARREGA_COMBO_UNIDADES(*combo(u"cbo_Unidade_item"_s));
    common::CARREGA_COMBO_CEST(*combo(u"cbo_CEST"_s));
    common::CARREGA_COMBO_MOTIVO_DESON_ICMS(*combo(u"cbo_motivo_deson"_s));
    common::CARREGA_COMBO_ENTIDADES(*combo(u"cbo_Vendedor_Comissao"_s), common::kRazaoSocial, common::kTodasEntidades);

    auto* celi = combo(u"cbo_CELI"_s);
    connect(celi, &platform::ComboBox::clicked, this, [this, celi] {
        // Emptied first, so a code that is not found shows no tip instead of the previous code's
        // description.
        celi->setToolTip(QString());
        const qint64 id = common::RETORNA_ID_CELI(m_db, celi->currentText());
        if (id > 0)
            celi->setToolTip(common::RETORNA_CELI(m_db, id, common::kCeliDescricao));
    });
    // Emptying the combo is not a pick, so the tip of the code just removed is dropped here.
    connect(celi, &platform::ComboBox::changed, this, [celi](const QString& text) {
        if (text.isEmpty())
            celi->setToolTip(QString());
    });
    // The ICMS codes follow the regime picked; the chosen code is not tested against it.
    auto* crt = combo(u"cbo_CRT"_s);
    connect(crt, &platform::ComboBox::clicked, this, [this, crt] {
        auto* cst = combo(u"cbo_CST_ICMS"_s);
        // Kept before the refill, which replaces the list the chosen code came from, and put back
        // afterwards even if the new list lacks it.
        const QString chosen = cst->currentText();
        common::CARREGA_COMBO_CST_ICMS(*cst, common::RETORNA_ID_CRT(m_db, crt->currentText()));
        // Putting the code back is the program's write, so the leaving handler must not take it
        // for the clerk's.
        m_writing = true;
        setControlText(cst, chosen);
        m_writing = false;
    });
    auto* salesperson = combo(u"cbo_Vendedor_Comissao"_s);
    connect(salesperson, &platform::ComboBox::clicked, this, [this, salesperson] {
        auto* commission = control(u"txt_comissao_item"_s);
        // A pick replaces a commission typed by hand; when the name gives no identifier the box
        // stays empty instead of keeping the last salesperson's rate.
        setControlText(commission, QString());
        const qint64 id = common::RETORNA_ID_ENTIDADE(m_db, salesperson->currentText(), common::kRazaoSocial);
        if (id > 0)
            setControlText(commission, platform::formatPlainNumber(common::RETORNA_COMISSAO_ENTIDADE(m_db, id)));
    });
    // Leaving either box goes through boxLeft to leftBox, which calls the handler that appends the
    // customer's order or its item.
    for (const QString& name : { u"txt_PedidoCliente"_s, u"txt_ItemPedidoCliente"_s })
        watchLeaving(control(name));
}

// CARREGA_NF_SAIDA_ITENS_EDITANDO's code combos: the texts of the stored identifiers (an
// identifier of 0 shows nothing).
void InvoiceItemFrame::showStoredCodes(const InvoiceItemRecord& item)
{
    // The lookup is passed as a function so that the database is asked only for an identifier
    // above 0. With ID_NCM_Sel 12 and ID_CEST_Sel 0, cbo_NCM gets the code of row 12 and cbo_CEST
    // an empty text, without a query for the second.
    const auto shown = [](qint64 id, const std::function<QString()>& lookup) { return id > 0 ? lookup() : QString(); };
    // All these lookups run while the array is built, before m_writing is set and before the first
    // combo is written. A lookup that throws therefore leaves the combos as they were and
    // m_writing not stuck at true.
    const std::pair<QString, QString> texts[] = {
        { u"cbo_Vendedor_Comissao"_s, shown(item.ID_Vendedor_Sel, [&] { return common::RETORNA_NOME_ENTIDADE(m_db, item.ID_Vendedor_Sel, common::kRazaoSocial); }) },
        { u"cbo_CRT"_s, shown(item.ID_CRT_Sel, [&] { return common::RETORNA_DESCRICAO_CRT(m_db, item.ID_CRT_Sel); }) },
        { u"cbo_CST_ICMS"_s, shown(item.ID_CST_ICMS_Sel, [&] { return common::RETORNA_CST_ICMS(m_db, item.ID_CST_ICMS_Sel); }) },
        { u"cbo_CST_IPI"_s, shown(item.ID_CST_IPI_Sel, [&] { return common::RETORNA_CST_IPI(m_db, item.ID_CST_IPI_Sel); }) },
        { u"cbo_CST_PIS"_s, shown(item.ID_CST_PIS_Sel, [&] { return common::RETORNA_CST_PIS(m_db, item.ID_CST_PIS_Sel); }) },
        { u"cbo_CST_COFINS"_s, shown(item.ID_CST_COFINS_Sel, [&] { return common::RETORNA_CST_COFINS(m_db, item.ID_CST_COFINS_Sel); }) },
        { u"cbo_OrigemMP"_s, shown(item.ID_Origem_Sel, [&] { return common::RETORNA_ORIGEM(m_db, item.ID_Origem_Sel); }) },
        { u"cbo_CFOP_Item"_s, shown(item.ID_CFOP_Sel, [&] { return common::RETORNA_CFOP(m_db, item.ID_CFOP_Sel); }) },
        { u"cbo_NCM"_s, shown(item.ID_NCM_Sel, [&] { return common::RETORNA_NCM(m_db, item.ID_NCM_Sel, common::kNcmCodigo); }) },
        { u"cbo_Unidade_item"_s, shown(item.ID_Unidade_Sel, [&] { return common::RETORNA_UNIDADE(m_db, item.ID_Unidade_Sel); }) },
        { u"cbo_DepositoEstoque"_s, shown(item.ID_Deposito_Sel, [&] { return common::RETORNA_NOME_DEPOSITO(m_db, item.ID_Deposito_Sel); }) },
        { u"cbo_motivo_deson"_s,
            shown(item.ID_Motivo_Deson_Sel, [&] { return common::RETORNA_MOTIVO_DESON_ICMS(m_db, item.ID_Motivo_Deson_Sel); }) },
        { u"cbo_CEST"_s, shown(item.ID_CEST_Sel, [&] { return common::RETORNA_CEST(m_db, item.ID_CEST_Sel, common::kCestCodigo); }) },
        { u"cbo_CELI"_s, shown(item.ID_CELI_Sel, [&] { return common::RETORNA_CELI(m_db, item.ID_CELI_Sel, common::kCeliCodigo); }) },
    };
    m_writing = true;
    // Empty texts are written as well, so no code of the item shown before stays in a combo the
    // stored item leaves blank.
    for (const auto& [name, value] : texts)
        setControlText(control(name), value);
    m_writing = false;
    // The tip is set here because it otherwise comes with the clerk's pick; unlike that one, it
    // carries the "CELI : " prefix.
    if (item.ID_CELI_Sel > 0)
        combo(u"cbo_CELI"_s)->setToolTip(u"CELI : "_s + common::RETORNA_CELI(m_db, item.ID_CELI_Sel, common::kCeliDescricao));
}

} // namespace invoicing
