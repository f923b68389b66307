#pragma once

#include "platform/data/ConnectionSettings.h"

#include <QLockFile>

#include <memory>

namespace platform {

class Database;

// One start of the program at a time upgrades a database: the one holding this gate, from
// before it reads the schema version until its upgrade ends. A file database is guarded by a
// lock file beside it, taken before the file is opened (an upgrade under way may hold the file
// itself); a server's database by a lock of the server, taken on the start's connection once the
// version read shows an upgrade due (and read again under it), only where the session is known
// kept, and let go with it, however the start ends. A lock file left by a program that died on this
// computer is taken over.
class UpgradeGate {
public:
    explicit UpgradeGate(const ConnectionSettings& settings);
    ~UpgradeGate();
    UpgradeGate(const UpgradeGate&) = delete;
    UpgradeGate& operator=(const UpgradeGate&) = delete;

    // Whether the gate is taken on the connection (a server's lock) rather than before the
    // database is opened.
    [[nodiscard]] bool needsConnection() const;
    // Takes the gate unless another start holds it: whether this start holds it now. Where no
    // gate can be kept (a folder nobody may write in) there is nobody to wait for: true.
    [[nodiscard]] bool tryTake(Database* connection = nullptr);
    void release();

private:
    std::unique_ptr<QLockFile> m_file;
    Database* m_connection = nullptr;
    bool m_held = false;
};

} // namespace platform
