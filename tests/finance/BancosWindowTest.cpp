// The bank register window: banks, their accounts and billing agreements, driven as a user
// would on a throwaway database.
#include "ScreenCheck.h"
#include "TestDatabase.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "common/Configuration.h"
#include "finance/ui/Form_Bancos.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;
using namespace testing_support;
using platform::DialogAnswer;

const QString kKey = QString::fromLatin1(QByteArray(32, '\x42').toBase64());

class BancosWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        run.session().login.USUARIO_LOGADO = u"ANA"_s;
        ASSERT_TRUE(common::GRAVAR_INI(u"Credenciais"_s, u"Chave"_s, kKey, run.session().configuration().filePath));
        area.resize(1366, 768);
        area.show();
        window = new finance::Form_Bancos;
        QMdiSubWindow* frame = area.addSubWindow(window);
        frame->show();
        QApplication::processEvents();
    }

    qint64 addBank(const QString& cod, const QString& name, const QVariant& fantasia = {})
    {
        return run.db().insert(u"BANCOS"_s, u"ID_BANCO"_s, {{u"COD"_s, cod}, {u"BANCO"_s, name}, {u"FANTASIA"_s, fantasia}, {u"EXCLUIDO"_s, false}});
    }
    qint64 addAccount(qint64 bank, const QString& conta)
    {
        return run.db().insert(u"BANCOS_CONTAS"_s, u"ID_BANCO_CONTA"_s,
                               {{u"ID_BANCO"_s, bank}, {u"Conta"_s, conta}, {u"Conta_Digito"_s, u"1"_s}, {u"EXCLUIDO"_s, false}});
    }
    platform::ListView* list(const QString& name) { return find<platform::ListView>(window, name); }
    QLineEdit* box(const QString& name) { return find<QLineEdit>(window, name); }
    void type(const QString& name, const QString& text)
    {
        QLineEdit* edit = box(name);
        edit->setFocus();
        typeKeys(edit, text);
    }
    void reopenWindow()
    {
        area.closeAllSubWindows();
        window = new finance::Form_Bancos;
        area.addSubWindow(window)->show();
        QApplication::processEvents();
    }
    qint64 count(const QString& table) { return run.db().scalar(u"SELECT COUNT(*) FROM "_s + table).toLongLong(); }

    TestSession run;
    platform::ScopedDialogs dialogs;
    QMdiArea area;
    finance::Form_Bancos* window = nullptr;
};

// The bank, account and agreement sections, opened as a user opens them in a 1366×768 main
// window, pictured with no control crushed below its text or off the screen.
TEST_F(BancosWindow, EverySectionIsUsableOnTheSmallScreen)
{
    addAccount(addBank(u"341"_s, u"Banco Exemplo"_s), u"12345"_s);
    const struct {
        const char* picture;
        std::function<void(QWidget*)> opens;
    } sections[] = {
        { "Form_Bancos-banco", [](QWidget* w) { click(w, u"cmd_Add_Banco"_s); } },
        { "Form_Bancos-conta", [](QWidget* w) {
             clickRow(find<platform::ListView>(w, u"lstv_Bancos"_s), 0);
             click(w, u"cmd_Add_CCorrente"_s);
         } },
        { "Form_Bancos-convenio", [](QWidget* w) {
             clickRow(find<platform::ListView>(w, u"lstv_Bancos"_s), 0);
             clickRow(find<platform::ListView>(w, u"lstv_CCorrente"_s), 0);
             click(w, u"cmd_Add_Convenio"_s);
         } },
    };
    for (const auto& section : sections) {
        SCOPED_TRACE(section.picture);
        reopenWindow();
        area.subWindowList().constLast()->showMaximized();
        QApplication::processEvents();
        section.opens(window);
        QApplication::processEvents();
        EXPECT_TRUE(dialogs->messages().empty());
        checkScreen(window, QString::fromLatin1(section.picture));
    }
}

