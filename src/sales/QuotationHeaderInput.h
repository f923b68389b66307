#pragma once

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

// A delivery term in whole days, 0 or more; an empty box is 0. Half days give no date, so
// "2,5" is refused like any other text.
[[nodiscard]] std::optional<qint64> parseDeliveryDays(QStringView text);

// The message refusing a delivery term that parseDeliveryDays does not take.
[[nodiscard]] QString deliveryDaysMessage();

// Checks the boxes in the order the user meets the messages (validity, customer, discount,
// default term) and gives the header to save, or the message of the first refusal.
[[nodiscard]] std::variant<QuotationHeader, QString> readQuotationHeader(const QuotationHeaderBoxes& boxes);

} // namespace sales
