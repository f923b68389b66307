#pragma once

#include <QString>

// Reading the registry's answer for a CNPJ and the postcode service's answer for a CEP.
// Each lookup makes one request through the shared web routines, to the base address set
// in the configuration file ([WebServices] URL_CNPJ / URL_CEP), and never throws: a
// failed request, a malformed answer or an error answer comes back as an outcome with the
// message for the user, and the caller leaves the boxes as they were.
namespace partners {

struct CnpjFillIn {
    enum class Outcome { Filled, ServiceError, Failed };
    Outcome outcome = Outcome::Failed;
    QString message {}; // ServiceError: the service's "message"; Failed: what went wrong

    // Filled: the answer's texts (a missing key gives the empty text); telefone and cep
    // already cleaned of punctuation.
    QString nome {};
    QString fantasia {};
    QString abertura {};
    QString telefone {};
    QString email {};
    QString cep {};
    QString numero {};
    QString complemento {};
};

struct CepFillIn {
    enum class Outcome { Filled, Invalid, NotFound, Failed };
    Outcome outcome = Outcome::Failed;
    QString message {}; // the message for every outcome but Filled

    QString logradouro {};
    QString bairro {};
    QString complemento {};
    QString uf {};
    QString localidade {};
};

// Reading an answer already received.
[[nodiscard]] CnpjFillIn readCnpjAnswer(const QString& body);
[[nodiscard]] CepFillIn readCepAnswer(const QString& body);

// The lookups, on the configured service.
[[nodiscard]] CnpjFillIn CONSULTA_CNPJ_ENTIDADE(const QString& cnpj);
[[nodiscard]] CepFillIn CONSULTA_CEP_ENDERECO(const QString& cep);

} // namespace partners
