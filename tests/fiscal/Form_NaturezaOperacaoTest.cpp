/*
 * Drives the operation nature window as a user would, by clicks and typed keys, and checks what
 * ends up in the NATUREZA_OPERACAO table, the list, the edit box and the scripted dialogs. Tests
 * seed rows straight through the database before building the window, act through the fixture's
 * helpers, then read the table back with SQL. Much of the checking concerns which row the window
 * holds as chosen, since that decides whether a save inserts or updates and whether a delete asks
 * anything. The last test leaves the data alone and opens both fiscal windows through the menu
 * entries and the window registry to measure their layout.
 */
#include "Form_TermoFiscalTestSupport.h"

#include "fiscal/ui/FiscalWindows.h"
#include "fiscal/ui/Form_NaturezaOperacao.h"
#include "fiscal/ui/Form_TermoFiscal.h"

#include "common/ui/LookupCombosFiscal.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "shell/MainMenuEntries.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>

namespace {

using namespace Qt::StringLiterals;
using namespace fiscal_text_test;
using platform::DialogAnswer;

// Widget names for the find and click helpers. They must match the window letter for letter, even
// where the wording belongs to another subject, as in the name of the add button.
const QString kNaturezaList = u"lstv_NaturezaOperacao"_s;
const QString kBox = u"txt_NaturezaOperacao"_s;
const QString kFrame = u"Frame_Nat_Operacao"_s;
const QString kNaturezaAdd = u"cmd_Add_Motivo_Refugo"_s;
const QString kNaturezaSave = u"cmd_Salvar"_s;
const QString kBack = u"cmd_fechar_registro"_s;
const QString kNaturezaDelete = u"cmd_Excluir"_s;

// Adds shortcuts for this one table and window to the shared fixture, whose session, database and
// scripted dialogs they use.
class NaturezaOperacaoWindow : public TextRegisterWindowTest {
protected:
    // Fills the text column alone, so a seeded row carries no user or date from the session;
    // whatever a test later finds in those columns was written by the window. The returned id lets
    // a test follow the row after its text changes.
    qint64 addNature(const QString& text) { return addRow(u"NATUREZA_OPERACAO"_s, u"ID_NATUREZA"_s, u"NATUREZA_OPERACAO"_s, text); }
    QString stored(qint64 id)
    {
        // Looks the row up by id without filtering on EXCLUIDO, so it also reads a nature already
        // marked deleted.
        return db().scalar(u"SELECT NATUREZA_OPERACAO FROM NATUREZA_OPERACAO WHERE ID_NATUREZA = ?"_s, {id}).toString();
    }
    // Counts rows marked deleted too. An unchanged total therefore shows that nothing was
    // inserted, not that nothing was deleted.
    qint64 natures() { return count(u"SELECT COUNT(*) FROM NATUREZA_OPERACAO"_s); }
    QString boxText(QWidget& window) { return find<QLineEdit>(window, kBox)->text(); }
    // Qt reports a child as visible only while its ancestors are shown, so the window needs show()
    // before this can return true.
    bool frameShown(QWidget& window) { return find<QGroupBox>(window, kFrame)->isVisible(); }
};

TEST_F(NaturezaOperacaoWindow, AnEmptyTextIsRefusedAndBlanksAreAText)
{
    fiscal::Form_NaturezaOperacao window;
    window.show();
    EXPECT_EQ(window.windowTitle(), u"Naturezas de Operação"_s);
    EXPECT_FALSE(frameShown(window));

    click(window, kNaturezaAdd);
    EXPECT_TRUE(frameShown(window));
    click(window, kNaturezaSave);
    // The count is asserted before the first message is read, because indexing an empty list would
    // break the test run instead of reporting a failure.
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    // The comparison takes in the icon, the buttons and the trailing number as well as the two
    // texts, so a change to any of them in the window has to be repeated here.
    const platform::MessageRequest refused{u"Adicione um Nome Válido para a Natureza da Operação"_s, u"ERRO."_s, platform::MessageIcon::Critical,
                                           platform::MessageButtons::Ok, 1};
    EXPECT_EQ(m_dialogs->messages()[0], refused);
    EXPECT_EQ(natures(), 0);
    EXPECT_TRUE(frameShown(window));

    // Two blanks pass where the empty text was refused: the message count stays at 1 and the row
    // holds both blanks. Trimming the text before the check or before the insert would break this
    // test.
    type(window, kBox, u"  "_s);
    click(window, kNaturezaSave);
    EXPECT_EQ(m_dialogs->messages().size(), 1u);
    const auto row = db().selectOne(u"SELECT * FROM NATUREZA_OPERACAO"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(u"NATUREZA_OPERACAO"_s), u"  "_s);
    EXPECT_FALSE(row->flag(u"EXCLUIDO"_s));
    // The date comes from the session's DATA_SERVIDOR, which the fixture fixes at 4 May 2026, and
    // so can be compared exactly. The hour has no fixed value here, hence the mere check that it
    // is filled.
    EXPECT_EQ(row->date(u"DATA_CADASTRO"_s), kServerDate);
    EXPECT_EQ(row->text(u"USUARIO_CADASTRO"_s), kUser);
    EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), kUser);
    EXPECT_FALSE(row->isNull(u"HORA_ULT_ALT"_s));
    EXPECT_FALSE(frameShown(window));
    EXPECT_TRUE(boxText(window).isEmpty());
}

