/*
 * Makes manufacturing orders out of planning lines, lists them, and undoes them. Creation and
 * deletion mirror each other: the first marks the PCP rows with the order's key and stores their
 * ids as text in IDs_PCP_Consulta, the second splits that text to find the rows to release. Both
 * lock what they depend on before checking it, and commit only after the order and its lines
 * agree. The window's part, gathering the marked lines and reading the boxes, comes earlier and
 * writes nothing.
 */
#include "production/ManufacturingOrders.h"

#include "common/DocumentGuard.h"
#include "common/NullableValues.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/TypedValue.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "production/ProductionPostings.h"

#include <QSet>

#include <algorithm>

namespace production {

using namespace Qt::StringLiterals;

GatheredLines gatherMarkedLines(const QList<MarkedLine>& lines)
{
    GatheredLines gathered;
    for (const MarkedLine& line : lines) {
        if (!gathered.idsPcp.isEmpty() && line.idItem != lines.first().idItem)
            gathered.mixedProducts = true;
        gathered.quantidade += line.quantidade;
        gathered.idsPcp << line.idPcp;
        gathered.idsPcpConsulta += u',' + QString::number(line.idPcp);
        gathered.idItem = line.idItem;
    }
    return gathered;
}

// Fills only the fields that come from boxes; product, planning lines and routing stay as the
// caller set them. The fields are assigned even when a box is refused, so the order is fit to
// write only if the returned message is empty.
QString readOrderBoxes(platform::Database& db, const OrderBoxes& boxes, NewOrder& order)
{
    // A deadline that is no date at all is told as the window always told it.
    if (!platform::parseCalendarDate(boxes.prazoEntrega))
        return u"Adicione uma data válida no campo LEAD TIME PROD."_s;
    platform::TypedBoxes typed(db, u"ORDEM_PRODUCAO"_s);
    platform::BoxRule zeroOrMore = platform::BoxRule::notNegative();
    zeroOrMore.emptyIsZero = true;
    order.prazoEntrega = typed.date(u"Prazo_Entrega"_s, u"Prazo Final Prod."_s, boxes.prazoEntrega);
    order.quantidadeOp = typed.decimal(u"Quantidade_OP"_s, u"Qtde. OP"_s, boxes.qtdeOp, zeroOrMore);
    order.dataInicio = typed.date(u"Data_Inicio_Producao"_s, u"Dt.Inicio Prod."_s, boxes.dataInicio);
    order.obs = typed.text(u"OBS"_s, u"Observações"_s, boxes.obs);
    return typed.refusal();
}

OrderCreation createManufacturingOrder(platform::Database& db, const common::AuditStamp& stamp, const NewOrder& order)
{
    return platform::TransactionRetry::run(db, [&]() -> OrderCreation {
        platform::Transaction transaction(db);
        QList<qint64> byKey = order.idsPcp;
        // Sorted keys make two workstations with overlapping lines lock them in the same sequence,
        // so one waits for the other instead of each holding a line the other needs.
        std::sort(byKey.begin(), byKey.end());
        QSet<qint64> taken;
        platform::Decimal quantidade;
        for (const qint64 idPcp : byKey) {
            const std::optional<platform::Row> line = db.selectOne(
                u"SELECT OP_Gerada, Quantidade FROM PCP WHERE ID_PCP = ? AND EXCLUIDO = ?"_s + db.dialect().rowLockSuffix, { idPcp, false });
            // A line returned to the sales orders is passed over, and a key listed twice adds its
            // quantity once.
            if (!line || taken.contains(idPcp))
                continue;
            // One line already in another order stops the whole creation, unlike a returned line,
            // which is merely left out.
            if (line->flag(u"OP_Gerada"_s))
                return { 0, u"Uma das linhas desta OP foi incluída em outra OP por outra estação. Nenhuma OP foi gerada."_s };
            taken.insert(idPcp);
            quantidade += line->decimal(u"Quantidade"_s);
        }
        if (taken.isEmpty())
            return { 0, u"As linhas desta OP foram devolvidas por outra estação. Nenhuma OP foi gerada."_s };
        // Built anew from the lines actually locked, in the order the caller listed them. If 7, 9
        // and 12 were gathered and 9 has been returned, the stored list is "0,7,12".
        QString idsPcpConsulta = u"0"_s;
        for (const qint64 idPcp : order.idsPcp) {
            if (taken.contains(idPcp))
                idsPcpConsulta += u',' + QString::number(idPcp);
        }

        platform::ColumnValues values = stamp.columns(common::AuditWrite::Insert);
        // The gathered quantity stands while all listed lines were taken; otherwise the sum read
        // under the locks replaces it. Of lines with 2, 3 and 5, losing the second gives 7 rather
        // than 10.
        values.insert(values.end(),
            { { u"ID_ITEM"_s, order.idItem }, { u"Prazo_Entrega"_s, order.prazoEntrega },
                { u"Quantidade"_s, QVariant::fromValue(taken.size() == order.idsPcp.size() ? order.quantidade : quantidade) },
                { u"Quantidade_OP"_s, QVariant::fromValue(order.quantidadeOp) },
                { u"Data_Inicio_Producao"_s, common::dateOrNull(order.dataInicio) }, { u"OBS"_s, common::textOrNull(order.obs) },
                { u"ID_ITEM_ROTEIRO"_s, order.idRoteiro > 0 ? order.idRoteiro : 0 }, { u"IDs_PCP_Consulta"_s, idsPcpConsulta } });
        // The order goes in before its lines are marked, because each line records the new key in
        // Numero_OP.
        const qint64 idOp = db.insert(u"ORDEM_PRODUCAO"_s, u"ID_OP"_s, values);
        for (const qint64 idPcp : order.idsPcp) {
            if (taken.contains(idPcp))
                db.execute(u"UPDATE PCP SET OP_Gerada = ?, Numero_OP = ? WHERE ID_PCP = ?"_s, { true, idOp, idPcp });
        }
        transaction.commit();
        return { idOp, {} };
    });
}

platform::Query manufacturingOrders(platform::Database& db, const OrderFilter& filter)
{
    QString sql = u"SELECT O.ID_OP, O.ID_ITEM, I.DESCRI_EXT_ITEM, O.Quantidade, O.Prazo_Entrega, O.Quantidade_OP, "
                  "O.DATA_CADASTRO, O.Quantidade_Produzida, O.Quantidade_Liberada, O.Quantidade_Refugo, O.ENCERRADA "
                  "FROM ORDEM_PRODUCAO O LEFT JOIN ITEM I ON I.ID_ITEM = O.ID_ITEM WHERE O.EXCLUIDO = ?"_s;
    // The parameters are positional, so each condition added below must append its values in the
    // same step as its placeholders.
    QVariantList params { false };
    if (!filter.mostrarEncerrados) {
        sql += u" AND O.ENCERRADA = ?"_s;
        params << false;
    }
    // One bound alone, or an invalid date, does not filter at all. Both ends are included in the
    // range.
    if (filter.prazoInicial && filter.prazoFinal && filter.prazoInicial->isValid() && filter.prazoFinal->isValid()) {
        sql += u" AND O.Prazo_Entrega >= ? AND O.Prazo_Entrega <= ?"_s;
        params << *filter.prazoInicial << *filter.prazoFinal;
    }
    if (filter.idProduto > 0) {
        sql += u" AND O.ID_ITEM = ?"_s;
        params << filter.idProduto;
    }
    sql += u" ORDER BY O.ID_OP DESC"_s;
    return db.select(sql, params);
}

// Takes no lock of its own, so the answer holds only as long as the caller keeps postings out;
// deleteManufacturingOrder calls it with the order row locked.
bool CHK_LANCAMENTOS_OP(platform::Database& db, qint64 idOp)
{
    return db.selectOne(u"SELECT ID_OP_LANCAMENTO FROM ORDEM_PRODUCAO_LANCAMENTO WHERE EXCLUIDO = ? AND ID_OP = ?"_s, { false, idOp })
        .has_value();
}

// From "0,7, 9,x" come 7 and 9: the leading 0 falls to the test for a positive id, blanks are
// trimmed, and x is no whole number.
QList<qint64> splitPlanningLineIds(const QString& idsPcpConsulta)
{
    QList<qint64> ids;
    for (const QString& piece : idsPcpConsulta.split(u',')) {
        bool whole = false;
        const qint64 id = piece.trimmed().toLongLong(&whole);
        if (whole && id > 0)
            ids << id;
    }
    return ids;
}

OrderDeletion deleteManufacturingOrder(platform::Database& db, qint64 idOp)
{
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // The order row is locked first, as a posting save does, so a posting cannot slip in
        // between the check and the mark.
        const std::optional<platform::Row> order = common::lockLiveDocument(db, orderDocument(idOp), { u"IDs_PCP_Consulta"_s }).row;
        if (!order)
            return OrderDeletion::NotFound;
        if (CHK_LANCAMENTOS_OP(db, idOp))
            return OrderDeletion::HasPostings;
        if (db.execute(u"UPDATE ORDEM_PRODUCAO SET EXCLUIDO = ? WHERE ID_OP = ? AND EXCLUIDO = ?"_s, { true, idOp, false }) == 0)
            return OrderDeletion::NotFound;
        // The test on Numero_OP protects a line that now belongs to a different order: it keeps
        // its mark although its id is still in this order's list.
        for (const qint64 idPcp : splitPlanningLineIds(order->text(u"IDs_PCP_Consulta"_s)))
            db.execute(u"UPDATE PCP SET OP_Gerada = ?, Numero_OP = ? WHERE ID_PCP = ? AND Numero_OP = ?"_s, { false, 0, idPcp, idOp });
        transaction.commit();
        return OrderDeletion::Deleted;
    });
}

} // namespace production
