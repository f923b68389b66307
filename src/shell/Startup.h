#pragma once

#include "platform/data/SchemaStep.h"
#include "common/Session.h"

#include <memory>

namespace shell {

class UpgradeDisplay;

// The start-up road: the configuration file in the program folder, the connection, the
// schema brought up to date, then the values fixed for the run. Throws StartupError with
// the text to show when any of them fails.
//
// One start at a time upgrades a database (platform::UpgradeGate); another start meanwhile waits
// for it. With a display, the clerk sees the upgrade, or the wait, while it runs aside on a
// connection of its own; without one (tests, benchmarks) it runs on the session's connection.
std::unique_ptr<common::Session> startSession(const QString& programFolder, const platform::SchemaSteps& schema,
    UpgradeDisplay* display = nullptr);

} // namespace shell
