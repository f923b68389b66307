// The order list of the outside order service, against a local stub server.
#include "StubHttpServer.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "common/Configuration.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "sales/ui/Form_PedidoImportar.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::column;
using testing_support::find;
using testing_support::messageTexts;

namespace {

// Drives the order import window against a stub HTTP server and checks what it lists, what it says
// and which requests it sends. The service address and the two tokens go into the session's INI
// file first and the window opens after that, because its list or its message is expected to be
// ready when the open step returns. The stub keeps the requested targets, so a test can also prove
// that nothing was asked. Messages are captured and compared as text.
class OrderImportWindowTest : public ::testing::Test {
protected:
    OrderImportWindowTest() { m_area.show(); }

    // Call it before open(). A failed assertion in here leaves just this helper and the test goes
    // on, so a later failure may really come from a setting that was not written.
    void configure(const QString& url, const QString& partner, const QString& account)
    {
        const QString file = m_session.session().configuration().filePath;
        ASSERT_TRUE(common::GRAVAR_INI(u"ServicoPedidos"_s, u"URL"_s, url, file));
        ASSERT_TRUE(common::GRAVAR_INI(u"ServicoPedidos"_s, u"Token_Parceiro"_s, partner, file));
        ASSERT_TRUE(common::GRAVAR_INI(u"ServicoPedidos"_s, u"Token_Conta"_s, account, file));
    }

    // The MDI area owns the window through its subwindow, so the returned pointer must not be
    // deleted by the test. Events are processed once so that work queued by showing is done before
    // the list is read.
    sales::Form_PedidoImportar* open()
    {
        auto* window = new sales::Form_PedidoImportar;
        m_area.addSubWindow(window)->show();
        QApplication::processEvents();
        return window;
    }

    // Members are destroyed in reverse order: the area and its windows go first, while the server,
    // the captured dialogs and the session still exist.
    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    testing_support::StubHttpServer m_server;
    QMdiArea m_area;
};

TEST_F(OrderImportWindowTest, ListsTheOrdersWithTheirCustomersAndWritesNothing)
{
    configure(m_server.baseUrl(), u"11111111-2222-3333-4444-555555555555"_s, u"aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"_s);
    testing_support::StubReply orders;
    orders.body = R"({"pedidos": [{"id": 10, "id_cliente": 7, "emissao": "01/03/2024", "situacao": "aberto"},
                                  {"id": 11, "id_cliente": 7, "emissao": "02/03/2024", "situacao": "faturado"}]})";
    m_server.setReply("/v1/pedidos/?alterado_apos=2018-01-01T08:00:00&excluido=false", orders);
    testing_support::StubReply customer;
    // The name is 10,000 characters long, and the check on column 2 compares all of it, so a cut
    // name fails.
    customer.body = R"({"cliente": {"razao_social": ")" + QByteArray(10'000, 'N') + R"(", "cnpj_cpf": "123.456.789-09"}})";
    m_server.setReply("/v1/clientes/7", customer);
    const qint64 before = m_session.db().scalar(u"SELECT COUNT(*) FROM PEDIDO_VENDA"_s).toLongLong();

    auto* window = open();
    EXPECT_EQ(window->windowTitle(), u"Lista de Pedidos (Importação)"_s);
    auto* list = find<platform::ListView>(window, u"lstV_PedidosImportar"_s);
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(column(list, 0), (QStringList { u"10"_s, u"11"_s }));
    EXPECT_EQ(list->listModel()->text(0, 2), QString(10'000, u'N'));
    EXPECT_EQ(list->listModel()->text(1, 3), u"123.456.789-09"_s);
    EXPECT_EQ(list->listModel()->text(1, 5), u"faturado"_s);
    EXPECT_TRUE(messageTexts(m_dialogs).isEmpty());
    // One request for the list and one customer lookup per order, 1 + 2 = 3, although both orders
    // name customer 7.
    EXPECT_EQ(m_server.requestedTargets().size(), 3u);
    EXPECT_EQ(m_session.db().scalar(u"SELECT COUNT(*) FROM PEDIDO_VENDA"_s).toLongLong(), before);
}

TEST_F(OrderImportWindowTest, EmptySettingsAskNothingAndSaySo)
{
    // The address works and just the tokens are empty, so an unwanted request would reach the stub
    // and be recorded.
    configure(m_server.baseUrl(), QString(), QString());
    auto* window = open();
    EXPECT_EQ(find<platform::ListView>(window, u"lstV_PedidosImportar"_s)->rowCount(), 0);
    EXPECT_EQ(messageTexts(m_dialogs),
              QStringList { u"Serviço de pedidos não configurado. Informe o endereço e os tokens no arquivo de configuração."_s });
    EXPECT_TRUE(m_server.requestedTargets().empty());
}

TEST_F(OrderImportWindowTest, AnUnreachableServiceIsToldWithoutItsTokens)
{
    // Both tokens contain the same word, so a single search of the message covers the two of them.
    configure(u"http://127.0.0.1:%1"_s.arg(testing_support::StubHttpServer::closedPort()), u"segredo-parceiro"_s, u"segredo-conta"_s);
    auto* window = open();
    EXPECT_EQ(find<platform::ListView>(window, u"lstV_PedidosImportar"_s)->rowCount(), 0);
    const QStringList said = messageTexts(m_dialogs);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(u"Falha ao consultar o serviço de pedidos: "_s)) << said[0].toStdString();
    EXPECT_FALSE(said[0].contains(u"segredo"_s));
}

} // namespace
