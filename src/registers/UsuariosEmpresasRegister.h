#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "platform/data/Database.h"

#include <vector>

namespace registers {

struct UsuarioEmpresaUserRow {
    qint64 id = 0;
    QString nomeCompleto;
    QString deptoCargo;
};

// One pair of a user and a live company, as the mapping window shows it.
struct UsuarioEmpresaPair {
    qint64 idEmpresa = 0;
    qint64 idUsuario = 0;
    QString razaoSocial;
    QString fantasia;
    bool habilitada = false;
    common::LoadedRecord loaded {}; // Habilitada as the list loaded it, for the update to compare
};

// Which companies each user may log in to (USUARIOS_EMPRESAS). The pairs come into being
// with the users and the companies; here they are only switched on and off. Errors come as
// DatabaseError.
class UsuariosEmpresasRegister {
public:
    explicit UsuariosEmpresasRegister(platform::Database& db)
        : m_db(db)
    {
    }

    // The live users.
    [[nodiscard]] std::vector<UsuarioEmpresaUserRow> users();
    // The user's pairs with the live companies, by legal name.
    [[nodiscard]] std::vector<UsuarioEmpresaPair> pairs(qint64 idUsuario);
    // Writes the pairs the clerk changed (habilitada differs from what the list loaded) in one
    // transaction; an unchanged pair is not written, so what another workstation left in it
    // stays. Each changed pair is locked and compared with what the list loaded: a pair changed
    // on another workstation meanwhile refuses the whole update (common::DocumentRefused,
    // changedPairMessage), nothing written. The companies whose pair does not exist (nothing
    // was written for them); the others are written all the same.
    [[nodiscard]] std::vector<qint64> update(qint64 idUsuario, const std::vector<UsuarioEmpresaPair>& loaded,
                                             const std::vector<std::pair<qint64, bool>>& habilitadas, const common::AuditStamp& stamp);

    // "O acesso à empresa <razão social> foi alterado em outra estação."
    [[nodiscard]] static QString changedPairMessage(const QString& razaoSocial);

private:
    platform::Database& m_db;
};

} // namespace registers
