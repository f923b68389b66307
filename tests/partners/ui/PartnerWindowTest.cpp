/*
 * Works the partner form as a user does: controls are found by object name, typed into, clicked
 * and left. The results are then read in three places: the dialogs raised, the text in the
 * controls and the rows in the test database. Rows a test needs in the list are inserted before
 * open(), and the answer to a question is queued before the click or focus change that raises it,
 * because the dialog is answered inside that call. Messages pile up for the whole test, so the
 * checks compare complete lists, totals or the part after a remembered size.
 */
#include "HostileTexts.h"
#include "PartnerTestSupport.h"
#include "PartnerWindowSupport.h"
#include "TestSession.h"

#include "partners/ui/Form_ENTIDADE.h"
#include "partners/ui/PartnersWindows.h"
#include "platform/data/RowReader.h"
#include "platform/data/TableDef.h"
#include "platform/text/Decimal.h"
#include "platform/widgets/ScopedDialogs.h"
#include "common/ui/desk/SearchWindowRegistry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace partners_testing;
using platform::DialogAnswer;

// gtest builds a new fixture for each test, so the session, the recorded messages and the window
// are not shared between tests.
class PartnerWindow : public ::testing::Test {
protected:
    // The window is not created here: most tests first have to store rows or prepare replies, and
    // they call open() when that is done.
    void SetUp() override
    {
        run.session().login.USUARIO_LOGADO = u"TESTE"_s;
        partners::registerSearchWindows(desk::searchWindowRegistry());
    }

    // Builds and shows the form on the data stored so far. Called again, it replaces the window
    // held in the member.
    void open()
    {
        window = std::make_unique<partners::Form_ENTIDADE>();
        window->show();
    }

    // A name that is missing, or that belongs to a control of another type, records a test failure
    // and gives a null pointer, so names and types must match those of the form.
    template <typename T> T* find(const QString& name) { return control<T>(window.get(), name); }
    QLineEdit* box(const QString& name) { return find<QLineEdit>(name); }
    QPushButton* button(const QString& name) { return find<QPushButton>(name); }
    platform::ListView* list(const QString& name) { return find<platform::ListView>(name); }

    // Texts come oldest first and cover the test from its start, not just the last click.
    QStringList messageTexts()
    {
        QStringList texts;
        for (const auto& request : dialogs->messages())
            texts << request.text;
        return texts;
    }

    // Reads the query's single value as an integer. A value that does not convert to a number also
    // gives 0, so an expected 0 needs a query known to work.
    qint64 count(const QString& sql, const QVariantList& params = {}) { return run.db().scalar(sql, params).toLongLong(); }

    // A new partner with the three checks passed.
    void typeNewPartner(const QString& razao, const QString& cnpj)
    {
        // click() does not move the focus and typeInto() sends no focus event, so the document box
        // is never left here. Its number is therefore first checked when the save button is
        // pressed.
        button(u"cmd_NovoRegistro"_s)->click();
        typeInto(box(u"txt_RazaoSocial"_s), razao);
        typeInto(box(u"txt_CNPJ"_s), cnpj);
        find<QCheckBox>(u"chk_Cliente"_s)->setChecked(true);
    }

    // Works only for a partner the list is showing. The ASSERT lines end this helper alone: after
    // a failure the calling test goes on.
    void openPartner(qint64 id)
    {
        platform::ListView* partners = list(u"lstv_Entidades"_s);
        const int row = rowOfKey(partners, id);
        ASSERT_GE(row, 0);
        doubleClickRow(partners, row);
        ASSERT_EQ(window->COD_ENTIDADE(), id);
    }

    // Members are destroyed in reverse order: the window goes first, while the dialogs and the
    // database it works with still exist.
    testing_support::TestSession run;
    platform::ScopedDialogs dialogs;
    std::unique_ptr<partners::Form_ENTIDADE> window;
};

