/*
 * Declares the ICMS-ST lookups that are answered from a database, bound to one customer when
 * built.
 */
#pragma once

#include "invoicing/InvoiceItemStLookups.h"

namespace platform {
class Database;
}

namespace invoicing {

// ICMS-ST's questions answered from the registers, for the invoice's customer.
class InvoiceItemStDatabaseLookups : public InvoiceItemStLookups {
public:
    InvoiceItemStDatabaseLookups(platform::Database& db, qint64 idCliente)
        : m_db(db)
        , m_idCliente(idCliente)
    {
    }

    std::optional<QString> RETORNA_UF_ENDERECO_PRINCIPAL() override;
    qint64 RETORNA_ID_NCM(const QString& ncm) override;
    bool RETORNA_ST_EXCECAO_NCM_ESTADO(qint64 idNcm, const QString& uf) override;
    QString RETORNA_TIPO_CALC_ST_ESTADO(const QString& uf) override;

private:
    // Not owned: the database must outlive this object.
    platform::Database& m_db;
    // Set only by the constructor, so another customer needs another object.
    qint64 m_idCliente;
};

} // namespace invoicing
