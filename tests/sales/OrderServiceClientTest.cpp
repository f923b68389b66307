// The outside order service's client against a local stub server.
#include "StubHttpServer.h"

#include "sales/OrderServiceClient.h"

#include <gtest/gtest.h>

using testing_support::StubHttpServer;
using testing_support::StubReply;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The two tokens differ, so a client that swapped them would fail the header check, and
// expectNoSecretIn() can look for each one.
const QByteArray kPartner = "11111111-2222-3333-4444-555555555555";
const QByteArray kAccount = "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee";
// The exact path and query of the list request. Replies are registered under this target and the
// recorded requests are compared with it, so a change in the parameters or their order shows up as
// a failure.
const QByteArray kOrders = "/v1/pedidos/?alterado_apos=2018-01-01T08:00:00&excluido=false";

StubReply json(const QByteArray& body, int status = 200)
{
    StubReply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

// The name and number go into the JSON as they are, without escaping, so they must not hold quotes
// or backslashes.
QByteArray customer(const QByteArray& name, const QByteArray& cnpj)
{
    return R"({"cliente": {"razao_social": ")" + name + R"(", "cnpj_cpf": ")" + cnpj + R"("}})";
}

class OrderServiceClientTest : public ::testing::Test {
protected:
    // The address ends in a slash here, while the expected targets begin with a single one, so the
    // client has to join them without doubling it.
    sales::OrderServiceSettings settings() const
    {
        return { m_server.baseUrl() + u"/"_s, QString::fromLatin1(kPartner), QString::fromLatin1(kAccount) };
    }

    sales::ImportedOrderList list() { return sales::listImportableOrders(settings(), m_http); }

    void expectNoSecretIn(const QString& text)
    {
        EXPECT_FALSE(text.contains(QString::fromLatin1(kPartner))) << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromLatin1(kAccount))) << text.toStdString();
    }

    // Members are destroyed in reverse order, so the client goes before the server it talks to.
    StubHttpServer m_server;
    platform::HttpClient m_http;
};

// The second id, 12345678901234567890, is above the largest signed 64-bit value,
// 9223372036854775807, and a double would round it. It comes back digit for digit only if the
// number's text is kept. The status 3.50 keeps its last zero for the same reason.
TEST_F(OrderServiceClientTest, ThreeOrdersOfOneCustomerMakeFourRequestsWithTheTokenHeadersInOrder)
{
    m_server.setReply(kOrders, json(R"({"pedidos": [
        {"id": 501, "id_cliente": 7, "emissao": "2024-03-01", "situacao": "aberto"},
        {"id": 12345678901234567890, "id_cliente": 7, "emissao": "2024-03-02", "situacao": "faturado"},
        {"id": 499, "id_cliente": 7, "emissao": "2024-02-28", "situacao": 3.50}]})"));
    m_server.setReply("/v1/clientes/7", json(customer("Metalúrgica Alfa", "12.345.678/0001-95")));

    const auto result = list();
    EXPECT_EQ(result.message, QString());
    ASSERT_EQ(result.rows.size(), 3u);
    // Rows stay in the order of the reply, 501 before 499, and are not sorted by key or date.
    EXPECT_EQ(result.rows[0].ID_Pedido, u"501"_s);
    EXPECT_EQ(result.rows[1].ID_Pedido, u"12345678901234567890"_s);
    EXPECT_EQ(result.rows[2].ID_Pedido, u"499"_s);
    EXPECT_EQ(result.rows[2].Situacao, u"3.50"_s);
    for (const auto& row : result.rows) {
        EXPECT_EQ(row.ID_Cliente, u"7"_s);
        EXPECT_EQ(row.Cliente, u"Metalúrgica Alfa"_s);
        EXPECT_EQ(row.CNPJ, u"12.345.678/0001-95"_s);
    }
    EXPECT_EQ(result.rows[1].Data, u"2024-03-02"_s);
    EXPECT_EQ(result.rows[1].Situacao, u"faturado"_s);

    const auto requests = m_server.requests();
    // One request for the list and one for each order. Customer 7 is asked for three times, as
    // answers are not reused between orders.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].target, kOrders);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(requests[i].target, "/v1/clientes/7");
    for (const auto& request : requests) {
        std::vector<std::pair<QByteArray, QByteArray>> ours;
        for (const auto& header : request.headers) {
            // Only these three are compared, since an HTTP client also sends headers of its own,
            // such as Host. Comparing whole vectors checks values, order and that none is sent
            // twice.
            if (header.first == "token_parceiro" || header.first == "token_pedidook" || header.first == "Content-Type")
                ours.push_back(header);
        }
        const std::vector<std::pair<QByteArray, QByteArray>> expected {
            { "token_parceiro", kPartner }, { "token_pedidook", kAccount }, { "Content-Type", "application/json" } };
        EXPECT_EQ(ours, expected);
    }
}

