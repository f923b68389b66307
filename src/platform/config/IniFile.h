#pragma once

#include <QString>

namespace platform {

// The configuration file's INI format. Sections and keys match without regard to case;
// values are returned as written (blanks included). A write changes only the line of its key
// and keeps every other byte of the file, line endings included.
class IniFile {
public:
    // The key's value, or the empty text when the file, the section or the key is missing.
    static QString read(const QString& path, const QString& section, const QString& key);
    // Creates the section and the key when missing. False when the file cannot be written
    // or the value would break the file (a line break in it).
    [[nodiscard]] static bool write(const QString& path, const QString& section, const QString& key, const QString& value);
};

} // namespace platform
