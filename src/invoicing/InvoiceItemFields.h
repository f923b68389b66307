#pragma once

#include <QString>

#include <vector>

namespace invoicing {

// A control of the invoice item editor: its object name and the caption a user reads, the
// NF-e field's plain Portuguese name.
struct InvoiceItemField {
    const char* name;
    const char* caption;
    int columns = 1; // a box of long texts takes more than one column
};

// The editor's controls grouped as the user fills them and as the NF-e groups its fields
// (product, quantities and prices, ICMS, ICMS-ST, IPI, PIS/COFINS, import).
struct InvoiceItemFieldGroup {
    const char* name;
    const char* title;
    int columns;
    std::vector<InvoiceItemField> fields;
};

[[nodiscard]] const std::vector<InvoiceItemFieldGroup>& invoiceItemFieldGroups();

// The caption of the control with that object name; empty for a control without one.
[[nodiscard]] QString invoiceItemCaption(const QString& name);

} // namespace invoicing
