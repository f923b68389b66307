/*
 * Drives the item window through its tabs and compares the stored rows with what the screen shows,
 * above all which row a confirmation or a deletion reaches. The fixture stores two units and four
 * items, and helpers add structure lines and process sheets. A test stores its rows, opens the
 * window, opens an item from the list on a given tab, acts on the controls and reads the rows
 * again from the database. Answers to questions have to be queued before the click that asks them.
 * The last two tests check instead that the panels fit a small screen.
 */
#include "ItemWindowSupport.h"
#include "ScreenCheck.h"
#include "TestSession.h"

#include "items/ui/form_ITEM.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "common/LoginAccess.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include <memory>

// The bill-of-materials, caption and process sheet tabs of the item window, driven as a
// user drives them: which line a confirmation or a deletion reaches.
namespace {

using namespace Qt::StringLiterals;
using namespace items_test;

// Rows are stored by the helpers before the window opens an item, and line() and processSheet()
// read them back afterwards. The windows are locals of the tests, so they are destroyed before the
// session and the dialogs held here.
class ItemPanels : public ::testing::Test {
protected:
    void SetUp() override
    {
        run.session().DATA_SERVIDOR = QDate(2024, 5, 10);
        // The name a new line is expected to carry in USUARIO_CADASTRO.
        run.session().login.USUARIO_LOGADO = u"ANA"_s;
        // The login kind is set outside the fixture's own members, so it would outlast the test;
        // TearDown puts it back to None.
        common::setLoginKind(common::LoginKind::Support);
        // The units come first because every item stores the key of one.
        pc = run.db().insert(u"UNIDADES"_s, u"ID_Unidade"_s, {{u"Unidade"_s, u"PC"_s}, {u"EXCLUIDO"_s, false}});
        kg = run.db().insert(u"UNIDADES"_s, u"ID_Unidade"_s, {{u"Unidade"_s, u"KG"_s}, {u"EXCLUIDO"_s, false}});
        eixo = addItem(u"EIXO"_s, u"E-1"_s, pc);
        mesa = addItem(u"MESA"_s, u"M-1"_s, pc);
        aco = addItem(u"ACO"_s, u"A-1"_s, kg);
        tinta = addItem(u"TINTA"_s, u"T-1"_s, kg);
    }
    void TearDown() override { common::setLoginKind(common::LoginKind::None); }

    // Derives the internal texts from the external ones, so a test can tell which of the two is on
    // screen: "ACO" and "A-1" also give "ACO INT" and "A-1I".
    qint64 addItem(const QString& descricao, const QString& codigo, qint64 unidade)
    {
        return run.db().insert(u"ITEM"_s, u"ID_ITEM"_s,
            {{u"DESCRI_INT_ITEM"_s, descricao + u" INT"_s}, {u"DESCRI_EXT_ITEM"_s, descricao}, {u"COD_INT_ITEM"_s, codigo + u"I"_s},
                {u"COD_EXT_ITEM"_s, codigo}, {u"ID_Unidade"_s, unidade}, {u"EXCLUIDO"_s, false}});
    }
    // The unit is kg whatever the component, which agrees with aco and tinta, the two components
    // the tests use.
    qint64 addLine(qint64 item, qint64 component, int quantidade)
    {
        return run.db().insert(u"ITEM_ESTRUTURA"_s, u"ID_ITEM_ESTRUTURA"_s,
            {{u"ID_ITEM"_s, item}, {u"ID_ITEM_PRODUTO"_s, component}, {u"Quantidade"_s, quantidade}, {u"ID_Unidade"_s, kg},
                {u"EXCLUIDO"_s, false}});
    }
    qint64 addProcessSheet(qint64 item, const QString& numero)
    {
        return run.db().insert(u"ITEM_ESPECIFICACOES"_s, u"ID_ITEM_ESPECIFICACOES"_s,
            {{u"ID_ITEM"_s, item}, {u"Numero"_s, numero}, {u"Especificacao_Atual"_s, false}, {u"EXCLUIDO"_s, false}});
    }
    // Reads the row anew at each call, so a copy taken earlier can serve as the state before a
    // change. The key must exist, as the result is dereferenced at once. Deleted lines are found
    // too, since the query does not filter on EXCLUIDO.
    platform::Row line(qint64 key)
    {
        return *run.db().selectOne(u"SELECT * FROM ITEM_ESTRUTURA WHERE ID_ITEM_ESTRUTURA = ?"_s, {key});
    }
    platform::Row processSheet(qint64 key)
    {
        return *run.db().selectOne(u"SELECT * FROM ITEM_ESPECIFICACOES WHERE ID_ITEM_ESPECIFICACOES = ?"_s, {key});
    }

