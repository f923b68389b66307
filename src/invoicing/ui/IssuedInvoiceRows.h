#pragma once

#include "invoicing/IssuedInvoices.h"
#include "platform/widgets/ListRowSource.h"

#include <memory>

namespace invoicing {

// The rows of the issued-invoices list, read a page at a time: the first screenful at once,
// the rest as the list shows them. A click on a column header reads them all and the list
// sorts them itself, as it sorts a list filled at once. Invoices stored after the listing began
// wait for the next listing, so that the pages read later join up with those shown.
[[nodiscard]] std::unique_ptr<platform::ListRowSource> issuedInvoiceRows(IssuedInvoiceQuery query);

// The invoice number as the list shows it: digits, or nothing when the invoice has none.
[[nodiscard]] QString issuedNumberText(const QVariant& number);

} // namespace invoicing
