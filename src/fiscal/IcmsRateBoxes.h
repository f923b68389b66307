#pragma once

#include "fiscal/NcmExcecao.h"

#include <array>

namespace fiscal {

// A rate box of an ICMS record: its objectName and caption.
struct IcmsRateBox {
    const char16_t* objectName;
    const char16_t* caption;
};

// The twelve rate boxes the exceptions frame and the tax simulation show, with the same names
// and captions in both, in the order of ncmExcecaoRateColumns().
inline constexpr std::array<IcmsRateBox, kNcmExcecaoRates> kIcmsRateBoxes {{
    {u"txt_ICMS_Interno", u"ICMS INTERNO"},
    {u"txt_aliq_Interstadual", u"ICMS INTEREST."},
    {u"txt_ICMS_Red_BC", u"ICMS % RED B.C."},
    {u"txt_Diferencial_Aliq_Inter", u"DIFERENCIAL DE ALIQ INTER-UF"},
    {u"txt_ICMS_Diferimento", u"DIFERIMENTO"},
    {u"txt_ICMS_Aplicavel_SN", u"APLICAVEL SIMPLES NACIONAL"},
    {u"txt_FECP", u"Fundo Estadual de Combate a Pobreza"},
    {u"txt_ICMS_ST", u"ICMS ST"},
    {u"txt_ICMS_ST_Red_BC", u"ICMS ST % RED"},
    {u"txt_ICMS_MVA", u"MVA ORIGINAL"},
    {u"txt_ICMS_MVA_AJUSTADA", u"MVA AJUSTADA"},
    {u"txt_ICMS_MVA_AJUSTADA_4", u"MVA AJUST. (4%)"},
}};

} // namespace fiscal
