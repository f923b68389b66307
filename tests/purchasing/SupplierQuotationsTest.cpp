/*
 * Checks the quotations collected for a sent requisition, from the price calculation to the
 * approval limit, the edit, the list and the item's last purchases. SetUp stores one sent
 * requisition and one user who may approve up to 270.00; offer() builds an entry and save() stores
 * it for that requisition with that user. Two flags drive a quotation: Gerar_Pedido marks it fit
 * to buy and is subject to the limit, Pedido_Gerado puts it in an order and closes it to listing
 * and editing. Refusals are thrown as RequisitionRefusal, and refusalOf() turns them into text to
 * compare.
 */
#include "PurchasingFixture.h"

#include "purchasing/LastPurchases.h"
#include "purchasing/PurchasingRefusal.h"
#include "purchasing/Requisitions.h"
#include "purchasing/SupplierQuotations.h"

using namespace Qt::StringLiterals;
using platform::Decimal;
using purchasing::QuotationApprover;
using purchasing::RequisitionRefusal;

namespace {

class SupplierQuotationsTest : public PurchasingFixture {
protected:
    void SetUp() override
    {
        // The base goes first, as the rows added below rely on the fixture's database, item and
        // company.
        PurchasingFixture::SetUp();
        m_requisicao = sentRequisition();
        // The limit matches offer()'s default quantity of 3: a price of 90 gives exactly 270.00,
        // and 90.01 gives 270.03, just above it.
        m_user = db().insert(u"USUARIOS"_s, u"ID_USUARIO"_s,
            { { u"Usuario"_s, u"compras"_s }, { u"Aprovar_Cotacao"_s, true }, { u"Valor_Aprovado"_s, QVariant::fromValue(dec("270.00")) } });
    }
    // Saves and sends in one go. The send uses the same company as the save, otherwise it would
    // pass over the row and leave it pending.
    qint64 sentRequisition(qint64 empresa = 0)
    {
        purchasing::RequisitionEntry entry;
        entry.ID_ITEM = m_item;
        entry.QUANTIDADE = dec("3");
        entry.PRAZO_REQUISICAO = QDate(2026, 3, 1);
        const qint64 company = empresa ? empresa : m_empresa;
        const qint64 id = purchasing::SALVAR_REQUISICAO(db(), m_stamp, company, 0, entry, {});
        (void)purchasing::APROVAR_REQUISICAO(db(), m_stamp, company, { id });
        return id;
    }
    // The discount is a percentage, not an amount. With fit set, the save itself asks for approval
    // and so checks permission and limit.
    purchasing::QuotationEntry offer(const char* price, const char* discount = "0", const char* quantity = "3", bool fit = false)
    {
        purchasing::QuotationEntry entry;
        entry.ID_ENTIDADE = m_supplier12;
        entry.ID_MOEDA = 1;
        entry.Quantidade = dec(quantity);
        entry.Valor_Original = dec(price);
        entry.Valor_Desconto = dec(discount);
        entry.Prazo_Entrega = QDate(2026, 3, 10);
        entry.Gerar_Pedido = fit;
        return entry;
    }
    // Key 0 stores a new quotation; any other key edits that one with a record loaded just before,
    // so the save is not working from old data.
    qint64 save(const purchasing::QuotationEntry& entry, qint64 idCotacao = 0)
    {
        return purchasing::SALVAR_COTACAO(db(), m_stamp, m_empresa, m_requisicao, idCotacao, entry, approver(), loaded(idCotacao));
    }
    // What the entry loaded of a stored quotation; nothing for a new one.
    common::LoadedRecord loaded(qint64 idCotacao)
    {
        // A key that cannot be loaded gives an empty record instead of failing here, which leaves
        // the refusal to the save.
        const auto stored = idCotacao > 0 ? purchasing::CARREGAR_COTACAO_EDITANDO(db(), m_empresa, idCotacao) : std::nullopt;
        return stored ? stored->loaded : common::LoadedRecord();
    }
    // The flag is the permission to authorise; the user key leads to the limit stored in USUARIOS.
    QuotationApprover approver() const { return { true, m_user }; }
    // An empty text means that the action went through. Other exceptions are not caught and fail
    // the test.
    QString refusalOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const RequisitionRefusal& refusal) {
            return refusal.message();
        }
        return {};
    }
    // Reads by key alone, without regard to company or deletion, so the stored row can be checked
    // even when the purchasing functions would hide it.
    std::optional<platform::Row> quotation(qint64 id) { return db().selectOne(u"SELECT * FROM COMPRAS_COTACAO WHERE ID_COTACAO = ?"_s, { id }); }

    // Unlike sentRequisition(), the row stays pending; it serves to show what a deletion leaves
    // alone.
    qint64 requisitionPending()
    {
        purchasing::RequisitionEntry entry;
        entry.ID_ITEM = m_item;
        entry.PRAZO_REQUISICAO = QDate(2026, 3, 1);
        return purchasing::SALVAR_REQUISICAO(db(), m_stamp, m_empresa, 0, entry, {});
    }

    qint64 m_requisicao = 0;
    qint64 m_user = 0;
};

