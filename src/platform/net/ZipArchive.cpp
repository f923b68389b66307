/*
 * Unpacks a zip archive into an existing folder as an all-or-nothing step. A first pass reads the
 * directory of the archive and turns each entry into a checked record, or stops with a message; a
 * second pass hands those records to a writer that creates folders and files. The writer remembers
 * what it created, so that a failure in the second pass can be rolled back. The sizes declared in
 * the first pass bind the second one, which compares them with the bytes actually unpacked.
 */
#include "platform/net/ZipArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <zip.h>

#include <sys/stat.h>

#include <memory>
#include <variant>
#include <vector>

namespace platform {

namespace {

// What inspect() learned about one entry. The name is kept as stored, for messages, while path is
// the cleaned form used on disk; size is the declared unpacked size, which writeFile() holds the
// data to.
struct Entry {
    zip_uint64_t index = 0;
    QString name;
    QString path;
    bool folder = false;
    zip_uint64_t size = 0;
};

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using EntryReader = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

ZipResult zipRefused(QString description)
{
    ZipResult result;
    result.description = std::move(description);
    return result;
}

QString refusedEntry(const QString& name)
{
    return QStringLiteral("O arquivo compactado contém uma entrada não permitida: \"%1\". Nada foi extraído.").arg(name);
}

// Links, devices and pipes have no place in an archive of data files.
bool isSpecialFile(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // Attributes that cannot be read count as special, so a doubtful entry is refused.
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return true;
    if (system != ZIP_OPSYS_UNIX)
        return false;
    // Archives made on Unix keep the file mode in the upper 16 bits. A mode of 0120777 masks to
    // 0120000, a symbolic link, and is refused; a type of 0 means that none was recorded and
    // passes as ordinary.
    const mode_t type = (attributes >> 16) & S_IFMT;
    return type != 0 && type != S_IFREG && type != S_IFDIR;
}

// Reads and checks every entry; nothing is written before all of them passed.
std::variant<std::vector<Entry>, QString> inspect(zip_t* archive, const ZipLimits& limits)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || count > limits.maxEntries)
        return QStringLiteral("O arquivo compactado tem entradas demais (%1).").arg(count);
    std::vector<Entry> entries;
    QSet<QString> seen;
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* rawName = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
        zip_stat_t stat;
        zip_stat_init(&stat);
        // The declared size is mandatory, because both the total below and the check while
        // unpacking depend on it.
        if (!rawName || zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            return QStringLiteral("O arquivo compactado está danificado.");
        Entry entry;
        entry.index = index;
        entry.name = QString::fromUtf8(rawName);
        entry.path = ZipArchive::safeRelativePath(entry.name);
        // Taken from the stored name, since the cleaned path has lost its last separator: "docs/"
        // has become "docs".
        entry.folder = entry.name.endsWith(QLatin1Char('/')) || entry.name.endsWith(QLatin1Char('\\'));
        entry.size = stat.size;
        // Duplicates are compared by cleaned path, so "a/b.txt" and "a\.\b.txt" collide. A name
        // with no real step, such as "./", cleans to nothing and also refuses the archive.
        if (entry.path.isEmpty() || isSpecialFile(archive, index) || seen.contains(entry.path))
            return refusedEntry(entry.name);
        seen.insert(entry.path);
        total += static_cast<qint64>(entry.size);
        // The limit covers the sum as well as each entry: with 1 GiB allowed, entries of 600 MiB
        // and 500 MiB pass singly but are refused together.
        if (entry.size > static_cast<zip_uint64_t>(limits.maxTotalBytes) || total > limits.maxTotalBytes)
            return QStringLiteral("O conteúdo do arquivo compactado é maior que o permitido.");
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Writes into a target made only of what this run created, and can take it back.
class Writer {
public:
    explicit Writer(const QString& target)
        : m_target(target)
    {
    }

    // Walks down from the target one level at a time, so that each folder made is recorded
    // separately for undo(). An empty result means success, here and in writeFile().
    QString makeFolders(const QString& relative)
    {
        QString path = m_target.absolutePath();
        for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            path += QLatin1Char('/') + part;
            const QFileInfo info(path);
            // A link is refused even when it points to a folder, as writing through it could land
            // outside the target. It is asked for explicitly because exists() follows links.
            if (info.isSymLink() || (info.exists() && !info.isDir()))
                return QStringLiteral("A pasta %1 não pode ser criada.").arg(QDir::toNativeSeparators(path));
            // Folders that were already there are used but not recorded, so undo() leaves them
            // alone.
            if (info.exists())
                continue;
            if (!QDir().mkdir(path))
                return QStringLiteral("A pasta %1 não pode ser criada.").arg(QDir::toNativeSeparators(path));
            m_folders.append(path);
        }
        return {};
    }

    QString writeFile(zip_t* archive, const Entry& entry)
    {
        const qsizetype slash = entry.path.lastIndexOf(QLatin1Char('/'));
        // Archives need not list their folders: for "a/b/c.txt" this creates "a/b" even if no such
        // entry came before.
        if (slash > 0) {
            if (QString error = makeFolders(entry.path.left(slash)); !error.isEmpty())
                return error;
        }
        const QString path = m_target.absoluteFilePath(entry.path);
        const QFileInfo existing(path);
        // exists() is false for a link whose target is missing, hence the second test.
        if (existing.exists() || existing.isSymLink())
            return QStringLiteral("O arquivo %1 já existe e não será substituído.").arg(QDir::toNativeSeparators(path));

        const EntryReader reader(zip_fopen_index(archive, entry.index, 0), &zip_fclose);
        if (!reader)
            return QStringLiteral("Não foi possível ler \"%1\" do arquivo compactado: %2")
                .arg(entry.name, QString::fromUtf8(zip_strerror(archive)));
        // Data goes to a temporary file until commit(). Each early return below destroys the
        // object without committing, which discards the partial file.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(path));
        std::vector<char> buffer(64 * 1024);
        zip_uint64_t read = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(reader.get(), buffer.data(), buffer.size());
            if (n < 0)
                return QStringLiteral("Não foi possível ler \"%1\" do arquivo compactado: %2")
                    .arg(entry.name, QString::fromUtf8(zip_file_strerror(reader.get())));
            if (n == 0)
                break;
            read += static_cast<zip_uint64_t>(n);
            // Checked before the block is written, so an entry that unpacks to more than it
            // declared cannot exceed the total that inspect() approved.
            if (read > entry.size)
                return QStringLiteral("A entrada \"%1\" do arquivo compactado é maior que o declarado.").arg(entry.name);
            if (file.write(buffer.data(), n) != n)
                return QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(path));
        }
        if (read != entry.size)
            return QStringLiteral("A entrada \"%1\" do arquivo compactado está incompleta.").arg(entry.name);
        if (!file.commit())
            return QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(path));
        // Recorded only after the commit, so undo() never removes a file this run did not
        // complete.
        m_files.append(entry.path);
        return {};
    }

    void undo()
    {
        // Files go first because rmdir removes only empty folders. The folders follow in reverse
        // order of creation, so "a/b" is gone before "a" is tried.
        for (const QString& file : std::as_const(m_files))
            QFile::remove(m_target.absoluteFilePath(file));
        for (auto folder = m_folders.crbegin(); folder != m_folders.crend(); ++folder)
            QDir().rmdir(*folder);
        m_files.clear();
        m_folders.clear();
    }

    const QStringList& files() const { return m_files; }

