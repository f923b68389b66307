/*
 * Converts a state's rates and calculation type between box texts and stored values. The table in
 * estadoRates() fixes the order, and both conversions pair texts and values by index, so position
 * 0 is ICMS_INTERNO throughout.
 */
#include "fiscal/EstadoAliquotas.h"

#include "fiscal/RateBoxText.h"

namespace fiscal {

using namespace Qt::StringLiterals;

const std::array<EstadoRate, 10>& estadoRates()
{
    // Built on the first call and then shared by reference. Its column names also go into the SQL
    // text of the state queries, so they must be real ESTADOS columns.
    static const std::array<EstadoRate, 10> rates{{
        {u"ICMS_INTERNO"_s, u"txt_ICMS_Interno"_s, u"ICMS INTERNO"_s, u"ICMS INT"_s},
        {u"ICMS_RED_BC"_s, u"txt_ICMS_Red_BC"_s, u"ICMS %RED BC"_s, u"ICMS%RED BC"_s},
        {u"ICMS_DIFERIMENTO"_s, u"txt_ICMS_Diferimento"_s, u"DIFERIMENTO"_s, u"DIF."_s},
        {u"ICMS_APLICAVEL_SN"_s, u"txt_ICMS_Aplicavel_SN"_s, u"APLICAVEL S.N."_s, u"APL. SN"_s},
        {u"FECP"_s, u"txt_FECP"_s, u"F.E.C.P."_s, u"FECP"_s},
        {u"ICMS_ST"_s, u"txt_ICMS_ST"_s, u"ICMS ST"_s, u"ICMS ST"_s},
        {u"ICMS_ST_RED_BC"_s, u"txt_ICMS_ST_Red_BC"_s, u"ICMS ST % RED"_s, u"ICMS ST RED"_s},
        {u"ICMS_MVA"_s, u"txt_ICMS_MVA"_s, u"MVA ORIGINAL"_s, u"MVA ORI."_s},
        {u"ICMS_MVA_AJUSTADA"_s, u"txt_ICMS_MVA_AJUSTADA"_s, u"MVA AJUSTADA"_s, u"MVA AJUST"_s},
        {u"ICMS_MVA_AJUSTADA_4"_s, u"txt_ICMS_MVA_AJUSTADA_4"_s, u"MVA AJUST. (4%)"_s, u"MVA AJUST4%"_s},
    }};
    return rates;
}

EstadoAliquotasCheck checkEstadoAliquotas(const EstadoAliquotasTexts& texts)
{
    EstadoAliquotas aliquotas;
    for (std::size_t i = 0; i < texts.rates.size(); ++i) {
        // Stops at the first refused text and returns no values at all, so a partly filled result
        // never gets out. If the second text is refused, the message is built with the caption
        // "ICMS %RED BC".
        const auto rate = parseRateText(texts.rates[i], RateTextForm::PtBr);
        if (!rate)
            return {rateRefusal(estadoRates()[i].caption, texts.rates[i]), std::nullopt};
        aliquotas.rates[i] = *rate;
    }
    if (!texts.tipoCalcSt.isEmpty())
        aliquotas.tipoCalcSt = texts.tipoCalcSt;
    return {QString(), aliquotas};
}

EstadoAliquotasTexts estadoAliquotasTexts(const EstadoAliquotas& aliquotas)
{
    EstadoAliquotasTexts texts;
    // A null rate leaves its text empty, and checking an empty text yields 0, so a null does not
    // survive a round trip through the boxes.
    for (std::size_t i = 0; i < aliquotas.rates.size(); ++i) {
        if (aliquotas.rates[i])
            texts.rates[i] = rateBoxText(*aliquotas.rates[i]);
    }
    texts.tipoCalcSt = aliquotas.tipoCalcSt.value_or(QString());
    return texts;
}

} // namespace fiscal
