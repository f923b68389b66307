/*
 * Drives the CFOP window through named widgets, as a user would with mouse and keys, and compares
 * three things: the messages recorded by the scripted dialogs, what the list and boxes show, and
 * the CFOP rows read back with SQL. Rows that a test writes straight into the tables are followed
 * by reopen(), so that the window under test is built after they exist. An answer to a question is
 * given before the click that raises it. The message log grows through a whole test, so counts and
 * indexes in it include everything asked earlier in that test.
 */
#include "Form_CFOPTestSupport.h"

#include "DecimalText.h"
#include "fiscal/RateBoxText.h"
#include "platform/text/Decimal.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>

namespace {

using namespace Qt::StringLiterals;
using namespace cfop_test;
using platform::Decimal;

using testing_support::dec;

// The reduction box and its column stay out of these two lists because emptying them has another
// result: a rate keeps its stored value, the reduction becomes 0. Loops that handle the reduction
// like the rates append it themselves.
const QStringList kRateBoxes { u"txt_Aliq_ICMS"_s, u"txt_Aliq_IPI"_s, u"txt_Aliq_PIS"_s, u"txt_Aliq_COFINS"_s };
const QStringList kRateColumns { u"Aliq_ICMS"_s, u"Aliq_IPI"_s, u"Aliq_PIS"_s, u"Aliq_COFINS"_s };
// EXCLUIDO marks a deleted row, so having it among the flags also checks that a new row is written
// as a live one.
const QStringList kFlags { u"Gera_Receita"_s, u"ST"_s, u"Impor_ICMS"_s, u"Impor_IPI"_s, u"Impor_PIS"_s, u"Impor_COFINS"_s,
    u"Aproveitamento_SIMPLES"_s, u"EXCLUIDO"_s };

using CfopWindow = CfopWindowTest;

// isVisible() is true only when the parents are shown too, so the three buttons pass because the
// fixture has already shown the window.
TEST_F(CfopWindow, OpensWithItsCaptionListAndHiddenFrames)
{
    EXPECT_EQ(window().windowTitle(), u"  C F O P "_s);
    // Column 0 holds the identifier and column 1 the code. The helpers look rows up with
    // rowWith(1, code), so a change in the column order breaks the other tests as well.
    EXPECT_EQ(list()->header()->count(), 10);
    EXPECT_TRUE(list()->isColumnHidden(0));
    const QStringList headers { u"ID"_s, u"CFOP"_s, u"Descrição"_s, u"Gera M.F.?"_s, u"Origem"_s, u"CST ICMS"_s, u"CST IPI"_s, u"CST PIS"_s,
        u"CST COFINS"_s, u"CFOP Contra"_s };
    for (int c = 0; c < headers.size(); ++c)
        EXPECT_EQ(list()->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
    EXPECT_FALSE(find<QWidget>(&window(), u"frame_CFOP"_s)->isVisible());
    EXPECT_FALSE(find<QWidget>(&window(), u"frame_Pesquisa"_s)->isVisible());
    for (const QString& name : { u"cmd_PESQUISAR"_s, u"cmd_Excluir_Entidade"_s, u"cmd_AddCFOP"_s })
        EXPECT_TRUE(find<QWidget>(&window(), name)->isVisible()) << name.toStdString();

    auto* tabs = find<QTabWidget>(&window(), u"SSTab1"_s);
    // Stops here if the count differs, since the checks on tabs 0 and 3 below mean nothing with
    // other tabs.
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), u"CST ICMS"_s);
    EXPECT_EQ(tabs->tabText(3), u"CST COFINS"_s);
    // Fits a 1366 x 768 screen with the edit frame open.
    click(u"cmd_AddCFOP"_s);
    EXPECT_LE(window().minimumSizeHint().width(), 1366);
    // The limit of 700 leaves 68 of the 768 pixels of height for what surrounds the window on the
    // screen.
    EXPECT_LE(window().minimumSizeHint().height(), 700);
    // Asked after the frame has been opened, because a widget inside a hidden frame reports itself
    // as not visible whatever its own setting is.
    EXPECT_FALSE(find<QCheckBox>(&window(), u"chk_ST"_s)->isVisible());
    EXPECT_FALSE(find<QCheckBox>(&window(), u"chk_load_todos"_s)->isVisible());
}

