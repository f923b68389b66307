// The item entry's leaving handlers: each tax box, the NCM and the customer's order boxes run
// their steps when the clerk leaves them, and the entry's save runs them again for a box typed
// into and not left (platform::workOutBeforeSave). A tax box's steps run only when the box shows
// other than it did when the chain last worked it out: passing through a box, or leaving it as
// it was, works nothing out again.
#include "invoicing/ui/InvoiceItemFrame.h"

#include "platform/widgets/WorkedOut.h"

namespace invoicing {

using namespace Qt::StringLiterals;

void InvoiceItemFrame::watchLeaving(QWidget* box)
{
    // A box watched once (the NCM is a tax box as well): its steps run once per leaving.
    if (box->findChild<platform::WorkedOut*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    const QString name = box->objectName();
    auto* left = new platform::WorkedOut(box, platform::WorkedOut::StaleOn::Typing, [this, name] {
        boxLeft(name);
        return true;
    });
    left->watch(box);
}

void InvoiceItemFrame::boxLeft(const QString& name)
{
    if (!isOpen())
        return;
    if (name == u"cbo_NCM"_s)
        cbo_NCM_LostFocus();
    // The program's own writes start no run of their own.
    if (m_writing)
        return;
    leftBox(name);
    const QString shown = text(name);
    if (const auto worked = m_workedOut.constFind(name); worked != m_workedOut.cend() && *worked == shown)
        return;
    runTaxSteps(InvoiceItemTaxRules::stepsOnLeaving(name, taxBoxes()), name);
    // The change the clerk made here is worked out, whatever the steps wrote elsewhere.
    m_workedOut.insert(name, text(name));
}

} // namespace invoicing
