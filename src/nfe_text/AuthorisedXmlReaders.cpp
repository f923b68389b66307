/*
 * Reads an NF-e XML file, decides whether it is authorised, and hands back its key or number. The
 * path runs from the two public RETORNA functions through returnedField and openAuthorisedXml,
 * which picks and loads the file, to readAuthorisedXml, which only parses bytes and shows no
 * message. Failures are told to the user where they are found, so callers get just an empty
 * result.
 */
#include "nfe_text/AuthorisedXmlReaders.h"

#include "common/WholeFile.h"
#include "platform/widgets/DialogService.h"

#include <QStandardPaths>
#include <QXmlStreamReader>

namespace nfe_text {

using namespace Qt::StringLiterals;

namespace {

// Compared with the whole status text, so a difference in case, spacing or wording makes the file
// not authorised.
const QString kAutorizado = u"Autorizado o uso da NF-e"_s;

// The reader's reason, where it stopped.
QString parseProblem(const QXmlStreamReader& reader)
{
    return u"Arquivo XML inválido: %1 (linha %2, coluna %3)."_s.arg(reader.errorString())
        .arg(reader.lineNumber())
        .arg(reader.columnNumber());
}

void tellPlain(platform::DialogService& dialogs, const QString& text)
{
    static_cast<void>(dialogs.message({.text = text, .title = QString(), .icon = platform::MessageIcon::None}));
}

// The text of the element the reader stands on, nested markup included as its text.
QString elementText(QXmlStreamReader& reader)
{
    // Without this option, a child element inside the text would raise a reader error and make the
    // whole file malformed. The call also moves the reader on to the element's end tag.
    return reader.readElementText(QXmlStreamReader::IncludeChildElements);
}

// The member pointer selects which field to return, and element is its name for the message. An
// empty result has already been explained to the user, either here or in openAuthorisedXml.
QString returnedField(platform::DialogService& dialogs, const QString& path, QString AuthorisedXmlContent::*field, const char* element)
{
    const auto file = openAuthorisedXml(dialogs, path);
    if (!file)
        return {};
    const QString value = file->content.*field;
    if (value.isEmpty())
        tellPlain(dialogs, u"O XML autorizado não traz o campo %1."_s.arg(QString::fromLatin1(element)));
    return value;
}

} // namespace

// Walks the document once and keeps the first chNFe, nNF and xMotivo, wherever they stand. With
// nNF 123 followed later by nNF 456, the result is 123. The flags, not the texts, mark a field as
// found, so an empty first element still counts.
AuthorisedXmlContent readAuthorisedXml(const QByteArray& bytes)
{
    AuthorisedXmlContent content;
    bool seenKey = false;
    bool seenNumber = false;
    bool seenStatus = false;
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // Ends the read at once, whatever was found before. The built-in entities, such as those
        // for ampersand and less-than, arrive as ordinary text and do not stop it.
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
            content.outcome = AuthorisedXmlContent::Outcome::Refused;
            content.problem = u"O arquivo XML declara um tipo de documento (DOCTYPE) ou entidades, que não são aceitos "
                              "num XML de NF-e. O arquivo não foi lido."_s;
            return content;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = reader.name();
        if (!seenKey && name == u"chNFe") {
            seenKey = true;
            content.chNFe = elementText(reader);
        } else if (!seenNumber && name == u"nNF") {
            seenNumber = true;
            content.nNF = elementText(reader);
        } else if (!seenStatus && name == u"xMotivo") {
            seenStatus = true;
            content.xMotivo = elementText(reader);
        }
    }
    // The loop also ends on an error, so this must come before the status is judged: a file cut
    // off after a valid xMotivo is malformed, not authorised.
    if (reader.hasError()) {
        content.outcome = AuthorisedXmlContent::Outcome::Malformed;
        content.problem = parseProblem(reader);
        return content;
    }
    content.outcome = seenStatus && content.xMotivo == kAutorizado ? AuthorisedXmlContent::Outcome::Authorised
                                                                   : AuthorisedXmlContent::Outcome::NotAuthorised;
    return content;
}

// Returns a file only when it is authorised; each other way out shows a message first. An empty
// path opens the file dialog, and leaving that without a choice ends in the "não encontrado"
// message.
std::optional<AuthorisedXmlFile> openAuthorisedXml(platform::DialogService& dialogs, const QString& path)
{
    AuthorisedXmlFile file;
    file.path = path.isEmpty()
        ? dialogs.openFile({.title = u"SELECIONE O ARQUIVO XML DA NF-e AUTORIZADO"_s,
                               .filter = u"Arquivo XML(*.xml)|*.xml"_s,
                               .folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)})
        : path;
    if (file.path.isEmpty()) {
        static_cast<void>(dialogs.message(
            {.text = u"Arquivo XML não encontrado."_s, .title = u"Arquivo XML."_s, .icon = platform::MessageIcon::Critical}));
        return std::nullopt;
    }
    common::WholeFile whole = common::readWholeFile(file.path);
    if (!whole.bytes) {
        tellPlain(dialogs, whole.refusal);
        return std::nullopt;
    }
    // The bytes are stored first and parsed from there, so the caller receives exactly the content
    // that was judged.
    file.bytes = std::move(*whole.bytes);
    file.content = readAuthorisedXml(file.bytes);
    switch (file.content.outcome) {
    case AuthorisedXmlContent::Outcome::Authorised:
        return file;
    case AuthorisedXmlContent::Outcome::NotAuthorised:
        static_cast<void>(dialogs.message({.text = u"A NF-e [ "_s + file.content.nNF + u" ] não está Autorizada."_s,
                                           .title = u"Atenção..."_s,
                                           .icon = platform::MessageIcon::Exclamation}));
        return std::nullopt;
    case AuthorisedXmlContent::Outcome::Refused:
    case AuthorisedXmlContent::Outcome::Malformed:
        tellPlain(dialogs, file.content.problem);
        return std::nullopt;
    }
    // Reached only if the outcome holds none of the listed values; the file is then not accepted.
    return std::nullopt;
}

QString RETORNA_CHAVE_XML_AUTORIZADO(platform::DialogService& dialogs, const QString& path)
{
    return returnedField(dialogs, path, &AuthorisedXmlContent::chNFe, "chNFe");
}

QString RETORNA_NUMERO_XML_AUTORIZADO(platform::DialogService& dialogs, const QString& path)
{
    return returnedField(dialogs, path, &AuthorisedXmlContent::nNF, "nNF");
}

} // namespace nfe_text
