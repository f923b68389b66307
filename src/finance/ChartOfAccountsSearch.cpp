#include "finance/ChartOfAccountsSearch.h"

#include "common/TextSearch.h"
#include "platform/data/Database.h"

namespace finance {

using namespace Qt::StringLiterals;

namespace {

QString columnName(AccountSearchColumn column)
{
    switch (column) {
    case AccountSearchColumn::ContaContabil:
        return u"Conta_Contabil"_s;
    case AccountSearchColumn::ContaReduzida:
        return u"CONTA_REDUZIDA"_s;
    case AccountSearchColumn::Descricao:
        break;
    }
    return u"DESCRICAO"_s;
}

} // namespace

std::vector<AccountSearchRow> PLANO_CONTAS_PESQUISA(platform::Database& db, const AccountSearch& search)
{
    QVariantList params{search.idEmpresa};
    QString sql = u"SELECT ID_PLANO_DE_CONTA, DESCRICAO, Conta_Contabil, CONTA_REDUZIDA FROM PLANO_DE_CONTAS"
                  " WHERE EXCLUIDO = FALSE AND ID_EMPRESA = ?"_s;
    QString order = columnName(AccountSearchColumn::Descricao);
    if (!search.text.isEmpty()) {
        const common::MatchAt at
            = search.column == AccountSearchColumn::ContaReduzida ? common::MatchAt::Start : common::MatchAt::Anywhere;
        const common::TextSearch filter = common::textSearch(db.dialect(), u"PLANO_DE_CONTAS"_s, columnName(search.column), search.text, at);
        sql += u" AND "_s + filter.sql;
        params << filter.pattern;
        order = columnName(search.column);
    }
    sql += u" ORDER BY %1, ID_PLANO_DE_CONTA"_s.arg(order);
    if (search.limit > 0) {
        sql += u" LIMIT ?"_s;
        params << search.limit;
    }

    std::vector<AccountSearchRow> rows;
    platform::Query q = db.select(sql, params);
    while (q.next()) {
        rows.push_back({q.int64(u"ID_PLANO_DE_CONTA"_s), q.text(u"DESCRICAO"_s), q.text(u"Conta_Contabil"_s),
            q.text(u"CONTA_REDUZIDA"_s)});
    }
    return rows;
}

qint64 MOSTRAR_QTDE_REGISTROS(platform::Database& db, qint64 idEmpresa)
{
    return db.scalar(u"SELECT COUNT(ID_PLANO_DE_CONTA) FROM PLANO_DE_CONTAS WHERE EXCLUIDO = FALSE AND ID_EMPRESA = ?"_s, {idEmpresa})
        .toLongLong();
}

} // namespace finance