// A code is the one thing a row cannot go without: the save stops with a message, adds no row and
// leaves the frame open so that the typing can be completed.
TEST_F(CfopWindow, AnEmptyCodeIsRefusedAndTheFrameKeepsWhatWasTyped)
{
    // cfopCount() counts deleted rows too, so an equal count means that no row of either kind was
    // added.
    const qint64 before = cfopCount();
    click(u"cmd_AddCFOP"_s);
    type(u"txt_DescricaoCFOP"_s, u"Venda de teste"_s);
    type(u"txt_Aliq_ICMS"_s, u"12"_s);
    click(u"cmd_SalvarCFOP"_s);

    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].text, u"CFOP Nulo ou Vazio"_s);
    EXPECT_EQ(dialogs->messages()[0].title, u"ERRO"_s);
    EXPECT_EQ(dialogs->messages()[0].icon, platform::MessageIcon::Critical);
    EXPECT_EQ(dialogs->messages()[0].buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(cfopCount(), before);
    EXPECT_TRUE(find<QWidget>(&window(), u"frame_CFOP"_s)->isVisible());
    EXPECT_EQ(text(u"txt_DescricaoCFOP"_s), u"Venda de teste"_s);
    EXPECT_EQ(text(u"txt_Aliq_ICMS"_s), u"12"_s);
}

// The counterpart of the refusal above: with the code alone the save passes without a message. The
// description becomes NULL, while references, flags and rates get real zeros or false.
TEST_F(CfopWindow, ANewRowWithOnlyACodeTakesTheDefaults)
{
    click(u"cmd_AddCFOP"_s);
    type(u"txt_CFOP"_s, u"9101"_s);
    click(u"cmd_SalvarCFOP"_s);

    EXPECT_TRUE(dialogs->messages().empty()) << messageTexts().join(u" | "_s).toStdString();
    EXPECT_FALSE(find<QWidget>(&window(), u"frame_CFOP"_s)->isVisible());
    const platform::Row row = stored(idOf(u"9101"_s));
    EXPECT_TRUE(row.isNull(u"Descricao"_s));
    for (const char* column :
        { "ID_ORIGEM", "ID_CST_ICMS", "ID_CST_IPI", "ID_CST_PIS", "ID_CST_COFINS", "ID_CELI", "ID_CFOP_CONTRAPARTIDA" }) {
        // Both checks are needed, as the rule is a 0 that is really stored and not a NULL in the
        // reference column.
        EXPECT_FALSE(row.isNull(QString::fromLatin1(column))) << column;
        EXPECT_EQ(row.int64(QString::fromLatin1(column)), 0) << column;
    }
    for (const QString& flag : kFlags)
        EXPECT_FALSE(row.flag(flag)) << flag.toStdString();
    for (const QString& rate : kRateColumns + QStringList { u"Aliq_Reducao_BC_ICMS"_s })
        EXPECT_EQ(row.decimal(rate), dec("0")) << rate.toStdString();
    // User and date are the ones the fixture put in the session, which shows that the stamp comes
    // from there and not from the clock of the machine.
    EXPECT_EQ(row.text(u"USUARIO_CADASTRO"_s), u"ana"_s);
    EXPECT_EQ(row.value(u"DATA_CADASTRO"_s).toDate(), QDate(2001, 1, 1));

    const int listed = rowWith(1, u"9101"_s);
    ASSERT_GE(listed, 0);
    // Holds the texts from column 2 on, hence the index c - 2: column 2 (description) takes
    // expected[0], which is empty, and column 3 takes expected[1], "NÃO". Columns 4 to 9 are
    // references stored as 0 and show an empty cell.
    const QStringList expected { u""_s, u"NÃO"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s };
    for (int c = 2; c < 10; ++c)
        EXPECT_EQ(list()->listModel()->text(listed, c), expected[c - 2]) << c;
}

