/*
 * Carries the state of one NF-e text run: the invoice and emitter rows, the lines gathered so far,
 * the item being written and a cache of looked-up texts. Record writers pass their lines to write,
 * which checks the required fields and then either appends the line or throws NfeStop. Ids become
 * text through lookup, which queries once per kind and id.
 */
#include "nfe_text/NfeRun.h"

#include "common/LookupKinds.h"
#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesItems.h"
#include "common/LookupRoutinesPlaces.h"
#include "nfe_text/NfeFieldFormat.h"
#include "nfe_text/NfeRequiredFields.h"

#include <utility>

namespace nfe_text {

// The model is read from m_invoice, as the parameter has already been moved from; m_invoice must
// stay declared before m_consumerInvoice, since members initialise in declaration order.
NfeRun::NfeRun(platform::Database& db, NfeLayout layout, NfeTxtSettings settings, QTimeZone zone,
    platform::Row invoice, platform::Row emitter, platform::Row emitterAddress)
    : m_db(db)
    , m_layout(layout)
    , m_settings(std::move(settings))
    , m_zone(std::move(zone))
    , m_invoice(std::move(invoice))
    , m_emitter(std::move(emitter))
    , m_emitterAddress(std::move(emitterAddress))
    , m_consumerInvoice(m_invoice.value(QStringLiteral("MODELO")).toString().trimmed() == QStringLiteral("65"))
{
}

qint64 NfeRun::invoiceId() const
{
    return m_invoice.int64(QStringLiteral("ID_NOTA_FISCAL_SAIDA"));
}

void NfeRun::write(const QString& identifier, const QStringList& fields)
{
    // Each item's lines follow its H; I names its code.
    if (identifier == QStringLiteral("H"))
        m_item = {fieldText(fields.value(0)), QString()};
    else if (identifier == QStringLiteral("I"))
        m_item.code = fieldText(fields.value(0));
    if (const QString missing = missingRequiredField(identifier, fields, m_item, m_consumerInvoice); !missing.isEmpty())
        throw NfeStop(missing);
    m_lines.append(recordLine(identifier, fields));
}

QString NfeRun::lookup(NfeLookup kind, qint64 id)
{
    // Zero means no reference and costs no query.
    if (id == 0)
        return {};
    // The kind is part of the key because ids of different tables overlap: unit 7 and CFOP 7 are
    // separate entries.
    const auto key = std::make_pair(static_cast<int>(kind), id);
    if (const auto found = m_lookups.find(key); found != m_lookups.end())
        return found->second;
    const QString text = readLookup(kind, id);
    // Empty texts are stored as well, so an unknown id is not queried again for the next item.
    m_lookups.emplace(key, text);
    return text;
}

QString NfeRun::readLookup(NfeLookup kind, qint64 id)
{
    switch (kind) {
    case NfeLookup::StateCode: return common::RETORNA_COD_ESTADO(m_db, id);
    case NfeLookup::StateUf: return common::RETORNA_UF_ESTADO(m_db, id);
    case NfeLookup::CityName: return common::RETORNA_NOME_CIDADE(m_db, id);
    case NfeLookup::CountryName: return common::RETORNA_NOME_PAIS(m_db, id);
    case NfeLookup::CrtDescription: return common::RETORNA_DESCRICAO_CRT(m_db, id);
    case NfeLookup::Ncm: return common::RETORNA_NCM(m_db, id, common::kNcmCodigo);
    case NfeLookup::Cest: return common::RETORNA_CEST(m_db, id, common::kCestCodigo);
    case NfeLookup::Cfop: return common::RETORNA_CFOP(m_db, id);
    case NfeLookup::Unit: return common::RETORNA_UNIDADE(m_db, id);
    case NfeLookup::Origin: return common::RETORNA_COD_ORIGEM(m_db, id);
    case NfeLookup::CstIcms: return common::RETORNA_COD_CST_ICMS(m_db, id);
    case NfeLookup::CstIpi: return common::RETORNA_COD_CST_IPI(m_db, id);
    case NfeLookup::CstPis: return common::RETORNA_COD_CST_PIS(m_db, id);
    case NfeLookup::CstCofins: return common::RETORNA_COD_CST_COFINS(m_db, id);
    case NfeLookup::ReliefReason: return common::RETORNA_MOTIVO_DESON_ICMS(m_db, id);
    case NfeLookup::Celi: return common::RETORNA_CELI(m_db, id, common::kCeliCodigo);
    }
    return {};
}

} // namespace nfe_text
