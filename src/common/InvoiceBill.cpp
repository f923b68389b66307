/*
 * Works out what an invoice bills and checks whether its receivable titles add up to it.
 * titlesAgainstBill is the full path: it reads the invoice header, derives the bill from the
 * billed total, discount and payment terms, loads the live titles and compares the two sums. The
 * outcome holds both sums and a cause, from which disagreement() and remedy() build the user's
 * messages. Amounts are brought to cents before they are compared, since the comparisons are
 * exact.
 */
#include "common/InvoiceBill.h"

#include "common/ExactPercent.h"
#include "platform/data/Database.h"
#include "platform/text/NumberFormat.h"

namespace common {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

// A NULL amount counts as zero, so it can be summed like the others.
Decimal amountOf(const platform::RowReader& row, const QString& column)
{
    return row.isNull(column) ? Decimal() : row.decimal(column);
}

// At cents, nothing when not above 0.
Decimal centsAboveZero(const Decimal& value)
{
    // Rounds before testing, so 0.004 becomes 0.00 and counts as nothing.
    const Decimal cents = value.rounded(2);
    return cents > Decimal() ? cents : Decimal();
}

// The parts of the invoice's total as the header stores them, each at cents.
Decimal totalOfParts(const platform::RowReader& invoice)
{
    // TT_VALOR_IPI_DEVOL is deliberately not among the parts: returnedIpiHeld detects it as the
    // gap between the stored total and this sum.
    Decimal parts;
    for (const char* column : { "TT_VALOR_PRODUTOS", "TT_VALOR_IPI", "TT_VALOR_FRETE", "TT_VALOR_SEGURO", "TT_OUTRAS", "TT_VALOR_ICMS_ST" })
        parts += amountOf(invoice, QString::fromLatin1(column)).rounded(2);
    for (const char* column : { "TT_VALOR_DESCONTO", "TT_VALOR_ICMS_Deson" })
        parts -= amountOf(invoice, QString::fromLatin1(column)).rounded(2);
    return parts;
}

} // namespace

// Holds the columns that invoiceTotal, billedTotal and invoiceBill read for amounts. A query
// feeding those functions must select them, and an amount column newly read there belongs here
// too.
const QStringList& storedTotalColumns()
{
    static const QStringList columns { u"TT_VALOR_NOTA"_s, u"TT_VALOR_FATURA"_s, u"TT_VALOR_IPI_DEVOL"_s, u"TT_VALOR_PRODUTOS"_s,
        u"TT_VALOR_IPI"_s, u"TT_VALOR_FRETE"_s, u"TT_VALOR_SEGURO"_s, u"TT_OUTRAS"_s, u"TT_VALOR_ICMS_ST"_s, u"TT_VALOR_DESCONTO"_s,
        u"TT_VALOR_ICMS_Deson"_s };
    return columns;
}

Decimal returnedIpiHeld(const platform::RowReader& invoice)
{
    const Decimal returned = amountOf(invoice, u"TT_VALOR_IPI_DEVOL"_s).rounded(2);
    if (returned.isZero())
        return {};
    const Decimal total = amountOf(invoice, u"TT_VALOR_NOTA"_s).rounded(2);
    // The returned IPI is reported only when the stored total includes it. With parts of 100.00
    // and 10.00 returned, a total of 110.00 gives 10.00, while a total of 100.00 gives 0 because
    // 90.00 differs from the parts.
    return total - returned == totalOfParts(invoice) ? returned : Decimal();
}

Decimal invoiceTotal(const platform::RowReader& invoice)
{
    return amountOf(invoice, u"TT_VALOR_NOTA"_s) - returnedIpiHeld(invoice);
}

Decimal billedTotal(const platform::RowReader& invoice)
{
    // An invoice that bills nothing (a return, an adjustment, without payment) billed no
    // returned IPI either.
    const Decimal billed = amountOf(invoice, u"TT_VALOR_FATURA"_s);
    // Without this test, a billed total of 0 with 10.00 of returned IPI held in the invoice total
    // would become -10.00.
    return billed > Decimal() ? billed - returnedIpiHeld(invoice) : billed;
}

bool movesNoMoney(const platform::RowReader& invoice)
{
    // Only the leading code is compared, so text following it in the column does not matter.
    const QString purpose = invoice.text(u"FINALIDADE_EMISSAO"_s).left(1);
    return purpose == u"3"_s || purpose == u"4"_s || invoice.text(u"MEIO_PAGAMENTO"_s).left(2) == u"90"_s;
}

Decimal totalWithSurcharge(const Decimal& total, const Decimal& surchargePercent)
{
    // Rounded once, after the addition: 33.33 at 1 % is 33.6633 and gives 33.66.
    return (total + exactPercentOf(surchargePercent, total)).rounded(2);
}

InvoiceBill InvoiceBill::of(const Decimal& billed, const Decimal& discount, const Decimal& surchargePercent)
{
    InvoiceBill bill;
    bill.billed = centsAboveZero(billed);
    // Taken as a difference of two amounts at cents, so billed plus surcharge gives exactly the
    // rounded total: 33.66 - 33.33 = 0.33.
    bill.surcharge = totalWithSurcharge(bill.billed, surchargePercent) - bill.billed;
    bill.discount = centsAboveZero(discount);
    return bill;
}

