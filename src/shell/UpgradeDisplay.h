#pragma once

#include "platform/data/SchemaProgress.h"

namespace shell {

// How the start-up shows the clerk an upgrade of the database (the shell's windows give one).
// Every call comes on the thread that started the program, while the upgrade runs on a thread
// of its own; the progress of SchemaProgress comes between upgradeStarting and upgradeEnded.
class UpgradeDisplay : public platform::SchemaProgress {
public:
    // Another start of the program is upgrading the database: this one waits for it to end.
    virtual void anotherStartUpgrades() = 0;
    // An upgrade of `steps` steps begins (`creating`: of a new, empty database), before its first.
    virtual void upgradeStarting(int steps, bool creating) = 0;
    // Nothing more to show, whether the upgrade ended, failed, or was another start's.
    virtual void upgradeEnded() = 0;
};

} // namespace shell
