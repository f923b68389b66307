/*
 * Keeps a company's certificates: checks typed boxes, settles the number, writes the row and reads
 * it back. A save goes from readCertificateTexts, which fills a CertificateInput, to
 * SALVAR_CERTIFICADO, which hands it to write. There the company row is locked first, then a
 * stored certificate, and only then is the number settled. The snapshot returned by a save or by
 * CARREGAR_CERTIFICADO_EDITANDO has to travel into the next input, because the guard compares it
 * with the stored row. Deleting only sets EXCLUIDO, which the reads of live certificates filter on
 * and the number queries do not.
 */
#include "quality/Certificates.h"

#include "common/DocumentGuard.h"
#include "common/DocumentNumbers.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/TypedValue.h"
#include "quality/CertificateLines.h"

namespace quality {

using namespace Qt::StringLiterals;

namespace {

const QString kTable = u"CERTIFICADO_MATERIAL"_s;
const QString kKey = u"ID_Certificado"_s;

// "5" stored makes "05", " 5" and "005" taken too: one number however it is typed.
bool numberTaken(platform::Database& db, qint64 idEmpresa, const QString& numero, qint64 exceptId)
{
    // The condition goes into the SQL text and its value is bound, so the order company, number,
    // key must stay. A deleted certificate still holds its number. A change passes its own key as
    // exceptId, or keeping its number would clash with itself.
    const common::DocumentNumberMatch same = common::sameDocumentNumber(u"Numero_Certificado"_s, numero);
    return db.scalar(u"SELECT COUNT(*) FROM CERTIFICADO_MATERIAL WHERE ID_EMPRESA = ? AND %1 AND ID_Certificado <> ?"_s.arg(same.condition),
                     {idEmpresa, same.value, exceptId})
               .toLongLong()
        > 0;
}

void addText(platform::ColumnValues& values, const QString& column, const QString& text)
{
    if (!text.isEmpty())
        values.emplace_back(column, text);
}

void addKey(platform::ColumnValues& values, const QString& column, qint64 key)
{
    if (key > 0)
        values.emplace_back(column, key);
}

// The columns a save writes from the panel: what the panel loads to compare.
const QStringList kSavedColumns { u"Numero_Certificado"_s, u"ID_ENTIDADE"_s, u"ID_ITEM"_s, u"NUMERO_NFe"_s, u"Data_Certificado"_s,
    u"Quantidade"_s, u"N_PED_COMPRA_CLI"_s, u"Materia_Prima"_s, u"Tipo"_s, u"Lote"_s, u"Cor"_s };

CertificateSaved write(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idCertificado,
                       const CertificateInput& input)
{
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // Numbers of one company are taken one workstation at a time.
        common::lockCompanyRow(db, idEmpresa);
        const bool inserting = idCertificado == 0;
        std::optional<common::LockedRecord> locked;
        if (!inserting) {
            // The lock also compares the stored row with input.loaded; a refusal is thrown as
            // CertificateStale so the caller can tell it from a taken number.
            common::GuardedDocument certificate = certificateDocument(idEmpresa, idCertificado);
            certificate.loaded = input.loaded;
            locked = common::lockLoadedRecord(db, certificate);
            if (!*locked)
                throw CertificateStale(locked->refusal);
        }

        // A proposal is read afresh under the company's lock: when two panels both show 12, the
        // first save stores 12, and the second, which waited, finds 12 as the highest and stores
        // 13. On a change the flag is ignored and the number is checked as typed. An empty number
        // skips the check.
        QString numero = common::storedDocumentNumber(input.Numero_Certificado);
        if (inserting && input.numeroProposto)
            numero = QString::number(RETORNAR_NOVO_NUMERO_CERTIFICADO(db, idEmpresa));
        else if (!numero.isEmpty() && numberTaken(db, idEmpresa, numero, idCertificado))
            throw CertificateRefusal(u"O número de certificado %1 já existe nesta empresa. O certificado não foi salvo."_s.arg(numero));

        platform::ColumnValues values;
        stamp.addTo(values, inserting ? common::AuditWrite::Insert : common::AuditWrite::Change);
        if (inserting)
            values.emplace_back(u"ID_EMPRESA"_s, idEmpresa);
        addText(values, u"Numero_Certificado"_s, numero);
        addKey(values, u"ID_ENTIDADE"_s, input.ID_ENTIDADE);
        addKey(values, u"ID_ITEM"_s, input.ID_ITEM);
        addText(values, u"NUMERO_NFe"_s, input.NUMERO_NFe);
        if (input.Data_Certificado)
            values.emplace_back(u"Data_Certificado"_s, *input.Data_Certificado);
        // Tested for presence, not for value, so a quantity of 0 is written, unlike a key of 0.
        if (input.Quantidade)
            values.emplace_back(u"Quantidade"_s, QVariant::fromValue(*input.Quantidade));
        addText(values, u"N_PED_COMPRA_CLI"_s, input.N_PED_COMPRA_CLI);
        addText(values, u"Materia_Prima"_s, input.Materia_Prima);
        addText(values, u"Tipo"_s, input.Tipo);
        addText(values, u"Lote"_s, input.Lote);
        addText(values, u"Cor"_s, input.Cor);

        CertificateSaved saved;
        if (inserting)
            saved.ID_Certificado = db.insert(kTable, kKey, values);
        else {
            saved.ID_Certificado = idCertificado;
            static_cast<void>(locked->write(values));
        }
        // Read back rather than taken from numero: a change with an empty number leaves the column
        // unwritten, and the panel still needs the number that is stored.
        saved.Numero_Certificado = db.scalar(u"SELECT Numero_Certificado FROM CERTIFICADO_MATERIAL WHERE ID_Certificado = ?"_s,
                                             {saved.ID_Certificado})
                                       .toString();
        // Taken before the commit, while the row is still held: read later, it could pick up
        // another workstation's save, and the next comparison would miss that change.
        saved.loaded = common::loadedRecord(db, certificateDocument(idEmpresa, saved.ID_Certificado), kSavedColumns);
        transaction.commit();
        return saved;
    });
}

} // namespace