    // The exposure check is an EXPECT because the ASSERT macros return without a value and cannot
    // be used in a function that returns the window.
    std::unique_ptr<items::form_ITEM> openWindow()
    {
        auto window = std::make_unique<items::form_ITEM>();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }
    // Opens the item from the item list, as a double-click does, and shows the tab.
    void openItem(QWidget* window, qint64 item, const QString& tab)
    {
        // The row is looked up by key, so the tests do not depend on how the item list is sorted.
        // The item has to be in the list; otherwise indexOf gives -1 and there is no such row.
        auto* items = find<platform::ListView>(window, u"lstv_Item"_s);
        doubleClickRow(items, static_cast<int>(keys(items).indexOf(item)));
        find<QTabWidget>(window, u"SST_CadProduto"_s)->setCurrentWidget(find<QWidget>(window, tab));
    }
    void closeItem(QWidget* window) { click(window, u"cmd_fechar_registro"_s); }
    // The open line's quantity typed anew and the line confirmed.
    void confirmQuantity(QWidget* window, const QString& quantity)
    {
        auto* box = find<QLineEdit>(window, u"txt_QtdeEstrutura"_s);
        // Emptied first so that the typed text replaces the stored quantity and is not added to
        // it.
        box->clear();
        type(box, quantity);
        click(window, u"cmd_SalvarEstrutura"_s);
    }
    // The qualified name is needed: inside the class this member hides the clickRow of items_test,
    // which takes a row number where this one takes a key.
    void clickRow(platform::ListView* list, qint64 key) { items_test::clickRow(list, static_cast<int>(keys(list).indexOf(key))); }
    void doubleClickKey(platform::ListView* list, qint64 key) { doubleClickRow(list, static_cast<int>(keys(list).indexOf(key))); }
    QStringList messageTexts() { return items_test::messageTexts(dialogs); }

