/*
 * Checks the saving, reading, deleting and listing of quotation headers for one company against a
 * real database. Most tests store rows through the fixture or a save, act through headers(), then
 * compare the result with what is read back. An update also takes what the window had loaded,
 * which stored() reads fresh from the row just before each save.
 */
#include "QuotationFixture.h"

#include "common/DocumentGuard.h"
#include "platform/data/DatabaseError.h"
#include "sales/QuotationHeaders.h"

using namespace Qt::StringLiterals;

namespace {

class QuotationHeadersTest : public QuotationFixture {
protected:
    sales::QuotationHeaders headers() { return sales::QuotationHeaders(db(), m_empresa); }
    // What a window showing the quotation loaded of it, as stored now (of whichever company).
    common::LoadedRecord stored(qint64 id) { return sales::QuotationHeaders::loadedOf(*row(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s, id)); }

    // The defaults match an untouched form: no discount, a term of 0 and working days. Prazo and
    // OBS stay unset, which the first test relies on to see them stored as NULL.
    sales::QuotationHeader header(const char* desconto = "0", qint64 dias = 0, bool uteis = true)
    {
        sales::QuotationHeader h;
        h.fields.idEntidade = m_customer;
        h.descontoGeral = dec(desconto);
        h.prazoEntregaPadrao = dias;
        h.prazoDiasUteisPadrao = uteis;
        return h;
    }

