/*
 * Shows which companies a user may log in to and saves the switches the clerk changed. The list
 * from pairs has a second use: the caller hands it back to update as loaded, where it tells which
 * switches differ and what each row held when it was read. For a changed pair, update locks the
 * row, compares it and writes it, with one commit after the loop. Companies without a pair are
 * collected and returned, while a pair changed elsewhere ends the update with an exception.
 */
#include "registers/UsuariosEmpresasRegister.h"

#include "common/DocumentGuard.h"
#include "common/LiveRows.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include <algorithm>

namespace registers {

using namespace Qt::StringLiterals;

std::vector<UsuarioEmpresaUserRow> UsuariosEmpresasRegister::users()
{
    std::vector<UsuarioEmpresaUserRow> rows;
    platform::Query q
        = m_db.select(u"SELECT ID_USUARIO, Nome_Completo, Depto_Cargo FROM USUARIOS WHERE EXCLUIDO = ? ORDER BY ID_USUARIO"_s, { false });
    while (q.next())
        rows.push_back({ q.int64(u"ID_USUARIO"_s), q.text(u"Nome_Completo"_s), q.text(u"Depto_Cargo"_s) });
    return rows;
}

std::vector<UsuarioEmpresaPair> UsuariosEmpresasRegister::pairs(qint64 idUsuario)
{
    std::vector<UsuarioEmpresaPair> rows;
    platform::Query q = m_db.select(u"SELECT ID_EMPRESA, ID_USUARIO, RazaoSocial, Fantasia, Habilitada FROM CON_USUARIO_EMPRESA"
                                    " WHERE EXCLUIDO = ? AND ID_USUARIO = ? ORDER BY RazaoSocial, ID_EMPRESA"_s,
        { false, idUsuario });
    while (q.next()) {
        rows.push_back({ q.int64(u"ID_EMPRESA"_s), q.int64(u"ID_USUARIO"_s), q.text(u"RazaoSocial"_s), q.text(u"Fantasia"_s),
            q.flag(u"Habilitada"_s), common::LoadedRecord::of(q, QStringList { u"Habilitada"_s }) });
    }
    return rows;
}

namespace {

// The pair as the guard names it: the user's row of the company.
common::GuardedDocument pairDocument(qint64 idUsuario, const UsuarioEmpresaPair& listed)
{
    // Names the row by user and company together, because the loaded list does not carry
    // ID_USUARIO_EMPRESA.
    common::GuardedDocument pair {u"USUARIOS_EMPRESAS"_s, u"ID_Usuario"_s, idUsuario, u"O acesso à empresa %1"_s.arg(listed.razaoSocial),
                                  listed.idEmpresa};
    // USUARIOS_EMPRESAS has no EXCLUIDO column, so the guard must not treat it as a table with
    // deletion marks.
    pair.softDeleted = false;
    return pair;
}

} // namespace

QString UsuariosEmpresasRegister::changedPairMessage(const QString& razaoSocial)
{
    // The update recognises a changed pair by comparing the guard's refusal with this text. Its
    // subject must stay the same as the one in pairDocument; if only one were reworded, a changed
    // pair would be reported as missing.
    return common::happenedElsewhere(u"O acesso à empresa %1"_s.arg(razaoSocial), u"alterado"_s);
}

std::vector<qint64> UsuariosEmpresasRegister::update(qint64 idUsuario, const std::vector<UsuarioEmpresaPair>& loaded,
                                                     const std::vector<std::pair<qint64, bool>>& habilitadas, const common::AuditStamp& stamp)
{
    std::vector<qint64> missing;
    return platform::TransactionRetry::run(m_db, [&, missing]() mutable {
        platform::Transaction transaction(m_db);
        for (const auto& [idEmpresa, habilitada] : habilitadas) {
            const auto listed = std::find_if(loaded.begin(), loaded.end(), [idEmpresa](const UsuarioEmpresaPair& pair) {
                return pair.idEmpresa == idEmpresa;
            });
            // A pair the list did not load has nothing to compare; one the clerk left as loaded is not written.
            if (listed == loaded.end()) {
                missing.push_back(idEmpresa);
                continue;
            }
            if (listed->habilitada == habilitada)
                continue;
            common::GuardedDocument pair = pairDocument(idUsuario, *listed);
            pair.loaded = listed->loaded;
            const common::LockedRecord locked = common::lockLoadedRecord(m_db, pair);
            if (!locked) {
                // No such pair: told as missing; changed meanwhile: nothing of the update is written.
                if (locked.refusal != changedPairMessage(listed->razaoSocial)) {
                    missing.push_back(idEmpresa);
                    continue;
                }
                // Leaves before the commit, which also discards pairs handled earlier in the loop:
                // with 3 and 5 written and 8 changed elsewhere, none of the three is kept.
                throw common::DocumentRefused(locked.refusal);
            }
            platform::ColumnValues values {{u"Habilitada"_s, habilitada}};
            stamp.addTo(values, common::AuditWrite::Change);
            // A write that reached no row is reported like a pair that does not exist, and the
            // loop goes on.
            if (locked.write(values) == 0)
                missing.push_back(idEmpresa);
        }
        // Reached even when some companies are missing, so the pairs that could be written are
        // kept.
        transaction.commit();
        return missing;
    });
}

} // namespace registers