// Checks the way in and the way out of a rate: a comma or a point is accepted, blanks around the
// number are dropped, and the box shows a comma again. The case with four decimal places must come
// back without rounding.
TEST_F(CfopWindow, RatesTakeACommaOrAPointAndLoadBackExact)
{
    const struct {
        const char16_t* typed;
        const char* stored;
        const char16_t* shown;
    } cases[] = {
        { u"18,5", "18.5", u"18,5" },
        { u"18.5", "18.5", u"18,5" },
        { u"7", "7", u"7" },
        { u"0,0125", "0.0125", u"0,0125" },
        { u" 4,5 ", "4.5", u"4,5" },
    };
    // Gives each case a code of its own, padded to two digits: the first turn makes "9101", the
    // fifth "9105". Every turn can then find its own row with idOf().
    int n = 0;
    for (const auto& c : cases) {
        const QString code = u"91%1"_s.arg(++n, 2, 10, QChar(u'0'));
        click(u"cmd_AddCFOP"_s);
        type(u"txt_CFOP"_s, code);
        for (const QString& box : kRateBoxes + QStringList { u"txt_reducao_BC_ICMS"_s })
            type(box, QString::fromUtf16(c.typed));
        click(u"cmd_SalvarCFOP"_s);
        // The log is never emptied in the loop, so this also fails if the closing click of an
        // earlier turn asked something. A row opened and left untouched must close without a
        // question.
        ASSERT_TRUE(dialogs->messages().empty()) << messageTexts().join(u" | "_s).toStdString();

        const platform::Row row = stored(idOf(code));
        for (const QString& column : kRateColumns + QStringList { u"Aliq_Reducao_BC_ICMS"_s })
            EXPECT_EQ(row.decimal(column), dec(c.stored)) << column.toStdString() << " " << c.stored;
        edit(code);
        for (const QString& box : kRateBoxes + QStringList { u"txt_reducao_BC_ICMS"_s })
            EXPECT_EQ(text(box), QString::fromUtf16(c.shown)) << box.toStdString();
        click(u"cmd_fechar_registro"_s);
    }
}

// An empty box means two different things on save. For the four rates it means "leave as it is",
// for the base reduction it means 0.
TEST_F(CfopWindow, AnEmptiedRateKeepsTheStoredOneAnEmptiedReductionStoresZero)
{
    // The five values all differ, so a value kept in the wrong column would be noticed.
    const qint64 id = addCfop(u"9201"_s,
        { { u"Aliq_ICMS"_s, QVariant::fromValue(dec("12")) }, { u"Aliq_IPI"_s, QVariant::fromValue(dec("5")) },
            { u"Aliq_PIS"_s, QVariant::fromValue(dec("1.65")) }, { u"Aliq_COFINS"_s, QVariant::fromValue(dec("7.6")) },
            { u"Aliq_Reducao_BC_ICMS"_s, QVariant::fromValue(dec("33.33")) } });
    reopen();
    edit(u"9201"_s);
    EXPECT_EQ(text(u"txt_Aliq_COFINS"_s), u"7,6"_s);
    // An empty text makes type() select the content and press Delete, so the boxes are emptied by
    // keys and not by a call to clear().
    for (const QString& box : kRateBoxes + QStringList { u"txt_reducao_BC_ICMS"_s })
        type(box, QString());
    click(u"cmd_SalvarCFOP"_s);
    ASSERT_TRUE(dialogs->messages().empty()) << messageTexts().join(u" | "_s).toStdString();

    const platform::Row row = stored(id);
    EXPECT_EQ(row.decimal(u"Aliq_ICMS"_s), dec("12"));
    EXPECT_EQ(row.decimal(u"Aliq_IPI"_s), dec("5"));
    EXPECT_EQ(row.decimal(u"Aliq_PIS"_s), dec("1.65"));
    EXPECT_EQ(row.decimal(u"Aliq_COFINS"_s), dec("7.6"));
    EXPECT_EQ(row.decimal(u"Aliq_Reducao_BC_ICMS"_s), dec("0"));
    // Opens the row once more to see that the boxes show the kept rates, 12 and 1,65, and not the
    // emptiness that was saved over them. The reduction now reads "0".
    edit(u"9201"_s);
    EXPECT_EQ(text(u"txt_Aliq_ICMS"_s), u"12"_s);
    EXPECT_EQ(text(u"txt_Aliq_PIS"_s), u"1,65"_s);
    EXPECT_EQ(text(u"txt_reducao_BC_ICMS"_s), u"0"_s);
}