// Each case lacks exactly one requirement, so the message that comes last can be traced to that
// one check.
TEST_F(PartnerWindow, TheThreeChecksStopTheSaveWithTheirMessages)
{
    open();
    struct Case {
        QString razao;
        QString cnpj;
        bool cliente;
        QString message;
    };
    const Case cases[] = {
        {QString(), u"11222333000181"_s, true, u"Preencha o campo Razão Social."_s},
        {u"ACME"_s, QString(), true, u"Preencha o campo CNPJ/CPF."_s},
        {u"ACME"_s, u"11222333000181"_s, false, u"Escolha uma das opções:\r\n- Cliente\r\n- Fornecedor\r\n- Colaborador"_s},
    };
    for (const Case& c : cases) {
        button(u"cmd_NovoRegistro"_s)->click();
        typeInto(box(u"txt_RazaoSocial"_s), c.razao);
        typeInto(box(u"txt_CNPJ"_s), c.cnpj);
        find<QCheckBox>(u"chk_Cliente"_s)->setChecked(c.cliente);
        // Messages from earlier cases remain, so each pass counts from here. The totals run 0 to 2
        // for the first case (offer and refusal), 2 to 3 for the empty number, and 3 to 5 for the
        // last.
        const std::size_t before = dialogs->messages().size();
        // The number typed is checked by the save as leaving its box checks it: a valid CNPJ
        // is offered the registry's lookup first (No), then the save's own checks refuse.
        const std::size_t offered = c.cnpj.isEmpty() ? 0 : 1;
        if (offered)
            dialogs->answerMessage(DialogAnswer::No);
        button(u"cmd_SalvarEntidade"_s)->click();
        ASSERT_EQ(dialogs->messages().size(), before + offered + 1);
        if (offered) {
            EXPECT_EQ(dialogs->messages()[before].text, u"Deseja pesquisar as informações desse CNPJ na Internet ?"_s);
        }
        EXPECT_EQ(dialogs->messages().back().text, c.message);
        EXPECT_EQ(dialogs->messages().back().title, u"Atenção!"_s);
        EXPECT_EQ(dialogs->messages().back().icon, platform::MessageIcon::Exclamation);
        // Closes the refused record so that the next case starts from a new one.
        button(u"cmd_fechar_registro"_s)->click();
    }
    // Counts rows marked as deleted too, so zero means that no case wrote anything.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ENTIDADE"_s), 0);
}

TEST_F(PartnerWindow, TheFirstSaveInsertsAndTheSecondUpdatesTheSameRow)
{
    open();
    typeNewPartner(u"ACME LTDA"_s, u"52998224725"_s);
    EXPECT_EQ(box(u"txt_Fantasia"_s)->text(), u"ACME LTDA"_s); // copied while adding
    // Emptied after the copy was seen, to find out what the save does with a missing trade name:
    // below, eight asterisks are both stored and shown.
    box(u"txt_Fantasia"_s)->clear();
    typeInto(box(u"txt_limitePreAprovado"_s), u"1.500"_s);
    EXPECT_FALSE(button(u"cmd_add_endereco"_s)->isEnabled());

    button(u"cmd_SalvarEntidade"_s)->click();

    // The table was empty before the save, so the highest key is the one just inserted.
    const qint64 key = run.db().scalar(u"SELECT MAX(ID_ENTIDADE) FROM ENTIDADE"_s).toLongLong();
    EXPECT_EQ(window->COD_ENTIDADE(), key);
    EXPECT_TRUE(window->Alterando());
    // Compares the whole list: the success message comes first, then the request for the main
    // address, and nothing else.
    EXPECT_EQ(messageTexts(), QStringList({u"Salvo com Sucesso"_s, u"Cadastre o Endereço Principal."_s}));
    EXPECT_EQ(run.db().scalar(u"SELECT Fantasia FROM ENTIDADE WHERE ID_ENTIDADE = ?"_s, {key}).toString(), u"********"_s);
    EXPECT_EQ(box(u"txt_Fantasia"_s)->text(), u"********"_s);
    // The dot groups thousands, so the typed 1.500 is one thousand five hundred and returns with
    // two decimals after the save.
    EXPECT_EQ(box(u"txt_limitePreAprovado"_s)->text(), u"1.500,00"_s);
    EXPECT_EQ(box(u"txt_Comissao"_s)->text(), u"0"_s);
    EXPECT_TRUE(find<QCheckBox>(u"chk_contribuinte"_s)->isChecked());
    EXPECT_TRUE(button(u"cmd_add_endereco"_s)->isEnabled());
    EXPECT_TRUE(button(u"cmd_AdicionarContatos"_s)->isEnabled());

    // typeInto() clears the box and types key by key, so any copying into the trade name would
    // show after this line.
    typeInto(box(u"txt_RazaoSocial"_s), u"ACME SA"_s);
    EXPECT_EQ(box(u"txt_Fantasia"_s)->text(), u"********"_s); // a saved partner's trade name stays
    button(u"cmd_SalvarEntidade"_s)->click();

    // One row under the same key shows that the second save was an update, not another insert.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ENTIDADE"_s), 1);
    EXPECT_EQ(window->COD_ENTIDADE(), key);
    EXPECT_EQ(run.db().scalar(u"SELECT RazaoSocial FROM ENTIDADE WHERE ID_ENTIDADE = ?"_s, {key}).toString(), u"ACME SA"_s);
}

