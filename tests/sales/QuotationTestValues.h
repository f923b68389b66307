#pragma once

#include "platform/text/Decimal.h"

#include <QString>
#include <QVariant>

namespace quotation_testing {

// An exact value written as the databases write numbers ("12.5").
inline platform::Decimal dec(const char* text)
{
    return *platform::Decimal::fromSql(QString::fromLatin1(text));
}

inline QVariant decValue(const char* text)
{
    return QVariant::fromValue(dec(text));
}

} // namespace quotation_testing
