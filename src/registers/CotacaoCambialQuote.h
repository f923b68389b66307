#pragma once

#include "common/JsonValue.h"
#include "platform/net/HttpClient.h"

#include <QString>

#include <optional>

namespace registers {

// Today's rates of a currency as the exchange-rate service gives them, ready for the boxes:
// the date "dd/mm/yyyy" and the sale ("ask") and purchase ("bid") rates with a decimal comma
// and every digit the service sent.
struct CotacaoCambialQuote {
    QString data;
    QString venda;
    QString compra;
};

// The member of the service's answer that holds a currency: "USD" for "Dolar", "EUR" for
// "Euro", empty for any other currency (the service is not asked about those).
[[nodiscard]] QString cotacaoCambialAnswerKey(const QString& moeda);

// Reads the currency's member of the answer; nothing when the answer is no object or lacks
// the member, its "create_date", "ask" or "bid", or when one of them is not a date or a number.
[[nodiscard]] std::optional<CotacaoCambialQuote> readCotacaoCambialQuote(const common::JsonValue& answer,
                                                                         const QString& moeda);

// What asking the exchange-rate service for a currency gave.
struct CotacaoCambialFetch {
    enum class Outcome {
        NotAsked,   // a currency the service is not asked about: the boxes are for the user
        Filled,     // quote holds the day's rates
        Failed,     // the request failed: errorText says why
        Unreadable, // an answer came but without the currency's date and rates
    };
    Outcome outcome = Outcome::NotAsked;
    std::optional<CotacaoCambialQuote> quote{};
    QString errorText{};
};

// Asks the service at baseUrl (empty: the public address) for the day's rates of "Dolar" or
// "Euro"; one synchronous request with the web lookups' time-outs.
[[nodiscard]] CotacaoCambialFetch fetchCotacaoCambialQuote(const QString& moeda, const QString& baseUrl,
                                                           const platform::HttpClient& http = platform::httpClient());

} // namespace registers
