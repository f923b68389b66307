#include "registers/UsuariosEmpresasRegister.h"

#include "common/LiveRows.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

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
            q.flag(u"Habilitada"_s) });
    }
    return rows;
}

std::vector<qint64> UsuariosEmpresasRegister::update(
    qint64 idUsuario, const std::vector<std::pair<qint64, bool>>& habilitadas, const common::AuditStamp& stamp)
{
    std::vector<qint64> missing;
    return platform::TransactionRetry::run(m_db, [&, missing]() mutable {
        platform::Transaction transaction(m_db);
        for (const auto& [idEmpresa, habilitada] : habilitadas) {
            platform::ColumnValues values {{u"Habilitada"_s, habilitada}};
            stamp.addTo(values, common::AuditWrite::Change);
            const int changed = common::updateMatchingRows(
                m_db, u"USUARIOS_EMPRESAS"_s, {{u"ID_Usuario"_s, idUsuario}, {u"ID_EMPRESA"_s, idEmpresa}}, values);
            if (changed == 0)
                missing.push_back(idEmpresa);
        }
        transaction.commit();
        return missing;
    });
}

} // namespace registers
