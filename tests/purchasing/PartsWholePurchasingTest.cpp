// The buyer's and the goods-in windows where they met the user differently, on both engines.
#include "ReceiptFixture.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "common/SearchCallbackProtocol.h"
#include "common/Session.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "purchasing/ui/Form_Cotacao.h"
#include "purchasing/ui/Form_RecebimentoMaterial.h"
#include "common/LoginAccess.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace receipt_fixture;
using namespace testing_support;
using platform::DialogAnswer;

namespace {

// Base of the window tests below. The constructor puts a date, a user name and a company into the
// session before a window exists, since windows made in the tests read that session. The static
// helpers act as a user would, and their ASSERT macros leave just the helper: a failed lookup
// marks the test as failed, but the test body runs on.
class PartsWhole : public ::testing::Test {
protected:
    PartsWhole()
    {
        common::Session& session = m_session.session();
        session.DATA_SERVIDOR = QDate(2024, 3, 15);
        session.login.USUARIO_LOGADO = u"compras"_s;
        session.login.ID_EMPRESA_LOGADA = ReceiptData::kCompany;
    }
    // The login kind is set through a free function and so outlives this object. Without the
    // reset, the User kind set by the first test would still be in force for the next one.
    ~PartsWhole() override { common::setLoginKind(common::LoginKind::None); }

    platform::Database& db() { return m_session.db(); }
    QStringList messages() { return messageTexts(m_dialogs); }
    // Sends the focus-out event straight to the box, so its leave handling has run by the time
    // this returns, whether or not the window really has the keyboard focus.
    static void leaveBox(QWidget* box)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    // Empties the box, types the text key by key and then leaves the box, so that both the per-key
    // and the on-leave handling take place. Selecting the old content and deleting it first keeps
    // a value already shown from mixing with the new one.
    static void typeInto(QWidget& window, const QString& name, const QString& text)
    {
        auto* box = find<QLineEdit>(window, name);
        ASSERT_NE(box, nullptr);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        typeKeys(box, text);
        leaveBox(box);
    }
    // Stands in for a search window handing back a chosen record. The opener tag has to be set
    // before deliver, because it names the window that is waiting for the result; anything but
    // Delivered fails the test.
    static void deliver(common::SearchKind kind, const QString& tag, qint64 id)
    {
        auto& search = common::searchProtocol(kind);
        search.setOpenerTag(tag);
        ASSERT_EQ(search.deliver(id), common::SearchCallbackProtocol::Delivery::Delivered);
    }

