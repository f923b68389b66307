#pragma once

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

namespace fuzzing {

// The fuzzer's bytes cut at NUL bytes into the parts a target needs: the first part holds the
// rest when there are fewer NULs than parts, and missing parts are empty.
inline QList<QByteArray> parts(const uint8_t* data, size_t size, qsizetype count)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QList<QByteArray> cut = bytes.split('\0');
    while (cut.size() > count) {
        const QByteArray last = cut.takeLast();
        cut.last() += '\0' + last;
    }
    while (cut.size() < count)
        cut.append(QByteArray());
    return cut;
}

} // namespace fuzzing
