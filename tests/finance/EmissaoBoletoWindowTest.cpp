// The bank slip window: the company's list, the proposed number, the cascading bank and
// account choices and the confirm, delete and file buttons.
#include "ScreenCheck.h"
#include "SlipFixture.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "finance/ui/Form_EmissaoBoleto.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace testing_support;
using platform::DialogAnswer;

// Drives the real window through its controls and checks the outcome in the BOLETOS table, in the
// list and in the recorded dialogs. Tests store the slips they need first and then call open(),
// because the window shows what the database held by then. Dialog answers are queued before the
// click that raises the dialog. The session, the database and the window area are shared through
// the fixture.
class EmissaoBoletoWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before a window exists: the company decides which slips are listed, and the server
        // date becomes the issue date of a new slip, 05/03/2015.
        run.session().login.ID_EMPRESA_LOGADA = 1;
        run.session().login.USUARIO_LOGADO = u"ANA"_s;
        run.session().DATA_SERVIDOR = QDate(2015, 3, 5);
        area.resize(1366, 768);
        area.show();
    }
    void open()
    {
        area.closeAllSubWindows();
        // The area takes ownership of the form through addSubWindow, so the tests keep a plain
        // pointer and do not delete it.
        window = new finance::Form_EmissaoBoleto;
        area.addSubWindow(window)->show();
        QApplication::processEvents();
    }
    qint64 slip(qint64 empresa, const QString& numero, bool excluido = false)
    {
        return run.db().insert(u"BOLETOS"_s, u"ID_BOLETO"_s, {{u"ID_EMPRESA"_s, empresa}, {u"NOSSO_NUMERO"_s, numero}, {u"EXCLUIDO"_s, excluido}});
    }
    // The button as the keyboard reaches it, also where the list covers it.
    void press(const QString& name) { find<QPushButton>(window, name)->click(); }
    QLineEdit* box(const QString& name) { return find<QLineEdit>(window, name); }
    platform::ComboBox* combo(const QString& name) { return find<platform::ComboBox>(window, name); }
    platform::ListView* slips() { return find<platform::ListView>(window, u"listview_Boletos"_s); }
    // Counts deleted slips and those of other companies too, so a refused save shows as an
    // unchanged total.
    qint64 count() { return run.db().scalar(u"SELECT COUNT(*) FROM BOLETOS"_s).toLongLong(); }
    std::optional<platform::Row> newest() { return run.db().selectOne(u"SELECT * FROM BOLETOS ORDER BY ID_BOLETO DESC"_s); }

    // Members are destroyed in reverse order: the area goes first and takes the form with it while
    // the dialogs and the session still exist.
    TestSession run;
    platform::ScopedDialogs dialogs;
    QMdiArea area;
    finance::Form_EmissaoBoleto* window = nullptr;
};

// The slip list and the editing tab of a new slip, opened as a user opens them on the
// smallest screen: a picture of each, and every control shown reachable, readable and captioned.
TEST_F(EmissaoBoletoWindow, TheEditingTabIsUsableAtTheSmallScreen)
{
    open();
    checkScreen(window, u"Form_EmissaoBoleto-lista"_s);
    click(window, u"cmd_NovoRegistro"_s);
    QApplication::processEvents();
    checkScreen(window, u"Form_EmissaoBoleto-boleto"_s);
    EXPECT_TRUE(showsNoInternalNames(window));
}

TEST_F(EmissaoBoletoWindow, ABareConfirmKeepsTheOpeningInterestCodeAndAddClearsIt)
{
    open();
    // Confirms without starting a new slip, so the list still covers the button and press() is
    // used instead of a mouse click.
    press(u"cmd_Salvar"_s);
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(newest()->text(u"CODIGO_JUROS"_s), u"1 - Valor por dia."_s);

    click(window, u"cmd_NovoRegistro"_s);
    EXPECT_EQ(box(u"txt_NossoNumero"_s)->text(), u"1"_s) << "the first slip had no number";
    EXPECT_EQ(box(u"txt_DtEmissao"_s)->text(), u"05/03/2015"_s);
    click(window, u"cmd_Salvar"_s);
    const auto row = newest();
    ASSERT_TRUE(row);
    // Starting a new slip cleared the interest code that the bare confirm above had stored, and an
    // empty choice is written as NULL rather than as empty text.
    EXPECT_TRUE(row->isNull(u"CODIGO_JUROS"_s));
    EXPECT_EQ(row->text(u"NOSSO_NUMERO"_s), u"1"_s);
    EXPECT_EQ(row->date(u"DATA_EMISSAO"_s), QDate(2015, 3, 5));
    EXPECT_TRUE(row->decimal(u"VALOR"_s).isZero());
    EXPECT_EQ(row->text(u"ACEITE"_s), u"N"_s);
    EXPECT_EQ(row->int64(u"ID_BANCO"_s), 0);
    EXPECT_EQ(row->int64(u"ID_ENTIDADE_SACADO"_s), 0);
    EXPECT_TRUE(slips()->isVisible());
}

