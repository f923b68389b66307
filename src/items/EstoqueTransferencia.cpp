#include "items/EstoqueTransferencia.h"

#include "common/StockPosting.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include <QTime>

#include <utility>

namespace items {

using namespace Qt::StringLiterals;

RecusaTransferencia verificaTransferencia(const TransferenciaEstoque& transferencia)
{
    if (transferencia.idItem <= 0 || transferencia.idDepositoEntrada <= 0 || transferencia.idDepositoSaida <= 0)
        return RecusaTransferencia::SemDeposito;
    if (transferencia.idDepositoEntrada == transferencia.idDepositoSaida)
        return RecusaTransferencia::DepositosIguais;
    if (transferencia.quantidade.rounded(4) <= platform::Decimal())
        return RecusaTransferencia::QuantidadeNaoPositiva;
    return RecusaTransferencia::Nenhuma;
}

QString textoRecusa(RecusaTransferencia recusa)
{
    switch (recusa) {
    case RecusaTransferencia::Nenhuma:
        return {};
    case RecusaTransferencia::SemDeposito:
        return u"Depósito para lançamento não encontrado.\r\nVerifique os Depósitos."_s;
    case RecusaTransferencia::DepositosIguais:
        return u"Depósitos Iguais. Selecione outro Depósito."_s;
    case RecusaTransferencia::QuantidadeNaoPositiva:
        return u"Informe uma quantidade maior que zero para movimentar."_s;
    }
    return {};
}

void MOVIMENTACAO_ESTOQUE(platform::Database& db, const AutorTransferencia& autor, const TransferenciaEstoque& transferencia)
{
    if (const RecusaTransferencia recusa = verificaTransferencia(transferencia); recusa != RecusaTransferencia::Nenhuma)
        throw platform::DatabaseError::usage(textoRecusa(recusa));

    // The history and both balances carry the same quantity, at the balances' four places.
    const platform::Decimal quantidade = transferencia.quantidade.rounded(4);
    // Both warehouses and both balances are locked together in key order, whatever the
    // direction, so that moves in opposite directions queue instead of deadlocking; a
    // warehouse deleted meanwhile refuses the move.
    std::vector<common::StockMove> moves { { transferencia.idDepositoSaida, transferencia.idItem, quantidade, common::StockDirection::Out },
        { transferencia.idDepositoEntrada, transferencia.idItem, quantidade, common::StockDirection::In } };
    // The movement rows in the order they always came: the lower warehouse first.
    if (moves[1].idDeposito < moves[0].idDeposito)
        std::swap(moves[0], moves[1]);

    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        const common::StockPostingAuthor author { db.currentDate(), autor.usuario };
        common::postStockMoves(db, author, moves);
        db.insert(u"ESTOQUE_DEPOSITOS_MOV_HISTORICO"_s, u"ID_ESTOQUE_DEPOSITO_MOV_HISTORICO"_s,
            { { u"DATA_LANCAMENTO"_s, author.dataLancamento }, { u"HORA_LANCAMENTO"_s, QTime::currentTime() },
                { u"ID_USUARIO"_s, autor.idUsuario }, { u"ID_DEPOSITO_SAIDA"_s, transferencia.idDepositoSaida },
                { u"ID_DEPOSITO_ENTRADA"_s, transferencia.idDepositoEntrada }, { u"ID_ITEM"_s, transferencia.idItem },
                { u"Quantidade"_s, QVariant::fromValue(quantidade) } });
        transaction.commit();
    });
}

} // namespace items
