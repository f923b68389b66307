#pragma once

#include "platform/data/Database.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>

#include <array>

// Titles and account maps for the settlement tests, written by plain inserts.
namespace settlement_test {

platform::Decimal dec(const char* text);

// What a title row holds for the settlements; the default is the 1.196,91 title
// (1.234,56 + 12,35 − 50,00) of company 1, payable, not yet settled.
struct TitleRow {
    qint64 company = 1;
    bool payable = true;
    bool receivable = false;
    qint64 partner = 0;
    bool cancelled = false;
    bool excluded = false;
    const char* paymentMeans = "";
};

qint64 insertTitle(platform::Database& db, const TitleRow& title = {});

// A settlement written outside the routines, as another program would.
qint64 insertSettlement(platform::Database& db, qint64 title, const char* amount, const QDate& day);

// A chart account "Conta k" (code "9.k") of the company and a live map row of the company and
// partner pointing at it, for each of the twelve kinds k; the accounts' keys by kind.
std::array<qint64, 12> mapEveryKind(platform::Database& db, qint64 company, qint64 partner);

// A chart account of the company; its key.
qint64 insertAccount(platform::Database& db, qint64 company, const QString& code, const QString& description);

// The stored Valor_Pago and Valor_Saldo of the title, as "pago/saldo" in machine text.
QString storedTotals(platform::Database& db, qint64 title);

} // namespace settlement_test
