/*
 * Upgrades a stored password hash by compare-and-set: the verified hash in the WHERE clause
 * decides whether the row may still be overwritten.
 */
#include "shell/PasswordRehash.h"

#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "common/PasswordHash.h"

namespace shell {

using namespace Qt::StringLiterals;

bool rehashIfOutdated(platform::Database& db, qint64 idUsuario, const QString& verifiedHash, const QString& password)
{
    if (!common::needsRehash(verifiedHash))
        return false;
    // Hashed before the transaction opens: the write lock is not held through the hashing.
    const QString fresh = common::hashPassword(password);
    // The hash is made outside this lambda, so each run of it writes the same value.
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        const int changed = db.execute(u"UPDATE USUARIOS SET SenhaHash = ? WHERE ID_USUARIO = ? AND SenhaHash = ?"_s,
            { fresh, idUsuario, verifiedHash });
        transaction.commit();
        // Zero rows means the stored hash changed or the user is gone.
        return changed == 1;
    });
}

} // namespace shell
