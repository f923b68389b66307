#pragma once

#include "fiscal/IcmsSimulationBoxes.h"

#include <QString>

namespace fiscal {

// The ICMS-ST situations of a sale, in the order the rule tests them.
enum class IcmsSituation {
    None = 0,
    RateDifferenceConventional = 1, // final consumer in another state, "Convencional" destination
    RateDifferenceConvenio5217 = 2, // final consumer in another state, "Convenio 52/17" destination
    AdjustedMva4 = 3, // contributor in another state, imported goods
    AdjustedMva = 4, // contributor in another state, domestic goods
    OriginalMva = 5, // contributor in the same state, or a Simples Nacional issuer
};

// Which ICMS-ST situation a simulated sale falls under, and what the invoice comes to.
// Works on the box texts: every step writes its result as text and later steps read it
// back, so what a box shows is what the next step computes with. An empty or blank box
// reads 0; a step that meets a text that is not a number (or a division it cannot make) is
// skipped and leaves its box as it was. Amounts are exact, each written rounded half away
// from zero to 2 places; rates are never rounded. An ST value below zero is written 0.
class IcmsSituationRule {
public:
    // Destination types the rule knows, compared as exact text.
    static const QString kConvencional;
    static const QString kConvenio5217;

    [[nodiscard]] static IcmsSituation situationOf(const IcmsSimulationBoxes& boxes);
    // The text written into the situation box; empty for IcmsSituation::None.
    [[nodiscard]] static QString situationText(IcmsSituation situation);

    // Picks the situation and writes its amounts and text into the result boxes; with no
    // situation writes nothing.
    static IcmsSituation DESCOBRIR_ALIQUOTAS_ICMS_SITUACOES(IcmsSimulationBoxes& boxes);

private:
    static void rateDifferenceConventional(IcmsSimulationBoxes& boxes);
    static void rateDifferenceConvenio5217(IcmsSimulationBoxes& boxes);
    static void mvaSituation(IcmsSimulationBoxes& boxes, IcmsSituation situation);
};

} // namespace fiscal
