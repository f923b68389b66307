#pragma once

#include "platform/text/Decimal.h"

namespace sales {

// "Qt. A Faturar": what invoicing has not taken yet, negative when more was delivered than
// ordered. The manual write-off does not count here.
[[nodiscard]] inline platform::Decimal quantidadeAFaturar(const platform::Decimal& quantidade, const platform::Decimal& entregue)
{
    return quantidade - entregue;
}

// "A Entregar": what is still to deliver after invoicing and the manual write-off; 0 for an
// over-delivered item. Invoicing after a write-off can make it negative.
[[nodiscard]] inline platform::Decimal quantidadeAEntregar(const platform::Decimal& quantidade, const platform::Decimal& entregue,
                                                           const platform::Decimal& baixado)
{
    if (quantidadeAFaturar(quantidade, entregue).isNegative())
        return {};
    return quantidade - (entregue + baixado);
}

} // namespace sales