// The ST box is hidden from the user, so a save has to carry along the value that was loaded.
// Losing it would change the row without anyone having touched the setting.
TEST_F(CfopWindow, StStaysTrueThroughEveryEdit)
{
    const qint64 id = addCfop(u"9301"_s, { { u"ST"_s, true } });
    reopen();
    // All rounds use the same window, so the second and third open a row that this window itself
    // has saved.
    for (int edit = 1; edit <= 3; ++edit) {
        // The loop counter hides the fixture's method of the same name, hence the explicit this.
        this->edit(u"9301"_s);
        EXPECT_TRUE(find<QCheckBox>(&window(), u"chk_ST"_s)->isChecked());
        type(u"txt_DescricaoCFOP"_s, u"Edição %1"_s.arg(edit));
        click(u"cmd_SalvarCFOP"_s);
        const platform::Row row = stored(id);
        EXPECT_TRUE(row.flag(u"ST"_s)) << edit;
        EXPECT_EQ(row.text(u"Descricao"_s), u"Edição %1"_s.arg(edit));
    }
    // Clearing the frame unticks it, and a new row is written without it.
    click(u"cmd_AddCFOP"_s);
    EXPECT_FALSE(find<QCheckBox>(&window(), u"chk_ST"_s)->isChecked());
}

// Tries eight bad texts, each on a new row and on an existing one, which makes sixteen refused
// saves. Every refusal must name the box by its label, keep the typing and leave the table as it
// was.
TEST_F(CfopWindow, ARateThatIsNotANumberNamesTheBoxAndWritesNothing)
{
    const qint64 id = addCfop(u"9401"_s, { { u"Descricao"_s, u"Antes"_s }, { u"Aliq_ICMS"_s, QVariant::fromValue(dec("12")) } });
    reopen();
    // Each case gives the box, the typed text and the label expected in the message. Besides plain
    // non-numbers there are limits of size: "123456" has too many whole digits, and "1,23456" has
    // five decimal places where the four of "0,0125" are accepted in the test above. A point and a
    // comma together, as in "1.234,5", are refused in this window.
    const struct {
        const char16_t* box;
        const char16_t* typed;
        const char16_t* named;
    } cases[] = {
        { u"txt_Aliq_ICMS", u"abc", u"Aliquota (CST ICMS)" },
        { u"txt_Aliq_IPI", u"1.234,5", u"Aliquota (CST IPI)" },
        { u"txt_Aliq_PIS", u"1,2,3", u"Aliquota (CST PIS)" },
        { u"txt_Aliq_COFINS", u"7,6%", u"Aliquota (CST COFINS)" },
        { u"txt_reducao_BC_ICMS", u"1e2", u"Redução % (CST ICMS)" },
        { u"txt_Aliq_ICMS", u"123456", u"Aliquota (CST ICMS)" },
        { u"txt_Aliq_IPI", u"1,23456", u"Aliquota (CST IPI)" },
        { u"txt_Aliq_PIS", u"-2", u"Aliquota (CST PIS)" },
    };
    const qint64 before = cfopCount();
    for (const auto& c : cases) {
        const QString box = QString::fromUtf16(c.box);
        // Adding and editing are both tried, as a check made in one of the two alone would let the
        // other write the bad value.
        for (const bool adding : { true, false }) {
            if (adding) {
                click(u"cmd_AddCFOP"_s);
                type(u"txt_CFOP"_s, u"9402"_s);
            } else {
                edit(u"9401"_s);
                type(u"txt_DescricaoCFOP"_s, u"Depois"_s);
            }
            type(box, QString::fromUtf16(c.typed));
            // Taken just before the save, because the log already holds the refusals and exit
            // questions of earlier turns. Exactly one message more is expected.
            const std::size_t asked = dialogs->messages().size();
            click(u"cmd_SalvarCFOP"_s);
            ASSERT_EQ(dialogs->messages().size(), asked + 1) << box.toStdString();
            // This entry is used up before the closing click below adds the exit question to the
            // same log.
            const auto& message = dialogs->messages().back();
            EXPECT_EQ(message.text, fiscal::rateRefusal(QString::fromUtf16(c.named), QString::fromUtf16(c.typed)));
            // The label in quotes is checked on its own as well, so the test does not rest
            // entirely on the text that rateRefusal() builds.
            EXPECT_TRUE(message.text.startsWith(u"\""_s + QString::fromUtf16(c.named) + u"\": "_s)) << message.text.toStdString();
            EXPECT_EQ(message.icon, platform::MessageIcon::Critical);
            EXPECT_TRUE(find<QWidget>(&window(), u"frame_CFOP"_s)->isVisible());
            EXPECT_EQ(text(box), QString::fromUtf16(c.typed));
            // The refused typing is still there: leaving it is asked first.
            dialogs->answerMessage(platform::DialogAnswer::Yes);
            click(u"cmd_fechar_registro"_s);
        }
    }
    // Covers all sixteen attempts at once: code 9402 was never added, and row 9401 still has its
    // old text and rate. An empty USUARIO_ULT_ALT shows that no edit was stamped on it.
    EXPECT_EQ(cfopCount(), before);
    const platform::Row row = stored(id);
    EXPECT_EQ(row.text(u"Descricao"_s), u"Antes"_s);
    EXPECT_EQ(row.decimal(u"Aliq_ICMS"_s), dec("12"));
    EXPECT_TRUE(row.isNull(u"USUARIO_ULT_ALT"_s));
}

