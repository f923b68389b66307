#pragma once

#include <QString>

namespace platform {
class Database;
}

namespace shell {

// After a successful login: replaces a user's hash made at an older cost by one at today's
// (kPasswordCost), in one transaction of one conditional statement. Only the hash that was
// verified is replaced, so a password changed meanwhile on another workstation stays, and two
// workstations logging the same user in at once both leave a hash of the same password. The
// audit columns stay: nobody changed the user. True when the row was rewritten; throws
// DatabaseError, or std::runtime_error when hashing fails, leaving the old hash in place.
[[nodiscard]] bool rehashIfOutdated(platform::Database& db, qint64 idUsuario, const QString& verifiedHash,
    const QString& password);

} // namespace shell
