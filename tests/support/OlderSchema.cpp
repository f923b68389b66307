#include "OlderSchema.h"

#include "platform/data/SchemaMigrator.h"
#include "platform/data/SchemaWriter.h"
#include "schema/SchemaCatalog.h"

#include <stdexcept>

namespace testing_support {

void migrateAsBeforeKeysGivenOnce(platform::Database& db)
{
    platform::SchemaSteps steps = schema::allSchemaSteps();
    std::erase_if(steps, [](const platform::SchemaStep& step) { return step.version > kBeforeKeysGivenOnce; });
    const platform::Dialect& dialect = db.dialect();
    if (!dialect.reusingKeyColumnType.isEmpty()) {
        // The last step of that version also declares every key the older way, through the
        // procedure that makes tables again.
        platform::SchemaStep& last = steps.back();
        last.rebuildsTables = true;
        last.apply = [apply = last.apply, &dialect](platform::SchemaWriter& writer) {
            apply(writer);
            for (const platform::TableDef& table : schema::allTables()) {
                QString sql = writer.storedTableSql(table.name());
                if (!sql.contains(dialect.keyColumnType))
                    throw std::runtime_error("no newer key in " + table.name().toStdString());
                writer.rebuildTable(table.name(), sql.replace(dialect.keyColumnType, dialect.reusingKeyColumnType));
            }
        };
    }
    platform::SchemaMigrator(db, steps).migrate();
}

} // namespace testing_support
