/*
 * Runs quotation lines through a database: saving, deleting, totalling, the general discount and
 * the bulk changes of status and term. Saving a line prices and stores it but leaves the header
 * totals alone, while deleting one flags the row and refreshes those totals in the same step. The
 * routines take a company id, and a quotation of another company is either refused or matches no
 * rows. Injected write failures check that a change spanning several rows is undone as a whole.
 */
#include "FaultInjection.h"
#include "QuotationLineFixture.h"

#include "common/DocumentGuard.h"
#include "platform/data/DatabaseError.h"
#include "sales/QuotationLines.h"
#include "sales/QuotationTotals.h"

using platform::DatabaseError;
using platform::Decimal;
using quotation_testing::dec;
using quotation_testing::pricedLine;
using namespace Qt::StringLiterals;

namespace {

class QuotationLinesTest : public quotation_testing::QuotationLineFixture {
protected:
    sales::QuotationLines lines() { return sales::QuotationLines(db(), m_empresa); }
    // An idLinha of 0 inserts a new line. For a stored one the row is read first through m_empresa
    // and dereferenced, so the id must be a line that company can load, even when idOrcamento
    // belongs to another company.
    qint64 save(qint64 idOrcamento, const sales::QuotationLine& line, qint64 idLinha = 0)
    {
        // A stored line is saved back with what the frame loaded of it, as stored now.
        const common::LoadedRecord loaded
            = idLinha > 0 ? sales::QuotationLines::loadedOf(*lines().carregar(idLinha)) : common::LoadedRecord();
        return lines().SALVAR_ORCAMENTO_ITEM(idOrcamento, idLinha, line, m_stamp, loaded);
    }
    QString text(qint64 idLinha, const QString& column)
    {
        // A column name cannot be a bound parameter, so it is spliced into the SQL and must be a
        // literal from the test; the id is bound.
        return db().scalar(u"SELECT %1 FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO_ITEM = ?"_s.arg(column), { idLinha }).toString();
    }
    bool isNull(qint64 idLinha, const QString& column)
    {
        return db().scalar(u"SELECT %1 FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO_ITEM = ?"_s.arg(column), { idLinha }).isNull();
    }

