#include "quality/PreviewFolder.h"

#include "common/LogOffSteps.h"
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
    // The suffix is a stored value: no separator or dot may take the file out of the folder,
    // and a long one is cut so the name stays far within what any file system takes.
    constexpr qsizetype kLongestSuffix = 16;
    QString kept;
    for (const QChar c : suffix) {
        if (kept.size() == kLongestSuffix)
            break;
        if (c.isLetterOrNumber())
            kept += c.toLower();
    }
    QString name = u"preview-XXXXXX"_s;
    if (!kept.isEmpty())
        name += u'.' + kept;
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

void PreviewFolder::clear()
{
    if (!m_dir.isValid())
        return;
    const QDir folder(m_dir.path());
    for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

PreviewFolder& PreviewFolder::ofRun()
{
    static PreviewFolder folder;
    static const bool clearedAtLogOff = [] {
        common::addLogOffStep([] { folder.clear(); });
        return true;
    }();
    Q_UNUSED(clearedAtLogOff);
    return folder;
}

} // namespace quality
