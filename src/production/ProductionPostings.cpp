/*
 * Records what was produced on a manufacturing order, takes such records back, and keeps the stock
 * and the order's totals in step with them. A save reads the boxes, locks the order, inserts the
 * posting, moves stock if the product is finished, and recomputes the totals. A delete locks the
 * same order, marks the posting, moves the stock back and recomputes. Each runs as one
 * transaction, and the order lock makes concurrent saves and deletes of one order take turns.
 */
#include "production/ProductionPostings.h"

#include "common/DocumentGuard.h"
#include "common/LiveRows.h"
#include "common/NullableValues.h"
#include "common/StockPosting.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/TypedValue.h"
#include "platform/text/NumberFormat.h"

namespace production {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

// Decimal places of the totals stored on the order row.
constexpr int kQuantityPlaces = 4;

// A posting's boxes once read: the quantities (empty is 0) and the note, or the first refusal.
struct PostingBoxes {
    Decimal aprovada;
    Decimal refugo;
    QString obs;
    PostingRefusal refusal;
};

// Tells only whether a quantity was given at all; a typed 0 counts as given. Range and column
// limits are left to the typed boxes.
bool holdsNumber(const QString& text)
{
    return !text.trimmed().isEmpty() && platform::parseNumber(text).has_value();
}

// The posting's checks in their order; each box that holds text is checked once against its
// column, never negative, before anything else is asked of it.
PostingBoxes readPostingBoxes(platform::Database& db, const PostingInput& input)
{
    PostingBoxes boxes;
    // Text that is no number counts as missing here: "abc" with an empty scrap box gets this
    // message. With "2" in the scrap box the same "abc" passes on to the column check.
    if (!holdsNumber(input.qtdeAprovada) && !holdsNumber(input.qtdeRefugo)) {
        boxes.refusal = { u"Adicione uma Quantidade, seja ela aprovada ou reprovada."_s, u"ERRO."_s };
        return boxes;
    }
    platform::TypedBoxes typed(db, u"ORDEM_PRODUCAO_LANCAMENTO"_s);
    platform::BoxRule zeroOrMore = platform::BoxRule::notNegative();
    zeroOrMore.emptyIsZero = true;
    boxes.aprovada = typed.decimal(u"Quantidade_Aprovada"_s, u"Qtde. Aprov"_s, input.qtdeAprovada, zeroOrMore);
    boxes.refugo = typed.decimal(u"Quantidade_Refugo"_s, u"Qtde. Refugo"_s, input.qtdeRefugo, zeroOrMore);
    boxes.obs = typed.text(u"OBS"_s, u"Observações"_s, input.obs);
    // The first failing check decides the message. A scrap reason is asked for only when scrap is
    // above zero, and a step only when a routing was chosen.
    if (!typed.ok())
        boxes.refusal = { typed.refusal(), u"ERRO."_s };
    else if (boxes.refugo > Decimal() && input.idMotivo <= 0)
        boxes.refusal = { u"Adicione um motivo de refugo."_s, u"ERRO."_s };
    else if (input.idColaborador <= 0)
        boxes.refusal = { u"Adicione um Colaborador Existente."_s, u"ERRO."_s };
    else if (input.idRoteiro >= 1 && input.idEtapa <= 0)
        boxes.refusal = { u"Se escolher um roteiro, obrigatóriamente escolha uma Etapa."_s, u"ERRRO."_s };
    return boxes;
}

// A posting completes the product when it names no step or its routing's last step.
bool completes(platform::Database& db, qint64 idEtapa)
{
    // Zero or a negative id stands for no step. A step whose row is not found does not complete
    // the product, so such a posting moves no stock.
    if (idEtapa <= 0)
        return true;
    const std::optional<platform::Row> step
        = db.selectOne(u"SELECT Ultima_Etapa FROM ITEM_ROTEIROS_OPERACOES WHERE ID_ITEM_ROTEIRO_OPERACAO = ?"_s, { idEtapa });
    return step && step->flag(u"Ultima_Etapa"_s);
}

// The order row, locked for the rest of the transaction: every posting action of one order
// queues behind it, so the totals are computed from what the others committed.
std::optional<platform::Row> lockOrder(platform::Database& db, qint64 idOp)
{
    return common::lockLiveDocument(db, orderDocument(idOp), { u"ID_ITEM"_s, u"Quantidade_OP"_s }).row;
}

PostingRefusal noDeposit()
{
    return { u"Nenhum Estoque cadastrado."_s, u"ATENÇÃO."_s, true };
}

common::StockDocuments postingDocuments(qint64 idOp, qint64 idLancamento)
{
    // The order's key goes into idOpLancamento and the posting's key into idProductionPosting.
    // Save and delete both build the pair here, so the reversal looks for movements under the same
    // keys they were posted with.
    common::StockDocuments documents;
    documents.idOpLancamento = idOp;
    documents.idProductionPosting = idLancamento;
    return documents;
}

// Postings saved before movement rows were tied to their posting (MovementsTied false) left
// rows under the order alone; for those the delete still goes by the step and the bill as they
// stand.
bool orderHasUntiedMovements(platform::Database& db, qint64 idOp)
{
    // A ProductionPostingId of 0 marks a movement that names no posting. One such row is enough
    // for the answer, hence the limit.
    return db
        .selectOne(u"SELECT ID_ESTOQUE_MOVIMENTO FROM ESTOQUE_MOVIMENTOS WHERE ID_OP_LANCAMENTO = ? AND ProductionPostingId = ? LIMIT 1"_s,
            { idOp, 0 })
        .has_value();
}

OrderTotals storeTotals(platform::Database& db, qint64 idOp)
{
    // The totals are summed again from the postings rather than adjusted, so this has to run after
    // the posting was inserted or marked deleted, and before the commit. The columns get rounded
    // values; the caller gets the unrounded sums.
    const OrderTotals totals = orderTotals(db, idOp);
    db.update(u"ORDEM_PRODUCAO"_s, u"ID_OP"_s, idOp,
        { { u"Quantidade_Produzida"_s, QVariant::fromValue(totals.produzida.rounded(kQuantityPlaces)) },
            { u"Quantidade_Liberada"_s, QVariant::fromValue(totals.liberada.rounded(kQuantityPlaces)) },
            { u"Quantidade_Refugo"_s, QVariant::fromValue(totals.refugo.rounded(kQuantityPlaces)) } });
    return totals;
}

} // namespace

