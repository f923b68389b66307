/*
 * Reads the live business groups and counts the members of one.
 */
#include "registers/GrupoEmpresarialRegister.h"

namespace registers {

using namespace Qt::StringLiterals;

std::vector<GrupoEmpresarialRow> GrupoEmpresarialRegister::list()
{
    std::vector<GrupoEmpresarialRow> rows;
    // The key as second sort column keeps groups with equal descriptions in a fixed order.
    platform::Query q = m_db.select(u"SELECT ID_GRUPO, Descricao_Grupo FROM GRUPOS_EMPRESAS WHERE EXCLUIDO = ?"
                                    u" ORDER BY Descricao_Grupo, ID_GRUPO"_s,
        { false });
    while (q.next())
        rows.push_back({ q.int64(u"ID_GRUPO"_s), q.text(u"Descricao_Grupo"_s) });
    return rows;
}

qint64 GrupoEmpresarialRegister::companyCount(qint64 id)
{
    // Counts the membership rows themselves, so companies marked deleted are included.
    return m_db.scalar(u"SELECT COUNT(*) FROM GRUPOS_EMPRESAS_EMPRESAS WHERE ID_GRUPO = ?"_s, { id }).toLongLong();
}

} // namespace registers