    testing_support::TestSession run;
    platform::ScopedDialogs dialogs;
    qint64 pc = 0;
    qint64 kg = 0;
    qint64 eixo = 0;
    qint64 mesa = 0;
    qint64 aco = 0;
    qint64 tinta = 0;
};

// Object names of the tab pages, as openItem expects them; the captions a user reads are used only
// in the small screen test.
const QString kEstrutura = u"tab_EstruturaProduto"_s;
const QString kFolha = u"tab_FolhaProcessos"_s;

TEST_F(ItemPanels, ConfirmingALineRewritesTheLineOpenedNeverTheOneClickedAfterwards)
{
    const qint64 a = addLine(eixo, aco, 1);
    const qint64 b = addLine(eixo, tinta, 2);
    auto window = openWindow();
    openItem(window.get(), eixo, kEstrutura);
    auto* list = find<platform::ListView>(window.get(), u"lstv_Estrutura"_s);
    // Fixes the order on which the row numbers below rest: a is row 0 and b is row 1.
    ASSERT_EQ(keys(list), (QList<qint64>{a, b}));

    doubleClickKey(list, a);
    ASSERT_TRUE(find<QGroupBox>(window.get(), u"frame_Estrutura"_s)->isVisible());
    EXPECT_EQ(find<QLineEdit>(window.get(), u"txt_QtdeEstrutura"_s)->text(), u"1"_s);
    EXPECT_FALSE(list->isEnabled()) << "the list is locked while a line is edited";
    // A click on a disabled list has no effect, so this alone would not show whether the window
    // depends on the current row.
    clickRow(list, b);
    // Qt lets a program move the current row even in a disabled list. With b current and a open, a
    // confirmation that took its key from the list would write 5 into b.
    list->setCurrentIndex(list->model()->index(1, 1)); // even a selection made by program
    confirmQuantity(window.get(), u"5"_s);

    EXPECT_EQ(line(a).decimal(u"Quantidade"_s), platform::Decimal::fromUnscaled(5, 0));
    EXPECT_EQ(line(a).int64(u"ID_ITEM_PRODUTO"_s), aco);
    EXPECT_EQ(line(b).decimal(u"Quantidade"_s), platform::Decimal::fromUnscaled(2, 0));
    EXPECT_EQ(line(b).int64(u"ID_ITEM_PRODUTO"_s), tinta);
    // Equal values could also come from rewriting b with its own content; an empty last user shows
    // that it was not written at all.
    EXPECT_TRUE(line(b).isNull(u"USUARIO_ULT_ALT"_s));
    EXPECT_TRUE(list->isEnabled());
}

// A stored line opened from the list and confirmed untouched is written back as it was; a
// quantity changed is stored. The description option chooses only what the component list
// offers: the component stays chosen, shown by the description the option names, leaving asks
// nothing, and the line confirmed then is kept as it was.
TEST_F(ItemPanels, AStoredLineConfirmedUntouchedIsKeptWhicheverDescriptionTheListOffers)
{
    const qint64 a = addLine(eixo, aco, 2);
    // Gives the line a note and a characteristic, so that a confirmation that drops fields the
    // test never touches is noticed.
    run.db().execute(u"UPDATE ITEM_ESTRUTURA SET OBS = ?, Carac_1 = ? WHERE ID_ITEM_ESTRUTURA = ?"_s, {u"cortar"_s, u"duro"_s, a});
    auto window = openWindow();
    openItem(window.get(), eixo, kEstrutura);
    auto* list = find<platform::ListView>(window.get(), u"lstv_Estrutura"_s);
    auto* frame = find<QGroupBox>(window.get(), u"frame_Estrutura"_s);
    auto* produto = find<platform::ComboBox>(window.get(), u"cbo_ProdutoEstrutura"_s);
    // The columns a confirmation must leave alone. USUARIO_ULT_ALT is not among them, so an
    // untouched confirmation may still record who made it.
    const QStringList columns { u"ID_ITEM"_s, u"ID_ITEM_PRODUTO"_s, u"Quantidade"_s, u"ID_Unidade"_s, u"OBS"_s, u"Carac_1"_s,
        u"Carac_2"_s, u"Carac_3"_s, u"EXCLUIDO"_s };
    // Compares a copy taken earlier with the row as it is stored now; the text in how tells the
    // two uses apart in a failure.
    const auto expectKept = [&](const platform::Row& before, const char* how) {
        const platform::Row after = line(a);
        for (const QString& column : columns)
            EXPECT_EQ(after.value(column), before.value(column)) << how << ": " << column.toStdString();
    };
    const platform::Row stored = line(a);

    doubleClickKey(list, a);
    ASSERT_TRUE(frame->isVisible());
    EXPECT_EQ(produto->currentText(), u"ACO"_s);
    EXPECT_FALSE(window->hasUnsavedChanges()) << "a line just opened is no work";
    click(window.get(), u"cmd_SalvarEstrutura"_s);
    EXPECT_TRUE(dialogs->messages().empty()) << messageTexts().join(u" | "_s).toStdString();
    EXPECT_FALSE(frame->isVisible());
    expectKept(stored, "confirmed untouched");

    doubleClickKey(list, a);
    confirmQuantity(window.get(), u"3,5"_s);
    // Unscaled 35 with one decimal place is 3.5, the value typed as "3,5".
    EXPECT_EQ(line(a).decimal(u"Quantidade"_s), platform::Decimal::fromUnscaled(35, 1));
    EXPECT_EQ(line(a).int64(u"ID_ITEM_PRODUTO"_s), aco);

    // A new starting point is needed, since the quantity is now 3.5 and the first copy still says
    // 2.
    const platform::Row changed = line(a);
    doubleClickKey(list, a);
    auto* interna = find<QRadioButton>(window.get(), u"opt_Descr_Interna"_s);
    QTest::mouseClick(interna, Qt::LeftButton);
    ASSERT_TRUE(interna->isChecked());
    EXPECT_EQ(produto->currentText(), u"ACO INT"_s) << "the component stays chosen, by its internal description";
    EXPECT_EQ(find<platform::ComboBox>(window.get(), u"cbo_codigo_estrutura"_s)->currentText(), u"A-1I"_s);
    EXPECT_EQ(find<platform::ComboBox>(window.get(), u"cbo_unidade_estrutura"_s)->currentText(), u"KG"_s);
    // findText gives -1 for a missing entry. MESA is not the chosen component, so finding it shows
    // that the whole list was changed and not just the text in the box.
    EXPECT_NE(produto->findText(u"MESA INT"_s), -1) << "the list offers the internal descriptions";
    EXPECT_FALSE(window->hasUnsavedChanges()) << "what the list offers is no work";
    click(window.get(), u"cmd_SalvarEstrutura"_s);
    EXPECT_TRUE(dialogs->messages().empty()) << messageTexts().join(u" | "_s).toStdString();
    expectKept(changed, "confirmed after the option");

    // With nothing chosen, a text typed and never picked goes with the list it was typed for.
    click(window.get(), u"cmd_AdicionarEstrutura"_s);
    // "AC" is the start of ACO but no full description, so no component is chosen when the option
    // changes.
    type(produto, u"AC"_s);
    QTest::mouseClick(find<QRadioButton>(window.get(), u"opt_Descr_Externa"_s), Qt::LeftButton);
    EXPECT_TRUE(produto->currentText().isEmpty());
}

TEST_F(ItemPanels, DeletingALineReachesOnlyTheLineChosenInTheListShown)
{
    const qint64 a = addLine(eixo, aco, 1);
    const qint64 b = addLine(eixo, tinta, 2);
    // Uses the same component as line a but under another item, so a deletion that went by
    // component instead of by line key would be caught here.
    const qint64 c = addLine(mesa, aco, 3);
    auto window = openWindow();
    auto* list = find<platform::ListView>(window.get(), u"lstv_Estrutura"_s);
    auto* excluir = find<QPushButton>(window.get(), u"cmd_ExcluirEstrutura"_s);

    // Chosen, then the item is left and another opened: nothing of the first is chosen.
    openItem(window.get(), eixo, kEstrutura);
    // Selects without opening: a single click marks the line for the delete button, while a
    // double-click would open it for editing.
    clickRow(list, a);
    closeItem(window.get());
    openItem(window.get(), mesa, kEstrutura);
    // No answer is queued here, because with nothing chosen the button must not get as far as
    // asking.
    QTest::mouseClick(excluir, Qt::LeftButton);
    EXPECT_TRUE(dialogs->messages().empty()) << "nothing chosen, nothing asked";

    // Chosen, then the same item opened again: the list was refilled.
    closeItem(window.get());
    openItem(window.get(), eixo, kEstrutura);
    clickRow(list, a);
    closeItem(window.get());
    openItem(window.get(), eixo, kEstrutura);
    QTest::mouseClick(excluir, Qt::LeftButton);
    EXPECT_TRUE(dialogs->messages().empty());

    // Chosen with the mouse, moved with the keys: the line the keys reached is deleted.
    clickRow(list, a);
    // Moves the current row from a to b. The deletion has to follow the row that is current when
    // the button is pressed, not the one last clicked.
    QTest::keyClick(list, Qt::Key_Down);
    dialogs->answerMessage(platform::DialogAnswer::Yes);
    QTest::mouseClick(excluir, Qt::LeftButton);
    // Compares all texts since the test began, so it also confirms that the two earlier presses
    // asked nothing.
    ASSERT_EQ(messageTexts(), QStringList{u"Deseja realmente Excluir essa Estrutura?"_s});
    EXPECT_FALSE(line(a).flag(u"EXCLUIDO"_s));
    // Deleting sets a flag and keeps the row, which is why the line can still be read here
    // although the list no longer shows it.
    EXPECT_TRUE(line(b).flag(u"EXCLUIDO"_s));
    EXPECT_FALSE(line(c).flag(u"EXCLUIDO"_s));
    EXPECT_EQ(keys(list), QList<qint64>{a});
}

TEST_F(ItemPanels, ANewLineNeedsAComponentAndTakesItsUnit)
{
    auto window = openWindow();
    openItem(window.get(), eixo, kEstrutura);
    click(window.get(), u"cmd_AdicionarEstrutura"_s);
    // A valid quantity is typed first, so the missing component is the one thing left to refuse.
    type(find<QLineEdit>(window.get(), u"txt_QtdeEstrutura"_s), u"2,5"_s);
    click(window.get(), u"cmd_SalvarEstrutura"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Selecione um Item Válido."_s});
    EXPECT_EQ(dialogs->messages().back().title, u"ERRO."_s);

    // Picked by its internal code, the component shows its commercial description and code.
    pick(find<platform::ComboBox>(window.get(), u"cbo_codigo_estrutura"_s), u"A-1I"_s);
    EXPECT_EQ(find<platform::ComboBox>(window.get(), u"cbo_ProdutoEstrutura"_s)->currentText(), u"ACO"_s);
    // The box was given "A-1I" and now reads "A-1": the choice is kept, but its text follows the
    // external description, which is the option in force in a window just opened.
    EXPECT_EQ(find<platform::ComboBox>(window.get(), u"cbo_codigo_estrutura"_s)->currentText(), u"A-1"_s);
    EXPECT_EQ(find<platform::ComboBox>(window.get(), u"cbo_unidade_estrutura"_s)->currentText(), u"KG"_s);
    auto* quantidade = find<QLineEdit>(window.get(), u"txt_QtdeEstrutura"_s);
    quantidade->setText(u"dois"_s);
    click(window.get(), u"cmd_SalvarEstrutura"_s);
    EXPECT_EQ(messageTexts().back(), u"O valor informado em Qtde não é um número (use só algarismos, com vírgula antes dos decimais)."_s);
    // Neither refusal, for the component or for the quantity, may leave a row behind.
    EXPECT_EQ(run.db().scalar(u"SELECT COUNT(*) FROM ITEM_ESTRUTURA"_s).toLongLong(), 0);

    quantidade->setText(u"2,5"_s);
    click(window.get(), u"cmd_SalvarEstrutura"_s);
    // No condition is needed, since the count just above was zero and this is the only line in the
    // table.
    const auto saved = run.db().selectOne(u"SELECT * FROM ITEM_ESTRUTURA"_s);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->int64(u"ID_ITEM"_s), eixo);
    EXPECT_EQ(saved->int64(u"ID_ITEM_PRODUTO"_s), aco);
    // EIXO itself is counted in pieces, so kg can only have come from the component; the test
    // never chose a unit.
    EXPECT_EQ(saved->int64(u"ID_Unidade"_s), kg);
    EXPECT_EQ(saved->decimal(u"Quantidade"_s), platform::Decimal::fromUnscaled(25, 1));
    EXPECT_EQ(saved->text(u"USUARIO_CADASTRO"_s), u"ANA"_s);
    auto* list = find<platform::ListView>(window.get(), u"lstv_Estrutura"_s);
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->listModel()->text(0, 1), u"ACO"_s);
    EXPECT_EQ(list->listModel()->text(0, 2), u"ACO INT"_s);
    // The quantity is listed as typed, with a comma and without padding, unlike the two fixed
    // decimals of the stock window.
    EXPECT_EQ(list->listModel()->text(0, 3), u"2,5"_s);
    EXPECT_EQ(list->listModel()->text(0, 4), u"KG"_s);
}

