#include "FullSchema.h"

#include "platform/data/SchemaMigrator.h"
#include "schema/SchemaCatalog.h"

namespace testing_support {

void createFullSchema(platform::Database& db)
{
    platform::SchemaMigrator(db, schema::allSchemaSteps()).migrate();
}

} // namespace testing_support
