/*
 * Fetches one address into a local file with a blocking libcurl call and turns a failure into a
 * TransferError with a Portuguese message. The scheme and the account are checked before a handle
 * or a file exists. Then libcurl feeds the body to writeBody, which writes through a QSaveFile and
 * notes in the Sink why it stopped. Afterwards fromCurl reads the Sink along with libcurl's code,
 * while fromHttpStatus judges an HTTP answer that arrived whole. The target is replaced only by
 * the commit near the end, once the earlier checks have passed.
 */
#include "platform/net/FileTransfer.h"

#include <QDir>
#include <QSaveFile>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace platform {

namespace {

// Typed long because curl_easy_setopt is variadic and reads these options as long; a plain int
// would not be converted.
constexpr long connectTimeoutSeconds = 10;
constexpr long stalledSeconds = 10;

// libcurl's global set-up must not run twice at once, so the first download does it and concurrent
// ones wait in call_once until it is done.
void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the callbacks and download share during one transfer. The two flags keep the reason for a
// stop, since libcurl itself reports either one just as a write error. Its pointers refer to
// download's own file and options, so it must not outlive that call.
struct Sink {
    QSaveFile* file = nullptr;
    qint64 written = 0;
    qint64 limit = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    const std::function<void()>* progress = nullptr;
};

size_t writeBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const auto bytes = static_cast<qint64>(size * count);
    // Tested before writing, so the file never passes the limit. With a limit of 1000 and 900
    // written, a block of 100 is taken and one of 200 refused. A limit of 0 turns the test off.
    if (sink->limit > 0 && sink->written + bytes > sink->limit) {
        sink->tooLarge = true;
        // Any return other than the size received makes libcurl end the transfer with
        // CURLE_WRITE_ERROR.
        return 0;
    }
    if (sink->file->write(data, bytes) != bytes) {
        sink->writeFailed = true;
        return 0;
    }
    sink->written += bytes;
    return size * count;
}

int reportProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* sink = static_cast<Sink*>(user);
    // The pointer is set even when the caller gave no function, so the function is tested too:
    // calling an empty one would throw through libcurl's C code.
    if (sink->progress && *sink->progress)
        (*sink->progress)();
    // Anything but 0 could make libcurl abort the transfer.
    return 0;
}

TransferResult failure(TransferError error, long status, QString description)
{
    return { error, status, std::move(description) };
}

// The address as the user may see it: never with an account in it.
QString shownUrl(const QUrl& url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

// Needed because libcurl counts a 404 or 500 answer as a successful transfer unless told
// otherwise. Success returns an empty result, whose status download fills in after the commit.
TransferResult fromHttpStatus(long status, const QUrl& url)
{
    if (status >= 200 && status < 300)
        return {};
    if (status == 404 || status == 410)
        return failure(TransferError::NotFound, status, QStringLiteral("O arquivo %1 não foi encontrado no servidor.").arg(shownUrl(url)));
    return failure(TransferError::ServerError, status,
        QStringLiteral("O servidor respondeu com o código %1 ao pedido de %2.").arg(status).arg(shownUrl(url)));
}

TransferResult fromCurl(CURLcode code, CURL* curl, const Sink& sink, const QUrl& url, const QString& target)
{
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    const QString host = url.host();
    // Must come before the write error: when writeBody stops at the limit, the code is
    // CURLE_WRITE_ERROR as well, and the user would be told that the disk failed.
    if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return failure(TransferError::TooLarge, status, QStringLiteral("O arquivo %1 é maior que o esperado.").arg(shownUrl(url)));
    if (sink.writeFailed || code == CURLE_WRITE_ERROR)
        return failure(TransferError::WriteFailed, status,
            QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(target)));
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return failure(TransferError::NoConnection, status, QStringLiteral("Sem conexão com o servidor %1.").arg(host));
    case CURLE_OPERATION_TIMEDOUT: {
        curl_off_t connected = 0;
        curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected);
        // libcurl uses one code for every time-out. A connect time still at 0 means that no
        // connection was made; otherwise the server was reached and then fell silent.
        if (connected == 0)
            return failure(TransferError::NoConnection, status, QStringLiteral("Sem conexão com o servidor %1.").arg(host));
        return failure(TransferError::Failed, status, QStringLiteral("O servidor %1 parou de responder.").arg(host));
    }
    case CURLE_LOGIN_DENIED:
        return failure(TransferError::LoginDenied, status, QStringLiteral("O servidor %1 recusou o usuário ou a senha.").arg(host));
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_ACCESS_DENIED:
        return failure(TransferError::NotFound, status, QStringLiteral("O arquivo %1 não foi encontrado no servidor.").arg(shownUrl(url)));
    case CURLE_USE_SSL_FAILED:
        return failure(TransferError::NotAllowed, status,
            QStringLiteral("O servidor %1 não aceita conexão segura (TLS); o usuário e a senha não foram enviados.").arg(host));
    case CURLE_UNSUPPORTED_PROTOCOL:
        return failure(TransferError::NotAllowed, status, QStringLiteral("O endereço %1 usa um protocolo não permitido.").arg(shownUrl(url)));
    default:
        return failure(TransferError::Failed, status,
            QStringLiteral("Falha ao baixar %1: %2").arg(shownUrl(url), QString::fromUtf8(curl_easy_strerror(code))));
    }
}

} // namespace

