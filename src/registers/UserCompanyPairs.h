#pragma once

#include "common/AuditStamp.h"
#include "platform/data/Database.h"

namespace registers {

// The USUARIOS_EMPRESAS pairs come into being with the users and the companies, so every
// user has a pair with every live company for the mapping window to switch. Both run inside
// the caller's transaction.

// A new user: enabled for the company logged in while creating it, disabled for the others.
void addPairsForNewUser(platform::Database& db, qint64 idUsuario, qint64 idEmpresaLogada, const common::AuditStamp& stamp);
// A new company: a disabled pair for every live user.
void addPairsForNewCompany(platform::Database& db, qint64 idEmpresa, const common::AuditStamp& stamp);

} // namespace registers
