/*
 * Drives the fiscal terms window through clicks and typing, and checks the TERMOS_FISCAIS table,
 * the list, the combo of offered terms and the scripted dialogs. A term has a required name and an
 * optional text, so the tests follow both boxes, including how an empty text is stored and how a
 * line break is kept. Rows are seeded before the window is built, and the outcome is read back
 * with SQL rather than trusted from the screen. Deleting marks a row instead of removing it, which
 * is why the tests look at the stored row and at the lists separately.
 */
#include "Form_TermoFiscalTestSupport.h"

#include "fiscal/ui/Form_TermoFiscal.h"

#include "common/ui/LookupCombosFiscal.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;
using namespace fiscal_text_test;
using platform::DialogAnswer;

const QString kList = u"lstv_TermoFiscal"_s;
const QString kName = u"txt_nome_termofiscal"_s;
const QString kText = u"txt_DescricaoTermoFiscal"_s;
const QString kAdd = u"cmd_AddTermoFiscal"_s;
const QString kSave = u"cmd_SalvarTermoFiscal"_s;
const QString kDelete = u"cmd_ExcluirTermoFiscal"_s;

// Adds to the shared fixture what the terms need beyond it: typing into a box of several lines,
// reading a term by name, and listing what the combo offers.
class TermoFiscalWindow : public TextRegisterWindowTest {
protected:
    // The fixture's type() looks for a QLineEdit and cannot reach this box. The old text is
    // cleared first, so passing an empty text simply leaves the box empty.
    void typeText(fiscal::Form_TermoFiscal& window, const QString& text)
    {
        auto* box = find<QPlainTextEdit>(window, kText);
        box->clear();
        typeKeys(box, text);
    }
    // Does not filter on EXCLUIDO and returns one row, so it suits names that are stored once;
    // tests with twins look rows up by id.
    std::optional<platform::Row> term(const QString& nome)
    {
        return db().selectOne(u"SELECT * FROM TERMOS_FISCAIS WHERE NOME = ?"_s, {nome});
    }
    QStringList offeredTerms()
    {
        // A new combo is filled on every call, so the result reflects the table at that moment and
        // not an earlier load.
        platform::ComboBox combo;
        common::CARREGA_COMBO_TERMOS_FISCAIS(combo);
        QStringList texts;
        for (int i = 0; i < combo.count(); ++i)
            texts << combo.itemText(i);
        return texts;
    }
};

TEST_F(TermoFiscalWindow, AnEmptyNameIsRefusedAndANameAloneStoresANullTextWithTheAuditColumns)
{
    fiscal::Form_TermoFiscal window;
    window.show();
    EXPECT_EQ(window.windowTitle(), u"  Termos e Observações de Orçamentos e Nota Fiscal"_s);
    EXPECT_FALSE(find<QGroupBox>(window, u"Frame_TermoFiscal"_s)->isVisible());

    click(window, kAdd);
    typeText(window, u"Texto sem nome"_s);
    click(window, kSave);
    // Stops here if no message came, since the lines below read the first one.
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_EQ(m_dialogs->messages()[0].text, u"Adicione um nome para o Termo Fiscal."_s);
    EXPECT_EQ(m_dialogs->messages()[0].title, u"ERRO."_s);
    EXPECT_EQ(m_dialogs->messages()[0].icon, platform::MessageIcon::Critical);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TERMOS_FISCAIS"_s), 0);
    EXPECT_TRUE(find<QGroupBox>(window, u"Frame_TermoFiscal"_s)->isVisible()) << "the frame stays open";
    EXPECT_EQ(find<QPlainTextEdit>(window, kText)->toPlainText(), u"Texto sem nome"_s) << "nothing typed is lost";

    type(window, kName, u"Isenção"_s);
    // Removes the text kept from the refused save. The frame is still the same open add, so this
    // save must insert a term with a name and no text.
    typeText(window, {});
    click(window, kSave);
    const auto row = term(u"Isenção"_s);
    ASSERT_TRUE(row);
    // An empty box is stored as Null, not as an empty string.
    EXPECT_TRUE(row->isNull(u"DESCRICAO"_s));
    EXPECT_FALSE(row->flag(u"EXCLUIDO"_s));
    // Date and user come from the values the fixture put in the session. The hour is checked just
    // for being filled, as it has no fixed value.
    EXPECT_EQ(row->date(u"DATA_CADASTRO"_s), kServerDate);
    EXPECT_EQ(row->text(u"USUARIO_CADASTRO"_s), kUser);
    EXPECT_EQ(row->date(u"DATA_ULT_ALT"_s), kServerDate);
    EXPECT_FALSE(row->isNull(u"HORA_ULT_ALT"_s));
    EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), kUser);
    EXPECT_FALSE(find<QGroupBox>(window, u"Frame_TermoFiscal"_s)->isVisible());
    EXPECT_EQ(column(window, kList, 1), QStringList{u"Isenção"_s});

    // A name of blanks is a name.
    click(window, kAdd);
    type(window, kName, u"   "_s);
    click(window, kSave);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TERMOS_FISCAIS WHERE NOME = ?"_s, {u"   "_s}), 1);
    // Still the one message from the first refusal: three blanks were accepted without another.
    EXPECT_EQ(m_dialogs->messages().size(), 1u);
}

