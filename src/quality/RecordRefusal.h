#pragma once

#include <QString>

#include <stdexcept>

namespace quality {

// A write of the quality records or of a stored file refused for a reason the user can read
// (a missing record, an unreadable file, a number already taken); nothing was written.
// what() is the text.
class RecordRefusal : public std::runtime_error {
public:
    explicit RecordRefusal(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
    [[nodiscard]] QString message() const { return QString::fromUtf8(what()); }
};

} // namespace quality
