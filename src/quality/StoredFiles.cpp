#include "quality/StoredFiles.h"

#include "quality/RecordRefusal.h"

#include <QFile>
#include <QFileInfo>

namespace quality {

using namespace Qt::StringLiterals;

QByteArray readWholeFile(const QString& path)
{
    if (path.trimmed().isEmpty())
        throw RecordRefusal(u"Nenhum arquivo informado."_s);
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw RecordRefusal(u"Não foi possível ler o arquivo \"%1\". %2"_s.arg(path, file.errorString()).trimmed());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw RecordRefusal(u"Não foi possível ler o arquivo \"%1\". %2"_s.arg(path, file.errorString()).trimmed());
    return bytes;
}

platform::Decimal sizeInKilobytes(qint64 bytes)
{
    return platform::Decimal::fromInt(bytes).divided(platform::Decimal::fromInt(1024), 4);
}

} // namespace quality
