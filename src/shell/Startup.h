#pragma once

#include "platform/data/SchemaStep.h"
#include "common/Session.h"

#include <memory>

namespace shell {

// The start-up road: the configuration file in the program folder, the connection, the
// schema brought up to date, then the values fixed for the run. Throws StartupError with
// the text to show when any of them fails.
std::unique_ptr<common::Session> startSession(const QString& programFolder, const platform::SchemaSteps& schema);

} // namespace shell
