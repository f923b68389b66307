#pragma once

#include "platform/text/Decimal.h"

namespace platform {
class Database;
}

// The totals of a supplier invoice (its TT_ columns), from its live lines and the freight and
// insurance stored in its header.
namespace purchasing {

// The running sums of the live lines and the header's freight and insurance.
struct ReceiptTotals {
    platform::Decimal produtos;
    platform::Decimal icms;
    platform::Decimal ipi;
    platform::Decimal desconto;
    platform::Decimal bcIcmsSt;
    platform::Decimal icmsSt;
    platform::Decimal produtosSemReceita; // subtotals of lines whose CFOP generates no revenue
    platform::Decimal frete;
    platform::Decimal seguro;

    [[nodiscard]] platform::Decimal bcIcms() const { return produtos - desconto; }
    [[nodiscard]] platform::Decimal valorNota() const { return produtos + ipi + icmsSt + frete + seguro - desconto; }
    [[nodiscard]] platform::Decimal valorFatura() const { return valorNota() - produtosSemReceita; }
};

// The sums of the invoice as they stand; a line without a live CFOP, or with one whose
// Gera_Receita is false, generates no revenue (a null Gera_Receita does).
[[nodiscard]] ReceiptTotals receiptTotals(platform::Database& db, qint64 idNotaFiscalEntrada);

// CALCULA_VALOR_TOTAL_NOTA_FISCAL_ENTRADA: writes the eleven TT_ columns of the invoice.
// Joins the caller's transaction; TT_OUTRAS and the withheld taxes are left as typed. A total
// that does not fit its column is a ReceiptRefusal naming the box that shows it, with nothing
// written.
void CALCULA_VALOR_TOTAL_NOTA_FISCAL_ENTRADA(platform::Database& db, qint64 idNotaFiscalEntrada);

} // namespace purchasing