TEST_F(ItemPanels, TheCharacteristicCaptionsAreOneSettingForEveryItem)
{
    // A deleted item is added so that the later count can tell an update of all rows from one that
    // skips deleted items.
    const qint64 deleted = addItem(u"VELHO"_s, u"V-1"_s, pc);
    run.db().execute(u"UPDATE ITEM SET EXCLUIDO = TRUE WHERE ID_ITEM = ?"_s, {deleted});
    auto window = openWindow();
    openItem(window.get(), eixo, kEstrutura);
    click(window.get(), u"cmd_AdicionarEstrutura"_s);
    // Reads the three captions from the screen at each call, so the same lambda serves before and
    // after the change and for the second item.
    const auto labels = [&] {
        QStringList texts;
        for (int i = 1; i <= 3; ++i)
            texts << find<QLabel>(window.get(), u"lbl_carac_%1"_s.arg(i))->text();
        return texts;
    };
    // What the window shows while no caption is stored.
    EXPECT_EQ(labels(), (QStringList{u"Caracaterística 1"_s, u"Caracaterística 2"_s, u"Caracaterística 3"_s}));

    auto* editar = find<QPushButton>(window.get(), u"cmd_EDITAR_Carac"_s);
    auto* editor = find<QGroupBox>(window.get(), u"frm_carac_opt"_s);
    QTest::mouseClick(editar, Qt::LeftButton);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editar->isEnabled());
    type(find<QLineEdit>(window.get(), u"txt_carac_1_edit"_s), u"Dureza"_s);
    // The second caption is left alone on purpose: it has to be stored as NULL and go on showing
    // its default text.
    type(find<QLineEdit>(window.get(), u"txt_carac_3_edit"_s), u"Cor"_s);

    dialogs->answerMessage(platform::DialogAnswer::No);
    click(window.get(), u"cmd_CONFIRMAR_carac"_s);
    // A copy, so the request can be examined whatever is added to the messages later.
    const platform::MessageRequest asked = dialogs->messages().back();
    EXPECT_EQ(asked.text,
        u"Deseja mesmo Alterar as Características?\r\nAo clicar em Sim, as características em TODOS os Itens serão alteradas"_s);
    EXPECT_EQ(asked.title, u"ALTERANDO"_s);
    EXPECT_EQ(asked.defaultButton, 2);
    EXPECT_TRUE(editor->isVisible()) << "No keeps the editor open";
    EXPECT_EQ(run.db().scalar(u"SELECT COUNT(*) FROM ITEM WHERE Label_Carac_1 IS NOT NULL"_s).toLongLong(), 0);

    dialogs->answerMessage(platform::DialogAnswer::Yes);
    click(window.get(), u"cmd_CONFIRMAR_carac"_s);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(editar->isEnabled());
    EXPECT_EQ(labels(), (QStringList{u"Dureza"_s, u"Caracaterística 2"_s, u"Cor"_s}));
    // Counted without a filter on EXCLUIDO, so the deleted VELHO is included along with the four
    // items of SetUp. The update must reach exactly this number of rows.
    const qint64 items = run.db().scalar(u"SELECT COUNT(*) FROM ITEM"_s).toLongLong();
    EXPECT_EQ(run.db().scalar(u"SELECT COUNT(*) FROM ITEM WHERE Label_Carac_1 = ? AND Label_Carac_2 IS NULL AND Label_Carac_3 = ?"_s,
                  {u"Dureza"_s, u"Cor"_s})
                  .toLongLong(),
        items)
        << "every item row, the deleted one included";

    // Another item shows the same captions; VOLTAR of the editor stores nothing.
    click(window.get(), u"cmd_fecha_estrutura"_s);
    closeItem(window.get());
    openItem(window.get(), mesa, kEstrutura);
    click(window.get(), u"cmd_AdicionarEstrutura"_s);
    EXPECT_EQ(labels(), (QStringList{u"Dureza"_s, u"Caracaterística 2"_s, u"Cor"_s}));
    // The pointers found earlier still serve, because the same window shows the next item; only
    // its contents have changed.
    QTest::mouseClick(editar, Qt::LeftButton);
    EXPECT_EQ(find<QLineEdit>(window.get(), u"txt_carac_1_edit"_s)->text(), u"Dureza"_s);
    find<QLineEdit>(window.get(), u"txt_carac_1_edit"_s)->setText(u"Outra"_s);
    dialogs->answerMessage(platform::DialogAnswer::Yes); // leaving the caption changed, not stored
    click(window.get(), u"cmd_FECHAR_carac"_s);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(editar->isEnabled());
    // Had "Outra" been stored for even one item, fewer rows than before would still say "Dureza".
    EXPECT_EQ(run.db().scalar(u"SELECT COUNT(*) FROM ITEM WHERE Label_Carac_1 = ?"_s, {u"Dureza"_s}).toLongLong(), items);
}