TEST(QuotationAmounts, UnitPriceAndSubtotalAreExactToTheCent)
{
    struct Case {
        const char *original, *discount, *quantity, *unit, *subtotal;
    };
    // This test runs without the fixture. Each literal must parse, as the result is dereferenced
    // unchecked.
    const auto dec = [](const char* text) { return *Decimal::fromSql(QString::fromLatin1(text)); };
    // The unit price is rounded before it is multiplied: 10 less 33.333 % is 6.67, and three of
    // them make 20.01, not 20.00. A negative quantity keeps the unit price but gives a subtotal of
    // zero.
    for (const Case& c : { Case { "100", "10", "3", "90.00", "270.00" }, Case { "10", "33.333", "3", "6.67", "20.01" },
             Case { "50", "0", "2", "50.00", "100.00" }, Case { "0.1", "0", "3", "0.10", "0.30" }, Case { "10", "0", "-1", "10.00", "0.00" },
             Case { "0", "0", "3", "0.00", "0.00" } }) {
        const auto amounts = purchasing::CALCULA_VALOR_SUBTOTAL(dec(c.original), dec(c.discount), dec(c.quantity));
        EXPECT_EQ(amounts.Valor_Unitario, dec(c.unit)) << c.original << " " << c.discount;
        EXPECT_EQ(amounts.SubTotal, dec(c.subtotal)) << c.original << " " << c.discount;
    }
}

