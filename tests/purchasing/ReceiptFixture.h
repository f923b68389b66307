#pragma once

#include "TestDatabase.h"

#include "platform/data/Database.h"
#include "platform/text/Decimal.h"
#include "purchasing/ReceiptAuthor.h"
#include "purchasing/ReceiptHeaders.h"
#include "purchasing/ReceiptLines.h"
#include "purchasing/ReceiptOrderImport.h"

#include <gtest/gtest.h>

// Supplier invoices with their suppliers, items, warehouses, CFOPs, payment terms and
// purchase orders on a throwaway database with the whole schema, for the receipt routines'
// tests and benchmarks.
namespace receipt_fixture {

platform::Decimal dec(const char* text);
QVariant decValue(const char* text);

class ReceiptData {
public:
    static constexpr qint64 kCompany = 1;
    static constexpr qint64 kOtherCompany = 2;

    explicit ReceiptData(platform::Database& db)
        : m_db(db)
    {
    }

    platform::Database& db() { return m_db; }
    static purchasing::ReceiptAuthor author(qint64 company = kCompany);

    qint64 supplier(const QString& name = QStringLiteral("FORNECEDOR LTDA"), const QString& cnpj = QString());
    qint64 product(const QString& code = QStringLiteral("P-1"), qint64 idNcm = 0, qint64 idUnidade = 0);
    qint64 warehouse(const QString& name = QStringLiteral("Principal"));
    qint64 cfop(const QString& code, bool geraReceita);
    qint64 paymentTerms(int parcelas, const char* taxa = "0", int fator = 30, int incremental = 30);
    void setStock(qint64 deposito, qint64 productId, const char* quantidade);
    platform::Decimal stock(qint64 deposito, qint64 productId);
    bool hasBalanceRow(qint64 deposito, qint64 productId);
    // "before->after #invoice/number" of the pair's movement rows, in key order.
    QStringList movements(qint64 deposito, qint64 productId);
    qint64 count(const QString& table, const QString& where = {}, const QVariantList& params = {});

    qint64 order(qint64 company = kCompany, bool excluido = false);
    qint64 orderLine(qint64 orderId, int numItem, qint64 productId, const char* quantidade, const char* subTotal,
        bool recebido = false, bool excluido = false);
    bool received(qint64 orderLine);
    // The order lines as the import's questions listed them: an open line of the company as
    // its order lists it, any other by its key alone (nothing to list, so nothing taken).
    std::vector<purchasing::OpenOrderLine> asListed(const std::vector<qint64>& orderLines, qint64 company = kCompany);

    // A stored invoice of the supplier through the header save.
    qint64 invoice(qint64 supplierId, const QString& numero = QStringLiteral("512"), qint64 company = kCompany,
        const QString& emissao = QStringLiteral("10/01/2024"));
    static purchasing::ReceiptHeaderInput headerInput(qint64 supplierId, const QString& numero,
        const QString& emissao = QStringLiteral("10/01/2024"));
    // A line through the line save.
    qint64 line(qint64 invoiceId, qint64 productId, const QString& quantidade, qint64 deposito, qint64 lineId = 0,
        const QString& valorUnitario = QStringLiteral("10"), qint64 idCfop = 0);
    std::optional<platform::Row> header(qint64 invoiceId);

private:
    platform::Database& m_db;
};

struct FullSchemaDatabase {
    testing_support::TestDatabase m_database;
    FullSchemaDatabase();
};

// A test on a throwaway database with the whole schema.
class ReceiptTest : public ::testing::Test, protected FullSchemaDatabase, public ReceiptData {
protected:
    ReceiptTest()
        : ReceiptData(m_database.db())
    {
    }

    testing_support::TestDatabase& database() { return m_database; }
};

} // namespace receipt_fixture
