// The ways out of the invoice window: it refuses to close only while a change is truly in
// progress (its header open for change, or a stored item open in the entry), and closes once
// the clerk has gone the road's way: the order's lines added, an item looked at and closed,
// the NF-e text written.
#include "InvoiceItemWindowFixture.h"

#include <QKeyEvent>

using namespace Qt::StringLiterals;
using namespace invoice_money;

namespace {

const QString kRefusal = u"Antes de Sair, Salve a Alteração em Andamento."_s;

class Screens : public InvoiceItemWindowTest {
protected:
    Screens()
    {
        const qint64 order = data().order(m_customer);
        data().orderLine(order, 1, "10", "0", "0", { { u"ID_ITEM"_s, m_product }, { u"Valor_Unitario"_s, QVariant::fromValue(invoice_money::dec("12.50")) } });
        data().orderLine(order, 2, "4", "0", "0", { { u"ID_ITEM"_s, m_product }, { u"Valor_Unitario"_s, QVariant::fromValue(invoice_money::dec("3")) } });
        m_order = order;
        m_model = db().insert(u"NOTA_FISCAL_SAIDA_MODELOS"_s, u"ID_MODELO_NFe"_s,
            { { u"ID_EMPRESA"_s, InvoiceMoneyData::kCompany }, { u"Nome_Modelo"_s, u"Venda"_s }, { u"EXCLUIDO"_s, false } });
        m_terms = data().paymentTerms(2);
        fromTheModel(m_invoice);
    }

    // An invoice made from the model, with the customer's payment terms.
    void fromTheModel(qint64 invoice)
    {
        db().execute(u"UPDATE NOTA_FISCAL_SAIDA SET ID_MODELO_NFe = ?, ID_FORMA_PGTO = ? WHERE ID_NOTA_FISCAL_SAIDA = ?"_s,
            { m_model, m_terms, invoice });
    }

    // The order's lines added with BAIXAR and "+", one of them opened to be looked at and
    // closed with FECHAR, then GERAR NF-e.
    void walkTheRoad()
    {
        window()->setNfeTextWriters([this](platform::Database&, qint64 id) { m_written << id; }, {});
        openItemsPage();
        press(u"cmd_add_Itens_Pedido"_s);
        choose(u"cbo_busca_ped_venda"_s, QString::number(m_order));
        press(u"cmd_add_todos_itens"_s);
        ASSERT_EQ(itemList()->topLevelItemCount(), 2) << messageTexts().join(u'|').toStdString();
        doubleClickItem(0);
        ASSERT_FALSE(frame()->isHidden());
        press(u"cmd_FecharAdicionarItem"_s);
        ASSERT_TRUE(frame()->isHidden());
        if (data().count(u"C_PAGAR_RECEBER"_s, u"ID_NOTA_FISCAL_SAIDA = ? AND CANCELADA = ? AND EXCLUIDO = ?"_s, { m_invoice, false, false }) > 0)
            m_dialogs->answerMessage(platform::DialogAnswer::Yes); // "Deseja recriar os Títulos?"
        testing_support::find<QTabWidget>(window(), u"SSTab1"_s)->setCurrentIndex(invoicing::Form_FATURAMENTO::kNotesTab);
        press(u"cmd_GerarNFe"_s);
        EXPECT_EQ(m_written, QList<qint64> { m_invoice });
    }

    bool refused() { return messageTexts().contains(kRefusal); }

    void escape()
    {
        QTest::keyClick(testing_support::find<QWidget>(window(), u"txt_Marca"_s), Qt::Key_Escape);
        QApplication::processEvents();
    }

    qint64 m_order = 0;
    qint64 m_model = 0;
    qint64 m_terms = 0;
    QList<qint64> m_written;
};

TEST_F(Screens, EveryWayOutAfterGerarNFeCloses)
{
    // The window's close (the sub-window's ✕, Ctrl+F4 and its menu all end in it) and Escape.
    const struct {
        const char* way;
        bool escape;
    } ways[] = { { "close", false }, { "Escape", true } };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        walkTheRoad();
        if (way.escape) {
            escape();
            EXPECT_FALSE(window()->isVisible());
        } else {
            EXPECT_TRUE(window()->close());
        }
        EXPECT_FALSE(refused()) << messageTexts().join(u'|').toStdString();
        // The next way out starts from the window shown again, on an invoice of its own.
        window()->show();
        m_written.clear();
        m_invoice = data().invoice(400 + static_cast<qint64>(&way - ways), { { u"ID_ENTIDADE_CLIENTE"_s, m_customer } });
        fromTheModel(m_invoice);
    }
}

// The refusal stays while a change is truly in progress: the header open for change, or a
// stored item open in the entry; closing the item, or saving the header, lets the window go.
TEST_F(Screens, EveryWayOutRefusesWhileAChangeIsInProgress)
{
    data().invoiceItem(m_invoice, m_product, "1", 0);
    openItemsPage();
    // The third tab's save refused (the header lacks its required fields): nothing stays open.
    testing_support::find<QTabWidget>(window(), u"SSTab1"_s)->setCurrentIndex(invoicing::Form_FATURAMENTO::kNotesTab);
    press(u"cmd_SalvarNF_2"_s);
    ASSERT_TRUE(messageTexts().contains(u"Campo(s) Obrigatório(s) em branco(s)"_s)) << messageTexts().join(u'|').toStdString();
    EXPECT_TRUE(window()->close());
    EXPECT_FALSE(refused());
    window()->show();
    openItemsPage();

    doubleClickItem(0);
    ASSERT_FALSE(frame()->isHidden());
    EXPECT_FALSE(window()->close());
    EXPECT_TRUE(refused());
    escape();
    EXPECT_TRUE(window()->isVisible());
    press(u"cmd_FecharAdicionarItem"_s);
    EXPECT_TRUE(window()->close());

    window()->show();
    openItemsPage();
    const auto before = messageTexts().count(kRefusal);
    testing_support::find<QTabWidget>(window(), u"SSTab1"_s)->setCurrentIndex(invoicing::Form_FATURAMENTO::kHeaderTab);
    press(u"cmd_Editar_NF"_s);
    EXPECT_FALSE(window()->close());
    EXPECT_EQ(messageTexts().count(kRefusal), before + 1);
}

} // namespace
