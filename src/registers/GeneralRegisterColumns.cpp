/*
 * Builds the column values that registers write beside their own. The functions keep no state;
 * softDelete builds on changeColumns, so a deletion carries the same stamp as an ordinary change.
 */
#include "registers/GeneralRegisterColumns.h"

namespace registers {

using namespace Qt::StringLiterals;

platform::ColumnValues creationColumns(const GeneralRegisterStamp& stamp)
{
    return {{u"DATA_CADASTRO"_s, stamp.date}, {u"USUARIO_CADASTRO"_s, stamp.user}};
}

platform::ColumnValues changeColumns(const GeneralRegisterStamp& stamp)
{
    return {{u"DATA_ULT_ALT"_s, stamp.date}, {u"HORA_ULT_ALT"_s, stamp.time}, {u"USUARIO_ULT_ALT"_s, stamp.user}};
}

QVariant textOrNull(const QString& text)
{
    // The null variant still carries the text type, so it is a typed null and not an invalid
    // variant.
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

QVariant decimalOrNull(const std::optional<platform::Decimal>& value)
{
    // Only a missing value becomes null; a decimal of 0 is written as 0.
    return value ? QVariant::fromValue(*value) : QVariant(QMetaType::fromType<QString>());
}

int softDelete(platform::Database& db, const QString& table, const QString& keyColumn, qint64 key,
               const GeneralRegisterStamp& stamp)
{
    platform::ColumnValues values = changeColumns(stamp);
    values.emplace_back(u"EXCLUIDO"_s, true);
    return db.update(table, keyColumn, key, values);
}

} // namespace registers
