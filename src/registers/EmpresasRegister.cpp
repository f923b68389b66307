/*
 * Lists partners and companies in one shared row type, turns a partner into a company, and marks
 * companies deleted. Both lists filter on EXCLUIDO in SQL and come back in key order. The only
 * write of several steps is add: it takes hold of the partner row, looks for a live company,
 * inserts the company, then its user pairs, and commits last. The refusals leave before the commit
 * and have inserted nothing.
 */
#include "registers/EmpresasRegister.h"

#include "common/LiveRows.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "registers/UserCompanyPairs.h"

namespace registers {

using namespace Qt::StringLiterals;

std::vector<EmpresaEntidadeRow> EmpresasRegister::partners()
{
    std::vector<EmpresaEntidadeRow> rows;
    platform::Query q = m_db.select(
        u"SELECT ID_ENTIDADE, RazaoSocial, Fantasia, CNPJ FROM ENTIDADE WHERE EXCLUIDO = ? ORDER BY ID_ENTIDADE"_s, { false });
    while (q.next())
        rows.push_back({ 0, q.int64(u"ID_ENTIDADE"_s), q.text(u"RazaoSocial"_s), q.text(u"Fantasia"_s), q.text(u"CNPJ"_s) });
    return rows;
}

std::vector<EmpresaEntidadeRow> EmpresasRegister::companies()
{
    std::vector<EmpresaEntidadeRow> rows;
    // The left join keeps a company whose partner row is missing; an inner join would drop it from
    // the list.
    platform::Query q
        = m_db.select(u"SELECT E.ID_EMPRESA, E.ID_ENTIDADE, N.RazaoSocial, N.Fantasia, N.CNPJ, N.EXCLUIDO AS Entidade_Excluida"
                      " FROM EMPRESAS E LEFT JOIN ENTIDADE N ON N.ID_ENTIDADE = E.ID_ENTIDADE"
                      " WHERE E.EXCLUIDO = ? ORDER BY E.ID_EMPRESA"_s,
            { false });
    while (q.next()) {
        EmpresaEntidadeRow row { q.int64(u"ID_EMPRESA"_s), q.int64(u"ID_ENTIDADE"_s), {}, {}, {} };
        // The flag is null when the join found no partner, so null is tested before the value.
        // Company 7 with deleted partner 12 is listed as 7, 12 and three empty texts: the
        // partner's key stays, only its names are withheld.
        if (!q.isNull(u"Entidade_Excluida"_s) && !q.flag(u"Entidade_Excluida"_s)) {
            row.razaoSocial = q.text(u"RazaoSocial"_s);
            row.fantasia = q.text(u"Fantasia"_s);
            row.cnpj = q.text(u"CNPJ"_s);
        }
        rows.push_back(row);
    }
    return rows;
}

AddEmpresaResult EmpresasRegister::add(qint64 idEntidade, const common::AuditStamp& stamp)
{
    if (idEntidade == 0)
        return { AddEmpresaOutcome::NoPartner, 0 };
    return platform::TransactionRetry::run(m_db, [&]() -> AddEmpresaResult {
        platform::Transaction transaction(m_db);
        // Holds the partner's row to the end, as the partner delete does: a partner deleted
        // meanwhile becomes no company, and a delete waiting behind this one sees the new company.
        if (m_db.execute(u"UPDATE ENTIDADE SET EXCLUIDO = EXCLUIDO WHERE ID_ENTIDADE = ? AND EXCLUIDO = ?"_s, { idEntidade, false }) != 1)
            return { AddEmpresaOutcome::NoPartner, 0 };
        // Two adds of the same partner meet at the row update above, so this check must stay after
        // it. The index on ID_ENTIDADE and EXCLUIDO is not unique and would not stop a second live
        // company.
        if (m_db.selectOne(u"SELECT ID_EMPRESA FROM EMPRESAS WHERE ID_ENTIDADE = ? AND EXCLUIDO = ?"_s, { idEntidade, false }))
            return { AddEmpresaOutcome::AlreadyRegistered, 0 };

        platform::ColumnValues values = stamp.columns(common::AuditWrite::Insert);
        values.push_back({ u"ID_ENTIDADE"_s, idEntidade });
        values.push_back({ u"EXCLUIDO"_s, false });
        const qint64 idEmpresa = m_db.insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, values);

        // Needs the key the insert returned, and must come before the commit so that the company
        // and its pairs are kept or lost together.
        addPairsForNewCompany(m_db, idEmpresa, stamp);
        transaction.commit();
        return { AddEmpresaOutcome::Added, idEmpresa };
    });
}

bool EmpresasRegister::remove(qint64 idEmpresa, const common::AuditStamp& stamp)
{
    return idEmpresa != 0 && common::softDelete(m_db, common::LiveRows::byKey(u"EMPRESAS"_s, u"ID_EMPRESA"_s, idEmpresa), stamp) > 0;
}

} // namespace registers
