/*
 * Keeps a machine's pictures: a row with description, path and notes, and the bytes of the file in
 * the same row. savePicture reads the file first, then writes the row and its bytes in one
 * transaction, so both are committed together or not at all. Reading is split: the row queries
 * leave the bytes out, and pictureBytes fetches them for one picture, falling back to the file at
 * the stored path.
 */
#include "production/MachinePictures.h"

#include "common/LiveRows.h"
#include "common/NullableValues.h"
#include "common/WholeFile.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "production/BoxValues.h"

namespace production {

using namespace Qt::StringLiterals;

namespace {

const QString kTable = u"MAQUINAS_EQUIPAMENTOS_IMAGENS"_s;
const QString kKey = u"ID_MAQUINA_EQUIPAMENTO_IMAGEM"_s;
const QString kBytes = u"PictureBytes"_s;

} // namespace

RecordSave savePicture(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idMaquina, qint64 id,
    const PictureInput& input)
{
    if (idMaquina <= 0)
        return { 0, u"Máquina / Equipamento não Encontrado. Salve primeiramente o Cabeçalho"_s };
    if (input.caminho.isEmpty())
        return { 0, u"Adicione um caminho para a imagem."_s };
    // The file is read before the transaction opens, so no row stays locked during the read. A
    // file that cannot be read does not stop the save: the row is stored with its path alone.
    const std::optional<QByteArray> bytes = common::readWholeFile(input.caminho).bytes;
    // Descricaco_Imagem is spelled this way in every query here, so the name has to be kept as it
    // stands.
    platform::ColumnValues values { { u"Descricaco_Imagem"_s, common::textOrNull(input.descricao) },
        { u"Caminho_Imagem"_s, input.caminho }, { u"OBS"_s, common::textOrNull(input.obs) } };
    return platform::TransactionRetry::run(db, [&, id, values]() mutable -> RecordSave {
        platform::Transaction transaction(db);
        // A new row holds no bytes yet; a changed one drops its own unless its path is kept.
        bool clearBytes = false;
        if (id == 0) {
            values.emplace_back(u"ID_MAQUINA_EQUIPAMENTO"_s, idMaquina);
            values.emplace_back(u"ID_EMPRESA"_s, idEmpresa);
            stamp.addTo(values, common::AuditWrite::Insert);
            id = db.insert(kTable, kKey, values);
        } else {
            // Locked first: a picture another workstation saved or deleted since the window loaded
            // it is not written over.
            const common::LockedRecord locked = common::lockLoadedRecord(db, { kTable, kKey, id, u"Esta imagem"_s, std::nullopt, input.loaded });
            if (!locked)
                return { 0, locked.refusal, u"ATENÇÃO."_s, true };
            // The stored path has to be read before writeInto replaces it; afterwards it would
            // equal the new one and old bytes would never be cleared. With an unreadable file, a
            // path changed from a.png to b.png clears the bytes, while an unchanged a.png keeps
            // them.
            if (!bytes) {
                const std::optional<platform::Row> stored
                    = db.selectOne(u"SELECT Caminho_Imagem FROM MAQUINAS_EQUIPAMENTOS_IMAGENS "
                                   "WHERE ID_MAQUINA_EQUIPAMENTO_IMAGEM = ? AND ID_MAQUINA_EQUIPAMENTO = ?"_s,
                        { id, idMaquina });
                clearBytes = !stored || stored->text(u"Caminho_Imagem"_s) != input.caminho;
            }
            stamp.addTo(values, common::AuditWrite::Change);
            // The machine key is part of the match and not of the values, so an update cannot move
            // a picture to another machine.
            const common::LiveRows row { kTable, { { kKey, id }, { u"ID_MAQUINA_EQUIPAMENTO"_s, idMaquina } } };
            if (locked.writeInto(row, values) != 1)
                return { 0, u"Imagem não Encontrada."_s };
        }
        // The bytes go in last because they are written by key, and a new row has its key only
        // after the insert.
        if (bytes)
            db.writeBlob(kTable, kBytes, kKey, id, *bytes);
        else if (clearBytes)
            db.execute(u"UPDATE MAQUINAS_EQUIPAMENTOS_IMAGENS SET PictureBytes = NULL WHERE ID_MAQUINA_EQUIPAMENTO_IMAGEM = ?"_s, { id });
        transaction.commit();
        return { id, {} };
    });
}

std::optional<PictureInput> loadPicture(platform::Database& db, qint64 idMaquina, qint64 id)
{
    const std::optional<platform::Row> row = db.selectOne(
        u"SELECT Descricaco_Imagem, Caminho_Imagem, OBS FROM MAQUINAS_EQUIPAMENTOS_IMAGENS "
        "WHERE ID_MAQUINA_EQUIPAMENTO_IMAGEM = ? AND ID_MAQUINA_EQUIPAMENTO = ?"_s,
        { id, idMaquina });
    if (!row)
        return std::nullopt;
    return pictureOf(*row);
}

// The columns captured for the comparison are the ones savePicture writes through its values; a
// column added there belongs here too.
PictureInput pictureOf(const platform::RowReader& row)
{
    return PictureInput { common::textOrEmpty(row, u"Descricaco_Imagem"_s), common::textOrEmpty(row, u"Caminho_Imagem"_s),
        common::textOrEmpty(row, u"OBS"_s), common::LoadedRecord::of(row, { u"Descricaco_Imagem"_s, u"Caminho_Imagem"_s, u"OBS"_s }) };
}

platform::Query machinePictures(platform::Database& db, qint64 idMaquina)
{
    // PictureBytes is left out, so listing the pictures does not load every image.
    return db.select(u"SELECT ID_MAQUINA_EQUIPAMENTO_IMAGEM, ID_MAQUINA_EQUIPAMENTO, Descricaco_Imagem, Caminho_Imagem, OBS "
                     "FROM MAQUINAS_EQUIPAMENTOS_IMAGENS WHERE ID_MAQUINA_EQUIPAMENTO = ? AND EXCLUIDO = ? "
                     "ORDER BY DATA_CADASTRO DESC, ID_MAQUINA_EQUIPAMENTO_IMAGEM DESC"_s,
        { idMaquina, false });
}

QByteArray pictureBytes(platform::Database& db, qint64 id)
{
    const std::optional<QByteArray> stored = db.readBlob(kTable, kBytes, kKey, id);
    // Empty stored bytes count as none, so the file is tried for them too.
    if (stored && !stored->isEmpty())
        return *stored;
    const QVariant path = db.scalar(u"SELECT Caminho_Imagem FROM MAQUINAS_EQUIPAMENTOS_IMAGENS WHERE ID_MAQUINA_EQUIPAMENTO_IMAGEM = ?"_s, { id });
    // When the file cannot be read either, the caller gets an empty array and no error.
    return common::readWholeFile(path.toString()).bytes.value_or(QByteArray());
}

} // namespace production