    // Keeps the order of the query, so comparisons check the sorting as well as the filter.
    QList<qint64> listed(const sales::QuotationFilter& filter = {})
    {
        QList<qint64> ids;
        auto query = headers().lista(filter);
        while (query.next())
            ids << query.int64(u"ID_ORCAMENTO"_s);
        return ids;
    }
};

TEST_F(QuotationHeadersTest, ANewHeaderIsOpenAndEmptyBoxesAreStoredAsNone)
{
    const auto saved = headers().SALVAR_CABECALHO_ORCAMENTO(0, header("7.5"), m_stamp);
    const auto row = headers().carregar(saved.id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int64(u"ID_EMPRESA"_s), m_empresa);
    EXPECT_EQ(row->text(u"Status"_s), u"Em Aberto"_s);
    EXPECT_EQ(row->decimal(u"Desconto_Geral"_s), dec("7.5"));
    EXPECT_TRUE(row->isNull(u"Prazo"_s));
    EXPECT_TRUE(row->isNull(u"OBS"_s));
    EXPECT_EQ(row->int64(u"N_Pedido_Venda"_s), 0);
    EXPECT_EQ(row->text(u"USUARIO_CADASTRO"_s), u"bruno"_s);
    EXPECT_FALSE(row->flag(u"EXCLUIDO"_s));
}

// The cases run in order on one quotation, each compared with what the case before it saved, so
// they cannot be reordered freely. 7.50 equals the stored 7.5 and is no change, 7.6 is one; then 3
// days become 4, and finally the switch of working days alone counts as a change of term.
TEST_F(QuotationHeadersTest, AnUpdateReportsExactChangesOfDiscountAndDefaultTerm)
{
    const qint64 id = headers().SALVAR_CABECALHO_ORCAMENTO(0, header("7.5", 3, true), m_stamp).id;
    const struct {
        const char* desconto;
        qint64 dias;
        bool uteis;
        bool descontoAlterado;
        bool prazoAlterado;
    } cases[] = {
        { "7.50", 3, true, false, false },
        { "7.6", 3, true, true, false },
        { "7.6", 4, true, false, true },
        { "7.6", 4, false, false, true },
    };
    for (const auto& c : cases) {
        const auto saved = headers().SALVAR_CABECALHO_ORCAMENTO(id, header(c.desconto, c.dias, c.uteis), m_stamp, stored(id));
        EXPECT_EQ(saved.id, id);
        EXPECT_EQ(saved.descontoAlterado, c.descontoAlterado) << c.desconto;
        EXPECT_EQ(saved.prazoPadraoAlterado, c.prazoAlterado) << c.dias << c.uteis;
    }
}

TEST_F(QuotationHeadersTest, AnUpdateKeepsTheExportsMarkAndTheTotals)
{
    const qint64 id = headers().SALVAR_CABECALHO_ORCAMENTO(0, header(), m_stamp).id;
    // Puts the row in the state of a quotation already turned into an order, with its number and a
    // total.
    db().update(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s, id,
        { { u"Status"_s, u"Pedido Gerado"_s }, { u"N_Pedido_Venda"_s, 44 }, { u"Valor_Total"_s, decv("10") } });
    auto h = header();
    // The window still says "Em Aberto", as if it had been filled in earlier. The save must ignore
    // this status and leave "Pedido Gerado", the order number and the total as they are, while the
    // note is written.
    h.fields.status = u"Em Aberto"_s;
    h.fields.obs = u"D'Ávila'; DROP TABLE ORCAMENTO; --"_s;
    (void)headers().SALVAR_CABECALHO_ORCAMENTO(id, h, m_stamp, stored(id));
    const auto row = headers().carregar(id);
    EXPECT_EQ(row->text(u"Status"_s), u"Pedido Gerado"_s);
    EXPECT_EQ(row->int64(u"N_Pedido_Venda"_s), 44);
    EXPECT_EQ(row->decimal(u"Valor_Total"_s), dec("10"));
    EXPECT_EQ(row->text(u"OBS"_s), h.fields.obs);
}

// Another company's quotation and a deleted one get the same treatment: reading gives nothing and
// saving throws DocumentRefused. Deleting a foreign one returns false and leaves its row unmarked.
TEST_F(QuotationHeadersTest, AnotherCompanysOrADeletedQuotationIsNeitherReadNorWritten)
{
    const qint64 foreign = quotation(m_other);
    EXPECT_FALSE(headers().carregar(foreign));
    EXPECT_THROW((void)headers().SALVAR_CABECALHO_ORCAMENTO(foreign, header(), m_stamp, stored(foreign)), common::DocumentRefused);
    EXPECT_FALSE(headers().EXCLUIR_ORCAMENTO(foreign, m_stamp));
    EXPECT_FALSE(row(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s, foreign)->flag(u"EXCLUIDO"_s));

    const qint64 own = quotation(m_empresa);
    const qint64 kept = line(own, { .idItem = m_item1 });
    EXPECT_TRUE(headers().EXCLUIR_ORCAMENTO(own, m_stamp));
    EXPECT_FALSE(headers().carregar(own));
    // Deleting marks just the header; its lines keep EXCLUIDO false and drop out of sight with the
    // quotation.
    EXPECT_FALSE(row(u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s, kept)->flag(u"EXCLUIDO"_s));
    EXPECT_THROW((void)headers().SALVAR_CABECALHO_ORCAMENTO(own, header(), m_stamp, stored(own)), common::DocumentRefused);
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(QuotationHeadersTest, TheListCountsLiveLinesAndFiltersByCustomerAndAFullDateRange)
{
    const qint64 march = quotation(m_empresa, QDate(2024, 3, 1));
    const qint64 april = quotation(m_empresa, QDate(2024, 4, 30));
    const qint64 may = quotation(m_empresa, QDate(2024, 5, 1));
    // Dated within April but owned by the other company, so it would appear in the results if the
    // list ignored the company.
    quotation(m_other, QDate(2024, 4, 2));
    line(april, { .idItem = m_item1 });
    line(april, { .descricao = u"Livre"_s });
    // The third line of april is deleted, so its count must be 2, while march and may, which have
    // no lines, must still be listed with 0.
    line(april, { .idItem = m_item2, .excluido = true });
    const qint64 otherCustomer = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Beta"_s } });
    db().update(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s, may, { { u"ID_ENTIDADE"_s, otherCustomer } });

    auto query = headers().lista();
    QMap<qint64, qint64> lines;
    while (query.next())
        lines[query.int64(u"ID_ORCAMENTO"_s)] = query.int64(u"N_ITENS"_s);
    EXPECT_EQ(lines, (QMap<qint64, qint64> { { march, 0 }, { april, 2 }, { may, 0 } }));

    // Both ends of the range are included: 30 April is in, 1 May is out. With only a start date
    // the range is ignored and all three come back. The last case is empty because Beta's one
    // quotation, may, lies outside the dates.
    const struct {
        sales::QuotationFilter filter;
        QList<qint64> expected;
    } cases[] = {
        { {}, { may, april, march } },
        { { 0, QDate(2024, 4, 1), QDate(2024, 4, 30) }, { april } },
        { { 0, QDate(2024, 4, 1), std::nullopt }, { may, april, march } },
        { { m_customer, std::nullopt, std::nullopt }, { april, march } },
        { { otherCustomer, QDate(2024, 3, 1), QDate(2024, 4, 30) }, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(listed(c.filter), c.expected);
}

TEST_F(QuotationHeadersTest, TheLinesOfTheListPanelAreLiveAndInEntryOrder)
{
    const qint64 q = quotation(m_empresa);
    const qint64 first = line(q, { .idItem = m_item2 });
    line(q, { .idItem = m_item1, .excluido = true });
    const qint64 third = line(q, { .descricao = u"Livre"_s });
    auto query = headers().linhas(q);
    QList<qint64> ids;
    while (query.next())
        ids << query.int64(u"ID_ORCAMENTO_ITEM"_s);
    EXPECT_EQ(ids, (QList<qint64> { first, third }));
    // The lines are guarded by the company of their quotation, so the other company gets none for
    // the same id.
    EXPECT_FALSE(sales::QuotationHeaders(db(), m_other).linhas(q).next());
}

} // namespace
