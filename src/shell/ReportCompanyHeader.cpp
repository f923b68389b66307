/*
 * Looks up one company's legal name and logo path with a single parameterised query and returns
 * both trimmed, or empty texts when no row has that identifier.
 */
#include "shell/ReportCompanyHeader.h"

#include "platform/data/Database.h"

namespace shell {

ReportCompanyHeader ReportCompanyHeader::read(platform::Database& db, qint64 company)
{
    // The left join keeps the company's row when it has no matching ENTIDADE, so the logo path
    // still comes back.
    const auto row = db.selectOne(QStringLiteral("SELECT ENTIDADE.RazaoSocial, EMPRESAS.CAMINHO_LOGO FROM EMPRESAS"
                                                 " LEFT JOIN ENTIDADE ON ENTIDADE.ID_ENTIDADE = EMPRESAS.ID_ENTIDADE"
                                                 " WHERE EMPRESAS.ID_EMPRESA = ?"),
        { company });
    if (!row)
        return {};
    return { row->text(QStringLiteral("RazaoSocial")).trimmed(), row->text(QStringLiteral("CAMINHO_LOGO")).trimmed() };
}

} // namespace shell
