#pragma once

#include "DecimalText.h"
#include "platform/data/Database.h"
#include "platform/text/Decimal.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>

namespace platform {
// Decimals in test failures read as numbers.
inline void PrintTo(const Decimal& value, std::ostream* os)
{
    *os << value.toSql().toStdString();
}
} // namespace platform

// Texts in test failures read as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '[' << texts.join(u" | ").toStdString() << ']';
}

// Items, warehouses and balances for the stock tests, written straight into the database.
namespace stock_test {

using testing_support::dec;
qint64 addItem(platform::Database& db, const QString& descricao);
qint64 addDeposito(platform::Database& db, const QString& nome);
// Brings the pair's balance to the quantity through the stock posting, as a receipt would.
void receive(platform::Database& db, qint64 idDeposito, qint64 idItem, const platform::Decimal& quantidade);
// A warehouse deleted while empty, into which a document's undo then returned the quantity
// of the item (as a cancelled invoice returns its goods into the warehouse they left).
qint64 addDeletedDepositoWithReturnedGoods(platform::Database& db, const QString& nome, qint64 idItem,
    const platform::Decimal& quantidade);
// A balance row written as it stands, without a movement (stock of an older installation).
qint64 addBalanceRow(platform::Database& db, qint64 idDeposito, qint64 idItem, const platform::Decimal& quantidade);
// The live balance; nothing when the pair has no live row.
[[nodiscard]] std::optional<platform::Decimal> balance(platform::Database& db, qint64 idDeposito, qint64 idItem);
// The sum of the pair's logged movements (after minus before).
[[nodiscard]] platform::Decimal movementSum(platform::Database& db, qint64 idDeposito, qint64 idItem);
[[nodiscard]] qint64 countRows(platform::Database& db, const QString& table);

} // namespace stock_test
