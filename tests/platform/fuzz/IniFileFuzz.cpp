// The INI reader and writer on any file and any section, key and value: reading must end and
// not crash; a write the writer accepts must read back as given and leave the other keys it
// can see as they were.
#include "FuzzInput.h"

#include "platform/config/IniFile.h"

#include <cstdio>
#include <cstdlib>

using platform::IniFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> in = fuzzing::parts(data, size, 5);
    const QByteArray& file = in[0];
    const QString section = QString::fromUtf8(in[1]);
    const QString key = QString::fromUtf8(in[2]);
    const QString value = QString::fromUtf8(in[3]);
    const QString otherKey = QString::fromUtf8(in[4]);

    const QString otherBefore = IniFile::readFrom(file, section, otherKey);
    const std::optional<QByteArray> written = IniFile::withValue(file, section, key, value);
    if (!written)
        return 0;
    if (IniFile::readFrom(*written, section, key) != value) {
        std::fprintf(stderr, "the value written does not read back\n");
        std::abort();
    }
    if (otherKey.compare(key, Qt::CaseInsensitive) != 0 && !otherBefore.isEmpty()
        && IniFile::readFrom(*written, section, otherKey) != otherBefore) {
        std::fprintf(stderr, "another key of the section changed\n");
        std::abort();
    }
    return 0;
}
