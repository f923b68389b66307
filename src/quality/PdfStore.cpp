/*
 * Adds files to PDF_PROTOTIPO and reads them back, either complete or as a short text preview.
 * Saving takes the bytes from disk, then inserts the name and writes the bytes in one transaction.
 * The key it returns, also carried by each listed row, is what storedPdf takes to fetch the bytes.
 */
#include "quality/PdfStore.h"

#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "quality/StoredFiles.h"

namespace quality {

using namespace Qt::StringLiterals;

namespace {

const QString kPdfTable = u"PDF_PROTOTIPO"_s;
const QString kPdfKey = u"ID_DOCUMENTO"_s;
const QString kNome = u"Nome Documento"_s;
const QString kDocumento = u"Documento"_s;

// Two bytes a character, as the list has always shown a file; an odd last byte is dropped.
QString asUtf16(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size() / 2);
    // Low byte first: 0x41 0x00 gives "A". The uchar casts keep a byte from 0x80 up from
    // sign-extending over the other half.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(static_cast<char16_t>(static_cast<uchar>(bytes.at(i)) | (static_cast<uchar>(bytes.at(i + 1)) << 8)));
    return text;
}

} // namespace

qint64 SALVAR_PDF(platform::Database& db, const QString& caminho, const QString& nome)
{
    // Read before the transaction starts, so an unreadable file throws with no row inserted and a
    // rerun of the lambda reuses the same bytes.
    const QByteArray bytes = storedFileBytes(caminho);
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        const qint64 id = db.insert(kPdfTable, kPdfKey, {{kNome, nome}});
        // The blob is addressed by key, so the row has to be inserted first.
        db.writeBlob(kPdfTable, kDocumento, kPdfKey, id, bytes);
        transaction.commit();
        return id;
    });
}

std::vector<PdfStoreRow> CARREGA_LISTVIEW_DOCS(platform::Database& db)
{
    // 64 preview characters ask the database for 128 bytes of each file.
    std::vector<PdfStoreRow> rows;
    // substr of a binary value counts bytes on both engines.
    platform::Query q = db.select(u"SELECT ID_DOCUMENTO, "_s + platform::sqlIdentifier(kNome)
            + u" AS Nome, substr(Documento, 1, ?) AS Inicio FROM PDF_PROTOTIPO ORDER BY ID_DOCUMENTO"_s,
        {kPdfStorePreviewChars * 2});
    while (q.next())
        rows.push_back({q.int64(kPdfKey), q.text(u"Nome"_s), asUtf16(q.blob(u"Inicio"_s))});
    return rows;
}

std::optional<QByteArray> storedPdf(platform::Database& db, qint64 idDocumento)
{
    return db.readBlob(kPdfTable, kDocumento, kPdfKey, idDocumento);
}

} // namespace quality
