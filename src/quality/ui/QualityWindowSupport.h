#pragma once

#include "common/ui/SessionWindowSupport.h"

// What the quality windows read of the login.
namespace quality::window_support {
using namespace common::window_support;
} // namespace quality::window_support
