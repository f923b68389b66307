#pragma once

#include "platform/text/Decimal.h"

#include <QString>

#include <stdexcept>

namespace testing_support {

// A figure written as the database keeps it ("1234.56"). A text that is no figure is a fault
// of the test itself, so it stops the test instead of standing in as zero.
inline platform::Decimal dec(const char* machineText)
{
    const auto value = platform::Decimal::fromSql(QString::fromLatin1(machineText));
    if (!value)
        throw std::invalid_argument(machineText);
    return *value;
}

} // namespace testing_support