// Deleting sets the mark EXCLUIDO and takes the row out of the list, but the row stays in the
// table. That is why stored() can still read it after the Yes.
TEST_F(CfopWindow, DeleteAnsweredNoChangesNothingYesHidesTheRow)
{
    const qint64 id = addCfop(u"9501"_s);
    reopen();
    clickRow(rowWith(1, u"9501"_s));

    dialogs->answerMessage(platform::DialogAnswer::No);
    click(u"cmd_Excluir_Entidade"_s);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    // Refers to an entry of the log, so it is read before the second question is raised.
    const auto& question = dialogs->messages()[0];
    EXPECT_EQ(question.text, u"Deseja realmente Excluir esse CFOP?"_s);
    EXPECT_EQ(question.title, u"EXCLUINDO"_s);
    EXPECT_EQ(question.icon, platform::MessageIcon::Question);
    EXPECT_EQ(question.buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(question.defaultButton, 2);
    EXPECT_FALSE(stored(id).flag(u"EXCLUIDO"_s));
    EXPECT_TRUE(stored(id).isNull(u"USUARIO_ULT_ALT"_s));
    EXPECT_GE(rowWith(1, u"9501"_s), 0);

    // There is no new clickRow() here: answering No must leave the row chosen, or this click would
    // ask nothing.
    dialogs->answerMessage(platform::DialogAnswer::Yes);
    click(u"cmd_Excluir_Entidade"_s);
    const platform::Row row = stored(id);
    EXPECT_TRUE(row.flag(u"EXCLUIDO"_s));
    EXPECT_EQ(row.text(u"USUARIO_ULT_ALT"_s), u"ana"_s);
    EXPECT_EQ(rowWith(1, u"9501"_s), -1);
    // The deleted row is no longer the chosen one: another "EXCLUIR" asks nothing.
    click(u"cmd_Excluir_Entidade"_s);
    EXPECT_EQ(dialogs->messages().size(), 2u);
}

// The search compares whole texts. "9601" finds its row, while "960", the start of two listed
// codes, finds none.
TEST_F(CfopWindow, TheSearchSelectsTheFirstRowWithTheTextAndAnEmptyOneSearchesZero)
{
    const References refs = addReferences();
    // Gives row 9602 an origin whose code is "0", so the search with an empty box has something to
    // find. Row 9601 comes first with origin code "7" and must be passed over, although its code
    // contains a 0.
    const qint64 zero
        = db().insert(u"ORIGEM"_s, u"ID_ORIGEM"_s, { { u"ORIGEM"_s, u"0 - Origem zero de teste"_s }, { u"COD_ORIGEM"_s, u"0"_s } });
    addCfop(u"9601"_s, { { u"ID_ORIGEM"_s, refs.origem } });
    const qint64 withZero = addCfop(u"9602"_s, { { u"ID_ORIGEM"_s, zero }, { u"Descricao"_s, u"Busca por zero"_s } });
    reopen();

    click(u"cmd_PESQUISAR"_s);
    EXPECT_TRUE(find<QWidget>(&window(), u"frame_Pesquisa"_s)->isVisible());
    click(u"cmd_Confirma_Pesquisa"_s);
    EXPECT_TRUE(dialogs->messages().empty()) << messageTexts().join(u" | "_s).toStdString();
    EXPECT_FALSE(find<QWidget>(&window(), u"frame_Pesquisa"_s)->isVisible());
    EXPECT_EQ(list()->currentKey(), withZero);

    click(u"cmd_PESQUISAR"_s);
    // The zero that stood in for the empty text was used for the search alone and did not end up
    // in the box.
    EXPECT_TRUE(text(u"txt_pesquisa"_s).isEmpty());
    type(u"txt_pesquisa"_s, u"9601"_s);
    click(u"cmd_Confirma_Pesquisa"_s);
    EXPECT_EQ(list()->currentKey(), idOf(u"9601"_s));

    click(u"cmd_PESQUISAR"_s);
    type(u"txt_pesquisa"_s, u"960"_s);
    click(u"cmd_Confirma_Pesquisa"_s);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].text, u"Nenhum Registro Encontrado"_s);
    // A search without a result leaves the earlier selection in place. The user does not lose the
    // chosen row.
    EXPECT_EQ(list()->currentKey(), idOf(u"9601"_s));

    // "VOLTAR" closes the search without searching.
    click(u"cmd_PESQUISAR"_s);
    click(u"cmd_Voltar_Pesquisa"_s);
    EXPECT_FALSE(find<QWidget>(&window(), u"frame_Pesquisa"_s)->isVisible());
    // Still the one message from the failed search, so closing with "VOLTAR" reported nothing.
    EXPECT_EQ(dialogs->messages().size(), 1u);
}