TEST_F(ItemPanels, ConfirmingAProcessSheetRewritesTheOneOpenedAndDeletingReachesTheOneChosen)
{
    const qint64 s1 = addProcessSheet(eixo, u"1"_s);
    const qint64 s2 = addProcessSheet(eixo, u"2"_s);
    // A sheet of another item, there to check that a choice made in EIXO does not carry over to
    // MESA.
    const qint64 other = addProcessSheet(mesa, u"9"_s);
    auto window = openWindow();
    openItem(window.get(), eixo, kFolha);
    auto* list = find<platform::ListView>(window.get(), u"lstv_Especificacoes"_s);
    ASSERT_EQ(keys(list), (QList<qint64>{s1, s2}));

    doubleClickKey(list, s1);
    EXPECT_FALSE(list->isEnabled());
    clickRow(list, s2);
    // Makes s2 current in the disabled list, as the structure test does, so a confirmation that
    // read its key from the list would rename the wrong sheet.
    list->setCurrentIndex(list->model()->index(1, 2));
    auto* numero = find<QLineEdit>(window.get(), u"txt_Num_Especificacao"_s);
    // The box still shows the number of the sheet that was opened, although the current row is now
    // the other one.
    EXPECT_EQ(numero->text(), u"1"_s);
    numero->setText(u"1A"_s);
    click(window.get(), u"cmd_SalvarPadraoVisual"_s);
    EXPECT_EQ(processSheet(s1).text(u"Numero"_s), u"1A"_s);
    EXPECT_EQ(processSheet(s2).text(u"Numero"_s), u"2"_s);
    // No last user on s2 means that it was not written, not even with its own values.
    EXPECT_TRUE(processSheet(s2).isNull(u"USUARIO_ULT_ALT"_s));

    // The one chosen before the item was left is not chosen in another item.
    clickRow(list, s2);
    closeItem(window.get());
    openItem(window.get(), mesa, kFolha);
    // Nothing is chosen in MESA yet, so the press must pass without a question; otherwise s2,
    // chosen in EIXO, could be deleted from here.
    click(window.get(), u"cmd_ExcluirPadroes"_s);
    EXPECT_TRUE(dialogs->messages().empty());

    clickRow(list, other);
    dialogs->answerMessage(platform::DialogAnswer::Yes);
    click(window.get(), u"cmd_ExcluirPadroes"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Deseja realmente Excluir essa Especificação?"_s});
    EXPECT_TRUE(processSheet(other).flag(u"EXCLUIDO"_s));
    EXPECT_FALSE(processSheet(s2).flag(u"EXCLUIDO"_s));
    // MESA had a single sheet, so its list is empty once the deletion has refreshed it.
    EXPECT_EQ(list->rowCount(), 0);
}

} // namespace

