#include "nfe_text/NfeTxtWriter.h"

#include "common/DocumentChecks.h"
#include "common/FiscalTextRoutines.h"
#include "common/InvoiceBill.h"
#include "common/LookupRoutinesCompanies.h"
#include "common/LookupRoutinesPartners.h"
#include "nfe_text/NfeColumns.h"
#include "nfe_text/NfeFieldFormat.h"
#include "nfe_text/NfeHeaderRecords.h"
#include "nfe_text/NfeInvoiceRecords.h"
#include "nfe_text/NfeItemCodesCheck.h"
#include "nfe_text/NfeItemRecords.h"
#include "nfe_text/NfeSumsCheck.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/text/FileNameText.h"
#include "platform/text/FileWriting.h"
#include "platform/text/Windows1252.h"

#include <QDir>

#include <utility>

using namespace Qt::StringLiterals;

namespace nfe_text {

namespace {

const QString kErrorTitle = u"Erro."_s;

// The invoice the finality names, when the NF-e rules require it to reference another NF-e
// (finNFe 2, a complement, and 4, a return); empty for the others.
QString referencePurpose(const QString& finality)
{
    if (finality == u"2"_s)
        return u"A NF-e Complementar"_s;
    if (finality == u"4"_s)
        return u"A Nota Fiscal de Devolução de Mercadoria"_s;
    return {};
}

const QString kReferenceRemedy
    = u" O arquivo TXT não foi gerado: informe a Nota Fiscal Referenciada (a chave do XML autorizado da NF-e) e gere o TXT novamente."_s;

QString referenceStop(const QString& purpose)
{
    return purpose + u" não tem a NF-e referenciada."_s + kReferenceRemedy;
}

// Where a referenced key came from, as its stop names it.
enum class KeySource { Box, AuthorisedXml };

// The stop for a referenced key the reader would refuse (BA02 takes an access key alone), naming
// the key and what is wrong with it; empty for an access key.
QString referenceKeyStop(const QString& key, KeySource source)
{
    const QString fault = common::accessKeyFault(key);
    if (fault.isEmpty())
        return {};
    const QString named = source == KeySource::Box ? u"A Nota Fiscal Referenciada \"%1\""_s.arg(key)
                                                   : u"A chave \"%1\" do XML autorizado da NF-e referenciada"_s.arg(key);
    return named + u" não é uma chave de acesso de NF-e: "_s + fault + u"."_s + kReferenceRemedy;
}

} // namespace

NfeTxtWriter::NfeTxtWriter(platform::Database& db, NfeTxtQuestions& questions, NfeRunOptions options)
    : m_db(db)
    , m_questions(questions)
    , m_options(std::move(options))
{
    if (!m_options.writeFile)
        m_options.writeFile = platform::writeFileAtomically;
}

NfeTxtResult NfeTxtWriter::fail(const QString& message)
{
    m_questions.tell(message, kErrorTitle, NfeNotice::Error);
    return {NfeOutcome::Failed, message, {}};
}

QStringList NfeTxtWriter::recordLines(NfeRun& run)
{
    writeIdentificationRecords(run);
    writeEmitterRecords(run);
    writeRecipientRecords(run);
    writePlaceRecords(run);
    writeItemRecords(run);
    writeTotalsRecords(run);
    // A file whose sums its reader would refuse is not written.
    if (const QString stop = sumsStop(run.lines(), run.isCurrent()); !stop.isEmpty())
        throw NfeStop(stop);
    writeTransportRecords(run);
    writeBillingRecords(run);
    writeClosingRecords(run);
    return run.lines();
}

QByteArray NfeTxtWriter::fileBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += platform::toWindows1252(line) + "\r\n";
    return bytes;
}

std::optional<NfeTxtWriter::OpeningRows> NfeTxtWriter::readOpeningRows(qint64 idNotaFiscalSaida)
{
    // Read only: the guard is never committed, and it is closed before any message.
    return platform::TransactionRetry::run(m_db, [&]() -> std::optional<OpeningRows> {
        platform::Transaction reads(m_db, platform::Transaction::Mode::ReadSnapshot);
        auto invoice = m_db.selectOne(
            u"SELECT * FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s,
            {idNotaFiscalSaida, m_options.companyId, false});
        auto emitter = m_db.selectOne(u"SELECT * FROM ENTIDADE WHERE ID_ENTIDADE = ? AND EXCLUIDO = ?"_s,
            {m_options.emitterEntityId, false});
        auto address = readMainAddress(m_db, m_options.emitterEntityId);
        m_stop = !invoice ? u"Nota Fiscal não encontrada."_s
            : !emitter    ? u"Emitente não encontrado."_s
            : !address    ? u"Endereço do Emitente não encontrado."_s
                          : QString();
        if (!m_stop.isEmpty())
            return std::nullopt;
        const QString tradeName
            = common::RETORNA_FANTASIA_ENTIDADE(m_db, common::RETORNA_ID_ENTIDADE_EMPRESA(m_db, m_options.companyId));
        return OpeningRows {std::move(*invoice), std::move(*emitter), std::move(*address), tradeName};
    });
}

