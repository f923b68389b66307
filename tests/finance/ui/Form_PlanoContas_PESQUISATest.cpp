// The account search driven as a user would, on both engines: its fill at login, row limit,
// count and options, and the pick that reaches the receiver of each caller tag.
#include "FinanceWindowSupport.h"

#include "common/SearchCallbackProtocol.h"
#include "finance/ui/FinanceWindows.h"
#include "finance/ui/Form_Mapa_CContabil.h"
#include "finance/ui/Form_PlanoContas_PESQUISA.h"
#include "partners/ui/Form_ENTIDADE.h"
#include "platform/widgets/ListView.h"
#include "common/ui/desk/AccountSearch.h"
#include "shell/ui/MDI.h"
#include "common/ui/desk/WindowRegistry.h"
#include "common/ui/desk/SearchWindowRegistry.h"

#include <QAction>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using namespace testing_support;

namespace {

common::SearchCallbackProtocol& protocol()
{
    return common::searchProtocol(common::SearchKind::Account);
}

class Form_PlanoContas_PESQUISATest : public finance_testing::FinanceWindowTest {
protected:
    void SetUp() override
    {
        finance::registerFinanceSearchWindows(desk::searchWindowRegistry());
        for (int i = 1; i <= 35; ++i)
            account(u"9.%1"_s.arg(i), u"Conta %1"_s.arg(i, 2, 10, QChar(u'0')), u"9%1"_s.arg(i));
        account(u"9.99"_s, u"Conta apagada"_s, {}, 0, true);
        account(u"8.1"_s, u"Conta da outra empresa"_s, {}, outraEmpresa);
    }
    void TearDown() override
    {
        delete search(); // the next test gets a search of its own database
        protocol().setOpenerTag(QString());
    }
    // The login's preload.
    void login()
    {
        main.show();
        desk::searchWindowRegistry().preload(&main);
        ASSERT_NE(search(), nullptr);
    }
    static finance::Form_PlanoContas_PESQUISA* search()
    {
        return qobject_cast<finance::Form_PlanoContas_PESQUISA*>(
            desk::searchWindowRegistry().instance(QString::fromLatin1(desk::kAccountSearchWindow), nullptr));
    }
    platform::ListView* results() { return find<platform::ListView>(search(), u"lstv_PlanodeContas_Pesquisa"_s); }
    QString total() { return find<QLineEdit>(search(), u"txt_tt_Registros"_s)->text(); }
    // Shown from the menu (no tag), then searched.
    void searchFor(const QString& text, const QString& option = u"opt_nome_Plano"_s, const QString& limit = u"30"_s)
    {
        desk::searchWindowRegistry().show(QString::fromLatin1(desk::kAccountSearchWindow), &main);
        find<QRadioButton>(search(), option)->click();
        type(search(), u"txt_QtdeListV"_s, limit);
        type(search(), u"txt_pesquisaentidade"_s, text);
        click(search(), u"cmd_atualizar_list"_s);
    }
    int rowOf(const QString& name) { return rowWith(results(), 1, name); }

