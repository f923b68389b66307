/*
 * Puts rows straight into the title, settlement, account and account map tables, so a test starts
 * from known amounts without running the routines it checks. Money goes in as exact decimals
 * parsed by dec, and the inserting functions return the new keys for later calls. Nothing here
 * recalculates a title: storedTotals shows just what its row holds at that moment.
 */
#include "SettlementTestData.h"

#include <array>

namespace settlement_test {

using namespace Qt::StringLiterals;
using platform::Decimal;

// The parse result is dereferenced without a check, so the text must be a valid number with a dot
// for the decimals, such as "1196.91".
Decimal dec(const char* text)
{
    return *Decimal::fromSql(QString::fromLatin1(text));
}

qint64 insertTitle(platform::Database& db, const TitleRow& title)
{
    // One date serves as both the current and the initial due date, so the title looks as if it
    // was never postponed. The amounts are fixed because the tests assert balances derived from
    // them, such as 1196.91 − 600.00 = 596.91.
    const QDate due(2024, 3, 10);
    return db.insert(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s,
                     { { u"ID_EMPRESA"_s, title.company },
                       { u"C_PAGAR"_s, title.payable },
                       { u"C_RECEBER"_s, title.receivable },
                       { u"ID_ENTIDADE"_s, title.partner },
                       { u"Titulo"_s, u"77-1"_s },
                       { u"Data_Vencimento"_s, due },
                       { u"Data_Vencimento_Inicial"_s, due },
                       { u"Valor_Inicial"_s, QVariant::fromValue(dec("1234.56")) },
                       { u"Valor"_s, QVariant::fromValue(dec("1234.56")) },
                       { u"Valor_Acrescimo"_s, QVariant::fromValue(dec("12.35")) },
                       { u"Valor_Desconto"_s, QVariant::fromValue(dec("50.00")) },
                       { u"Valor_Final"_s, QVariant::fromValue(dec("1196.91")) },
                       { u"Valor_Pago"_s, QVariant::fromValue(dec("0")) },
                       { u"Valor_Saldo"_s, QVariant::fromValue(dec("1196.91")) },
                       { u"MODO_PAGAMENTO"_s, QString::fromUtf8(title.paymentMeans) },
                       { u"CANCELADA"_s, title.cancelled },
                       { u"EXCLUIDO"_s, title.excluded } });
}

qint64 insertSettlement(platform::Database& db, qint64 title, const char* amount, const QDate& day)
{
    // Only the settlement row is written. The title's Valor_Pago and Valor_Saldo keep their old
    // values until a routine recalculates them.
    return db.insert(u"C_PAGAR_RECEBER_MOV"_s, u"ID_C_PAGAR_RECEBER_MOV"_s,
                     { { u"ID_C_PAGAR_RECEBER"_s, title }, { u"Valor_Baixa"_s, QVariant::fromValue(dec(amount)) }, { u"Data_Baixa"_s, day } });
}

qint64 insertAccount(platform::Database& db, qint64 company, const QString& code, const QString& description)
{
    return db.insert(u"PLANO_DE_CONTAS"_s, u"ID_PLANO_DE_CONTA"_s,
                     { { u"ID_EMPRESA"_s, company }, { u"Conta_Contabil"_s, code }, { u"DESCRICAO"_s, description } });
}

std::array<qint64, 12> mapEveryKind(platform::Database& db, qint64 company, qint64 partner)
{
    std::array<qint64, 12> accounts {};
    struct Flags {
        bool fornecedor, cliente, provisao, baixa, desconto, acrescimo;
    };
    // One entry per pair of kinds. The last two, discount and surcharge, name neither supplier nor
    // customer.
    const std::array<Flags, 6> groups { {
        { true, false, true, false, false, false },
        { true, false, false, true, false, false },
        { false, true, true, false, false, false },
        { false, true, false, true, false, false },
        { false, false, false, false, true, false },
        { false, false, false, false, false, true },
    } };
    for (int kind = 0; kind < 12; ++kind) {
        // Kinds 2n and 2n+1 share group n, the even one for credit and the odd one for debit. Kind
        // 7 gives 7 / 2 = 3, the customer's settlement group, and 7 % 2 = 1, debit.
        const Flags& f = groups[static_cast<std::size_t>(kind / 2)];
        const qint64 account = insertAccount(db, company, u"9.%1"_s.arg(kind), u"Conta %1"_s.arg(kind));
        accounts[static_cast<std::size_t>(kind)] = account;
        (void)db.insert(u"PLANO_DE_CONTAS_MAPA"_s, u"ID_MAPA_CONTAS"_s,
                        { { u"ID_EMPRESA"_s, company },
                          { u"ID_ENTIDADE"_s, partner },
                          { u"ID_PLANO_DE_CONTA"_s, account },
                          { u"Fornecedor"_s, f.fornecedor },
                          { u"Cliente"_s, f.cliente },
                          { u"Provisao"_s, f.provisao },
                          { u"Baixa"_s, f.baixa },
                          { u"Desconto"_s, f.desconto },
                          { u"Acrescimento"_s, f.acrescimo },
                          { u"Credito"_s, kind % 2 == 0 },
                          { u"Debito"_s, kind % 2 == 1 } });
    }
    return accounts;
}

QString storedTotals(platform::Database& db, qint64 title)
{
    const auto row = db.selectOne(u"SELECT Valor_Pago, Valor_Saldo FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, { title });
    if (!row)
        return u"(no title)"_s;
    // Scale 2 makes the text independent of how the engine returns the number, so a zero reads
    // "0.00".
    return row->decimal(u"Valor_Pago"_s).withScale(2).toSql() + u'/' + row->decimal(u"Valor_Saldo"_s).withScale(2).toSql();
}

} // namespace settlement_test