TEST_F(TermoFiscalWindow, AnEditLoadsTheTermAndANullTextStaysNull)
{
    // Seeds the name alone, which leaves DESCRICAO Null for the load and the first save below.
    const qint64 id = addRow(u"TERMOS_FISCAIS"_s, u"ID_TERMO_FISCAL"_s, u"NOME"_s, u"Suspensão IPI"_s);
    fiscal::Form_TermoFiscal window;
    window.show();

    doubleClickRow(window, kList, 0);
    EXPECT_EQ(find<QLineEdit>(window, kName)->text(), u"Suspensão IPI"_s);
    EXPECT_TRUE(find<QPlainTextEdit>(window, kText)->toPlainText().isEmpty());
    // Saves without touching anything, to show that loading a Null into the box and writing it
    // back does not turn it into an empty string.
    click(window, kSave);
    auto row = db().selectOne(u"SELECT * FROM TERMOS_FISCAIS WHERE ID_TERMO_FISCAL = ?"_s, {id});
    EXPECT_TRUE(row->isNull(u"DESCRICAO"_s)) << "saved again, the empty text is Null again";

    // Opened again because the save refilled the list and left no term chosen.
    doubleClickRow(window, kList, 0);
    typeText(window, u"Saída com suspensão"_s);
    QTest::keyClick(find<QPlainTextEdit>(window, kText), Qt::Key_Return); // a new line, not the next box
    typeKeys(find<QPlainTextEdit>(window, kText), u"do IPI."_s);
    click(window, kSave);
    row = db().selectOne(u"SELECT * FROM TERMOS_FISCAIS WHERE ID_TERMO_FISCAL = ?"_s, {id});
    // The line break is kept in the table, while the list, checked below, shows a space in its
    // place: "suspensão\ndo" is listed as "suspensão do".
    EXPECT_EQ(row->text(u"DESCRICAO"_s), u"Saída com suspensão\ndo IPI."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TERMOS_FISCAIS"_s), 1);
    EXPECT_EQ(column(window, kList, 2), QStringList{u"Saída com suspensão do IPI."_s}) << "one line in the list";
}

TEST_F(TermoFiscalWindow, AHundredCharacterNameWithQuotesRoundTripsUnchanged)
{
    const QString nome = quotedHundredCharacters();
    // Apostrophes, double quotes, semicolons, a comment mark and letters outside ASCII. Placed
    // inside the SQL text, the first apostrophe would end the string; the test expects each
    // character back, both from the row and from the box after reopening.
    const QString texto = u"Conforme art. 5º, \"caput\" — D'Ávila & Cia; '; DROP TABLE TERMOS_FISCAIS; --"_s;
    fiscal::Form_TermoFiscal window;
    window.show();
    click(window, kAdd);
    type(window, kName, nome);
    typeText(window, texto);
    click(window, kSave);

    const auto row = term(nome);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(u"DESCRICAO"_s), texto);
    EXPECT_EQ(column(window, kList, 1), QStringList{nome});
    doubleClickRow(window, kList, 0);
    EXPECT_EQ(find<QLineEdit>(window, kName)->text(), nome);
    EXPECT_EQ(find<QPlainTextEdit>(window, kText)->toPlainText(), texto);
}

