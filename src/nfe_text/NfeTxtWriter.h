#pragma once

#include "nfe_text/NfeRun.h"
#include "nfe_text/NfeTxtQuestions.h"
#include "nfe_text/NfeTxtSettings.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <optional>

namespace platform {
class Database;
}

namespace nfe_text {

// Everything a run takes from outside the invoice: who is logged in, where files go, the
// clock and the workstation's time zone, the settings, and how a whole file is written.
struct NfeRunOptions {
    NfeLayout layout = NfeLayout::Current;
    qint64 companyId = 0;
    qint64 emitterEntityId = 0;
    // Folder of the proposed name (the program's "TXT" folder); created when missing.
    QString proposedFolder;
    // The user's desktop; empty or missing: no desktop copy.
    QString desktopFolder;
    QDate today;
    QTimeZone zone;
    NfeTxtSettings settings;
    // Writes a whole file or nothing; returns the empty text or the system's reason.
    std::function<QString(const QString& path, const QByteArray& bytes)> writeFile;
};

enum class NfeOutcome { Written, Cancelled, Failed };

struct NfeTxtResult {
    NfeOutcome outcome = NfeOutcome::Failed;
    QString message; // what the user was told (empty after a cancel)
    QString path;    // the file written
};

// Turns one saved outgoing invoice into the NF-e text file (layout 4.00) the emitter program
// imports. The opening reads come first, then the save dialog, then the referenced key (a
// complement or a return without one stops there, nothing written), then
// one read of everything else; only a complete file is written (Windows-1252, CR LF), then
// copied to the desktop as "NFe_<number>_.txt". Every outcome is told through the questions.
class NfeTxtWriter {
public:
    NfeTxtWriter(platform::Database& db, NfeTxtQuestions& questions, NfeRunOptions options);

    [[nodiscard]] NfeTxtResult run(qint64 idNotaFiscalSaida);

    // The lines of the file for an invoice whose opening rows were read, in file order.
    [[nodiscard]] static QStringList recordLines(NfeRun& run);
    // The file's bytes: each line closed by CR LF, in Windows-1252.
    [[nodiscard]] static QByteArray fileBytes(const QStringList& lines);

private:
    // The rows the run needs before it asks for the file.
    struct OpeningRows {
        platform::Row invoice;
        platform::Row emitter;
        platform::Row emitterAddress;
        QString tradeName;
    };

    // Nothing, with m_stop set, when the invoice, the emitter or its address is missing.
    std::optional<OpeningRows> readOpeningRows(qint64 idNotaFiscalSaida);
    // The record lines, read in one snapshot that reads the opening rows again; stops when the
    // invoice's number, reference, finality or state changed since firstRead, or when an item
    // lacks its CFOP or CST in that snapshot.
    QStringList readRecordLines(qint64 idNotaFiscalSaida, const platform::Row& firstRead, const QString& referenceKey);
    NfeTxtResult fail(const QString& message);
    NfeTxtResult writeFiles(const QString& path, const QString& number, const QByteArray& bytes);

    platform::Database& m_db;
    NfeTxtQuestions& m_questions;
    NfeRunOptions m_options;
    QString m_stop;
};

} // namespace nfe_text
