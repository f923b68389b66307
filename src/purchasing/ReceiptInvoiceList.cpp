/*
 * Builds one filtered query for the invoice list and turns its rows into display text; a small
 * date helper works out the start of the month before a given date. The SQL text and the parameter
 * list grow side by side: each filter appends its condition together with its values, so the
 * question marks keep matching the parameters by position.
 */
#include "purchasing/ReceiptInvoiceList.h"

#include "common/DocumentChecks.h"
#include "common/NumberCells.h"
#include "common/TextSearch.h"
#include "platform/data/Database.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

namespace purchasing {

using namespace Qt::StringLiterals;

std::vector<ReceiptListRow> receiptListRows(platform::Database& db, qint64 company, const ReceiptListFilter& filter)
{
    QString sql = u"SELECT ID_NOTA_FISCAL_ENTRADA, RazaoSocial, CNPJ, NUMERO_NFe, DATA_ENTRADA, DATA_EMISSAO, TT_VALOR_NOTA "
                  u"FROM CON_NOTA_FISCAL_ENTRADA WHERE EXCLUIDO = ? AND ID_EMPRESA = ?"_s;
    QVariantList params { false, company };
    if (filter.idEntidade > 0) {
        sql += u" AND ID_ENTIDADE = ?"_s;
        params << filter.idEntidade;
    }
    // With one end missing or invalid the whole period is dropped, not left open on one side. Both
    // end dates are included.
    if (filter.from && filter.to && filter.from->isValid() && filter.to->isValid()) {
        sql += u" AND DATA_EMISSAO >= ? AND DATA_EMISSAO <= ?"_s;
        params << *filter.from << *filter.to;
    }
    if (!filter.text.isEmpty()) {
        const common::TextSearch search = filter.byCnpj
            ? common::textSearch(db.dialect(), u"CON_NOTA_FISCAL_ENTRADA"_s, u"CNPJ"_s, filter.text, common::MatchAt::Start)
            : common::textSearch(db.dialect(), u"CON_NOTA_FISCAL_ENTRADA"_s, u"RazaoSocial"_s, filter.text,
                common::MatchAt::Anywhere);
        sql += u" AND "_s + search.sql;
        params << search.pattern;
    }
    // The key breaks ties, so invoices issued on the same day keep a fixed order, the highest key
    // first.
    sql += u" ORDER BY DATA_EMISSAO DESC, ID_NOTA_FISCAL_ENTRADA DESC"_s;

    std::vector<ReceiptListRow> rows;
    platform::Query q = db.select(sql, params);
    while (q.next())
        rows.push_back({ q.int64(u"ID_NOTA_FISCAL_ENTRADA"_s), q.text(u"RazaoSocial"_s), common::formatCpfCnpj(q.text(u"CNPJ"_s)),
            common::wholeNumberOrEmpty(q, u"NUMERO_NFe"_s),
            platform::formatDate(q.date(u"DATA_ENTRADA"_s)), platform::formatDate(q.date(u"DATA_EMISSAO"_s)),
            common::numberOrEmpty(q, u"TT_VALOR_NOTA"_s, u"###,##0.00") });
    return rows;
}

QDate firstDayOfPreviousMonth(const QDate& date)
{
    // addMonths copes with short months and the turn of the year: 31 March becomes the last day of
    // February and so 1 February, and 15 January becomes 1 December of the year before.
    const QDate previous = date.addMonths(-1);
    return QDate(previous.year(), previous.month(), 1);
}

} // namespace purchasing
