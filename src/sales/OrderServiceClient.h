#pragma once

#include "platform/net/HttpClient.h"

#include <QString>

#include <vector>

namespace sales {

// Where the outside order-taking service is and the two tokens it issued, from the
// configuration file:
//   [ServicoPedidos]
//   URL=https://...
//   Token_Parceiro=<partner token>
//   Token_Conta=<account token>
// The tokens are secrets: they go into request headers only, never into a message or a log.
struct OrderServiceSettings {
    QString url;
    QString partnerToken;
    QString accountToken;

    [[nodiscard]] bool complete() const;
    [[nodiscard]] static OrderServiceSettings fromConfiguration(const QString& configurationFile);
};

// The outside order service's two requests (MDL_API_PEDIDO_OK). Each is one GET carrying the
// headers token_parceiro, token_pedidook and Content-Type: application/json, in that order;
// the answer comes back whatever its status, with the client's reason when it failed.
class OrderServiceClient {
public:
    explicit OrderServiceClient(OrderServiceSettings settings, const platform::HttpClient& http = platform::httpClient());

    // <url>/v1/pedidos/?alterado_apos=2018-01-01T08:00:00&excluido=<true|false>
    [[nodiscard]] platform::HttpResponse LISTAR_PEDIDOS(bool excluded) const;
    // <url>/v1/clientes/<id>; the identifier is left off when it is 0 or less.
    [[nodiscard]] platform::HttpResponse CONSULTAR_CLIENTE(qint64 idCliente) const;

private:
    [[nodiscard]] platform::HttpResponse get(const QString& pathAndQuery) const;

    OrderServiceSettings m_settings;
    const platform::HttpClient& m_http;
};

// One listed order, each value as the service sent it (numbers as their digits); a value the
// service left out is empty.
struct ImportedOrderRow {
    QString ID_Pedido;
    QString ID_Cliente;
    QString Cliente;
    QString CNPJ;
    QString Data;
    QString Situacao;
};

// The orders and, when something went wrong, the one message for the user.
struct ImportedOrderList {
    std::vector<ImportedOrderRow> rows;
    QString message;
};

// The orders the service holds that are not excluded, in its order, each with its customer
// asked for once per order. Nothing is asked when the settings are incomplete. A failed or
// unreadable order list gives an empty list and its message; a customer answering with an
// error leaves that order's customer cells empty; a customer request that gets no answer at
// all (no connection, time-out) ends the customer requests, leaving the rest empty too.
[[nodiscard]] ImportedOrderList listImportableOrders(const OrderServiceSettings& settings,
                                                     const platform::HttpClient& http = platform::httpClient());

} // namespace sales
