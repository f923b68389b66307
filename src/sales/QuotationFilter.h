#pragma once

#include <QDate>

#include <optional>

namespace sales {

// The quotation list's filters: a customer (0 for all) and an opening-date range that
// applies only when both ends are dates.
struct QuotationFilter {
    qint64 idEntidade = 0;
    std::optional<QDate> dataInicial;
    std::optional<QDate> dataFinal;
};

} // namespace sales