TEST_F(BancosWindow, ANewBankIsStoredAsTypedAndListed)
{
    click(window, u"cmd_Add_Banco"_s);
    type(u"txt_Numero_Banco"_s, u"341"_s);
    type(u"txt_Razao_Social"_s, u"Banco Exemplo"_s);
    click(window, u"cmd_Salvar_Banco"_s);

    const auto row = run.db().selectOne(u"SELECT * FROM BANCOS"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(u"COD"_s), u"341"_s);
    EXPECT_EQ(row->text(u"BANCO"_s), u"Banco Exemplo"_s);
    EXPECT_TRUE(row->isNull(u"FANTASIA"_s));
    EXPECT_FALSE(row->value(u"EXCLUIDO"_s).toBool());
    EXPECT_EQ(row->text(u"USUARIO_CADASTRO"_s), u"ANA"_s);
    EXPECT_EQ(column(list(u"lstv_Bancos"_s), 3), QStringList{QString()});
    EXPECT_FALSE(find<QWidget>(window, u"Frame_Banco"_s)->isVisible());

    click(window, u"cmd_Add_Banco"_s);
    type(u"txt_Razao_Social"_s, u"Sem Número"_s);
    click(window, u"cmd_Salvar_Banco"_s);
    EXPECT_EQ(run.db().scalar(u"SELECT COD FROM BANCOS WHERE BANCO = ?"_s, {u"Sem Número"_s}).toString(), u"0"_s);
}

TEST_F(BancosWindow, ABankWithoutNameIsRefusedAndThePanelKeepsItsText)
{
    click(window, u"cmd_Add_Banco"_s);
    type(u"txt_Numero_Banco"_s, u"001"_s);
    click(window, u"cmd_Salvar_Banco"_s);
    ASSERT_FALSE(dialogs->messages().empty());
    EXPECT_EQ(dialogs->messages().back().text, u"Adicione um nome para o Banco."_s);
    EXPECT_TRUE(find<QWidget>(window, u"Frame_Banco"_s)->isVisible());
    EXPECT_EQ(box(u"txt_Numero_Banco"_s)->text(), u"001"_s);
    EXPECT_EQ(count(u"BANCOS"_s), 0);
}

TEST_F(BancosWindow, TheSearchMatchesTheChosenNameInAnyCaseOrderedByCode)
{
    addBank(u"237"_s, u"Bradesco"_s, u"EXEMPLO DOIS"_s);
    addBank(u"001"_s, u"Exemplo Razão"_s, u"Outro"_s);
    addBank(u"104"_s, u"Caixa"_s, u"Exemplar"_s);
    addBank(u"033"_s, u"Santander"_s, u"Exemplo Três"_s);
    reopenWindow();
    find<QRadioButton>(window, u"opt_fantasia"_s)->click();
    type(u"txt_pesquisa"_s, u"exem"_s);
    EXPECT_EQ(column(list(u"lstv_Bancos"_s), 1), QStringList({u"033"_s, u"104"_s, u"237"_s}));
    find<QRadioButton>(window, u"opt_razaosocial"_s)->click();
    EXPECT_EQ(column(list(u"lstv_Bancos"_s), 1), QStringList({u"001"_s}));
    type(u"txt_pesquisa"_s, u"'"_s);
    EXPECT_EQ(box(u"txt_pesquisa"_s)->text(), u"exem"_s) << "apostrophes are removed from the search";
}

TEST_F(BancosWindow, AnOpenPanelLocksTheNineControlsUntilItCloses)
{
    addBank(u"341"_s, u"Banco Exemplo"_s);
    reopenWindow();
    const QStringList locked{u"cmd_Excluir_Banco"_s, u"cmd_Add_Banco"_s, u"cmd_Excluir_CCorrente"_s, u"cmd_Add_CCorrente"_s,
                             u"cmd_Add_Convenio"_s, u"cmd_Excluir_Convenio"_s, u"lstv_Bancos"_s, u"lstv_CCorrente"_s, u"LstV_Convenios"_s};
    clickRow(list(u"lstv_Bancos"_s), 0);
    for (const QString& panel : {u"cmd_Add_Banco"_s, u"cmd_Add_CCorrente"_s}) {
        click(window, panel);
        for (const QString& name : locked)
            EXPECT_FALSE(find<QWidget>(window, name)->isEnabled()) << panel.toStdString() << " " << name.toStdString();
        EXPECT_TRUE(box(u"txt_pesquisa"_s)->isEnabled());
        click(window, panel == u"cmd_Add_Banco"_s ? u"cmd_Fechar_Banco"_s : u"cmd_Fechar_CCorrente"_s);
        for (const QString& name : locked)
            EXPECT_TRUE(find<QWidget>(window, name)->isEnabled()) << panel.toStdString() << " " << name.toStdString();
        clickRow(list(u"lstv_Bancos"_s), 0);
    }
}

