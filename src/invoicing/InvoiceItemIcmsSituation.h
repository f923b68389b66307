#pragma once

#include "fiscal/IcmsSituationRule.h"
#include "invoicing/InvoiceItemMessage.h"
#include "invoicing/InvoiceItemStLookups.h"
#include "invoicing/InvoiceItemTaxBoxes.h"

#include <QStringList>

#include <vector>

namespace platform {
class Database;
}

namespace invoicing {

// The ICMS-ST situation of the item in the frame, evaluated on request: which substitution
// applies (the same rule as the tax simulation's) and the rates of the state tables put into
// the rate boxes. Computes no tax and writes nothing to the database.
class InvoiceItemIcmsSituation {
public:
    struct Outcome {
        bool coloursReset = false; // the boxes of LIMPAR_COR_ALIQUOTAS_ICMS_SITUACOES went back to normal
        QStringList painted; // then these turned to the evaluation colour, in order
        std::vector<InvoiceItemMessage> messages;
        fiscal::IcmsSituation situation = fiscal::IcmsSituation::None;
    };

    // The 37 tax boxes whose background the reset gives back, in order.
    [[nodiscard]] static const QStringList& LIMPAR_COR_ALIQUOTAS_ICMS_SITUACOES();

    // `origem` is the text of the origin combo (its first character is the NF-e code).
    [[nodiscard]] static Outcome DESCOBRIR_ALIQUOTAS_ICMS_SITUACOES(
        platform::Database& db, InvoiceItemStLookups& lookups, InvoiceItemTaxBoxes& b, const QString& origem);
};

} // namespace invoicing
