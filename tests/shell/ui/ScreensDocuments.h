// Stored documents for the screen tests, and the steps a user takes to open the panels they
// hold, in windows opened through the main window.
#pragma once

#include <QString>

class QWidget;

namespace platform {
class Database;
}

namespace testing_support {

// A saved invoice header of a new customer, of the company.
[[nodiscard]] qint64 storedInvoice(platform::Database& db, qint64 company);
// Shows the invoice as its list does and opens a new item in the editor; false when the
// editor did not show.
[[nodiscard]] bool openInvoiceItemEditor(QWidget* invoiceWindow, qint64 invoice);

// An open quotation of a new customer, of the company.
[[nodiscard]] qint64 storedQuotation(platform::Database& db, qint64 company);
// Opens the quotation from the window's list; false when it is not listed.
[[nodiscard]] bool openQuotation(QWidget* quotationWindow, qint64 quotation);

// An open receivable of a new partner, of the company, due in March 2025.
[[nodiscard]] qint64 storedTitle(platform::Database& db, qint64 company);
// Lists the titles of 2025 and opens the first; false when none is listed.
[[nodiscard]] bool openFirstTitle(QWidget* titlesWindow);

} // namespace testing_support
