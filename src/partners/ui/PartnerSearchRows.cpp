/*
 * Supplies the partner search's list by handing three free functions to a generic row source: one
 * counts the matches, one reads a page as list rows, one turns a column number into a sort order.
 * None of them keeps state; the query and the connection come in as arguments, so the row source
 * decides when and where each runs.
 */
#include "partners/ui/PartnerSearchRows.h"

#include "partners/PartnerChecks.h"

#include "common/ui/SessionSearchRows.h"

namespace partners {

namespace {

qint64 countOf(platform::Database& db, const PartnerListQuery& query)
{
    return PartnerRepository(db).count(query);
}

std::vector<platform::ListRow> rowsOf(platform::Database& db, const PartnerListQuery& query, qint64 offset, int limit)
{
    PartnerListQuery page = query;
    page.offset = offset;
    page.limit = limit;
    const std::vector<PartnerListRow> partners = PartnerRepository(db).list(page);
    std::vector<platform::ListRow> rows;
    rows.reserve(partners.size());
    for (const PartnerListRow& p : partners)
        rows.push_back(platform::ListRow::of(p.id, {QString::number(p.id), p.razaoSocial, p.fantasia, documentForList(p.cnpj)}));
    return rows;
}

bool orderBy(PartnerListQuery& query, int column, Qt::SortOrder order)
{
    switch (column) {
    // Column numbers follow the order of the cells in rowsOf, so both must change together; column
    // 0, the id, falls to default and leaves the query as it was.
    case 1:
        query.orderBy = PartnerSearchColumn::RazaoSocial;
        break;
    case 2:
        query.orderBy = PartnerSearchColumn::Fantasia;
        break;
    case 3:
        query.orderBy = PartnerSearchColumn::Cnpj;
        break;
    default:
        return false;
    }
    query.descending = order == Qt::DescendingOrder;
    return true;
}

} // namespace

std::unique_ptr<platform::ListRowSource> partnerSearchRows(PartnerListQuery query)
{
    return std::make_unique<common::SessionSearchRows<PartnerListQuery>>(
        std::move(query), common::SessionSearchRows<PartnerListQuery>::Queries {&countOf, &rowsOf, &orderBy},
        common::CountOn::OwnConnection);
}

} // namespace partners
