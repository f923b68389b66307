// The account map, the cash flow and the slip save where they met the user differently, on
// both engines.
#include "CashFlowFixture.h"
#include "FaultInjection.h"
#include "FinanceWindowSupport.h"

#include "common/SearchCallbackProtocol.h"
#include "finance/Settlements.h"
#include "finance/ui/FinanceWindows.h"
#include "finance/ui/Form_Financeiro_Fluxo.h"
#include "finance/ui/Form_Mapa_CContabil.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "common/ui/desk/AccountSearch.h"
#include "common/ui/desk/SearchWindowRegistry.h"

#include <QApplication>

using namespace Qt::StringLiterals;
using namespace testing_support;
using platform::DialogAnswer;

namespace {

class PartsWhole : public finance_testing::FinanceWindowTest {
protected:
    // The account search window and the opener tag are reached through shared accessors and are
    // not members of the fixture, so both are cleared here to keep one test's search from
    // answering the next.
    void TearDown() override
    {
        delete desk::searchWindowRegistry().instance(QString::fromLatin1(desk::kAccountSearchWindow), nullptr);
        common::searchProtocol(common::SearchKind::Account).setOpenerTag(QString());
    }
    QWidget* accountSearch() { return desk::searchWindowRegistry().instance(QString::fromLatin1(desk::kAccountSearchWindow), nullptr); }
    static QString cell(platform::ListView* list, int row, int column) { return list->listModel()->text(row, column); }
    // Fills both dates before the search click, since the click is what lists the period.
    void period(QWidget& window, const QString& first, const QString& last)
    {
        type(&window, u"txt_DataIinicial"_s, first);
        type(&window, u"txt_DataFinal"_s, last);
        click(&window, u"cmd_PESQUISAR"_s);
    }

