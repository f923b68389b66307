#include "invoicing/IssuedInvoices.h"

#include "common/TextSearch.h"
#include "platform/data/Database.h"

#include <algorithm>
#include <limits>

namespace invoicing {

using namespace Qt::StringLiterals;

namespace {

const QString kView = u"CON_NF_SAIDA_DASHBOARD"_s;

// The columns read, in this order: rows are read by position, not by name.
enum Column { Id, Empresa, Numero, Emissao, Saida, RazaoSocial, Cnpj, Destino, Itens, ValorNota, ValorFatura };
const QString kColumns = u"ID_NOTA_FISCAL_SAIDA, ID_EMPRESA, NUMERO_NFe, DATA_EMISSAO, DATA_SAIDA, RazaoSocial, CNPJ,"
                         " DESTINO_OPERACAO, Qtde_Itens, TT_VALOR_NOTA, TT_VALOR_FATURA"_s;

// FROM and WHERE of a listing, with its values.
QString listingFilter(const platform::Dialect& dialect, const IssuedInvoiceQuery& query, QVariantList& params)
{
    QString sql = u" FROM CON_NF_SAIDA_DASHBOARD WHERE EXCLUIDO = ? AND ID_EMPRESA = ?"_s;
    params << false << query.company;
    if (query.upToKey) {
        sql += u" AND ID_NOTA_FISCAL_SAIDA <= ?"_s;
        params << *query.upToKey;
    }
    if (!query.text.isEmpty() && query.search != IssuedInvoiceSearch::None) {
        const bool byName = query.search == IssuedInvoiceSearch::RazaoSocial;
        const QString column = byName ? u"RazaoSocial"_s : u"CNPJ"_s;
        const bool ascii = std::all_of(query.text.begin(), query.text.end(), [](QChar c) { return c.unicode() < 0x80; });
        // The engine's own LIKE is cheap on every invoice. Folding every letter costs more: the
        // listed name or CNPJ is the customer's own, so such a text is matched once per
        // customer, and an invoice is listed when its customer's value is among those that match.
        const common::TextSearch search
            = common::textSearch(dialect, ascii ? kView : u"ENTIDADE"_s, column, query.text,
                                 byName ? common::MatchAt::Anywhere : common::MatchAt::Start, common::Wildcards::Kept);
        sql += ascii ? u" AND "_s + search.sql : u" AND %1 IN (SELECT %1 FROM ENTIDADE WHERE %2)"_s.arg(column, search.sql);
        params << search.pattern;
    }
    return sql;
}

} // namespace

std::vector<IssuedInvoice> issuedInvoices(platform::Database& db, const IssuedInvoiceQuery& query, qint64 offset, int limit)
{
    QVariantList params;
    QString sql = u"SELECT "_s + kColumns + listingFilter(db.dialect(), query, params)
        + u" ORDER BY NUMERO_NFe DESC, ID_NOTA_FISCAL_SAIDA DESC"_s;
    if (limit > 0 || offset > 0) {
        // SQLite takes an OFFSET only after a LIMIT.
        sql += u" LIMIT ? OFFSET ?"_s;
        params << (limit > 0 ? qint64(limit) : std::numeric_limits<qint64>::max()) << offset;
    }

    std::vector<IssuedInvoice> invoices;
    if (limit > 0)
        invoices.reserve(static_cast<std::size_t>(limit));
    platform::Query rows = db.select(sql, params);
    while (rows.next()) {
        IssuedInvoice& invoice = invoices.emplace_back();
        invoice.id = rows.int64At(Id);
        invoice.idEmpresa = rows.int64At(Empresa);
        if (!rows.isNullAt(Numero))
            invoice.numero = rows.int64At(Numero);
        invoice.dataEmissao = rows.dateAt(Emissao);
        invoice.dataSaida = rows.dateAt(Saida);
        invoice.razaoSocial = rows.textAt(RazaoSocial);
        invoice.cnpj = rows.textAt(Cnpj);
        invoice.destinoOperacao = rows.textAt(Destino);
        invoice.qtdeItens = rows.int64At(Itens);
        invoice.valorNota = rows.decimalAt(ValorNota);
        invoice.valorFatura = rows.decimalAt(ValorFatura);
    }
    return invoices;
}

qint64 issuedInvoiceCount(platform::Database& db, const IssuedInvoiceQuery& query)
{
    QVariantList params;
    const QString sql = u"SELECT COUNT(*)"_s + listingFilter(db.dialect(), query, params);
    return db.scalar(sql, params).toLongLong();
}

qint64 highestInvoiceKey(platform::Database& db)
{
    return db.scalar(u"SELECT MAX(ID_NOTA_FISCAL_SAIDA) FROM NOTA_FISCAL_SAIDA"_s).toLongLong();
}

std::optional<QVariant> liveInvoiceNumber(platform::Database& db, qint64 company, qint64 invoice)
{
    const auto row = db.selectOne(u"SELECT NUMERO_NFe FROM NOTA_FISCAL_SAIDA"
                                  " WHERE ID_NOTA_FISCAL_SAIDA = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s,
                                  {invoice, company, false});
    if (!row)
        return std::nullopt;
    return row->isNull(u"NUMERO_NFe"_s) ? QVariant() : QVariant(row->int64(u"NUMERO_NFe"_s));
}

} // namespace invoicing