namespace {

// Every tab of a stored item and the entry each opens, opened as a user opens them, pictured at
// 1366×768 with no control crushed below its text or off the screen.
TEST_F(ItemPanels, EveryPanelIsUsableOnTheSmallScreen)
{
    // Tabs are reached by their visible caption here, as a user would, and not by object name as
    // in openItem.
    const auto tab = [](QWidget* w, const QString& caption) { testing_support::clickTab(w, u"SST_CadProduto"_s, caption); };
    // Each entry pairs the name of a picture with the steps that bring its panel up. The steps
    // start from an item that is already open, and std::function is needed because every lambda
    // captures tab.
    const struct {
        const char* picture;
        std::function<void(QWidget*)> opens;
    } panels[] = {
        { "form_ITEM-roteiro", [tab](QWidget* w) {
             tab(w, u"Roteiros e Operações"_s);
             testing_support::click(w, u"cmd_AdicionarRoteiro"_s);
         } },
        { "form_ITEM-operacao", [tab](QWidget* w) {
             tab(w, u"Roteiros e Operações"_s);
             testing_support::click(w, u"cmd_AdicionarRoteiro"_s);
             // An operation is entered under a routing, so one has to be named, saved and chosen
             // before the operation's button is pressed.
             QTest::keyClicks(find<QLineEdit>(w, u"txt_Roteiro_Nome"_s), u"Usinagem"_s);
             testing_support::click(w, u"cmd_SalvarRoteiro"_s);
             // Row 0 is the routing just saved: EIXO had none before, as the previous entry opens
             // the form without saving.
             testing_support::clickRow(find<platform::ListView>(w, u"ListV_RoteiroProducao"_s), 0);
             testing_support::click(w, u"cmd_AdicionarOperacao"_s);
         } },
        { "form_ITEM-estrutura", [tab](QWidget* w) {
             tab(w, u"Estrutura do Produto"_s);
             testing_support::click(w, u"cmd_AdicionarEstrutura"_s);
         } },
        { "form_ITEM-caracteristicas", [tab](QWidget* w) {
             tab(w, u"Estrutura do Produto"_s);
             testing_support::click(w, u"cmd_AdicionarEstrutura"_s);
             // The caption editor is opened from within the structure entry, so that entry has to
             // be open first.
             testing_support::click(w, u"cmd_EDITAR_Carac"_s);
         } },
        { "form_ITEM-folha-processos", [tab](QWidget* w) {
             tab(w, u"Folha de Processos"_s);
             testing_support::click(w, u"cmd_AdicionarPadroes"_s);
         } },
    };
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.picture);
        // A new window for each panel, so that a frame opened for one picture is not still open in
        // the next. The database is shared, so the saved routing stays for the later panels.
        auto window = openWindow();
        window->setGeometry(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
        // Lets the new size take effect before the item is opened and measured.
        QApplication::processEvents();
        auto* items = find<platform::ListView>(window.get(), u"lstv_Item"_s);
        doubleClickRow(items, static_cast<int>(keys(items).indexOf(eixo)));
        // The dialogs last for the whole test and keep the messages of earlier panels. Counting
        // before the steps makes the check concern this panel alone.
        const qsizetype told = messageTexts().size();
        panel.opens(window.get());
        // Layout changes caused by the opened panel are handled first, so that the screen is
        // checked in its final state.
        QApplication::processEvents();
        EXPECT_EQ(messageTexts().size(), told) << messageTexts().join(u" | "_s).toStdString();
        testing_support::checkScreen(window.get(), QString::fromLatin1(panel.picture));
    }
}

