// The product and warehouse choices of the item frame.
#include "invoicing/ui/InvoiceItemFrame.h"

#include "common/LookupKinds.h"
#include "invoicing/ui/InvoiceFormControls.h"

#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesItems.h"
#include "common/NumberCells.h"
#include "common/SearchCallbackProtocol.h"
#include "common/StockPosting.h"
#include "common/ui/LookupCombosFiscal.h"
#include "common/ui/LookupCombosItems.h"
#include "items/ui/ItemWindows.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/DialogService.h"

#include <QLabel>
#include <QPushButton>

namespace invoicing {

using namespace Qt::StringLiterals;

namespace {

const QString kStockCaption = u"Estoque / Depósito: "_s;

} // namespace

// Looks the combo up afresh by objectName. findChild gives null when no child of that type has the
// name, and the callers here use the result at once, so these names must match the ones the frame
// gives its controls.
platform::ComboBox* InvoiceItemFrame::combo(const QString& name) const
{
    return findChild<platform::ComboBox*>(name);
}

void InvoiceItemFrame::connectProduct()
{
    common::CARREGA_COMBO_ITENS(*combo(u"cbo_Produtos"_s), common::kDescricaoExterna, common::kSemFinalidade);
    common::CARREGA_COMBO_ITENS(*combo(u"cbo_Produtos_Codigo"_s), common::kCodigoExterno, common::kSemFinalidade);
    common::CARREGA_COMBO_DEPOSITOS(*combo(u"cbo_DepositoEstoque"_s));
    common::CARREGA_COMBO_CFOP(*combo(u"cbo_CFOP_Item"_s));
    common::CARREGA_COMBO_ORIGEM(*combo(u"cbo_OrigemMP"_s));
    common::CARREGA_COMBO_CST_IPI(*combo(u"cbo_CST_IPI"_s));
    common::CARREGA_COMBO_CST_PIS(*combo(u"cbo_CST_PIS"_s));
    common::CARREGA_COMBO_CST_COFINS(*combo(u"cbo_CST_COFINS"_s));
    // Both product boxes end in pickProduct. One lists descriptions and the other codes, so each
    // passes its own kind to say how its text is to be looked up.
    connect(combo(u"cbo_Produtos"_s), &platform::ComboBox::clicked, this, [this] { pickProduct(u"cbo_Produtos"_s, 3); });
    connect(combo(u"cbo_Produtos_Codigo"_s), &platform::ComboBox::clicked, this, [this] { pickProduct(u"cbo_Produtos_Codigo"_s, 1); });
    connect(combo(u"cbo_DepositoEstoque"_s), &platform::ComboBox::clicked, this, [this] {
        ID_Deposito_Sel = common::RETORNA_ID_DEPOSITO(m_db, combo(u"cbo_DepositoEstoque"_s)->currentText());
        showStock();
    });
    // Emptying the box drops the chosen warehouse to id 0, which showStock reads as "none chosen".
    // Any other text leaves the id alone, as the click handler above is what looks it up.
    connect(combo(u"cbo_DepositoEstoque"_s), &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            ID_Deposito_Sel = 0;
        showStock();
    });
    connect(findChild<QPushButton*>(u"cmd_load_item_pesquisa"_s), &QPushButton::clicked, this,
        [this] { items::openItemSearch(u"Form_FATURAMENTO"_s, this); });
    // Registered under the same name openItemSearch is given above, so the two must be changed
    // together. The id received takes the same path as a product picked from a combo.
    common::searchProtocol(common::SearchKind::Item)
        .registerReceiver(u"Form_FATURAMENTO"_s, this, [this](qint64 id) { RECEBE_ID_PESQUISA_ITEM(id); });
    watchLeaving(combo(u"cbo_NCM"_s));
}

void InvoiceItemFrame::pickProduct(const QString& comboName, int kind)
{
    ID_Item_Sel = common::RETORNA_ID_ITEM(m_db, combo(comboName)->currentText(), kind);
    CARREGA_DADOS_PRODUTO();
}

