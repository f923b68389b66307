#pragma once

#include "common/AuditStamp.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The PDF documents and JPG pictures of a maintenance record (R_MANUTENCAO_DOCUMENTOS), kept
// with their exact bytes, for the logged company only. Files are only ever added.
namespace quality {

inline constexpr auto kTipoPdf = "PDF";
inline constexpr auto kTipoJpg = "JPG";
inline constexpr auto kSemNome = "SEM NOME";

// One listed file; the list never reads the bytes.
struct DocumentListRow {
    qint64 ID_DOCUMENTO = 0;
    qint64 ID_MANUTENCAO = 0;
    QString Nome_Documento;
    QString Tipo;
};

// A stored file as it is previewed.
struct StoredDocument {
    QString Tipo;
    QByteArray bytes;
};

// Stores the file at caminho under the company's live record, named nome ("SEM NOME" when
// empty) with the type given, its size in kilobytes and its exact bytes, all in one
// transaction. Returns the new key. Refused (RecordRefusal) for a record that is not the
// company's live one, and for a file that cannot be read.
qint64 SALVAR_DOCUMENTO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa,
    qint64 idManutencao, const QString& caminho, const QString& nome, const QString& tipo);

// The live files of that type of the company's record, in the order they were added.
[[nodiscard]] std::vector<DocumentListRow> CARREGA_LISTVIEW_DOCUMENTOS(platform::Database& db, qint64 idEmpresa,
    qint64 idManutencao, const QString& tipo);

// A live file of the company with its bytes; nothing for a deleted file or another company's.
[[nodiscard]] std::optional<StoredDocument> documentForPreview(platform::Database& db, qint64 idEmpresa, qint64 idDocumento);

} // namespace quality
