#include "invoicing/ui/IssuedInvoiceRows.h"

#include "common/DocumentChecks.h"
#include "common/ui/SessionSearchRows.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

namespace invoicing {

namespace {

// The texts are moved into the row as they are made: a page of 100,000 rows copies none.
platform::ListRow listRowOf(IssuedInvoice&& invoice)
{
    platform::ListRow row;
    row.key = invoice.id;
    row.texts.reserve(11);
    row.texts << QString::number(invoice.id) << QString::number(invoice.idEmpresa) << issuedNumberText(invoice.numero)
              << platform::formatDate(invoice.dataEmissao) << platform::formatDate(invoice.dataSaida)
              << std::move(invoice.razaoSocial) << common::formatCpfCnpj(invoice.cnpj) << std::move(invoice.destinoOperacao)
              << QString::number(invoice.qtdeItens) << platform::formatPlainNumber(invoice.valorNota)
              << platform::formatPlainNumber(invoice.valorFatura);
    return row;
}

std::vector<platform::ListRow> rowsOf(platform::Database& db, const IssuedInvoiceQuery& query, qint64 offset, int limit)
{
    std::vector<IssuedInvoice> invoices = issuedInvoices(db, query, offset, limit);
    std::vector<platform::ListRow> rows;
    rows.reserve(invoices.size());
    for (IssuedInvoice& invoice : invoices)
        rows.push_back(listRowOf(std::move(invoice)));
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
    if (!query.upToKey)
        query.upToKey = highestInvoiceKey(common::currentSession().database());
    return std::make_unique<Rows>(std::move(query), Rows::Queries{&issuedInvoiceCount, &rowsOf, &listSorts});
}

} // namespace invoicing
