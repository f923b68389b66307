#pragma once

#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"

#include <optional>

namespace invoicing {

// Invoice numbers are per company, whatever the series, model or state of the invoice, and
// there is no counter: the next number is the company's highest plus one. The unique index
// on (ID_EMPRESA, NUMERO_NFe) keeps two workstations apart, so the number of a new row is
// taken inside the transaction of its insert.
class InvoiceNumbering {
public:
    InvoiceNumbering(platform::Database& db, qint64 idEmpresa);

    // GERA_NOVO_COD_NF: the number to propose; 1 when the company has no invoice.
    [[nodiscard]] qint64 GERA_NOVO_COD_NF();
    // Whether another row of the company (not exceptId) holds the number.
    [[nodiscard]] bool numberTaken(qint64 number, qint64 exceptId = 0);

    // Inserts the header row with the company's next number, taken at the insert; when
    // another workstation stored that number first, the next one is taken once more.
    // Runs inside the caller's transaction. The stored number is left in number.
    [[nodiscard]] qint64 insertWithNextNumber(platform::ColumnValues values, qint64& number);
    // Inserts the header row with the given number (or none); nothing when the company has
    // that number already. Runs inside the caller's transaction.
    [[nodiscard]] std::optional<qint64> insertWithNumber(platform::ColumnValues values, std::optional<qint64> number);

private:
    // The insert in a savepoint of its own; the refusal, if any.
    [[nodiscard]] std::optional<platform::DatabaseError> tryInsert(const platform::ColumnValues& values, qint64& key);

    platform::Database& m_db;
    qint64 m_idEmpresa;
};

} // namespace invoicing
