#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// The configuration file's INI format. Sections and keys match without regard to case;
// values are returned as written (blanks included). Lines end in CR LF, LF or a lone CR. A
// write changes only the line of its key and keeps every other byte of the file; the lines it
// adds end as the file's lines do.
class IniFile {
public:
    // The key's value, or the empty text when the file, the section or the key is missing.
    static QString read(const QString& path, const QString& section, const QString& key);
    // Creates the section and the key when missing. The new text is read back before it is
    // written, and the file after: false, with the file as it was, when the file cannot be
    // written or the value would not read back as given (a line break in it, a key that would
    // read as a comment or a section).
    [[nodiscard]] static bool write(const QString& path, const QString& section, const QString& key, const QString& value);

    // The same on the file's bytes.
    [[nodiscard]] static QString readFrom(const QByteArray& bytes, const QString& section, const QString& key);
    // The bytes with the key set, or nothing when the value would not read back.
    [[nodiscard]] static std::optional<QByteArray> withValue(
        const QByteArray& bytes, const QString& section, const QString& key, const QString& value);
};

} // namespace platform
