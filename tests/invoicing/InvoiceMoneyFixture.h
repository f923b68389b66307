#pragma once

#include "TestDatabase.h"

#include "common/AuditStamp.h"
#include "finance/TitleRow.h"
#include "invoicing/InvoiceItemStore.h"
#include "invoicing/InvoiceTitles.h"
#include "platform/data/Database.h"
#include "platform/text/Decimal.h"

#include <gtest/gtest.h>

// Invoices with their items, sales orders, warehouses and payment terms on a throwaway
// database with the whole schema, for the tests of the invoice's money routines.
namespace invoice_money {

// Rows of the tables the money routines read, written on the database it is given.
class InvoiceMoneyData {
public:
    static constexpr qint64 kCompany = 1;
    static constexpr qint64 kOtherCompany = 2;

    explicit InvoiceMoneyData(platform::Database& db)
        : m_db(db)
    {
    }

    platform::Database& db() { return m_db; }

    static common::AuditStamp stamp();
    static finance::TitleAuthor author(qint64 company = kCompany);

    qint64 customer(const QString& name = QStringLiteral("Cliente Ltda"));
    qint64 product(const QString& code = QStringLiteral("P-1"));
    qint64 warehouse(const QString& name = QStringLiteral("Principal"));
    qint64 order(qint64 customerId, qint64 company = kCompany);
    // Quantities as machine text ("10.5").
    qint64 orderLine(qint64 orderId, int numItem, const char* quantidade, const char* entregue = "0", const char* baixado = "0",
        const platform::ColumnValues& more = {});
    qint64 invoice(qint64 number, const platform::ColumnValues& more = {}, qint64 company = kCompany);
    qint64 invoiceItem(qint64 invoiceId, qint64 productId, const char* quantidade, qint64 deposito, qint64 orderLine = 0,
        const platform::ColumnValues& more = {});
    qint64 paymentTerms(int parcelas, const char* taxa = "0", int fator = 30, int incremental = 30);
    // The tax regime's text; the row (key = code) is written when the reference data lacks it.
    QString regime(qint64 idCrt);
    // A balance row of the pair with the quantity, as a count would leave it.
    void setStock(qint64 deposito, qint64 productId, const char* quantidade);
    // The customer's provision accounts of the company (kinds 4 and 5): credit, debit.
    std::pair<qint64, qint64> mapProvisionAccounts(qint64 company, qint64 customerId);

    platform::Decimal delivered(qint64 lineId);
    platform::Decimal stock(qint64 deposito, qint64 productId);
    qint64 movementCount(qint64 deposito, qint64 productId);
    qint64 count(const QString& table, const QString& where = {}, const QVariantList& params = {});

private:
    platform::Database& m_db;
};

struct FullSchemaDatabase {
    testing_support::TestDatabase m_database;
    FullSchemaDatabase();
};

// A test on a throwaway database with the whole schema.
class InvoiceMoneyTest : public ::testing::Test, private FullSchemaDatabase, public InvoiceMoneyData {
protected:
    InvoiceMoneyTest()
        : InvoiceMoneyData(m_database.db())
    {
    }

    testing_support::TestDatabase& database() { return m_database; }
};

platform::Decimal dec(const char* text);

// What the invoice's item list shows of the item, as a delete from the list compares.
inline common::LoadedRecord listedItem(platform::Database& db, qint64 invoice, qint64 item)
{
    for (const invoicing::InvoiceItemListRow& row : invoicing::listInvoiceItems(db, invoice))
        if (row.idNotaFiscalSaidaItem == item)
            return row.loaded;
    return {};
}

// The item saved as its editor saves it: a stored item (a key above 0) is opened first, so the
// save carries what the editor loaded of it; a new one loads nothing.
inline invoicing::InvoiceItemWriteResult saveOpenedItem(platform::Database& db, qint64 company, const invoicing::InvoiceItemRecord& item,
                                                        const common::AuditStamp& stamp)
{
    common::LoadedRecord loaded;
    invoicing::LoadedImportRows imports { .read = true };
    if (item.ID_NF_Saida_Item > 0)
        if (const auto opened = invoicing::loadInvoiceItem(db, company, item.ID_NF_Saida_Item, {})) {
            loaded = opened->loaded;
            imports = opened->imports;
        }
    return invoicing::saveInvoiceItem(db, company, item, stamp, loaded, imports);
}

// The title editor's boxes typed over the company's title as the editor opened it.
inline invoicing::TitleEditorTexts typedOverTitle(platform::Database& db, qint64 company, qint64 title, invoicing::TitleEditorTexts typed)
{
    if (const auto opened = invoicing::CARREGA_MOVIEMNTO_CRECEBER_EDITANDO(db, company, title))
        typed.loaded = opened->loaded;
    return typed;
}

} // namespace invoice_money