// A description is found by its first word, in capitals or not, and the row found counts as chosen
// for a delete. The two rows differ by one letter at the end of that word, which tells a whole
// word from a mere beginning.
TEST_F(CfopWindow, TheFirstWordOfADescriptionFindsItsRowWhichEXCLUIRThenDeletes)
{
    const qint64 found = addCfop(u"9811"_s, { { u"Descricao"_s, u"Quintarizacao de teste"_s } });
    const qint64 other = addCfop(u"9812"_s, { { u"Descricao"_s, u"QuintarizacaoX de teste"_s } });
    reopen();

    click(u"cmd_PESQUISAR"_s);
    type(u"txt_pesquisa"_s, u"QUINTARIZACAO"_s);
    click(u"cmd_Confirma_Pesquisa"_s);
    EXPECT_TRUE(dialogs->messages().empty()) << messageTexts().join(u" | "_s).toStdString();
    // Stops the test on a wrong row, because the next click deletes whatever row is current. No
    // row is clicked in between.
    ASSERT_EQ(list()->currentKey(), found);

    dialogs->answerMessage(platform::DialogAnswer::Yes);
    click(u"cmd_Excluir_Entidade"_s);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].text, u"Deseja realmente Excluir esse CFOP?"_s);
    EXPECT_TRUE(stored(found).flag(u"EXCLUIDO"_s));
    EXPECT_FALSE(stored(other).flag(u"EXCLUIDO"_s));
    EXPECT_EQ(rowWith(1, u"9811"_s), -1);

    // Part of a word is no word: the row that begins with "QuintarizacaoX" is not found.
    click(u"cmd_PESQUISAR"_s);
    // The same word now finds nothing: row 9811 has left the list, and in row 9812 it is just the
    // beginning of a longer word.
    type(u"txt_pesquisa"_s, u"quintarizacao"_s);
    click(u"cmd_Confirma_Pesquisa"_s);
    ASSERT_EQ(dialogs->messages().size(), 2u);
    EXPECT_EQ(dialogs->messages()[1].text, u"Nenhum Registro Encontrado"_s);
}