TEST_F(SupplierQuotationsTest, ASaveStoresTheDerivedPricesAndNulls)
{
    // 100 less 10 % is 90, times 3 is 270. The freight of 15 is kept in its own column and does
    // not enter the subtotal.
    auto entry = offer("100", "10");
    entry.Valor_Frete = dec("15");
    const qint64 id = save(entry);
    const auto row = quotation(id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->decimal(u"Valor_Unitario"_s), dec("90"));
    EXPECT_EQ(row->decimal(u"SubTotal"_s), dec("270"));
    EXPECT_EQ(row->decimal(u"Valor_Frete"_s), dec("15"));
    EXPECT_EQ(row->int64(u"ID_ITEM"_s), m_item);
    EXPECT_EQ(row->int64(u"ID_REQUISICAO"_s), m_requisicao);
    EXPECT_EQ(row->int64(u"ID_EMPRESA"_s), m_empresa);
    // What the entry left unset is stored as null, not as empty text.
    EXPECT_TRUE(row->isNull(u"Contato"_s));
    EXPECT_TRUE(row->isNull(u"Data_Cambio"_s));
    EXPECT_TRUE(row->isNull(u"OBS"_s));
    EXPECT_FALSE(row->flag(u"Gerar_Pedido"_s));
    EXPECT_FALSE(row->flag(u"Pedido_Gerado"_s));

    // An edit updates the same row and keeps its origin.
    entry.OBS = u"D'Ávila'; DROP TABLE COMPRAS_PEDIDO; --"_s;
    entry.Contato = QString(10000, u'c');
    // A different user edits, so the registration user checked below would change if the save
    // overwrote it.
    const common::AuditStamp later { QDate(2026, 2, 16), QTime(9, 0), u"ana"_s };
    EXPECT_EQ(purchasing::SALVAR_COTACAO(db(), later, m_empresa, m_requisicao, id, entry, approver(), loaded(id)), id);
    // From here on the name means this local record and hides the fixture's loaded(), so the save
    // above has to come first.
    const auto loaded = purchasing::CARREGAR_COTACAO_EDITANDO(db(), m_empresa, id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->entry.OBS, entry.OBS);
    EXPECT_EQ(loaded->entry.Contato, entry.Contato);
    EXPECT_EQ(loaded->RazaoSocial, u"Fornecedor D'Ávila"_s);
    EXPECT_EQ(quotation(id)->text(u"USUARIO_CADASTRO"_s), u"demo"_s);
    // Still one row: the edit did not insert a second.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM COMPRAS_COTACAO"_s), 1);
    EXPECT_FALSE(purchasing::CARREGAR_COTACAO_EDITANDO(db(), m_other, id));
}

