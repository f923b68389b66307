/*
 * Keeps the membership rows that tie companies to business groups. The names in the list come
 * through two joins, from the membership to the company and from there to its partner. An add
 * checks both parents, then the membership, and only then inserts, all in one transaction; each
 * refusal has its own Addition value.
 */
#include "registers/GrupoEmpresasRegister.h"

#include "common/DocumentChecks.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

namespace registers {

using namespace Qt::StringLiterals;

std::vector<GrupoEmpresasRow> GrupoEmpresasRegister::list(qint64 idGrupo)
{
    std::vector<GrupoEmpresasRow> rows;
    // With inner joins, a member whose company or partner row is missing does not appear at all.
    platform::Query q = m_db.select(
        u"SELECT A.ID_GRUPO_EMPRESA, A.ID_GRUPO, A.ID_EMPRESA, C.RazaoSocial, C.CNPJ"
        u" FROM GRUPOS_EMPRESAS_EMPRESAS A"
        u" INNER JOIN EMPRESAS B ON A.ID_EMPRESA = B.ID_EMPRESA"
        u" INNER JOIN ENTIDADE C ON B.ID_ENTIDADE = C.ID_ENTIDADE"
        u" WHERE A.ID_GRUPO = ? ORDER BY C.RazaoSocial, A.ID_GRUPO_EMPRESA"_s,
        {idGrupo});
    while (q.next()) {
        rows.push_back({q.int64(u"ID_GRUPO_EMPRESA"_s), q.int64(u"ID_GRUPO"_s), q.int64(u"ID_EMPRESA"_s),
                        q.text(u"RazaoSocial"_s), common::formatCpfCnpj(q.text(u"CNPJ"_s))});
    }
    return rows;
}

bool GrupoEmpresasRegister::contains(qint64 idGrupo, qint64 idEmpresa)
{
    // Asks for the same pair of columns that the table's unique index covers, so add can answer
    // AlreadyMember before the insert would break that index.
    return m_db
        .selectOne(u"SELECT ID_GRUPO_EMPRESA FROM GRUPOS_EMPRESAS_EMPRESAS WHERE ID_GRUPO = ? AND ID_EMPRESA = ?"_s,
                   {idGrupo, idEmpresa})
        .has_value();
}

GrupoEmpresasRegister::Addition GrupoEmpresasRegister::add(qint64 idGrupo, qint64 idEmpresa,
                                                           const common::AuditStamp& stamp)
{
    return platform::TransactionRetry::run(m_db, [&] {
        platform::Transaction transaction(m_db);
        // Added means here only that neither parent is missing; nothing has been written yet.
        if (const Addition missing = missingParent(idGrupo, idEmpresa); missing != Addition::Added)
            return missing;
        if (contains(idGrupo, idEmpresa))
            return Addition::AlreadyMember;
        // This table has DATA_CADASTRO and USUARIO_CADASTRO but no last-change columns, hence
        // CreationOnly.
        platform::ColumnValues values = stamp.columns(common::AuditWrite::Insert, common::AuditColumns::CreationOnly);
        values.emplace_back(u"ID_GRUPO"_s, idGrupo);
        values.emplace_back(u"ID_EMPRESA"_s, idEmpresa);
        (void)m_db.insert(u"GRUPOS_EMPRESAS_EMPRESAS"_s, u"ID_GRUPO_EMPRESA"_s, values);
        transaction.commit();
        return Addition::Added;
    });
}

GrupoEmpresasRegister::Addition GrupoEmpresasRegister::missingParent(qint64 idGrupo, qint64 idEmpresa)
{
    // The group is tested first, so NoGroup is the answer when both are missing.
    if (!m_db.selectOne(u"SELECT ID_GRUPO FROM GRUPOS_EMPRESAS WHERE ID_GRUPO = ?"_s, {idGrupo}))
        return Addition::NoGroup;
    // ID_EMPRESA is declared without a foreign key in this table, unlike ID_GRUPO, so this lookup
    // is what keeps a membership from naming a company that does not exist.
    if (!m_db.selectOne(u"SELECT ID_EMPRESA FROM EMPRESAS WHERE ID_EMPRESA = ?"_s, {idEmpresa}))
        return Addition::NoCompany;
    return Addition::Added;
}

bool GrupoEmpresasRegister::remove(qint64 idGrupoEmpresa)
{
    // Takes the key of the membership row, not that of the company, and deletes the row outright.
    return m_db.remove(u"GRUPOS_EMPRESAS_EMPRESAS"_s, u"ID_GRUPO_EMPRESA"_s, idGrupoEmpresa) > 0;
}

} // namespace registers
