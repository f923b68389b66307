/*
 * Asks the web lookup for a currency's rates and rewrites the answer as texts for the boxes. The
 * currency name is first mapped to the answer's member; a name without one ends the fetch before
 * any request. Reading is all or nothing: a date or rate that cannot be read drops the whole
 * quote, so the boxes never get half of one.
 */
#include "registers/CotacaoCambialQuote.h"

#include "common/JsonReader.h"
#include "common/WebLookups.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

#include <QDateTime>

namespace registers {

using namespace Qt::StringLiterals;

namespace {

// The service writes "2024-03-15 16:59:59"; a bare date or a day-first date is taken too.
std::optional<QDate> quoteDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    // The first ten characters cut off the time: "2024-03-15 16:59:59" leaves "2024-03-15". A text
    // like "15/03/2024" fails this pattern and goes to parseDate.
    const QDate iso = QDate::fromString(trimmed.left(10), u"yyyy-MM-dd"_s);
    if (iso.isValid())
        return iso;
    return platform::parseDate(trimmed.left(10));
}

// The service's machine text ("5.1234") with a decimal comma, every digit kept.
std::optional<QString> quoteRate(const common::JsonValue& value)
{
    QString text = value.toText().trimmed();
    // A comma is refused because the replacement below would mix it with the decimal one:
    // "1,234.5" would turn into "1,234,5".
    if (text.isEmpty() || text.contains(u','))
        return std::nullopt;
    text.replace(u'.', u',');
    // Parsing only proves that the text is a number; the text itself is returned, so "5.1234"
    // gives "5,1234" with no digit lost.
    if (!platform::parseNumber(text))
        return std::nullopt;
    return text;
}

} // namespace

QString cotacaoCambialAnswerKey(const QString& moeda)
{
    if (moeda == u"Dolar"_s)
        return u"USD"_s;
    if (moeda == u"Euro"_s)
        return u"EUR"_s;
    return {};
}

std::optional<CotacaoCambialQuote> readCotacaoCambialQuote(const common::JsonValue& answer, const QString& moeda)
{
    const QString key = cotacaoCambialAnswerKey(moeda);
    if (key.isEmpty())
        return std::nullopt;
    const common::JsonValue& member = answer[key];
    if (!member.isDictionary())
        return std::nullopt;
    const auto date = quoteDate(member[u"create_date"_s].toText());
    const auto venda = quoteRate(member[u"ask"_s]);
    const auto compra = quoteRate(member[u"bid"_s]);
    if (!date || !venda || !compra)
        return std::nullopt;
    return CotacaoCambialQuote{platform::formatDate(*date), *venda, *compra};
}

CotacaoCambialFetch fetchCotacaoCambialQuote(const QString& moeda, const QString& baseUrl,
                                             const platform::HttpClient& http)
{
    CotacaoCambialFetch fetch;
    // The outcome is still NotAsked at this point, its default value.
    if (cotacaoCambialAnswerKey(moeda).isEmpty())
        return fetch;
    const common::WebLookupAnswer answer = common::CONSULTAR_COTACAO_MOEDA(moeda, baseUrl, http);
    if (!answer.ok()) {
        fetch.outcome = CotacaoCambialFetch::Outcome::Failed;
        fetch.errorText = answer.errorText;
        return fetch;
    }
    fetch.quote = readCotacaoCambialQuote(common::JSON_PARSE(answer.body), moeda);
    // An answer that arrived but gave no quote is Unreadable, kept apart from a request that
    // Failed.
    fetch.outcome = fetch.quote ? CotacaoCambialFetch::Outcome::Filled : CotacaoCambialFetch::Outcome::Unreadable;
    return fetch;
}

} // namespace registers
