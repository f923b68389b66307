/*
 * Reads one company's live titles due on one day from a view, in a single query, and turns each
 * row into a TitleDue. The kind of title is settled first because the sign of the open balance
 * depends on it.
 */
#include "finance/TitlesDue.h"

#include "platform/data/Database.h"

namespace finance {

using namespace Qt::StringLiterals;

std::vector<TitleDue> CARREGA_LISVIEW_TITULOS_DIA(platform::Database& db, qint64 idEmpresa, const QDate& day)
{
    std::vector<TitleDue> titles;
    platform::Query q = db.select(u"SELECT ID_C_PAGAR_RECEBER, ID_EMPRESA, ID_ENTIDADE, RazaoSocial, CNPJ, NotaFiscal, Titulo, "
                                  "C_RECEBER, C_PAGAR, Valor_Final, Valor_Saldo FROM CON_C_PAGAR_RECEBER "
                                  "WHERE Data_Vencimento = ? AND ID_EMPRESA = ? AND EXCLUIDO = ? AND CANCELADA = ? "
                                  "ORDER BY ID_C_PAGAR_RECEBER"_s,
        { day, idEmpresa, false, false });
    while (q.next()) {
        TitleDue title;
        title.ID_C_PAGAR_RECEBER = q.int64(u"ID_C_PAGAR_RECEBER"_s);
        title.ID_EMPRESA = q.int64(u"ID_EMPRESA"_s);
        title.ID_ENTIDADE = q.int64(u"ID_ENTIDADE"_s);
        title.RazaoSocial = q.text(u"RazaoSocial"_s);
        title.CNPJ = q.text(u"CNPJ"_s);
        title.NotaFiscal = q.text(u"NotaFiscal"_s);
        title.Titulo = q.text(u"Titulo"_s);
        title.receivable = q.flag(u"C_RECEBER"_s);
        // A title flagged neither way leaves both false, and its balance keeps the stored sign.
        title.payable = !title.receivable && q.flag(u"C_PAGAR"_s);
        title.Valor_Final = q.decimal(u"Valor_Final"_s);
        const platform::Decimal saldo = q.decimal(u"Valor_Saldo"_s);
        // A receivable of 300 and a payable of 120 become 300 and -120, so adding them gives the
        // net 180; Valor_Final stays unsigned.
        title.openBalance = title.payable ? -saldo : saldo;
        titles.push_back(std::move(title));
    }
    return titles;
}

} // namespace finance
