// The leaving table: one row per leaving handler of the program. Each row opens a fresh entry
// of its window up to the box the handler watches, the walk types the row's value into that
// box, leaves it one of the ways and presses the save, and the row checks what was stored and
// what the clerk was told.
#pragma once

#include "BoxLeavingDesk.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace testing_support {

struct LeavingRow {
    // The file and handler, as the report of the change names them.
    const char* handler;
    // The window, as its menu entry names it.
    const char* window;
    // A fresh entry up to the box (and the questions the leaving and the save ask, answered);
    // n tells the entries of the ways apart. False when a step could not be taken.
    std::function<bool(BoxLeavingDesk&, QWidget* window, int n)> enter;
    // The box typed into last, and what is typed.
    const char* box;
    std::function<QString(BoxLeavingDesk&, int n)> typed;
    // The button that saves.
    const char* save;
    // What the save stored and told (the messages since the entry began).
    std::function<void(BoxLeavingDesk&, int n, const QStringList& told)> expect;
};

// What the rows work on, stored once before any window opens (the windows fill their lists as
// they open): a product for sale and purchase, a customer with its main address and a supplier,
// and a sales order, a voucher, a quotation, a purchase order, an approved requisition, a
// goods-in invoice and an invoice of the demo company, each without lines.
struct TableDocuments {
    qint64 product = 0;
    qint64 customer = 0;
    qint64 supplier = 0;
    qint64 order = 0;
    qint64 voucher = 0;
    qint64 quotation = 0;
    qint64 purchaseOrder = 0;
    qint64 requisition = 0;
    qint64 receipt = 0;
    qint64 invoice = 0;
    // An order of the customer with one line of the product, plenty to invoice, for the invoice.
    qint64 orderToInvoice = 0;
    // An order of five lines of one each, one for each way of the quantity check.
    qint64 orderOfOnes = 0;
};
inline const QString kProduct = QStringLiteral("PRODUTO DE SAIDA");
inline const QString kCustomer = QStringLiteral("CLIENTE DE PEDIDOS DE SAIDA");
inline const QString kSupplier = QStringLiteral("FORNECEDOR DE SAIDA");
inline constexpr int kVoucherNumber = 900;
void storeTheTablesDocuments(BoxLeavingDesk& desk);
const TableDocuments& tableDocuments();

// A code of the NCM table as the program installs it, by its place in the table.
[[nodiscard]] QString ncmCode(BoxLeavingDesk& desk, int offset);
[[nodiscard]] qint64 ncmId(BoxLeavingDesk& desk, const QString& code);

// The rows of each area; the whole table.
std::vector<LeavingRow> itemAndFiscalRows();
std::vector<LeavingRow> partnerAndFinanceRows();
std::vector<LeavingRow> salesRows();
std::vector<LeavingRow> purchasingRows();
std::vector<LeavingRow> invoiceRows();

// A value typed as it stands.
[[nodiscard]] std::function<QString(BoxLeavingDesk&, int)> typing(const char* text);

// A stored address of another state opened and tabbed through from its state: saved, it keeps
// its state and city.
void tabThroughAStoredAddress(BoxLeavingDesk& desk);

// The number of times the text was told.
[[nodiscard]] qsizetype timesTold(const QStringList& told, const QString& text);

} // namespace testing_support
