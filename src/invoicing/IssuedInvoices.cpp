#include "invoicing/IssuedInvoices.h"

#include "common/TextSearch.h"
#include "platform/data/Database.h"

namespace invoicing {

using namespace Qt::StringLiterals;

namespace {

const QString kView = u"CON_NF_SAIDA_DASHBOARD"_s;

} // namespace

std::vector<IssuedInvoice> issuedInvoices(platform::Database& db, qint64 company, const QString& text,
                                          IssuedInvoiceSearch search)
{
    QString sql = u"SELECT * FROM CON_NF_SAIDA_DASHBOARD WHERE EXCLUIDO = ? AND ID_EMPRESA = ?"_s;
    QVariantList params{false, company};
    if (!text.isEmpty() && search != IssuedInvoiceSearch::None) {
        const bool byName = search == IssuedInvoiceSearch::RazaoSocial;
        const common::TextSearch match
            = common::textSearch(db.dialect(), kView, byName ? u"RazaoSocial"_s : u"CNPJ"_s, text,
                                 byName ? common::MatchAt::Anywhere : common::MatchAt::Start, common::Wildcards::Kept);
        sql += u" AND "_s + match.sql;
        params << match.pattern;
    }
    sql += u" ORDER BY NUMERO_NFe DESC, ID_NOTA_FISCAL_SAIDA DESC"_s;

    std::vector<IssuedInvoice> invoices;
    platform::Query rows = db.select(sql, params);
    while (rows.next()) {
        IssuedInvoice invoice;
        invoice.id = rows.int64(u"ID_NOTA_FISCAL_SAIDA"_s);
        invoice.idEmpresa = rows.int64(u"ID_EMPRESA"_s);
        if (!rows.isNull(u"NUMERO_NFe"_s))
            invoice.numero = rows.int64(u"NUMERO_NFe"_s);
        invoice.dataEmissao = rows.date(u"DATA_EMISSAO"_s);
        invoice.dataSaida = rows.date(u"DATA_SAIDA"_s);
        invoice.razaoSocial = rows.text(u"RazaoSocial"_s);
        invoice.cnpj = rows.text(u"CNPJ"_s);
        invoice.destinoOperacao = rows.text(u"DESTINO_OPERACAO"_s);
        invoice.qtdeItens = rows.int64(u"Qtde_Itens"_s);
        invoice.valorNota = rows.decimal(u"TT_VALOR_NOTA"_s);
        invoice.valorFatura = rows.decimal(u"TT_VALOR_FATURA"_s);
        invoices.push_back(std::move(invoice));
    }
    return invoices;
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
