#include "finance/schema/FinanceSchema.h"

using platform::ViewDef;

namespace finance {

namespace {

// Live titles only: a deleted or cancelled title neither falls due nor settles.
const char* const kLiveTitle = "T.EXCLUIDO = FALSE AND T.CANCELADA = FALSE";
// A title flagged both ways counts as a receivable, as everywhere else.
const char* const kReceivable = "T.C_RECEBER = TRUE";
const char* const kPayable = "T.C_PAGAR = TRUE AND T.C_RECEBER = FALSE";

// Titles with the partner, cost centre and bank names; left joins keep titles without them.
ViewDef titles()
{
    return { "CON_C_PAGAR_RECEBER",
        "SELECT T.ID_C_PAGAR_RECEBER, T.ID_EMPRESA, T.EXCLUIDO, T.C_PAGAR, T.C_RECEBER, T.CANCELADA,\n"
        "       T.ID_ENTIDADE, T.Titulo, T.NotaFiscal, T.Data_Lancamento, T.Data_Vencimento,\n"
        "       T.Valor_Inicial, T.Valor, T.Valor_Desconto, T.Valor_Acrescimo, T.Valor_Final,\n"
        "       T.Valor_Pago, T.Valor_Saldo, E.RazaoSocial, E.CNPJ, C.Descricao, B.BANCO\n"
        "FROM C_PAGAR_RECEBER T\n"
        "LEFT JOIN ENTIDADE E ON E.ID_ENTIDADE = T.ID_ENTIDADE\n"
        "LEFT JOIN CCUSTO C ON C.ID_CCusto = T.ID_CCusto\n"
        "LEFT JOIN BANCOS B ON B.ID_BANCO = T.ID_BANCO" };
}

// The open balance falling due per company and day. Sums are rounded to the cent so that
// SQLite's binary arithmetic gives back exact amounts.
ViewDef provision(const QString& name, const QString& column, const QString& kind)
{
    return { name,
        QStringLiteral("SELECT T.ID_EMPRESA, T.Data_Vencimento, ROUND(SUM(T.Valor_Saldo), 2) AS %1\n"
                       "FROM C_PAGAR_RECEBER T\n"
                       "WHERE %2 AND %3\n"
                       "GROUP BY T.ID_EMPRESA, T.Data_Vencimento")
            .arg(column, kind, QLatin1String(kLiveTitle)) };
}

// The amount settled per company and day, counting the settlements that the realised
// movements list shows, so the two windows agree.
ViewDef settledPerDay(const QString& name, const QString& column, const QString& kind)
{
    return { name,
        QStringLiteral("SELECT T.ID_EMPRESA, M.Data_Baixa, ROUND(SUM(M.Valor_Baixa), 2) AS %1\n"
                       "FROM C_PAGAR_RECEBER_MOV M\n"
                       "JOIN C_PAGAR_RECEBER T ON T.ID_C_PAGAR_RECEBER = M.ID_C_PAGAR_RECEBER\n"
                       "WHERE %2 AND %3 AND M.EXCLUIDO = FALSE AND M.CANCELADA = FALSE\n"
                       "GROUP BY T.ID_EMPRESA, M.Data_Baixa")
            .arg(column, kind, QLatin1String(kLiveTitle)) };
}

// One row per settlement with its title, the title's partner and the settlement's bank and
// account; the reader picks the live ones through both pairs of flags.
ViewDef settlements()
{
    return { "CON_C_PAGAR_RECEBER_MOV_FLUXO",
        "SELECT M.ID_C_PAGAR_RECEBER_MOV, M.ID_C_PAGAR_RECEBER, T.ID_EMPRESA, M.Data_Baixa, M.Valor_Baixa,\n"
        "       T.C_RECEBER, T.C_PAGAR, M.EXCLUIDO, M.CANCELADA,\n"
        "       T.EXCLUIDO AS EXCLUIDO_TITULO, T.CANCELADA AS CANCELADA_TITULO,\n"
        "       M.ID_BANCO, B.BANCO, M.ID_BANCO_CONTA, BC.Conta,\n"
        "       T.ID_ENTIDADE, E.RazaoSocial, E.CNPJ, T.NotaFiscal, T.Titulo\n"
        "FROM C_PAGAR_RECEBER_MOV M\n"
        "JOIN C_PAGAR_RECEBER T ON T.ID_C_PAGAR_RECEBER = M.ID_C_PAGAR_RECEBER\n"
        "LEFT JOIN ENTIDADE E ON E.ID_ENTIDADE = T.ID_ENTIDADE\n"
        "LEFT JOIN BANCOS B ON B.ID_BANCO = M.ID_BANCO\n"
        "LEFT JOIN BANCOS_CONTAS BC ON BC.ID_BANCO_CONTA = M.ID_BANCO_CONTA" };
}

ViewDef accountMap()
{
    return { "CON_PLANO_DE_CONTAS_MAPA",
        "SELECT ID_MAPA_CONTAS, ID_EMPRESA, ID_ENTIDADE, ID_PLANO_DE_CONTA, Cliente, Fornecedor,\n"
        "       Provisao, Baixa, Credito, Debito, EXCLUIDO\n"
        "FROM PLANO_DE_CONTAS_MAPA" };
}

} // namespace

std::vector<ViewDef> financeViews()
{
    return {
        titles(),
        provision("CON_C_RECEBER_PROVISAO_DIARIA", "Saldo_Receber_Provisao", kReceivable),
        provision("CON_C_PAGAR_PROVISAO_DIARIA", "Saldo_Pagar_Provisao", kPayable),
        settledPerDay("CON_C_RECEBER_TOTAL_BAIXAS_DIARIAS", "Valor_Total_Baixas_Receber", kReceivable),
        settledPerDay("CON_C_PAGAR_TOTAL_BAIXAS_DIARIAS", "Valor_Total_Baixas_Pagar", kPayable),
        settlements(),
        accountMap(),
    };
}

} // namespace finance
