/*
 * Turns quotations into sales orders and checks what is written, what is reported and what is
 * refused. A line is carried when it is live, approved and tied to a registered item; an approved
 * free-text line is handed back by its description instead. The caller passes the order number it
 * read from the quotation, and a mismatch with the stored one stops the export. Order, items, line
 * flags and header status are written together, so a failure midway leaves none of them.
 */
#include "QuotationFixture.h"

#include "platform/data/DatabaseError.h"
#include "sales/QuotationMigration.h"

using namespace Qt::StringLiterals;
using sales::MigrationOutcome;

namespace {

class QuotationMigrationTest : public QuotationFixture {
protected:
    // The lido argument is the N_Pedido_Venda the caller last read, 0 for a quotation not yet
    // exported. The fixed base date keeps the expected delivery dates independent of the day the
    // tests run.
    sales::MigrationResult migrate(qint64 orcamento, qint64 lido = 0, const QDate& base = QDate(2024, 6, 3))
    {
        return sales::MIGRAR_ORCAMENTO_PARA_PEDIDO_VENDA(db(), m_stamp, m_empresa, orcamento, lido, base);
    }

    // L1 and L2 carried, L3 free text, L4 declined, L5 deleted.
    qint64 exportable()
    {
        const qint64 q = quotation(m_empresa);
        // The values are stored as given, not priced here: 276 is 3 times 90 plus 6 of charges,
        // and the order must take that subtotal as it stands.
        m_l1 = line(
            q, { .idItem = m_item1, .quantidade = "3", .unitario = "90", .subTotal = "276", .frete = "5", .prazo = 2, .diasUteis = true });
        // The status is in capitals on purpose: the approval check must ignore case, or this line
        // would be left out.
        m_l2 = line(q, { .idItem = m_item2, .status = u"APROVADO"_s, .quantidade = "4", .unitario = "8.75", .subTotal = "40", .prazo = 5 });
        m_l3 = line(q, { .descricao = u"Peça especial"_s });
        m_l4 = line(q, { .idItem = m_item1, .status = u"Declinado"_s });
        m_l5 = line(q, { .idItem = m_item2, .excluido = true });
        return q;
    }

    // The row is dereferenced unchecked, so the id must be an existing line; a line flagged as
    // deleted still has its row.
    bool carried(qint64 line) { return row(u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s, line)->flag(u"Pedido_Gerado"_s); }
    qint64 orders() { return count(u"SELECT COUNT(*) FROM PEDIDO_VENDA"_s); }
    qint64 orderItems() { return count(u"SELECT COUNT(*) FROM PEDIDO_VENDA_ITENS"_s); }

    qint64 m_l1 = 0, m_l2 = 0, m_l3 = 0, m_l4 = 0, m_l5 = 0;
};

TEST_F(QuotationMigrationTest, ApprovedRegisteredLinesBecomeOneOrderAndTheQuotationIsMarked)
{
    const qint64 q = exportable();
    ASSERT_TRUE(sales::VERIFICAR_ITENS_APROVADOS_ORCAMENTO_COM_IDITEM(db(), m_empresa, q));
    const auto result = migrate(q);
    ASSERT_EQ(result.outcome, MigrationOutcome::Migrated);
    // Just the free-text line is reported. The declined and the deleted lines are left out
    // silently, since neither was meant to be ordered.
    EXPECT_EQ(result.linhasNaoCadastradas, QStringList { u"Peça especial"_s });
    EXPECT_EQ(orders(), 1);

    const auto order = row(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s, result.idPedidoVenda);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->int64(u"ID_EMPRESA"_s), m_empresa);
    EXPECT_EQ(order->int64(u"ID_ENTIDADE"_s), m_customer);
    EXPECT_EQ(order->date(u"Data_Pedido"_s), m_stamp.date);
    EXPECT_EQ(order->text(u"Tipo_Frete"_s), u"CIF - por conta do Fornecedor"_s);
    // 276 + 40 = 316, the two carried lines. Nothing is invoiced yet, so the balance equals the
    // total.
    EXPECT_EQ(order->decimal(u"Valor_Total_Pedido"_s), dec("316"));
    EXPECT_EQ(order->decimal(u"Valor_Total_Faturado"_s), dec("0"));
    EXPECT_EQ(order->decimal(u"Valor_Total_Saldo"_s), dec("316"));

