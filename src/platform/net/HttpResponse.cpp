/*
 * Turns a response body into text, using the charset parameter of the content type to pick the
 * decoder and falling back to UTF-8.
 */
#include "platform/net/HttpResponse.h"

#include <QByteArrayList>
#include <QStringDecoder>

namespace platform {

namespace {

// Finds the parameter in any letter case and strips quotes: text/html; Charset="ISO-8859-1" gives
// ISO-8859-1. Without the parameter the result is empty.
QByteArray declaredCharset(const QByteArray& contentType)
{
    for (const QByteArray& part : contentType.split(';')) {
        const QByteArray parameter = part.trimmed();
        if (parameter.toLower().startsWith("charset="))
            return parameter.mid(8).trimmed().replace('"', "").replace('\'', "");
    }
    return {};
}

} // namespace

QString HttpResponse::text() const
{
    const QByteArray charset = declaredCharset(contentType);
    const auto encoding = QStringConverter::encodingForName(charset.constData());
    // Windows-1252 agrees with Latin-1 on every accented letter of Portuguese.
    if (!encoding && charset.toLower() == "windows-1252")
        return QString::fromLatin1(body);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    return decoder.decode(body);
}

} // namespace platform
