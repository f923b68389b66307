#pragma once

#include "platform/data/TypedValue.h"
#include "sales/QuotationHeader.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <variant>

namespace sales {

// The header boxes as typed, with the identifiers the window keeps beside its combos.
struct QuotationHeaderBoxes {
    QuotationHeaderFields fields;
    QString prazo;
    QString descontoGeral;
    QString prazoEntregaPadrao;
    bool prazoDiasUteisPadrao = true;
};

// Checks the boxes in the order the user meets the messages (validity, customer, discount,
// default term) and gives the header to save, or the message of the first refusal. The
// discount is read against its column (ORCAMENTO.Desconto_Geral): an empty box is 0, a value
// the column cannot keep exactly is refused naming "Desconto %".
[[nodiscard]] std::variant<QuotationHeader, QString> readQuotationHeader(
    const QuotationHeaderBoxes& boxes, const platform::BoxColumn& descontoColumn);
// The same with the column as the database declares it.
[[nodiscard]] std::variant<QuotationHeader, QString> readQuotationHeader(platform::Database& db, const QuotationHeaderBoxes& boxes);

} // namespace sales
