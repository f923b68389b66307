#pragma once

#include "platform/data/Database.h"

#include <QString>

#include <vector>

namespace registers {

struct GrupoEmpresarialRow {
    qint64 id = 0;
    QString descricao;
};

// The reads of the business groups (GRUPOS_EMPRESAS) besides their register window: the
// group list of the companies-of-a-group window, and the member count that tells why the
// database refused a group's delete. Errors come as DatabaseError.
class GrupoEmpresarialRegister {
public:
    explicit GrupoEmpresarialRegister(platform::Database& db)
        : m_db(db)
    {
    }

    // Live groups by description.
    [[nodiscard]] std::vector<GrupoEmpresarialRow> list();
    // How many companies belong to the group.
    [[nodiscard]] qint64 companyCount(qint64 id);

private:
    platform::Database& m_db;
};

} // namespace registers
