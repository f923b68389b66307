#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {
class Database;
}

namespace finance {

// The TX2 file of one bank slip, as the outside slip-issuing tool imports it: key=value
// lines between "INCLUIRBOLETO" and "SALVARBOLETO", eleven blocks each closed by a blank
// line, a key left out when its value is empty once cleaned. Windows-1252 bytes, CR LF after
// every line. Every value passes tx2Value, so none can break its line, add a key, or carry a
// blank at an end. Numbers in pt-BR general form ("150,5", "0"), dates dd/mm/yyyy.
struct BoletoTx2 {
    // The run stopped before any file: the slip or its payer was not found, or the payer has no
    // name as the file would carry it ("Sacado sem Razão Social.").
    bool stopped = false;
    // The messages of the run ("Erro. " messages), in the order they are shown.
    QStringList messages;
    QStringList lines; // without line ends
    [[nodiscard]] QByteArray bytes() const;

    // Reads the live slip of the company and its payer, guarantor and bank data.
    [[nodiscard]] static BoletoTx2 build(platform::Database& db, qint64 idEmpresa, qint64 idBoleto);
};

// A value as the file writes it (platform::fileFieldText): control characters (CR, LF, TAB …),
// DEL, every Unicode blank (the no-break space …) and "|" a space, runs of them one, no blank
// at either end, accents composed, invisible characters left out, a character outside the
// file's set written plain or left out; cut to `first` characters when first > 0, and trimmed
// again after the cut.
[[nodiscard]] QString tx2Value(const QString& text, int first = 0);

} // namespace finance