    // The three lines of the totals example: 276,00, 89,99 and 125,94, freight 5 on the first.
    std::vector<qint64> exampleLines(qint64 idOrcamento)
    {
        // Elements of a braced list are evaluated left to right, so the lines are inserted in this
        // order and the ids can be compared with the order lista returns.
        return { save(idOrcamento, pricedLine("100", "10", "3", "5", "1")), save(idOrcamento, pricedLine("33.33", "10", "3")),
            save(idOrcamento, pricedLine("19.99", "10", "7")) };
    }
};

TEST_F(QuotationLinesTest, SaveInsertsThenUpdatesTheSameRowWithThePriceRule)
{
    const qint64 orcamento = quotation();
    sales::QuotationLine line = pricedLine("10", "12.5", "4", "5");
    line.descricao = u"D'Ávila'; DROP TABLE ORCAMENTO; --"_s;
    // Long notes must come back at full length, so a column or binding that shortens text would
    // fail the comparison below.
    line.obs = QString(10000, u'x');
    const qint64 id = save(orcamento, line);
    EXPECT_EQ(lineValue(id, u"Valor_Unitario"_s), dec("8.75"));
    EXPECT_EQ(lineValue(id, u"Valor_SubTotal"_s), dec("40.00"));
    EXPECT_EQ(text(id, u"DESCRI_INT_ITEM"_s), line.descricao);
    EXPECT_EQ(text(id, u"OBS"_s), line.obs);
    EXPECT_TRUE(isNull(id, u"COD_INT_ITEM"_s));
    EXPECT_EQ(text(id, u"USUARIO_CADASTRO"_s), u"demo"_s);

    // The typed description stays in the struct on purpose: once an item id is set, both text
    // columns must hold the fixed marker instead of the free text.
    line.idItem = item(u"P1"_s);
    line.prazoEntrega = 7;
    EXPECT_EQ(save(orcamento, line, id), id);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS"_s), 1);
    EXPECT_EQ(text(id, u"DESCRI_INT_ITEM"_s), u"BUSCA PELO ID DO ITEM"_s);
    EXPECT_EQ(text(id, u"COD_INT_ITEM"_s), u"BUSCA PELO ID DO ITEM"_s);
    EXPECT_EQ(lineValue(id, u"Prazo_Entrega"_s), dec("7"));
    // The header totals follow the frame's close, not the save.
    EXPECT_EQ(headerValue(orcamento, u"Valor_Total"_s), Decimal());
}

TEST_F(QuotationLinesTest, AnotherCompanysOrADeletedQuotationIsNeverWritten)
{
    const qint64 foreign = quotation(m_other);
    const qint64 own = quotation();
    const qint64 id = save(own, pricedLine("1", "0", "1"));
    EXPECT_THROW((void)save(foreign, pricedLine("1", "0", "1")), common::DocumentRefused);
    // The line id is valid and loads under m_empresa, so the refusal here comes from the quotation
    // it is being saved to, not from a missing line.
    EXPECT_THROW((void)save(foreign, pricedLine("1", "0", "1"), id), common::DocumentRefused);
    EXPECT_FALSE(sales::QuotationLines(db(), m_other).carregar(id));
    EXPECT_THROW((void)sales::QuotationLines(db(), m_other).EXCLUIR_ORCAMENTO_ITEM(own, id, m_stamp), common::DocumentRefused);
    EXPECT_EQ(sales::QuotationLines(db(), m_other).lista(own).next(), false);
    // One live row proves two things: the refused saves inserted nothing, and the refused delete
    // did not flag the company's own line.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS WHERE EXCLUIDO = ?"_s, { false }), 1);
}

TEST_F(QuotationLinesTest, ClosingTotalsCountTheFreightOnceAndClampBelowZero)
{
    const qint64 orcamento = quotation();
    const auto ids = exampleLines(orcamento);
    // A large line that is then deleted: were it still counted, the total would be 1491.93 and the
    // item count 4.
    const qint64 gone = save(orcamento, pricedLine("1000", "0", "1"));
    ASSERT_TRUE(lines().EXCLUIR_ORCAMENTO_ITEM(orcamento, gone, m_stamp));
    sales::CALCULA_SUBTOTAL_ORCAMENTO(db(), m_empresa, orcamento);
    // 276.00 + 89.99 + 125.94 = 491.93. The freight of 5 is already inside the 276.00, so it is
    // shown in its own header column but not added again, which would give 496.93.
    EXPECT_EQ(headerValue(orcamento, u"Valor_Total"_s), dec("491.93"));
    EXPECT_EQ(headerValue(orcamento, u"Valor_Frete"_s), dec("5"));
    EXPECT_EQ(sales::QUANTIDADE_ITENS_NO_ORCAMENTO(db(), m_empresa, orcamento), 3);
    EXPECT_EQ(sales::QUANTIDADE_ITENS_NO_ORCAMENTO(db(), m_other, orcamento), 0);

    // 150% off 10 leaves -5, times 2 is -10, plus freight 3 is -7. The header total is held at
    // zero, yet the freight column still shows 3.
    const qint64 negative = quotation();
    (void)save(negative, pricedLine("10", "150", "2", "3"));
    sales::CALCULA_SUBTOTAL_ORCAMENTO(db(), m_empresa, negative);
    EXPECT_EQ(headerValue(negative, u"Valor_Total"_s), Decimal());
    EXPECT_EQ(headerValue(negative, u"Valor_Frete"_s), dec("3"));

    std::vector<qint64> listed;
    auto rows = lines().lista(orcamento);
    while (rows.next())
        listed.push_back(rows.int64(u"ID_ORCAMENTO_ITEM"_s));
    EXPECT_EQ(listed, ids);
}

TEST_F(QuotationLinesTest, DeleteAndTotalsGoTogetherOrNotAtAll)
{
    const qint64 orcamento = quotation();
    const auto ids = exampleLines(orcamento);
    sales::CALCULA_SUBTOTAL_ORCAMENTO(db(), m_empresa, orcamento);

    // The delete flags the line and then needs an update of the header. Making that update fail
    // shows whether the flag is rolled back with it; the failure has to be lifted before the next
    // delete can succeed.
    testing_support::failWritesOf(db(), u"ORCAMENTO"_s, u"UPDATE"_s);
    EXPECT_THROW((void)lines().EXCLUIR_ORCAMENTO_ITEM(orcamento, ids[0], m_stamp), DatabaseError);
    testing_support::stopFailingWritesOf(db(), u"ORCAMENTO"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS WHERE EXCLUIDO = ?"_s, { false }), 3);
    EXPECT_EQ(headerValue(orcamento, u"Valor_Total"_s), dec("491.93"));

    EXPECT_TRUE(lines().EXCLUIR_ORCAMENTO_ITEM(orcamento, ids[0], m_stamp));
    // 491.93 less 276.00 is 215.93 without a separate totals call, and the freight drops to zero
    // because the deleted line was the one carrying it.
    EXPECT_EQ(headerValue(orcamento, u"Valor_Total"_s), dec("215.93"));
    EXPECT_EQ(headerValue(orcamento, u"Valor_Frete"_s), Decimal());
    // Deleting a line that is already gone returns false when the quotation itself is still there;
    // it does not throw.
    EXPECT_FALSE(lines().EXCLUIR_ORCAMENTO_ITEM(orcamento, ids[0], m_stamp));
}

TEST_F(QuotationLinesTest, GeneralDiscountRepricesEveryLiveLineAndTheHeaderInOneGo)
{
    const qint64 orcamento = quotation(0, "7.5");
    const auto ids = exampleLines(orcamento);
    const qint64 gone = save(orcamento, pricedLine("50", "0", "1"));
    ASSERT_TRUE(lines().EXCLUIR_ORCAMENTO_ITEM(orcamento, gone, m_stamp));

    // The failure is limited to the middle line, so updates of the other lines can go through
    // first. The first line must still show its old subtotal and discount afterwards.
    testing_support::failWritesOf(db(), u"ORCAMENTO_ITENS"_s, u"UPDATE"_s, u"NEW.ID_ORCAMENTO_ITEM = %1"_s.arg(ids[1]));
    EXPECT_THROW((void)sales::ATUALIZAR_VALORES_COM_BASE_DESCONTO(db(), m_empresa, orcamento, m_stamp), DatabaseError);
    testing_support::stopFailingWritesOf(db(), u"ORCAMENTO_ITENS"_s);
    EXPECT_EQ(lineValue(ids[0], u"Valor_SubTotal"_s), dec("276.00"));
    EXPECT_EQ(lineValue(ids[0], u"Aliq_Desconto"_s), dec("10"));

    EXPECT_EQ(sales::ATUALIZAR_VALORES_COM_BASE_DESCONTO(db(), m_empresa, orcamento, m_stamp), 3);
    // The discount replaces the line's own 10% and starts from the original price: 100 less 7.5%
    // is 92.50, times 3 is 277.50, plus charges of 6 is 283.50. Stacked on the discounted 90 it
    // would be 255.75.
    const char* totals[] = { "283.50", "92.49", "129.44" };
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(lineValue(ids[i], u"Valor_SubTotal"_s), dec(totals[i]));
        EXPECT_EQ(lineValue(ids[i], u"Aliq_Desconto"_s), dec("7.5"));
    }
    // 283.50 + 92.49 + 129.44 = 505.43, so the header was refreshed by the same call. The deleted
    // line keeps its 50 and is not among the 3 lines counted.
    EXPECT_EQ(headerValue(orcamento, u"Valor_Total"_s), dec("505.43"));
    EXPECT_EQ(lineValue(gone, u"Valor_SubTotal"_s), dec("50"));
    EXPECT_EQ(sales::ATUALIZAR_VALORES_COM_BASE_DESCONTO(db(), m_other, orcamento, m_stamp), 0);
}

TEST_F(QuotationLinesTest, GeneralDiscountIsExactWhereSinglePrecisionWasNot)
{
    // Half of 2469.13 is exactly 1234.565, which goes up to 1234.57. The nearest single-precision
    // value is about 1234.56494, which would round to 1234.56.
    const qint64 orcamento = quotation(0, "50");
    const qint64 id = save(orcamento, pricedLine("2469.13", "0", "1"));
    (void)sales::ATUALIZAR_VALORES_COM_BASE_DESCONTO(db(), m_empresa, orcamento, m_stamp);
    EXPECT_EQ(lineValue(id, u"Valor_Unitario"_s), dec("1234.565"));
    EXPECT_EQ(lineValue(id, u"Valor_SubTotal"_s), dec("1234.57"));
}

TEST_F(QuotationLinesTest, BulkStatusAndTermChangeNoMoneyNorTheHeaderStatus)
{
    const qint64 orcamento = quotation();
    const auto ids = exampleLines(orcamento);
    ASSERT_TRUE(lines().EXCLUIR_ORCAMENTO_ITEM(orcamento, ids[2], m_stamp));
    // Both routines share one signature, so a function pointer lets the same checks run on each.
    // Declining runs second and must overwrite the approval left by the first pass.
    const struct {
        int (*routine)(platform::Database&, qint64, qint64, const common::AuditStamp&);
        const char16_t* status;
    } cases[] = { { &sales::APROVAR_TODOS_ITENS_ORCAMENTO, u"Aprovado" }, { &sales::DECLINAR_TODOS_ITENS_ORCAMENTO, u"Declinado" } };
    for (const auto& c : cases) {
        EXPECT_EQ(c.routine(db(), m_other, orcamento, m_stamp), 0);
        EXPECT_EQ(c.routine(db(), m_empresa, orcamento, m_stamp), 2);
        // The count has no filter on EXCLUIDO, so a result of 2 also shows that the deleted third
        // line did not take the new status.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS WHERE Status = ?"_s, { QString::fromUtf16(c.status) }), 2);
        EXPECT_EQ(c.routine(db(), m_empresa, 0, m_stamp), 0);
    }
    // The false argument marks the 12 days as calendar days, which PrazoDiasUteis shows on the two
    // live lines; the deleted line keeps a term of zero.
    EXPECT_EQ(sales::PROPAGAR_PRAZO_ENTREGA_TODOS_OS_ITENS(db(), m_empresa, orcamento, 12, false, m_stamp), 2);
    EXPECT_EQ(lineValue(ids[0], u"Prazo_Entrega"_s), dec("12"));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS WHERE PrazoDiasUteis = ?"_s, { false }), 2);
    EXPECT_EQ(lineValue(ids[2], u"Prazo_Entrega"_s), Decimal());
    EXPECT_EQ(lineValue(ids[0], u"Valor_SubTotal"_s), dec("276.00"));
    EXPECT_EQ(db().scalar(u"SELECT Status FROM ORCAMENTO WHERE ID_ORCAMENTO = ?"_s, { orcamento }).toString(), u"Em Aberto"_s);
    EXPECT_TRUE(sales::VERIFICAR_SE_ITEM_CADASTRADO(db(), m_empresa, orcamento));
    EXPECT_FALSE(sales::VERIFICAR_SE_ITEM_CADASTRADO(db(), m_empresa, quotation()));
}

} // namespace