// Customer keys of zero, below zero, not a number and absent, then a plain one. The five orders
// lead to three customer requests, two of them with nothing after the last slash, and only 9 ever
// appears in a path.
TEST_F(OrderServiceClientTest, CustomerKeysAskAsTheServiceExpects)
{
    m_server.setReply(kOrders, json(R"({"pedidos": [
        {"id": 1, "id_cliente": 0}, {"id": 2, "id_cliente": -4}, {"id": 3, "id_cliente": "sete"},
        {"id": 4}, {"id": 5, "id_cliente": 9}]})"));
    m_server.setReply("/v1/clientes/9", json(customer("Nove", "1")));
    const auto result = list();
    ASSERT_EQ(result.rows.size(), 5u);
    std::vector<QByteArray> expected { kOrders, "/v1/clientes/", "/v1/clientes/", "/v1/clientes/9" };
    EXPECT_EQ(m_server.requestedTargets(), expected);
    // The cell shows the key as it came, even when it is no number, and an order without one still
    // gets its row, with empty cells.
    EXPECT_EQ(result.rows[2].ID_Cliente, u"sete"_s);
    EXPECT_EQ(result.rows[3].ID_Cliente, QString());
    EXPECT_EQ(result.rows[3].Cliente, QString());
    EXPECT_EQ(result.rows[4].Cliente, u"Nove"_s);
}

