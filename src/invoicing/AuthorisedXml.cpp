/*
 * Stores the authorised XML of an outgoing invoice in its database row and reads it back as a file
 * ready to export. Storing compares the number in the XML with the invoice's own, then updates
 * key, document and audit columns in one statement. Both functions look the invoice up by id and
 * company together, so an invoice of another company counts as not found.
 */
#include "invoicing/AuthorisedXml.h"

#include "common/LookupKinds.h"
#include "common/LookupRoutinesPartners.h"
#include "common/NumberCells.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/FileNameText.h"

namespace invoicing {

using namespace Qt::StringLiterals;

namespace {

// The XML's number as a number; nothing for a text that is not one.
std::optional<qint64> numberOf(const QString& text)
{
    const QString digits = text.trimmed();
    // The ASCII test is needed because QChar::isDigit also accepts digits of other scripts. A sign
    // or decimal mark is refused as well.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit() && c.unicode() < 0x80; }))
        return std::nullopt;
    bool ok = false;
    // Leading zeros do not matter: "000123" gives 123. A number too large for 64 bits clears ok
    // and counts as no number.
    const qint64 number = digits.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

} // namespace

XmlStoreResult storeAuthorisedXml(platform::Database& db, qint64 company, qint64 invoice, const QString& xmlNumber,
                                  const QString& key, const QByteArray& bytes, const common::AuditStamp& stamp)
{
    const auto row = db.selectOne(u"SELECT NUMERO_NFe FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ? AND ID_EMPRESA = ?"_s,
                                  {invoice, company});
    if (!row)
        return {XmlStoreResult::Outcome::InvoiceNotFound, u"Nota Fiscal não encontrada."_s};
    const QString stored = common::wholeNumberOrEmpty(*row, u"NUMERO_NFe"_s);
    const auto number = numberOf(xmlNumber);
    // Built once because two places return it: the comparison below and an update that matches no
    // row.
    const XmlStoreResult mismatch{XmlStoreResult::Outcome::NumberMismatch,
                                  u"O Numero da Nota no XML :"_s + xmlNumber + u" difere do Numero da Nota Fiscal : "_s + stored};
    if (!number || row->isNull(u"NUMERO_NFe"_s) || *number != row->int64(u"NUMERO_NFe"_s))
        return mismatch;

    // The number is checked again by the update itself, so a renumbering in between stores nothing.
    platform::ColumnValues values{{u"ChaveXML"_s, key}, {u"Doc_XML"_s, bytes}};
    // The stamp's columns must join the list before the SQL is built, as the loops below cover
    // whatever the list holds.
    stamp.addTo(values, common::AuditWrite::Change);
    QString sql = u"UPDATE NOTA_FISCAL_SAIDA SET "_s;
    QVariantList params;
    for (const auto& [column, value] : values) {
        // Column names cannot be bound as parameters, so they are checked and quoted into the
        // text; the values go in as placeholders.
        sql += (params.isEmpty() ? u""_s : u", "_s) + platform::sqlIdentifier(platform::checkedColumnName(column)) + u" = ?"_s;
        params << value;
    }
    sql += u" WHERE ID_NOTA_FISCAL_SAIDA = ? AND ID_EMPRESA = ? AND NUMERO_NFe = ?"_s;
    // Appended last, in the order of the WHERE placeholders, which follow those of the SET list.
    params << invoice << company << *number;
    for (const auto& [column, value] : values) {
        // Each value is checked before the update runs, so a refused one throws with nothing
        // written.
        if (const QString problem = db.checkValue(u"NOTA_FISCAL_SAIDA"_s, column, value); !problem.isEmpty())
            throw platform::DatabaseError::usage(problem);
    }
    if (db.execute(sql, params) != 1)
        return mismatch;
    return {XmlStoreResult::Outcome::Stored, {}};
}

std::optional<XmlExport> authorisedXmlExport(platform::Database& db, qint64 company, qint64 invoice)
{
    const auto row = db.selectOne(u"SELECT NUMERO_NFe, ID_ENTIDADE_CLIENTE, Doc_XML FROM NOTA_FISCAL_SAIDA"
                                  " WHERE ID_NOTA_FISCAL_SAIDA = ? AND ID_EMPRESA = ?"_s,
                                  {invoice, company});
    if (!row)
        return std::nullopt;
    XmlExport file;
    file.bytes = row->blob(u"Doc_XML"_s);
    // A missing document and an empty one both end as no export.
    if (file.bytes.isEmpty())
        return std::nullopt;
    // Only the exported copy gets a closing line break, and only when it lacks one; the stored
    // document stays as it is.
    if (!file.bytes.endsWith('\n') && !file.bytes.endsWith('\r'))
        file.bytes += "\r\n";
    const QString number = common::wholeNumberOrEmpty(*row, u"NUMERO_NFe"_s);
    const qint64 customer = row->int64(u"ID_ENTIDADE_CLIENTE"_s);
    const QString name = customer > 0 ? common::RETORNA_NOME_ENTIDADE(db, customer, common::kRazaoSocial) : QString();
    // Invoice 123 without a customer passes "NFe 123 - " on, with the name part left empty.
    file.proposedName = platform::safeFileName(u"NFe "_s + number + u" - "_s + name, u'-');
    return file;
}

} // namespace invoicing
