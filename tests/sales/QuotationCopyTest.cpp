/*
 * Checks the duplication of a quotation: which header and line values travel to the copy, which
 * are reset, and which sources are refused. The tests build a source with the helpers of
 * QuotationFixture, run DUPLICAR_ORCAMENTO through copyOf and read the tables back. The main case
 * first migrates the source to a sales order, so that there are an order number and line states
 * for the copy to drop. The others cover an empty choice, foreign and deleted sources, and a
 * failure halfway through.
 */
#include "QuotationFixture.h"

#include "common/DocumentGuard.h"
#include "platform/data/DatabaseError.h"
#include "sales/QuotationCopy.h"
#include "sales/QuotationMigration.h"

using namespace Qt::StringLiterals;

namespace {

class QuotationCopyTest : public QuotationFixture {
protected:
    qint64 copyOf(qint64 q) { return sales::DUPLICAR_ORCAMENTO(db(), m_stamp, m_empresa, q); }
    // Counts deleted quotations of both companies too, so a stray copy shows up wherever it lands.
    qint64 quotations() { return count(u"SELECT COUNT(*) FROM ORCAMENTO"_s); }
};

TEST_F(QuotationCopyTest, AMigratedQuotationIsCopiedOpenWithItsLiveLinesInOrder)
{
    const QString hostile = u"D'Ávila'; DROP TABLE ORCAMENTO; --"_s;
    const QString longNote(10000, u'x');
    const qint64 q = quotation(m_empresa);
    // Sets header fields the fixture leaves out. The two delivery defaults get values other than
    // zero and false, because the copy is expected to reset them.
    db().update(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s, q,
        { { u"OBS"_s, longNote }, { u"ID_ENTIDADE_REP"_s, 12 }, { u"Desconto_Geral"_s, decv("7.5") }, { u"Prazo_Entrega_Padrao"_s, 9 },
            { u"PrazoDiasUteis_Padrao"_s, true } });
    const qint64 l1 = line(q, { .idItem = m_item1, .quantidade = "3", .unitario = "90", .subTotal = "276", .frete = "5", .prazo = 2 });
    // A deleted line between two live ones: the copy must hold two lines, with the free-text line
    // directly after the first.
    line(q, { .idItem = m_item2, .excluido = true });
    const qint64 l3 = line(q, { .descricao = hostile, .status = u"Declinado"_s });
    db().update(u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s, l1,
        { { u"Comissao_Percnt"_s, decv("2.5") }, { u"ESTRUTURA_PERSONALIZADA"_s, true }, { u"VALOR_TT_ESTRUTURA"_s, decv("12") } });
    db().insert(u"ORCAMENTO_ITENS_ESTRUTURA"_s, u"ID_ORCAMENTO_ITEM_ESTRUTURA"_s,
        { { u"ID_ORCAMENTO_ITEM"_s, l1 }, { u"ID_ORCAMENTO"_s, q }, { u"ID_ITEM"_s, m_item2 } });
    // Has to run before the copy, as the point is that a source already turned into an order still
    // gives an open quotation.
    ASSERT_EQ(sales::MIGRAR_ORCAMENTO_PARA_PEDIDO_VENDA(db(), m_stamp, m_empresa, q, 0, QDate(2024, 6, 3)).outcome,
        sales::MigrationOutcome::Migrated);

    const qint64 copy = copyOf(q);
    ASSERT_GT(copy, q);
    const auto header = row(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s, copy);
    EXPECT_EQ(header->text(u"Status"_s), u"Em Aberto"_s);
    // The order number belongs to the source alone; the copy starts without one and can be
    // migrated on its own.
    EXPECT_EQ(header->int64(u"N_Pedido_Venda"_s), 0);
    EXPECT_EQ(header->int64(u"ID_EMPRESA"_s), m_empresa);
    EXPECT_EQ(header->int64(u"ID_ENTIDADE"_s), m_customer);
    EXPECT_EQ(header->int64(u"ID_ENTIDADE_REP"_s), 12);
    EXPECT_EQ(header->text(u"OBS"_s), longNote);
    EXPECT_EQ(header->decimal(u"Desconto_Geral"_s), dec("7.5"));
    // The stored total is taken over, not summed again: the subtotals of the live lines would give
    // only 276 + 1 = 277.
    EXPECT_EQ(header->decimal(u"Valor_Total"_s), dec("316"));
    EXPECT_EQ(header->decimal(u"Prazo_Entrega_Padrao"_s), dec("0"));
    EXPECT_FALSE(header->flag(u"PrazoDiasUteis_Padrao"_s));
    // The creating user stays that of the source, while the creation date and the last change come
    // from the stamp: 01/06, not the 03/06 of the source.
    EXPECT_EQ(header->text(u"USUARIO_CADASTRO"_s), u"ana"_s);
    EXPECT_EQ(header->text(u"USUARIO_ULT_ALT"_s), u"bruno"_s);
    EXPECT_EQ(header->date(u"DATA_CADASTRO"_s), m_stamp.date);
    EXPECT_FALSE(header->flag(u"EXCLUIDO"_s));

    auto lines = db().select(u"SELECT * FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO = ? ORDER BY ID_ORCAMENTO_ITEM"_s, { copy });
    ASSERT_TRUE(lines.next());
    EXPECT_EQ(lines.int64(u"ID_ITEM"_s), m_item1);
    EXPECT_EQ(lines.text(u"Status"_s), u"Em Aberto"_s);
    EXPECT_FALSE(lines.flag(u"Pedido_Gerado"_s));
    // The fixture writes 7 here, so zero proves a reset and not a value that was empty all along.
    EXPECT_EQ(lines.int64(u"ID_RASTREIO"_s), 0);
    EXPECT_EQ(lines.decimal(u"Valor_SubTotal"_s), dec("276"));
    EXPECT_EQ(lines.decimal(u"Comissao_Percnt"_s), dec("2.5"));
    EXPECT_TRUE(lines.flag(u"ESTRUTURA_PERSONALIZADA"_s));
    EXPECT_EQ(lines.text(u"USUARIO_CADASTRO"_s), u"bruno"_s);
    ASSERT_TRUE(lines.next());
    EXPECT_EQ(lines.text(u"DESCRI_INT_ITEM"_s), hostile);
    EXPECT_EQ(lines.text(u"Status"_s), u"Em Aberto"_s);
    EXPECT_FALSE(lines.next());
    // Structure rows are not duplicated; the one inserted above stays with the source line.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS_ESTRUTURA WHERE ID_ORCAMENTO = ?"_s, { copy }), 0);
    // Reopening applies to the copied lines only, and the declined line of the source keeps its
    // status.
    EXPECT_EQ(row(u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s, l3)->text(u"Status"_s), u"Declinado"_s);
    EXPECT_EQ(sales::duplicatedMessage(q), u"Orçamento [%1] Duplicado com Exito."_s.arg(q));
}

TEST_F(QuotationCopyTest, NothingChosenCopiesNothingAndForeignOrDeletedQuotationsAreRefused)
{
    const qint64 foreign = quotation(m_other);
    const qint64 gone = quotation(m_empresa);
    db().update(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s, gone, { { u"EXCLUIDO"_s, true } });
    // Key 0 means that no quotation is chosen; the call returns 0 without an exception and writes
    // nothing.
    EXPECT_EQ(copyOf(0), 0);
    EXPECT_THROW((void)copyOf(foreign), common::DocumentRefused);
    EXPECT_THROW((void)copyOf(gone), common::DocumentRefused);
    // The two are the refused sources themselves.
    EXPECT_EQ(quotations(), 2);
}

TEST_F(QuotationCopyTest, AFailureAfterTheHeaderLeavesNoCopy)
{
    const qint64 q = quotation(m_empresa);
    line(q, { .idItem = m_item1 });
    line(q, { .idItem = m_item2 });
    // Set after both lines exist, since the line helper inserts into the same table. The copy then
    // fails at its first line, and its header must be rolled back.
    testing_support::failWritesOf(db(), u"ORCAMENTO_ITENS"_s, u"INSERT"_s);
    EXPECT_THROW((void)copyOf(q), platform::DatabaseError);
    EXPECT_EQ(quotations(), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS"_s), 2);
}

} // namespace
