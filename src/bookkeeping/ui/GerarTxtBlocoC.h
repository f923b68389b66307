#pragma once

#include "bookkeeping/EfdBlockCWriter.h"

#include <QDate>
#include <QString>

namespace platform {
class Database;
}

namespace bookkeeping {

// Where and when a run proposes its file; the menu takes them from the session and the clock.
struct EfdExportOptions {
    QString programFolder;
    QDate today;
    // Sees each line before it is kept; a test throws from it to fail the run midway.
    EfdBlockCWriter::LineSink observer;
};

// Asks where to save the file of one direction, writes it whole (Windows-1252, CR LF) or
// nothing, and tells the user. Cancel writes nothing and says nothing; a required field left
// empty (EfdStop) is named under the title "Erro." and writes nothing; a failure (folder,
// disk, database) says why and leaves any older file at the path as it was. A file written
// without documents of the period left out for their document type names them ("ATENÇÃO.")
// before the closing message.
void GERAR_TXT_BLOCO_C(platform::Database& db, EfdDirection direction, const QDate& start, const QDate& end, qint64 companyId,
    const EfdExportOptions& options);

// The menu's two entries, for the current session's database and the program's folder.
QString GERAR_TXT_BLOCO_C_SAIDAS(const QDate& start, const QDate& end, double companyId);
QString GERAR_TXT_BLOCO_C_ENTRADAS(const QDate& start, const QDate& end, double companyId);

} // namespace bookkeeping
