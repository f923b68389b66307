#pragma once

#include <QDate>

#include <optional>
#include <utility>

namespace sales {

// The quotation list's filters: a customer (0 for all) and an opening-date range that
// applies only when both ends are dates.
struct QuotationFilter {
    qint64 idEntidade = 0;
    std::optional<QDate> dataInicial;
    std::optional<QDate> dataFinal;
};

} // namespace sales

namespace sales {

// The list's proposed period on the server's date: the first day of the previous month to
// the last day of the current one.
[[nodiscard]] std::pair<QDate, QDate> quotationListPeriod(const QDate& today);

} // namespace sales
