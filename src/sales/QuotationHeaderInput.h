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

// Checks the boxes in the order the user meets the messages (validity, customer, discount,
// default term) and gives the header to save, or the message of the first refusal.
[[nodiscard]] std::variant<QuotationHeader, QString> readQuotationHeader(const QuotationHeaderBoxes& boxes);

} // namespace sales
