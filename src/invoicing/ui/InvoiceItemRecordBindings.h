#pragma once

#include "invoicing/InvoiceItemRecord.h"

#include <vector>

namespace invoicing {

// A control of the item frame that shows and takes one text of the item, by objectName.
struct ItemRecordBinding {
    const char* objectName;
    QString InvoiceItemRecord::*member;
};

// Every text of the item, in the frame's order.
[[nodiscard]] const std::vector<ItemRecordBinding>& itemRecordBindings();

} // namespace invoicing