// With 41 stored the window proposes 42. A row inserted directly then takes 42, and since the box
// was not edited the save moves on to 43 instead of refusing.
TEST_F(EmissaoBoletoWindow, TheProposalMovesOnWhenAnotherWorkstationTookIt)
{
    slip(1, u"41"_s);
    open();
    click(window, u"cmd_NovoRegistro"_s);
    ASSERT_EQ(box(u"txt_NossoNumero"_s)->text(), u"42"_s);
    slip(1, u"42"_s); // confirmed elsewhere meanwhile
    click(window, u"cmd_Salvar"_s);
    EXPECT_EQ(newest()->text(u"NOSSO_NUMERO"_s), u"43"_s);
}

TEST_F(EmissaoBoletoWindow, ATypedNumberAlreadyUsedIsRefusedAndNothingStored)
{
    slip(1, u"42"_s);
    open();
    click(window, u"cmd_NovoRegistro"_s);
    // The number is replaced through key events, as a user would do it. That makes it a typed
    // number, which is refused when taken, where an untouched proposal would be moved on.
    box(u"txt_NossoNumero"_s)->clear();
    box(u"txt_NossoNumero"_s)->setFocus();
    typeKeys(box(u"txt_NossoNumero"_s), u"42"_s);
    click(window, u"cmd_Salvar"_s);
    EXPECT_EQ(dialogs->messages().back().text, u"Nosso Número já utilizado para essa empresa."_s);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(box(u"txt_NossoNumero"_s)->text(), u"42"_s) << "the boxes keep what was typed";

    // The number is now a free one, so the unreadable amount is what remains to stop the save. The
    // count stays at the one slip stored at the start.
    box(u"txt_Valor"_s)->setText(u"12,x"_s);
    box(u"txt_NossoNumero"_s)->setText(u"43"_s);
    click(window, u"cmd_Salvar"_s);
    EXPECT_TRUE(dialogs->messages().back().text.contains(u"Valor"_s));
    EXPECT_EQ(count(), 1);
}

