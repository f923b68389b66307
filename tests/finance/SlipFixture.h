#pragma once

#include "platform/data/Database.h"

#include <QString>

// The bank slip of the TX2 golden file and the rows it reads: slip 17 of company 1, payer
// "Comércio D'Ávila Ltda" in São Paulo, bank 341, account 12345-6, agreement 987654.
namespace finance_tests {

struct GoldenSlip {
    qint64 idBoleto = 17;
    qint64 idEmpresa = 1;
    qint64 idSacado = 0;
    qint64 idBanco = 0;
    qint64 idConta = 0;
    qint64 idConvenio = 0;
};

// A row of a reference table found by a column's value, or added with it.
qint64 referenceRow(platform::Database& db, const QString& table, const QString& key, const platform::ColumnValues& values);
// A live partner (a client) with a live main address in São Paulo, SP, BRASIL.
qint64 addPayer(platform::Database& db, const QString& name);
GoldenSlip addGoldenSlip(platform::Database& db, qint64 idBoleto = 17);
// The golden file's expected bytes, kept beside the tests, checked as every file for an outside
// reader is.
QByteArray goldenBytes();

} // namespace finance_tests