TEST_F(BancosWindow, DeletingABankAsksThenHidesItAndEmptiesTheAccounts)
{
    const qint64 bank = addBank(u"341"_s, u"Banco Exemplo"_s);
    addAccount(bank, u"12345"_s);
    reopenWindow();
    clickRow(list(u"lstv_Bancos"_s), 0);
    ASSERT_EQ(list(u"lstv_CCorrente"_s)->rowCount(), 1);
    dialogs->answerMessage(DialogAnswer::Yes);
    click(window, u"cmd_Excluir_Banco"_s);
    EXPECT_EQ(dialogs->messages().back().text, u"Deseja realmente Excluir esse Banco?"_s);
    EXPECT_EQ(list(u"lstv_Bancos"_s)->rowCount(), 0);
    EXPECT_EQ(list(u"lstv_CCorrente"_s)->rowCount(), 0);
    EXPECT_TRUE(run.db().scalar(u"SELECT EXCLUIDO FROM BANCOS WHERE ID_BANCO = ?"_s, {bank}).toBool());
}

// A save that fails leaves the panel on the same bank, so the retry updates it.
TEST_F(BancosWindow, ARetryAfterAFailedUpdateUpdatesTheSameRow)
{
    addBank(u"341"_s, u"Banco Exemplo"_s);
    if (TestDatabase::engine() == platform::Engine::Sqlite) {
        run.db().executeUnprepared(u"CREATE TRIGGER bancos_falha BEFORE UPDATE ON BANCOS WHEN NEW.BANCO = 'FALHA' "
                                   "BEGIN SELECT RAISE(ABORT, 'falha'); END"_s);
    } else {
        run.db().executeUnprepared(u"CREATE FUNCTION bancos_falha() RETURNS trigger AS $$ BEGIN IF NEW.banco = 'FALHA' THEN "
                                   "RAISE EXCEPTION 'falha'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"_s);
        run.db().executeUnprepared(u"CREATE TRIGGER bancos_falha BEFORE UPDATE ON BANCOS FOR EACH ROW EXECUTE FUNCTION bancos_falha()"_s);
    }
    reopenWindow();
    doubleClickRow(list(u"lstv_Bancos"_s), 0);
    box(u"txt_Razao_Social"_s)->setText(u"FALHA"_s);
    click(window, u"cmd_Salvar_Banco"_s);
    EXPECT_TRUE(find<QWidget>(window, u"Frame_Banco"_s)->isVisible()) << "the failed save keeps the panel";
    box(u"txt_Razao_Social"_s)->setText(u"D'Ávila'; DROP TABLE BOLETOS; --"_s);
    click(window, u"cmd_Salvar_Banco"_s);
    EXPECT_EQ(count(u"BANCOS"_s), 1);
    EXPECT_EQ(run.db().scalar(u"SELECT BANCO FROM BANCOS"_s).toString(), u"D'Ávila'; DROP TABLE BOLETOS; --"_s);
}

TEST_F(BancosWindow, AccountsNeedABankAndKeepATypedAccountType)
{
    const qint64 bank = addBank(u"341"_s, u"Banco Exemplo"_s);
    reopenWindow();
    click(window, u"cmd_Add_CCorrente"_s);
    EXPECT_EQ(dialogs->messages().back().text, u"Selecione um Banco para Adicionar a Conta."_s);
    EXPECT_FALSE(find<QWidget>(window, u"Frame_CCorrente"_s)->isVisible());

    clickRow(list(u"lstv_Bancos"_s), 0);
    click(window, u"cmd_Add_CCorrente"_s);
    type(u"txt_Numero_Conta"_s, u"12345"_s);
    auto* tipo = find<platform::ComboBox>(window, u"cbo_ContaTipo"_s);
    tipo->setFocus();
    typeKeys(tipo, u"Salário"_s);
    find<QCheckBox>(window, u"chk_ContaValidacaoAtiva"_s)->setChecked(true);
    click(window, u"cmd_Salvar_CCorrente"_s);
    const auto row = run.db().selectOne(u"SELECT * FROM BANCOS_CONTAS"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int64(u"ID_BANCO"_s), bank);
    EXPECT_EQ(row->text(u"ContaTipo"_s), u"Salário"_s);
    EXPECT_TRUE(row->isNull(u"Agencia"_s));

    doubleClickRow(list(u"lstv_CCorrente"_s), 0);
    EXPECT_EQ(tipo->currentText(), u"Salário"_s);
    EXPECT_TRUE(find<QCheckBox>(window, u"chk_ContaValidacaoAtiva"_s)->isChecked());
}

