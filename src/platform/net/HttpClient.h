#pragma once

#include "platform/net/HttpResponse.h"

#include <QUrl>

#include <QByteArray>

#include <chrono>
#include <utility>
#include <vector>

namespace platform {

// Request headers, sent in this order: name and value, without the line's end.
using HttpHeaders = std::vector<std::pair<QByteArray, QByteArray>>;

struct HttpOptions {
    std::chrono::milliseconds connectTimeout { 10'000 };
    // The whole request, connection included.
    std::chrono::milliseconds totalTimeout { 10'000 };
    // A longer body ends the request with an error (after decompression).
    qint64 maxResponseBytes = 16 * 1024 * 1024;
};

// Synchronous GET over libcurl: http and https only (redirects too), certificates
// verified, time-outs always set, the status checked. Nothing ever goes through a
// shell. Failures come back in the response (HttpResponse::errorText), never as an
// exception. Tests derive from it to answer without a network, or point the real one at
// a server on 127.0.0.1.
class HttpClient {
public:
    explicit HttpClient(HttpOptions options = {});
    virtual ~HttpClient() = default;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    [[nodiscard]] virtual HttpResponse get(const QUrl& url) const;
    // The same request with headers of the caller's (tokens of a service). A header whose name
    // or value would break the request apart (a line end, a colon in the name) sends nothing.
    // Test doubles that answer get(url) do not answer this one: point it at a local server.
    [[nodiscard]] HttpResponse get(const QUrl& url, const HttpHeaders& headers) const;
    [[nodiscard]] const HttpOptions& options() const { return m_options; }

private:
    HttpOptions m_options;
};

// The client in use: the libcurl one with the default options unless a test installed
// its own.
HttpClient& httpClient();
// Installs a client (not owned); nullptr restores the default one.
void setHttpClient(HttpClient* client);

} // namespace platform
