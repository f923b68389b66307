// The account map window driven as a user would, on both engines.
#include "FinanceWindowSupport.h"

#include "common/SearchCallbackProtocol.h"
#include "finance/ui/FinanceWindows.h"
#include "finance/ui/Form_Mapa_CContabil.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/reports/ui/ReportPreview.h"
#include "common/ui/desk/AccountSearch.h"
#include "shell/ui/ReportLauncher.h"
#include "common/ui/desk/SearchWindowRegistry.h"

#include <QApplication>
#include <QGroupBox>
#include <QPointer>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using namespace testing_support;
using platform::DialogAnswer;

namespace {

const QString kDescontoNotice
    = u"As Contas Contábeis de Desconto e Acréscimo independem de Cliente e Fornecedor e serão usadas para ambos "_s;

class Form_Mapa_CContabilTest : public finance_testing::FinanceWindowTest {
protected:
    void SetUp() override
    {
        finance::registerFinanceSearchWindows(desk::searchWindowRegistry());
        cliente = partner(u"CLIENTE ALFA LTDA"_s, {{u"Fantasia"_s, u"Alfa"_s}, {u"CNPJ"_s, u"11222333000181"_s}});
        partner(u"CLIENTE BETA SA"_s, {{u"Fantasia"_s, u"Beta"_s}});
        contaClientes = account(u"1.1.2"_s, u"Clientes"_s);
        account(u"1.1.9"_s, u"Conta da outra empresa"_s, {}, outraEmpresa);
        main.show();
        desk::searchWindowRegistry().preload(&main);
    }
    void TearDown() override
    {
        delete desk::searchWindowRegistry().instance(QString::fromLatin1(desk::kAccountSearchWindow), nullptr);
        common::searchProtocol(common::SearchKind::Account).setOpenerTag(QString());
    }
    void open()
    {
        window = std::make_unique<finance::Form_Mapa_CContabil>();
        window->show();
        QCoreApplication::processEvents();
    }
    platform::ListView* partners() { return find<platform::ListView>(window.get(), u"lstv_Entidades"_s); }
    platform::ListView* map() { return find<platform::ListView>(window.get(), u"LstV_Mapa"_s); }
    platform::ComboBox* companies() { return find<platform::ComboBox>(window.get(), u"cbo_Empresa"_s); }
    QRadioButton* option(const QString& name) { return find<QRadioButton>(window.get(), name); }
    void choosePartner(const QString& name)
    {
        type(window.get(), u"txt_Entidade_Pesquisa"_s, name.left(3));
        clickRow(partners(), rowWith(partners(), 1, name));
    }
    QWidget* search() { return desk::searchWindowRegistry().instance(QString::fromLatin1(desk::kAccountSearchWindow), nullptr); }
    qint64 mapRows() { return count(u"SELECT COUNT(*) FROM PLANO_DE_CONTAS_MAPA"_s); }

