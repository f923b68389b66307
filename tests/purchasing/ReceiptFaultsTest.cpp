// The database failing in the middle of a receipt's import of purchase-order lines: the clerk
// reads the database layer's sentence, no line is copied or flagged received, and the next
// import works without a restart.
#include "FaultInjection.h"
#include "ReceiptFixture.h"

#include "platform/data/DatabaseError.h"
#include "purchasing/ReceiptOrderImport.h"

using namespace Qt::StringLiterals;
using namespace receipt_fixture;
using namespace purchasing;
using platform::DatabaseError;
using platform::DatabaseFailure;

namespace {

class DatabaseFaults : public ReceiptTest {
protected:
    qint64 importedCount() { return count(u"NOTA_FISCAL_ENTRADA_ITENS"_s, u"ID_NOTA_FISCAL_ENTRADA = ?"_s, { m_invoice }); }

    qint64 m_products[2] = { product(u"A"_s), product(u"B"_s) };
    qint64 m_invoice = invoice(supplier());
    qint64 m_cfop = cfop(u"1102"_s, true);
    qint64 m_order = order();
    std::vector<qint64> m_lines = { orderLine(m_order, 1, m_products[0], "2", "20"), orderLine(m_order, 2, m_products[1], "3", "30") };
};

TEST_F(DatabaseFaults, TheBackendEndedInTheMiddleOfAReceiptImportCopiesNothingAndTheNextImportWorks)
{
    if (testing_support::TestDatabase::engine() != platform::Engine::Postgres)
        GTEST_SKIP() << "an embedded file has no server connection to lose";
    const std::vector<OpenOrderLine> listed = asListed(m_lines);
    {
        // The first line is taken; the second is held by another workstation.
        testing_support::HeldRow held(database(), u"COMPRAS_PEDIDO_ITENS"_s, u"ID_PEDIDO_COMPRA_ITEM"_s, m_lines[1]);
        testing_support::BackendEnderOnWait ender(database(), testing_support::backendOf(db()));
        try {
            (void)IMPORTAR_ITENS_DO_PEDIDO_DE_COMPRA(db(), author(), m_invoice, m_cfop, listed);
            ADD_FAILURE() << "the import went through a lost connection";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.userText(), DatabaseError::sentence(DatabaseFailure::ConnectionLost));
        }
        ASSERT_TRUE(ender.ended());
    }
    EXPECT_EQ(importedCount(), 0);
    EXPECT_FALSE(received(m_lines[0]));
    EXPECT_FALSE(received(m_lines[1]));

    const OrderImportResult result = IMPORTAR_ITENS_DO_PEDIDO_DE_COMPRA(db(), author(), m_invoice, m_cfop, listed);
    EXPECT_EQ(result.imported, 2);
    EXPECT_EQ(importedCount(), 2);
    EXPECT_TRUE(received(m_lines[0]));
}

} // namespace
