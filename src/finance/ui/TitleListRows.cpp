/*
 * Fills the ledger's title list a page at a time and reads back the two amounts a row was filled
 * with. rowsOf formats the cells for display and keeps value and balance unrounded by that
 * formatting in the row's tag; titleShownIn splits the tag again, so both must agree on the order
 * of the amounts and the single space between them.
 */
#include "finance/ui/TitleListRows.h"

#include "common/ui/SessionSearchRows.h"
#include "finance/TitleRoutines.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

namespace finance {

using namespace Qt::StringLiterals;

namespace {

std::vector<platform::ListRow> rowsOf(platform::Database& db, const TitleListFilter& filter, qint64 offset, int limit)
{
    std::vector<platform::ListRow> rows;
    for (const TitleListLine& l : titleListPage(db, filter, offset, limit)) {
        platform::ListRow row = platform::ListRow::of(l.id,
            { QString::number(l.id), l.receber ? u"(+)"_s : (l.pagar ? u"(-)"_s : QString()), l.razaoSocial,
                platform::formatDate(l.dataVencimento), l.notaFiscal, l.titulo, platform::formatDate(l.dataLancamento),
                amountText(l.valorInicial), amountText(l.valor), amountText(l.valorFinal), amountText(l.valorSaldo), amountText(l.valorDesconto),
                amountText(l.valorAcrescimo), amountText(l.valorPago), l.centroCusto, l.banco });
        // The value and balance shown, kept as read, so that a settlement compares them exactly.
        row.tag = l.valor.toSql() + u' ' + l.valorSaldo.toSql();
        rows.push_back(std::move(row));
    }
    return rows;
}

// Leaves the filter untouched and returns false, so a sort request changes nothing in what the
// queries read.
bool keepOrder(TitleListFilter&, int, Qt::SortOrder)
{
    return false;
}

} // namespace

std::unique_ptr<platform::ListRowSource> titleListRows(TitleListFilter filter)
{
    return std::make_unique<common::SessionSearchRows<TitleListFilter>>(std::move(filter),
        common::SessionSearchRows<TitleListFilter>::Queries { &countTitleList, &rowsOf, &keepOrder });
}

TitleShown titleShownIn(const platform::ListModel& list, int row)
{
    const QStringList kept = list.tag(row).split(u' ');
    // A tag "100 40" gives 100 and 40. A tag without exactly two parts, such as an empty one,
    // gives zero for both; a part that does not parse gives zero for itself alone.
    const auto amount = [&](qsizetype at) {
        return kept.size() == 2 ? platform::Decimal::fromSql(kept.at(at)).value_or(platform::Decimal()) : platform::Decimal();
    };
    return {amount(0), amount(1)};
}

} // namespace finance