    // Order matters here: m_data is built from the database of m_session, so the session must be
    // declared first.
    TestSession m_session;
    ReceiptData m_data { m_session.db() };
    platform::ScopedDialogs m_dialogs;
};

TEST_F(PartsWhole, NoOrderCreatedWarnsWithTheExclamationIcon)
{
    // This user may approve quotations, with 1000.00 as the approved value. The quotation entered
    // below comes to 3 x 90 = 270.
    const qint64 user = db().insert(u"USUARIOS"_s, u"ID_USUARIO"_s,
        { { u"Usuario"_s, u"compras"_s }, { u"Aprovar_Cotacao"_s, true }, { u"Valor_Aprovado"_s, QVariant::fromValue(dec("1000.00")) } });
    m_session.session().login.ID_USUARIO_LOGADO = user;
    common::setLoginKind(common::LoginKind::User);
    const qint64 item = m_data.product(u"AR-1"_s);
    const qint64 supplier = m_data.supplier(u"Areal Xbq"_s, u"11223344000155"_s);
    const qint64 requisition = db().insert(u"COMPRAS_REQUISICAO"_s, u"ID_REQUISICAO"_s,
        { { u"ID_EMPRESA"_s, ReceiptData::kCompany }, { u"ID_ITEM"_s, item }, { u"QUANTIDADE"_s, 3 }, { u"PRAZO_REQUISICAO"_s, QDate(2024, 3, 20) },
            { u"DATA_CADASTRO"_s, QDate(2024, 3, 2) }, { u"SOLICITANTE"_s, u"ana"_s }, { u"APROVADA"_s, true }, { u"REPROVADA"_s, false },
            { u"Pedido_Gerado"_s, false }, { u"EXCLUIDO"_s, false } });

    // Opens a new quotation window for each run, so the list is loaded from the database as it
    // stands then. The argument serves as a switch: above zero a quotation is entered and saved
    // first, while zero goes straight to ticking the row and generating.
    const auto generate = [&](int expectedOrders) {
        purchasing::Form_Cotacao window;
        window.show();
        auto* requisitions = find<platform::ListView>(window, u"lstv_Cotacao"_s);
        ASSERT_EQ(requisitions->rowCount(), 1);
        if (expectedOrders > 0) {
            clickRow(requisitions, 0);
            doubleClickRow(requisitions, 0);
            // The supplier arrives through the search protocol, tagged with this window, so the
            // window must already be open with the requisition chosen.
            deliver(common::SearchKind::Partner, u"Form_Cotacao"_s, supplier);
            typeInto(window, u"txt_vl_Unitario_Original"_s, u"90"_s);
            typeInto(window, u"txt_Qtde"_s, u"3"_s);
            typeInto(window, u"txt_Prazo_Entrega"_s, u"25/03/2024"_s);
            find<QCheckBox>(window, u"chk_gerar_pedido"_s)->setChecked(true);
            click(&window, u"cmd_SalvarItem"_s);
        }
        requisitions->setChecked(0, true);
        click(&window, u"cmd_Gerar_Ped"_s);
    };
    generate(1);
    // The first run must succeed, because its order is what makes the quotation unavailable to the
    // second run.
    ASSERT_EQ(messages().last(), u"PEDIDOS GERADOS COM SUCESSO."_s);
    EXPECT_EQ(m_dialogs->messages().back().icon, platform::MessageIcon::Information);

    // The requisition back under quotation, its only fit quotation already in an order.
    db().execute(u"UPDATE COMPRAS_REQUISICAO SET Pedido_Gerado = ? WHERE ID_REQUISICAO = ?"_s, { false, requisition });
    // Nothing new is entered this time. The requisition is listed again, but its one quotation
    // already belongs to the order of the first run, so generation ends with a warning instead of
    // the information icon seen before.
    generate(0);
    const auto& told = m_dialogs->messages().back();
    EXPECT_EQ(told.text, u"Nenhum pedido criado. Verifique as Cotações."_s);
    EXPECT_EQ(told.title, u"ERRO."_s);
    EXPECT_EQ(told.icon, platform::MessageIcon::Exclamation);
}

TEST_F(PartsWhole, TheReceiptWindowActivatedAgainKeepsTheChosenProductNcmAndUnit)
{
    const qint64 ncm = db().insert(u"NCM"_s, u"ID_NCM"_s, { { u"NCM"_s, u"84829190"_s }, { u"DESCRI_NCM"_s, u"Rolamentos"_s } });
    const qint64 unit = db().insert(u"UNIDADES"_s, u"ID_Unidade"_s, { { u"Unidade"_s, u"PC"_s } });
    const qint64 product = m_data.product(u"RL-7"_s, ncm, unit);
    const qint64 supplier = m_data.supplier(u"Rolamentos Qzt"_s, u"11223344000155"_s);
    const qint64 invoice = m_data.invoice(supplier, u"913"_s, ReceiptData::kCompany, u"10/03/2024"_s);

    purchasing::Form_RecebimentoMaterial window;
    window.resize(1300, 700);
    window.show();
    QApplication::processEvents();
    auto* invoices = find<platform::ListView>(window, u"lstv_NFeRecebimento"_s);
    // Sends the activation event directly, so it is handled before the call returns and does not
    // depend on the desktop really switching windows.
    const auto activate = [&window] {
        QEvent event(QEvent::WindowActivate);
        QApplication::sendEvent(&window, &event);
    };
    activate();
    ASSERT_NE(invoices, nullptr);
    const int row = rowWith(invoices, 3, u"913"_s);
    ASSERT_GE(row, 0);
    clickRow(invoices, row);
    doubleClickRow(invoices, row);
    click(&window, u"cmd_AdicionarItemManual"_s);
    pick(find<platform::ComboBox>(window, u"cbo_Produtos"_s), u"Produto RL-7"_s);
    // These two checks establish that choosing the product filled in its NCM and unit. Without
    // them, the comparison after the second activation could not tell a lost value from one that
    // was never set.
    ASSERT_EQ(find<platform::ComboBox>(window, u"cbo_NCM"_s)->currentText(), u"84829190"_s);
    ASSERT_EQ(find<platform::ComboBox>(window, u"cbo_UN_Item"_s)->currentText(), u"PC"_s);

    activate(); // back from the item search or the item register
    EXPECT_EQ(find<platform::ComboBox>(window, u"cbo_Produtos"_s)->currentText(), u"Produto RL-7"_s);
    EXPECT_EQ(find<platform::ComboBox>(window, u"cbo_Produtos_Codigo"_s)->currentText(), u"RL-7"_s);
    EXPECT_EQ(find<platform::ComboBox>(window, u"cbo_NCM"_s)->currentText(), u"84829190"_s);
    EXPECT_EQ(find<platform::ComboBox>(window, u"cbo_UN_Item"_s)->currentText(), u"PC"_s);

    typeInto(window, u"txt_Quantidade"_s, u"4"_s);
    typeInto(window, u"txt_ValorUnitario"_s, u"12,5"_s);
    // Both answers are queued ahead of the click, in the order the questions come up, because the
    // dialogs appear while the click is still being handled.
    m_dialogs->answerMessage(DialogAnswer::No); // no warehouse: saved without stock
    m_dialogs->answerMessage(DialogAnswer::No); // the cost question
    click(&window, u"cmd_SalvarItem"_s);
    // Looks at the stored ids as well as the texts on screen: a box could show the right text
    // after the reload and still have lost the id behind it.
    const auto line = db().selectOne(u"SELECT ID_ITEM, ID_NCM, ID_Unidade FROM NOTA_FISCAL_ENTRADA_ITENS WHERE ID_NOTA_FISCAL_ENTRADA = ?"_s,
        { invoice });
    // If no line was saved, the messages shown to the user are printed, as they are likely to say
    // why.
    ASSERT_TRUE(line) << messages().join(u" | "_s).toStdString();
    EXPECT_EQ(line->int64(u"ID_ITEM"_s), product);
    EXPECT_EQ(line->int64(u"ID_NCM"_s), ncm);
    EXPECT_EQ(line->int64(u"ID_Unidade"_s), unit);
}

} // namespace