private:
    QDir m_target;
    QStringList m_files;
    QStringList m_folders;
};

} // namespace

QString ZipArchive::safeRelativePath(const QString& entryName)
{
    // Control characters are refused outright rather than removed, since removal would change the
    // name.
    for (const QChar c : entryName) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {};
    }
    QString name = entryName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Looks at the name after backslashes became slashes, so "\x" and "/x" are both absolute. The
    // colon test catches "C:/x" as well as the drive-relative "C:x".
    if (name.startsWith(QLatin1Char('/')) || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return {};
    QStringList parts;
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // Any ".." step refuses the name, even in "a/../b", which would stay inside. Empty and "."
        // steps are merely dropped: "a//./b" gives "a/b".
        if (part == QLatin1String(".."))
            return {};
        if (part != QLatin1String("."))
            parts.append(part);
    }
    return parts.join(QLatin1Char('/'));
}

ZipResult ZipArchive::extractAll(const QString& archivePath, const QString& targetFolder, const ZipLimits& limits)
{
    if (!QFileInfo(targetFolder).isDir())
        return zipRefused(QStringLiteral("A pasta %1 não existe.").arg(QDir::toNativeSeparators(targetFolder)));
    int code = 0;
    // The archive is only read, so zip_discard releases it with no attempt to write changes back.
    const Archive archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code), &zip_discard);
    if (!archive) {
        zip_error_t error;
        // With no archive to ask, the message has to be built from the code that zip_open stored.
        zip_error_init_with_code(&error, code);
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return zipRefused(
            QStringLiteral("Não foi possível abrir o arquivo compactado %1: %2").arg(QDir::toNativeSeparators(archivePath), reason));
    }

    auto inspected = inspect(archive.get(), limits);
    if (const QString* error = std::get_if<QString>(&inspected))
        return zipRefused(*error);

    Writer writer(targetFolder);
    for (const Entry& entry : std::get<std::vector<Entry>>(inspected)) {
        const QString error = entry.folder ? writer.makeFolders(entry.path) : writer.writeFile(archive.get(), entry);
        if (!error.isEmpty()) {
            // Takes back the earlier entries too, including folders made for the entry that
            // failed.
            writer.undo();
            return zipRefused(error);
        }
    }
    ZipResult result;
    result.ok = true;
    result.files = writer.files();
    return result;
}

} // namespace platform
