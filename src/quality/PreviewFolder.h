#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace quality {

// A folder of preview copies that only the user can read, removed with everything in it when
// the folder object goes (for the program's own folder, when the program ends; its copies also
// at every log-off). Each copy gets a new unique name, so two previews never overwrite each
// other, and stays inside the folder whatever the stored type says.
class PreviewFolder {
public:
    PreviewFolder();
    PreviewFolder(const PreviewFolder&) = delete;
    PreviewFolder& operator=(const PreviewFolder&) = delete;

    [[nodiscard]] QString path() const { return m_dir.path(); }

    // Writes bytes whole to a new file whose name ends in "." + the suffix's first 16 letters
    // and digits (lower case) and returns its path.
    // A file that cannot be written is refused (RecordRefusal) and leaves nothing behind.
    [[nodiscard]] QString write(const QByteArray& bytes, const QString& suffix);

    // Removes every copy written so far; the folder stays for the next ones.
    void clear();

    // The folder of this run of the program.
    static PreviewFolder& ofRun();

private:
    QTemporaryDir m_dir;
};

} // namespace quality
