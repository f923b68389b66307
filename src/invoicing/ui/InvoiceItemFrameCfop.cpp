// The item frame's CFOP defaults and the evaluation of the ICMS-ST situation.
#include "invoicing/ui/InvoiceItemFrame.h"

#include "invoicing/InvoiceItemCfopDefaults.h"
#include "invoicing/InvoiceItemIcmsSituation.h"
#include "invoicing/InvoiceItemStDatabaseLookups.h"
#include "invoicing/ui/InvoiceFormControls.h"

#include "common/ui/LookupCombo.h"
#include "platform/widgets/BgrColour.h"
#include "platform/widgets/DialogService.h"

#include <QPushButton>

namespace invoicing {

using namespace Qt::StringLiterals;

namespace {

// Colours are held blue-green-red, as paint hands them to colourFromBgr: 0xC0FFFF is blue C0,
// green FF, red FF, a pale yellow, and 0xC0FFC0 is a pale green. Written as red-green-blue, the
// yellow would come out pale cyan.
constexpr qint64 kNormalColour = 0xFBF7EE;
constexpr qint64 kImposedColour = 0xC0FFFF;
constexpr qint64 kEvaluatedColour = 0xC0FFC0;

// Information leaves the switch for the last return, so a value that matches no case also gets the
// information icon.
platform::MessageIcon iconOf(InvoiceItemMessage::Icon icon)
{
    switch (icon) {
    case InvoiceItemMessage::Icon::Warning:
        return platform::MessageIcon::Exclamation;
    case InvoiceItemMessage::Icon::Error:
        return platform::MessageIcon::Critical;
    case InvoiceItemMessage::Icon::Information:
        break;
    }
    return platform::MessageIcon::Information;
}

} // namespace

void InvoiceItemFrame::connectCfop()
{
    auto* cfop = combo(u"cbo_CFOP_Item"_s);
    // The pick hands over no identifier. Without the m_writing test, a CFOP written by the program
    // would run the whole chain as if the clerk had picked it.
    connect(cfop, &platform::ComboBox::clicked, this, [this] {
        if (!m_writing)
            cbo_CFOP_Item_Click(std::nullopt);
    });
    connect(cfop, &platform::ComboBox::changed, this, [this] {
        if (m_writing)
            return;
        // A change of the text only adjusts the codes and boxes: no tax rules object is made here,
        // so the chain waits for the pick.
        auto boxes = taxBoxes();
        InvoiceItemCfopDefaults::cbo_CFOP_Item_Change(m_cfop, boxes);
        applyCfop(boxes);
    });
    connect(findChild<QPushButton*>(u"cmd_Avaliar_ICMS"_s), &QPushButton::clicked, this, &InvoiceItemFrame::cmd_Avaliar_ICMS_Click);
}

void InvoiceItemFrame::cbo_CFOP_Item_Click(std::optional<qint64> idCfop)
{
    // The routine works on a copy of the boxes and on m_cfop; the screen follows only in
    // applyCfop.
    auto boxes = taxBoxes();
    InvoiceItemTaxRules rules(*m_lookups);
    InvoiceItemCfopDefaults::cbo_CFOP_Item_Click(m_db, common::lookupCompany(), m_cfop, boxes, rules, idCfop);
    applyCfop(boxes);
    // The pick ran the whole chain over the item's boxes.
    markItemWorkedOut();
    // Shown last, when the boxes are written and marked as worked out.
    showNotices(rules.takeNotices());
}

void InvoiceItemFrame::ADICIONANDO_CFOP_PADRAO_PELO_MODELO()
{
    auto boxes = taxBoxes();
    InvoiceItemTaxRules rules(*m_lookups);
    InvoiceItemCfopDefaults::ADICIONANDO_CFOP_PADRAO_PELO_MODELO(m_db, common::lookupCompany(), ID_NF_Saida, m_cfop, boxes, rules);
    applyCfop(boxes);
    showNotices(rules.takeNotices());
}

// Shows the outcome of a CFOP routine: tax boxes first, then codes, colours and messages.
// m_writing ends as false whatever it was before, so a caller must not count on its own true
// surviving this call.
void InvoiceItemFrame::applyCfop(const InvoiceItemTaxBoxes& boxes)
{
    showTaxBoxes(boxes);
    m_writing = true;
    const std::pair<QString, QString> codes[] = { { u"cbo_OrigemMP"_s, m_cfop.cbo_OrigemMP }, { u"cbo_CST_ICMS"_s, m_cfop.cbo_CST_ICMS },
        { u"cbo_CST_IPI"_s, m_cfop.cbo_CST_IPI }, { u"cbo_CST_PIS"_s, m_cfop.cbo_CST_PIS }, { u"cbo_CST_COFINS"_s, m_cfop.cbo_CST_COFINS },
        { u"cbo_CELI"_s, m_cfop.cbo_CELI } };
    // An empty code in m_cfop empties a combo that still shows one; a combo already showing the
    // right code is not written.
    for (const auto& [name, value] : codes)
        if (text(name) != value)
            setControlText(control(name), value);
    m_writing = false;
    // Boxes without an entry in the map keep the background they have.
    for (auto it = m_cfop.colours.cbegin(); it != m_cfop.colours.cend(); ++it)
        paint(it.key(), it.value() == RateBoxColour::Imposed ? kImposedColour : kNormalColour);
    showMessages(m_cfop.messages);
    // m_cfop outlives this call, so messages left in it would be shown again at the next change of
    // the CFOP.
    m_cfop.messages.clear();
}

void InvoiceItemFrame::cmd_Avaliar_ICMS_Click()
{
    auto boxes = taxBoxes();
    const auto outcome = InvoiceItemIcmsSituation::DESCOBRIR_ALIQUOTAS_ICMS_SITUACOES(m_db, *m_lookups, boxes, text(u"cbo_OrigemMP"_s));
    showTaxBoxes(boxes);
    // The reset must come before the painting, or it would wipe the colours of this evaluation.
    if (outcome.coloursReset)
        LIMPAR_COR_ALIQUOTAS_ICMS_SITUACOES();
    for (const QString& name : outcome.painted)
        paint(name, kEvaluatedColour);
    showMessages(outcome.messages);
}

// Paints the normal colour whatever is there, so an imposed rate's colour on one of these boxes
// goes too.
void InvoiceItemFrame::LIMPAR_COR_ALIQUOTAS_ICMS_SITUACOES()
{
    for (const QString& name : InvoiceItemIcmsSituation::LIMPAR_COR_ALIQUOTAS_ICMS_SITUACOES())
        paint(name, kNormalColour);
}

void InvoiceItemFrame::paint(const QString& name, qint64 bgr)
{
    // A name without a control is passed over, so the rules may name boxes the frame lacks.
    auto* box = control(name);
    if (box == nullptr)
        return;
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, platform::colourFromBgr(bgr));
    box->setPalette(palette);
}

QColor InvoiceItemFrame::background(const QString& name) const
{
    const auto* box = control(name);
    // An unknown name gives an invalid QColor, which a caller can tell by isValid().
    return box ? box->palette().color(QPalette::Base) : QColor();
}

void InvoiceItemFrame::showMessages(const std::vector<InvoiceItemMessage>& messages)
{
    for (const auto& message : messages)
        platform::dialogs().message({ .text = message.text, .title = message.title, .icon = iconOf(message.icon) });
}

void InvoiceItemFrame::showNotices(const QStringList& notices)
{
    for (const QString& notice : notices)
        platform::tell(notice, u"ATENÇÃO"_s, platform::MessageIcon::Exclamation);
}

} // namespace invoicing
