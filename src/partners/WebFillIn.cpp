/*
 * Asks the web services about a CNPJ or a CEP and turns each JSON answer into a plain struct with
 * an outcome, a message and texts. The lookups fetch the body from the configured address, and the
 * read functions, which touch no network, sort it into outcomes. A fill starts as Failed, so an
 * early return needs to set only what differs.
 */
#include "partners/WebFillIn.h"

#include "common/JsonReader.h"
#include "common/JsonValue.h"
#include "common/TextRoutines.h"
#include "common/WebLookups.h"
#include "common/Configuration.h"
#include "common/Session.h"

namespace partners {

using namespace Qt::StringLiterals;

namespace {

QString configuredUrl(const char16_t* key)
{
    // The path of the configuration file belongs to the session, so without one the address is
    // empty.
    if (!common::hasCurrentSession())
        return {};
    return common::LER_INI(QString::fromUtf16(common::kWebServicesSection), QString::fromUtf16(key),
        common::currentSession().configuration().filePath);
}

// A member's text; a number or a boolean as its text, anything else (missing, null, an
// object) the empty text.
QString member(const common::JsonValue& answer, const QString& key)
{
    return answer[key].toText();
}

const QString kCnpjUnreadable = u"A resposta da consulta do CNPJ não pôde ser lida. Nenhum campo foi alterado."_s;

} // namespace

CnpjFillIn readCnpjAnswer(const QString& body)
{
    CnpjFillIn fill;
    const common::JsonValue answer = common::JSON_PARSE(body);
    if (!answer.isDictionary()) {
        fill.message = kCnpjUnreadable;
        return fill;
    }
    // A refusal arrives as a well-formed answer, so it has to be tested before the fields are
    // read; otherwise it would pass as Filled with empty texts.
    if (answer[u"status"_s].toText() == u"ERROR") {
        fill.outcome = CnpjFillIn::Outcome::ServiceError;
        fill.message = member(answer, u"message"_s);
        if (fill.message.isEmpty())
            fill.message = u"A consulta do CNPJ foi recusada pelo serviço."_s;
        return fill;
    }
    fill.outcome = CnpjFillIn::Outcome::Filled;
    fill.nome = member(answer, u"nome"_s);
    fill.fantasia = member(answer, u"fantasia"_s);
    fill.abertura = member(answer, u"abertura"_s);
    fill.telefone = common::LIMPA_CARACTERES(member(answer, u"telefone"_s));
    fill.email = member(answer, u"email"_s);
    fill.cep = common::LIMPA_CARACTERES(member(answer, u"cep"_s));
    fill.numero = member(answer, u"numero"_s);
    fill.complemento = member(answer, u"complemento"_s);
    return fill;
}

CepFillIn readCepAnswer(const QString& body)
{
    CepFillIn fill;
    const common::JsonValue answer = common::JSON_PARSE(body);
    if (!answer.isDictionary()) {
        fill.outcome = CepFillIn::Outcome::Invalid;
        fill.message = u"CEP INVÁLIDO"_s;
        return fill;
    }
    // The mark is accepted as the boolean true and as the text "true".
    if (answer[u"erro"_s].isTrue() || answer[u"erro"_s].toText() == u"true") {
        fill.outcome = CepFillIn::Outcome::NotFound;
        fill.message = u"CEP NÃO ENCONTRADO"_s;
        return fill;
    }
    fill.outcome = CepFillIn::Outcome::Filled;
    fill.logradouro = member(answer, u"logradouro"_s);
    fill.bairro = member(answer, u"bairro"_s);
    fill.complemento = member(answer, u"complemento"_s);
    fill.uf = member(answer, u"uf"_s);
    fill.localidade = member(answer, u"localidade"_s);
    return fill;
}

CnpjFillIn CONSULTA_CNPJ_ENTIDADE(const QString& cnpj)
{
    const common::WebLookupAnswer answer = common::CONSULTAR_CNPJ(cnpj, configuredUrl(common::kUrlCnpjKey));
    // Read even when the request failed: a failed request whose body has status ERROR returns the
    // service's message, while one with an unreadable body falls through to errorText.
    CnpjFillIn fill = readCnpjAnswer(answer.body);
    // The service's own refusal (a limit reached, an unknown CNPJ) says more than the status.
    if (answer.ok() || fill.outcome == CnpjFillIn::Outcome::ServiceError)
        return fill;
    // Built anew, so that no text read from the body of a failed request reaches the boxes.
    return {CnpjFillIn::Outcome::Failed, answer.errorText};
}

CepFillIn CONSULTA_CEP_ENDERECO(const QString& cep)
{
    const common::WebLookupAnswer answer = common::CONSULTAR_CEP(cep, configuredUrl(common::kUrlCepKey));
    // Here the body counts only for a successful request; otherwise the outcome stays Failed.
    if (answer.ok())
        return readCepAnswer(answer.body);
    CepFillIn fill;
    fill.message = answer.errorText;
    return fill;
}

} // namespace partners
