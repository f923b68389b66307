/*
 * Runs the three web lookups (CNPJ, CEP and currency rate) against a stub HTTP server on this
 * computer and checks both the path asked for and the answer handed back. A lookup takes a base
 * address and a client, which lets the tests point it at the stub, at a closed port or at a client
 * that only records addresses. A WebLookupAnswer carries the body and an error text; ok() speaks
 * of the exchange, not of whether the body is JSON. The last two tests cover the public addresses
 * used when no setting is given.
 */
#include "common/WebLookups.h"
#include "common/JsonReader.h"
#include "common/JsonWriter.h"
#include "platform/config/IniFile.h"

#include "StubHttpServer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace std::chrono_literals;
using common::WebLookupAnswer;
using testing_support::StubHttpServer;
using testing_support::StubReply;

using Lookup = std::function<WebLookupAnswer(const QString& base, const platform::HttpClient& http)>;

// Short limits: the late reply is late by the stub's own wait (3 s), which no machine shortens;
// every other exchange is with a stub on this computer, milliseconds of work, a hundredth of them.
platform::HttpOptions quickOptions()
{
    platform::HttpOptions options;
    options.connectTimeout = 2s;
    // Must stay below the 3 s delay of the slow case, or that reply would arrive in time. The
    // expected message there also names this limit ("limite de 1 s"), so the two change together.
    options.totalTimeout = 1s;
    return options;
}

class WebLookupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keeps a proxy configured on the machine from standing between the client and the stub.
        // Both spellings are set because programs differ in which one they read; the values stay
        // set for the rest of the process.
        qputenv("no_proxy", "127.0.0.1,localhost");
        qputenv("NO_PROXY", "127.0.0.1,localhost");
    }

    StubHttpServer m_server;
    platform::HttpClient m_client { quickOptions() };
};

