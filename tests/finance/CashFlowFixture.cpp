/*
 * Writes a small, known cash-flow week straight into the ledger tables, so that tests can compare
 * a routine's answers with amounts worked out by hand. A title goes in first and returns its id,
 * and its settlements are then tied to that id. Stored balances stand apart, by company and day.
 * Nothing here updates a title when a settlement is added, so the caller keeps the two in step.
 */
#include "CashFlowFixture.h"

#include "platform/text/Decimal.h"

namespace finance_test {

using namespace Qt::StringLiterals;

namespace {

// The text must be a number that fromSql accepts, such as "1500.00", because the result is
// dereferenced without a test.
QVariant money(const char* text)
{
    return QVariant::fromValue(*platform::Decimal::fromSql(QString::fromLatin1(text)));
}

} // namespace

qint64 insertTitle(platform::Database& db, qint64 company, bool receivable, const QDate& due, const char* value,
    const char* balance, bool cancelled, const char* number)
{
    // The paid amount is derived, not passed in: R1 with value 1500.00 and balance 1000.00 gets
    // 500.00. In the shared week it equals the sum of the title's settlements, as with P1: 300.00
    // - 0.00 = 200.00 + 100.00.
    const platform::Decimal paid = *platform::Decimal::fromSql(QString::fromLatin1(value)) - *platform::Decimal::fromSql(QString::fromLatin1(balance));
    // The two direction flags are written as opposites. A test that needs a title flagged both
    // ways, or neither way, has to update the row afterwards.
    return db.insert(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s,
        { { u"ID_EMPRESA"_s, company }, { u"C_RECEBER"_s, receivable }, { u"C_PAGAR"_s, !receivable }, { u"Data_Vencimento"_s, due },
            { u"Data_Vencimento_Inicial"_s, due }, { u"Valor_Inicial"_s, money(value) }, { u"Valor"_s, money(value) },
            { u"Valor_Final"_s, money(value) }, { u"Valor_Pago"_s, QVariant::fromValue(paid) }, { u"Valor_Saldo"_s, money(balance) },
            { u"CANCELADA"_s, cancelled }, { u"Titulo"_s, QString::fromUtf8(number) }, { u"NotaFiscal"_s, u"77"_s } });
}

qint64 insertSettlement(platform::Database& db, qint64 title, const QDate& day, const char* amount)
{
    return db.insert(u"C_PAGAR_RECEBER_MOV"_s, u"ID_C_PAGAR_RECEBER_MOV"_s,
        { { u"ID_C_PAGAR_RECEBER"_s, title }, { u"Data_Baixa"_s, day }, { u"Valor_Baixa"_s, money(amount) } });
}

qint64 insertStoredBalance(platform::Database& db, qint64 company, const QDate& day, const char* amount, bool manual)
{
    return db.insert(u"C_PAGAR_RECEBER_MOV_SALDOS"_s, u"ID_MOV_SALDOS"_s,
        { { u"ID_EMPRESA"_s, company }, { u"DATA_SALDO"_s, day }, { u"VALOR_SALDO"_s, money(amount) },
            { u"LANCAMENTO_MANUAL"_s, manual } });
}

QStringList storedBalances(platform::Database& db, qint64 company)
{
    QStringList rows;
    // Ordering by day makes the list independent of insertion order; the shared week stores 06/03
    // after the titles, for instance.
    platform::Query q = db.select(u"SELECT DATA_SALDO, VALOR_SALDO, LANCAMENTO_MANUAL FROM C_PAGAR_RECEBER_MOV_SALDOS "
                                  "WHERE ID_EMPRESA = ? ORDER BY DATA_SALDO"_s,
        { company });
    while (q.next())
        rows << u"%1 %2%3"_s.arg(q.date(u"DATA_SALDO"_s).toString(u"dd/MM"_s), q.decimal(u"VALOR_SALDO"_s).rounded(2).toSql(),
            q.flag(u"LANCAMENTO_MANUAL"_s) ? u" M"_s : QString());
    return rows;
}

CashFlowFixture writeCashFlowFixture(platform::Database& db, qint64 company, qint64 otherCompany)
{
    CashFlowFixture f;
    // The day before the week starts, so a period opening on Monday has a balance to start from.
    insertStoredBalance(db, company, QDate(2024, 3, 3), "1000.00", false);
    f.r1 = insertTitle(db, company, true, QDate(2024, 3, 4), "1500.00", "1000.00", false, "R1");
    insertSettlement(db, f.r1, QDate(2024, 3, 4), "500.00");
    // Paid in two parts, so the payable is due on one day and still has money going out on a later
    // one.
    f.p1 = insertTitle(db, company, false, QDate(2024, 3, 4), "300.00", "0.00", false, "P1");
    insertSettlement(db, f.p1, QDate(2024, 3, 4), "200.00");
    insertSettlement(db, f.p1, QDate(2024, 3, 6), "100.00");
    f.r2 = insertTitle(db, company, true, QDate(2024, 3, 7), "50.00", "0.00", false, "R2");
    insertSettlement(db, f.r2, QDate(2024, 3, 7), "50.00");
    f.p2 = insertTitle(db, company, false, QDate(2024, 3, 8), "80.00", "80.00", false, "P2");
    // Differs on purpose from the running sum: 1000 + 500 - 200 - 100 gives 1200 by 06/03, so a
    // listing that shows 2000 must have taken the manual balance.
    f.manual = insertStoredBalance(db, company, QDate(2024, 3, 6), "2000.00", true);

    // These ids stay out of the returned struct; the rows exist to be left out, and their large
    // amounts would show in a total that took them in.
    const qint64 cancelled = insertTitle(db, company, true, QDate(2024, 3, 5), "700.00", "0.00", true, "C1");
    insertSettlement(db, cancelled, QDate(2024, 3, 5), "700.00");
    const qint64 other = insertTitle(db, otherCompany, true, QDate(2024, 3, 4), "900.00", "0.00", false, "O1");
    insertSettlement(db, other, QDate(2024, 3, 4), "900.00");
    return f;
}

} // namespace finance_test
