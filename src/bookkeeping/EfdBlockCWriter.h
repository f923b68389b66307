#pragma once

#include "bookkeeping/EfdDirection.h"
#include "bookkeeping/EfdLeftOutDocuments.h"
#include "bookkeeping/EfdRequiredFields.h"

#include <QString>

#include <functional>
#include <vector>

namespace platform {
class Database;
}

namespace bookkeeping {

// The bookkeeping file of one direction, company and period, line by line in the order the
// accounting package reads: 0000, 0001, 0002, 0005, 0100, every 0150, 0190 and 0200, then each
// document's C100 followed by its C170 lines. Reads only, inside one transaction that it
// rolls back, so every record comes from the same state of the books.
class EfdBlockCWriter {
public:
    // Receives each line without its line end; may throw to stop the run.
    using LineSink = std::function<void(const QString& line)>;

    EfdBlockCWriter(platform::Database& db, EfdDirection direction, EfdPeriod period);

    // Throws EfdStop when a field the layout requires is empty (EfdRequiredFields), a
    // document's stored series is longer than its field (efdSeriesCarried) or a document line's
    // CST_ICMS lacks its origin or ICMS situation; platform::DatabaseError when a query fails,
    // and whatever the sink throws.
    void write(const LineSink& sink);

    // What the clerk reads before the closing message about the documents of the period the
    // last write left out for their document type, read in its snapshot (goods-in invoices
    // without an accepted "Tipo de Documento"); empty when none.
    [[nodiscard]] QString leftOutNotice() const { return efdLeftOutNotice(m_leftOut, m_sources); }

private:
    void writeDocuments(const LineSink& sink, const EfdRequiredFields& required);

    platform::Database& m_db;
    EfdDirection m_direction;
    EfdSources m_sources;
    EfdPeriod m_period;
    std::vector<EfdLeftOutDocument> m_leftOut;
};

} // namespace bookkeeping
