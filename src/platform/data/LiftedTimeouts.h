#pragma once

#include <memory>

namespace platform {

class Database;
class LockWaitWatch;
class SchemaProgress;

// A schema upgrade is not a clerk's save: while this lives, the connection's statements run
// without the clerk's time-outs (neither the engine's statement and lock time-outs nor the
// program's own deadline on the server's answer), and a lock another workstation holds is
// waited for as long as it is held, each wait told to `progress` (may be null) as it begins and
// ends. The clerk's limits come back at its end, however the work ended.
class LiftedTimeouts {
public:
    LiftedTimeouts(Database& db, SchemaProgress* progress);
    ~LiftedTimeouts();
    LiftedTimeouts(const LiftedTimeouts&) = delete;
    LiftedTimeouts& operator=(const LiftedTimeouts&) = delete;

private:
    void restore() noexcept;

    Database& m_db;
    std::unique_ptr<LockWaitWatch> m_watch;
};

} // namespace platform
