/*
 * Builds the stock situations the tests start from and reads back what the code under test left.
 * Some helpers insert rows directly, while others go through the real posting and deletion, so
 * that balance and movement log agree. The readers query the tables themselves instead of asking
 * the code being tested.
 */
#include "EstoqueTestData.h"

#include "common/StockPosting.h"
#include "items/DepositoExclusao.h"

#include <stdexcept>

namespace stock_test {

using namespace Qt::StringLiterals;

qint64 addItem(platform::Database& db, const QString& descricao)
{
    return db.insert(u"ITEM"_s, u"ID_ITEM"_s,
        { { u"DESCRI_EXT_ITEM"_s, descricao }, { u"DESCRI_INT_ITEM"_s, descricao + u" INT"_s }, { u"COD_INT_ITEM"_s, u"C-"_s + descricao },
            { u"EXCLUIDO"_s, false } });
}

qint64 addDeposito(platform::Database& db, const QString& nome)
{
    return db.insert(u"ESTOQUE_DEPOSITOS"_s, u"ID_ESTOQUE_DEPOSITO"_s,
        { { u"Nome_Deposito"_s, nome }, { u"Reserva_Estoque"_s, false }, { u"EXCLUIDO"_s, false } });
}

void receive(platform::Database& db, qint64 idDeposito, qint64 idItem, const platform::Decimal& quantidade)
{
    common::MOVIMENTA_ESTOQUE(db, { QDate(2024, 1, 2), u"teste"_s }, idDeposito, idItem, quantidade, common::StockDirection::In);
}

qint64 addDeletedDepositoWithReturnedGoods(platform::Database& db, const QString& nome, qint64 idItem,
    const platform::Decimal& quantidade)
{
    const qint64 idDeposito = addDeposito(db, nome);
    // The deletion has to come before the goods: with a quantity already inside, the warehouse
    // would be kept. The throw stops a test whose starting point was not reached.
    if (items::EXCLUIR_DEPOSITO(db, idDeposito, { QDate(2024, 1, 2), QTime(9, 0), u"teste"_s }) != items::DepositoExclusao::Excluido)
        throw std::logic_error("the empty warehouse was not deleted");
    common::MOVIMENTA_ESTOQUE(db, { QDate(2024, 1, 3), u"teste"_s }, idDeposito, idItem, quantidade, common::StockDirection::In, {},
        common::StockMoveKind::Return);
    return idDeposito;
}

qint64 addBalanceRow(platform::Database& db, qint64 idDeposito, qint64 idItem, const platform::Decimal& quantidade)
{
    return db.insert(u"ESTOQUE_DEPOSITOS_PROD"_s, u"ID_ESTOQUE_DEPOSITO_PROD"_s,
        { { u"ID_ESTOQUE_DEPOSITO"_s, idDeposito }, { u"ID_ITEM"_s, idItem }, { u"QUANTIDADE"_s, QVariant::fromValue(quantidade) },
            { u"EXCLUIDO"_s, false } });
}

std::optional<platform::Decimal> balance(platform::Database& db, qint64 idDeposito, qint64 idItem)
{
    // The flag tested is the balance row's, not the warehouse's, so stock in a deleted warehouse
    // can still be read.
    const auto row = db.selectOne(u"SELECT QUANTIDADE FROM ESTOQUE_DEPOSITOS_PROD WHERE ID_ESTOQUE_DEPOSITO = ? AND ID_ITEM = ? "
                                  u"AND EXCLUIDO = ?"_s,
        { idDeposito, idItem, false });
    if (!row)
        return std::nullopt;
    return row->decimal(u"QUANTIDADE"_s);
}

platform::Decimal movementSum(platform::Database& db, qint64 idDeposito, qint64 idItem)
{
    platform::Decimal sum;
    platform::Query rows = db.select(u"SELECT QUANTIDADE_ORIGINAL, QUANTIDADE_ALTERADA FROM ESTOQUE_MOVIMENTOS "
                                     u"WHERE ID_ESTOQUE_DEPOSITO = ? AND ID_ITEM = ?"_s,
        { idDeposito, idItem });
    // A receipt from 0 to 10 and a correction from 10 to 7.5 add 10 and -2.5, giving 7.5.
    while (rows.next())
        sum += rows.decimal(u"QUANTIDADE_ALTERADA"_s) - rows.decimal(u"QUANTIDADE_ORIGINAL"_s);
    return sum;
}

qint64 countRows(platform::Database& db, const QString& table)
{
    // A table name cannot be bound as a parameter, so it is checked before it joins the statement.
    // Rows marked deleted are counted too.
    return db.scalar(u"SELECT COUNT(*) FROM "_s + platform::checkedIdentifier(table)).toLongLong();
}

} // namespace stock_test
