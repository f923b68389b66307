#pragma once

#include "platform/data/ConnectionSettings.h"
#include "platform/data/SchemaStep.h"

#include <functional>

namespace shell {

class UpgradeDisplay;

// Upgrades the database on a thread and a connection of its own while the calling thread goes
// on handling its events (the window stays drawn and answers), telling `display` on the calling
// thread how it goes. Returns how many steps ran; throws what the upgrade threw.
int runShownUpgrade(const platform::ConnectionSettings& settings, const platform::SchemaSteps& schema, UpgradeDisplay& display);

// Handles the calling thread's events until `done` holds, asked a few times a second.
void waitHandlingEvents(const std::function<bool()>& done);

} // namespace shell