TEST_F(OrderServiceClientTest, UnusableOrderListsGiveTheirMessageAndNoRows)
{
    // An error status takes the "Falha" message. The other cases answer 200 with a body that
    // cannot be used and take "Resposta inválida".
    StubReply refused = json("<html>401 Unauthorized</html>", 401);
    refused.contentType = "text/html";
    const struct {
        StubReply reply;
        const char16_t* startsWith;
    } cases[] = {
        { refused, u"Falha ao consultar o serviço de pedidos: " },
        { json(R"({"pedidos": 5})"), u"Resposta inválida do serviço de pedidos." },
        { json(R"({"outros": []})"), u"Resposta inválida do serviço de pedidos." },
        { json(R"({"pedidos": [{"id": 1, "id_cliente": 7}, {"id": 2, "id_cl)"), u"Resposta inválida do serviço de pedidos." },
        { json("nada"), u"Resposta inválida do serviço de pedidos." },
    };
    for (const auto& c : cases) {
        m_server.setReply(kOrders, c.reply);
        const auto result = list();
        EXPECT_TRUE(result.rows.empty());
        // Only the beginning is compared, because the failure message goes on with details after
        // the colon.
        EXPECT_TRUE(result.message.startsWith(QString::fromUtf16(c.startsWith))) << result.message.toStdString();
        expectNoSecretIn(result.message);
    }
    // The server has recorded all five cases by now. No customer was asked for, not even customer
    // 7 of the list that broke off.
    for (const QByteArray& target : m_server.requestedTargets())
        EXPECT_EQ(target, kOrders);
}

// An empty list is a valid answer, so it gives no message, unlike a reply without "pedidos".
TEST_F(OrderServiceClientTest, EmptyListMakesOneRequest)
{
    m_server.setReply(kOrders, json(R"({"pedidos": []})"));
    const auto result = list();
    EXPECT_TRUE(result.rows.empty());
    EXPECT_EQ(result.message, QString());
    EXPECT_EQ(m_server.requestedTargets().size(), 1u);
}

// An error status for one customer is passed over in silence: its name and number stay empty, the
// message stays empty and the third order is still looked up. A timeout behaves otherwise, as the
// next test shows.
TEST_F(OrderServiceClientTest, ACustomerAnsweringWithAnErrorLeavesOnlyItsCellsEmpty)
{
    // Ten thousand characters must arrive uncut.
    const QByteArray longName(10'000, 'N');
    m_server.setReply(kOrders, json(R"({"pedidos": [{"id": 1, "id_cliente": 7}, {"id": 2, "id_cliente": 8}, {"id": 3, "id_cliente": 7}]})"));
    m_server.setReply("/v1/clientes/7", json(customer(longName, "7")));
    m_server.setReply("/v1/clientes/8", json(R"({"erro": "interno"})", 500));
    const auto result = list();
    EXPECT_EQ(result.message, QString());
    ASSERT_EQ(result.rows.size(), 3u);
    EXPECT_EQ(result.rows[0].Cliente, QString::fromLatin1(longName));
    EXPECT_EQ(result.rows[1].Cliente, QString());
    EXPECT_EQ(result.rows[1].CNPJ, QString());
    EXPECT_EQ(result.rows[2].CNPJ, u"7"_s);
}

TEST_F(OrderServiceClientTest, ACustomerThatDoesNotAnswerInTimeStopsTheCustomerRequests)
{
    // Customer 8 is late by the stub's own wait (3 s), which no machine shortens; the other
    // requests go to a stub on this computer, milliseconds of work, a hundredth of the limit.
    const platform::HttpClient impatient(platform::HttpOptions { 1s, 1s });
    // Customer 9 gets no reply in the stub, as the client must give up after customer 8 and never
    // ask for it.
    m_server.setReply(kOrders, json(R"({"pedidos": [{"id": 1, "id_cliente": 7}, {"id": 2, "id_cliente": 8}, {"id": 3, "id_cliente": 9}]})"));
    StubReply slow = json(customer("Lento", "8"));
    slow.delay = 3s;
    m_server.setReply("/v1/clientes/7", json(customer("Sete", "7")));
    m_server.setReply("/v1/clientes/8", slow);
    const auto result = sales::listImportableOrders(settings(), impatient);
    // All three orders are kept although a message is set, so a caller can have both rows and a
    // failure to show.
    ASSERT_EQ(result.rows.size(), 3u);
    EXPECT_EQ(result.rows[0].Cliente, u"Sete"_s);
    EXPECT_EQ(result.rows[1].Cliente, QString());
    EXPECT_EQ(result.rows[2].Cliente, QString());
    EXPECT_TRUE(result.message.startsWith(u"Falha ao consultar o serviço de pedidos: "_s)) << result.message.toStdString();
    expectNoSecretIn(result.message);
    // Customer 8 appears once, so the late request is not tried again.
    std::vector<QByteArray> expected { kOrders, "/v1/clientes/7", "/v1/clientes/8" };
    EXPECT_EQ(m_server.requestedTargets(), expected);
}

TEST_F(OrderServiceClientTest, IncompleteSettingsAskNothing)
{
    // Each entry lacks one setting: the address, the partner token, then the account token. The
    // partner token is a single space, so blank text counts as missing.
    for (const sales::OrderServiceSettings& incomplete :
         { sales::OrderServiceSettings { {}, QString::fromLatin1(kPartner), QString::fromLatin1(kAccount) },
           sales::OrderServiceSettings { m_server.baseUrl(), u" "_s, QString::fromLatin1(kAccount) },
           sales::OrderServiceSettings { m_server.baseUrl(), QString::fromLatin1(kPartner), {} } }) {
        const auto result = sales::listImportableOrders(incomplete, m_http);
        EXPECT_EQ(result.message,
                  u"Serviço de pedidos não configurado. Informe o endereço e os tokens no arquivo de configuração."_s);
    }
    EXPECT_TRUE(m_server.requestedTargets().empty());
}

TEST_F(OrderServiceClientTest, ATokenThatWouldBreakTheRequestSendsNothing)
{
    sales::OrderServiceSettings broken = settings();
    // A line break ends a header, so the text after it would go out as a header of its own. The
    // message must not repeat the token either.
    broken.partnerToken = u"abc\r\nX-Injected: 1"_s;
    const auto result = sales::listImportableOrders(broken, m_http);
    EXPECT_TRUE(result.message.startsWith(u"Falha ao consultar o serviço de pedidos: "_s));
    EXPECT_FALSE(result.message.contains(u"abc"_s));
    EXPECT_TRUE(m_server.requestedTargets().empty());
}

} // namespace
