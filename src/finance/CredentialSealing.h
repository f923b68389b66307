#pragma once

#include <QStringList>

namespace common {
class Session;
}

namespace platform {
class Database;
}

namespace finance {

class CredentialCipher;

// What a pass over the stored credentials did.
struct SealingReport {
    int sealed = 0;
    // Values of the sealed form that do not open under the key (sealed under another key, or
    // damaged): the pass cannot tell them from a clear value and leaves them as they are.
    int notSealed = 0;
    // The key configured is the public demonstration key.
    bool demoKey = false;

    // What the user is told at start: nothing when all is well.
    [[nodiscard]] QStringList warnings() const;
};

// Seals under the key every billing-agreement credential still stored in clear (written
// before sealing existed), all in one transaction. A stored value is sealed when it opens
// under the key, whatever its first letters; each value in clear is sealed by its row's key,
// and a value another workstation changed meanwhile is left as that workstation wrote it.
[[nodiscard]] SealingReport sealStoredCredentials(platform::Database& db, const CredentialCipher& cipher);

// At start: with a key in the configuration, seals what is still in clear; without one,
// nothing. Throws DatabaseError.
[[nodiscard]] SealingReport sealStoredCredentialsAtStart(common::Session& session);

} // namespace finance
