#pragma once

#include <QDate>
#include <QString>

namespace platform {
class Database;
}

namespace shell {

// The demo installation's data, asked for by section "Demonstracao" of the configuration
// file: "Dados=1", the demo user's name ("Usuario") and the Argon2id hash of its password
// ("Senha_Usuario"). The demo company (its own partner row with a main address in São Paulo)
// and the demo user enabled for it, with the registers a first document needs (see
// seedDemoRegisters), are written only into a database that has no partner,
// no company and no user at all, in one transaction; any other database is left alone.
// True when the rows were written. Throws DatabaseError when the writing fails.
[[nodiscard]] bool seedDemoDataIfNew(platform::Database& db, const QString& configurationFile, const QDate& today);

} // namespace shell