// SQLite keeps money as binary floating point, exact to 15 significant digits: a 16th would
// come back changed, so the box refuses it before anything is written, naming the box.
TEST_F(PartnerWindow, AnAmountOfSixteenSignificantDigitsIsRefusedNamingTheBox)
{
    open();
    window->resize(1366, 768);
    typeNewPartner(u"ACME LTDA"_s, u"52998224725"_s);
    // Fourteen digits before the comma and two after it make sixteen.
    typeInto(box(u"txt_limitePreAprovado"_s), u"12.345.678.901.234,56"_s);
    button(u"cmd_SalvarEntidade"_s)->click();
    ASSERT_FALSE(dialogs->messages().empty());
    const QString refused = dialogs->messages().back().text;
    EXPECT_TRUE(refused.contains(u"Limite Pré Aprovado R$"_s)) << refused.toStdString();
    EXPECT_TRUE(refused.contains(u"16 algarismos significativos"_s)) << refused.toStdString();
    // The refusal has to come before the insert, not after it with a row left behind.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ENTIDADE"_s), 0);

    // Thirteen digits and two decimals make fifteen, the longest amount accepted. The form is
    // still on the same new partner, so only this box is corrected before saving again.
    typeInto(box(u"txt_limitePreAprovado"_s), u"1.234.567.890.123,45"_s);
    button(u"cmd_SalvarEntidade"_s)->click();
    EXPECT_EQ(dialogs->messages().back().text, u"Cadastre o Endereço Principal."_s);
    const auto row = run.db().selectOne(u"SELECT Credito_Pre_Aprovado FROM ENTIDADE"_s);
    ASSERT_TRUE(row);
    // The unscaled 123456789012345 with scale 2 is 1234567890123.45, so the comparison is made on
    // exact digits and not on a floating-point value.
    EXPECT_EQ(row->decimal(u"Credito_Pre_Aprovado"_s), platform::Decimal::fromUnscaled(123456789012345, 2)) << "fifteen digits come back whole";
    EXPECT_EQ(box(u"txt_limitePreAprovado"_s)->text(), u"1.234.567.890.123,45"_s);
}

// The table is renamed after the window has opened and the boxes are filled, so that the failure
// falls on the save and not on loading the list.
TEST_F(PartnerWindow, AFailedSaveSaysWhatFailedAndNeverReportsSuccess)
{
    open();
    typeNewPartner(u"ACME LTDA"_s, u"52998224725"_s);
    run.db().executeUnprepared(u"ALTER TABLE ENTIDADE RENAME TO ENTIDADE_FORA"_s);

    button(u"cmd_SalvarEntidade"_s)->click();

    // The number typed is checked first, as leaving its box checks it: that check fails too.
    ASSERT_EQ(dialogs->messages().size(), 2u);
    EXPECT_TRUE(dialogs->messages().front().text.startsWith(u"Não foi possível verificar se o CNPJ/CPF já foi cadastrado."_s));
    EXPECT_TRUE(dialogs->messages().back().text.startsWith(u"O participante NÃO foi salvo."_s));
    EXPECT_EQ(dialogs->messages().back().icon, platform::MessageIcon::Critical);
    // Key 0 and Alterando() false mean the form still holds a partner that was never stored. Had
    // either changed, the form would treat a row that does not exist as saved.
    EXPECT_EQ(window->COD_ENTIDADE(), 0);
    EXPECT_FALSE(window->Alterando());
    // What the user typed survives the failure and need not be entered again.
    EXPECT_EQ(box(u"txt_RazaoSocial"_s)->text(), u"ACME LTDA"_s);
}

