#pragma once

namespace common {
class Session;
}

namespace platform {
class Database;
}

namespace finance {

class CredentialCipher;

// Seals under the key every billing-agreement credential still stored in clear (written
// before sealing existed), all in one transaction. A value another workstation changed
// meanwhile is left as that workstation wrote it. The count of values sealed.
int sealStoredCredentials(platform::Database& db, const CredentialCipher& cipher);

// At start: with a key in the configuration, seals what is still in clear; without one,
// nothing. Throws DatabaseError.
int sealStoredCredentialsAtStart(common::Session& session);

} // namespace finance
