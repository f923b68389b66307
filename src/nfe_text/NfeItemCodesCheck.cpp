#include "nfe_text/NfeItemCodesCheck.h"

#include "common/LookupRoutinesFiscal.h"
#include "platform/data/Database.h"

#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace nfe_text {

using namespace Qt::StringLiterals;

QString missingItemCodes(platform::Database& db, qint64 idNotaFiscalSaida)
{
    // The items in the order the file numbers them; each code through the lookup the file
    // writes it with, so a deleted or unknown row counts as missing too.
    platform::Query items = db.select(u"SELECT ID_CFOP, ID_CST_ICMS FROM NOTA_FISCAL_SAIDA_ITENS "
                                      "WHERE ID_NOTA_FISCAL_SAIDA = ? AND EXCLUIDO = ? ORDER BY ID_NOTA_FISCAL_SAIDA_ITEM"_s,
        { idNotaFiscalSaida, false });
    // Read whole before the lookups: PostgreSQL drops an open result when another query runs.
    std::vector<std::pair<qint64, qint64>> codes;
    while (items.next())
        codes.emplace_back(items.isNull(u"ID_CFOP"_s) ? 0 : items.int64(u"ID_CFOP"_s),
            items.isNull(u"ID_CST_ICMS"_s) ? 0 : items.int64(u"ID_CST_ICMS"_s));
    // Each code looked up once: the items of an invoice share a few, and on a server every
    // look-up is a round trip.
    std::map<qint64, bool> cfopKnown;
    std::map<qint64, bool> cstKnown;
    const auto known = [](std::map<qint64, bool>& seen, qint64 id, const auto& lookup) {
        if (id <= 0)
            return false;
        const auto found = seen.find(id);
        return found != seen.end() ? found->second : seen.emplace(id, !lookup(id).trimmed().isEmpty()).first->second;
    };
    QStringList faults;
    int position = 0;
    for (const auto& [cfop, cst] : codes) {
        ++position;
        if (!known(cfopKnown, cfop, [&db](qint64 id) { return common::RETORNA_CFOP(db, id); }))
            faults << u"Item %1 sem CFOP."_s.arg(position);
        if (!known(cstKnown, cst, [&db](qint64 id) { return common::RETORNA_COD_CST_ICMS(db, id); }))
            faults << u"Item %1 sem CST ICMS."_s.arg(position);
    }
    return faults.join(u'\n');
}

} // namespace nfe_text
