#include "platform/net/HttpClient.h"

#include "StubHttpServer.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using testing_support::StubHttpServer;
using testing_support::StubReply;

// Short limits so that the failures these tests provoke end quickly. A reply that must come late
// is late by the stub's own wait (twice the limit), which no machine shortens; every other
// exchange is with a stub on this computer, milliseconds of work, a hundredth of the limits.
platform::HttpOptions quickOptions()
{
    platform::HttpOptions options;
    options.connectTimeout = 2s;
    options.totalTimeout = 2s;
    options.maxResponseBytes = 4096;
    return options;
}

QUrl at(const StubHttpServer& server, const char* path)
{
    return QUrl(server.baseUrl() + QString::fromLatin1(path));
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A proxy of the machine must not stand between the client and the stub.
        qputenv("no_proxy", "127.0.0.1,localhost");
        qputenv("NO_PROXY", "127.0.0.1,localhost");
    }

    StubHttpServer m_server;
    platform::HttpClient m_client { quickOptions() };
};

TEST_F(HttpClientTest, ReturnsTheBodyOfASuccessfulAnswerAndAsksForTheExactTarget)
{
    m_server.setDefaultReply({ .body = R"({"ok":true})" });

    const platform::HttpResponse response = m_client.get(at(m_server, "/ws/01310-100/json/?x=1"));

    EXPECT_TRUE(response.ok()) << response.errorText.toStdString();
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, R"({"ok":true})");
    EXPECT_EQ(response.contentType, "application/json; charset=utf-8");
    EXPECT_EQ(m_server.requestedTargets(), std::vector<QByteArray> { "/ws/01310-100/json/?x=1" });
}

TEST_F(HttpClientTest, AnErrorStatusIsAFailureThatKeepsTheBody)
{
    for (const int status : { 400, 404, 429, 500, 503 }) {
        SCOPED_TRACE(status);
        m_server.setDefaultReply({ .status = status, .body = R"({"status":"ERROR"})" });

        const platform::HttpResponse response = m_client.get(at(m_server, "/"));

        EXPECT_FALSE(response.ok());
        EXPECT_EQ(response.status, status);
        EXPECT_EQ(response.errorText, QStringLiteral("O servidor 127.0.0.1 respondeu com o código HTTP %1.").arg(status));
        EXPECT_EQ(response.body, R"({"status":"ERROR"})");
    }
}

TEST_F(HttpClientTest, FailuresOnTheWayComeBackAsMessagesWithoutABody)
{
    const struct {
        const char* name;
        StubReply reply;
        const char16_t* message;
    } cases[] = {
        { "slow", { .body = "late", .delay = 4s }, u"O servidor 127.0.0.1 não respondeu a tempo (limite de 2 s)." },
        { "too large", { .body = QByteArray(5000, 'x') }, u"A resposta do servidor 127.0.0.1 passou do limite de 4096 bytes." },
        { "too large without length", { .body = QByteArray(5000, 'x'), .omitContentLength = true },
            u"A resposta do servidor 127.0.0.1 passou do limite de 4096 bytes." },
        { "dropped", { .dropConnection = true }, u"Falha na comunicação com o servidor 127.0.0.1: " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.setDefaultReply(c.reply);

        const platform::HttpResponse response = m_client.get(at(m_server, "/"));

        EXPECT_FALSE(response.ok());
        EXPECT_TRUE(response.errorText.startsWith(QString::fromUtf16(c.message))) << response.errorText.toStdString();
        EXPECT_TRUE(response.body.isEmpty());
    }
}

TEST_F(HttpClientTest, AServerThatIsDownGivesAMessage)
{
    const QUrl address(QStringLiteral("http://127.0.0.1:%1/").arg(StubHttpServer::closedPort()));

    const platform::HttpResponse response = m_client.get(address);

    EXPECT_FALSE(response.ok());
    EXPECT_EQ(response.status, 0);
    EXPECT_EQ(response.errorText, QStringLiteral("Não foi possível conectar ao servidor 127.0.0.1."));
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAddressesAreRequested)
{
    for (const char* address : { "file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "not an address", "", "http://" }) {
        SCOPED_TRACE(address);

        const platform::HttpResponse response = m_client.get(QUrl(QString::fromLatin1(address)));

        EXPECT_FALSE(response.ok());
        EXPECT_TRUE(response.errorText.startsWith(u"Endereço de serviço inválido")) << response.errorText.toStdString();
        EXPECT_TRUE(response.body.isEmpty());
    }
    EXPECT_TRUE(m_server.requestedTargets().empty());
}

TEST_F(HttpClientTest, RedirectsAreFollowedToHttpButNeverToOtherSchemes)
{
    m_server.setReply("/start", { .status = 302, .extraHeaders = "Location: /final\r\n" });
    m_server.setReply("/final", { .body = "here" });
    m_server.setReply("/escape", { .status = 302, .extraHeaders = "Location: file:///etc/passwd\r\n" });

    const platform::HttpResponse followed = m_client.get(at(m_server, "/start"));
    const platform::HttpResponse refused = m_client.get(at(m_server, "/escape"));

    EXPECT_TRUE(followed.ok()) << followed.errorText.toStdString();
    EXPECT_EQ(followed.body, "here");
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.body.isEmpty());
    EXPECT_EQ(m_server.requestedTargets(), (std::vector<QByteArray> { "/start", "/final", "/escape" }));
}

TEST(HttpResponseTest, TextIsDecodedByTheDeclaredCharacterSet)
{
    const struct {
        QByteArray contentType;
        QByteArray body;
        const char16_t* text;
    } cases[] = {
        { "application/json; charset=utf-8", "S\xc3\xa3o Paulo", u"São Paulo" },
        { "application/json", "S\xc3\xa3o Paulo", u"São Paulo" },
        { "", "S\xc3\xa3o Paulo", u"São Paulo" },
        { "text/html; charset=ISO-8859-1", "S\xe3o Paulo", u"São Paulo" },
        { "text/html;charset=\"iso-8859-1\"", "S\xe3o Paulo", u"São Paulo" },
        { "text/plain; charset=windows-1252", "S\xe3o Paulo", u"São Paulo" },
        { "text/plain; charset=x-unknown", "S\xc3\xa3o", u"São" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contentType.toStdString());
        platform::HttpResponse response;
        response.contentType = c.contentType;
        response.body = c.body;
        EXPECT_EQ(response.text(), QString::fromUtf16(c.text));
    }
}

// Answers without a network: what windows' tests install.
class CannedClient : public platform::HttpClient {
public:
    [[nodiscard]] platform::HttpResponse get(const QUrl&) const override { return { .status = 200, .body = "canned" }; }
};

TEST(HttpClientInstallTest, AnInstalledClientIsTheOneInUseUntilRemoved)
{
    platform::HttpClient& standard = platform::httpClient();
    CannedClient canned;

    platform::setHttpClient(&canned);
    EXPECT_EQ(&platform::httpClient(), &canned);
    EXPECT_EQ(platform::httpClient().get(QUrl("http://example.invalid/")).body, "canned");

    platform::setHttpClient(nullptr);
    EXPECT_EQ(&platform::httpClient(), &standard);
}

} // namespace
