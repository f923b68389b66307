// The chart of accounts window driven as a user would, on both engines.
#include "FinanceWindowSupport.h"

#include "finance/ui/Form_PlanoContas.h"
#include "platform/widgets/ListView.h"

#include <QGroupBox>

using namespace Qt::StringLiterals;
using namespace testing_support;
using platform::DialogAnswer;

namespace {

class Form_PlanoContasTest : public finance_testing::FinanceWindowTest {
protected:
    void SetUp() override
    {
        window.show();
        QCoreApplication::processEvents();
    }
    platform::ListView* list() { return find<platform::ListView>(&window, u"lstv_PlanodeContas"_s); }
    void fill(const QString& code, const QString& name, const QString& reduced)
    {
        type(&window, u"txt_ContaContabil"_s, code);
        type(&window, u"txt_DescricaoConta"_s, name);
        type(&window, u"txt_Conta_Reduzida"_s, reduced);
    }
    void add(const QString& code, const QString& name, const QString& reduced = {})
    {
        click(&window, u"cmd_AddUnidadeMedida"_s);
        fill(code, name, reduced);
        click(&window, u"cmd_SalvaCC"_s);
    }
    void edit(const QString& code)
    {
        const int row = rowWith(list(), 1, code);
        ASSERT_GE(row, 0) << code.toStdString();
        doubleClickRow(list(), row);
    }
    bool frameOpen() { return find<QGroupBox>(&window, u"Frame_CC"_s)->isVisible(); }
    qint64 titleUsing(qint64 account)
    {
        return db().insert(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s,
            {{u"ID_EMPRESA"_s, empresa}, {u"ID_Conta_Contabil"_s, account}, {u"EXCLUIDO"_s, true}});
    }

    finance::Form_PlanoContas window;
};

TEST_F(Form_PlanoContasTest, AnEmptyCodeOrNameIsRefusedAndNothingIsStored)
{
    click(&window, u"cmd_AddUnidadeMedida"_s);
    fill({}, {}, u"12"_s);
    click(&window, u"cmd_SalvaCC"_s);
    fill(u"1.1"_s, {}, {});
    click(&window, u"cmd_SalvaCC"_s);

    EXPECT_EQ(messages(), QStringList({u"Campo Conta Contábil vazio. Adicione alguma conta para poder prosseguir."_s,
                              u"Campo Descrição vazio. Adicione uma descrição para poder prosseguir."_s}));
    EXPECT_TRUE(frameOpen());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PLANO_DE_CONTAS"_s), 0);
}

TEST_F(Form_PlanoContasTest, AccountsAreStoredForTheLoggedCompanyAndListedByCodeAsText)
{
    account(u"1.0"_s, u"De outra empresa"_s, {}, outraEmpresa);
    add(u"1.2"_s, u"Caixa"_s, u"12"_s);
    add(u"1.10"_s, u"Bancos"_s);
    add(u"1.2"_s, u"Caixa filial"_s); // codes need not be unique

    EXPECT_FALSE(frameOpen());
    EXPECT_EQ(column(list(), 1), QStringList({u"1.10"_s, u"1.2"_s, u"1.2"_s}));
    QStringList names = column(list(), 2);
    EXPECT_EQ(names.first(), u"Bancos"_s);
    names.sort();
    EXPECT_EQ(names, QStringList({u"Bancos"_s, u"Caixa"_s, u"Caixa filial"_s}));
    const auto bancos = db().selectOne(u"SELECT * FROM PLANO_DE_CONTAS WHERE DESCRICAO = ?"_s, {u"Bancos"_s});
    ASSERT_TRUE(bancos);
    EXPECT_TRUE(bancos->isNull(u"CONTA_REDUZIDA"_s));
    EXPECT_EQ(bancos->int64(u"ID_EMPRESA"_s), empresa);
    EXPECT_FALSE(bancos->flag(u"EXCLUIDO"_s));
    EXPECT_EQ(bancos->text(u"USUARIO_CADASTRO"_s), u"ana"_s);
    EXPECT_EQ(bancos->date(u"DATA_CADASTRO"_s), QDate(2024, 3, 15));
}

TEST_F(Form_PlanoContasTest, ChangingAnAccountTitlesUseAsksFirstAndNoKeepsTheFrameOpen)
{
    const qint64 used = account(u"2.1"_s, u"Fornecedores"_s);
    titleUsing(used);
    window.loadList();

    edit(u"2.1"_s);
    type(&window, u"txt_DescricaoConta"_s, u"Fornecedores D'Ávila"_s);
    dialogs->answerMessage(DialogAnswer::No);
    click(&window, u"cmd_SalvaCC"_s);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].title, u"ALTERANDO."_s);
    EXPECT_EQ(dialogs->messages()[0].text,
        u"Conta Contábil em Uso. A edição afetará os itens onde está conta está vinculada!\r\n\r\n"
        "Deseja realmente Alterar essa Conta_Contábil?"_s);
    EXPECT_TRUE(frameOpen());
    EXPECT_EQ(find<QLineEdit>(&window, u"txt_DescricaoConta"_s)->text(), u"Fornecedores D'Ávila"_s);
    EXPECT_EQ(db().scalar(u"SELECT DESCRICAO FROM PLANO_DE_CONTAS WHERE ID_PLANO_DE_CONTA = ?"_s, {used}).toString(), u"Fornecedores"_s);

    dialogs->answerMessage(DialogAnswer::Yes);
    click(&window, u"cmd_SalvaCC"_s);
    EXPECT_FALSE(frameOpen());
    EXPECT_EQ(db().scalar(u"SELECT DESCRICAO FROM PLANO_DE_CONTAS WHERE ID_PLANO_DE_CONTA = ?"_s, {used}).toString(),
        u"Fornecedores D'Ávila"_s);
}