TEST_F(BancosWindow, AgreementsNeedAnAccountAndKeepTheirTextsAsTyped)
{
    const qint64 bank = addBank(u"341"_s, u"Banco Exemplo"_s);
    const qint64 account = addAccount(bank, u"12345"_s);
    reopenWindow();
    clickRow(list(u"lstv_Bancos"_s), 0);
    click(window, u"cmd_Add_Convenio"_s);
    EXPECT_EQ(dialogs->messages().back().text, u"Selecione uma Conta para Adicionar o Convênio."_s);

    clickRow(list(u"lstv_CCorrente"_s), 0);
    click(window, u"cmd_Add_Convenio"_s);
    type(u"txt_ConvenioNumero"_s, u"987654"_s);
    box(u"txt_ConvenioDescricao"_s)->setText(u"D'Ávila'; DROP TABLE BOLETOS; --"_s);
    auto* cnab = find<platform::ComboBox>(window, u"cbo_ConvenioPadraoCNAB"_s);
    cnab->setFocus();
    typeKeys(cnab, u"444"_s);
    click(window, u"cmd_Salvar_Convenio"_s);
    const auto row = run.db().selectOne(u"SELECT * FROM BANCOS_CONTAS_CONVENIOS"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int64(u"ID_BANCO"_s), bank);
    EXPECT_EQ(row->int64(u"ID_BANCO_CONTA"_s), account);
    EXPECT_EQ(row->text(u"ConvenioPadraoCNAB"_s), u"444"_s);
    EXPECT_EQ(row->text(u"ConvenioDescricao"_s), u"D'Ávila'; DROP TABLE BOLETOS; --"_s);
    EXPECT_TRUE(row->isNull(u"ConvenioApiSecret"_s)) << "an empty credential stores null";
    doubleClickRow(list(u"LstV_Convenios"_s), 0);
    EXPECT_EQ(cnab->currentText(), u"444"_s);
}

TEST_F(BancosWindow, ACredentialIsStoredSealedAndComesBackExactlyIntoAMaskedBox)
{
    const qint64 bank = addBank(u"341"_s, u"Banco Exemplo"_s);
    addAccount(bank, u"12345"_s);
    reopenWindow();
    clickRow(list(u"lstv_Bancos"_s), 0);
    clickRow(list(u"lstv_CCorrente"_s), 0);
    click(window, u"cmd_Add_Convenio"_s);
    type(u"txt_ConvenioNumero"_s, u"987654"_s);
    QLineEdit* secret = box(u"txt_ConvenioAPI_Secret"_s);
    EXPECT_EQ(secret->echoMode(), QLineEdit::Password);
    secret->setFocus();
    typeKeys(secret, u"  s3cr3t "_s);
    click(window, u"cmd_Salvar_Convenio"_s);

    const QString stored = run.db().scalar(u"SELECT ConvenioApiSecret FROM BANCOS_CONTAS_CONVENIOS"_s).toString();
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(u"s3cr3t"_s));
    EXPECT_NE(stored, u"  s3cr3t "_s);
    EXPECT_FALSE(stored.contains(QString::fromLatin1(QByteArray("  s3cr3t ").toBase64())));
    platform::ListView* agreements = list(u"LstV_Convenios"_s);
    for (int c = 0; c < agreements->listModel()->columnCount(); ++c)
        EXPECT_FALSE(column(agreements, c).join(u'|').contains(u"s3cr3t"_s));

    doubleClickRow(agreements, 0);
    EXPECT_EQ(secret->text(), u"  s3cr3t "_s);
    EXPECT_EQ(secret->echoMode(), QLineEdit::Password);
    click(window, u"cmd_Salvar_Convenio"_s);
    EXPECT_EQ(count(u"BANCOS_CONTAS_CONVENIOS"_s), 1);
}

TEST_F(BancosWindow, WithoutAKeyAnAgreementWithACredentialIsNotSaved)
{
    const qint64 bank = addBank(u"341"_s, u"Banco Exemplo"_s);
    addAccount(bank, u"12345"_s);
    ASSERT_TRUE(common::GRAVAR_INI(u"Credenciais"_s, u"Chave"_s, QString(), run.session().configuration().filePath));
    reopenWindow();
    clickRow(list(u"lstv_Bancos"_s), 0);
    clickRow(list(u"lstv_CCorrente"_s), 0);
    click(window, u"cmd_Add_Convenio"_s);
    type(u"txt_ConvenioNumero"_s, u"987654"_s);
    box(u"txt_ConvenioAPI_KEY"_s)->setText(u"chave-da-api"_s);
    click(window, u"cmd_Salvar_Convenio"_s);
    EXPECT_EQ(dialogs->messages().back().text, u"Chave das credenciais não configurada."_s);
    EXPECT_EQ(count(u"BANCOS_CONTAS_CONVENIOS"_s), 0);
    EXPECT_TRUE(find<QWidget>(window, u"Frame_Convenio"_s)->isVisible());
    EXPECT_EQ(box(u"txt_ConvenioAPI_KEY"_s)->text(), u"chave-da-api"_s);
}

} // namespace