common::GuardedDocument orderDocument(qint64 idOp)
{
    // Deleting an order locks it through this same description, which is what makes order deletion
    // and posting saves wait for one another.
    return { u"ORDEM_PRODUCAO"_s, u"ID_OP"_s, idOp, u"A Ordem de Produção"_s, std::nullopt };
}

namespace {

// Runs a save or delete; a warehouse deleted meanwhile on another workstation, which the
// stock posting refuses, is told as the refusal.
template <typename Work> PostingOutcome refusingDeletedWarehouse(platform::Database& db, Work&& work)
{
    // The catch stands outside the transaction runner, so the refusal has already left the work
    // before its commit when it is turned into an outcome. Other exceptions pass through to the
    // caller.
    try {
        return platform::TransactionRetry::run(db, std::forward<Work>(work));
    } catch (const common::DocumentRefused& refused) {
        return { 0, {}, { refused.message(), u"ATENÇÃO."_s, true } };
    }
}

} // namespace

// Runs the checks of savePosting without writing, so a window can ask early. savePosting repeats
// them, so it does not depend on this having been called.
PostingRefusal checkPosting(platform::Database& db, const PostingInput& input)
{
    return readPostingBoxes(db, input).refusal;
}

PostingOutcome savePosting(platform::Database& db, const common::AuditStamp& stamp, const PostingInput& input)
{
    const PostingBoxes boxes = readPostingBoxes(db, input);
    if (boxes.refusal.refused())
        return { 0, {}, boxes.refusal };
    const Decimal& aprovada = boxes.aprovada;
    const Decimal& refugo = boxes.refugo;
    return refusingDeletedWarehouse(db, [&]() -> PostingOutcome {
        platform::Transaction transaction(db);
        const std::optional<platform::Row> order = lockOrder(db, input.idOp);
        if (!order)
            return { 0, {}, { kOrderDeletedElsewhere, u"ATENÇÃO."_s, true } };
        // The product comes from the locked order, not from the input, so posting and stock
        // movement name the product the order is for.
        const qint64 idItem = order->int64(u"ID_ITEM"_s);
        // Only the approved quantity enters stock. With 5 approved and 1 scrapped on a step that
        // is not the last, the posting is recorded and no stock moves; on the last step, 5 go in.
        const bool movesStock = aprovada > Decimal() && completes(db, input.idEtapa);
        if (movesStock && !common::EXISTE_DEPOSITO(db))
            return { 0, {}, noDeposit() };

        // Optional keys that are not positive are stored as 0, the value completes and orderTotals
        // read as no step. MovementsTied tells a later delete that the stock rows carry this
        // posting's key.
        platform::ColumnValues values = stamp.columns(common::AuditWrite::Insert);
        values.insert(values.end(),
            { { u"ID_OP"_s, input.idOp }, { u"ID_ITEM"_s, idItem },
                { u"ID_ITEM_ROTEIRO"_s, input.idRoteiro > 0 ? input.idRoteiro : 0 },
                { u"ID_ITEM_ROTEIRO_OPERACAO"_s, input.idEtapa > 0 ? input.idEtapa : 0 },
                { u"Quantidade_Aprovada"_s, QVariant::fromValue(aprovada) }, { u"Quantidade_Refugo"_s, QVariant::fromValue(refugo) },
                { u"ID_MOTIVO_REFUGO"_s, input.idMotivo > 0 ? input.idMotivo : 0 },
                { u"ID_ENTIDADE_COLABORADOR"_s, input.idColaborador }, { u"OBS"_s, common::textOrNull(boxes.obs) },
                { u"MovementsTied"_s, true } });
        // The insert comes before the stock movement because the movement is filed under the new
        // posting's key.
        const qint64 idLancamento = db.insert(u"ORDEM_PRODUCAO_LANCAMENTO"_s, u"ID_OP_LANCAMENTO"_s, values);
        if (movesStock)
            common::postProduction(db, { stamp.date, stamp.user }, 0, idItem, aprovada, common::StockDirection::In,
                postingDocuments(input.idOp, idLancamento));
        const OrderTotals totals = storeTotals(db, input.idOp);
        transaction.commit();
        return { idLancamento, totals, {} };
    });
}