TEST_F(Form_PlanoContasTest, DeletingAnAccountInUseAsksTheLongerQuestionAndStillDeletesIt)
{
    const qint64 used = account(u"2.1"_s, u"Fornecedores"_s);
    account(u"3.1"_s, u"Receitas"_s);
    titleUsing(used);
    window.loadList();

    clickRow(list(), rowWith(list(), 1, u"3.1"_s));
    dialogs->answerMessage(DialogAnswer::No);
    click(&window, u"cmd_exlcuir_end"_s);
    clickRow(list(), rowWith(list(), 1, u"2.1"_s));
    dialogs->answerMessage(DialogAnswer::Yes);
    click(&window, u"cmd_exlcuir_end"_s);

    ASSERT_EQ(dialogs->messages().size(), 2u);
    EXPECT_EQ(dialogs->messages()[0].text, u"Deseja realmente Excluir essa Conta_Contábil?"_s);
    EXPECT_EQ(dialogs->messages()[0].title, u"EXCLUINDO."_s);
    EXPECT_TRUE(dialogs->messages()[1].text.startsWith(u"Conta Contábil em Uso. A exclusão afetará"_s));
    EXPECT_EQ(column(list(), 1), QStringList({u"3.1"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PLANO_DE_CONTAS WHERE EXCLUIDO = TRUE AND ID_PLANO_DE_CONTA = ?"_s, {used}), 1);
}

TEST_F(Form_PlanoContasTest, AnotherCompanysAccountIsNeverListedNorChanged)
{
    const qint64 foreign = account(u"1.1"_s, u"Caixa da outra"_s, {}, outraEmpresa);
    account(u"1.1"_s, u"Caixa"_s);
    window.loadList();
    EXPECT_EQ(column(list(), 2), QStringList({u"Caixa"_s}));
    // A key that is not the company's cannot be opened for editing.
    EXPECT_FALSE(window.edit(foreign));
    EXPECT_EQ(db().scalar(u"SELECT DESCRICAO FROM PLANO_DE_CONTAS WHERE ID_PLANO_DE_CONTA = ?"_s, {foreign}).toString(),
        u"Caixa da outra"_s);
}

} // namespace
