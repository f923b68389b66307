/*
 * Renames certificate numbers repeated within a company and then creates the unique index, which
 * cannot be built while duplicates remain.
 */
#include "quality/schema/QualitySchema.h"

#include "platform/data/Database.h"
#include "platform/data/SchemaWriter.h"

#include <utility>
#include <vector>

namespace quality {

using namespace Qt::StringLiterals;

void addCertificateNumberIndex(platform::SchemaWriter& writer)
{
    platform::Database& db = writer.database();
    // Collected in full before the first update, so no rename changes the rows the EXISTS is still
    // comparing.
    std::vector<std::pair<qint64, QString>> repeated;
    platform::Query rows = db.select(u"SELECT C.ID_Certificado, C.Numero_Certificado FROM CERTIFICADO_MATERIAL C WHERE EXISTS ("
                                     "SELECT 1 FROM CERTIFICADO_MATERIAL D WHERE D.ID_EMPRESA = C.ID_EMPRESA "
                                     "AND D.Numero_Certificado = C.Numero_Certificado AND D.ID_Certificado < C.ID_Certificado)"_s);
    while (rows.next())
        repeated.emplace_back(rows.int64At(0), rows.textAt(1));
    // With "4" stored under keys 5, 9 and 17 of one company, 5 has no lower key and keeps "4"; the
    // others become "4-9" and "4-17".
    for (const auto& [id, numero] : repeated)
        static_cast<void>(db.update(u"CERTIFICADO_MATERIAL"_s, u"ID_Certificado"_s, id,
                                    {{u"Numero_Certificado"_s, u"%1-%2"_s.arg(numero).arg(id)}}));
    writer.createIndex(u"CERTIFICADO_MATERIAL"_s,
                       {u"UX_CERTIFICADO_MATERIAL_ID_EMPRESA_Numero_Certificado"_s, {u"ID_EMPRESA"_s, u"Numero_Certificado"_s}, true});
}

} // namespace quality