PostingOutcome deletePosting(platform::Database& db, const common::AuditStamp& stamp, qint64 idLancamento)
{
    return refusingDeletedWarehouse(db, [&]() -> PostingOutcome {
        platform::Transaction transaction(db);
        // Read without a lock, mainly to learn which order to lock. A posting already deleted is
        // found here too; the marking further down is what turns it away.
        const std::optional<platform::Row> posting = db.selectOne(
            u"SELECT ID_OP, ID_ITEM, ID_ITEM_ROTEIRO_OPERACAO, Quantidade_Aprovada, MovementsTied FROM ORDEM_PRODUCAO_LANCAMENTO "
            "WHERE ID_OP_LANCAMENTO = ?"_s,
            { idLancamento });
        if (!posting)
            return { 0, {}, { kPostingDeletedElsewhere, u"ATENÇÃO."_s, true } };
        const qint64 idOp = posting->int64(u"ID_OP"_s);
        if (!lockOrder(db, idOp))
            return { 0, {}, { kOrderDeletedElsewhere, u"ATENÇÃO."_s, true } };
        const Decimal aprovada = posting->decimal(u"Quantidade_Aprovada"_s);
        const common::StockPostingAuthor author { stamp.date, stamp.user };
        const common::StockDocuments documents = postingDocuments(idOp, idLancamento);
        // A posting saved with its movements tied to it moved exactly its own rows, none when
        // it has none.
        const bool untied = !posting->flag(u"MovementsTied"_s) && aprovada > Decimal() && orderHasUntiedMovements(db, idOp)
            && !db.selectOne(u"SELECT ID_ESTOQUE_MOVIMENTO FROM ESTOQUE_MOVIMENTOS WHERE ProductionPostingId = ? LIMIT 1"_s,
                      { idLancamento })
            && completes(db, posting->int64(u"ID_ITEM_ROTEIRO_OPERACAO"_s));
        // Needed just for the old way, which posts a fresh movement, as a save does, instead of
        // reversing recorded ones.
        if (untied && !common::EXISTE_DEPOSITO(db))
            return { 0, {}, noDeposit() };

        // Marked only while still live, in the same statement: a posting another workstation
        // deleted first is reversed there, not twice. The reversal moves back what the save's
        // rows moved, whatever the routing says now.
        const int marked
            = common::softDelete(db, common::LiveRows::byKey(u"ORDEM_PRODUCAO_LANCAMENTO"_s, u"ID_OP_LANCAMENTO"_s, idLancamento), stamp);
        // Checked before any stock is touched, so a posting that was already deleted leaves the
        // stock as it is.
        if (marked == 0)
            return { 0, {}, { kPostingDeletedElsewhere, u"ATENÇÃO."_s, true } };
        // The old way takes the whole approved quantity out again as a return; a posting with its
        // own rows has those rows reversed instead.
        if (untied)
            common::postProduction(db, author, 0, posting->int64(u"ID_ITEM"_s), aprovada, common::StockDirection::Out, documents,
                common::StockMoveKind::Return);
        else
            (void)common::reverseProductionPosting(db, author, documents);
        const OrderTotals totals = storeTotals(db, idOp);
        transaction.commit();
        return { idLancamento, totals, {} };
    });
}