    QWidget main;
};

TEST_F(Form_PlanoContas_PESQUISATest, AfterLoginItHoldsTheFirstThirtyAccountsByNameAndTheCountOfAll)
{
    login();
    EXPECT_FALSE(search()->isVisible());
    const QStringList names = column(results(), 1);
    ASSERT_EQ(names.size(), 30);
    EXPECT_EQ(names.first(), u"Conta 01"_s);
    EXPECT_EQ(names.last(), u"Conta 30"_s);
    EXPECT_EQ(total(), u"35"_s);
}

TEST_F(Form_PlanoContas_PESQUISATest, ALimitThatIsNoWholeNumberAboveZeroListsEveryAccount)
{
    login();
    for (const QString& limit : {u"0"_s, u"-5"_s, u"abc"_s, u"2,5"_s}) {
        searchFor({}, u"opt_nome_Plano"_s, limit);
        EXPECT_EQ(results()->rowCount(), 35) << limit.toStdString();
    }
    searchFor({}, u"opt_nome_Plano"_s, u"3"_s);
    EXPECT_EQ(results()->rowCount(), 3);
    EXPECT_EQ(total(), u"35"_s); // the count never follows the search
}

TEST_F(Form_PlanoContas_PESQUISATest, TheOptionsSearchNamesCodesAndReducedCodesAtTheirStart)
{
    account(u"7.1"_s, u"Reduzida doze"_s, u"12"_s);
    account(u"7.2"_s, u"Reduzida cento e vinte e tres"_s, u"123"_s);
    account(u"7.3"_s, u"Reduzida trezentos e doze"_s, u"312"_s);
    login();

    searchFor(u"12"_s, u"opt_Conta_Reduzida"_s);
    EXPECT_EQ(column(results(), 3), QStringList({u"12"_s, u"123"_s}));
    searchFor(u"conta 0'1"_s);
    EXPECT_EQ(find<QLineEdit>(search(), u"txt_pesquisaentidade"_s)->text(), u"conta 01"_s);
    EXPECT_EQ(column(results(), 1), QStringList({u"Conta 01"_s}));
    searchFor(u".3"_s, u"opt_Conta_Contabil"_s);
    EXPECT_EQ(column(results(), 2), QStringList({u"7.3"_s, u"9.3"_s, u"9.30"_s, u"9.31"_s, u"9.32"_s, u"9.33"_s, u"9.34"_s, u"9.35"_s}));
    searchFor(u"apagada"_s);
    EXPECT_EQ(results()->rowCount(), 0);
}

TEST_F(Form_PlanoContas_PESQUISATest, EachOfTheSevenTagsReachesItsReceiverAndTheWindowHides)
{
    // Receivers for the ledger's tags, whose window is built elsewhere.
    const QStringList ledgerTags{u"Form_Financeiro"_s, u"Form_Financeiro_Plus"_s, u"Form_Financeiro_Lancamento_Credito"_s,
        u"Form_Financeiro_Lancamento_Debito"_s};
    QWidget ledger;
    QMap<QString, qint64> received;
    for (const QString& tag : ledgerTags)
        protocol().registerReceiver(tag, &ledger, [&received, tag](qint64 id) { received[tag] = id; });
    partners::Form_ENTIDADE partners;
    finance::Form_Mapa_CContabil map;
    login();
    const QStringList tags = ledgerTags + QStringList{u"Form_ENTIDADE"_s, u"Form_ENTIDADE_Plus"_s, u"Form_Mapa_CContabil"_s};

    for (int i = 0; i < tags.size(); ++i) {
        desk::ABRIR_PESQUISA_PLANO_CONTAS(tags[i], &main);
        EXPECT_TRUE(search()->isVisible());
        doubleClickRow(results(), i);
        EXPECT_FALSE(search()->isVisible()) << tags[i].toStdString();
        EXPECT_EQ(protocol().pickedId(), results()->key(i));
    }
    for (int i = 0; i < ledgerTags.size(); ++i)
        EXPECT_EQ(received.value(ledgerTags[i]), results()->key(i)) << ledgerTags[i].toStdString();
    EXPECT_EQ(partners.findChild<QWidget*>(u"cbo_Conta_Contabil"_s)->property("text").toString(), u"Conta 05 / 9.5"_s);
    EXPECT_EQ(partners.findChild<QWidget*>(u"cbo_Conta_Contabil_Debito"_s)->property("text").toString(), u"Conta 06 / 9.6"_s);
    EXPECT_EQ(map.heldAccount(), results()->key(6));
    EXPECT_EQ(find<QLineEdit>(&map, u"cbo_Conta_Contabil"_s)->text(), u"Conta 07 / 9.7"_s);
}

TEST_F(Form_PlanoContas_PESQUISATest, APickForThePartnerWindowSetsItsAccountsAndTheSaveStoresThem)
{
    const qint64 credit = account(u"1.1.2"_s, u"Clientes a receber"_s);
    const qint64 debit = account(u"2.1.1"_s, u"Fornecedores a pagar"_s);
    const qint64 partner = this->partner(u"CLIENTE ALFA LTDA"_s,
        {{u"Fantasia"_s, u"ALFA"_s}, {u"Tipo_Cliente"_s, true}, {u"CNPJ"_s, u"11222333000181"_s}});
    login();
    partners::Form_ENTIDADE partners;
    partners.show();
    platform::ListView* list = find<platform::ListView>(&partners, u"lstv_Entidades"_s);
    doubleClickRow(list, rowWith(list, 1, u"CLIENTE ALFA LTDA"_s));
    ASSERT_EQ(partners.COD_ENTIDADE(), partner);

    desk::ABRIR_PESQUISA_PLANO_CONTAS(u"Form_ENTIDADE"_s, &partners);
    searchFor(u"Clientes a"_s);
    doubleClickRow(results(), rowOf(u"Clientes a receber"_s));
    desk::ABRIR_PESQUISA_PLANO_CONTAS(u"Form_ENTIDADE_Plus"_s, &partners);
    searchFor(u"Fornecedores a"_s);
    doubleClickRow(results(), rowOf(u"Fornecedores a pagar"_s));

    auto* creditBox = partners.findChild<QWidget*>(u"cbo_Conta_Contabil"_s);
    ASSERT_NE(creditBox, nullptr);
    EXPECT_FALSE(creditBox->isVisible());
    EXPECT_EQ(creditBox->property("text").toString(), u"Clientes a receber / 1.1.2"_s);
    EXPECT_EQ(partners.findChild<QWidget*>(u"cbo_Conta_Contabil_Debito"_s)->property("text").toString(),
        u"Fornecedores a pagar / 2.1.1"_s);
    click(&partners, u"cmd_SalvarEntidade"_s);
    const auto row = db().selectOne(u"SELECT ID_Conta_Contabil, ID_Conta_Contabil_Debito FROM ENTIDADE WHERE ID_ENTIDADE = ?"_s, {partner});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int64(u"ID_Conta_Contabil"_s), credit);
    EXPECT_EQ(row->int64(u"ID_Conta_Contabil_Debito"_s), debit);
}

