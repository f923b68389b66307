#pragma once

#include <QtGlobal>

namespace invoicing {

// What the other invoicing windows ask of the invoice window (Form_FATURAMENTO), which they
// reach through the window registry by its name.
class InvoiceWindowHandle {
public:
    virtual ~InvoiceWindowHandle() = default;

    // Shows the company's invoice of that key, also when it is not among the invoices the
    // window browses, with its browse buttons ("PRÓXIMA", "ANTERIOR") disabled, and brings the
    // window to the front. The caller has checked that the invoice is the company's.
    virtual void showInvoiceFromList(qint64 id) = 0;
    // Starts a new, unsaved invoice with the next number, as the window's "ADICIONAR" does
    // (which refuses while no company is logged), with the browse buttons disabled.
    virtual void startNewInvoice() = 0;
};

} // namespace invoicing
