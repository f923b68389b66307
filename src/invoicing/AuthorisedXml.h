#pragma once

#include "common/AuditStamp.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {
class Database;
}

namespace invoicing {

// What storing an authorised XML with its invoice came to.
struct XmlStoreResult {
    enum class Outcome { Stored, NumberMismatch, InvoiceNotFound };
    Outcome outcome = Outcome::InvoiceNotFound;
    // The message for the user when nothing was stored.
    QString message;
};

// Stores the access key and the exact bytes of an authorised XML with the company's invoice,
// replacing any stored before, in one update with the change stamp, and only while the
// invoice's number equals the XML's as a number ("000123" is 123): a number that differs, or
// that is no number, stores nothing. Throws DatabaseError when the database refuses.
[[nodiscard]] XmlStoreResult storeAuthorisedXml(platform::Database& db, qint64 company, qint64 invoice, const QString& xmlNumber,
                                                const QString& key, const QByteArray& bytes, const common::AuditStamp& stamp);

// A stored document ready to be written out: the bytes of the file and the name proposed.
struct XmlExport {
    QByteArray bytes;
    QString proposedName;
};

// The company's invoice's stored document as its exported file holds it (the stored bytes,
// and CR LF after them when they do not end a line), with the proposed name "NFe " + number +
// " - " + the customer's name, made fit for a file name; nothing when no document is stored.
[[nodiscard]] std::optional<XmlExport> authorisedXmlExport(platform::Database& db, qint64 company, qint64 invoice);

} // namespace invoicing
