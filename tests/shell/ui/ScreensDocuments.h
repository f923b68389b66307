// Stored documents for the screen tests, and the steps a user takes to open the panels they
// hold, in windows opened through the main window.
#pragma once

#include <QDate>
#include <QString>

class QDate;

class QWidget;

namespace platform {
class Database;
}

namespace testing_support {

// A saved invoice header of a new customer, of the company.
[[nodiscard]] qint64 storedInvoice(platform::Database& db, qint64 company);
// Shows the invoice in the invoice window as its list does; false for any other window.
bool showInvoice(QWidget* invoiceWindow, qint64 invoice);
// Shows the invoice as its list does and opens a new item in the editor; false when the
// editor did not show.
[[nodiscard]] bool openInvoiceItemEditor(QWidget* invoiceWindow, qint64 invoice);

// An open quotation of a new customer, of the company.
[[nodiscard]] qint64 storedQuotation(platform::Database& db, qint64 company);
// An open line of the quotation, of a new item.
[[nodiscard]] qint64 storedQuotationLine(platform::Database& db, qint64 quotation);
// Opens the quotation from the window's list; false when it is not listed.
[[nodiscard]] bool openQuotation(QWidget* quotationWindow, qint64 quotation);

// An open receivable of a new partner, of the company, due in March 2025.
[[nodiscard]] qint64 storedTitle(platform::Database& db, qint64 company, const QDate& due = QDate(2025, 3, 20));
// Lists the titles of 2025 and opens the first; false when none is listed.
[[nodiscard]] bool openFirstTitle(QWidget* titlesWindow);

// A machine of the company with one maintenance record.
[[nodiscard]] qint64 storedMachine(platform::Database& db, qint64 company);
// The live item "EIXO RETIFICADO" with its unit, stored once.
[[nodiscard]] qint64 storedItem(platform::Database& db);
// The NCM row of that code, from the reference list the database was made with (added when
// the list lacks it).
[[nodiscard]] qint64 storedNcm(platform::Database& db, const QString& code);
// A line of the invoice: the item under the NCM.
[[nodiscard]] qint64 storedInvoiceLine(platform::Database& db, qint64 invoice, qint64 item, qint64 ncm);
// Shows the invoice as its list does and opens its first line in the editor, as a double
// click on the items' list does; false when the editor did not show.
[[nodiscard]] bool openInvoiceLine(QWidget* invoiceWindow, qint64 invoice);
// A bank with one current account.
[[nodiscard]] qint64 storedBank(platform::Database& db);
// A tracker with its description.
[[nodiscard]] qint64 storedTracker(platform::Database& db);
// A voucher of a new customer, of the company, dated on the day.
[[nodiscard]] qint64 storedVoucher(platform::Database& db, qint64 company, const QDate& day);
// A sales order line of the company's, waiting in the production planning.
[[nodiscard]] qint64 plannedOrderLine(platform::Database& db, qint64 company);

// The CFOP row of that code, from the reference list the database was made with (added when
// the list lacks it).
[[nodiscard]] qint64 storedCfop(platform::Database& db, const QString& code);
// A supplier's invoice received by the company on the day, with that default CFOP (0: none).
[[nodiscard]] qint64 storedReceipt(platform::Database& db, qint64 company, const QDate& day, qint64 cfopPadrao);
// A sales order of a new customer, of the company, placed on the day.
[[nodiscard]] qint64 storedSalesOrder(platform::Database& db, qint64 company, const QDate& day);

// One of every document the windows' lists show first: an invoice with a line, a quotation with
// a line, a title due today (the titles' list opens on this month), a machine, a voucher, a bank, a
// tracker and a planned order line; for a walk that reaches every editor, what the editors open
// from them too (storeEditorDocuments), written as the user. Returns the invoice, which its own
// list opens in the invoice window.
qint64 storeEveryDocument(platform::Database& db, qint64 company, qint64 user, const QDate& day, bool forEveryEditor);

// Double-clicks the row of that key in the window's list of that name, as a user opens a
// record; false when the list does not show it.
[[nodiscard]] bool openListed(QWidget* window, const QString& listName, qint64 key);
// Clicks the row of that key; false when the list does not show it.
[[nodiscard]] bool chooseListed(QWidget* window, const QString& listName, qint64 key);

} // namespace testing_support
