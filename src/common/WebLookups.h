#pragma once

#include "platform/net/HttpClient.h"

#include <QString>

// The public web services the windows consult: the company registry by CNPJ, the address
// of a postcode and the day's exchange rate. Each routine makes one GET request and hands
// back the answer's text, unread; the callers read it with JSON_PARSE.
//
// The base address of each service is a setting of the configuration file, read by the
// caller (shell's LER_INI) and passed in:
//   [WebServices]
//   URL_CNPJ=https://receitaws.com.br
//   URL_CEP=https://viacep.com.br
//   URL_COTACAO=https://economia.awesomeapi.com.br
// An empty setting falls back to that public address.
namespace common {

inline constexpr char16_t kWebServicesSection[] = u"WebServices";
inline constexpr char16_t kUrlCnpjKey[] = u"URL_CNPJ";
inline constexpr char16_t kUrlCepKey[] = u"URL_CEP";
inline constexpr char16_t kUrlCotacaoKey[] = u"URL_COTACAO";

inline constexpr char16_t kDefaultUrlCnpj[] = u"https://receitaws.com.br";
inline constexpr char16_t kDefaultUrlCep[] = u"https://viacep.com.br";
inline constexpr char16_t kDefaultUrlCotacao[] = u"https://economia.awesomeapi.com.br";

// The answer of one lookup. A failure (no connection, time-out, an error status, an
// answer too large, a bad address) sets errorText to a message for the user, "Erro."
// being the title the windows give it; the body then is the service's own text when it
// sent one with the error status, else empty.
struct WebLookupAnswer {
    QString body {};
    QString errorText {};

    [[nodiscard]] bool ok() const { return errorText.isEmpty(); }
};

// GET <base>/v1/cnpj/<cnpj>. The CNPJ goes as typed, each character that has no place in
// an address (a slash of a masked CNPJ, a blank) percent-encoded.
[[nodiscard]] WebLookupAnswer CONSULTAR_CNPJ(
    const QString& cnpj, const QString& baseUrl, const platform::HttpClient& http = platform::httpClient());

// GET <base>/ws/<cep>/json/; "01310-100" asks "/ws/01310-100/json/".
[[nodiscard]] WebLookupAnswer CONSULTAR_CEP(
    const QString& cep, const QString& baseUrl, const platform::HttpClient& http = platform::httpClient());

// "Dolar" asks <base>/all/USD-BRL and "Euro" <base>/all/EUR-BRL. Any other name
// (compared exactly: "dolar" too) sends nothing and gives an empty, successful answer.
[[nodiscard]] WebLookupAnswer CONSULTAR_COTACAO_MOEDA(
    const QString& moeda, const QString& baseUrl, const platform::HttpClient& http = platform::httpClient());

} // namespace common
