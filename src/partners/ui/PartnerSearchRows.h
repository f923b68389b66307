#pragma once

#include "partners/PartnerRepository.h"
#include "platform/widgets/ListRowSource.h"

#include <memory>

namespace partners {

// The rows of the partner search's list ("Id", "Razão Social", "Fantasia", "CNPJ"), read from
// the session's database a page at a time.
[[nodiscard]] std::unique_ptr<platform::ListRowSource> partnerSearchRows(PartnerListQuery query);

} // namespace partners
