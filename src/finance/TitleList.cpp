/*
 * Builds the ledger's title list from one filter. whereOf turns the filter into a condition with
 * its bound values, and the count, the page and the totals each start from it, so they select by
 * the same rules. The page reads the view, which supplies the partner and bank names, while the
 * count and the totals read the table, so a column used in the condition must exist under the same
 * name in both. Nothing is kept between calls.
 */
#include "finance/TitleList.h"

#include "common/TextSearch.h"
#include "platform/data/Database.h"

namespace finance {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

// A condition and its values. The order of params must follow the question marks in sql, so each
// piece of text is added together with its value.
struct Where {
    QString sql;
    QVariantList params;
};

// The two fixed conditions come first so that every later piece can simply begin with AND. With
// both kinds chosen, or neither, no kind condition is added.
Where whereOf(const platform::Dialect& dialect, const TitleListFilter& f)
{
    Where w { u" WHERE EXCLUIDO = ? AND ID_EMPRESA = ?"_s, { false, f.company } };
    if (f.pagar && !f.receber) {
        w.sql += u" AND C_PAGAR = ?"_s;
        w.params << true;
    } else if (f.receber && !f.pagar) {
        w.sql += u" AND C_RECEBER = ?"_s;
        w.params << true;
    }
    if (f.idEntidade > 0) {
        w.sql += u" AND ID_ENTIDADE = ?"_s;
        w.params << f.idEntidade;
    }
    // Both end days are included. A title without a due date meets neither comparison and drops
    // out once a period is given.
    if (f.from && f.to) {
        w.sql += u" AND Data_Vencimento >= ? AND Data_Vencimento <= ?"_s;
        w.params << *f.from << *f.to;
    }
    switch (f.status) {
    case TitleListStatus::Atrasados:
        // A title due on serverDate itself is not yet late: with 10/03 as that day, one due 09/03
        // with an open balance is listed and one due 10/03 is not.
        w.sql += u" AND Data_Vencimento < ? AND Valor_Saldo > 0"_s;
        w.params << f.serverDate;
        break;
    case TitleListStatus::ABaixar:
        w.sql += u" AND Valor_Saldo > 0"_s;
        break;
    case TitleListStatus::Baixados:
        w.sql += u" AND Valor_Saldo <= 0"_s;
        break;
    case TitleListStatus::Todos:
        break;
    }
    if (!f.tituloPrefix.isEmpty()) {
        // The titles that begin with the text: "12" lists 12-4 and 123-1, never 312-1.
        const common::TextSearch search = common::textSearch(dialect, u"C_PAGAR_RECEBER"_s, u"Titulo"_s, f.tituloPrefix);
        w.sql += u" AND "_s + search.sql;
        w.params << search.pattern;
    }
    return w;
}

} // namespace

// The count and the totals read the table itself: each of the view's left joins meets at most
// one row, so it changes no count or sum, but SQLite keeps it in an aggregate and reads every
// title's row and partner, where the index on the filter and the summed columns answers alone.
qint64 countTitleList(platform::Database& db, const TitleListFilter& filter)
{
    const Where w = whereOf(db.dialect(), filter);
    return db.scalar(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER"_s + w.sql, w.params).toLongLong();
}

std::vector<TitleListLine> titleListPage(platform::Database& db, const TitleListFilter& filter, qint64 offset, int limit)
{
    const Where w = whereOf(db.dialect(), filter);
    QVariantList params = w.params;
    // The page's two values go last, limit before offset, as the statement ends with them. The
    // third page of 50 lines binds 50, then 100.
    params << limit << offset;
    // The key breaks ties between titles due on the same day; without it their order could differ
    // from one page read to the next, repeating one title and skipping another.
    platform::Query q = db.select(u"SELECT ID_C_PAGAR_RECEBER, C_PAGAR, C_RECEBER, CANCELADA, RazaoSocial, Data_Vencimento, NotaFiscal, "
                                  u"Titulo, Data_Lancamento, Valor_Inicial, Valor, Valor_Final, Valor_Saldo, Valor_Desconto, "
                                  u"Valor_Acrescimo, Valor_Pago, Descricao, BANCO FROM CON_C_PAGAR_RECEBER"_s
            + w.sql + u" ORDER BY Data_Vencimento, ID_C_PAGAR_RECEBER LIMIT ? OFFSET ?"_s,
        params);
    std::vector<TitleListLine> lines;
    while (q.next()) {
        TitleListLine l;
        l.id = q.int64(u"ID_C_PAGAR_RECEBER"_s);
        l.pagar = q.flag(u"C_PAGAR"_s);
        l.receber = q.flag(u"C_RECEBER"_s);
        l.cancelada = q.flag(u"CANCELADA"_s);
        l.razaoSocial = q.text(u"RazaoSocial"_s);
        l.dataVencimento = q.date(u"Data_Vencimento"_s);
        l.notaFiscal = q.text(u"NotaFiscal"_s);
        l.titulo = q.text(u"Titulo"_s);
        l.dataLancamento = q.date(u"Data_Lancamento"_s);
        l.valorInicial = q.decimal(u"Valor_Inicial"_s);
        l.valor = q.decimal(u"Valor"_s);
        l.valorFinal = q.decimal(u"Valor_Final"_s);
        l.valorSaldo = q.decimal(u"Valor_Saldo"_s);
        l.valorDesconto = q.decimal(u"Valor_Desconto"_s);
        l.valorAcrescimo = q.decimal(u"Valor_Acrescimo"_s);
        l.valorPago = q.decimal(u"Valor_Pago"_s);
        l.centroCusto = q.text(u"Descricao"_s);
        l.banco = q.text(u"BANCO"_s);
        lines.push_back(std::move(l));
    }
    return lines;
}

// Leaves out cancelled titles, which the count and the page keep, so the totals can be lower than
// the sum of the balances listed.
TitleListTotals titleListTotals(platform::Database& db, const TitleListFilter& filter)
{
    const Where w = whereOf(db.dialect(), filter);
    // These three flags belong to the CASE tests in the select list, which stand before the
    // condition, so they are bound before its values; the false added after them answers
    // CANCELADA.
    QVariantList params { true, true, false };
    params << w.params << false;
    // Summed in whole cents, which both engines add exactly however many rows there are.
    const auto row = db.selectOne(u"SELECT SUM(CASE WHEN C_RECEBER = ? THEN CAST(ROUND(Valor_Saldo * 100) AS BIGINT) ELSE 0 END) AS RECEBER, "
                                  u"SUM(CASE WHEN C_PAGAR = ? AND C_RECEBER = ? THEN CAST(ROUND(Valor_Saldo * 100) AS BIGINT) ELSE 0 END) "
                                  u"AS PAGAR FROM C_PAGAR_RECEBER"_s
            + w.sql + u" AND CANCELADA = ?"_s,
        params);
    if (!row)
        return {};
    // Turns the whole cents back into amounts: a sum of 123456 becomes 1234.56.
    return { Decimal::fromCents(row->int64(u"RECEBER"_s)), Decimal::fromCents(row->int64(u"PAGAR"_s)) };
}

} // namespace finance
