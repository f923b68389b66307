#pragma once

#include "invoicing/InvoiceItemTaxBoxes.h"

namespace invoicing {

// The ICMS-ST cases of an invoice item, once the situation is known (the entry tests are
// InvoiceItemTaxRules::CALCULA_ICMS_ST_ITEM). Each case starts from the bases of the base
// step, never from boxes an earlier run wrote, and adds the IPI once: a second run gives the
// same boxes. An item without ICMS keeps its own ICMS base and value (0) and owes no own
// ICMS. An ST value below 0 is written 0: the NF-e cannot carry a negative one.
class InvoiceItemIcmsSt {
public:
    // Final consumer in another state: by Tipo_Calc_ST_Cliente ("Convencional" or
    // "Convenio 52/17", exact text); any other method computes nothing.
    static void rateDifference(InvoiceItemTaxBoxes& b);
    // Contributor in another state under the normal regime: the own base is reduced.
    static void mvaWithReduction(InvoiceItemTaxBoxes& b);
    // Contributor in the same state, or under the Simples Nacional.
    static void mvaWithoutReduction(InvoiceItemTaxBoxes& b);
};

} // namespace invoicing