    auto items = db().select(u"SELECT * FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA = ? ORDER BY NUM_ITEM"_s, { result.idPedidoVenda });
    const struct {
        qint64 item;
        QDate prazo;
        const char* subTotal;
    } expected[] = { { m_item1, QDate(2024, 6, 6), "276" }, { m_item2, QDate(2024, 6, 8), "40" } };
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(items.next());
        // Order items are numbered from 1 without gaps, whatever lines of the quotation were left
        // out.
        EXPECT_EQ(items.int64(u"NUM_ITEM"_s), i + 1);
        EXPECT_EQ(items.int64(u"ID_ITEM"_s), expected[i].item);
        EXPECT_EQ(items.date(u"Prazo_Entrega"_s), expected[i].prazo);
        EXPECT_EQ(items.decimal(u"Valor_SubTotal"_s), dec(expected[i].subTotal));
        EXPECT_EQ(items.decimal(u"Quantidade_Entregue"_s), dec("0"));
        EXPECT_TRUE(items.flag(u"Destinada_Producao"_s));
        EXPECT_EQ(items.int64(u"ID_RASTREIO"_s), 7);
        EXPECT_FALSE(items.flag(u"EXCLUIDO"_s));
    }
    EXPECT_FALSE(items.next());

    const auto header = row(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s, q);
    EXPECT_EQ(header->text(u"Status"_s), u"Pedido Gerado"_s);
    // The order id stored here is what a later export has to present as already read.
    EXPECT_EQ(header->int64(u"N_Pedido_Venda"_s), result.idPedidoVenda);
    EXPECT_TRUE(carried(m_l1));
    EXPECT_TRUE(carried(m_l2));
    EXPECT_FALSE(carried(m_l3));
    EXPECT_FALSE(carried(m_l4));
    EXPECT_FALSE(carried(m_l5));
}

TEST_F(QuotationMigrationTest, ASecondExportMakesASecondOrderAndAStaleOneIsRefused)
{
    const qint64 q = exportable();
    const auto first = migrate(q);
    ASSERT_EQ(first.outcome, MigrationOutcome::Migrated);

    // Another workstation that read the quotation before the first export finished.
    auto other = m_database.openAnother();
    const auto stale = sales::MIGRAR_ORCAMENTO_PARA_PEDIDO_VENDA(*other, m_stamp, m_empresa, q, 0, QDate(2024, 6, 3));
    EXPECT_EQ(stale.outcome, MigrationOutcome::ExportedMeanwhile);
    EXPECT_EQ(orders(), 1);
    EXPECT_EQ(orderItems(), 2);

    // Presenting the current order number makes a repeat export deliberate. Both lines go again
    // although they are already flagged as carried, and the quotation then points to the newer
    // order.
    const auto second = migrate(q, first.idPedidoVenda);
    ASSERT_EQ(second.outcome, MigrationOutcome::Migrated);
    EXPECT_NE(second.idPedidoVenda, first.idPedidoVenda);
    EXPECT_EQ(row(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s, q)->int64(u"N_Pedido_Venda"_s), second.idPedidoVenda);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA = ?"_s, { second.idPedidoVenda }), 2);
}

