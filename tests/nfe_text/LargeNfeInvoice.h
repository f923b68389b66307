#pragma once

#include "nfe_text/NfeTxtWriter.h"

#include <QString>

namespace platform {
class Database;
}

// The invoice of many items the NF-e benchmark writes its file from. The suite runs the same
// invoice through the writer (NfeTxtWriter.ALargeInvoiceOfTheBenchmarkIsWritten), so a field
// the writer comes to require fails a test instead of leaving the benchmark measuring nothing.
namespace nfe_text_fixture {

struct LargeNfeInvoice {
    qint64 invoiceId = 0;
    qint64 companyId = 0;
    qint64 emitterId = 0;
};

// Writes, on a database with the whole schema, a company selling `items` items (each a line
// with its own product, NCM, CFOP and CST ICMS) to a customer of another state, with every
// field a run requires; the reference rows the lists seed are reused.
[[nodiscard]] LargeNfeInvoice writeLargeNfeInvoice(platform::Database& db, int items);

// The options of a run of that invoice: its company, São Paulo's time zone, 05/03/2024, the
// proposed folder inside `folder`.
[[nodiscard]] nfe_text::NfeRunOptions largeNfeInvoiceOptions(const LargeNfeInvoice& invoice, const QString& folder);

} // namespace nfe_text_fixture