    QWidget main;
    std::unique_ptr<finance::Form_Mapa_CContabil> window;
    qint64 cliente = 0;
    qint64 contaClientes = 0;
};

TEST_F(Form_Mapa_CContabilTest, ABareConfirmStoresNoIdsAndTheDefaultOptions)
{
    open();
    EXPECT_EQ(partners()->rowCount(), 0);
    click(window.get(), u"cmd_NOVO"_s);
    click(window.get(), u"cmd_CONFIRMAR"_s);

    EXPECT_EQ(messages(), QStringList({u"Salvo com Exito"_s}));
    const auto row = db().selectOne(u"SELECT * FROM PLANO_DE_CONTAS_MAPA"_s);
    ASSERT_TRUE(row);
    for (const char* column : {"ID_ENTIDADE", "ID_EMPRESA", "ID_PLANO_DE_CONTA"})
        EXPECT_EQ(row->int64(QString::fromLatin1(column)), 0) << column;
    for (const char* column : {"Cliente", "Provisao", "Credito"})
        EXPECT_TRUE(row->flag(QString::fromLatin1(column))) << column;
    for (const char* column : {"Fornecedor", "Baixa", "Debito", "Desconto", "Acrescimento"})
        EXPECT_FALSE(row->flag(QString::fromLatin1(column))) << column;
    EXPECT_TRUE(find<QGroupBox>(window.get(), u"Frm_Add_Item_Mapa"_s)->isVisible());
    EXPECT_FALSE(partners()->isEnabled());
}

TEST_F(Form_Mapa_CContabilTest, ARowWithTheCompanyAndTheAccountPickedIsListedAndADebitShowsDedito)
{
    open();
    choosePartner(u"CLIENTE ALFA LTDA"_s);
    EXPECT_EQ(partners()->listModel()->text(rowWith(partners(), 1, u"CLIENTE ALFA LTDA"_s), 3), u"11.222.333/0001-81"_s);
    click(window.get(), u"cmd_NOVO"_s);
    click(window.get(), u"cmd_Carregar_List_PlanoContas"_s);
    EXPECT_EQ(messages(), QStringList({u"Selecione uma empresa!"_s}));
    EXPECT_FALSE(search()->isVisible());

    pick(companies(), u"Quintara Ltda"_s);
    click(window.get(), u"cmd_Carregar_List_PlanoContas"_s);
    ASSERT_TRUE(search()->isVisible());
    auto* accounts = find<platform::ListView>(search(), u"lstv_PlanodeContas_Pesquisa"_s);
    EXPECT_EQ(column(accounts, 1), QStringList({u"Clientes"_s}));
    doubleClickRow(accounts, 0);
    EXPECT_FALSE(search()->isVisible());
    EXPECT_EQ(find<QLineEdit>(window.get(), u"cbo_Conta_Contabil"_s)->text(), u"Clientes / 1.1.2"_s);
    option(u"Opt_Debito"_s)->click();
    click(window.get(), u"cmd_CONFIRMAR"_s);

    ASSERT_EQ(map()->rowCount(), 1);
    EXPECT_EQ(map()->listModel()->text(0, 2), u"Quintara Ltda"_s);
    EXPECT_EQ(map()->listModel()->text(0, 4), u"CLIENTE ALFA LTDA"_s);
    EXPECT_EQ(map()->listModel()->text(0, 6), u"Clientes"_s);
    EXPECT_EQ(map()->listModel()->text(0, 7), u"Cliente"_s);
    EXPECT_EQ(map()->listModel()->text(0, 8), u"Provisão"_s);
    EXPECT_EQ(map()->listModel()->text(0, 9), u"Dédito"_s);
    const auto row = db().selectOne(u"SELECT * FROM PLANO_DE_CONTAS_MAPA"_s);
    EXPECT_EQ(row->int64(u"ID_ENTIDADE"_s), cliente);
    EXPECT_EQ(row->int64(u"ID_EMPRESA"_s), empresa);
    EXPECT_EQ(row->int64(u"ID_PLANO_DE_CONTA"_s), contaClientes);
    // The clear after the confirm forgets the account: the box and the held account agree.
    EXPECT_TRUE(find<QLineEdit>(window.get(), u"cbo_Conta_Contabil"_s)->text().isEmpty());
    EXPECT_EQ(window->heldAccount(), 0);
}

TEST_F(Form_Mapa_CContabilTest, TheDiscountOptionTellsAndChoosesSettlementForBothRoles)
{
    open();
    click(window.get(), u"cmd_NOVO"_s);
    option(u"Opt_Desconto"_s)->click();
    EXPECT_EQ(messages(), QStringList({kDescontoNotice}));
    EXPECT_EQ(dialogs->messages().back().title, u" "_s);
    EXPECT_FALSE(option(u"Opt_Cliente"_s)->isChecked());
    EXPECT_FALSE(option(u"Opt_Fornecedor"_s)->isChecked());
    EXPECT_TRUE(option(u"Opt_Baixa"_s)->isChecked());
    click(window.get(), u"cmd_CONFIRMAR"_s);
    const auto row = db().selectOne(u"SELECT * FROM PLANO_DE_CONTAS_MAPA"_s);
    EXPECT_TRUE(row->flag(u"Desconto"_s) && row->flag(u"Baixa"_s) && row->flag(u"Credito"_s));
    EXPECT_FALSE(row->flag(u"Cliente"_s) || row->flag(u"Fornecedor"_s) || row->flag(u"Provisao"_s));
    // The clear brings the defaults back.
    EXPECT_TRUE(option(u"Opt_Cliente"_s)->isChecked());
    EXPECT_FALSE(option(u"Opt_Desconto"_s)->isChecked());
}

TEST_F(Form_Mapa_CContabilTest, AnEditedRowIsTheOneWrittenAndADeleteAsksFirst)
{
    open();
    choosePartner(u"CLIENTE ALFA LTDA"_s);
    click(window.get(), u"cmd_NOVO"_s);
    pick(companies(), u"Quintara Ltda"_s);
    click(window.get(), u"cmd_CONFIRMAR"_s);
    click(window.get(), u"cmd_CONFIRMAR"_s); // a second confirm adds a second row
    click(window.get(), u"cmd_FECHAR"_s);
    ASSERT_EQ(map()->rowCount(), 2);
    const qint64 first = map()->key(0);

    doubleClickRow(map(), 0);
    EXPECT_EQ(companies()->currentText(), u"Quintara Ltda"_s);
    clickRow(map(), 1); // another row clicked while the first is open
    option(u"Opt_Fornecedor"_s)->click();
    click(window.get(), u"cmd_CONFIRMAR"_s);
    EXPECT_TRUE(db().selectOne(u"SELECT Fornecedor FROM PLANO_DE_CONTAS_MAPA WHERE ID_MAPA_CONTAS = ?"_s, {first})->flag(u"Fornecedor"_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PLANO_DE_CONTAS_MAPA WHERE Fornecedor = TRUE"_s), 1);
    click(window.get(), u"cmd_FECHAR"_s);

    clickRow(map(), 0);
    dialogs->answerMessage(DialogAnswer::No);
    click(window.get(), u"cmd_EXCLUIR"_s);
    EXPECT_EQ(map()->rowCount(), 2);
    dialogs->answerMessage(DialogAnswer::Yes);
    click(window.get(), u"cmd_EXCLUIR"_s);
    EXPECT_EQ(map()->rowCount(), 1);
    EXPECT_EQ(dialogs->messages().back().text, u"Deseja realmente Excluir esse Item?"_s);
    EXPECT_EQ(dialogs->messages().back().title, u"EXCLUINDO"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PLANO_DE_CONTAS_MAPA WHERE EXCLUIDO = TRUE"_s), 1);
}

TEST_F(Form_Mapa_CContabilTest, TheCompaniesOfferedAreThoseTheUserMayLogInTo)
{
    const qint64 user = db().insert(u"USUARIOS"_s, u"ID_USUARIO"_s, {{u"Usuario"_s, u"ana"_s}, {u"Master"_s, false}, {u"EXCLUIDO"_s, false}});
    db().insert(u"USUARIOS_EMPRESAS"_s, u"ID_USUARIO_EMPRESA"_s, {{u"ID_Usuario"_s, user}, {u"ID_EMPRESA"_s, empresa}, {u"Habilitada"_s, true}});
    run.session().login.ID_USUARIO_LOGADO = user;
    common::setLoginKind(common::LoginKind::User);
    // A row of the other company for the same partner is not shown.
    db().insert(u"PLANO_DE_CONTAS_MAPA"_s, u"ID_MAPA_CONTAS"_s,
        {{u"ID_EMPRESA"_s, outraEmpresa}, {u"ID_ENTIDADE"_s, cliente}, {u"EXCLUIDO"_s, false}, {u"Cliente"_s, true}});
    open();
    QStringList offered;
    for (int i = 0; i < companies()->count(); ++i)
        offered << companies()->itemText(i);
    EXPECT_EQ(offered, QStringList({u"Quintara Ltda"_s}));
    choosePartner(u"CLIENTE ALFA LTDA"_s);
    EXPECT_EQ(map()->rowCount(), 0);

    common::setLoginKind(common::LoginKind::Support);
    open();
    EXPECT_EQ(companies()->count(), 2);
    choosePartner(u"CLIENTE ALFA LTDA"_s);
    EXPECT_EQ(map()->rowCount(), 1);
}

TEST_F(Form_Mapa_CContabilTest, ThePrintShowsEveryLiveMapRow)
{
    ASSERT_TRUE(run.installReportDefinitions());
    db().insert(u"PLANO_DE_CONTAS_MAPA"_s, u"ID_MAPA_CONTAS"_s,
        {{u"ID_EMPRESA"_s, outraEmpresa}, {u"ID_ENTIDADE"_s, cliente}, {u"ID_PLANO_DE_CONTA"_s, contaClientes}, {u"EXCLUIDO"_s, false}});
    QList<QPointer<platform::reports::ReportPreview>> previews;
    const auto connection = QObject::connect(&shell::ReportLauncher::instance(), &shell::ReportLauncher::previewShown,
        [&](platform::reports::ReportPreview* p) { previews << p; });
    open();
    click(window.get(), u"cmd_Imprimir"_s);
    QObject::disconnect(connection);
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u" | "_s).toStdString();
    delete previews.first().data();
}

} // namespace