TEST_F(PartnerWindow, LeavingTheDocumentBoxOffersTheLookupOrReportsAnInvalidNumber)
{
    open();
    button(u"cmd_NovoRegistro"_s)->click();
    QLineEdit* cnpj = box(u"txt_CNPJ"_s);

    typeInto(cnpj, u"11222333000181"_s);
    dialogs->answerMessage(DialogAnswer::No);
    // The focus event is sent directly and handled before leave() returns, so the answer must
    // already be queued and the messages can be checked at once.
    leave(cnpj);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].text, u"Deseja pesquisar as informações desse CNPJ na Internet ?"_s);
    EXPECT_EQ(dialogs->messages()[0].title, u"CNPJ"_s);
    EXPECT_EQ(dialogs->messages()[0].defaultButton, 2);

    // Only the last check digit differs. For 1122233300018 the weighted sum is 120, which leaves
    // 10 when divided by 11, and 11 - 10 gives 1: the number ending in 81 is valid and this one is
    // not.
    typeInto(cnpj, u"11222333000182"_s);
    leave(cnpj);
    ASSERT_EQ(dialogs->messages().size(), 2u);
    EXPECT_EQ(dialogs->messages()[1].text, u"Esse CNPJ/CPF NÃO é Válido."_s);
    // The invalid number stays in the box for the user to correct.
    EXPECT_EQ(cnpj->text(), u"11222333000182"_s);

    typeInto(cnpj, u"52998224725"_s); // a CPF: no offer, no complaint
    leave(cnpj);
    // The total is still 2, so the valid eleven-digit number raised no message.
    EXPECT_EQ(dialogs->messages().size(), 2u);
}

TEST_F(PartnerWindow, TheRegistryFillsThePartnerOrLeavesWhatWasTyped)
{
    // Replies are set by path, and a later one replaces the earlier, so the same number can meet a
    // good answer, a malformed one and a timeout in turn.
    FakeHttp http;
    http.answer(u"/v1/cnpj/11222333000181"_s,
        jsonAnswer(uR"({"status":"OK","nome":"EMPRESA REGISTRADA LTDA","fantasia":"","abertura":"01/02/2003",
                       "telefone":"(11) 3333-4444","email":"x@y.com","cep":"01.310-100","numero":"1000","complemento":"CJ 1"})"_s));
    open();
    button(u"cmd_NovoRegistro"_s)->click();
    typeInto(box(u"txt_RazaoSocial"_s), u"DIGITADA"_s);
    QLineEdit* cnpj = box(u"txt_CNPJ"_s);

    typeInto(cnpj, u"11222333000181"_s);
    dialogs->answerMessage(DialogAnswer::Yes);
    leave(cnpj);
    // After a Yes the registry's name replaces the one typed.
    EXPECT_EQ(box(u"txt_RazaoSocial"_s)->text(), u"EMPRESA REGISTRADA LTDA"_s);
    // The reply's trade name is empty, and it must empty the box as well: neither the copy made
    // while typing DIGITADA nor the registry's company name may remain.
    EXPECT_EQ(box(u"txt_Fantasia"_s)->text(), QString());
    EXPECT_EQ(box(u"txt_DtAbertura"_s)->text(), u"01/02/2003"_s);
    // The brackets and the hyphen are dropped, and the space after the area code is kept.
    EXPECT_EQ(box(u"txt_telefone"_s)->text(), u"11 33334444"_s);

    // A malformed answer: a clear message, and the boxes keep what the user typed. (A number is
    // checked once: typed again, it is checked again.)
    http.answer(u"/v1/cnpj/11222333000181"_s, jsonAnswer(u"<html>limite</html>"_s));
    // Puts a typed name back over the registry's, so that the check after the failed lookup can
    // tell an untouched box from a refilled one.
    typeInto(box(u"txt_RazaoSocial"_s), u"DIGITADA"_s);
    typeInto(cnpj, u"11222333000181"_s);
    dialogs->answerMessage(DialogAnswer::Yes);
    leave(cnpj);
    EXPECT_EQ(dialogs->messages().back().title, u"ERRO."_s);
    EXPECT_EQ(box(u"txt_RazaoSocial"_s)->text(), u"DIGITADA"_s);

    // A slow service: the request's error, and nothing changes.
    http.answer(u"/v1/cnpj/11222333000181"_s, {.status = 0, .body = {}, .contentType = {}, .errorText = u"Tempo esgotado."_s});
    typeInto(cnpj, u"11222333000181"_s);
    dialogs->answerMessage(DialogAnswer::Yes);
    leave(cnpj);
    EXPECT_TRUE(dialogs->messages().back().text.contains(u"Tempo esgotado."_s));
    EXPECT_EQ(box(u"txt_RazaoSocial"_s)->text(), u"DIGITADA"_s);
}

