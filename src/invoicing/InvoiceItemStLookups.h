#pragma once

#include <QString>

#include <optional>

namespace invoicing {

// What ICMS-ST asks the registers at every run, for the invoice's customer: its state, the
// NCM code's row, whether the NCM is subject to ICMS-ST there, and how that state computes
// a rate difference. The database answers (InvoiceItemStDatabaseLookups); tests fake it.
class InvoiceItemStLookups {
public:
    virtual ~InvoiceItemStLookups() = default;
    // The state of the customer's main address; nothing when it has none.
    [[nodiscard]] virtual std::optional<QString> RETORNA_UF_ENDERECO_PRINCIPAL() = 0;
    // The NCM row of a code; 0 when there is none.
    [[nodiscard]] virtual qint64 RETORNA_ID_NCM(const QString& ncm) = 0;
    [[nodiscard]] virtual bool RETORNA_ST_EXCECAO_NCM_ESTADO(qint64 idNcm, const QString& uf) = 0;
    [[nodiscard]] virtual QString RETORNA_TIPO_CALC_ST_ESTADO(const QString& uf) = 0;
};

} // namespace invoicing