// Follows the reference combos through both saves: a pick stores the identifier of the row picked,
// and an emptied text stores 0.
TEST_F(CfopWindow, TheReferenceCombosStoreWhatWasPickedAndZeroWhenEmptied)
{
    // The reference rows and the counterpart are written before reopen(), so that the window is
    // built with them there to be picked.
    const References refs = addReferences();
    const qint64 counterpart = addCfop(u"9701"_s, { { u"Descricao"_s, u"Contrapartida de teste"_s } });
    reopen();

    click(u"cmd_AddCFOP"_s);
    type(u"txt_CFOP"_s, u"9702"_s);
    pick(u"cbo_ORIGEM"_s, u"7 - Origem de teste"_s);
    pick(u"cbo_CSTICMS"_s, u"98 - ICMS de teste"_s);
    pick(u"cbo_CSTIPI"_s, u"97 - IPI de teste"_s);
    pick(u"cbo_CSTPIS"_s, u"96 - PIS de teste"_s);
    pick(u"cbo_CSTCOFINS"_s, u"95 - COFINS de teste"_s);
    pick(u"cbo_CELI"_s, u"T99"_s);
    pick(u"cbo_CFOP_Contrapartida"_s, u"9701"_s);
    // Picking the counterpart fills this box with its description, and emptying the combo further
    // down must clear it again.
    EXPECT_EQ(text(u"txt_descrCFOP_Contrapartida"_s), u"Contrapartida de teste"_s);
    find<QCheckBox>(&window(), u"chk_gera_receita"_s)->setChecked(true);
    find<QCheckBox>(&window(), u"chk_Impot_PIS"_s)->setChecked(true);
    click(u"cmd_SalvarCFOP"_s);
    ASSERT_TRUE(dialogs->messages().empty()) << messageTexts().join(u" | "_s).toStdString();

    const qint64 id = idOf(u"9702"_s);
    platform::Row row = stored(id);
    EXPECT_EQ(row.int64(u"ID_ORIGEM"_s), refs.origem);
    EXPECT_EQ(row.int64(u"ID_CST_ICMS"_s), refs.cstIcms);
    EXPECT_EQ(row.int64(u"ID_CST_IPI"_s), refs.cstIpi);
    EXPECT_EQ(row.int64(u"ID_CST_PIS"_s), refs.cstPis);
    EXPECT_EQ(row.int64(u"ID_CST_COFINS"_s), refs.cstCofins);
    EXPECT_EQ(row.int64(u"ID_CELI"_s), refs.celi);
    EXPECT_EQ(row.int64(u"ID_CFOP_CONTRAPARTIDA"_s), counterpart);
    EXPECT_TRUE(row.flag(u"Gera_Receita"_s));
    EXPECT_TRUE(row.flag(u"Impor_PIS"_s));
    EXPECT_FALSE(row.flag(u"Impor_ICMS"_s));
    const int listed = rowWith(1, u"9702"_s);
    EXPECT_EQ(list()->listModel()->text(listed, 3), u"SIM"_s);
    // The list shows the short codes of the reference rows, "7" and "95", not their full texts
    // such as "7 - Origem de teste".
    EXPECT_EQ(list()->listModel()->text(listed, 4), u"7"_s);
    EXPECT_EQ(list()->listModel()->text(listed, 8), u"95"_s);
    EXPECT_EQ(list()->listModel()->text(listed, 9), u"9701"_s);

    // The row opens with its texts; typing without a pick keeps the identifier, emptying
    // the text forgets it.
    edit(u"9702"_s);
    EXPECT_EQ(combo(u"cbo_CSTIPI"_s)->currentText(), u"97 - IPI de teste"_s);
    EXPECT_EQ(combo(u"cbo_CELI"_s)->currentText(), u"T99"_s);
    EXPECT_EQ(combo(u"cbo_CFOP_Contrapartida"_s)->currentText(), u"9701"_s);
    EXPECT_EQ(text(u"txt_descrCFOP_Contrapartida"_s), u"Contrapartida de teste"_s);
    EXPECT_TRUE(find<QCheckBox>(&window(), u"chk_Impot_PIS"_s)->isChecked());
    EXPECT_FALSE(find<QCheckBox>(&window(), u"chk_aproveitamento_simples"_s)->isChecked());
    // Shortened from "7 - Origem de teste" by typing, without a new pick. The identifier of the
    // origin must survive this, in contrast to the two combos emptied next.
    type(u"cbo_ORIGEM"_s, u"7 - Origem"_s);
    type(u"cbo_CSTICMS"_s, QString());
    type(u"cbo_CFOP_Contrapartida"_s, QString());
    EXPECT_TRUE(text(u"txt_descrCFOP_Contrapartida"_s).isEmpty());
    click(u"cmd_SalvarCFOP"_s);
    row = stored(id);
    EXPECT_EQ(row.int64(u"ID_ORIGEM"_s), refs.origem);
    EXPECT_EQ(row.int64(u"ID_CST_ICMS"_s), 0);
    // The IPI combo was not touched in this edit, so its identifier must pass through the save
    // unchanged.
    EXPECT_EQ(row.int64(u"ID_CST_IPI"_s), refs.cstIpi);
    EXPECT_EQ(row.int64(u"ID_CFOP_CONTRAPARTIDA"_s), 0);
    EXPECT_FALSE(row.flag(u"Aproveitamento_SIMPLES"_s));
}

