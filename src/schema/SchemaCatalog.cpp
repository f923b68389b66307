#include "schema/SchemaCatalog.h"

namespace schema {

platform::SchemaSteps allSchemaSteps()
{
    return {};
}

} // namespace schema