// An EMPRESAS row that points to the partner and is not marked as deleted blocks the delete.
TEST_F(PartnerWindow, ACompanysOwnPartnerCannotBeDeleted)
{
    const qint64 partner = addPartner(run.db(), u"GRUPO MATRIZ"_s);
    run.db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, partner}, {u"EXCLUIDO"_s, false}});
    open();
    platform::ListView* partners = list(u"lstv_Entidades"_s);
    clickRow(partners, rowOfKey(partners, partner));

    button(u"cmd_Excluir_Entidade"_s)->click();

    // A single message shows that the block comes before the confirmation question, which is never
    // asked.
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].text, u"Ação Bloqueada.\nEntidade Cadastrada como EMPRESA."_s);
    EXPECT_EQ(dialogs->messages()[0].title, u"ERRO."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ENTIDADE WHERE EXCLUIDO = FALSE"_s), 1);
}

// Another workstation registers the partner as a company while the question is on screen.
class CompanyRegisteredMeanwhile : public platform::ScriptedDialogs {
public:
    // Keeps a reference to the database, which must outlive this object.
    CompanyRegisteredMeanwhile(platform::Database& db, qint64 partner)
        : m_db(db)
        , m_partner(partner)
    {
    }
    // Runs while the window waits for its answer, which is the moment between its first check and
    // the delete itself. Messages with another title get the usual scripted handling.
    platform::DialogAnswer message(const platform::MessageRequest& request) override
    {
        if (request.title != u"EXCLUINDO"_s)
            return ScriptedDialogs::message(request);
        // The question is still passed to the base class, with an answer queued for it, so that it
        // appears in messages(). The result is dropped because it is known to be Yes.
        ScriptedDialogs::answerMessage(DialogAnswer::Yes);
        static_cast<void>(ScriptedDialogs::message(request));
        // The company row is stored before Yes is returned, so the delete starts with a fact the
        // first check could not have seen.
        m_db.insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, m_partner}, {u"EXCLUIDO"_s, false}});
        return DialogAnswer::Yes;
    }

private:
    platform::Database& m_db;
    qint64 m_partner;
};