TEST_F(SupplierQuotationsTest, ASaveIsRefusedWithItsMessageAndWritesNothing)
{
    struct Case {
        purchasing::QuotationEntry entry;
        QuotationApprover approver;
        QString message;
    };
    auto noSupplier = offer("10");
    noSupplier.ID_ENTIDADE = 0;
    auto noDate = offer("10");
    noDate.Prazo_Entrega = {};
    // The third case costs 300.00, above the limit as well, yet the message is about permission,
    // so that is checked first. The fourth is 3 at 90.01, or 270.03, three cents over.
    const std::vector<Case> cases {
        { noSupplier, approver(), u"Adicione um Fornecedor válido."_s },
        { noDate, approver(), u"Adicione uma data válida para o Prazo de Entrega."_s },
        { offer("100", "0", "3", true), { false, m_user }, u"Usuário sem permissão para Autorizar Cotação."_s },
        { offer("90.01", "0", "3", true), approver(), u"Valor excede o máximo permitido para o Usuário."_s },
        // A login without a users row has no limit.
        { offer("1", "0", "1", true), { true, 0 }, u"Valor excede o máximo permitido para o Usuário."_s },
    };
    for (const Case& c : cases) {
        // Calls the function directly, because save() would always use the fixture's approver.
        EXPECT_EQ(refusalOf([&] { (void)purchasing::SALVAR_COTACAO(db(), m_stamp, m_empresa, m_requisicao, 0, c.entry, c.approver, {}); }),
            c.message);
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM COMPRAS_COTACAO"_s), 0);

    // Exactly the limit passes; the subtotal comes from price and quantity, never typed.
    const qint64 fit = save(offer("90", "0", "3", true));
    // The limit itself is allowed: 3 at 90 is 270.00.
    EXPECT_TRUE(quotation(fit)->flag(u"Gerar_Pedido"_s));
    EXPECT_TRUE(purchasing::CHECAR_REQ_COM_COTACAO_APTA(db(), m_requisicao));

    // Another company's requisition takes no quotation.
    const qint64 foreign = sentRequisition(m_other);
    // Only the fact of a refusal matters here, so its wording is not compared.
    EXPECT_FALSE(refusalOf([&] { (void)purchasing::SALVAR_COTACAO(db(), m_stamp, m_empresa, foreign, 0, offer("1"), approver(), {}); }).isEmpty());
}

TEST_F(SupplierQuotationsTest, TheListIsNewestFirstWithoutQuotationsInAnOrder)
{
    const qint64 first = save(offer("10"));
    const qint64 second = save(offer("11"));
    // Saved last, it would head the list if the order flag did not take it out.
    const qint64 ordered = save(offer("12"));
    // The flag is set in the table, since no order is generated in these tests.
    db().execute(u"UPDATE COMPRAS_COTACAO SET Pedido_Gerado = ? WHERE ID_COTACAO = ?"_s, { true, ordered });
    std::vector<qint64> ids;
    for (const auto& r : purchasing::CARREGA_LISTVIEW_COTACOES(db(), m_empresa, m_requisicao))
        ids.push_back(r.ID_COTACAO);
    EXPECT_EQ(ids, (std::vector<qint64> { second, first }));
    // A quotation in an order is not edited.
    EXPECT_EQ(refusalOf([&] { (void)save(offer("13"), ordered); }), u"Cotação não encontrada ou já com Pedido Gerado."_s);
    // The refused edit left the old price in place.
    EXPECT_EQ(quotation(ordered)->decimal(u"Valor_Original"_s), dec("12"));
}

TEST_F(SupplierQuotationsTest, MarkingFitToBuyHoldsTheStoredSubtotalAgainstTheLimitExactly)
{
    const qint64 within = save(offer("90"));
    // Saving 270.03 is accepted because the quotation is not marked fit; the limit counts only
    // when it is to be bought.
    const qint64 above = save(offer("90.01"));
    // Two quotations exist, but none is marked yet, so the requisition has no fit one.
    EXPECT_FALSE(purchasing::CHECAR_REQ_COM_COTACAO_APTA(db(), m_requisicao));
    EXPECT_EQ(refusalOf([&] { purchasing::SALVAR_COTACAO_PARA_COMPRAR(db(), m_stamp, m_empresa, within, { false, m_user }); }),
        u"Usuário sem permissão para Autorizar Cotação."_s);
    EXPECT_EQ(refusalOf([&] { purchasing::SALVAR_COTACAO_PARA_COMPRAR(db(), m_stamp, m_empresa, above, approver()); }),
        u"Valor excede o máximo permitido para o Usuário."_s);
    // The marking takes no amount from the caller: it holds the stored 270.00 against the limit.
    purchasing::SALVAR_COTACAO_PARA_COMPRAR(db(), m_stamp, m_empresa, within, approver());
    EXPECT_TRUE(quotation(within)->flag(u"Gerar_Pedido"_s));
    EXPECT_FALSE(quotation(above)->flag(u"Gerar_Pedido"_s));
    EXPECT_TRUE(purchasing::CHECAR_REQ_COM_COTACAO_APTA(db(), m_requisicao));

    // A million and one cent against a limit of a million is refused.
    db().execute(u"UPDATE USUARIOS SET Valor_Aprovado = ? WHERE ID_USUARIO = ?"_s, { QVariant::fromValue(dec("1000000.00")), m_user });
    // One cent over on a seven-digit amount, which a comparison in single precision would lose.
    const qint64 big = save(offer("1000000.01", "0", "1"));
    EXPECT_EQ(refusalOf([&] { purchasing::SALVAR_COTACAO_PARA_COMPRAR(db(), m_stamp, m_empresa, big, approver()); }),
        u"Valor excede o máximo permitido para o Usuário."_s);
    // The limit is now high enough for this quotation, so the refusal comes from the other
    // company.
    EXPECT_FALSE(refusalOf([&] { purchasing::SALVAR_COTACAO_PARA_COMPRAR(db(), m_stamp, m_other, within, approver()); }).isEmpty());
}

TEST_F(SupplierQuotationsTest, DeletingRequisitionsUnderQuotationLeavesTheirQuotations)
{
    const qint64 quoted = save(offer("10"));
    const qint64 second = sentRequisition();
    const qint64 pending = requisitionPending();
    // Despite its name the function deletes requisitions. Of the three keys only the two sent ones
    // are marked; the pending one is passed over and not counted.
    EXPECT_EQ(purchasing::EXCLUIR_COTACOES(db(), m_stamp, m_empresa, { m_requisicao, second, pending }), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM COMPRAS_REQUISICAO WHERE EXCLUIDO = ?"_s, { true }), 2);
    // The quotation outlives its requisition; deletion does not pass down to it.
    EXPECT_FALSE(quotation(quoted)->flag(u"EXCLUIDO"_s));
    // The leading 0 keeps the text from being empty when there are no keys, and the keys stay in
    // the order given.
    EXPECT_EQ(purchasing::requisitionIdText({ 12, 7 }), u"0,12,7"_s);
    EXPECT_EQ(purchasing::requisitionIdText({}), u"0"_s);
}

TEST_F(SupplierQuotationsTest, LastPurchasesAreTheFiveNewestLiveLinesOfTheCompany)
{
    // Company, date and deletion are set on the order, so each can be varied apart from its line.
    const auto order = [&](const QDate& date, qint64 empresa, bool deleted) {
        return db().insert(u"COMPRAS_PEDIDO"_s, u"ID_PEDIDO_COMPRA"_s,
            { { u"ID_EMPRESA"_s, empresa }, { u"ID_ENTIDADE"_s, m_supplier7 }, { u"DATA_CADASTRO"_s, date }, { u"EXCLUIDO"_s, deleted } });
    };
    // The item number is the count of lines already in the order plus one. The line's own company
    // is always m_empresa, even under another company's order, so that order can be left out only
    // by the company in its header.
    const auto line = [&](qint64 pedido, bool deleted, const char* price) {
        return db().insert(u"COMPRAS_PEDIDO_ITENS"_s, u"ID_PEDIDO_COMPRA_ITEM"_s,
            { { u"ID_PEDIDO_COMPRA"_s, pedido }, { u"NUM_ITEM"_s, 1 + count(u"SELECT COUNT(*) FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA = ?"_s, { pedido }) },
                { u"ID_EMPRESA"_s, m_empresa }, { u"ID_ITEM"_s, m_item }, { u"Quantidade"_s, 1 }, { u"EXCLUIDO"_s, deleted },
                { u"Valor_Unitario"_s, QVariant::fromValue(dec(price)) }, { u"SubTotal"_s, QVariant::fromValue(dec(price)) } });
    };
    std::vector<qint64> newest;
    // Seven orders on seven days; those of days 3 to 7 are the five expected. Inserting at the
    // front puts the newest first.
    for (int day = 1; day <= 7; ++day) {
        const qint64 id = line(order(QDate(2026, 1, day), m_empresa, false), false, "10.50");
        if (day >= 3)
            newest.insert(newest.begin(), id);
    }
    (void)line(order(QDate(2026, 2, 1), m_other, false), false, "1");
    (void)line(order(QDate(2026, 2, 2), m_empresa, true), false, "1");
    (void)line(order(QDate(2026, 2, 3), m_empresa, false), true, "1");
    // The three lines just stored have February dates, newer than the others, so each would lead
    // the list if its order's company, its order's deletion or its own deletion were not
    // considered.
    const auto purchases = purchasing::CARREGA_LISTVIEW_PRODUTOS_COM_PEDIDOS_GERADOS(db(), m_empresa, m_item);
    std::vector<qint64> ids;
    for (const auto& p : purchases)
        ids.push_back(p.ID_PEDIDO_COMPRA_ITEM);
    EXPECT_EQ(ids, newest);
    ASSERT_FALSE(purchases.empty());
    EXPECT_EQ(purchases.front().RazaoSocial, u"Areal Sul"_s);
    EXPECT_EQ(purchases.front().Valor_Unitario, dec("10.50"));
    // The date shown is the order's registration date, here that of the seventh day.
    EXPECT_EQ(purchases.front().Data_Pedido, QDate(2026, 1, 7));
}

} // namespace
