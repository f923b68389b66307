// What the sales road's steps and the tests walking on from them share: the road's customer and
// item, its files for outside readers, and how a test reads amounts and records back.
#pragma once

#include "platform/text/Decimal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <ostream>

namespace platform {
// Amounts read in the failures of the road's tests.
inline void PrintTo(const Decimal& value, std::ostream* out) { *out << value.toSql().toStdString(); }
} // namespace platform

namespace testing_support::road_sale {

extern const QString kCustomer;
extern const QString kItem;

[[nodiscard]] QString joined(const QStringList& texts);

// An empty or unreadable field reads as no amount, and fails the comparison that follows.
[[nodiscard]] platform::Decimal dec(const QString& text);
[[nodiscard]] platform::Decimal dec(const char* text);
[[nodiscard]] platform::Decimal decimalOf(const QVariant& value);

// The road's files for outside readers: test-artifacts/road under the build folder.
[[nodiscard]] QString artifact(const QString& name);
// The lines of a file the road wrote, but the empty ones; the file checked as every file for an
// outside reader is.
[[nodiscard]] QStringList fileLines(const QString& path);
// The fields of every record of that kind.
[[nodiscard]] QList<QStringList> records(const QStringList& lines, const QString& kind);

} // namespace testing_support::road_sale
