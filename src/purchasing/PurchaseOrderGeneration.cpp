/*
 * Turns the fit quotations of the ticked requisitions into purchase orders, one for each supplier
 * in a run. Requisitions are first split by whether they have a fit quotation; then, in a
 * transaction, the open quotations are locked and grouped by supplier. Each group gets a header,
 * its quotations are taken and copied as lines, and the note and total follow once the lines are
 * in. Requisitions are marked last, because the marking looks for quotations already tied to a
 * live order.
 */
#include "purchasing/PurchaseOrderGeneration.h"

#include "common/LiveRows.h"
#include "common/LookupKinds.h"
#include "common/LookupRoutinesItems.h"
#include "common/RegisterChecks.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "purchasing/PurchaseOrderTotals.h"
#include "purchasing/PurchasingWrites.h"

#include <QHash>

#include <algorithm>
#include <map>

namespace purchasing {

using namespace Qt::StringLiterals;

namespace {

// The columns a generated line copies from its quotation, values and nulls as stored.
const QStringList kCopiedColumns = { u"ID_ITEM"_s, u"ID_ENTIDADE"_s, u"Contato"_s, u"Telefone"_s, u"Email"_s, u"ID_MOEDA"_s,
    u"Data_Cambio"_s, u"Valor_Cambial"_s, u"ID_FORMA_PG0TO"_s, u"ID_CCusto"_s, u"Quantidade"_s, u"Valor_Unitario"_s, u"IPI"_s, u"ICMS"_s,
    u"Valor_Frete"_s, u"SubTotal"_s, u"Prazo_Entrega"_s, u"OBS"_s, u"ID_RASTREIO"_s };

// Holds only keys; the values of the line are read by copyQuotationLine once the quotation has
// been taken.
struct FitQuotation {
    qint64 ID_COTACAO = 0;
    qint64 ID_REQUISICAO = 0;
    qint64 ID_ENTIDADE = 0;
};

// The fit quotations of the collected requisitions not in an order yet, locked in the order of
// their keys (so that two workstations generating from the same requisitions queue instead of
// deadlocking, and the second one finds them taken), then by supplier and in the order they
// were entered.
std::vector<FitQuotation> lockOpenFitQuotations(platform::Database& db, qint64 idEmpresa, const std::vector<qint64>& requisitions)
{
    QStringList placeholders;
    // The order follows the placeholders: company, Gerar_Pedido, Pedido_Gerado, EXCLUIDO, then one
    // per requisition, so two requisitions give IN (?, ?). The list must not be empty, which
    // generateOnce ensures by returning early.
    QVariantList params { idEmpresa, true, false, false };
    for (const qint64 requisition : requisitions) {
        placeholders << u"?"_s;
        params << requisition;
    }
    std::vector<FitQuotation> quotations;
    platform::Query query = db.select(u"SELECT ID_COTACAO, ID_REQUISICAO, ID_ENTIDADE FROM COMPRAS_COTACAO WHERE ID_EMPRESA = ? "
                                      u"AND Gerar_Pedido = ? AND Pedido_Gerado = ? AND EXCLUIDO = ? AND ID_REQUISICAO IN ("_s
            + placeholders.join(u", "_s) + u") ORDER BY ID_COTACAO"_s + db.dialect().rowLockSuffix,
        params);
    while (query.next())
        quotations.push_back({ query.int64(u"ID_COTACAO"_s), query.int64(u"ID_REQUISICAO"_s), query.int64(u"ID_ENTIDADE"_s) });
    // The query's order serves the locking, this one the grouping. Quotations 5, 6 and 7 of
    // suppliers 2, 1 and 2 come out as 6, 5, 7: each supplier forms one unbroken run, which
    // generateOnce needs to give it a single header.
    std::stable_sort(quotations.begin(), quotations.end(), [](const FitQuotation& a, const FitQuotation& b) {
        return a.ID_ENTIDADE != b.ID_ENTIDADE ? a.ID_ENTIDADE < b.ID_ENTIDADE : a.ID_COTACAO < b.ID_COTACAO;
    });
    return quotations;
}

// Takes the quotation for the order unless another workstation took it first.
bool takeQuotation(platform::Database& db, qint64 idCotacao, qint64 idPedido)
{
    // The conditions are part of the update, so testing and taking are one statement. One changed
    // row means the quotation was still open; zero means it no longer met the conditions.
    return common::updateLiveRows(db,
               common::LiveRows::byKey(u"COMPRAS_COTACAO"_s, u"ID_COTACAO"_s, idCotacao)
                   .where(u"Gerar_Pedido"_s, true)
                   .where(u"Pedido_Gerado"_s, false),
               { { u"Pedido_Gerado"_s, true }, { u"ID_PEDIDO_COMPRA"_s, idPedido } })
        == 1;
}

// These three lists give copiedValue the type of a column. One found in none of them is read as an
// integer, which suits the keys; a new date, text or decimal column in kCopiedColumns needs an
// entry here too.
const QStringList kCopiedDates = { u"Data_Cambio"_s, u"Prazo_Entrega"_s };
const QStringList kCopiedTexts = { u"Contato"_s, u"Telefone"_s, u"Email"_s, u"OBS"_s };
const QStringList kCopiedNumbers
    = { u"Valor_Cambial"_s, u"Quantidade"_s, u"Valor_Unitario"_s, u"IPI"_s, u"ICMS"_s, u"Valor_Frete"_s, u"SubTotal"_s };

// A quotation column as the line stores it, read in its own type so both engines copy alike.
QVariant copiedValue(const platform::Row& source, const QString& column)
{
    // Nulls pass before the typed reads, so a null reaches the line as a null whatever those reads
    // would make of it.
    if (source.isNull(column))
        return source.value(column);
    if (kCopiedDates.contains(column))
        return source.date(column);
    if (kCopiedTexts.contains(column))
        return source.text(column);
    if (kCopiedNumbers.contains(column))
        return QVariant::fromValue(source.decimal(column));
    return source.int64(column);
}

void copyQuotationLine(
    platform::Database& db, qint64 idEmpresa, const common::AuditStamp& stamp, const FitQuotation& quotation, qint64 idPedido)
{
    // The result is used below without a test, so the quotation must exist: the caller has just
    // updated that row in the same transaction.
    const auto source = db.selectOne(
        u"SELECT "_s + kCopiedColumns.join(u", "_s) + u" FROM COMPRAS_COTACAO WHERE ID_COTACAO = ?"_s, { quotation.ID_COTACAO });
    platform::ColumnValues values;
    stamp.addTo(values, common::AuditWrite::Insert);
    // NUM_ITEM is asked for line by line, with the order's earlier lines already inserted.
    values.insert(values.end(),
        { { u"ID_EMPRESA"_s, idEmpresa }, { u"ID_COTACAO"_s, quotation.ID_COTACAO }, { u"ID_REQUISICAO"_s, quotation.ID_REQUISICAO },
            { u"ID_PEDIDO_COMPRA"_s, idPedido }, { u"NUM_ITEM"_s, common::PROXIMO_NUM_ITEM_PEDIDO_COMPRA(db, idPedido) } });
    // The same list builds the SELECT above and this loop, so a column cannot be written without
    // having been read.
    for (const QString& column : kCopiedColumns)
        values.emplace_back(column, copiedValue(*source, column));
    (void)db.insert(u"COMPRAS_PEDIDO_ITENS"_s, u"ID_PEDIDO_COMPRA_ITEM"_s, values);
}

// "<item> - <reference>" for a requisition with a customer reference; empty without one.
QString referenceNoteLine(platform::Database& db, qint64 idRequisicao)
{
    const auto requisition
        = db.selectOne(u"SELECT ID_ITEM, Referencia_Cliente FROM COMPRAS_REQUISICAO WHERE ID_REQUISICAO = ?"_s, { idRequisicao });
    // An unknown requisition counts like one without a reference; the caller skips the empty text,
    // so the note gets no blank lines.
    if (!requisition || requisition->text(u"Referencia_Cliente"_s).isEmpty())
        return {};
    return common::RETORNA_CODIGO_DESCRICAO_ITEM(db, requisition->int64(u"ID_ITEM"_s), common::kDescricaoExterna) + u" - "_s
        + requisition->text(u"Referencia_Cliente"_s);
}

// Pedido_Gerado on a collected requisition only when one of its quotations is in a live order.
void markRequisitionOrdered(platform::Database& db, const common::AuditStamp& stamp, qint64 idRequisicao)
{
    // The condition is part of the update, so a requisition that does not meet it is simply left
    // unmarked, and the number of changed rows is ignored. Which workstation made the order does
    // not matter.
    platform::ColumnValues values = stamp.columns(common::AuditWrite::Change);
    values.emplace_back(u"Pedido_Gerado"_s, true);
    (void)common::updateLiveRows(db,
        common::LiveRows::byKey(u"COMPRAS_REQUISICAO"_s, u"ID_REQUISICAO"_s, idRequisicao)
            .meeting(u"EXISTS (SELECT 1 FROM COMPRAS_COTACAO C JOIN COMPRAS_PEDIDO P "
                     u"ON P.ID_PEDIDO_COMPRA = C.ID_PEDIDO_COMPRA WHERE C.ID_REQUISICAO = ? AND C.Pedido_Gerado = ? AND C.EXCLUIDO = ? "
                     u"AND P.EXCLUIDO = ?)"_s,
                { idRequisicao, true, false, false }),
        values);
}

PurchaseOrderGenerationResult generateOnce(
    platform::Database& db, qint64 idEmpresa, const common::AuditStamp& stamp, const std::vector<qint64>& tickedRequisitions)
{
    PurchaseOrderGenerationResult result;
    // Each ticked requisition lands in exactly one of the two lists.
    for (const qint64 requisition : tickedRequisitions)
        (hasFitQuotation(db, idEmpresa, requisition) ? result.collected : result.unticked).push_back(requisition);
    // Without a collected requisition no transaction is opened, and the unticked ones still go
    // back to the caller.
    if (result.collected.empty())
        return result;

    return platform::TransactionRetry::run(db, [&, result]() mutable {
        platform::Transaction transaction(db);
        qint64 supplier = 0;
        qint64 order = 0;
        QStringList note;
        // Closes the open order, if there is one; 0 means none, as on the first call before any
        // header exists. The total is worked out here because the lines are complete only now.
        // Resetting order makes the next quotation start a new header, and clearing note keeps one
        // supplier's references out of the next order.
        const auto finishOrder = [&] {
            if (order == 0)
                return;
            if (!note.isEmpty())
                (void)db.update(u"COMPRAS_PEDIDO"_s, u"ID_PEDIDO_COMPRA"_s, order, { { u"OBS"_s, note.join(u"\r\n"_s) } });
            (void)CALCULA_VALOR_PEDIDO_COMPRA(db, idEmpresa, order);
            result.orders.push_back(order);
            order = 0;
            note.clear();
        };
        // Every quotation listed here is locked and still open: each header inserted gets lines, and
        // a workstation that finds them all taken inserts nothing (nor uses up an order number).
        for (const FitQuotation& quotation : lockOpenFitQuotations(db, idEmpresa, result.collected)) {
            // Quotations of suppliers 1, 2 and 2 give two orders: the second quotation closes the
            // first order, the third joins the second.
            if (quotation.ID_ENTIDADE != supplier) {
                finishOrder();
                supplier = quotation.ID_ENTIDADE;
            }
            // Depends on the open order, not on the change of supplier, so a first quotation whose
            // supplier is 0, equal to the starting value, still gets a header.
            if (order == 0) {
                platform::ColumnValues header;
                stamp.addTo(header, common::AuditWrite::Insert);
                header.insert(header.end(), { { u"ID_EMPRESA"_s, idEmpresa }, { u"ID_ENTIDADE"_s, supplier } });
                order = db.insert(u"COMPRAS_PEDIDO"_s, u"ID_PEDIDO_COMPRA"_s, header);
            }
            // Throwing leaves before the commit, so the headers and lines written so far are not
            // committed.
            if (!takeQuotation(db, quotation.ID_COTACAO, order))
                throw platform::DatabaseError::usage(u"Uma cotação foi alterada por outra estação durante a geração."_s);
            copyQuotationLine(db, idEmpresa, stamp, quotation, order);
            if (const QString line = referenceNoteLine(db, quotation.ID_REQUISICAO); !line.isEmpty())
                note.push_back(line);
        }
        // The loop closes an order when the next supplier appears; the last one has no successor
        // and is closed here.
        finishOrder();
        // Needs the order keys that takeQuotation wrote. It runs even when no order was created,
        // since another workstation may have ordered from the same requisitions.
        for (const qint64 requisition : result.collected)
            markRequisitionOrdered(db, stamp, requisition);
        transaction.commit();
        // Judged by the orders made, not by what was collected: requisitions whose quotations were
        // all taken give NothingCreated.
        result.outcome = result.orders.empty() ? PurchaseOrderGenerationResult::Outcome::NothingCreated
                                               : PurchaseOrderGenerationResult::Outcome::Generated;
        return result;
    });
}

} // namespace

// Generated leaves the switch for the last return, so every path yields a text.
QString PurchaseOrderGenerationResult::message() const
{
    switch (outcome) {
    case Outcome::NothingSelected:
        return QString::fromUtf8(kNothingSelectedMessage);
    case Outcome::NothingCreated:
        return QString::fromUtf8(kNothingCreatedMessage);
    case Outcome::Generated:
        break;
    }
    return QString::fromUtf8(kOrdersGeneratedMessage);
}

QString PurchaseOrderGenerationResult::title() const
{
    return outcome == Outcome::Generated ? u"GERANDO."_s : u"ERRO."_s;
}

// The company is tested on the requisition, not on the quotation. Pedido_Gerado is not asked for,
// so a requisition counts even if its fit quotations are already in orders; lockOpenFitQuotations
// filters those out later.
bool hasFitQuotation(platform::Database& db, qint64 idEmpresa, qint64 idRequisicao)
{
    return db
        .selectOne(u"SELECT C.ID_COTACAO FROM COMPRAS_COTACAO C JOIN COMPRAS_REQUISICAO R ON R.ID_REQUISICAO = C.ID_REQUISICAO "
                   u"WHERE C.ID_REQUISICAO = ? AND R.ID_EMPRESA = ? AND R.EXCLUIDO = ? AND C.Gerar_Pedido = ? AND C.EXCLUIDO = ?"_s,
            { idRequisicao, idEmpresa, false, true, false })
        .has_value();
}

PurchaseOrderGenerationResult generatePurchaseOrders(
    platform::Database& db, qint64 idEmpresa, const common::AuditStamp& stamp, const std::vector<qint64>& tickedRequisitions)
{
    // The whole of generateOnce is repeated on a retry, so the split into collected and unticked
    // is made again from the data as it then stands.
    return platform::TransactionRetry::run(db, [&] { return generateOnce(db, idEmpresa, stamp, tickedRequisitions); });
}

} // namespace purchasing
