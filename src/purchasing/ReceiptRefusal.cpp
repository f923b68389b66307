/*
 * Raises ReceiptRefusal for input that cannot be stored, either because a typed number does not
 * parse or because a value does not fit its column.
 */
#include "purchasing/ReceiptRefusal.h"

#include "platform/data/Database.h"
#include "platform/text/NumberFormat.h"

namespace purchasing {

std::optional<platform::Decimal> readNumberBox(const QString& text, const QString& label, const QString& field)
{
    // Blanks alone count as empty, and nullopt keeps an empty box distinct from a typed 0.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const auto value = platform::parseNumber(text);
    if (!value)
        throw ReceiptRefusal(QStringLiteral("Valor inválido em \"%1\": informe um número.").arg(label), field);
    return value;
}

void refuseUnfitValue(platform::Database& db, const QString& table, const QString& column, const QVariant& value,
    const QString& field, const QString& caption)
{
    const std::optional<platform::ColumnCapacity> capacity = db.columnCapacity(table, column);
    // When no capacity is known for the column, only the nulRefusal check applies. An empty text
    // means the value is accepted.
    const QString refused = capacity ? platform::ColumnCatalog::refusal(*capacity, caption, value)
                                     : platform::ColumnCatalog::nulRefusal(caption, value);
    if (!refused.isEmpty())
        throw ReceiptRefusal(refused, field);
}

} // namespace purchasing