// Every box is checked, without stopping at the first misfit. The input is therefore overwritten
// even when a refusal comes back, and is fit to save only if the returned text is empty.
QString readCertificateTexts(platform::Database& db, const CertificateTexts& texts, CertificateInput& input)
{
    platform::TypedBoxes typed(db, kTable);
    input.Numero_Certificado = typed.text(u"Numero_Certificado"_s, u"Nº Certificado"_s, texts.numero);
    input.NUMERO_NFe = typed.text(u"NUMERO_NFe"_s, u"Nota Fiscal"_s, texts.notaFiscal);
    input.Data_Certificado.reset();
    if (const platform::TypedValue data = typed.check(u"Data_Certificado"_s, u"Data"_s, texts.data); !data.isNull())
        input.Data_Certificado = data.date();
    input.Quantidade.reset();
    if (const platform::TypedValue quantidade = typed.check(u"Quantidade"_s, u"Quantidade"_s, texts.quantidade, platform::BoxRule::notNegative());
        !quantidade.isNull())
        input.Quantidade = quantidade.decimal();
    input.N_PED_COMPRA_CLI = typed.text(u"N_PED_COMPRA_CLI"_s, u"Pedido Cliente"_s, texts.pedido);
    input.Materia_Prima = typed.text(u"Materia_Prima"_s, u"M. P."_s, texts.materiaPrima);
    input.Tipo = typed.text(u"Tipo"_s, u"Tipo"_s, texts.tipo);
    input.Lote = typed.text(u"Lote"_s, u"Lote"_s, texts.lote);
    input.Cor = typed.text(u"Cor"_s, u"Cor"_s, texts.cor);
    return typed.refusal();
}

// The database sorts by length without leading zeros, then by text: of "0099", "100" and "A-7" the
// last is filtered out, "100" with three digits beats "99" with two, and the result is 101.
// Eighteen digits fit a qint64, so adding 1 cannot overflow. Without the company's lock the result
// is only a proposal.
qint64 RETORNAR_NOVO_NUMERO_CERTIFICADO(platform::Database& db, qint64 idEmpresa)
{
    // Only the highest whole number is read (as wholeNumber takes them: digits only, at most 18):
    // without its leading zeros, a longer text of digits is the higher number.
    const QVariant highest = db.scalar(
        u"SELECT Numero_Certificado FROM CERTIFICADO_MATERIAL WHERE ID_EMPRESA = ? AND Numero_Certificado <> '' "
        "AND LENGTH(Numero_Certificado) <= 18 AND LTRIM(Numero_Certificado, '0123456789') = '' "
        "ORDER BY LENGTH(LTRIM(Numero_Certificado, '0')) DESC, LTRIM(Numero_Certificado, '0') DESC LIMIT 1"_s,
        {idEmpresa});
    return (highest.isNull() ? 0 : wholeNumber(highest.toString()).value_or(0)) + 1;
}

