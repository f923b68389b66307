#pragma once

#include "platform/data/Database.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// What the registers of this area write beside a record's own columns.
namespace registers {

// Who writes and when: the server's date read at start-up, the workstation's time of day and
// the logged user's name.
struct GeneralRegisterStamp {
    QDate date;
    QTime time;
    QString user;
};

// DATA_CADASTRO and USUARIO_CADASTRO, written on insert only.
[[nodiscard]] platform::ColumnValues creationColumns(const GeneralRegisterStamp& stamp);
// DATA_ULT_ALT, HORA_ULT_ALT and USUARIO_ULT_ALT, written on every save and deletion.
[[nodiscard]] platform::ColumnValues changeColumns(const GeneralRegisterStamp& stamp);

// An empty box is written as a database null; any other text as typed, blanks included.
[[nodiscard]] QVariant textOrNull(const QString& text);
[[nodiscard]] QVariant decimalOrNull(const std::optional<platform::Decimal>& value);

// The soft delete of the registers that keep deleted rows: EXCLUIDO set and the last-change
// columns stamped. The count of rows changed (0 when the key names no row).
[[nodiscard]] int softDelete(platform::Database& db, const QString& table, const QString& keyColumn, qint64 key,
                             const GeneralRegisterStamp& stamp);

} // namespace registers
