#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {
class DialogService;
}

namespace nfe_text {

// What an authorised NF-e XML file says of itself, from one read of its bytes: the texts of
// its first chNFe, nNF and xMotivo elements, exactly as written.
struct AuthorisedXmlContent {
    enum class Outcome {
        Authorised,    // xMotivo is exactly "Autorizado o uso da NF-e"
        NotAuthorised, // any other status, or none
        Refused,       // a document type declaration or an entity reference: not read at all
        Malformed,     // not well-formed XML
    };
    Outcome outcome = Outcome::Malformed;
    QString chNFe;
    QString nNF;
    QString xMotivo;
    // Why a refused or malformed file was not read, in the user's words.
    QString problem;
};

// Reads the document without any DTD processing: a file that declares a document type or uses
// an entity reference is refused before anything it names could be opened.
[[nodiscard]] AuthorisedXmlContent readAuthorisedXml(const QByteArray& bytes);

// An authorised file read once: its exact bytes with what it says.
struct AuthorisedXmlFile {
    QString path;
    QByteArray bytes;
    AuthorisedXmlContent content;
};

// The authorised file at path, or the one the user picks when path is empty. Tells the user
// why there is none: no file chosen ("Arquivo XML não encontrado."), a file that cannot be
// opened or read as XML (the reason), a status other than authorised ("A NF-e [ n ] não está
// Autorizada.").
[[nodiscard]] std::optional<AuthorisedXmlFile> openAuthorisedXml(platform::DialogService& dialogs, const QString& path);

// The access key of the authorised file at path (the user picks one when path is empty), or the
// empty text after telling the user why there is none.
[[nodiscard]] QString RETORNA_CHAVE_XML_AUTORIZADO(platform::DialogService& dialogs, const QString& path);
// The invoice number of the authorised file, as written there (leading zeros kept); the same
// dialog and messages.
[[nodiscard]] QString RETORNA_NUMERO_XML_AUTORIZADO(platform::DialogService& dialogs, const QString& path);

} // namespace nfe_text
