/*
 * Produces the bookkeeping file as a stream of lines pushed into the caller's sink, all read under
 * one snapshot transaction. The opening lines come first, then the participants, units and items
 * of block 0, and last the documents with their lines. Every line goes through the required-field
 * check on its way out. Documents and their lines come from two queries in the same order, which
 * are walked side by side instead of querying once per document.
 */
#include "bookkeeping/EfdBlockCWriter.h"

#include "bookkeeping/EfdBlockZeroRecords.h"
#include "bookkeeping/EfdDocumentRecords.h"
#include "bookkeeping/EfdOpeningRecords.h"
#include "bookkeeping/EfdRequiredFields.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/data/Transaction.h"

#include <vector>

namespace bookkeeping {

EfdBlockCWriter::EfdBlockCWriter(platform::Database& db, EfdDirection direction, EfdPeriod period)
    : m_db(db)
    , m_direction(direction)
    , m_sources(efdSources(direction))
    , m_period(period)
{
}

void EfdBlockCWriter::write(const LineSink& sink)
{
    // Never committed: the run writes nothing. One snapshot, so an invoice saved meanwhile at
    // another workstation is in both block 0 and block C or in neither.
    platform::Transaction reads(m_db, platform::Transaction::Mode::ReadSnapshot);
    // Read inside the snapshot so the notice agrees with the lines written. Until write has run,
    // the list is empty.
    m_leftOut = efdDocumentsLeftOut(m_db, m_sources, m_period);
    // Every line passes the one table of required fields before the sink sees it.
    EfdRequiredFields required(m_direction);
    // The check comes before the sink, so a line that stops the run is never delivered, though the
    // lines before it already have been.
    const LineSink checked = [&required, &sink](const QString& line) {
        required.check(line);
        sink(line);
    };
    for (const QString& line : efdOpeningLines(m_db, m_period))
        checked(line);
    EfdBlockZeroRecords blockZero(m_db, m_sources, m_period);
    for (const QString& line : blockZero.participantLines())
        checked(line);
    for (const QString& line : blockZero.unitAndItemLines())
        checked(line);
    writeDocuments(checked, required);
}

void EfdBlockCWriter::writeDocuments(const LineSink& sink, const EfdRequiredFields& required)
{
    QString filter = efdPeriodFilter(m_sources);
    if (!m_sources.documentTypes.isEmpty())
        filter += QStringLiteral(" AND ") + m_sources.documentTypes;
    // Both queries below use this order, and the walk over them depends on it. The key after the
    // number keeps documents sharing a number apart, so their lines do not interleave.
    const QString order = QStringLiteral(" ORDER BY d.NUMERO_NFe, d.%1").arg(m_sources.documentKey);
    const QVariantList values = efdPeriodValues(m_period);

    std::vector<platform::Row> documents;
    {
        platform::Query rows = m_db.select(QStringLiteral("SELECT d.* FROM %1 d WHERE ").arg(m_sources.documents) + filter + order, values);
        while (rows.next())
            documents.push_back(rows.row());
    }
    // All the period's lines in one pass, in the documents' order.
    platform::Query lines = m_db.select(QStringLiteral("SELECT l.* FROM %1 l JOIN %2 d ON d.%3 = l.%3 WHERE ")
                                            .arg(m_sources.lines, m_sources.documents, m_sources.documentKey)
            + filter + order + QStringLiteral(", l.ID_LINHA"),
        values);
    // True while the lines query stands on a row not yet written. With documents 5, 6 and 7 and
    // lines for 5, 5 and 7, document 5 takes two rows, 6 is passed over because the waiting row
    // belongs to 7, and 7 takes the last.
    bool pending = lines.next();
    for (const platform::Row& document : documents) {
        const qint64 key = document.int64(m_sources.documentKey);
        if (!pending || lines.int64(m_sources.documentKey) != key)
            continue; // a document without lines has no record
        // Checked after the skip above, so a document without lines cannot stop the run over its
        // series.
        if (!efdSeriesCarried(document))
            required.stopAtDocument(document.text(QStringLiteral("NUMERO_NFe")), u"Série");
        sink(efdDocumentLine(document, m_direction,
            EfdBlockZeroRecords::participantCode(document.text(QStringLiteral("CNPJ")), document.int64(m_sources.partner))));
        int number = 0;
        while (pending && lines.int64(m_sources.documentKey) == key) {
            // The line is built before its code is checked because the stop reports the line
            // itself. Numbering restarts at 1 for each document.
            const QString line = efdDocumentItemLine(lines, m_direction, ++number);
            if (const QString code = missingIcmsCode(lines); !code.isEmpty())
                required.stopAtDocumentLine(line, code);
            sink(line);
            pending = lines.next();
        }
    }
}

} // namespace bookkeeping