TEST_F(WebLookupsTest, EachLookupAsksItsPathAndReturnsTheAnswer)
{
    // The argument goes in as one path segment: "/" becomes %2F, "?" becomes %3F and "#" becomes
    // %23, so typed text can neither add segments nor start a query. Dots and hyphens pass
    // unchanged, and a masked number is sent with its mask.
    const struct {
        const char* name;
        Lookup lookup;
        QByteArray target;
    } cases[] = {
        { "cnpj", [](const QString& base, const auto& http) { return common::CONSULTAR_CNPJ(u"12345678000195"_qs, base, http); },
            "/v1/cnpj/12345678000195" },
        { "masked cnpj cannot change the path",
            [](const QString& base, const auto& http) { return common::CONSULTAR_CNPJ(u"12.345.678/0001-95"_qs, base, http); },
            "/v1/cnpj/12.345.678%2F0001-95" },
        { "cep with hyphen", [](const QString& base, const auto& http) { return common::CONSULTAR_CEP(u"01310-100"_qs, base, http); },
            "/ws/01310-100/json/" },
        { "cep of eight digits", [](const QString& base, const auto& http) { return common::CONSULTAR_CEP(u"01310100"_qs, base, http); },
            "/ws/01310100/json/" },
        { "cep cannot climb or query",
            [](const QString& base, const auto& http) { return common::CONSULTAR_CEP(u"../x?y#z"_qs, base, http); },
            "/ws/..%2Fx%3Fy%23z/json/" },
        { "dollar", [](const QString& base, const auto& http) { return common::CONSULTAR_COTACAO_MOEDA(u"Dolar"_qs, base, http); },
            "/all/USD-BRL" },
        { "euro", [](const QString& base, const auto& http) { return common::CONSULTAR_COTACAO_MOEDA(u"Euro"_qs, base, http); },
            "/all/EUR-BRL" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, as requestedTargets collects what was asked and the check
        // below expects exactly one entry.
        StubHttpServer server;
        // The two escaped bytes are "ã" in UTF-8, so the comparison below also proves that the
        // body is decoded as UTF-8.
        server.setDefaultReply({ .body = "{\"answer\":\"S\xc3\xa3o\"}" });

        const WebLookupAnswer answer = c.lookup(server.baseUrl(), m_client);

        EXPECT_TRUE(answer.ok()) << answer.errorText.toStdString();
        EXPECT_EQ(answer.body, QStringLiteral("{\"answer\":\"São\"}"));
        EXPECT_EQ(server.requestedTargets(), std::vector<QByteArray> { c.target });
    }
}

TEST_F(WebLookupsTest, TheBaseAddressMayCarryAPathAndATrailingSlash)
{
    m_server.setDefaultReply({ .body = "{}" });

    // The lookup's own path is joined after "/proxy" with a single slash, although the base
    // already ends in one.
    EXPECT_TRUE(common::CONSULTAR_CEP(u"01310-100"_qs, m_server.baseUrl() + u"/proxy/"_qs, m_client).ok());

    EXPECT_EQ(m_server.requestedTargets(), std::vector<QByteArray> { "/proxy/ws/01310-100/json/" });
}

TEST_F(WebLookupsTest, OnlyDolarAndEuroAreAskedFor)
{
    // The currency name must match exactly: other case, a trailing blank, another currency and an
    // empty name are all turned away.
    for (const char16_t* currency : { u"dolar", u"DOLAR", u"euro", u"Real", u"", u"Dolar " }) {
        SCOPED_TRACE(QString::fromUtf16(currency).toStdString());

        const WebLookupAnswer answer = common::CONSULTAR_COTACAO_MOEDA(QString::fromUtf16(currency), m_server.baseUrl(), m_client);

        // An unknown currency is not an error: the answer is ok with an empty body, so a caller
        // has to look at the body too.
        EXPECT_TRUE(answer.ok());
        EXPECT_TRUE(answer.body.isEmpty());
    }
    EXPECT_TRUE(m_server.requestedTargets().empty());
}

TEST_F(WebLookupsTest, FailuresGiveAMessageAndNoCrash)
{
    // A port with no listener makes the connection fail at once, without waiting for a time limit.
    const QString down = QStringLiteral("http://127.0.0.1:%1").arg(StubHttpServer::closedPort());
    // A message has two parts, what was being looked up and why it failed. With status 500 the
    // body is still handed over next to the error, while the other two failures have none.
    const struct {
        const char* name;
        StubReply reply;
        bool serverDown;
        const char16_t* message;
        const char16_t* body;
    } cases[] = {
        { "down", {}, true, u"Não foi possível consultar a cotação da moeda. Não foi possível conectar ao servidor 127.0.0.1.", u"" },
        { "500", { .status = 500, .body = "oops" }, false,
            u"Não foi possível consultar a cotação da moeda. O servidor 127.0.0.1 respondeu com o código HTTP 500.", u"oops" },
        { "slow", { .body = "{}", .delay = 3s }, false,
            u"Não foi possível consultar a cotação da moeda. O servidor 127.0.0.1 não respondeu a tempo (limite de 1 s).", u"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server is shared by the cases, so the reply is replaced each time; for the "down"
        // case it is set but not used.
        m_server.setDefaultReply(c.reply);

        const WebLookupAnswer answer = common::CONSULTAR_COTACAO_MOEDA(u"Euro"_qs, c.serverDown ? down : m_server.baseUrl(), m_client);

        EXPECT_FALSE(answer.ok());
        EXPECT_EQ(answer.errorText, QString::fromUtf16(c.message));
        EXPECT_EQ(answer.body, QString::fromUtf16(c.body));
    }
}

TEST_F(WebLookupsTest, AMalformedAnswerReadsAsNoObject)
{
    for (const QByteArray& body : { QByteArray("<html><body>Bad Gateway</body></html>"), QByteArray(""), QByteArray("\xff\xfe\x00{") }) {
        m_server.setDefaultReply({ .body = body, .contentType = "text/html" });

        const WebLookupAnswer answer = common::CONSULTAR_CEP(u"01310-100"_qs, m_server.baseUrl(), m_client);

        // The exchange itself succeeded, so the lookup reports no error. The bad body shows up one
        // step later, when JSON_PARSE gives a value that is written as empty text.
        EXPECT_TRUE(answer.ok());
        EXPECT_TRUE(common::JSON_TO_STRING(common::JSON_PARSE(answer.body)).isEmpty());
    }
}

// Records the address instead of asking anyone.
class RecordingClient : public platform::HttpClient {
public:
    [[nodiscard]] platform::HttpResponse get(const QUrl& url) const override
    {
        // Fully encoded, so the addresses compare in the form they would have on the wire.
        m_addresses.push_back(url.toString(QUrl::FullyEncoded));
        return { .status = 200, .body = "{}" };
    }
    // Mutable because get is const in the base class, yet has to note the address.
    mutable std::vector<QString> m_addresses;
};

TEST(WebLookupsDefaultsTest, AnEmptySettingFallsBackToThePublicAddress)
{
    RecordingClient client;
    EXPECT_TRUE(common::CONSULTAR_CNPJ(u"12345678000195"_qs, {}, client).ok());
    // A setting of blanks counts as empty, just like the missing ones around it.
    EXPECT_TRUE(common::CONSULTAR_CEP(u"01310-100"_qs, u"  "_qs, client).ok());
    EXPECT_TRUE(common::CONSULTAR_COTACAO_MOEDA(u"Dolar"_qs, {}, client).ok());
    EXPECT_EQ(client.m_addresses,
        (std::vector<QString> { u"https://receitaws.com.br/v1/cnpj/12345678000195"_qs, u"https://viacep.com.br/ws/01310-100/json/"_qs,
            u"https://economia.awesomeapi.com.br/all/USD-BRL"_qs }));
}

// Ties the shipped demo settings to the constants in the code, so that changing a public address
// in one place and not the other fails here.
TEST(WebLookupsDefaultsTest, TheDemoConfigurationNamesThePublicAddresses)
{
    const QString ini = QStringLiteral(QUINTARA_DEMO_INI);
    const QString section = QString::fromUtf16(common::kWebServicesSection);
    const struct {
        const char16_t* key;
        const char16_t* address;
    } settings[] = {
        { common::kUrlCnpjKey, common::kDefaultUrlCnpj },
        { common::kUrlCepKey, common::kDefaultUrlCep },
        { common::kUrlCotacaoKey, common::kDefaultUrlCotacao },
    };
    for (const auto& setting : settings)
        EXPECT_EQ(platform::IniFile::read(ini, section, QString::fromUtf16(setting.key)), QString::fromUtf16(setting.address));
}

} // namespace
