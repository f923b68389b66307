/*
 * Fixes the order of the rate columns, which is also the index order of NcmExcecao::rates, and
 * computes the difference between two rates.
 */
#include "fiscal/NcmExcecao.h"

#include "platform/text/NumberFormat.h"

#include <stdexcept>

namespace fiscal {

using namespace Qt::StringLiterals;

const std::array<QString, kNcmExcecaoRates>& ncmExcecaoRateColumns()
{
    // Moving a column here shifts the meaning of every index, including the position
    // NcmExcecoesEstado.cpp treats as the difference.
    static const std::array<QString, kNcmExcecaoRates> columns {u"ICMS_INTERNO"_s, u"ICMS_INTER_ESTADUAL"_s, u"ICMS_RED_BC"_s,
        u"DIFERENCIAL_ALIQUOTA_INTER"_s, u"ICMS_DIFERIMENTO"_s, u"ICMS_APLICAVEL_SN"_s, u"FECP"_s, u"ICMS_ST"_s, u"ICMS_ST_RED_BC"_s,
        u"ICMS_MVA"_s, u"ICMS_MVA_AJUSTADA"_s, u"ICMS_MVA_AJUSTADA_4"_s};
    return columns;
}

platform::Decimal Calcular_Diferencial_Aliquota(const platform::Decimal& aliqInterna, const platform::Decimal& aliqInterUf)
{
    try {
        return aliqInterna - aliqInterUf;
    } catch (const std::overflow_error&) {
        return {};
    }
}

} // namespace fiscal
