#pragma once

#include "platform/text/Decimal.h"
#include "platform/widgets/ListRow.h"

#include <vector>

namespace finance {

struct CashFlowProjection;
struct DayBalance;
struct MovementRow;
struct TitleDue;

// The rows of the cash-flow window's lists, texts and colours as the window shows them.

// lstv_Fluxo_Caixa: the opening row, when a balance is stored before the period, then one row
// per day. Days without a view row show the literal "0.00".
[[nodiscard]] std::vector<platform::ListRow> projectionRows(const CashFlowProjection& projection);
// LstV_Movimentacao.
[[nodiscard]] std::vector<platform::ListRow> movementRows(const std::vector<MovementRow>& movements);
// LstV_CPagarReceber_Titulos; a day without titles gives one row of "-".
[[nodiscard]] std::vector<platform::ListRow> titleRows(const std::vector<TitleDue>& titles, const QDate& day);
// LstV_Saldos.
[[nodiscard]] std::vector<platform::ListRow> manualBalanceRows(const std::vector<DayBalance>& balances);

// An amount unformatted, as the lists show a balance and the panel one to edit: decimal
// comma, no grouping, no trailing zeros ("1000", "-80", "1234,5").
[[nodiscard]] QString plainAmountText(const platform::Decimal& amount);

// The text of a day row: "04/03/2024 - Segunda-Feira".
[[nodiscard]] QString dayRowText(const QDate& day);

} // namespace finance