TransferResult FileTransfer::download(const QUrl& url, const QString& targetPath, const TransferOptions& options)
{
    const QString scheme = url.scheme().toLower();
    const bool http = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    const bool ftp = scheme == QLatin1String("ftp") || scheme == QLatin1String("ftps");
    // An account goes over TLS only: HTTPS, or FTP with TLS required below.
    const bool withAccount = !options.user.isEmpty() || !options.password.isEmpty();
    const bool allowed = options.httpsOnly ? scheme == QLatin1String("https")
        : withAccount                      ? ftp || scheme == QLatin1String("https")
                                           : http || ftp;
    if (!url.isValid() || url.host().isEmpty() || !allowed)
        return failure(TransferError::NotAllowed, 0,
            options.httpsOnly ? QStringLiteral("O endereço %1 não usa HTTPS.").arg(shownUrl(url))
                : withAccount ? QStringLiteral("O endereço %1 não usa conexão segura (TLS); o usuário e a senha não foram enviados.").arg(shownUrl(url))
                              : QStringLiteral("O endereço %1 não é válido para baixar arquivos.").arg(shownUrl(url)));

    initialiseCurl();
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), &curl_easy_cleanup);
    if (!handle)
        return failure(TransferError::Failed, 0, QStringLiteral("Não foi possível iniciar a transferência de %1.").arg(shownUrl(url)));
    CURL* curl = handle.get();

    // Until commit the data sits in a temporary file, which is discarded when this object goes
    // away, whichever return is taken.
    QSaveFile file(targetPath);
    if (!file.open(QIODevice::WriteOnly))
        return failure(TransferError::WriteFailed, 0,
            QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(targetPath)));
    Sink sink;
    sink.file = &file;
    sink.limit = options.maxBytes;
    sink.progress = &options.progress;

    // An account written inside the address is dropped here; only the one in the options is used.
    const QByteArray address = url.toEncoded(QUrl::RemoveUserInfo);
    const QByteArray protocols = options.httpsOnly ? QByteArrayLiteral("https")
        : withAccount                              ? QByteArrayLiteral("https,ftp,ftps")
                                                   : QByteArrayLiteral("http,https,ftp,ftps");
    // A redirect can never lead to FTP, and a transfer with an account or under httpsOnly cannot
    // be led from HTTPS down to plain HTTP.
    const QByteArray redirects = options.httpsOnly || withAccount ? QByteArrayLiteral("https") : QByteArrayLiteral("http,https");
    const QByteArray user = options.user.toUtf8();
    const QByteArray password = options.password.toUtf8();
    const QByteArray authorities = QFile::encodeName(options.certificateAuthorities);

    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols.constData());
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, redirects.constData());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Keeps libcurl from using signals for its time-outs, which is unsafe in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, connectTimeoutSeconds);
    // Below 1 byte per second for the stalled time ends the transfer. There is no limit on the
    // total time, so a slow but moving download may go on.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stalledSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &reportProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &sink);
    // libcurl leaves the progress callback uncalled unless this is switched to 0.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    // Plain FTP would send the account's password in clear.
    if (ftp)
        curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // Lets libcurl refuse a size the server announces before the body is fetched; writeBody's own
    // count covers a body of unannounced length.
    if (options.maxBytes > 0)
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    if (!authorities.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, authorities.constData());

    const CURLcode code = curl_easy_perform(curl);
    TransferResult result = code == CURLE_OK ? TransferResult {} : fromCurl(code, curl, sink, url, targetPath);
    // Only for HTTP: an FTP failure already arrives as a libcurl code. The body of an HTTP error
    // page has by now gone to the temporary file, so the cancel below matters here too.
    if (result.ok() && http) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        result = fromHttpStatus(status, url);
    }
    if (!result.ok()) {
        file.cancelWriting();
        return result;
    }
    // The rename onto the target happens here and can still fail, after a complete download.
    if (!file.commit())
        return failure(TransferError::WriteFailed, 0,
            QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(targetPath)));
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    return result;
}

} // namespace platform
