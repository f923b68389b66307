#include "items/EstoqueCorrecao.h"

#include "common/DocumentGuard.h"
#include "items/EstoqueConsulta.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

namespace items {

using namespace Qt::StringLiterals;

namespace {

const QString kSaldos = u"ESTOQUE_DEPOSITOS_PROD"_s;
const QString kQuantidade = u"QUANTIDADE"_s;

} // namespace

platform::TypedValue quantidadeInventario(platform::Database& db, const QString& digitada)
{
    platform::BoxRule rule;
    rule.emptyIsZero = true;
    return platform::typedValue(db, kSaldos, kQuantidade, QString::fromUtf16(kCaixaQuantidadeInventario), digitada, rule);
}

CorrecaoEstoque SALVA_MOVIMENTO_ESTOQUE(platform::Database& db, const common::StockPostingAuthor& author,
    qint64 idEstoqueDepositoProd, const platform::Decimal& quantidade, bool depositoVivoAoCarregar)
{
    platform::TypedBoxes boxes(db, kSaldos);
    boxes.fit(kQuantidade, QString::fromUtf16(kCaixaQuantidadeInventario), quantidade);
    boxes.throwIfRefused();
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // The warehouse first, as every posting locks it: a warehouse deleted meanwhile
        // takes no correction.
        const std::optional<platform::Row> shown = saldo(db, idEstoqueDepositoProd);
        if (!shown)
            return CorrecaoEstoque::NaoEncontrada;
        const qint64 idDeposito = shown->int64(u"ID_ESTOQUE_DEPOSITO"_s);
        // A delete is final: a warehouse the window showed deleted was no other workstation's
        // doing while it was open.
        if (!depositoVivoAoCarregar && common::warehouseDeleted(db, idDeposito))
            throw common::DocumentRefused(common::warehouseDeletedMessage());
        common::lockLiveWarehouses(db, { idDeposito });
        // Locked while the difference is posted: a posting of another workstation in between
        // would otherwise end up added to the counted quantity.
        const std::optional<platform::Row> row = saldo(db, idEstoqueDepositoProd, true);
        if (!row)
            return CorrecaoEstoque::NaoEncontrada;
        const platform::Decimal delta = quantidade - row->decimal(kQuantidade);
        if (delta.isZero())
            return CorrecaoEstoque::SemAlteracao;
        common::MOVIMENTA_ESTOQUE(db, author, row->int64(u"ID_ESTOQUE_DEPOSITO"_s), row->int64(u"ID_ITEM"_s), delta.abs(),
            delta.isNegative() ? common::StockDirection::Out : common::StockDirection::In);
        transaction.commit();
        return CorrecaoEstoque::Gravada;
    });
}

CorrecaoEstoque SALVA_MOVIMENTO_ESTOQUE(platform::Database& db, const common::StockPostingAuthor& author,
    qint64 idEstoqueDepositoProd, const QString& digitada, bool depositoVivoAoCarregar)
{
    const platform::TypedValue quantidade = quantidadeInventario(db, digitada);
    if (!quantidade.ok())
        throw platform::TypedValueRefusal(quantidade.refusal);
    return SALVA_MOVIMENTO_ESTOQUE(db, author, idEstoqueDepositoProd, quantidade.decimal(), depositoVivoAoCarregar);
}

} // namespace items
