#pragma once

#include "items/ItemSearchQuery.h"
#include "platform/widgets/ListRowSource.h"

#include <memory>

namespace items {

// The rows of the item search's list ("Código Item", "Descrição Ext.", "Código Ext.",
// "Finalidade"), read from the session's database a page at a time.
[[nodiscard]] std::unique_ptr<platform::ListRowSource> itemSearchRows(ItemSearch search);

} // namespace items
