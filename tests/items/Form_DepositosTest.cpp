/*
 * Drives the warehouse window through its widgets, as a user would, and checks the dialogs it
 * raises as well as the rows it leaves. Answers are scripted before the click that asks for them,
 * and the dialogs shown are kept in a growing list that the tests index or measure. The rules for
 * deletion are tested without a window elsewhere; here it matters that the window asks, reports
 * the refusal and refreshes its list.
 */
#include "StockWindowsTestSupport.h"

#include "items/ui/Form_Depositos.h"
#include "platform/widgets/ListView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;
using namespace stock_test;

class DepositosWindow : public StockWindowTest {
protected:
    bool deleted(qint64 deposito)
    {
        // Works after a deletion too, since the row stays and just its flag changes.
        return db().selectOne(u"SELECT EXCLUIDO FROM ESTOQUE_DEPOSITOS WHERE ID_ESTOQUE_DEPOSITO = ?"_s, { deposito })->flag(u"EXCLUIDO"_s);
    }

    void deleteFromWindow(items::Form_Depositos& window, const QString& nome)
    {
        auto* list = find<platform::ListView>(&window, u"lstv_Depositos"_s);
        clickRow(list, rowWith(list, 1, nome));
        // Must be queued before the click, because the question is asked while the click is being
        // handled.
        dialogs->answerMessage(platform::DialogAnswer::Yes);
        testing_support::click(&window, u"cmd_fechar_excluir"_s);
    }
};

TEST_F(DepositosWindow, AWarehouseWithARowAtMinusOneCannotBeDeletedOneWithZerosCan)
{
    const qint64 item = addItem(db(), u"PARAFUSO"_s);
    const qint64 reserva = addDeposito(db(), u"Reserva"_s);
    addBalanceRow(db(), reserva, item, dec("0"));
    // A zero and a -1 in the same warehouse: the empty row must not hide the negative one.
    addBalanceRow(db(), reserva, addItem(db(), u"PORCA"_s), dec("-1"));
    const qint64 vazio = addDeposito(db(), u"Vazio"_s);
    addBalanceRow(db(), vazio, item, dec("0"));

    items::Form_Depositos window;
    window.show();
    deleteFromWindow(window, u"Reserva"_s);
    // The question and then the refusal. Saying Yes does not override the stock.
    ASSERT_EQ(dialogs->messages().size(), 2u);
    EXPECT_EQ(dialogs->messages()[0].text, u"Depósito: Reserva\r\n\r\nAtenção!! Deseja realmente Excluir esse Depósito ?"_s);
    EXPECT_EQ(dialogs->messages()[0].title, u"EXCLUINDO"_s);
    EXPECT_EQ(dialogs->messages()[0].defaultButton, 2);
    EXPECT_EQ(
        dialogs->messages()[1].text, u"O Estoque Selecionado possui movimentos.\r\n\r\nRemova todos os movimentos e tente novamente."_s);
    EXPECT_EQ(dialogs->messages()[1].title, u"ATENÇÃO."_s);
    EXPECT_EQ(dialogs->messages()[1].icon, platform::MessageIcon::Exclamation);
    EXPECT_FALSE(deleted(reserva));

    deleteFromWindow(window, u"Vazio"_s);
    EXPECT_TRUE(deleted(vazio));
    const QStringList listed = column(find<platform::ListView>(&window, u"lstv_Depositos"_s), 1);
    EXPECT_TRUE(listed.contains(u"Reserva"_s));
    EXPECT_FALSE(listed.contains(u"Vazio"_s));

    // The deleted warehouse is no longer the chosen one: another EXCLUIR asks nothing.
    const std::size_t asked = dialogs->messages().size();
    testing_support::click(&window, u"cmd_fechar_excluir"_s);
    EXPECT_EQ(dialogs->messages().size(), asked);
}

TEST_F(DepositosWindow, ANewWarehouseRecordsItsCompanyAndEveryCompanySeesIt)
{
    addDeposito(db(), u"Outra empresa"_s); // created by company 0
    items::Form_Depositos window;
    window.show();

    testing_support::click(&window, u"cmd_AddDeposito"_s);
    // Saved with the name still empty. The window complains but stays in the new entry, so the
    // name can be typed below without pressing the add button again.
    testing_support::click(&window, u"cmd_SalvarDeposito"_s);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].text, u"Adicione um Nome Válido para o Estoque"_s);
    EXPECT_EQ(dialogs->messages()[0].title, u"ERRO."_s);

    QTest::keyClicks(find<QLineEdit>(&window, u"txt_DescricaoDeposito"_s), u"Almoxarifado"_s);
    find<QCheckBox>(&window, u"Chk_ReservaEstoque"_s)->setChecked(true);
    testing_support::click(&window, u"cmd_SalvarDeposito"_s);

    const auto stored = db().selectOne(u"SELECT * FROM ESTOQUE_DEPOSITOS WHERE Nome_Deposito = ?"_s, { u"Almoxarifado"_s });
    ASSERT_TRUE(stored);
    // addDeposito leaves the company out, whereas the window has to record one. The list below
    // still shows the other company's warehouse, so it is not filtered by company.
    EXPECT_EQ(stored->int64(u"ID_EMPRESA"_s), 3);
    EXPECT_TRUE(stored->flag(u"Reserva_Estoque"_s));
    // A location left blank is stored as null, not as an empty text.
    EXPECT_TRUE(stored->isNull(u"Localizacao"_s));
    auto* list = find<platform::ListView>(&window, u"lstv_Depositos"_s);
    // By name, the database's own "Principal" among them.
    EXPECT_EQ(column(list, 1), (QStringList { u"Almoxarifado"_s, u"Outra empresa"_s, u"Principal"_s }));
    // Follows the same row order as the names above: the box was ticked for Almoxarifado alone.
    EXPECT_EQ(column(list, 3), (QStringList { u"SIM"_s, u"NÃO"_s, u"NÃO"_s }));
}

} // namespace
