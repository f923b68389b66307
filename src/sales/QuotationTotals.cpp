/*
 * Computes and writes values over the non-deleted lines of one quotation. The writing routines
 * share one path: a transaction is opened inside TransactionRetry, the quotation's row is taken
 * through lockLiveOrcamento, the lines are read or updated, and the commit comes last. When the
 * lock reports no live quotation of the company, the routine leaves before any write. Repricing
 * ends by calling the header routine, which sums the lines again, so the header follows from the
 * line values just written.
 */
#include "sales/QuotationTotals.h"

#include "sales/QuotationLinePrice.h"
#include "sales/QuotationRowLock.h"

#include "common/LiveRows.h"
#include "platform/data/Query.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/TypedValue.h"

namespace sales {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

// Narrows by quotation only. The company is not part of this condition, so the caller must have
// passed lockLiveOrcamento first.
common::LiveRows liveLinesOf(qint64 idOrcamento)
{
    return { u"ORCAMENTO_ITENS"_s, { { u"ID_ORCAMENTO"_s, idOrcamento } } };
}

int setOnLiveLines(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento, platform::ColumnValues values,
                   const common::AuditStamp& stamp)
{
    return platform::TransactionRetry::run(db, [&, values]() mutable {
        platform::Transaction transaction(db);
        // This check must precede the update, because the line update below knows nothing of the
        // company. A refusal shows to the caller only as a count of 0.
        if (!lockLiveOrcamento(db, idEmpresa, idOrcamento))
            return 0;
        stamp.addTo(values, common::AuditWrite::Change);
        const int changed = common::updateLiveRows(db, liveLinesOf(idOrcamento), values);
        transaction.commit();
        return changed;
    });
}

} // namespace

// The query runs inside the callback handed to sumLines and fills totals by reference, so the
// struct returned holds the same amounts that were offered for the column check.
QuotationTotals sumQuotationLines(platform::Database& db, qint64 idOrcamento)
{
    QuotationTotals totals;
    const QString totalCaption = u"Valor Total"_s;
    platform::TypedBoxes boxes(db, u"ORCAMENTO"_s);
    const auto values = boxes.sumLines(totalCaption, [&]() -> std::vector<platform::ComputedBox> {
        platform::Query lines = db.select(
            u"SELECT Valor_SubTotal, Valor_Frete FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO = ? AND EXCLUIDO = ?"_s, { idOrcamento, false });
        while (lines.next()) {
            totals.total += lines.decimal(u"Valor_SubTotal"_s);
            totals.frete += lines.decimal(u"Valor_Frete"_s);
        }
        // The floor applies to the finished sum, not to each line: lines of -50 and 80 give 30,
        // while -50 and 30 give -20 and so 0.
        totals.total = qMax(totals.total, Decimal());
        totals.frete = qMax(totals.frete, Decimal());
        return { { u"Valor_Total"_s, totalCaption, totals.total }, { u"Valor_Frete"_s, u"Valores de Frete"_s, totals.frete } };
    });
    // Throwing here stops CALCULA_SUBTOTAL_ORCAMENTO before its update, so the header keeps its
    // former totals.
    if (!values)
        throw platform::TypedValueRefusal(boxes.refusal());
    return totals;
}

void CALCULA_SUBTOTAL_ORCAMENTO(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento)
{
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // The row is taken before summing, so the other routines here, which take the same row,
        // cannot change lines between the sum and its storing.
        if (!lockLiveOrcamento(db, idEmpresa, idOrcamento))
            return;
        const QuotationTotals totals = sumQuotationLines(db, idOrcamento);
        db.update(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s, idOrcamento,
            { { u"Valor_Total"_s, QVariant::fromValue(totals.total) }, { u"Valor_Frete"_s, QVariant::fromValue(totals.frete) } });
        transaction.commit();
    });
}