// Follows a delete through No and then Yes, on one of two terms with the same name, so that
// marking by name instead of by id would show up as a second term gone.
TEST_F(TermoFiscalWindow, ADeleteAsksFirstAndLeavesTheTermStoredButNoLongerOffered)
{
    addRow(u"TERMOS_FISCAIS"_s, u"ID_TERMO_FISCAL"_s, u"NOME"_s, u"Drawback"_s);
    // Keeps the id of this twin, the one thing that tells it apart from the row seeded next.
    const qint64 gone = addRow(u"TERMOS_FISCAIS"_s, u"ID_TERMO_FISCAL"_s, u"NOME"_s, u"Amostra grátis"_s);
    addRow(u"TERMOS_FISCAIS"_s, u"ID_TERMO_FISCAL"_s, u"NOME"_s, u"Amostra grátis"_s);
    // Terms belong to no company: the one logged here sees them all, by name, twins too.
    m_run.session().login.ID_EMPRESA_LOGADA = 2;
    fiscal::Form_TermoFiscal window;
    window.show();
    EXPECT_EQ(column(window, kList, 1), (QStringList{u"Amostra grátis"_s, u"Amostra grátis"_s, u"Drawback"_s}));

    // With no term chosen, nothing is asked.
    click(window, kDelete);
    EXPECT_TRUE(m_dialogs->messages().empty());

    // Column 0 of the list holds the id. Searching by name, as rowWith does, would stop at the
    // first twin, whichever it was.
    const int row = static_cast<int>(column(window, kList, 0).indexOf(QString::number(gone)));
    clickRow(window, kList, row);
    m_dialogs->answerMessage(DialogAnswer::No);
    click(window, kDelete);
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    const platform::MessageRequest asked{u"Deseja realmente Excluir essa Termo Fiscal?"_s, u"EXCLUINDO"_s, platform::MessageIcon::Question,
                                         platform::MessageButtons::YesNo, 2};
    EXPECT_EQ(m_dialogs->messages()[0], asked);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TERMOS_FISCAIS WHERE EXCLUIDO = ?"_s, {true}), 0);

    m_run.session().login.USUARIO_LOGADO = u"bia"_s;
    // The session moves on a day, to 5 May 2026, and to another user, so the change columns must
    // hold the values current at the deletion.
    m_run.session().DATA_SERVIDOR = kServerDate.addDays(1);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    // The term is not clicked again: answering No left it chosen.
    click(window, kDelete);
    const auto stored = db().selectOne(u"SELECT * FROM TERMOS_FISCAIS WHERE ID_TERMO_FISCAL = ?"_s, {gone});
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->flag(u"EXCLUIDO"_s));
    EXPECT_EQ(stored->text(u"USUARIO_ULT_ALT"_s), u"bia"_s);
    EXPECT_EQ(stored->date(u"DATA_ULT_ALT"_s), kServerDate.addDays(1));
    EXPECT_FALSE(stored->isNull(u"HORA_ULT_ALT"_s));
    // The row was seeded without a creation user, so an empty value shows that the delete did not
    // fill that column in.
    EXPECT_EQ(stored->text(u"USUARIO_CADASTRO"_s), QString()) << "the creation columns stay as they were";
    // One twin remains, which shows that the other was marked alone.
    EXPECT_EQ(column(window, kList, 1), (QStringList{u"Amostra grátis"_s, u"Drawback"_s}));
    EXPECT_EQ(offeredTerms(), (QStringList{u"Amostra grátis"_s, u"Drawback"_s}));
}

// The list is refilled by a save, so no term is chosen any more; "EXCLUIR" cannot reach the
// term clicked before, which the list no longer shows as chosen.
TEST_F(TermoFiscalWindow, AfterAddingATermDeleteAsksNothingUntilATermIsChosenAgain)
{
    addRow(u"TERMOS_FISCAIS"_s, u"ID_TERMO_FISCAL"_s, u"NOME"_s, u"Drawback"_s);
    fiscal::Form_TermoFiscal window;
    window.show();
    clickRow(window, kList, 0);
    click(window, kAdd);
    type(window, kName, u"Exportação"_s);
    click(window, kSave);
    click(window, kDelete);
    EXPECT_TRUE(m_dialogs->messages().empty());
    // Both the seeded term and the added one are still unmarked.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TERMOS_FISCAIS WHERE EXCLUIDO = ?"_s, {false}), 2);
}

// Another workstation deletes the term while it is open here: the save says why it failed,
// keeps the frame and its text, and writes nothing.
TEST_F(TermoFiscalWindow, ASaveOfATermDeletedMeanwhileFailsWithAMessageAndWritesNothing)
{
    const qint64 id = addRow(u"TERMOS_FISCAIS"_s, u"ID_TERMO_FISCAL"_s, u"NOME"_s, u"Drawback"_s);
    fiscal::Form_TermoFiscal window;
    window.show();
    doubleClickRow(window, kList, 0);
    type(window, kName, u"Drawback integrado"_s);
    // Changes the table behind the window, which keeps the id and the typed name it had before.
    db().execute(u"UPDATE TERMOS_FISCAIS SET EXCLUIDO = ? WHERE ID_TERMO_FISCAL = ?"_s, {true, id});
    click(window, kSave);

    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_EQ(m_dialogs->messages()[0].icon, platform::MessageIcon::Critical);
    // The wording of the failure is left open; the test requires a critical icon and a text that
    // does not claim success.
    EXPECT_FALSE(m_dialogs->messages()[0].text.contains(u"sucesso"_s));
    // Reads the name by id, as the row is still there, marked deleted, and must keep its old name.
    EXPECT_EQ(db().scalar(u"SELECT NOME FROM TERMOS_FISCAIS WHERE ID_TERMO_FISCAL = ?"_s, {id}).toString(), u"Drawback"_s);
    EXPECT_TRUE(find<QGroupBox>(window, u"Frame_TermoFiscal"_s)->isVisible());
    EXPECT_EQ(find<QLineEdit>(window, kName)->text(), u"Drawback integrado"_s);
}

} // namespace
