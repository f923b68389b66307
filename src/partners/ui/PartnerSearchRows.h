#pragma once

#include "partners/PartnerRepository.h"
#include "platform/widgets/ListRowSource.h"

namespace partners {

// The rows of the partner search's list ("Id", "Razão Social", "Fantasia", "CNPJ"), read from
// the session's database a page at a time.
class PartnerSearchRows : public platform::ListRowSource {
public:
    explicit PartnerSearchRows(PartnerListQuery query);

    [[nodiscard]] qint64 count() override;
    [[nodiscard]] std::vector<platform::ListRow> rows(qint64 offset, int limit) override;
    bool sortBy(int column, Qt::SortOrder order) override;

private:
    PartnerListQuery m_query;
};

} // namespace partners
