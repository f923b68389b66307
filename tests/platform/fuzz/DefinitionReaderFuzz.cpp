// The report-definition reader on any bytes: it must end and either refuse with ReportError or
// give a definition whose tables and formula fields can be used.
#include "platform/reports/DefinitionReader.h"
#include "platform/reports/ReportError.h"
#include "platform/reports/SelectionFormula.h"

#include <cstddef>
#include <cstdint>

using namespace platform::reports;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const ReportDefinition definition = DefinitionReader::read(xml, QStringLiteral("fuzz.rpt"));
        static_cast<void>(definition.tables());
        static_cast<void>(definition.hasTotals());
        for (const FormulaField& field : definition.formulaFields) {
            try {
                static_cast<void>(SelectionFormula::toSql(QStringLiteral("{@%1}>0").arg(field.name), definition.formulaFields));
            } catch (const ReportError&) {
            }
        }
    } catch (const ReportError&) {
    }
    return 0;
}
