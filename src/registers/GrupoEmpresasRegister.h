#pragma once

#include "common/AuditStamp.h"
#include "platform/data/Database.h"

#include <vector>

namespace registers {

// One company of a business group, as the group's company list shows it.
struct GrupoEmpresasRow {
    qint64 id = 0; // ID_GRUPO_EMPRESA
    qint64 idGrupo = 0;
    qint64 idEmpresa = 0;
    QString razaoSocial;
    QString cnpj; // "00.000.000/0000-00" when stored as digits, else as stored
};

// Which companies belong to each business group (GRUPOS_EMPRESAS_EMPRESAS): each company at
// most once per group. Rows are added and deleted, never changed. Errors come as DatabaseError.
class GrupoEmpresasRegister {
public:
    enum class Addition { Added, AlreadyMember, NoGroup, NoCompany };

    explicit GrupoEmpresasRegister(platform::Database& db) : m_db(db) {}

    // The group's companies by legal name, deleted companies included.
    [[nodiscard]] std::vector<GrupoEmpresasRow> list(qint64 idGrupo);
    [[nodiscard]] bool contains(qint64 idGrupo, qint64 idEmpresa);
    // Adds the company to the group, in one transaction with the checks that the group and
    // the company exist and that the company is not in the group yet.
    [[nodiscard]] Addition add(qint64 idGrupo, qint64 idEmpresa, const common::AuditStamp& stamp);
    // NoGroup or NoCompany when the group or the company of a new row does not exist;
    // Added when both do. Run inside the insert's transaction.
    [[nodiscard]] Addition missingParent(qint64 idGrupo, qint64 idEmpresa);
    // Whether a row was deleted.
    [[nodiscard]] bool remove(qint64 idGrupoEmpresa);

private:
    platform::Database& m_db;
};

} // namespace registers