CertificateSaved SALVAR_CERTIFICADO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idCertificado,
                                    const CertificateInput& input)
{
    // The company's lock keeps proposed numbers apart; should a workstation still meet the
    // unique index (a company without its EMPRESAS row), the number is simply taken again.
    const bool takesNumber = idCertificado == 0 && input.numeroProposto && !db.inTransaction();
    for (int attempt = 1;; ++attempt) {
        try {
            return platform::TransactionRetry::run(db, [&] { return write(db, stamp, idEmpresa, idCertificado, input); });
        } catch (const platform::DatabaseError&) {
            // Only an insert with a proposed number starts over, up to three attempts in all, each
            // reading the number again; for a typed number, a change or a transaction already
            // open, the first error goes to the caller.
            if (!takesNumber || attempt >= 3)
                throw;
        }
    }
}

std::optional<CertificateRecord> CARREGAR_CERTIFICADO_EDITANDO(platform::Database& db, qint64 idEmpresa, qint64 idCertificado)
{
    const std::optional<platform::Row> row = db.selectOne(
        u"SELECT * FROM CON_CERTIFICADO_MATERIAL WHERE ID_CERTIFICADO = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s,
        {idCertificado, idEmpresa, false});
    if (!row)
        return std::nullopt;
    CertificateRecord record;
    record.ID_Certificado = row->int64(u"ID_CERTIFICADO"_s);
    record.Numero_Certificado = row->text(u"Numero_Certificado"_s);
    // A null key becomes 0, which a save leaves unwritten, so a certificate without a customer
    // stays so through a load and a save.
    record.ID_ENTIDADE = row->isNull(u"ID_ENTIDADE"_s) ? 0 : row->int64(u"ID_ENTIDADE"_s);
    record.RazaoSocial = row->text(u"RazaoSocial"_s);
    record.ID_ITEM = row->isNull(u"ID_ITEM"_s) ? 0 : row->int64(u"ID_ITEM"_s);
    record.DESCRI_EXT_ITEM = row->text(u"DESCRI_EXT_ITEM"_s);
    record.COD_EXT_ITEM = row->text(u"COD_EXT_ITEM"_s);
    record.NUMERO_NFe = row->text(u"NUMERO_NFe"_s);
    record.Data_Certificado = row->isNull(u"Data_Certificado"_s) ? QDate() : row->date(u"Data_Certificado"_s);
    if (!row->isNull(u"Quantidade"_s))
        record.Quantidade = row->decimal(u"Quantidade"_s);
    record.N_PED_COMPRA_CLI = row->text(u"N_PED_COMPRA_CLI"_s);
    record.Materia_Prima = row->text(u"Materia_Prima"_s);
    record.Tipo = row->text(u"Tipo"_s);
    record.Lote = row->text(u"Lote"_s);
    record.Cor = row->text(u"Cor"_s);
    // Uses the same column list as the snapshot a save returns, so the guard compares the same
    // columns whichever of the two the panel holds.
    record.loaded = common::LoadedRecord::of(*row, kSavedColumns);
    return record;
}

bool EXCLUIR_CERTIFICADO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idCertificado)
{
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // The lock settles company and live state; the update below finds the row by key alone and
        // relies on it.
        if (!common::lockLiveDocument(db, certificateDocument(idEmpresa, idCertificado)))
            return false;
        platform::ColumnValues values = stamp.columns(common::AuditWrite::Change);
        values.emplace_back(u"EXCLUIDO"_s, true);
        static_cast<void>(common::requireChanged(db.update(kTable, kKey, idCertificado, values), certificateDocument(idEmpresa, idCertificado)));
        transaction.commit();
        return true;
    });
}

common::GuardedDocument certificateDocument(qint64 idEmpresa, qint64 idCertificado)
{
    return {kTable, kKey, idCertificado, u"O Certificado"_s, idEmpresa};
}

bool isLiveCertificate(platform::Database& db, qint64 idEmpresa, qint64 idCertificado)
{
    // A key of 0 or less is answered without a query. The suffix makes the read lock the row where
    // the dialect has one, so inside a transaction the answer holds until its end.
    return idCertificado > 0
        && db.selectOne(u"SELECT ID_Certificado FROM CERTIFICADO_MATERIAL WHERE ID_Certificado = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s
                            + db.dialect().rowLockSuffix,
                        {idCertificado, idEmpresa, false})
               .has_value();
}

platform::Query CARREGA_LISTVIEW_CERTIFICADO(platform::Database& db, qint64 idEmpresa)
{
    // Newest goes by key, not by Data_Certificado, so a certificate dated back still comes first
    // when it was added last.
    return db.select(u"SELECT * FROM CON_CERTIFICADO_MATERIAL WHERE EXCLUIDO = ? AND ID_EMPRESA = ? ORDER BY ID_CERTIFICADO DESC"_s,
                     {false, idEmpresa});
}

} // namespace quality