TEST_F(QuotationMigrationTest, DeliveryDatesCountCalendarOrWorkingDaysFromTheBase)
{
    // Calendar terms are plain addition and may land on a weekend: 10 June 2024 plus 5 is Saturday
    // the 15th. A term of 0 gives the base date itself.
    const struct {
        QDate base;
        qint64 days;
        bool working;
        QDate expected;
    } cases[] = {
        { QDate(2024, 6, 10), 5, false, QDate(2024, 6, 15) },
        { QDate(2024, 6, 10), 0, false, QDate(2024, 6, 10) },
        { QDate(2024, 6, 3), 2, true, QDate(2024, 6, 6) },
        { QDate(2024, 6, 3), 5, false, QDate(2024, 6, 8) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(sales::deliveryDate(c.base, c.days, c.working), c.expected) << qPrintable(c.base.toString()) << " + " << c.days;
}

TEST_F(QuotationMigrationTest, NothingApprovedAndRegisteredWritesNothing)
{
    // Each line misses at least one condition: no registered item, still open, declined, or
    // deleted. Together they show that no single condition is enough.
    const qint64 q = quotation(m_empresa);
    line(q, { .descricao = u"Peça especial"_s });
    line(q, { .idItem = m_item1, .status = u"Em Aberto"_s });
    line(q, { .idItem = m_item2, .status = u"Declinado"_s });
    line(q, { .idItem = m_item2, .excluido = true });
    EXPECT_FALSE(sales::VERIFICAR_ITENS_APROVADOS_ORCAMENTO_COM_IDITEM(db(), m_empresa, q));
    EXPECT_EQ(migrate(q).outcome, MigrationOutcome::NothingApproved);
    EXPECT_EQ(orders(), 0);
    EXPECT_EQ(row(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s, q)->text(u"Status"_s), u"Em Aberto"_s);
    EXPECT_EQ(
        sales::nothingApprovedMessage(), u"Um ou mais Item(s) não está(ão) APROVADO(s) e/ou não está(ão) cadastrado(s) no Sistema."_s);
}

TEST_F(QuotationMigrationTest, AnotherCompanysQuotationIsNotExported)
{
    const qint64 q = quotation(m_other);
    line(q, { .idItem = m_item1 });
    // The line itself would qualify, so the company alone makes the check false. The export
    // answers NotFound rather than NothingApproved, because the quotation is not visible to
    // m_empresa at all.
    EXPECT_FALSE(sales::VERIFICAR_ITENS_APROVADOS_ORCAMENTO_COM_IDITEM(db(), m_empresa, q));
    EXPECT_EQ(migrate(q).outcome, MigrationOutcome::NotFound);
    EXPECT_EQ(orders(), 0);
}

TEST_F(QuotationMigrationTest, AFailureAtTheSecondItemLeavesNoOrderAndTheQuotationUnchanged)
{
    const qint64 q = exportable();
    // Failing on item number 2 rather than 1 lets the order and its first item be inserted
    // beforehand, so the empty tables below show a rollback and not just an early stop.
    testing_support::failWritesOf(db(), u"PEDIDO_VENDA_ITENS"_s, u"INSERT"_s, u"NEW.NUM_ITEM = 2"_s);
    EXPECT_THROW((void)migrate(q), platform::DatabaseError);
    EXPECT_EQ(orders(), 0);
    EXPECT_EQ(orderItems(), 0);
    const auto header = row(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s, q);
    EXPECT_EQ(header->text(u"Status"_s), u"Em Aberto"_s);
    // The order number is still 0, so a caller that read 0 can simply try the export again.
    EXPECT_EQ(header->int64(u"N_Pedido_Venda"_s), 0);
    EXPECT_FALSE(carried(m_l1));
}

TEST_F(QuotationMigrationTest, HostileFreeTextComesBackUnchangedInItsMessage)
{
    const QString hostile = u"D'Ávila'; DROP TABLE ORCAMENTO; --"_s;
    const qint64 q = quotation(m_empresa);
    // One registered line is needed for the export to go through; with the free-text line alone
    // the outcome would be NothingApproved.
    line(q, { .idItem = m_item1 });
    line(q, { .descricao = hostile });
    const auto result = migrate(q);
    ASSERT_EQ(result.outcome, MigrationOutcome::Migrated);
    ASSERT_EQ(result.linhasNaoCadastradas.size(), 1);
    // The description holds quotes and SQL text, so it must travel as data from the stored line to
    // the message, character for character. The table check confirms that none of it was executed.
    EXPECT_EQ(sales::lineNotRegisteredMessage(result.linhasNaoCadastradas.first()),
        u"O Item: "_s + hostile + u" - Não esta cadastro no Sistema, por isso não foi adicionado ao Pedido de Venda"_s);
    EXPECT_TRUE(db().tableExists(u"ORCAMENTO"_s));
}

} // namespace
