#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// What one request brought back. A request succeeded when the server answered with a
// status from 200 to 299 and nothing went wrong on the way; otherwise errorText says, in
// words for the user, what failed. The body is kept also for an error status.
struct HttpResponse {
    int status = 0; // 0 when no answer arrived
    QByteArray body {};
    QByteArray contentType {};
    QString errorText {};

    [[nodiscard]] bool ok() const { return errorText.isEmpty(); }
    // The body decoded by the character set the answer declares (UTF-8 when it declares
    // none or one this program does not know).
    [[nodiscard]] QString text() const;
};

} // namespace platform