TEST_F(NaturezaOperacaoWindow, AHundredCharacterTextWithQuotesRoundTripsAndTheBoxTakesNoMore)
{
    const QString texto = quotedHundredCharacters();
    fiscal::Form_NaturezaOperacao window;
    window.show();
    click(window, kNaturezaAdd);
    // 101 characters are typed, and the box must drop the last one, the X, leaving exactly the 100
    // of texto.
    type(window, kBox, texto + u"X"_s);
    EXPECT_EQ(boxText(window), texto);
    click(window, kNaturezaSave);

    ASSERT_EQ(column(window, kNaturezaList, 1), QStringList{texto});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM NATUREZA_OPERACAO WHERE NATUREZA_OPERACAO = ?"_s, {texto}), 1);
    // The save has closed the frame and emptied the box, so the text seen after this click must
    // have been loaded from the stored row.
    clickRow(window, kNaturezaList, 0);
    EXPECT_EQ(boxText(window), texto);
    // The row just clicked must not be the target of this save. Starting an add drops it, and the
    // same text goes in as a second row.
    click(window, kNaturezaAdd);
    type(window, kBox, texto);
    click(window, kNaturezaSave);
    EXPECT_EQ(column(window, kNaturezaList, 1), (QStringList{texto, texto})) << "twins are both kept";
}

// A click already loads the nature; the double-click only shows it; the save updates it.
TEST_F(NaturezaOperacaoWindow, AClickLoadsTheNatureAndADoubleClickOpensItForTheSaveToUpdate)
{
    addNature(u"Venda de mercadoria"_s);
    // Seeded second but listed first: the list is ordered by text, and "Remessa" comes before
    // "Venda". Row 0 in the clicks below is therefore this nature.
    const qint64 remessa = addNature(u"Remessa para conserto"_s);
    fiscal::Form_NaturezaOperacao window;
    window.show();
    ASSERT_EQ(column(window, kNaturezaList, 1), (QStringList{u"Remessa para conserto"_s, u"Venda de mercadoria"_s}));

    clickRow(window, kNaturezaList, 0);
    EXPECT_FALSE(frameShown(window));
    EXPECT_EQ(boxText(window), u"Remessa para conserto"_s);
    doubleClickRow(window, kNaturezaList, 0);
    EXPECT_TRUE(frameShown(window));
    EXPECT_EQ(boxText(window), u"Remessa para conserto"_s);
    type(window, kBox, u"Remessa para reparo"_s);
    click(window, kNaturezaSave);
    // The id is the one seeded above, and the total stays at 2, so the save changed that row
    // rather than adding a third.
    EXPECT_EQ(stored(remessa), u"Remessa para reparo"_s);
    EXPECT_EQ(natures(), 2);
    EXPECT_FALSE(frameShown(window));

    // VOLTAR over typing asks first; leaving writes nothing.
    doubleClickRow(window, kNaturezaList, rowWith(window, kNaturezaList, u"Venda de mercadoria"_s));
    type(window, kBox, u"Venda"_s);
    // The answer has to be set before the click, as the question is raised and answered while the
    // click is being handled.
    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    click(window, kBack);
    EXPECT_FALSE(frameShown(window));
    EXPECT_TRUE(boxText(window).isEmpty());
    // Looks for the old text: finding it once shows that the typed "Venda" was dropped and never
    // reached the table.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM NATUREZA_OPERACAO WHERE NATUREZA_OPERACAO = ?"_s, {u"Venda de mercadoria"_s}), 1);
}

