/*
 * Keeps a snapshot of invoice keys and numbers with one position in it, and moves that position
 * without querying again. ABRE_NOTA fills the snapshot; until then the set is empty and the
 * position is -1. In the full list index 0 holds the highest number, so stepping towards higher
 * numbers lowers the index.
 */
#include "invoicing/InvoiceBrowseSet.h"

#include "platform/data/Query.h"

namespace invoicing {

using namespace Qt::StringLiterals;

InvoiceBrowseSet::InvoiceBrowseSet(platform::Database& db, qint64 idEmpresa)
    : m_db(db)
    , m_idEmpresa(idEmpresa)
{
}

void InvoiceBrowseSet::ABRE_NOTA(qint64 idNotaFiscal)
{
    std::vector<Entry> entries;
    // Both queries filter by company, so another company's invoice opened by its key gives an
    // empty set.
    platform::Query rows = idNotaFiscal > 0
        ? m_db.select(u"SELECT ID_NOTA_FISCAL_SAIDA, NUMERO_NFe FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ? "
                      "AND ID_EMPRESA = ?"_s,
            { idNotaFiscal, m_idEmpresa })
        // Invoices without a number come last, on both engines.
        : m_db.select(u"SELECT ID_NOTA_FISCAL_SAIDA, NUMERO_NFe FROM NOTA_FISCAL_SAIDA WHERE ID_EMPRESA = ? "
                      "ORDER BY CASE WHEN NUMERO_NFe IS NULL THEN 1 ELSE 0 END, NUMERO_NFe DESC, ID_NOTA_FISCAL_SAIDA DESC "
                      "LIMIT ?"_s,
            { m_idEmpresa, kSize });
    while (rows.next())
        entries.push_back({ rows.int64(u"ID_NOTA_FISCAL_SAIDA"_s), rows.int64(u"NUMERO_NFe"_s) });
    // Replaced only after the reading loop ends, so an exception while reading keeps the former
    // entries and position.
    m_entries = std::move(entries);
    m_position = m_entries.empty() ? -1 : 0;
}

qint64 InvoiceBrowseSet::currentId() const
{
    return m_position >= 0 && m_position < size() ? m_entries[m_position].id : 0;
}

bool InvoiceBrowseSet::stepToHigher()
{
    // From -1, where findId leaves a miss, this lands on the first entry and still returns false.
    if (m_position <= 0) {
        m_position = isEmpty() ? -1 : 0;
        return false;
    }
    --m_position;
    return true;
}

bool InvoiceBrowseSet::stepToLower()
{
    // From -1 in a filled set the step goes to entry 0 and returns true; in an empty set size() -
    // 1 is -1 again.
    if (m_position + 1 >= size()) {
        m_position = size() - 1;
        return false;
    }
    ++m_position;
    return true;
}

bool InvoiceBrowseSet::findNumber(qint64 number)
{
    for (int at = 0; at < size(); ++at) {
        // 0 marks an invoice without a number, so searching for 0 matches nothing.
        if (m_entries[at].number == number && number != 0) {
            m_position = at;
            return true;
        }
    }
    m_position = size() - 1;
    return false;
}

bool InvoiceBrowseSet::findId(qint64 id)
{
    for (int at = 0; at < size(); ++at) {
        if (m_entries[at].id == id) {
            m_position = at;
            return true;
        }
    }
    m_position = -1;
    return false;
}

} // namespace invoicing
