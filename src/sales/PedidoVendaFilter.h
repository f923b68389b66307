#pragma once

#include <QDate>

#include <optional>

namespace sales {

// What the order list is narrowed to. The period applies only when both ends are dates;
// either end missing lists every date, as the list screen's boxes have always worked.
struct PedidoVendaFilter {
    qint64 idEntidade = 0; // 0: every customer
    std::optional<QDate> dataInicial;
    std::optional<QDate> dataFinal;
};

// The first day of the period the list proposes on opening: the first of the month before
// `today`, so that January proposes December of the year before.
[[nodiscard]] inline QDate inicioPeriodoProposto(QDate today)
{
    const QDate previous = today.addMonths(-1);
    return QDate(previous.year(), previous.month(), 1);
}

} // namespace sales
