#pragma once

#include "common/AuditStamp.h"
#include "platform/data/Database.h"

#include <vector>

namespace registers {

// A partner offered to become a company, or a company with its partner's names.
struct EmpresaEntidadeRow {
    qint64 idEmpresa = 0; // 0 in the partner list
    qint64 idEntidade = 0;
    QString razaoSocial;
    QString fantasia;
    QString cnpj;
};

enum class AddEmpresaOutcome { Added, AlreadyRegistered, NoPartner };

struct AddEmpresaResult {
    AddEmpresaOutcome outcome = AddEmpresaOutcome::NoPartner;
    qint64 idEmpresa = 0; // the new company when added
};

// The issuing companies (EMPRESAS), each made from one partner row. Adding a company gives
// every live user a disabled pair with it, so the mapping window has a row to switch on.
// Errors come as DatabaseError.
class EmpresasRegister {
public:
    explicit EmpresasRegister(platform::Database& db)
        : m_db(db)
    {
    }

    // Every live partner, whatever its kind, companies' partners included.
    [[nodiscard]] std::vector<EmpresaEntidadeRow> partners();
    // The live companies; a partner that is deleted or missing gives empty names.
    [[nodiscard]] std::vector<EmpresaEntidadeRow> companies();

    // Refuses a partner that already has a live company. The company and its users' pairs
    // are written in one transaction.
    [[nodiscard]] AddEmpresaResult add(qint64 idEntidade, const common::AuditStamp& stamp);
    // Marks the company deleted; its records keep their ID_EMPRESA. Whether a row was marked.
    [[nodiscard]] bool remove(qint64 idEmpresa, const common::AuditStamp& stamp);

private:
    platform::Database& m_db;
};

} // namespace registers
