#pragma once

#include "finance/Settlements.h"
#include "finance/TitleList.h"
#include "platform/widgets/ListModel.h"
#include "platform/widgets/ListRowSource.h"

#include <memory>

namespace finance {

// The rows of lstv_Financeiro for a filter, read from the session's database a page at a time:
// the hidden key, "(-)"/"(+)", partner, due date, NF-e, title, posting date, the seven
// amounts "###,##0.00", cost centre and bank.
[[nodiscard]] std::unique_ptr<platform::ListRowSource> titleListRows(TitleListFilter filter);

// The value and balance a listed row shows, as this list kept them when it read the row; zero
// for a row it did not fill.
[[nodiscard]] TitleShown titleShownIn(const platform::ListModel& list, int row);

} // namespace finance
