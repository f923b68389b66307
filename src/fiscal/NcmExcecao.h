#pragma once

#include "platform/text/Decimal.h"

#include <QString>

#include <array>

namespace fiscal {

inline constexpr int kNcmExcecaoRates = 12;

// One NCM exception by destination state (NCM_EXCECOES_ESTADO) as its editing frame writes
// it: the ICMS parameters that replace the state's own for that NCM. Rates are percentages
// (18 means 18 %), in the order of ncmExcecaoRateColumns().
struct NcmExcecao {
    qint64 idNcm = 0;
    qint64 idEstado = 0;
    std::array<platform::Decimal, kNcmExcecaoRates> rates {};
    bool st = false;
};

// The rate columns of NCM_EXCECOES_ESTADO in the left-to-right order of the editing frame:
// internal, interstate, base reduction, difference, deferral, Simples, FECP, ST, ST
// reduction, MVA, adjusted MVA, adjusted MVA for 4 %.
[[nodiscard]] const std::array<QString, kNcmExcecaoRates>& ncmExcecaoRateColumns();

// The destination's internal rate minus the interstate rate, exact (18 - 7,6 = 10,4); 0 when
// the difference cannot be represented.
[[nodiscard]] platform::Decimal Calcular_Diferencial_Aliquota(const platform::Decimal& aliqInterna,
                                                              const platform::Decimal& aliqInterUf);

} // namespace fiscal
