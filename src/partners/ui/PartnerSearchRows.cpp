#include "partners/ui/PartnerSearchRows.h"

#include "partners/PartnerChecks.h"

#include "common/Session.h"

namespace partners {

PartnerSearchRows::PartnerSearchRows(PartnerListQuery query)
    : m_query(std::move(query))
{
}

qint64 PartnerSearchRows::count()
{
    return PartnerRepository(common::currentSession().database()).count(m_query);
}

std::vector<platform::ListRow> PartnerSearchRows::rows(qint64 offset, int limit)
{
    PartnerListQuery page = m_query;
    page.offset = offset;
    page.limit = limit;
    const std::vector<PartnerListRow> partners = PartnerRepository(common::currentSession().database()).list(page);
    std::vector<platform::ListRow> rows;
    rows.reserve(partners.size());
    for (const PartnerListRow& p : partners)
        rows.push_back(platform::ListRow::of(p.id, {QString::number(p.id), p.razaoSocial, p.fantasia, documentForList(p.cnpj)}));
    return rows;
}

bool PartnerSearchRows::sortBy(int column, Qt::SortOrder order)
{
    switch (column) {
    case 1:
        m_query.orderBy = PartnerSearchColumn::RazaoSocial;
        break;
    case 2:
        m_query.orderBy = PartnerSearchColumn::Fantasia;
        break;
    case 3:
        m_query.orderBy = PartnerSearchColumn::Cnpj;
        break;
    default:
        return false;
    }
    m_query.descending = order == Qt::DescendingOrder;
    return true;
}

} // namespace partners
