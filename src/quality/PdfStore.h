#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The PDF document store (PDF_PROTOTIPO): files kept whole under a name, shared by every
// company. Rows are only ever added.
namespace quality {

// How many characters of a stored file the list shows.
inline constexpr int kPdfStorePreviewChars = 64;

// One listed file: its key, its name and the beginning of its bytes read as text, each pair
// of bytes one UTF-16 character.
struct PdfStoreRow {
    qint64 ID_DOCUMENTO = 0;
    QString nome;
    QString inicio;
};

// Stores the file at caminho under nome (kept as typed, also empty), its exact bytes in the
// same transaction. Returns the new key. A path naming no readable file is refused
// (RecordRefusal) and nothing is stored.
qint64 SALVAR_PDF(platform::Database& db, const QString& caminho, const QString& nome);

// Every stored file in the order stored; only the first bytes of each are read.
[[nodiscard]] std::vector<PdfStoreRow> CARREGA_LISTVIEW_DOCS(platform::Database& db);

// The stored bytes; nothing when the row is missing.
[[nodiscard]] std::optional<QByteArray> storedPdf(platform::Database& db, qint64 idDocumento);

} // namespace quality
