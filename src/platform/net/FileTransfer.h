#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace platform {

// Why a transfer did not deliver the file.
enum class TransferError {
    None,
    NoConnection, // the server could not be reached (name, refusal, connect time-out)
    NotFound, // HTTP 404/410, or the FTP folder or file is not there
    ServerError, // any other HTTP status outside 2xx
    LoginDenied, // the FTP server refused the account
    NotAllowed, // the address uses a protocol this transfer may not use, or the FTP server offers no TLS
    TooLarge, // the body passed the caller's limit
    WriteFailed, // the local file could not be written
    Failed, // anything else the transfer library reports
};

struct TransferOptions {
    // Account for FTP; sent to the server only, never put into the address or a message.
    QString user {};
    QString password {};
    // For what the trust of an update rests on: refuse anything but HTTPS, redirects included.
    bool httpsOnly = false;
    // 0: no limit.
    qint64 maxBytes = 0;
    // Certificate authorities (PEM file) trusted instead of the system's store, for an update
    // server with a private authority. Empty: the system's store.
    QString certificateAuthorities {};
    // Called now and then while the transfer runs, so a wait window can repaint.
    std::function<void()> progress {};
};

struct TransferResult {
    TransferError error = TransferError::None;
    // The HTTP status or the last FTP reply code; 0 when no answer came.
    long status = 0;
    // pt-BR, for the user.
    QString description {};

    [[nodiscard]] bool ok() const { return error == TransferError::None; }
};

// Downloads over HTTP(S) and FTP with libcurl: 10 s to connect, 10 s without a byte ends a
// stalled transfer, the HTTP status checked. FTP runs over TLS only (AUTH TLS on "ftp://",
// implicit on "ftps://"), control and data: a server that offers no TLS is refused before the
// account's password is sent. The body is written under a temporary name
// beside the target and renamed onto it only when complete, so a failure leaves the target
// as it was and no partial file.
class FileTransfer {
public:
    [[nodiscard]] static TransferResult download(const QUrl& url, const QString& targetPath, const TransferOptions& options = {});
};

} // namespace platform
