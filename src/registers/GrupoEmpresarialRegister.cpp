#include "registers/GrupoEmpresarialRegister.h"

#include "platform/data/DatabaseError.h"

namespace registers {

using namespace Qt::StringLiterals;

namespace {
const QString kTable = u"GRUPOS_EMPRESAS"_s;
const QString kKey = u"ID_GRUPO"_s;
} // namespace

std::vector<GrupoEmpresarialRow> GrupoEmpresarialRegister::list()
{
    std::vector<GrupoEmpresarialRow> rows;
    platform::Query q = m_db.select(u"SELECT ID_GRUPO, Descricao_Grupo FROM GRUPOS_EMPRESAS WHERE EXCLUIDO = ?"
                                    u" ORDER BY Descricao_Grupo, ID_GRUPO"_s,
                                    {false});
    while (q.next())
        rows.push_back({q.int64(kKey), q.text(u"Descricao_Grupo"_s)});
    return rows;
}

std::optional<GrupoEmpresarialRow> GrupoEmpresarialRegister::load(qint64 id)
{
    const auto row = m_db.selectOne(u"SELECT ID_GRUPO, Descricao_Grupo FROM GRUPOS_EMPRESAS WHERE ID_GRUPO = ?"_s, {id});
    if (!row)
        return std::nullopt;
    return GrupoEmpresarialRow{row->int64(kKey), row->text(u"Descricao_Grupo"_s)};
}

qint64 GrupoEmpresarialRegister::save(qint64 id, const QString& descricao, const GeneralRegisterStamp& stamp)
{
    if (id != 0)
        return m_db.update(kTable, kKey, id, {{u"Descricao_Grupo"_s, textOrNull(descricao)}}) > 0 ? id : 0;
    platform::ColumnValues values = creationColumns(stamp);
    values.emplace_back(u"Descricao_Grupo"_s, textOrNull(descricao));
    return m_db.insert(kTable, kKey, values);
}

qint64 GrupoEmpresarialRegister::companyCount(qint64 id)
{
    return m_db.scalar(u"SELECT COUNT(*) FROM GRUPOS_EMPRESAS_EMPRESAS WHERE ID_GRUPO = ?"_s, {id}).toLongLong();
}

GrupoEmpresarialRegister::Removal GrupoEmpresarialRegister::remove(qint64 id)
{
    if (companyCount(id) > 0)
        return Removal::HasCompanies;
    try {
        return m_db.remove(kTable, kKey, id) > 0 ? Removal::Removed : Removal::NotFound;
    } catch (const platform::DatabaseError&) {
        // A company added from another workstation since the count: the database refused.
        if (companyCount(id) > 0)
            return Removal::HasCompanies;
        throw;
    }
}

} // namespace registers
