/*
 * Builds zip archives for tests through libzip, passing entry names on as given so that odd paths
 * reach the archive. writeZip opens the target, queues one directory or file per entry, and leaves
 * the real writing to the final zip_close. A failure while queueing discards the whole archive.
 */
#include "ZipArchiveTestData.h"

#include <QFile>

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace net_testing {

bool writeZip(const QString& path, const std::vector<ZipEntry>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        // A trailing slash makes the entry a directory; its content and mode are then ignored.
        if (name.endsWith('/')) {
            if (zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8) < 0) {
                ok = false;
                break;
            }
            continue;
        }
        // libzip copies nothing here: the buffer must live until zip_close, so it is handed over.
        void* data = entry.content.isEmpty() ? nullptr : std::malloc(static_cast<size_t>(entry.content.size()));
        if (data)
            std::memcpy(data, entry.content.constData(), static_cast<size_t>(entry.content.size()));
        zip_source_t* source = zip_source_buffer(archive, data, static_cast<zip_uint64_t>(entry.content.size()), 1);
        const zip_int64_t index = source ? zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // A failed zip_file_add leaves the source with the caller; after a success the archive
            // owns it.
            if (source)
                zip_source_free(source);
            ok = false;
            break;
        }
        // The Unix mode sits in the upper 16 bits of the external attributes: 0120777 is 0xA1FF
        // and is stored as 0xA1FF0000.
        if (entry.mode != 0)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, entry.mode << 16);
    }
    if (!ok) {
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
}

} // namespace net_testing
