#pragma once

#include "common/AuditStamp.h"
#include "platform/data/Query.h"
#include "production/MachineRecords.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {
class Database;
class RowReader;
}

// A machine's pictures (MAQUINAS_EQUIPAMENTOS_IMAGENS): the path as the user chose or typed
// it and, when the path named a readable file at the save, that file's exact bytes, so the
// picture still shows after the file has moved.
namespace production {

struct PictureInput {
    QString descricao;
    QString caminho;
    QString obs;
    // What the window loaded of the stored picture, for an update to compare.
    common::LoadedRecord loaded {};
};

// Id 0 inserts under the machine, any other id updates that picture of the machine (which
// keeps its machine). A path to a readable file stores its bytes in the same transaction;
// a path to no readable file stores none, except that an edit keeping the path keeps the
// stored bytes. Refused: no machine, an empty path, and (goneElsewhere, nothing written) a
// picture deleted, or saved on another workstation since the window loaded input.loaded.
// Throws DatabaseError, with nothing written, when the database refuses.
[[nodiscard]] RecordSave savePicture(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idMaquina,
    qint64 id, const PictureInput& input);
[[nodiscard]] std::optional<PictureInput> loadPicture(platform::Database& db, qint64 idMaquina, qint64 id);
// The same, of a picture's row already read.
[[nodiscard]] PictureInput pictureOf(const platform::RowReader& row);
// The machine's live pictures, the most recently recorded first.
[[nodiscard]] platform::Query machinePictures(platform::Database& db, qint64 idMaquina);
// What to show for the picture: its stored bytes, else the file at its path; empty when
// there is neither.
[[nodiscard]] QByteArray pictureBytes(platform::Database& db, qint64 id);

} // namespace production