// The check before the question is not enough on its own: the company has to be looked for again
// once the user has confirmed.
TEST_F(PartnerWindow, APartnerThatBecameACompanyAfterTheCheckIsStillNotDeleted)
{
    const qint64 partner = addPartner(run.db(), u"FILIAL NOVA"_s);
    open();
    platform::ListView* partners = list(u"lstv_Entidades"_s);
    clickRow(partners, rowOfKey(partners, partner));
    CompanyRegisteredMeanwhile meanwhile(run.db(), partner);
    platform::setDialogs(&meanwhile);

    button(u"cmd_Excluir_Entidade"_s)->click();
    // The fixture's dialogs are put back before any ASSERT can end the test, because the
    // replacement is a local object and must not stay installed after it is destroyed.
    platform::setDialogs(&*dialogs);

    // The first message is the question and the second is the block, which came after the Yes.
    ASSERT_EQ(meanwhile.messages().size(), 2u);
    EXPECT_EQ(meanwhile.messages()[1].text, u"Ação Bloqueada.\nEntidade Cadastrada como EMPRESA."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ENTIDADE WHERE EXCLUIDO = FALSE"_s), 1);
    // A modification date here would mean that part of the delete was kept although it was
    // refused.
    EXPECT_TRUE(run.db().scalar(u"SELECT DATA_ULT_ALT FROM ENTIDADE WHERE ID_ENTIDADE = ?"_s, {partner}).isNull())
        << "nothing of the delete is kept";
    EXPECT_GE(rowOfKey(partners, partner), 0);
}

TEST_F(PartnerWindow, APartnerIsDeletedAfterTheQuestion)
{
    const qint64 partner = addPartner(run.db(), u"FORNECEDOR ANTIGO"_s);
    open();
    platform::ListView* partners = list(u"lstv_Entidades"_s);
    clickRow(partners, rowOfKey(partners, partner));
    dialogs->answerMessage(DialogAnswer::Yes);

    button(u"cmd_Excluir_Entidade"_s)->click();

    EXPECT_EQ(messageTexts(), QStringList{u"Deseja realmente Excluir esse Participante?"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ENTIDADE WHERE EXCLUIDO = FALSE"_s), 0);
    // rowOfKey() gives -1 for a key not in the list, so the list was refreshed without another
    // click.
    EXPECT_LT(rowOfKey(partners, partner), 0);
}

// The apostrophe key types its character: names like "D'Ávila" are saved as typed.
TEST_F(PartnerWindow, ANameWithAnApostropheIsSavedAsTyped)
{
    open();
    button(u"cmd_NovoRegistro"_s)->click();
    QLineEdit* razao = box(u"txt_RazaoSocial"_s);
    razao->setFocus();
    QTest::keyClicks(razao, u"D'"_s);
    // The letter is sent as a key event with its text given. typeInto() would paste a name
    // containing an accent, and the apostrophe would then never pass through a key press.
    QTest::sendKeyEvent(QTest::Click, razao, Qt::Key_Aacute, u"Á"_s, Qt::ShiftModifier);
    QTest::keyClicks(razao, u"vila Ferragens"_s);
    typeInto(box(u"txt_CNPJ"_s), u"52998224725"_s);
    find<QCheckBox>(u"chk_Cliente"_s)->setChecked(true);

    button(u"cmd_SalvarEntidade"_s)->click();

    EXPECT_EQ(razao->text(), u"D'Ávila Ferragens"_s);
    EXPECT_EQ(run.db().scalar(u"SELECT RazaoSocial FROM ENTIDADE"_s).toString(), u"D'Ávila Ferragens"_s);
}

// 42 numbered names and three others make 45 active partners, and the one marked as deleted makes
// 46 rows in the table.
TEST_F(PartnerWindow, TheListCountsLimitsAndSearchesByPrefix)
{
    for (int i = 0; i < 42; ++i)
        addPartner(run.db(), u"CLIENTE %1"_s.arg(i, 2, 10, QChar(u'0')));
    // Two names begin with abc in different letter case and the third only contains it, which
    // tells a prefix search from a search anywhere in the name.
    for (const QString& name : {u"ABC Um"_s, u"abc dois"_s, u"Xabc"_s})
        addPartner(run.db(), name);
    addPartner(run.db(), u"ABC EXCLUIDO"_s, {{u"EXCLUIDO"_s, true}});
    open();
    platform::ListView* partners = list(u"lstv_Entidades"_s);

    // The total counts all 45 active partners, while the list stops at the initial limit of 30.
    EXPECT_EQ(box(u"txt_tt_Registros"_s)->text(), u"45"_s);
    EXPECT_EQ(box(u"txt_QtdeListV"_s)->text(), u"30"_s);
    EXPECT_EQ(partners->rowCount(), 30);

    // Each of these limits shows all 45 rows. The dot in 1.000 groups thousands: read as a decimal
    // point it would leave one row.
    for (const QString& limit : {u"0"_s, QString(), u"30 OR 1=1; DROP TABLE ENTIDADE"_s, u"1.000"_s}) {
        typeInto(box(u"txt_QtdeListV"_s), limit);
        button(u"cmd_atualizar"_s)->click();
        EXPECT_EQ(partners->rowCount(), 45) << limit.toStdString();
    }
    // The table still has its 46 rows after the limit holding SQL text.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ENTIDADE"_s), 46);

    // The list follows the change of text itself, with no click on the refresh button.
    box(u"txt_pesquisaentidade"_s)->setText(u"a'bc"_s); // pasted: the apostrophe key itself erases
    EXPECT_EQ(box(u"txt_pesquisaentidade"_s)->text(), u"abc"_s);
    QStringList names;
    for (int row = 0; row < partners->rowCount(); ++row)
        names << partners->listModel()->text(row, 1);
    // Xabc is left out because it does not begin with the text, and ABC EXCLUIDO because it is
    // marked as deleted.
    EXPECT_EQ(names.size(), 2);
    EXPECT_TRUE(names.contains(u"ABC Um"_s) && names.contains(u"abc dois"_s));
}

// A stored partner opened and confirmed unchanged is written back column by column as it was,
// a commission of three and of four places included.
class RoundTrip : public PartnerWindow {
protected:
    // Turns the stored row into comparable texts. A null becomes the word null, so a null that the
    // save turned into an empty text shows as a difference. The id must exist, since the result is
    // used unchecked.
    QStringList row(qint64 id)
    {
        const auto stored = run.db().selectOne(u"SELECT RazaoSocial, Fantasia, CNPJ, IE, Telefone, OBS, Credito_Pre_Aprovado, Comissao, "
                                               u"Tipo_Cliente, Tipo_Fornecedor, Contribuinte_ICMS, Bloqueado, EXCLUIDO "
                                               u"FROM ENTIDADE WHERE ID_ENTIDADE = ?"_s,
            {id});
        QStringList values;
        for (int i = 0; i < stored->columnCount(); ++i)
            values << (stored->isNullAt(i) ? u"null"_s : stored->valueAt(i).toString());
        return values;
    }
};

TEST_F(RoundTrip, APartnerConfirmedUnchangedIsStoredAsItWas)
{
    for (const char* commission : {"2.125", "2.1256"}) {
        // IE, Telefone, OBS, Tipo_Fornecedor and Bloqueado are not given, so the comparison also
        // covers columns the user never filled.
        const qint64 id = run.db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
            {{u"RazaoSocial"_s, u"Areal %1 Ltda"_s.arg(QLatin1String(commission))}, {u"Fantasia"_s, u"Areal"_s},
                {u"CNPJ"_s, u"52998224725"_s}, {u"Tipo_Cliente"_s, true}, {u"Contribuinte_ICMS"_s, true},
                {u"Credito_Pre_Aprovado"_s, QVariant::fromValue(*platform::Decimal::fromSql(u"1234.56"_s))},
                {u"Comissao"_s, QVariant::fromValue(*platform::Decimal::fromSql(QString::fromLatin1(commission)))}, {u"EXCLUIDO"_s, false}});
        const QStringList before = row(id);
        // The first pass has already left a success message, so the second must look only at those
        // after this point.
        const qsizetype seen = messageTexts().size();
        open();
        openPartner(id);
        // All decimals are shown, 2,125 and 2,1256. Rounding to two places here would be written
        // back by the save.
        EXPECT_EQ(box(u"txt_Comissao"_s)->text(), QString::fromLatin1(commission).replace(u'.', u','));
        button(u"cmd_SalvarEntidade"_s)->click();
        EXPECT_TRUE(messageTexts().mid(seen).contains(u"Salvo com Sucesso"_s)) << messageTexts().join(u'|').toStdString();
        EXPECT_EQ(row(id), before) << commission;
        // Destroys the window before the next pass. Otherwise open() would build the second form
        // while the first still existed, because the assignment releases the old one last.
        window.reset();
    }
}

// A partner's name is an indexed column: 3,000 varied letters pasted into its box are cut at the
// column's length, and the partner is saved alike on both engines (PostgreSQL's index used to
// refuse such a name with its own error).
class TextsFitTheirColumn : public PartnerWindow {};

TEST_F(TextsFitTheirColumn, ANameOfThreeThousandVariedLettersIsCutAtItsColumn)
{
    open();
    const QString name = testing_support::randomLetters(3000);
    typeNewPartner(u"X"_s, u"52998224725"_s);
    QLineEdit* razao = box(u"txt_RazaoSocial"_s);
    razao->clear();
    // insert() puts the whole text in as one edit, as a paste does, and the box's length limit
    // cuts it.
    razao->insert(name);
    EXPECT_EQ(razao->text(), name.left(platform::kIndexedTextLength));
    button(u"cmd_SalvarEntidade"_s)->click();
    // value(0) gives an empty text when there is no message, so the check fails instead of reading
    // past the list.
    EXPECT_EQ(messageTexts().value(0), u"Salvo com Sucesso"_s) << messageTexts().join(u'|').left(300).toStdString();
    EXPECT_EQ(run.db().scalar(u"SELECT RazaoSocial FROM ENTIDADE"_s).toString(), name.left(platform::kIndexedTextLength));
}

} // namespace
