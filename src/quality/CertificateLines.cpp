/*
 * Checks, saves, deletes, numbers and lists the lines of a certificate. Typed texts have to pass
 * the refusal functions before addCertificateLineTexts turns them into the column values that
 * saveCertificateLine writes. Saving and deleting both run through underLiveCertificate, so the
 * certificate is checked in the same transaction before its line is touched.
 */
#include "quality/CertificateLines.h"

#include "common/RegisterFrameData.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "quality/Certificates.h"
#include "platform/data/TypedValue.h"

namespace quality {

using namespace Qt::StringLiterals;

std::optional<qint64> wholeNumber(const QString& text)
{
    // Any 18 digits fit in a qint64, whose largest value has 19, so the conversion can't overflow.
    // Signs, spaces and separators are refused, while leading zeros pass: "007" gives 7.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return text.toLongLong();
}

QString certificateLineItemRefusal(platform::Database& db, const QString& item)
{
    if (QString refusal
        = platform::typedValue(db, u"CERTIFICADO_MATERIAL_ITENS"_s, u"Item"_s, u"Item"_s, item, platform::BoxRule::notNegative()).refusal;
        !refusal.isEmpty())
        return refusal;
    // An empty Item is allowed. A text such as "2,5" is refused here even if the column's own
    // check let it through.
    return item.isEmpty() || wholeNumber(item) ? QString() : u"O Item \"%1\" não é um número inteiro. O ensaio não foi salvo."_s.arg(item);
}

QString certificateLineFoundRefusal(platform::Database& db, const QString& encontrado)
{
    return platform::typedValue(db, u"CERTIFICADO_MATERIAL_ITENS"_s, u"Encontrado"_s, u"Encontrado"_s, encontrado).refusal;
}

// Adds only the columns that have a value. An Item that is not a whole number is left out without
// a message, so certificateLineItemRefusal has to be asked first.
void addCertificateLineTexts(const CertificateLineTexts& texts, platform::ColumnValues& values)
{
    if (const std::optional<qint64> item = wholeNumber(texts.item))
        values.emplace_back(u"Item"_s, *item);
    if (!texts.encontrado.isEmpty())
        values.emplace_back(u"Encontrado"_s, texts.encontrado);
}

namespace {

// The line register of one certificate, with the certificate locked live first.
template <typename Write> auto underLiveCertificate(platform::Database& db, qint64 idEmpresa, qint64 idCertificado, Write write)
{
    return platform::TransactionRetry::run(db, [&] {
        // Opened inside the retried step, so each attempt has its own transaction and checks the
        // certificate again. The commit is reached only if write returns without throwing.
        platform::Transaction transaction(db);
        (void)common::requireLiveDocument(db, certificateDocument(idEmpresa, idCertificado));
        common::RegisterFrameData lines(db, u"CERTIFICADO_MATERIAL_ITENS"_s, u"ID_CERTIFICADO_ITEM"_s,
                                        common::RegisterOwner{u"ID_CERTIFICADO"_s, idCertificado});
        auto result = write(lines);
        transaction.commit();
        return result;
    });
}

} // namespace

qint64 saveCertificateLine(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idCertificado, qint64 key,
                           platform::ColumnValues values, const common::LoadedRecord& loaded)
{
    return underLiveCertificate(db, idEmpresa, idCertificado, [&](common::RegisterFrameData& lines) {
        lines.setRecordName(u"Este ensaio"_s);
        return lines.save(key, std::move(values), stamp, {}, loaded);
    });
}

void deleteCertificateLine(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idCertificado, qint64 key)
{
    (void)underLiveCertificate(db, idEmpresa, idCertificado, [&](common::RegisterFrameData& lines) {
        // The lambda returns a value because underLiveCertificate stores the result of write,
        // which can't be void.
        lines.softDelete(key, stamp);
        return true;
    });
}

qint64 RETORNAR_NOVO_NUMERO_ITEM_ENSAIO(platform::Database& db, qint64 idCertificado)
{
    // MAX is null when no line has an Item, which gives 1; a highest Item of 7 gives 8. EXCLUIDO
    // is not filtered, so the number of a soft-deleted line is not handed out again.
    const QVariant highest = db.scalar(u"SELECT MAX(Item) FROM CERTIFICADO_MATERIAL_ITENS WHERE ID_CERTIFICADO = ?"_s, {idCertificado});
    return highest.isNull() ? 1 : highest.toLongLong() + 1;
}

platform::Query CARREGA_LISTVIEW_CERTIFICADO_ITENS(platform::Database& db, qint64 idCertificado)
{
    // The CASE puts lines without an Item first on any database: Items 2, null and 1 come out as
    // null, 1, 2. Equal Items follow their ID_CERTIFICADO_ITEM, which keeps the order stable.
    return db.select(u"SELECT * FROM CON_CERTIFICADO_MATERIAL_ITENS WHERE EXCLUIDO = ? AND ID_CERTIFICADO = ? "
                     "ORDER BY CASE WHEN Item IS NULL THEN 0 ELSE 1 END, Item, ID_CERTIFICADO_ITEM"_s,
                     {false, idCertificado});
}

} // namespace quality
