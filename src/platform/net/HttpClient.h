#pragma once

#include "platform/net/HttpResponse.h"

#include <QUrl>

#include <chrono>

namespace platform {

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