TEST_F(Form_PlanoContas_PESQUISATest, TheMapsCompanyServesOneFillAndClosingOnlyHides)
{
    login();
    finance::ABRIR_PESQUISA_PLANO_CONTAS_EMPRESA(u"Form_Mapa_CContabil"_s, outraEmpresa, &main);
    EXPECT_EQ(column(results(), 1), QStringList({u"Conta da outra empresa"_s}));
    EXPECT_EQ(total(), u"1"_s);
    search()->close();
    EXPECT_FALSE(search()->isVisible());
    ASSERT_NE(search(), nullptr);
    search()->cmd_atualizar_list_Click(); // the next fill is the logged company's again
    EXPECT_EQ(results()->rowCount(), 30);
    EXPECT_EQ(total(), u"35"_s);
}

TEST_F(Form_PlanoContas_PESQUISATest, TheMenuLineShowsTheSearchWithoutTouchingTheTag)
{
    desk::WindowRegistry windows;
    shell::MDI mdi(windows, desk::searchWindowRegistry());
    mdi.showLoggedIn(); // the login's preload
    protocol().setOpenerTag(u"Form_ENTIDADE"_s);
    auto* linha3 = mdi.findChild<QAction*>(u"linha3"_s);
    ASSERT_NE(linha3, nullptr);
    linha3->trigger();
    ASSERT_NE(search(), nullptr);
    EXPECT_TRUE(search()->isVisible());
    EXPECT_EQ(results()->rowCount(), 30);
    EXPECT_EQ(protocol().openerTag(), u"Form_ENTIDADE"_s);
}

} // namespace
