/*
 * Stores files with a maintenance record, lists them by type and returns one with its bytes. The
 * rows carry their own company, which the reads filter on together with EXCLUIDO. Storing depends
 * on the record being live: its row is locked, then the file's row and its bytes go in under the
 * same commit.
 */
#include "quality/MaintenanceDocuments.h"

#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "quality/MaintenanceRecords.h"
#include "quality/RecordRefusal.h"
#include "quality/StoredFiles.h"

namespace quality {

using namespace Qt::StringLiterals;

namespace {

const QString kDocumentTable = u"R_MANUTENCAO_DOCUMENTOS"_s;
const QString kDocumentKey = u"ID_DOCUMENTO"_s;

} // namespace

qint64 SALVAR_DOCUMENTO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idManutencao,
    const QString& caminho, const QString& nome, const QString& tipo)
{
    if (idManutencao <= 0)
        throw RecordRefusal(QString::fromUtf8(kRecordNotFoundMessage));
    // Read before the transaction starts, so a slow or unreadable file holds no lock, and a
    // repeated run stores the same bytes.
    const QByteArray bytes = storedFileBytes(caminho);

    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // Checked inside the transaction because the check also locks the record's row until the
        // end; the earlier test of the key only spares reading the file.
        if (!isLiveRecord(db, idEmpresa, idManutencao))
            throw RecordRefusal(QString::fromUtf8(kRecordNotFoundMessage));
        platform::ColumnValues values {{u"ID_MANUTENCAO"_s, idManutencao}, {u"ID_EMPRESA"_s, idEmpresa},
            {u"Nome_Documento"_s, nome.isEmpty() ? QString::fromUtf8(kSemNome) : nome}, {u"Tipo"_s, tipo},
            {u"Tamanho"_s, QVariant::fromValue(sizeInKilobytes(bytes.size()))}};
        stamp.addTo(values, common::AuditWrite::Insert);
        const qint64 id = db.insert(kDocumentTable, kDocumentKey, values);
        // The bytes go in second because they are addressed by the new key; before the commit, a
        // failure here leaves no row without its content.
        db.writeBlob(kDocumentTable, u"Documento"_s, kDocumentKey, id, bytes);
        transaction.commit();
        return id;
    });
}

std::vector<DocumentListRow> CARREGA_LISTVIEW_DOCUMENTOS(platform::Database& db, qint64 idEmpresa, qint64 idManutencao,
    const QString& tipo)
{
    std::vector<DocumentListRow> rows;
    platform::Query q = db.select(u"SELECT ID_DOCUMENTO, ID_MANUTENCAO, Nome_Documento, Tipo FROM R_MANUTENCAO_DOCUMENTOS "
                                  u"WHERE EXCLUIDO = ? AND ID_EMPRESA = ? AND ID_MANUTENCAO = ? AND Tipo = ? ORDER BY ID_DOCUMENTO"_s,
        {false, idEmpresa, idManutencao, tipo});
    while (q.next())
        rows.push_back({q.int64(kDocumentKey), q.int64(u"ID_MANUTENCAO"_s), q.text(u"Nome_Documento"_s), q.text(u"Tipo"_s)});
    return rows;
}

std::optional<StoredDocument> documentForPreview(platform::Database& db, qint64 idEmpresa, qint64 idDocumento)
{
    const std::optional<platform::Row> row = db.selectOne(u"SELECT Tipo, Documento FROM R_MANUTENCAO_DOCUMENTOS "
                                                          u"WHERE ID_DOCUMENTO = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s,
        {idDocumento, idEmpresa, false});
    if (!row)
        return std::nullopt;
    return StoredDocument {row->text(u"Tipo"_s), row->blob(u"Documento"_s)};
}

} // namespace quality