TEST_F(EmissaoBoletoWindow, TheBankAndAccountPicksCascade)
{
    const finance_tests::GoldenSlip golden = finance_tests::addGoldenSlip(run.db());
    open();
    click(window, u"cmd_NovoRegistro"_s);
    // Picking the bank fills its code and narrows both account boxes to that bank's single
    // account.
    pick(combo(u"cbo_Banco"_s), u"Banco Exemplo"_s);
    EXPECT_EQ(combo(u"cbo_CodBanco"_s)->currentText(), u"341"_s);
    EXPECT_EQ(combo(u"cbo_CC"_s)->count(), 1);
    EXPECT_EQ(combo(u"cbo_CC"_s)->itemText(0), u"12345-6"_s);
    EXPECT_EQ(combo(u"cbo_ContaApelido"_s)->count(), 1);
    pick(combo(u"cbo_ContaApelido"_s), u"Principal"_s);
    // The account list offers 12345-6 with its check digit, but a pick by nickname shows the
    // number without it. The reopened slip below shows the same short form.
    EXPECT_EQ(combo(u"cbo_CC"_s)->currentText(), u"12345"_s) << "the bare number";
    pick(combo(u"cbo_Convenio"_s), u"987654"_s);
    pick(combo(u"cbo_Participante"_s), u"Comércio D'Ávila Ltda"_s);
    box(u"txt_Valor"_s)->setText(u"1.234,56"_s);
    // Quotes and SQL text must be stored literally, which holds as long as the value is bound and
    // not pasted into the statement.
    box(u"txt_Documento"_s)->setText(u"D'Ávila'; DROP TABLE BOLETOS; --"_s);
    click(window, u"cmd_Salvar"_s);
    const auto stored = [this] {
        // Leaves out the fixture's own slip by the default key of GoldenSlip, so the slip saved
        // here is found whichever of the two keys is higher.
        return run.db().selectOne(u"SELECT * FROM BOLETOS WHERE ID_BOLETO <> ? ORDER BY ID_BOLETO DESC"_s, {finance_tests::GoldenSlip{}.idBoleto});
    };
    const auto row = stored();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int64(u"ID_BANCO"_s), golden.idBanco);
    EXPECT_EQ(row->int64(u"ID_BANCO_CONTA"_s), golden.idConta);
    EXPECT_EQ(row->int64(u"ID_BANCO_CONTA_CONVENIO"_s), golden.idConvenio);
    EXPECT_EQ(row->int64(u"ID_ENTIDADE_SACADO"_s), golden.idSacado);
    EXPECT_EQ(row->decimal(u"VALOR"_s), platform::Decimal::fromCents(123456));
    EXPECT_EQ(row->text(u"NUMERO_DOCUMENTO"_s), u"D'Ávila'; DROP TABLE BOLETOS; --"_s);

    // The row can be found by its key only if the list was reloaded after the save.
    const int added = rowWith(slips(), 0, QString::number(row->int64(u"ID_BOLETO"_s)));
    ASSERT_GE(added, 0);
    doubleClickRow(slips(), added);
    EXPECT_EQ(box(u"txt_Valor"_s)->text(), u"1.234,56"_s);
    EXPECT_EQ(combo(u"cbo_CC"_s)->currentText(), u"12345"_s);
    EXPECT_EQ(combo(u"cbo_Banco"_s)->currentText(), u"Banco Exemplo"_s);
    EXPECT_EQ(combo(u"cbo_Participante"_s)->currentText(), u"Comércio D'Ávila Ltda"_s);
    // Nothing is picked again before this save, so the account key has to come from what the
    // double click loaded.
    click(window, u"cmd_Salvar"_s);
    EXPECT_EQ(stored()->int64(u"ID_BANCO_CONTA"_s), golden.idConta) << "the update keeps the picks it loaded";
}

TEST_F(EmissaoBoletoWindow, OnlyTheCompanysLiveSlipsAreListedAndDeleteAsks)
{
    // Three slips are stored and one may show: 8 belongs to another company and 9 is marked as
    // deleted.
    const qint64 mine = slip(1, u"7"_s);
    slip(2, u"8"_s);
    slip(1, u"9"_s, true);
    open();
    ASSERT_EQ(slips()->rowCount(), 1);
    EXPECT_EQ(slips()->key(0), mine);

    click(window, u"cmd_EXCLUIR"_s);
    EXPECT_TRUE(dialogs->messages().empty()) << "nothing chosen: nothing asked";
    clickRow(slips(), 0);
    // The answer is queued first because the question is raised and answered within the click.
    dialogs->answerMessage(DialogAnswer::Yes);
    click(window, u"cmd_EXCLUIR"_s);
    EXPECT_EQ(dialogs->messages().back().text, u"Deseja realmente Excluir esse Boleto?"_s);
    EXPECT_EQ(slips()->rowCount(), 0);
    // Deleting sets a flag: the slip leaves the list, but its row stays in the table.
    EXPECT_TRUE(run.db().scalar(u"SELECT EXCLUIDO FROM BOLETOS WHERE ID_BOLETO = ?"_s, {mine}).toBool());
}

TEST_F(EmissaoBoletoWindow, TheFileButtonWritesTheChosenSlip)
{
    finance_tests::addGoldenSlip(run.db());
    // Declared before the file, so the file is closed before the directory is removed with its
    // contents.
    QTemporaryDir out;
    open();
    clickRow(slips(), 0);
    const QString path = out.filePath(u"boleto.txt"_s);
    dialogs->answerFile(path);
    click(window, u"cmd_GerarBoleto"_s);
    EXPECT_EQ(dialogs->messages().back().text, u"BOLETO GERADO COM EXITO!"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The whole file is compared byte by byte, so encoding, padding and line ends count as well as
    // the values.
    EXPECT_EQ(file.readAll(), finance_tests::goldenBytes());
}

} // namespace