OrderTotals orderTotals(platform::Database& db, qint64 idOp)
{
    OrderTotals totals;
    // An order that is not found leaves the planned quantity at its default, and the sums below
    // still run.
    if (const std::optional<platform::Row> order
        = db.selectOne(u"SELECT Quantidade_OP FROM ORDEM_PRODUCAO WHERE ID_OP = ?"_s, { idOp }))
        totals.quantidadeOp = order->decimal(u"Quantidade_OP"_s);
    // Counts the postings that completes would accept: those without a step and those on a last
    // step. The outer join keeps the ones without a step. With 10 approved on step one, then 8
    // approved and 2 scrapped on the last, the result is 8 released, 2 scrapped and 10 produced,
    // not 20. Scrap on an earlier step is left out as well.
    platform::Query rows = db.select(
        u"SELECT L.Quantidade_Aprovada, L.Quantidade_Refugo FROM ORDEM_PRODUCAO_LANCAMENTO L "
        "LEFT JOIN ITEM_ROTEIROS_OPERACOES S ON S.ID_ITEM_ROTEIRO_OPERACAO = L.ID_ITEM_ROTEIRO_OPERACAO "
        "WHERE L.ID_OP = ? AND L.EXCLUIDO = ? AND (L.ID_ITEM_ROTEIRO_OPERACAO <= 0 OR S.Ultima_Etapa = ?)"_s,
        { idOp, false, true });
    while (rows.next()) {
        totals.liberada += rows.decimal(u"Quantidade_Aprovada"_s);
        totals.refugo += rows.decimal(u"Quantidade_Refugo"_s);
    }
    totals.produzida = totals.liberada + totals.refugo;
    return totals;
}

// Sets the closed flag alone; postings, stock and totals stay as they are. A deleted order does
// not match and gives false.
bool closeManufacturingOrder(platform::Database& db, qint64 idOp)
{
    return db.execute(u"UPDATE ORDEM_PRODUCAO SET ENCERRADA = ? WHERE ID_OP = ? AND EXCLUIDO = ?"_s, { true, idOp, false }) == 1;
}

platform::Query orderPostings(platform::Database& db, qint64 idOp)
{
    // The first false belongs to the join on ENTIDADE, the second to the postings. As the test on
    // the person sits in the join and not in the WHERE, a posting whose worker was deleted is
    // still listed, with an empty name.
    return db.select(
        u"SELECT L.ID_OP_LANCAMENTO, L.ID_OP, L.DATA_CADASTRO, L.Quantidade_Aprovada, L.Quantidade_Refugo, L.ID_MOTIVO_REFUGO, "
        "M.Motivo_Refugo, E.RazaoSocial, R.Roteiro_Nome, S.Sequencia, S.Operacao_Nome, L.OBS "
        "FROM ORDEM_PRODUCAO_LANCAMENTO L "
        "LEFT JOIN MOTIVO_REFUGO M ON M.ID_MOTIVO_REFUGO = L.ID_MOTIVO_REFUGO "
        "LEFT JOIN ENTIDADE E ON E.ID_ENTIDADE = L.ID_ENTIDADE_COLABORADOR AND E.EXCLUIDO = ? "
        "LEFT JOIN ITEM_ROTEIROS R ON R.ID_ITEM_ROTEIRO = L.ID_ITEM_ROTEIRO "
        "LEFT JOIN CON_ROTEIRO_OPERACOES S ON S.ID_ITEM_ROTEIRO_OPERACAO = L.ID_ITEM_ROTEIRO_OPERACAO "
        "WHERE L.EXCLUIDO = ? AND L.ID_OP = ? ORDER BY L.ID_OP_LANCAMENTO"_s,
        { false, false, idOp });
}

} // namespace production
