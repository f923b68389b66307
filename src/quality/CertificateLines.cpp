#include "quality/CertificateLines.h"

#include "platform/data/Database.h"

namespace quality {

using namespace Qt::StringLiterals;

std::optional<qint64> wholeNumber(const QString& text)
{
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return text.toLongLong();
}

qint64 RETORNAR_NOVO_NUMERO_ITEM_ENSAIO(platform::Database& db, qint64 idCertificado)
{
    const QVariant highest = db.scalar(u"SELECT MAX(Item) FROM CERTIFICADO_MATERIAL_ITENS WHERE ID_CERTIFICADO = ?"_s, {idCertificado});
    return highest.isNull() ? 1 : highest.toLongLong() + 1;
}

platform::Query CARREGA_LISTVIEW_CERTIFICADO_ITENS(platform::Database& db, qint64 idCertificado)
{
    return db.select(u"SELECT * FROM CON_CERTIFICADO_MATERIAL_ITENS WHERE EXCLUIDO = ? AND ID_CERTIFICADO = ? "
                     "ORDER BY CASE WHEN Item IS NULL THEN 0 ELSE 1 END, Item, ID_CERTIFICADO_ITEM"_s,
                     {false, idCertificado});
}

} // namespace quality
