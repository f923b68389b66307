#pragma once

#include "NfeFixture.h"

#include "bookkeeping/EfdDirection.h"

#include <QStringList>

namespace bookkeeping_test {

// March 2024 of the NF-e text file's company, on a throwaway database: exits are its invoice
// 1234 with the first two items (and a cancelled 1235 to the same customer); entries are the
// purchase 5678 of 50 pieces of item 1004. The accountant "Joana Contadora" fills CONTABILISTA.
class EfdFixture {
public:
    static constexpr qint64 kCancelledInvoiceId = 43;
    static constexpr qint64 kPurchaseId = 77;
    static const QString kExitKey;
    static const QString kEntryKey;

    EfdFixture();

    platform::Database& db() { return m_nfe.db(); }
    nfe_text_test::NfeFixture& nfe() { return m_nfe; }
    qint64 companyId() const { return m_nfe.companyId; }
    bookkeeping::EfdPeriod march() const;

    // The file's lines for the period, without any file: as its bytes would hold them, checked
    // as every file for an outside reader is (testing_support::checkedOutsideFileLines).
    QStringList lines(bookkeeping::EfdDirection direction);
    QStringList lines(bookkeeping::EfdDirection direction, const bookkeeping::EfdPeriod& period);

    // A partner with a main address in São Paulo; its key.
    qint64 partner(const QString& name, const QString& taxId);
    // An entry document of `type` ("55", "57") from `supplier`, entered on `entered`, with one
    // line of item 1004; its key.
    qint64 purchase(qint64 supplier, const QString& type, int number, const QDate& entered);

    qint64 supplierId = 0;
    qint64 purchaseLineId = 0;
    qint64 pieceUnitId = 0;
    qint64 groupId = 0;

private:
    void writeExits();
    void writeBlockZeroRows();
    void writeEntries();

    nfe_text_test::NfeFixture m_nfe;
    qint64 m_cfopIn = 0;
    qint64 m_document55 = 0;
};

// Every record's field count, as the layout gives it.
[[nodiscard]] int efdFieldCount(const QString& identifier);

} // namespace bookkeeping_test
