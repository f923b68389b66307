#pragma once

#include "platform/data/SchemaStep.h"

namespace schema {

// Every schema step of every area, in the one numbered sequence the program applies.
platform::SchemaSteps allSchemaSteps();

} // namespace schema