    // Handed to preload() for the search windows. As a fixture member it outlives the finance
    // window, which is local to the test body.
    QWidget main;
};

// Covers two ways an account could end up under the wrong company: changing the company after
// picking the account, and reopening a stored row that already mixes them. The first is cured by
// clearing the box and the held id, the second by refusing the save.
TEST_F(PartsWhole, TheAccountMapForgetsTheAccountWhenTheCompanyChangesAndRefusesAnotherCompanysAccount)
{
    // Registration has to come before preload() below, which works from what the registry holds.
    finance::registerFinanceSearchWindows(desk::searchWindowRegistry());
    const qint64 customer = partner(u"CLIENTE KWQ LTDA"_s);
    const qint64 ours = account(u"1.1.2"_s, u"Clientes"_s);
    account(u"1.1.9"_s, u"Clientes da outra"_s, {}, outraEmpresa);
    main.show();
    desk::searchWindowRegistry().preload(&main);
    finance::Form_Mapa_CContabil window;
    window.show();
    QCoreApplication::processEvents();
    type(&window, u"txt_Entidade_Pesquisa"_s, u"CLI"_s);
    auto* partners = find<platform::ListView>(&window, u"lstv_Entidades"_s);
    clickRow(partners, rowWith(partners, 1, u"CLIENTE KWQ LTDA"_s));
    click(&window, u"cmd_NOVO"_s);
    auto* companies = find<platform::ComboBox>(&window, u"cbo_Empresa"_s);
    pick(companies, u"Quintara Ltda"_s);
    click(&window, u"cmd_Carregar_List_PlanoContas"_s);
    ASSERT_TRUE(accountSearch()->isVisible());
    doubleClickRow(find<platform::ListView>(accountSearch(), u"lstv_PlanodeContas_Pesquisa"_s), 0);
    // Fatal, because the clearing checked next proves nothing unless an account was held first.
    ASSERT_EQ(window.heldAccount(), ours);

    pick(companies, u"Outra Empresa SA"_s);
    EXPECT_TRUE(find<QLineEdit>(&window, u"cbo_Conta_Contabil"_s)->text().isEmpty());
    // The id is checked as well as the text: an emptied box over a kept id would still save the
    // old account.
    EXPECT_EQ(window.heldAccount(), 0);
    click(&window, u"cmd_CONFIRMAR"_s);
    auto row = db().selectOne(u"SELECT ID_EMPRESA, ID_PLANO_DE_CONTA FROM PLANO_DE_CONTAS_MAPA"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int64(u"ID_EMPRESA"_s), outraEmpresa);
    EXPECT_EQ(row->int64(u"ID_PLANO_DE_CONTA"_s), 0);

    // A row stored before with our account under the other company is not saved again so.
    db().execute(u"UPDATE PLANO_DE_CONTAS_MAPA SET ID_PLANO_DE_CONTA = ?"_s, { ours });
    // Leaves the edit and picks the customer again, so the map list is read anew with the row just
    // altered in the database.
    click(&window, u"cmd_FECHAR"_s);
    clickRow(partners, rowWith(partners, 1, u"CLIENTE KWQ LTDA"_s));
    auto* map = find<platform::ListView>(&window, u"LstV_Mapa"_s);
    ASSERT_EQ(map->rowCount(), 1);
    clickRow(map, 0);
    doubleClickRow(map, 0);
    // Opening the row still loads the mismatched account; the refusal comes at the save.
    ASSERT_EQ(window.heldAccount(), ours);
    click(&window, u"cmd_CONFIRMAR"_s);
    EXPECT_TRUE(messages().last().contains(u"A Conta Contábil não pertence à Empresa escolhida."_s)) << messages().last().toStdString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PLANO_DE_CONTAS_MAPA"_s), 1);
    (void)customer;
}

// The payment is entered on 15/03 but dated 08/03, inside a week already listed. The following
// week must open on 2.050,00 less 80,00, which is 1.970,00, and not on a balance kept from the
// first listing.
TEST_F(PartsWhole, ABackDatedPaymentMakesTheNextWeekOpenOnTheRightBalance)
{
    const finance_test::CashFlowFixture fixture = finance_test::writeCashFlowFixture(db(), empresa, outraEmpresa);
    finance::Form_Financeiro_Fluxo window;
    window.show();
    period(window, u"04/03/2024"_s, u"09/03/2024"_s);
    auto* projection = find<platform::ListView>(&window, u"lstv_Fluxo_Caixa"_s);
    // Six days from 04/03 to 09/03 plus the opening row for the day before make seven, so row 6 is
    // 09/03 and column 7 holds its balance.
    ASSERT_EQ(projection->rowCount(), 7);
    ASSERT_EQ(cell(projection, 6, 7), u"2.050,00"_s);

    // The payment of 80,00 due 08/03, entered on the titles window after that week was listed.
    finance::SettlementEntry payment;
    payment.Data_Baixa = QDate(2024, 3, 8);
    payment.Valor_Baixa = *platform::Decimal::fromSql(u"80"_s);
    ASSERT_TRUE(finance::LANCAR_BAIXA(db(), { QDate(2024, 3, 15), QTime(10, 0), u"ana"_s }, empresa, fixture.p2, payment).written());

    period(window, u"11/03/2024"_s, u"16/03/2024"_s);
    ASSERT_GE(projection->rowCount(), 1);
    EXPECT_EQ(cell(projection, 0, 0), u"10/03/2024 - Domingo"_s);
    EXPECT_EQ(cell(projection, 0, 7), u"1.970,00"_s);
    // The last row repeats the opening balance, so nothing moves between 11/03 and 16/03 and the
    // 80,00 is not deducted a second time.
    EXPECT_EQ(cell(projection, projection->rowCount() - 1, 7), u"1.970,00"_s);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u" | "_s).toStdString();

    // The week itself, listed again, shows the payment.
    period(window, u"04/03/2024"_s, u"09/03/2024"_s);
    // Row 0 is 03/03, which makes row 5 the payment's own date, 08/03.
    EXPECT_EQ(cell(projection, 5, 7), u"1.970,00"_s);
}

TEST_F(PartsWhole, AFailedRealisedListingLeavesTheProjectionEmpty)
{
    finance_test::writeCashFlowFixture(db(), empresa, outraEmpresa);
    finance::Form_Financeiro_Fluxo window;
    window.show();
    period(window, u"04/03/2024"_s, u"09/03/2024"_s);
    auto* projection = find<platform::ListView>(&window, u"lstv_Fluxo_Caixa"_s);
    // Rows must be there first, or the empty list at the end would not show that the failed
    // listing cleared them.
    ASSERT_EQ(projection->rowCount(), 7);

    // Listing a period inserts into this balance table, so blocking the insert makes the listing
    // itself fail.
    failWritesOf(db(), u"C_PAGAR_RECEBER_MOV_SALDOS"_s, u"INSERT"_s);
    period(window, u"11/03/2024"_s, u"16/03/2024"_s);
    // Lifted before the assertions, so a fatal one cannot leave the table blocked.
    stopFailingWritesOf(db(), u"C_PAGAR_RECEBER_MOV_SALDOS"_s);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().startsWith(u"Não foi possível listar os movimentos realizados."_s)) << messages().last().toStdString();
    EXPECT_EQ(projection->rowCount(), 0);
}

} // namespace
