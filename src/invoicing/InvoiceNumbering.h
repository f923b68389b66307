#pragma once

#include "platform/data/Database.h"

#include <optional>

namespace invoicing {

// Invoice numbers are per company, whatever the series, model or state of the invoice, and
// there is no counter: the next number is the company's highest plus one. Numbers are taken
// under the company's row lock, as certificate and slip numbers are, so any number of
// workstations saving at once store consecutive numbers; the unique index on (ID_EMPRESA,
// NUMERO_NFe) stands behind the rule.
class InvoiceNumbering {
public:
    InvoiceNumbering(platform::Database& db, qint64 idEmpresa);

    // GERA_NOVO_COD_NF: the number to propose; 1 when the company has no invoice.
    [[nodiscard]] qint64 GERA_NOVO_COD_NF();
    // Whether another row of the company (not exceptId) holds the number.
    [[nodiscard]] bool numberTaken(qint64 number, qint64 exceptId = 0);

    // Locks the company's row until the caller's transaction ends: one workstation at a time
    // takes or changes the company's invoice numbers (SQLite: the writer's lock).
    void lockCompanyNumbers();

    // Inserts the header row with the company's next number, taken under the company's lock,
    // inside the caller's transaction. The stored number is left in number.
    [[nodiscard]] qint64 insertWithNextNumber(platform::ColumnValues values, qint64& number);
    // Inserts the header row with the given number (or none), under the company's lock;
    // nothing when the company has that number already. Runs inside the caller's transaction.
    [[nodiscard]] std::optional<qint64> insertWithNumber(platform::ColumnValues values, std::optional<qint64> number);

private:
    platform::Database& m_db;
    qint64 m_idEmpresa;
};

} // namespace invoicing
