#pragma once

#include "bookkeeping/EfdDirection.h"

#include <QString>

#include <vector>

namespace platform {
class Database;
}

namespace bookkeeping {

// A document of the period that the file leaves out for its document type: a goods-in invoice
// saved without "Tipo de Documento", or with one block C does not hold (a CT-e 57 …).
struct EfdLeftOutDocument {
    QString number;
    QString supplier;     // the partner's name as stored, trimmed; empty when none
    QString documentType; // the code of its "Tipo de Documento"; empty when none was chosen
};

// The period's documents of the direction that have lines, and so would have their C100 and
// C170, but whose document type the direction's filter leaves out; in the file's order (number,
// then key). None when the direction takes every document (exits).
[[nodiscard]] std::vector<EfdLeftOutDocument> efdDocumentsLeftOut(platform::Database& db, const EfdSources& sources,
    const EfdPeriod& period);

// What the clerk reads before the run's closing message, naming each document left out and why
// (at most 20 by name, then how many more): so that a file without the documents they expect
// is never told written with no word why. Empty when none was left out.
[[nodiscard]] QString efdLeftOutNotice(const std::vector<EfdLeftOutDocument>& documents, const EfdSources& sources);

} // namespace bookkeeping
