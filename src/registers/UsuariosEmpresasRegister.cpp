#include "registers/UsuariosEmpresasRegister.h"

#include "platform/data/Transaction.h"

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
    qint64 idUsuario, const std::vector<std::pair<qint64, bool>>& habilitadas, const GeneralRegisterStamp& stamp)
{
    std::vector<qint64> missing;
    platform::Transaction transaction(m_db);
    for (const auto& [idEmpresa, habilitada] : habilitadas) {
        const int changed
            = m_db.execute(u"UPDATE USUARIOS_EMPRESAS SET Habilitada = ?, DATA_ULT_ALT = ?, HORA_ULT_ALT = ?, USUARIO_ULT_ALT = ?"
                           " WHERE ID_Usuario = ? AND ID_EMPRESA = ?"_s,
                { habilitada, stamp.date, stamp.time, stamp.user, idUsuario, idEmpresa });
        if (changed == 0)
            missing.push_back(idEmpresa);
    }
    transaction.commit();
    return missing;
}

} // namespace registers