qint64 QUANTIDADE_ITENS_NO_ORCAMENTO(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento)
{
    // The join is there for the company: the lines of another company's quotation count as 0.
    return db
        .scalar(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS L JOIN ORCAMENTO O ON O.ID_ORCAMENTO = L.ID_ORCAMENTO "
                u"WHERE L.ID_ORCAMENTO = ? AND O.ID_EMPRESA = ? AND L.EXCLUIDO = ?"_s,
            { idOrcamento, idEmpresa, false })
        .toLongLong();
}

bool VERIFICAR_SE_ITEM_CADASTRADO(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento)
{
    return QUANTIDADE_ITENS_NO_ORCAMENTO(db, idEmpresa, idOrcamento) > 0;
}

int ATUALIZAR_VALORES_COM_BASE_DESCONTO(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento,
                                        const common::AuditStamp& stamp)
{
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        if (!lockLiveOrcamento(db, idEmpresa, idOrcamento))
            return 0;
        // A null discount counts as zero, so the lines are then repriced without one.
        const Decimal desconto = Decimal::fromVariant(
            db.scalar(u"SELECT Desconto_Geral FROM ORCAMENTO WHERE ID_ORCAMENTO = ?"_s, { idOrcamento })).value_or(Decimal());
        // All prices are worked out first, and the inner block ends the query before the first
        // update is sent on the same database object.
        std::vector<std::pair<qint64, QuotationLinePrice>> prices;
        {
            platform::Query lines = db.select(u"SELECT ID_ORCAMENTO_ITEM, Quantidade, Valor_Unitario_Original, Valor_Frete, Valor_Seguro, "
                                              u"Valor_Outras FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO = ? AND EXCLUIDO = ? "
                                              u"ORDER BY ID_ORCAMENTO_ITEM"_s,
                { idOrcamento, false });
            while (lines.next()) {
                prices.emplace_back(lines.int64(u"ID_ORCAMENTO_ITEM"_s),
                    QuotationLinePrice::of(lines.decimal(u"Valor_Unitario_Original"_s), desconto, lines.decimal(u"Quantidade"_s),
                        lines.decimal(u"Valor_Frete"_s), lines.decimal(u"Valor_Seguro"_s), lines.decimal(u"Valor_Outras"_s)));
            }
        }
        for (const auto& [idLinha, price] : prices) {
            platform::ColumnValues values { { u"Aliq_Desconto"_s, QVariant::fromValue(desconto) }, { u"Valor_Unitario"_s, QVariant::fromValue(price.unit) },
                { u"Valor_SubTotal"_s, QVariant::fromValue(price.total) } };
            stamp.addTo(values, common::AuditWrite::Change);
            db.update(u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s, idLinha, values);
        }
        // Has to come after the line updates, whose new Valor_SubTotal it adds up, and before the
        // commit, so that lines and header change together.
        CALCULA_SUBTOTAL_ORCAMENTO(db, idEmpresa, idOrcamento);
        transaction.commit();
        // Counts the live lines read, including those whose price came out the same.
        return static_cast<int>(prices.size());
    });
}

int APROVAR_TODOS_ITENS_ORCAMENTO(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento, const common::AuditStamp& stamp)
{
    return setOnLiveLines(db, idEmpresa, idOrcamento, { { u"Status"_s, u"Aprovado"_s } }, stamp);
}

int DECLINAR_TODOS_ITENS_ORCAMENTO(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento, const common::AuditStamp& stamp)
{
    return setOnLiveLines(db, idEmpresa, idOrcamento, { { u"Status"_s, u"Declinado"_s } }, stamp);
}

int PROPAGAR_PRAZO_ENTREGA_TODOS_OS_ITENS(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento, int prazoDias,
                                          bool diasUteis, const common::AuditStamp& stamp)
{
    // A negative term is stored as 0, so -5 days becomes 0. Term and flag travel in one update, so
    // a line does not get one without the other.
    return setOnLiveLines(db, idEmpresa, idOrcamento,
        { { u"Prazo_Entrega"_s, qMax(prazoDias, 0) }, { u"PrazoDiasUteis"_s, diasUteis } }, stamp);
}

} // namespace sales
