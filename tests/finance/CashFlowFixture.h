#pragma once

#include "platform/data/Database.h"

#include <QDate>
#include <QStringList>

// The cash-flow week the finance tests share: titles and settlements written as plain rows.
namespace finance_test {

// The week of the fixture, Monday to Saturday, and the two companies of the routine tests.
inline const QDate kMonday { 2024, 3, 4 };
inline const QDate kSaturday { 2024, 3, 9 };
inline constexpr qint64 kCompany = 1;
inline constexpr qint64 kOther = 2;

struct CashFlowFixture {
    qint64 r1 = 0; // receivable 1.500,00 due 04/03/2024, 500,00 settled 04/03
    qint64 p1 = 0; // payable 300,00 due 04/03, 200,00 settled 04/03 and 100,00 on 06/03
    qint64 r2 = 0; // receivable 50,00 due and settled 07/03
    qint64 p2 = 0; // payable 80,00 due 08/03, open
    qint64 manual = 0; // the manual balance of 06/03: 2.000,00
};

// Stored 03/03/2024 = 1.000,00 (computed) for the company, the four titles above, the manual
// balance, plus a cancelled title settled on 05/03 and a title of the other company settled
// on 04/03, which every listing must leave out.
CashFlowFixture writeCashFlowFixture(platform::Database& db, qint64 company, qint64 otherCompany);

// A title of the company, written as the ledger stores it; balance is what is still open.
qint64 insertTitle(platform::Database& db, qint64 company, bool receivable, const QDate& due, const char* value,
    const char* balance, bool cancelled = false, const char* number = "");
qint64 insertSettlement(platform::Database& db, qint64 title, const QDate& day, const char* amount);
qint64 insertStoredBalance(platform::Database& db, qint64 company, const QDate& day, const char* amount, bool manual);
// The company's stored balances by day, as "dd/mm amount" with " M" for a manual one.
QStringList storedBalances(platform::Database& db, qint64 company);

} // namespace finance_test
