#include "quality/PreviewFolder.h"

#include "quality/RecordRefusal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace quality {

using namespace Qt::StringLiterals;

PreviewFolder::PreviewFolder()
    : m_dir(QDir::tempPath() + u"/quintara-preview-XXXXXX"_s)
{
    // QTemporaryDir makes the folder readable by its owner only.
}

QString PreviewFolder::write(const QByteArray& bytes, const QString& suffix)
{
    if (!m_dir.isValid())
        throw RecordRefusal(u"Não foi possível criar a pasta temporária da visualização. %1"_s.arg(m_dir.errorString()));
    QString name = u"preview-XXXXXX"_s;
    if (!suffix.isEmpty())
        name += u'.' + suffix.toLower();
    // A temporary file removes itself until it is written whole.
    QTemporaryFile file(m_dir.filePath(name));
    const auto refused = [&file] {
        return RecordRefusal(u"Não foi possível gravar o arquivo temporário da visualização. %1"_s.arg(file.errorString()));
    };
    if (!file.open())
        throw refused();
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw refused();
    file.setAutoRemove(false);
    return file.fileName();
}

PreviewFolder& PreviewFolder::ofRun()
{
    static PreviewFolder folder;
    return folder;
}

} // namespace quality