// A click on a row turns an add in progress into an edit. The frame stays open, the row's text
// replaces what was typed, and the save goes to the clicked row.
TEST_F(NaturezaOperacaoWindow, ClickingARowWhileANewNatureIsOpenMakesTheSaveUpdateThatRow)
{
    addNature(u"Devolução de compra"_s);
    const qint64 venda = addNature(u"Venda de produção"_s);
    fiscal::Form_NaturezaOperacao window;
    window.show();

    click(window, kNaturezaAdd);
    type(window, kBox, u"Texto novo"_s);
    // The row is found by its text, so the test does not depend on where the ordering puts it.
    clickRow(window, kNaturezaList, rowWith(window, kNaturezaList, u"Venda de produção"_s));
    EXPECT_TRUE(frameShown(window));
    EXPECT_EQ(boxText(window), u"Venda de produção"_s);
    type(window, kBox, u"Venda de produção do estabelecimento"_s);
    click(window, kNaturezaSave);

    EXPECT_EQ(natures(), 2) << "nothing added";
    EXPECT_EQ(stored(venda), u"Venda de produção do estabelecimento"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM NATUREZA_OPERACAO WHERE NATUREZA_OPERACAO = ?"_s, {u"Devolução de compra"_s}), 1);
}

// The opposite order to the test before: here the click comes first and the add second. The add
// must forget the clicked row and empty the box, or the save would overwrite "Venda" with
// "Bonificação".
TEST_F(NaturezaOperacaoWindow, AddingAfterAClickInsertsAndLeavesTheClickedRowAsItWas)
{
    const qint64 venda = addNature(u"Venda"_s);
    fiscal::Form_NaturezaOperacao window;
    window.show();
    clickRow(window, kNaturezaList, 0);
    click(window, kNaturezaAdd);
    EXPECT_TRUE(boxText(window).isEmpty());
    type(window, kBox, u"Bonificação"_s);
    click(window, kNaturezaSave);
    EXPECT_EQ(natures(), 2);
    EXPECT_EQ(stored(venda), u"Venda"_s);
}

// A click that finds no row chosen leaves the frame adding: the save inserts what is typed
// instead of updating no row and storing nothing.
TEST_F(NaturezaOperacaoWindow, AClickBesideTheRowsWithNoRowChosenKeepsTheNewNature)
{
    const qint64 venda = addNature(u"Venda"_s);
    fiscal::Form_NaturezaOperacao window;
    // The list needs free space under its single row, because clickBesideRows fails the test if
    // the point it clicks belongs to a row.
    window.resize(600, 500);
    window.show();
    clickRow(window, kNaturezaList, 0);
    click(window, kNaturezaAdd);
    type(window, kBox, u"Transferência"_s);
    clickBesideRows(window, kNaturezaList);
    EXPECT_TRUE(frameShown(window));
    EXPECT_TRUE(boxText(window).isEmpty()) << "no row: the box is emptied";
    // Typed again because the click emptied the box; a save now would meet the refusal of an empty
    // text.
    type(window, kBox, u"Transferência"_s);
    click(window, kNaturezaSave);
    EXPECT_TRUE(m_dialogs->messages().empty());
    EXPECT_EQ(natures(), 2);
    EXPECT_EQ(stored(venda), u"Venda"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM NATUREZA_OPERACAO WHERE NATUREZA_OPERACAO = ?"_s, {u"Transferência"_s}), 1);
}

TEST_F(NaturezaOperacaoWindow, TheDeleteQuotesTheNatureAndMarksItDeletedOnYes)
{
    addNature(u"Venda"_s);
    const qint64 doacao = addNature(u"Doação"_s);
    fiscal::Form_NaturezaOperacao window;
    window.show();

    // Nothing chosen, or a new nature just started: nothing is asked.
    click(window, kNaturezaDelete);
    // Choosing a row and then starting an add leaves no row chosen, and going back does not
    // restore it. Neither the back click, with nothing typed, nor the delete that follows may
    // raise a message.
    clickRow(window, kNaturezaList, 0);
    click(window, kNaturezaAdd);
    click(window, kBack);
    click(window, kNaturezaDelete);
    EXPECT_TRUE(m_dialogs->messages().empty());

    clickRow(window, kNaturezaList, rowWith(window, kNaturezaList, u"Doação"_s));
    m_dialogs->answerMessage(DialogAnswer::No);
    click(window, kNaturezaDelete);
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    const platform::MessageRequest asked{u"Natureza da Operação: Doação\r\n\r\nAtenção!! Deseja realmente Excluir essa Natureza da Operação ?"_s,
                                         u"EXCLUINDO"_s, platform::MessageIcon::Question, platform::MessageButtons::YesNo, 2};
    EXPECT_EQ(m_dialogs->messages()[0], asked);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM NATUREZA_OPERACAO WHERE EXCLUIDO = ?"_s, {true}), 0);

    // A different user is logged in between the two delete clicks, so the name found in
    // USUARIO_ULT_ALT must have been read at the moment of deletion. No row is clicked again:
    // after a No, the nature is still chosen.
    m_run.session().login.USUARIO_LOGADO = u"bia"_s;
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(window, kNaturezaDelete);
    // The row must still be found by its id, since a delete sets EXCLUIDO and keeps the record.
    // The list and the combo filled below are what leave it out.
    const auto row = db().selectOne(u"SELECT * FROM NATUREZA_OPERACAO WHERE ID_NATUREZA = ?"_s, {doacao});
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->flag(u"EXCLUIDO"_s));
    EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), u"bia"_s);
    EXPECT_EQ(row->date(u"DATA_ULT_ALT"_s), kServerDate);
    EXPECT_EQ(column(window, kNaturezaList, 1), QStringList{u"Venda"_s});
    platform::ComboBox offered;
    common::CARREGA_COMBO_NATUREZA_OPERACAO(offered);
    ASSERT_EQ(offered.count(), 1);
    EXPECT_EQ(offered.itemText(0), u"Venda"_s);

    // The deleted nature is no longer chosen: another EXCLUIR asks nothing.
    click(window, kNaturezaDelete);
    // The two messages are the question answered No and the one answered Yes.
    EXPECT_EQ(m_dialogs->messages().size(), 2u);
}

