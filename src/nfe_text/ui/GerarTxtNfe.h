#pragma once

#include "nfe_text/NfeTxtWriter.h"

#include <functional>

namespace platform {
class Database;
}

namespace nfe_text {

// The reader of the authorised XML that gives the referenced key of a complement or return
// (the program installs it at start-up); none installed: the user is told and no BA is
// written.
void setReferencedKeyReader(std::function<QString()> reader);

// The invoice window's generate action (current layout): writes the invoice's NF-e text
// file for the logged company, proposing a name in `outputFolder` (the program's "TXT"
// folder when empty), copies it to the desktop and tells the user. Returns the outcome.
[[nodiscard]] NfeTxtResult GERAR_TXT_NFE(platform::Database& db, qint64 idNotaFiscalSaida, const QString& outputFolder);

// The same action in the previous layout (the invoice window's "TXT Versão Anterior" box):
// the same file but for B, F, cProd, YA, YB and ZD, and its own final message.
[[nodiscard]] NfeTxtResult GERAR_TXT_NFE_ANTERIOR(
    platform::Database& db, qint64 idNotaFiscalSaida, const QString& outputFolder);

// The options of a run of the logged session: company, emitter, settings, desktop, clock
// and the workstation's time zone.
[[nodiscard]] NfeRunOptions sessionRunOptions(NfeLayout layout, const QString& outputFolder);

} // namespace nfe_text
