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

// The columns of a row that show the title's value and its balance.
inline constexpr int kTitleListValorColumn = 8;
inline constexpr int kTitleListSaldoColumn = 10;

// The value and balance a listed row shows, read back from the amounts this list writes at two
// places (exact: a title's amounts have no more); zero for a cell that is not an amount.
[[nodiscard]] TitleShown titleShownIn(const platform::ListModel& list, int row);

} // namespace finance
