/*
 * Asks the schema writer to widen three text columns of the billing agreements table, one after
 * another.
 */
#include "finance/schema/FinanceSchema.h"

#include "platform/data/SchemaWriter.h"

namespace finance {

void widenCredentialColumns(platform::SchemaWriter& writer)
{
    for (const char* column : { "ConvenioApiId", "ConvenioApiKey", "ConvenioApiSecret" })
        writer.widenTextColumn(QStringLiteral("BANCOS_CONTAS_CONVENIOS"), QString::fromLatin1(column));
}

} // namespace finance