TEST_F(NaturezaOperacaoWindow, ASaveOfANatureDeletedMeanwhileFailsWithAMessageAndWritesNothing)
{
    const qint64 venda = addNature(u"Venda"_s);
    fiscal::Form_NaturezaOperacao window;
    window.show();
    doubleClickRow(window, kNaturezaList, 0);
    type(window, kBox, u"Venda interna"_s);
    // Writes past the window, which still holds the id and the typed text as if nothing had
    // happened. The save has to notice the mark by itself.
    db().execute(u"UPDATE NATUREZA_OPERACAO SET EXCLUIDO = ? WHERE ID_NATUREZA = ?"_s, {true, venda});
    click(window, kNaturezaSave);

    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_EQ(m_dialogs->messages()[0].icon, platform::MessageIcon::Critical);
    EXPECT_EQ(stored(venda), u"Venda"_s);
    EXPECT_EQ(natures(), 1);
    // After the failure the frame and the typed text stay, so what the user wrote is still on the
    // screen.
    EXPECT_TRUE(frameShown(window));
    EXPECT_EQ(boxText(window), u"Venda interna"_s);
}

// The menu entries open the two windows, which fit a 1366×768 main window with their edit
// frame open.
TEST_F(NaturezaOperacaoWindow, TheMenuOpensBothWindowsAndTheyFitA1366x768Screen)
{
    desk::WindowRegistry registry;
    fiscal::registerFiscalWindows(registry);
    QMdiArea area;
    // The area is 68 pixels lower than the 768 of the screen, which leaves that height for
    // whatever the main window places around it.
    area.resize(1366, 700);
    area.show();
    for (const QString& entry : {u"TermosFiscais"_s, u"NaturezaOperacao"_s}) {
        // Adds the entry's name to failures inside the loop, where both windows go through the
        // same lines.
        SCOPED_TRACE(entry.toStdString());
        const shell::MainMenuEntry* item = shell::findMainMenuEntry(entry);
        ASSERT_TRUE(item && item->kind == shell::MenuKind::Window);
        // The entry's target text serves as the registry key and must also be the object name of
        // the window that opens.
        const QString name = item->targetText();
        ASSERT_TRUE(registry.hasWindow(name));
        auto* window = qobject_cast<common::RegisterFrame*>(registry.open(name, &area));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->objectName(), name);
        // Opens the edit frame before measuring, as its boxes are hidden until then.
        window->add();
        // Lets pending layout and show events run; sizes read earlier could be those from before
        // the frame opened.
        QApplication::processEvents();
        auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        ASSERT_NE(frame, nullptr);
        // A maximized window would take its size from the area and make the fit check below
        // meaningless.
        EXPECT_FALSE(frame->isMaximized());
        EXPECT_TRUE(QRect(QPoint(0, 0), area.viewport()->size()).contains(frame->geometry()));
        const auto controls = window->editFrame()->findChildren<QWidget*>();
        int seen = 0;
        for (QWidget* control : controls) {
            if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QPlainTextEdit*>(control))
                continue;
            ++seen;
            EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
            // Catches a box that is visible but squeezed by the layout below the height it needs.
            EXPECT_GE(control->height(), control->minimumSizeHint().height()) << control->objectName().toStdString();
            // The boxes sit inside the edit frame, so their corner is mapped to window coordinates
            // before the rectangles are compared.
            EXPECT_TRUE(window->rect().contains(QRect(control->mapTo(window, QPoint(0, 0)), control->size())))
                << control->objectName().toStdString();
        }
        // Without this, a frame in which no text box was found would pass, as the loop would have
        // checked nothing.
        EXPECT_GE(seen, 1);
    }
}

} // namespace
