#pragma once

#include "common/ui/SessionWindowSupport.h"

// What the sales windows read of the login and how they lay out a labelled box.
namespace sales::window_support {
using namespace common::window_support;
} // namespace sales::window_support
