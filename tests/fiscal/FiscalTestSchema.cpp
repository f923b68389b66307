/*
 * Creates the fiscal tables, then the fiscal views, in the given database; the views come last
 * because they read from the tables.
 */
#include "FiscalTestSchema.h"

#include "fiscal/schema/FiscalSchema.h"
#include "platform/data/Database.h"
#include "platform/data/SchemaWriter.h"

namespace fiscal_test {

void buildFiscalSchema(platform::Database& db)
{
    platform::SchemaWriter writer(db);
    for (const platform::TableDef& table : fiscal::fiscalTables())
        writer.createTable(table);
    for (const platform::ViewDef& view : fiscal::fiscalViews())
        writer.createView(view);
}

} // namespace fiscal_test
