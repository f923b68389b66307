/*
 * Loads a file into memory and returns its bytes or a message for the user, never both.
 */
#include "common/WholeFile.h"

#include <QFile>
#include <QFileInfo>

namespace common {

using namespace Qt::StringLiterals;

WholeFile readWholeFile(const QString& path)
{
    if (path.trimmed().isEmpty())
        return {std::nullopt, u"Nenhum arquivo informado."_s};
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {std::nullopt, u"Não foi possível ler o arquivo \"%1\". %2"_s.arg(path, file.errorString()).trimmed()};
    QByteArray bytes = file.readAll();
    // readAll() reports no failure itself and returns what it got so far, so a read broken midway
    // shows only in error().
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, u"Não foi possível ler o arquivo \"%1\". %2"_s.arg(path, file.errorString()).trimmed()};
    return {std::move(bytes), {}};
}

} // namespace common