// The counterpart combo does not follow the saves of its own window. A new code is offered there
// after the "load all" box has been ticked.
TEST_F(CfopWindow, ACodeAddedMeanwhileIsOfferedWhenEveryCfopIsAskedFor)
{
    reopen();
    click(u"cmd_AddCFOP"_s);
    type(u"txt_CFOP"_s, u"9801"_s);
    click(u"cmd_SalvarCFOP"_s);
    // findText() gives -1 for a text that is not there. Code 9801 was saved by this very window
    // and is still missing from the combo.
    EXPECT_LT(combo(u"cbo_CFOP_Contrapartida"_s)->findText(u"9801"_s), 0);

    click(u"cmd_AddCFOP"_s);
    type(u"txt_CFOP"_s, u"9802"_s);
    // The box is hidden, as the first test checks, so it is ticked by a call instead of a click.
    // This has to come before the pick, which needs 9801 in the list.
    find<QCheckBox>(&window(), u"chk_load_todos"_s)->setChecked(true);
    pick(u"cbo_CFOP_Contrapartida"_s, u"9801"_s);
    click(u"cmd_SalvarCFOP"_s);
    EXPECT_EQ(stored(idOf(u"9802"_s)).int64(u"ID_CFOP_CONTRAPARTIDA"_s), idOf(u"9801"_s));
    EXPECT_FALSE(find<QCheckBox>(&window(), u"chk_load_todos"_s)->isChecked());
}

// Covers a failure that shows up during the write: the message must give a reason, and both the
// frame and the typing must remain.
TEST_F(CfopWindow, ASaveTheDatabaseRefusesSaysWhyAndKeepsTheFrame)
{
    const qint64 id = addCfop(u"9901"_s, { { u"Descricao"_s, u"Antes"_s } });
    reopen();
    edit(u"9901"_s);
    type(u"txt_DescricaoCFOP"_s, u"Depois"_s);
    // Another workstation deletes the row meanwhile.
    db().execute(u"UPDATE CFOP SET EXCLUIDO = TRUE WHERE ID_CFOP = ?"_s, { id });
    click(u"cmd_SalvarCFOP"_s);

    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_TRUE(dialogs->messages()[0].text.startsWith(u"O registro não foi salvo."_s)) << dialogs->messages()[0].text.toStdString();
    // The message must go on for more than four characters after the fixed sentence, which means
    // that a reason follows it.
    EXPECT_GT(dialogs->messages()[0].text.size(), u"O registro não foi salvo."_s.size() + 4);
    EXPECT_FALSE(messageTexts().join(u" "_s).contains(u"Salvo com sucesso"_s));
    EXPECT_TRUE(find<QWidget>(&window(), u"frame_CFOP"_s)->isVisible());
    EXPECT_EQ(text(u"txt_DescricaoCFOP"_s), u"Depois"_s);
    EXPECT_EQ(stored(id).text(u"Descricao"_s), u"Antes"_s);
}

} // namespace
