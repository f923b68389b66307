/*
 * Performs one blocking HTTP GET through libcurl and turns each failure it detects into a
 * Portuguese sentence in the response. The request is validated first, then a fresh handle is
 * configured, run and read back, while a sink on the stack gathers the body and remembers whether
 * the size limit stopped it. The helpers build the header list and the error texts. Callers reach
 * the client through a process-wide pointer that can be swapped, with a lazily built standard
 * client behind it.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace platform {

namespace {

// Not owned: whoever installs a client must keep it alive until another one, or nullptr, takes its
// place.
HttpClient* g_installed = nullptr;

void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Carries state through libcurl's untyped context pointer. The body belongs to the response being
// built, and tooLarge lets get() tell the size limit apart from any other write error.
struct BodySink {
    QByteArray* body;
    qint64 limit;
    bool tooLarge = false;
};

size_t collectBody(char* data, size_t size, size_t count, void* context)
{
    auto* sink = static_cast<BodySink*>(context);
    const qint64 bytes = static_cast<qint64>(size * count);
    // The test comes before the append, so the body never grows past the limit: with a limit of
    // 100 and 90 bytes held, a block of 10 is taken and one of 11 stops the transfer.
    if (sink->body->size() + bytes > sink->limit) {
        sink->tooLarge = true;
        return 0; // anything but `bytes` makes libcurl stop with a write error
    }
    sink->body->append(data, bytes);
    return size * count;
}

QString secondsText(std::chrono::milliseconds duration)
{
    const auto ms = duration.count();
    QString text = QString::number(ms / 1000);
    if (ms % 1000 != 0) {
        // The padding keeps the place value of the remainder: 1050 ms leaves 50, which becomes
        // "050", then "05", and so "1,05". Likewise 1500 ms gives "1,5" and 10000 ms plain "10".
        QString fraction = QString::number(ms % 1000).rightJustified(3, u'0');
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
        text += u',' + fraction;
    }
    return text;
}

QString failureText(CURLcode code, const QString& host, const HttpOptions& options, const char* detail)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Servidor %1 não encontrado. Verifique a conexão com a Internet.").arg(host);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Não foi possível conectar ao servidor %1.").arg(host);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("O servidor %1 não respondeu a tempo (limite de %2 s).").arg(host, secondsText(options.totalTimeout));
    case CURLE_FILESIZE_EXCEEDED:
        return QStringLiteral("A resposta do servidor %1 passou do limite de %2 bytes.").arg(host).arg(options.maxResponseBytes);
    default: {
        // libcurl's own detail is preferred as the more specific text. The buffer starts zeroed,
        // so an empty one means that nothing was written and the general text for the code is
        // used.
        const QString reason = QString::fromUtf8(detail[0] != '\0' ? detail : curl_easy_strerror(code));
        return QStringLiteral("Falha na comunicação com o servidor %1: %2").arg(host, reason);
    }
    }
}

// A token of RFC 9110: letters, digits and a few marks.
bool isHeaderName(const QByteArray& name)
{
    if (name.isEmpty())
        return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
        if (!ok)
            return false;
    }
    return true;
}

// The header lines for libcurl, in the caller's order; nullptr when there are none.
curl_slist* headerLines(const HttpHeaders& headers)
{
    curl_slist* lines = nullptr;
    for (const auto& [name, value] : headers) {
        // "Name;" is libcurl's way of sending a header with an empty value.
        const QByteArray line = value.isEmpty() ? name + ';' : name + ": " + value;
        curl_slist* grown = curl_slist_append(lines, line.constData());
        // A failed append leaves the earlier list untouched and still owned here, so it is freed
        // before giving up. The nullptr then looks like that of an empty list; get() tells them
        // apart by checking whether headers were passed.
        if (!grown) {
            curl_slist_free_all(lines);
            return nullptr;
        }
        lines = grown;
    }
    return lines;
}

} // namespace

HttpClient::HttpClient(HttpOptions options)
    : m_options(options)
{
}

HttpResponse HttpClient::get(const QUrl& url) const
{
    return get(url, HttpHeaders {});
}

HttpResponse HttpClient::get(const QUrl& url, const HttpHeaders& headers) const
{
    HttpResponse response;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        response.errorText = QStringLiteral("Endereço de serviço inválido: \"%1\".").arg(url.toDisplayString());
        return response;
    }
    const QString host = url.host();
    for (const auto& [name, value] : headers) {
        // Each header becomes one line of the request. A line end inside a value would start
        // another header, and a zero byte would cut the line short, because libcurl reads it as a
        // C string.
        if (!isHeaderName(name) || value.contains('\r') || value.contains('\n') || value.contains('\0')) {
            // Names only: a value may be a secret.
            response.errorText = QStringLiteral("Cabeçalho inválido na requisição ao servidor %1: %2.").arg(host, QString::fromLatin1(name));
            return response;
        }
    }

    // Must precede curl_easy_init, which would otherwise do the global set-up itself, outside the
    // once_flag.
    initialiseCurlOnce();
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        response.errorText = QStringLiteral("Não foi possível iniciar a comunicação com o servidor %1.").arg(host);
        return response;
    }
    BodySink sink { &response.body, m_options.maxResponseBytes };
    char detail[CURL_ERROR_SIZE] = {};
    const QByteArray address = url.toEncoded();
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, address.constData());
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    // A sixth redirect makes the transfer fail, and failureText reports it through its default
    // case.
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    // Time-outs through signals would disturb the program's other threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_options.connectTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(m_options.totalTimeout.count()));
    // Works on the length the server announces, so an oversized answer can fail before its body is
    // read. When no length is announced, the count in collectBody enforces the limit.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_options.maxResponseBytes));
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "Quintara");
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &collectBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);
    // libcurl keeps only the pointer to this list, so the list has to live until curl_easy_perform
    // has returned.
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> lines(headerLines(headers), &curl_slist_free_all);
    if (!headers.empty() && !lines) {
        response.errorText = QStringLiteral("Não foi possível iniciar a comunicação com o servidor %1.").arg(host);
        return response;
    }
    if (lines)
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, lines.get());

    const CURLcode code = curl_easy_perform(handle);
    long status = 0;
    // After redirects this is the status of the last answer: a 301 followed by a 200 gives 200.
    // Without any answer it stays 0.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    const char* contentType = nullptr;
    // The text belongs to the handle; assigning it to the QByteArray copies it before the handle
    // is cleaned up.
    if (curl_easy_getinfo(handle, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
        response.contentType = contentType;

    if (code != CURLE_OK) {
        // A body cut off by a failure is no answer.
        response.body.clear();
        // When collectBody stops the transfer, libcurl reports only a write error; the flag
        // replaces that code so the user reads about the size limit.
        response.errorText = failureText(sink.tooLarge ? CURLE_FILESIZE_EXCEEDED : code, host, m_options, detail);
    } else if (status < 200 || status > 299) {
        response.errorText = QStringLiteral("O servidor %1 respondeu com o código HTTP %2.").arg(host).arg(status);
    }
    return response;
}

HttpClient& httpClient()
{
    static HttpClient standard;
    // The pointer is read on each call, so a newly installed client serves the next call, while
    // references handed out earlier still refer to the former one.
    return g_installed ? *g_installed : standard;
}

void setHttpClient(HttpClient* client)
{
    g_installed = client;
}

} // namespace platform
