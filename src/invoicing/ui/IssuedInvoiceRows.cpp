#include "invoicing/ui/IssuedInvoiceRows.h"

#include "common/DocumentChecks.h"
#include "common/ui/SessionSearchRows.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

namespace invoicing {

namespace {

platform::ListRow listRowOf(const IssuedInvoice& invoice)
{
    return platform::ListRow::of(invoice.id,
        {QString::number(invoice.id), QString::number(invoice.idEmpresa), issuedNumberText(invoice.numero),
         platform::formatDate(invoice.dataEmissao), platform::formatDate(invoice.dataSaida), invoice.razaoSocial,
         common::formatCpfCnpj(invoice.cnpj), invoice.destinoOperacao, QString::number(invoice.qtdeItens),
         platform::formatPlainNumber(invoice.valorNota), platform::formatPlainNumber(invoice.valorFatura)});
}

std::vector<platform::ListRow> rowsOf(platform::Database& db, const IssuedInvoiceQuery& query, qint64 offset, int limit)
{
    std::vector<IssuedInvoice> invoices = issuedInvoices(db, query, offset, limit);
    std::vector<platform::ListRow> rows;
    rows.reserve(invoices.size());
    for (const IssuedInvoice& invoice : invoices)
        rows.push_back(listRowOf(invoice));
    return rows;
}

// The list's own sort (texts ignoring case, dates by date) is no SQL order: it sorts the rows.
bool listSorts(IssuedInvoiceQuery&, int, Qt::SortOrder)
{
    return false;
}

} // namespace

QString issuedNumberText(const QVariant& number)
{
    return number.isNull() ? QString() : QString::number(number.toLongLong());
}

std::unique_ptr<platform::ListRowSource> issuedInvoiceRows(IssuedInvoiceQuery query)
{
    using Rows = common::SessionSearchRows<IssuedInvoiceQuery>;
    return std::make_unique<Rows>(std::move(query), Rows::Queries{&issuedInvoiceCount, &rowsOf, &listSorts});
}

} // namespace invoicing
