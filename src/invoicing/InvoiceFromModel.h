#pragma once

#include "invoicing/InvoiceHeaderRecord.h"

#include <QStringList>

namespace invoicing {

// New invoices from the header models of the logged company. The invoice window sees that
// company's live models only: its list, its default and the model named in its box.
class InvoiceFromModel {
public:
    InvoiceFromModel(platform::Database& db, qint64 idEmpresa);

    // The names of the company's live models, by name.
    [[nodiscard]] QStringList modelNames();
    // The name of the company's live model marked default; empty when none is.
    [[nodiscard]] QString defaultModelName();
    // The company's live model with that name; 0 when there is none.
    [[nodiscard]] qint64 modelId(const QString& name);

    // The blank header with the model's 13 defaults copied in (a null column leaves its box
    // empty; the series of a model without one is "0") and the model named.
    [[nodiscard]] std::optional<InvoiceHeader> applyModel(qint64 idModelo, InvoiceHeader blank);

    // CRIAR_NOVA_NFe_POR_MODELO_PARAMETRIZADO without the window: the blank header (its dates,
    // times and proposed number) with the model's defaults, stored at once with the
    // company's next number.
    [[nodiscard]] InvoiceSaveOutcome create(qint64 idModelo, const InvoiceHeader& blank, const common::AuditStamp& stamp);

private:
    platform::Database& m_db;
    qint64 m_idEmpresa;
};

inline const QString kModelNotFound = QStringLiteral("Modelo de NF-e não encontrato. Verifique.");

} // namespace invoicing
