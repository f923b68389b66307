#include "items/EstoqueTransferencia.h"

#include "common/LookupEngine.h"
#include "common/StockPosting.h"
#include "items/EstoqueConsulta.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include <QTime>

#include <utility>

namespace items {

using namespace Qt::StringLiterals;

namespace {

const QString kSaldosTransferencia = u"ESTOQUE_DEPOSITOS_PROD"_s;
const QString kQuantidadeTransferida = u"QUANTIDADE"_s;

QString caixa()
{
    return QString::fromUtf16(kCaixaQuantidadeTransferencia);
}

// The pair's live balance, locked until the transaction ends; 0 when the pair has none yet.
platform::Decimal lockedBalance(platform::Database& db, qint64 idDeposito, qint64 idItem)
{
    const auto row = db.selectOne(u"SELECT QUANTIDADE FROM ESTOQUE_DEPOSITOS_PROD "
                                  u"WHERE ID_ESTOQUE_DEPOSITO = ? AND ID_ITEM = ? AND EXCLUIDO = ?"_s
            + db.dialect().rowLockSuffix,
        { idDeposito, idItem, false });
    return row ? row->decimal(kQuantidadeTransferida) : platform::Decimal();
}

} // namespace

platform::TypedValue quantidadeTransferencia(platform::Database& db, const QString& digitada)
{
    platform::BoxRule rule;
    rule.emptyIsZero = true;
    return platform::typedValue(db, kSaldosTransferencia, kQuantidadeTransferida, caixa(), digitada, rule);
}

RecusaTransferencia verificaTransferencia(const TransferenciaEstoque& transferencia)
{
    if (transferencia.idItem <= 0 || transferencia.idDepositoEntrada <= 0 || transferencia.idDepositoSaida <= 0)
        return RecusaTransferencia::SemDeposito;
    if (transferencia.idDepositoEntrada == transferencia.idDepositoSaida)
        return RecusaTransferencia::DepositosIguais;
    if (transferencia.quantidade <= platform::Decimal())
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

common::LookupSpec depositosDeOrigem()
{
    common::LookupSpec spec;
    spec.table = u"ESTOQUE_DEPOSITOS"_s;
    spec.key = u"ID_ESTOQUE_DEPOSITO"_s;
    spec.columns = { u"Nome_Deposito"_s, u"EXCLUIDO"_s };
    spec.where = u"EXCLUIDO = FALSE OR EXISTS (SELECT 1 FROM ESTOQUE_DEPOSITOS_PROD P "
                 u"WHERE P.ID_ESTOQUE_DEPOSITO = ESTOQUE_DEPOSITOS.ID_ESTOQUE_DEPOSITO AND P.EXCLUIDO = FALSE AND P.QUANTIDADE > 0)"_s;
    spec.orderBy = u"EXCLUIDO, Nome_Deposito"_s;
    spec.compose = [](const platform::RowReader& row) {
        const QString nome = row.text(u"Nome_Deposito"_s);
        return row.flag(u"EXCLUIDO"_s) ? nome + QString::fromUtf16(kMarcaDepositoExcluido) : nome;
    };
    return spec;
}

void MOVIMENTACAO_ESTOQUE(platform::Database& db, const AutorTransferencia& autor, const TransferenciaEstoque& transferencia)
{
    if (const RecusaTransferencia recusa = verificaTransferencia(transferencia); recusa != RecusaTransferencia::Nenhuma)
        throw platform::TypedValueRefusal(textoRecusa(recusa));
    // The history and both balances carry the quantity as given: one with more places than
    // the balances keep is refused, never rounded.
    platform::TypedBoxes boxes(db, kSaldosTransferencia);
    boxes.fit(kQuantidadeTransferida, caixa(), transferencia.quantidade);
    boxes.throwIfRefused();
    const platform::Decimal& quantidade = transferencia.quantidade;
    // Both warehouses and both balances are locked together in key order, whatever the
    // direction, so that moves in opposite directions queue instead of deadlocking; a
    // warehouse deleted meanwhile refuses the move.
    // Out of a warehouse deleted since goods were returned into it as far as it holds them, so
    // that they can be moved to a live one; into a deleted one never.
    std::vector<common::StockMove> moves {
        { transferencia.idDepositoSaida, transferencia.idItem, quantidade, common::StockDirection::Out, common::StockMoveKind::Clearing },
        { transferencia.idDepositoEntrada, transferencia.idItem, quantidade, common::StockDirection::In }
    };
    // The movement rows in the order they always came: the lower warehouse first.
    if (moves[1].idDeposito < moves[0].idDeposito)
        std::swap(moves[0], moves[1]);

    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        const common::StockPostingAuthor author { db.currentDate(), autor.usuario };
        common::lockStockOf(db, moves);
        // Both new balances must fit their column before either is written.
        for (const common::StockMove& move : moves) {
            const platform::Decimal moved = move.direction == common::StockDirection::In ? quantidade : -quantidade;
            boxes.fit(kQuantidadeTransferida, caixa(), lockedBalance(db, move.idDeposito, transferencia.idItem) + moved);
            if (!boxes.ok())
                throw platform::TypedValueRefusal(platform::overflowRefusal(caixa()));
        }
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
