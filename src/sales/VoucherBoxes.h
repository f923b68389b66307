#pragma once

#include "sales/Vouchers.h"

#include <QString>

#include <optional>

namespace sales {

// The voucher window's boxes as typed, and what they make of them. Each read returns the
// message refusing the first box that is neither empty nor what it must hold, or the empty
// text when every box is good; nothing is read into the target then.
struct VoucherBoxes {
    // Header.
    QString numero;
    QString data;
    QString frete;
    // Line.
    QString quantidade;
    QString valorUnitario;
    QString valorTotal;

    // Number (a whole number, or empty for the voucher's key), date and freight.
    [[nodiscard]] QString readHeaderInto(VoucherHeader& header) const;
    // Quantity, unit price and subtotal; empty counts as 0. A typed subtotal is kept as typed.
    [[nodiscard]] QString readLineInto(VoucherLine& line) const;

    // CALCULA_SUB_TOTAL_FRETE: quantity x unit price to the cent, half away from zero, shown
    // "###,##0.00"; nothing when either box is empty or not a number (the box keeps its text).
    // With the database, a box whose number its column of VALES_ITENS cannot hold, or a
    // product beyond the subtotal's column, gives the refusal naming the box instead. Never
    // throws for what was typed.
    struct Subtotal {
        std::optional<QString> shown;
        QString refusal;
        friend bool operator==(const Subtotal&, const Subtotal&) = default;
    };
    [[nodiscard]] Subtotal CALCULA_SUB_TOTAL_FRETE(platform::Database* db = nullptr) const;
};

} // namespace sales
