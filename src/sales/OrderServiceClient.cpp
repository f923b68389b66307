/*
 * Asks an outside service for its orders over HTTP and turns the answer into rows of display text.
 * listImportableOrders drives the work: it checks the settings, requests the order list, validates
 * the answer, then walks the orders and looks up the customer of each one. Both requests of
 * OrderServiceClient pass through get, which joins the address and attaches the headers. Failures
 * detected here are reported as a message in the returned list, next to whatever rows were filled,
 * so a caller has to look at both.
 */
#include "sales/OrderServiceClient.h"

#include "common/Configuration.h"
#include "common/JsonDictionary.h"
#include "common/JsonList.h"
#include "common/JsonReader.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QUrl>

namespace sales {

using namespace Qt::StringLiterals;

namespace {

const QString kSection = u"ServicoPedidos"_s;
const QString kFailurePrefix = u"Falha ao consultar o serviço de pedidos: "_s;

// Numbers keep the places the service wrote ("3.50"), texts are as sent, null is empty.
QString valueText(const common::JsonValue& value)
{
    if (const auto number = value.toDecimal())
        return number->toSql();
    return value.isNull() ? QString() : value.toText();
}

// The customer key of an order: a whole number, or nothing when the service sent anything else.
std::optional<qint64> customerKey(const common::JsonValue& value)
{
    const auto number = value.toDecimal();
    // A fraction is refused instead of being rounded to some other customer: 12.0 equals its
    // rounded value and passes, while 12.5 does not and gives nothing.
    if (!number || *number != number->rounded(0))
        return std::nullopt;
    bool ok = false;
    // A whole number too large for 64 bits leaves ok false, so it gives nothing rather than the 0
    // that toLongLong returns on failure.
    const qint64 key = number->rounded(0).toSql().toLongLong(&ok);
    return ok ? std::optional<qint64>(key) : std::nullopt;
}

// A whole JSON text; the lenient reader would take a cut-off answer for a short one.
bool isCompleteJson(const QByteArray& body)
{
    // Qt's parser runs only for its verdict: the document it builds is dropped, and JSON_PARSE
    // reads the accepted text again.
    QJsonParseError error;
    (void)QJsonDocument::fromJson(body, &error);
    return error.error == QJsonParseError::NoError;
}

} // namespace

bool OrderServiceSettings::complete() const
{
    // All three values are required, and one made only of spaces counts as missing.
    return !url.trimmed().isEmpty() && !partnerToken.trimmed().isEmpty() && !accountToken.trimmed().isEmpty();
}

OrderServiceSettings OrderServiceSettings::fromConfiguration(const QString& configurationFile)
{
    return { common::LER_INI(kSection, u"URL"_s, configurationFile).trimmed(),
             common::LER_INI(kSection, u"Token_Parceiro"_s, configurationFile).trimmed(),
             common::LER_INI(kSection, u"Token_Conta"_s, configurationFile).trimmed() };
}

OrderServiceClient::OrderServiceClient(OrderServiceSettings settings, const platform::HttpClient& http)
    : m_settings(std::move(settings))
    , m_http(http)
{
}

platform::HttpResponse OrderServiceClient::LISTAR_PEDIDOS(bool excluded) const
{
    return get(u"/v1/pedidos/?alterado_apos=2018-01-01T08:00:00&excluido="_s + (excluded ? u"true"_s : u"false"_s));
}

platform::HttpResponse OrderServiceClient::CONSULTAR_CLIENTE(qint64 idCliente) const
{
    return get(u"/v1/clientes/"_s + (idCliente > 0 ? QString::number(idCliente) : QString()));
}

platform::HttpResponse OrderServiceClient::get(const QString& pathAndQuery) const
{
    QString base = m_settings.url;
    // The paths passed in start with a slash, so every trailing slash of the base is dropped
    // first; a base ending in two still joins with exactly one.
    while (base.endsWith(u'/'))
        base.chop(1);
    const platform::HttpHeaders headers { { "token_parceiro", m_settings.partnerToken.toUtf8() },
                                          { "token_pedidook", m_settings.accountToken.toUtf8() },
                                          { "Content-Type", "application/json" } };
    // In strict mode a malformed address gives an invalid QUrl instead of one that Qt has silently
    // corrected.
    return m_http.get(QUrl(base + pathAndQuery, QUrl::StrictMode), headers);
}

ImportedOrderList listImportableOrders(const OrderServiceSettings& settings, const platform::HttpClient& http)
{
    ImportedOrderList list;
    if (!settings.complete()) {
        list.message = u"Serviço de pedidos não configurado. Informe o endereço e os tokens no arquivo de configuração."_s;
        return list;
    }
    const OrderServiceClient client(settings, http);
    const platform::HttpResponse answer = client.LISTAR_PEDIDOS(false);
    if (!answer.ok()) {
        list.message = kFailurePrefix + answer.errorText;
        return list;
    }
    // A cut-off body is replaced by a default value, so it ends in the same invalid-answer message
    // as a complete answer without a "pedidos" list. A list that is present but empty is no error:
    // it gives no rows and no message.
    const common::JsonValue parsed = isCompleteJson(answer.body) ? common::JSON_PARSE(answer.text()) : common::JsonValue();
    const common::JsonList* orders = parsed[u"pedidos"_s].toList();
    if (!orders) {
        list.message = u"Resposta inválida do serviço de pedidos."_s;
        return list;
    }

    // Turns false at the first customer request without an answer, but the loop goes on. With five
    // orders and silence on the second, all five rows are returned and only the first can have
    // customer data.
    bool reachable = true;
    for (const common::JsonValue& order : orders->items()) {
        ImportedOrderRow row;
        row.ID_Pedido = valueText(order[u"id"_s]);
        row.ID_Cliente = valueText(order[u"id_cliente"_s]);
        row.Data = valueText(order[u"emissao"_s]);
        row.Situacao = valueText(order[u"situacao"_s]);
        // The key is read apart from the displayed text: an identifier that is not a whole number
        // still shows in ID_Cliente, but no customer is requested for it.
        const auto key = customerKey(order[u"id_cliente"_s]);
        if (reachable && key) {
            const platform::HttpResponse customer = client.CONSULTAR_CLIENTE(*key);
            // Status 0 is kept apart from an error status. A 404, for instance, enters neither
            // branch, so it sets no message and the next customers are still requested.
            if (customer.status == 0) {
                // No answer at all: the next customers would only wait as long again.
                reachable = false;
                list.message = kFailurePrefix + customer.errorText;
            } else if (customer.ok()) {
                const common::JsonValue reply = common::JSON_PARSE(customer.text());
                const common::JsonValue& cliente = reply[u"cliente"_s];
                row.Cliente = valueText(cliente[u"razao_social"_s]);
                row.CNPJ = valueText(cliente[u"cnpj_cpf"_s]);
            }
        }
        list.rows.push_back(std::move(row));
    }
    return list;
}

} // namespace sales
