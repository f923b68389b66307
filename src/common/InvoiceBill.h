#pragma once

#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform {
class Database;
class RowReader;
}

// The bill of an outgoing invoice and its instalments as the NF-e carries them (the fatura and
// its duplicatas), and the one rule both the invoice and the NF-e text keep: the instalments add
// up to the bill's net value, else the file's reader refuses the file.
namespace common {

// The total the payment terms' instalments split: the total plus its surcharge ("% de Juros por
// Parcela", in per cent of the total), at cents.
[[nodiscard]] platform::Decimal totalWithSurcharge(const platform::Decimal& total, const platform::Decimal& surchargePercent);

// The returned IPI (TT_VALOR_IPI_DEVOL) an invoice stored before the program gave it up still
// holds in its stored total and bill: no item carries returned IPI, so the invoice is written
// and billed without it, as its box shows 0. The stored total (TT_VALOR_NOTA) holds it when it
// is what the header's parts add up to plus it; totals worked out since leave it out. 0 when
// none is held. The row holds storedTotalColumns().
[[nodiscard]] platform::Decimal returnedIpiHeld(const platform::RowReader& invoice);
// The invoice's total (vNF) and what it bills (TT_VALOR_FATURA), without the returned IPI held.
[[nodiscard]] platform::Decimal invoiceTotal(const platform::RowReader& invoice);
[[nodiscard]] platform::Decimal billedTotal(const platform::RowReader& invoice);
// The columns of NOTA_FISCAL_SAIDA the three above read.
[[nodiscard]] const QStringList& storedTotalColumns();

// Whether the invoice moves no money: an adjustment (finalidade 3), a return (4), or any invoice
// whose means of payment is "90 - Sem Pagamento" (a complement of tax alone, goods sent free). It
// bills nothing, its NF-e's payment is "90 - Sem Pagamento" of value 0 and its bookkeeping record
// says "Outros" of its payment, so the invoice, its NF-e and its EFD say the same. The row holds
// FINALIDADE_EMISSAO and MEIO_PAGAMENTO.
[[nodiscard]] bool movesNoMoney(const platform::RowReader& invoice);

// The bill: what the invoice bills (TT_VALOR_FATURA at cents, nothing when not above 0), the
// surcharge its payment terms add to it and its discount (TT_VALOR_DESCONTO at cents). The
// titles split the net value, so the bill carries the surcharge as the titles do.
struct InvoiceBill {
    platform::Decimal billed;
    platform::Decimal surcharge;
    platform::Decimal discount;

    // The bill of a billed total under terms of that surcharge.
    [[nodiscard]] static InvoiceBill of(const platform::Decimal& billed, const platform::Decimal& discount,
        const platform::Decimal& surchargePercent);
    // vLiq: the billed total with the surcharge.
    [[nodiscard]] platform::Decimal net() const { return billed + surcharge; }
    // vOrig: the net value before the discount.
    [[nodiscard]] platform::Decimal gross() const { return net() + discount; }
};

// One instalment of the bill: a live receivable title of the invoice (neither cancelled nor
// deleted), in the order the NF-e text numbers them (by due date, then key). A value is kept as
// stored; the bill counts it at cents, as the file writes it.
struct BillInstalment {
    QDate due;
    platform::Decimal value;
    bool handEdited = false; // changed by hand after the titles run (Alterado_NFe)
};
[[nodiscard]] std::vector<BillInstalment> billInstalments(platform::Database& db, qint64 idNotaFiscalSaida);

// Why instalments do not add up to the bill, as far as the stored rows tell it.
enum class BillMismatch {
    None,
    HandEdited,     // a title was changed by hand
    TermsSurcharge, // the titles add up to the total without the surcharge of the invoice's terms
    InvoiceChanged, // the items or the payment terms changed after the titles
};

// The instalments against the bill: the bill's net value (the record Y02 written only when it is
// above 0) and every instalment above 0 at cents (a record Y07 each).
struct TitlesAgainstBill {
    int instalments = 0;
    platform::Decimal instalmentsTotal;
    platform::Decimal netValue;
    BillMismatch mismatch = BillMismatch::None;

    [[nodiscard]] static TitlesAgainstBill of(const InvoiceBill& bill, const std::vector<BillInstalment>& titles);
    // No instalment, or instalments adding up to the net value.
    [[nodiscard]] bool addsUp() const { return mismatch == BillMismatch::None; }
    // "Soma do valor das parcelas (244,80) difere do Valor Líquido da Fatura (240,00)." and the
    // sentence naming the cause; empty when they add up.
    [[nodiscard]] QString disagreement() const;
    // What the clerk does about it, to follow "O arquivo TXT não foi gerado: " ("recrie os Títulos
    // da Nota Fiscal"); empty when they add up.
    [[nodiscard]] QString remedy() const;
};

// The invoice's bill, read with the surcharge of its payment terms (ID_FORMA_PGTO), from a row of
// NOTA_FISCAL_SAIDA holding storedTotalColumns(), TT_VALOR_DESCONTO and ID_FORMA_PGTO.
[[nodiscard]] InvoiceBill invoiceBill(platform::Database& db, const platform::RowReader& invoice);
// The company's invoice's bill against its live titles; nothing to add up when the company has
// no such invoice.
[[nodiscard]] TitlesAgainstBill titlesAgainstBill(platform::Database& db, qint64 company, qint64 idNotaFiscalSaida);

} // namespace common
