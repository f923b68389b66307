#pragma once

#include "common/AuditStamp.h"

#include <QString>

namespace platform {
class Database;
}

namespace shell {

// What the demo company needs before its first document, written inside the demo seed's
// transaction and stamped as the demo installation's rows: units, payment terms, an
// operation nature, the states' internal ICMS rates, the CFOP rows 5101, 6101 and 1101 with
// their tax defaults, one invoice model per destination, a collaborator, the demo user's
// approval limit, tests and norms for certificates, a bank with an account and a billing
// agreement for slips, and the warehouse "Principal" handed to the demo company.
// The names the demo's bank, account and agreement are picked by in the slip window.
extern const QString kDemoBank;
extern const QString kDemoAccount;
extern const QString kDemoAgreement;

void seedDemoRegisters(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idUsuario);

} // namespace shell