NfeTxtResult NfeTxtWriter::run(qint64 idNotaFiscalSaida)
{
    if (const QString problem = m_options.settings.problem(); !problem.isEmpty())
        return fail(problem);

    try {
        std::optional<OpeningRows> opening = readOpeningRows(idNotaFiscalSaida);
        if (!opening)
            return fail(m_stop);
        // An item without its codes would leave the emitter program a file it refuses.
        if (const QString missing = missingItemCodes(m_db, idNotaFiscalSaida); !missing.isEmpty())
            return fail(missing);
        // Nor is a file asked for whose instalments its reader would refuse (checked again as
        // the billing records are written).
        if (const common::TitlesAgainstBill against = common::titlesAgainstBill(m_db, m_options.companyId, idNotaFiscalSaida);
            !against.addsUp())
            return fail(duplicatesStop(against));

        // A referenced key is written only when it is an access key: anything else stops the run
        // before anything is asked.
        QString referenceKey = textOf(opening->invoice, u"BA02_refNFe"_s);
        if (const QString stop = referenceKeyStop(referenceKey, KeySource::Box); !referenceKey.isEmpty() && !stop.isEmpty())
            return fail(stop);

        const QString number = textOf(opening->invoice, u"NUMERO_NFe"_s);
        QDir().mkpath(m_options.proposedFolder);
        const QString proposedName = platform::safeFileName(opening->tradeName + u"_"_s + COMPLETA_ZEROS_6(number)
            + u"_"_s + common::normaliseTaxId(textOf(opening->emitter, u"CNPJ"_s)) + u"_001_"_s
            + m_options.today.toString(u"dd_MM_yyyy"_s) + u"-nfe.txt"_s);
        const QString path = m_questions.chooseFile(u"SALVANDO ARQUIVO TXT NF-e"_s, u"Arquivos Textos (*.txt)|*.txt"_s,
            QDir(m_options.proposedFolder).filePath(proposedName));
        if (path.isEmpty())
            return {NfeOutcome::Cancelled, {}, {}};

        // A complement or a return is refused by the authorisation service without the NF-e it
        // refers to: without a key, no file.
        const QString finality = firstOf(opening->invoice, u"FINALIDADE_EMISSAO"_s, 1);
        if (const QString purpose = referencePurpose(finality); !purpose.isEmpty() && referenceKey.isEmpty()) {
            referenceKey = m_questions.referencedKey();
            if (referenceKey.isEmpty())
                return fail(referenceStop(purpose));
            if (const QString stop = referenceKeyStop(referenceKey, KeySource::AuthorisedXml); !stop.isEmpty())
                return fail(stop);
        }

        const QStringList lines = readRecordLines(idNotaFiscalSaida, opening->invoice, referenceKey);
        return writeFiles(path, number, fileBytes(lines));
    } catch (const NfeStop& stop) {
        return fail(stop.message());
    } catch (const platform::DatabaseError& error) {
        return fail(u"Não foi possível gerar o arquivo TXT da NF-e.\n\n"_s + error.userText());
    } catch (const std::exception& error) {
        // A value no field can hold (an amount beyond the exact range): reported, nothing written.
        return fail(u"Não foi possível gerar o arquivo TXT da NF-e.\n\n"_s + QString::fromStdString(error.what()));
    }
}

QStringList NfeTxtWriter::readRecordLines(qint64 idNotaFiscalSaida, const platform::Row& firstRead, const QString& referenceKey)
{
    // One read-only guard for all record reads; a stop or an error leaves it by exception.
    // The header, emitter and address are read again inside it, so that the file is written
    // from one state, whatever another workstation stored while the dialogs were open.
    return platform::TransactionRetry::run(m_db, [&] {
        platform::Transaction reads(m_db, platform::Transaction::Mode::ReadSnapshot);
        std::optional<OpeningRows> rows = readOpeningRows(idNotaFiscalSaida);
        if (!rows)
            throw NfeStop(m_stop);
        // What the file name and the questions were decided from must still hold.
        for (const QString& column : {u"NUMERO_NFe"_s, u"BA02_refNFe"_s, u"FINALIDADE_EMISSAO"_s, u"CANCELADA"_s}) {
            if (rows->invoice.value(column) != firstRead.value(column))
                throw NfeStop(u"A Nota Fiscal foi alterada em outra estação enquanto o arquivo era escolhido. Gere o TXT novamente."_s);
        }
        // The items' codes again, in the state the file is written from: an item saved without
        // them while the dialogs were open stops the run too.
        if (const QString missing = missingItemCodes(m_db, idNotaFiscalSaida); !missing.isEmpty())
            throw NfeStop(missing);
        NfeRun run(m_db, m_options.layout, m_options.settings, m_options.zone, std::move(rows->invoice), std::move(rows->emitter),
            std::move(rows->emitterAddress));
        run.referenceKey = referenceKey;
        return recordLines(run);
    });
}

NfeTxtResult NfeTxtWriter::writeFiles(const QString& path, const QString& number, const QByteArray& bytes)
{
    if (const QString reason = m_options.writeFile(path, bytes); !reason.isEmpty())
        return fail(u"Não foi possível gravar o arquivo \"%1\".\n\n%2"_s.arg(QDir::toNativeSeparators(path), reason));

    // Only this invoice's earlier copy is replaced; no other desktop file is touched.
    if (!m_options.desktopFolder.isEmpty() && QDir(m_options.desktopFolder).exists()) {
        const QString copy = QDir(m_options.desktopFolder).filePath(platform::safeFileName(u"NFe_"_s + number + u"_.txt"_s));
        if (const QString reason = m_options.writeFile(copy, bytes); !reason.isEmpty()) {
            m_questions.tell(u"O arquivo foi gravado, mas não foi possível copiá-lo para \"%1\".\n\n%2"_s.arg(
                                 QDir::toNativeSeparators(copy), reason),
                u"Atenção"_s, NfeNotice::Warning);
        }
    }

    const bool current = m_options.layout == NfeLayout::Current;
    const QString message = current ? u"TXT GERADO COM EXITO"_s : u"TXT NF-e 4.00 GERADO COM EXITO"_s;
    m_questions.tell(message, QString(), current ? NfeNotice::Information : NfeNotice::Exclamation);
    return {NfeOutcome::Written, message, path};
}

} // namespace nfe_text
