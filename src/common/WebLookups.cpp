#include "common/WebLookups.h"

#include <QUrl>

namespace common {

namespace {

// The base address with `path` after it; the base may carry a path of its own
// ("http://127.0.0.1:8080/proxy") and may end in a slash.
QUrl addressOf(const QString& baseUrl, const char16_t* fallback, const QString& path)
{
    QString base = baseUrl.trimmed();
    if (base.isEmpty())
        base = QString::fromUtf16(fallback);
    while (base.endsWith(u'/'))
        base.chop(1);
    return QUrl(base + path, QUrl::StrictMode);
}

// One path segment: a typed value can neither climb the path nor start a query.
QString segment(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

WebLookupAnswer fetch(const platform::HttpClient& http, const QUrl& address, const QString& what)
{
    const platform::HttpResponse response = http.get(address);
    WebLookupAnswer answer;
    answer.body = response.text();
    if (!response.ok())
        answer.errorText = QStringLiteral("Não foi possível consultar %1. %2").arg(what, response.errorText);
    return answer;
}

} // namespace

WebLookupAnswer CONSULTAR_CNPJ(const QString& cnpj, const QString& baseUrl, const platform::HttpClient& http)
{
    const QUrl address = addressOf(baseUrl, kDefaultUrlCnpj, QStringLiteral("/v1/cnpj/") + segment(cnpj));
    return fetch(http, address, QStringLiteral("o CNPJ"));
}

WebLookupAnswer CONSULTAR_CEP(const QString& cep, const QString& baseUrl, const platform::HttpClient& http)
{
    const QUrl address = addressOf(baseUrl, kDefaultUrlCep, QStringLiteral("/ws/") + segment(cep) + QStringLiteral("/json/"));
    return fetch(http, address, QStringLiteral("o CEP"));
}

WebLookupAnswer CONSULTAR_COTACAO_MOEDA(const QString& moeda, const QString& baseUrl, const platform::HttpClient& http)
{
    QString pair;
    if (moeda == u"Dolar")
        pair = QStringLiteral("USD-BRL");
    else if (moeda == u"Euro")
        pair = QStringLiteral("EUR-BRL");
    else
        return {};
    return fetch(http, addressOf(baseUrl, kDefaultUrlCotacao, QStringLiteral("/all/") + pair), QStringLiteral("a cotação da moeda"));
}

} // namespace common
