#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "platform/data/Database.h"

#include <QString>

#include <optional>

namespace platform {
class Database;
class Query;
}

// The numbered test lines of a certificate (CERTIFICADO_MATERIAL_ITENS). Their numbers are
// labels the user may repeat; the register frame writes the lines under their certificate.
namespace quality {

// A whole number as the certificate numbering and the line numbers take it: digits only,
// no sign, no blanks, no separators ("1,5" and "abc" are none).
[[nodiscard]] std::optional<qint64> wholeNumber(const QString& text);

// A line's typed boxes.
struct CertificateLineTexts {
    QString item;       // "Item"
    QString encontrado; // "Encontrado"
};

// Each box checked against its column of CERTIFICADO_MATERIAL_ITENS: the refusal naming it,
// empty when it fits. The item is a whole number of no sign.
[[nodiscard]] QString certificateLineItemRefusal(platform::Database& db, const QString& item);
[[nodiscard]] QString certificateLineFoundRefusal(platform::Database& db, const QString& encontrado);
// The boxes' columns as a save writes them: only those that hold something.
void addCertificateLineTexts(const CertificateLineTexts& texts, platform::ColumnValues& values);

// A line's save (key 0 adds one under the certificate) and delete, each after the certificate
// is locked and found live, of the company: a certificate deleted on another workstation
// meanwhile takes no line, and the write throws DocumentRefused with the guard's message; so
// does the save of a line deleted, or saved on another workstation since the window loaded
// `loaded` ("Este ensaio foi alterado em outra estação."). Otherwise as RegisterFrameData's
// save and softDelete, which throw DatabaseError. The key.
qint64 saveCertificateLine(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idCertificado, qint64 key,
                           platform::ColumnValues values, const common::LoadedRecord& loaded = {});
void deleteCertificateLine(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idCertificado, qint64 key);

// The certificate's highest line number plus 1 (deleted lines included, lines without a
// number ignored); 1 for a certificate without numbered lines.
[[nodiscard]] qint64 RETORNAR_NOVO_NUMERO_ITEM_ENSAIO(platform::Database& db, qint64 idCertificado);

// The certificate's live lines with the names of their test and standard, by number (lines
// without one first), then in the order they were added.
[[nodiscard]] platform::Query CARREGA_LISTVIEW_CERTIFICADO_ITENS(platform::Database& db, qint64 idCertificado);

} // namespace quality
