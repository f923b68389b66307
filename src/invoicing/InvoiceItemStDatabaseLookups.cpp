/*
 * Hands each ICMS-ST question to the shared routine of the same name, adding the database and, for
 * the main address, the customer. No answer is kept here, so every call asks again.
 */
#include "invoicing/InvoiceItemStDatabaseLookups.h"

#include "common/LookupKinds.h"
#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesPartners.h"
#include "common/LookupRoutinesPlaces.h"

namespace invoicing {

std::optional<QString> InvoiceItemStDatabaseLookups::RETORNA_UF_ENDERECO_PRINCIPAL()
{
    // The only answer that depends on the customer.
    return common::RETORNA_UF_ENDERECO_PRINCIPAL(m_db, m_idCliente);
}

qint64 InvoiceItemStDatabaseLookups::RETORNA_ID_NCM(const QString& ncm)
{
    return common::RETORNA_ID_NCM(m_db, ncm, common::kNcmCodigo);
}

bool InvoiceItemStDatabaseLookups::RETORNA_ST_EXCECAO_NCM_ESTADO(qint64 idNcm, const QString& uf)
{
    return common::RETORNA_ST_EXCECAO_NCM_ESTADO(m_db, idNcm, uf);
}

QString InvoiceItemStDatabaseLookups::RETORNA_TIPO_CALC_ST_ESTADO(const QString& uf)
{
    return common::RETORNA_TIPO_CALC_ST_ESTADO(m_db, uf);
}

} // namespace invoicing