void InvoiceItemFrame::RECEBE_ID_PESQUISA_ITEM(qint64 idItem)
{
    ID_Item_Sel = idItem;
    CARREGA_DADOS_PRODUTO();
}

// Fills the frame from the product in ID_Item_Sel, which pickProduct or RECEBE_ID_PESQUISA_ITEM
// must set first. With id 0, or a row that is missing or marked EXCLUIDO, the boxes stay as they
// were.
void InvoiceItemFrame::CARREGA_DADOS_PRODUTO()
{
    if (ID_Item_Sel == 0)
        return;
    const auto row = m_db.selectOne(u"SELECT * FROM ITEM WHERE ID_ITEM = ? AND EXCLUIDO = ?"_s, { ID_Item_Sel, false });
    if (!row)
        return;
    // Marks the changes below as written by code and not typed, as showRecord does. It is raised
    // after the early returns, so neither of them can leave it set.
    m_writing = true;
    // A null id is read as 0, and 0 skips the lookup: a product with no ID_NCM empties cbo_NCM, so
    // the code of the product chosen before does not linger.
    const qint64 idNcm = row->isNull(u"ID_NCM"_s) ? 0 : row->int64(u"ID_NCM"_s);
    const qint64 idUnidade = row->isNull(u"ID_Unidade"_s) ? 0 : row->int64(u"ID_Unidade"_s);
    setControlText(combo(u"cbo_NCM"_s), idNcm > 0 ? common::RETORNA_NCM(m_db, idNcm, common::kNcmCodigo) : QString());
    setControlText(combo(u"cbo_Unidade_item"_s), idUnidade > 0 ? common::RETORNA_UNIDADE(m_db, idUnidade) : QString());
    // A rate the item's CFOP imposes stays; otherwise the product's replaces what was typed.
    const auto rate = [&](const char* column) {
        return common::plainNumberOrEmpty(*row, QString::fromLatin1(column));
    };
    if (!m_cfop.Impor_ICMS_CFOP)
        setControlText(control(u"txt_ICMS"_s), rate("ALIQ_ICMS"));
    if (!m_cfop.Impor_IPI_CFOP)
        setControlText(control(u"txt_IPI"_s), rate("ALIQ_IPI"));
    // Both boxes are rewritten from the one row, so a product picked by code also gets its
    // description, and the other way round.
    setControlText(combo(u"cbo_Produtos"_s), row->text(u"DESCRI_EXT_ITEM"_s));
    setControlText(combo(u"cbo_Produtos_Codigo"_s), row->text(u"COD_EXT_ITEM"_s));
    findChild<QLabel*>(u"lbl_ID_Item"_s)->setText(u"/ ID Item: "_s + QString::number(ID_Item_Sel));
    m_writing = false;
    // A new product keeps the warehouse already chosen, so the balance shown is for that pair.
    showStock();
}

void InvoiceItemFrame::showStock()
{
    auto* label = findChild<QLabel*>(u"lbl_Quant_Estoque"_s);
    // With no product there is no balance to ask for, and the label keeps its text.
    if (ID_Item_Sel <= 0)
        return;
    // No warehouse chosen: the balance of "Principal"; no balance row reads 0.
    label->setText(kStockCaption + platform::formatPlainNumber(common::RETORNA_SALDO_ESTOQUE_ITEM(m_db, ID_Item_Sel, ID_Deposito_Sel)));
}

// Only warns: the text stays and nothing is blocked. It makes the same lookup as record(), so a
// code not found here would also give the saved item an ID_NCM_Sel of 0.
void InvoiceItemFrame::cbo_NCM_LostFocus()
{
    if (common::RETORNA_ID_NCM(m_db, combo(u"cbo_NCM"_s)->currentText(), common::kNcmCodigo) == 0)
        platform::tell(u"NCM Não encontrado. Verifique."_s, u"ATENÇÃO"_s, platform::MessageIcon::Exclamation);
}

} // namespace invoicing