// The tabs' edit frames are part of the item window: each tab, its edit frames open, fits
// what a 1366×768 screen leaves under the item's own boxes.
TEST_F(ItemPanels, EveryTabFitsUnderTheItemsBoxesOnA1366x768Screen)
{
    auto window = openWindow();
    openItem(window.get(), eixo, kEstrutura);
    auto* tabs = find<QTabWidget>(window.get(), u"SST_CadProduto"_s);
    // The minimum height of the whole item frame less that of the tab widget inside it: what the
    // item's own boxes take up around the tabs.
    const int boxes = find<QWidget>(window.get(), u"frame_Item"_s)->minimumSizeHint().height() - tabs->minimumSizeHint().height();
    // The height left for a page. If the boxes took 200 and the tab bar 30, a page could ask for
    // at most 700 - 200 - 30 = 470.
    const QSize room(1366, 700 - boxes - tabs->tabBar()->sizeHint().height());
    for (const QString& name : { u"tab_RoteirosOperacoes"_s, kEstrutura, kFolha }) {
        // The page is asked for the least size it needs, so it does not have to be the current
        // tab, and the size of the window at the moment plays no part.
        const QSize asked = find<QWidget>(window.get(), name)->minimumSizeHint();
        EXPECT_LE(asked.width(), room.width()) << name.toStdString();
        EXPECT_LE(asked.height(), room.height()) << name.toStdString();
    }
}

} // namespace
