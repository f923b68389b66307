#pragma once

#include "registers/GeneralRegisterColumns.h"

#include <optional>
#include <vector>

namespace registers {

struct GrupoEmpresarialRow {
    qint64 id = 0;
    QString descricao;
};

// The business groups (GRUPOS_EMPRESAS) of the installation. A group keeps only its creation
// stamp, and is deleted outright; the database refuses that while companies belong to it.
// Errors come as DatabaseError.
class GrupoEmpresarialRegister {
public:
    enum class Removal { Removed, NotFound, HasCompanies };

    explicit GrupoEmpresarialRegister(platform::Database& db) : m_db(db) {}

    // Live groups by description.
    [[nodiscard]] std::vector<GrupoEmpresarialRow> list();
    [[nodiscard]] std::optional<GrupoEmpresarialRow> load(qint64 id);
    // Adds a group when id is 0 (with DATA_CADASTRO and USUARIO_CADASTRO), else rewrites its
    // description only; the group's key, or 0 when the group to rewrite no longer exists.
    [[nodiscard]] qint64 save(qint64 id, const QString& descricao, const GeneralRegisterStamp& stamp);
    // Deletes the group unless companies belong to it; any other failure is thrown.
    [[nodiscard]] Removal remove(qint64 id);
    [[nodiscard]] qint64 companyCount(qint64 id);

private:
    platform::Database& m_db;
};

} // namespace registers
