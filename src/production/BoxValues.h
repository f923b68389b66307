#pragma once

#include <QString>
#include <QVariant>

namespace platform {
class Database;
}

// Boxes of the machine windows turned into column values before anything is written.
namespace production {

// What a box holds, once read: its value for the column, or why it cannot be written.
struct BoxValue {
    QVariant value;
    QString problem;
};

enum class EmptyBox { Zero, Null };

// A pt-BR decimal of zero or more, which the column must hold exactly; places beyond the
// column's are rounded half away from zero when round is true, refused otherwise.
[[nodiscard]] BoxValue decimalBox(platform::Database& db, const QString& table, const QString& column, const QString& label,
    const QString& text, EmptyBox empty, bool round = false);
// A whole number of zero or more.
[[nodiscard]] BoxValue wholeBox(const QString& label, const QString& text, EmptyBox empty);
// A strict dd/mm/yyyy date; empty is null.
[[nodiscard]] BoxValue dateBox(const QString& label, const QString& text);

} // namespace production