std::vector<BillInstalment> billInstalments(platform::Database& db, qint64 idNotaFiscalSaida)
{
    std::vector<BillInstalment> titles;
    // Cancelled and deleted titles are left out. The id settles the order of titles due on the
    // same day.
    platform::Query q = db.select(u"SELECT Data_Vencimento, Valor_Final, Alterado_NFe FROM C_PAGAR_RECEBER WHERE ID_NOTA_FISCAL_SAIDA = ? "
                                  u"AND CANCELADA = ? AND EXCLUIDO = ? ORDER BY Data_Vencimento, ID_C_PAGAR_RECEBER"_s,
        { idNotaFiscalSaida, false, false });
    while (q.next())
        titles.push_back({ q.isNull(u"Data_Vencimento"_s) ? QDate() : q.date(u"Data_Vencimento"_s), amountOf(q, u"Valor_Final"_s),
            !q.isNull(u"Alterado_NFe"_s) && q.flag(u"Alterado_NFe"_s) });
    return titles;
}

TitlesAgainstBill TitlesAgainstBill::of(const InvoiceBill& bill, const std::vector<BillInstalment>& titles)
{
    TitlesAgainstBill against;
    against.netValue = bill.net();
    bool handEdited = false;
    for (const BillInstalment& title : titles) {
        const Decimal value = title.value.rounded(2);
        // A title at zero or below is not counted as an instalment, but its hand-edited mark below
        // still is.
        if (value > Decimal()) {
            ++against.instalments;
            against.instalmentsTotal += value;
        }
        handEdited = handEdited || title.handEdited;
    }
    // The order of these tests decides the cause. Having no counted instalments is no mismatch,
    // and a hand edit takes precedence over the other causes. Titles adding up to 100.00 on a bill
    // of 100.00 plus a 2.50 surcharge, none edited by hand, point to the surcharge when the net
    // value differs.
    if (against.instalments == 0 || against.instalmentsTotal == against.netValue)
        against.mismatch = BillMismatch::None;
    else if (handEdited)
        against.mismatch = BillMismatch::HandEdited;
    else if (bill.surcharge > Decimal() && against.instalmentsTotal == bill.billed)
        against.mismatch = BillMismatch::TermsSurcharge;
    else
        against.mismatch = BillMismatch::InvoiceChanged;
    return against;
}

QString TitlesAgainstBill::disagreement() const
{
    if (addsUp())
        return {};
    const QString sums = u"Soma do valor das parcelas (%1) difere do Valor Líquido da Fatura (%2)."_s.arg(
        platform::formatNumber(instalmentsTotal, u"###,##0.00"_s), platform::formatNumber(netValue, u"###,##0.00"_s));
    switch (mismatch) {
    case BillMismatch::HandEdited:
        return sums + u" Os Títulos foram alterados manualmente."_s;
    case BillMismatch::TermsSurcharge:
        return sums + u" Os Títulos não levam o % de Juros por Parcela da Forma de Pagamento da Nota Fiscal."_s;
    case BillMismatch::InvoiceChanged:
    case BillMismatch::None:
        break;
    }
    return sums + u" Os itens ou a Forma de Pagamento da Nota Fiscal foram alterados depois de gerados os Títulos."_s;
}

QString TitlesAgainstBill::remedy() const
{
    if (addsUp())
        return {};
    // Only a hand edit offers correcting the titles as an alternative; the other causes ask for
    // them to be recreated.
    return mismatch == BillMismatch::HandEdited ? u"corrija o valor dos Títulos ou recrie os Títulos da Nota Fiscal"_s
                                                : u"recrie os Títulos da Nota Fiscal"_s;
}

InvoiceBill invoiceBill(platform::Database& db, const platform::RowReader& invoice)
{
    Decimal surchargePercent;
    // NULL or non-positive payment terms skip the query, and terms not found or without a Taxa
    // also leave the surcharge at 0 %.
    if (const qint64 terms = invoice.isNull(u"ID_FORMA_PGTO"_s) ? 0 : invoice.int64(u"ID_FORMA_PGTO"_s); terms > 0) {
        const auto row = db.selectOne(u"SELECT Taxa FROM FORMA_PGTO WHERE ID_FORMA_PGTO = ?"_s, { terms });
        if (row)
            surchargePercent = amountOf(*row, u"Taxa"_s);
    }
    return InvoiceBill::of(billedTotal(invoice), amountOf(invoice, u"TT_VALOR_DESCONTO"_s), surchargePercent);
}

TitlesAgainstBill titlesAgainstBill(platform::Database& db, qint64 company, qint64 idNotaFiscalSaida)
{
    // ID_FORMA_PGTO is added because invoiceBill reads it besides the amounts. Filtering by
    // company means another company's invoice id gives the default result, as an unknown id does.
    const auto invoice = db.selectOne(u"SELECT "_s + storedTotalColumns().join(u", "_s)
            + u", ID_FORMA_PGTO FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ? AND ID_EMPRESA = ?"_s,
        { idNotaFiscalSaida, company });
    if (!invoice)
        return {};
    return TitlesAgainstBill::of(invoiceBill(db, *invoice), billInstalments(db, idNotaFiscalSaida));
}

} // namespace common
