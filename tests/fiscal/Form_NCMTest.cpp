// The NCM register driven as a user would, on both engines, over the official codes.
#include "Form_AliquotasEstadoTestSupport.h"

#include "common/LookupRoutinesFiscal.h"
#include "common/ui/LookupCombosFiscal.h"
#include "fiscal/ui/Form_NCM.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::Decimal;
using platform::DialogAnswer;

namespace {

// Positions in lstv_NCM, handed to rowWith() and cell(); a column added before one of them in the
// window shifts it.
constexpr int kCodeColumn = 1;
constexpr int kAliasColumn = 2;
constexpr int kTecColumn = 4;
constexpr int kIpiColumn = 5;

// The first two rates have visible boxes in the frame; the other five belong to boxes it keeps
// hidden, yet a new row must store a value in them too.
const QStringList kNcmRateColumns{u"ALIQUOTA_TEC"_s, u"ALIQUOTA_IPI"_s, u"ALIQUOTA_PIS"_s, u"ALIQUOTA_COFINS"_s,
                               u"ALIQUOTA_ICMS"_s, u"OMC_GATT"_s, u"SGPC"_s};

// Drives the window through its controls, found by object name, and then checks the result with
// SQL on db(), so a mistake shared by the window's saving and loading cannot hide itself.
class Form_NCMTest : public fiscal_test::FiscalWindowTest {
protected:
    platform::ListView* list(QWidget& window) { return find<platform::ListView>(window, u"lstv_NCM"_s); }
    // Has no filter on EXCLUIDO, so a row deleted through the window can still be read here.
    std::optional<platform::Row> ncm(qint64 id) { return db().selectOne(u"SELECT * FROM NCM WHERE ID_NCM = ?"_s, {id}); }
    // Writes the row without the window, giving no user or change data; a null USUARIO_ULT_ALT
    // later proves that no save touched it. The tests call it before creating the window, whose
    // list then includes the row.
    qint64 addNcm(const QString& code, const QString& alias, const QString& description)
    {
        return db().insert(u"NCM"_s, u"ID_NCM"_s, {{u"NCM"_s, code}, {u"ALIAS"_s, alias}, {u"DESCRI_NCM"_s, description}});
    }
    // Double-clicks the row of the code, opening it for edit.
    void editCode(QWidget& window, const QString& code)
    {
        // rowWith() gives -1 for a code that is not listed. The assertion then leaves this helper
        // before the double click, but the calling test continues, as a fatal GoogleTest failure
        // returns from the current function.
        const int row = rowWith(list(window), kCodeColumn, code);
        ASSERT_GE(row, 0) << code.toStdString();
        doubleClickRow(list(window), row);
        ASSERT_TRUE(find<QWidget>(window, u"Frame_NCM"_s)->isVisible());
    }
    // Runs one whole search. The box has to open empty even after an earlier search, and
    // confirming closes the frame whether or not a row was found. The outcome is left to the
    // caller, which reads the list's current key or the last message.
    void search(QWidget& window, const QString& text)
    {
        click(window, u"cmd_PESQUISAR"_s);
        EXPECT_TRUE(find<QWidget>(window, u"frame_Pesquisa"_s)->isVisible());
        EXPECT_EQ(boxText(window, u"txt_Pesquisa"_s), QString());
        type(window, u"txt_Pesquisa"_s, text);
        click(window, u"cmd_Confirma_Pesquisa"_s);
        EXPECT_FALSE(find<QWidget>(window, u"frame_Pesquisa"_s)->isVisible());
    }
};

// Nothing is typed between adding and saving, so the stored values are the window's own reading of
// empty boxes: null for the texts, 0 for the rates.
TEST_F(Form_NCMTest, ARowWithEveryBoxEmptyStoresNullTextsAndZeroRates)
{
    fiscal::Form_NCM window;
    window.show();
    const int listed = list(window)->rowCount();
    EXPECT_GT(listed, 10000) << "the official codes";
    // The new row has no code, alias or description to search by, so it is recognised by an id
    // above the highest one that existed before.
    const qint64 before = count(u"SELECT MAX(ID_NCM) FROM NCM"_s);
    click(window, u"cmd_AddNCM"_s);
    click(window, u"cmd_Salvar_NCM"_s);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(u'|').toStdString();
    EXPECT_FALSE(find<QWidget>(window, u"Frame_NCM"_s)->isVisible());
    const auto row = db().selectOne(u"SELECT * FROM NCM WHERE ID_NCM > ?"_s, {before});
    ASSERT_TRUE(row);
    for (const char16_t* column : {u"NCM", u"DESCRI_NCM", u"ALIAS"})
        EXPECT_TRUE(row->isNull(QString::fromUtf16(column))) << QString::fromUtf16(column).toStdString();
    // Null and zero are told apart: the column must hold a value, and that value must be 0.
    for (const QString& column : kNcmRateColumns) {
        EXPECT_FALSE(row->isNull(column)) << column.toStdString();
        EXPECT_EQ(row->decimal(column), Decimal()) << column.toStdString();
    }
    EXPECT_FALSE(row->flag(u"EXCLUIDO"_s));
    EXPECT_EQ(row->text(u"USUARIO_CADASTRO"_s), u"FISCAL"_s);
    // The registration date has to be the session's DATA_SERVIDOR, so the check does not depend on
    // the clock of the machine running the test.
    EXPECT_EQ(row->date(u"DATA_CADASTRO"_s), m_session.session().DATA_SERVIDOR);
    EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), u"FISCAL"_s);
    EXPECT_FALSE(row->isNull(u"HORA_ULT_ALT"_s));
    // The list must already show the new row after the save, without reopening the window.
    EXPECT_EQ(list(window)->rowCount(), listed + 1);
}

// Either mark is the decimal mark; the list and the boxes show the exact rate with a comma.
TEST_F(Form_NCMTest, RatesTakeACommaOrAPointAndLoadBackWithAComma)
{
    fiscal::Form_NCM window;
    window.show();
    // Each case pairs the typed text with the exact stored value and the text shown afterwards.
    // fromUnscaled(165, 2) is 165 with two decimal places, so 1.65. The typed and shown texts may
    // differ: " 35 " loses its blanks, ",5" becomes "0,5" and "0.0001" becomes "0,0001", which
    // also uses all four decimal places a rate may have.
    const struct {
        const char16_t* code;
        const char16_t* tec;
        const char16_t* ipi;
        Decimal storedTec;
        Decimal storedIpi;
        const char16_t* shownTec;
        const char16_t* shownIpi;
    } cases[] = {
        {u"99000001", u"1,65", u"18.5", Decimal::fromUnscaled(165, 2), Decimal::fromUnscaled(185, 1), u"1,65", u"18,5"},
        {u"99000002", u" 35 ", u",5", Decimal::fromInt(35), Decimal::fromUnscaled(5, 1), u"35", u"0,5"},
        {u"99000003", u"0.0001", u"99999,99", Decimal::fromUnscaled(1, 4), Decimal::fromUnscaled(9999999, 2), u"0,0001", u"99999,99"},
    };
    for (const auto& c : cases) {
        const QString code = QString::fromUtf16(c.code);
        SCOPED_TRACE(code.toStdString());
        click(window, u"cmd_AddNCM"_s);
        type(window, u"txt_NCM"_s, code);
        type(window, u"txt_TEC"_s, QString::fromUtf16(c.tec));
        type(window, u"txt_NCM_IPI"_s, QString::fromUtf16(c.ipi));
        click(window, u"cmd_Salvar_NCM"_s);
        // The three places are checked in turn: the stored row, the list refreshed by the save,
        // and the boxes filled when the row is opened again.
        const auto row = db().selectOne(u"SELECT * FROM NCM WHERE NCM = ?"_s, {code});
        ASSERT_TRUE(row);
        EXPECT_EQ(row->decimal(u"ALIQUOTA_TEC"_s), c.storedTec);
        EXPECT_EQ(row->decimal(u"ALIQUOTA_IPI"_s), c.storedIpi);
        const int listed = rowWith(list(window), kCodeColumn, code);
        EXPECT_EQ(cell(list(window), listed, kTecColumn), QString::fromUtf16(c.shownTec));
        EXPECT_EQ(cell(list(window), listed, kIpiColumn), QString::fromUtf16(c.shownIpi));
        editCode(window, code);
        EXPECT_EQ(boxText(window, u"txt_TEC"_s), QString::fromUtf16(c.shownTec));
        EXPECT_EQ(boxText(window, u"txt_NCM_IPI"_s), QString::fromUtf16(c.shownIpi));
        // Nothing was typed since the row was reopened, so closing must not ask about discarding;
        // the check for no messages after the loop relies on this.
        click(window, u"cmd_FECHAR_NCM"_s);
    }
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(u'|').toStdString();
}

TEST_F(Form_NCMTest, ARateThatIsNoNumberIsRefusedNamingItsBoxAndNothingIsWritten)
{
    const qint64 id = addNcm(u"99000010"_s, u"PARAFUSO"_s, u"Parafusos"_s);
    // A stored rate of 5 differs from the 0 that an empty or failed conversion could leave, so the
    // final check can tell an untouched row from an overwritten one.
    db().execute(u"UPDATE NCM SET ALIQUOTA_IPI = ? WHERE ID_NCM = ?"_s, {QVariant::fromValue(Decimal::fromInt(5)), id});
    fiscal::Form_NCM window;
    window.show();
    // Each text breaks the rule in its own way: no digits, two commas, a point and a comma
    // together, a negative value, five decimal places, and a value above 99999,9999. With two
    // boxes, and a new and a stored row for each, that makes 24 refused saves.
    const QStringList refused{u"abc"_s, u"1,2,3"_s, u"1.234,5"_s, u"-2"_s, u"1,23456"_s, u"100000"_s};
    const struct {
        const char16_t* box;
        const char16_t* caption;
    } boxes[] = {{u"txt_TEC", u"TEC ( Imposto de Importação)"}, {u"txt_NCM_IPI", u"IPI (%)"}};
    const qint64 rows = count(u"SELECT COUNT(*) FROM NCM"_s);
    for (const auto& box : boxes) {
        for (const QString& text : refused) {
            SCOPED_TRACE((QString::fromUtf16(box.box) + u' ' + text).toStdString());
            // Once on a new row, once on the stored one.
            for (const bool editing : {false, true}) {
                if (editing)
                    editCode(window, u"99000010"_s);
                else
                    click(window, u"cmd_AddNCM"_s);
                // A valid change goes along with the bad rate, so a save that wrote the good
                // fields and refused just the rate would be caught by the description check at the
                // end.
                type(window, u"txt_DescricaoNCM"_s, u"Alterado"_s);
                type(window, QString::fromUtf16(box.box), text);
                click(window, u"cmd_Salvar_NCM"_s);
                EXPECT_EQ(lastMessage().text, u"\"%1\": \"%2\" não é uma alíquota válida (um número de 0 a 99999,9999, com até 4 casas decimais)."_s.arg(
                                                  QString::fromUtf16(box.caption).trimmed(), text));
                EXPECT_EQ(lastMessage().title, u"ERRO"_s);
                EXPECT_TRUE(find<QWidget>(window, u"Frame_NCM"_s)->isVisible()) << "the frame stays open with the typed text";
                EXPECT_EQ(boxText(window, QString::fromUtf16(box.box)), text);
                // The refused text is still in the frame, so closing asks whether to discard it.
                // The answer has to be queued before the click, because the question is answered
                // while the click is being handled.
                m_dialogs->answerMessage(DialogAnswer::Yes);
                click(window, u"cmd_FECHAR_NCM"_s);
            }
        }
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM NCM"_s), rows);
    const auto row = ncm(id);
    EXPECT_EQ(row->text(u"DESCRI_NCM"_s), u"Parafusos"_s);
    EXPECT_EQ(row->decimal(u"ALIQUOTA_IPI"_s), Decimal::fromInt(5));
    // A successful save records the user here, so null shows that none of the refused edits
    // reached the row.
    EXPECT_TRUE(row->isNull(u"USUARIO_ULT_ALT"_s));
}

// The five rates the frame does not show are never changed by an edit, and the list stays
// locked while the frame is open, so the save writes the row that was opened.
TEST_F(Form_NCMTest, AnEditKeepsTheHiddenRatesAndTheListIsLockedMeanwhile)
{
    const qint64 id = addNcm(u"99000020"_s, u"ARRUELA"_s, u"Arruelas"_s);
    // A neighbouring row that is not opened; its description is compared at the end to show that
    // the edits went to the right id.
    const qint64 other = addNcm(u"99000021"_s, u"PORCA"_s, u"Porcas"_s);
    // Five different values, so that swapped columns show. 12345 with four decimal places is
    // 1.2345, which would also expose a rate rounded to two places on its way through the window.
    const platform::ColumnValues hidden{{u"ALIQUOTA_PIS"_s, QVariant::fromValue(Decimal::fromUnscaled(165, 2))},
                                        {u"ALIQUOTA_COFINS"_s, QVariant::fromValue(Decimal::fromUnscaled(76, 1))},
                                        {u"ALIQUOTA_ICMS"_s, QVariant::fromValue(Decimal::fromInt(18))},
                                        {u"OMC_GATT"_s, QVariant::fromValue(Decimal::fromUnscaled(12345, 4))},
                                        {u"SGPC"_s, QVariant::fromValue(Decimal::fromUnscaled(98765, 2))}};
    db().update(u"NCM"_s, u"ID_NCM"_s, id, hidden);
    fiscal::Form_NCM window;
    window.show();
    // Confirms that the hidden boxes exist before the loop below dereferences them; a renamed box
    // stops the test here instead of crashing it.
    for (const char16_t* box : {u"txt_NCM_PIS", u"txt_NCM_COFINS", u"txt_NCM_ICMS", u"txt_OMC_GATT", u"txt_SGPC"}) {
        auto* control = find<QLineEdit>(window, QString::fromUtf16(box));
        ASSERT_NE(control, nullptr);
    }
    // Three load and save rounds on the same row, so a rate altered by one round would be carried
    // into the next and still be visible at the end. The description changes each time, and the
    // last one, "edição 2", must be the one stored.
    for (int edit = 0; edit < 3; ++edit) {
        SCOPED_TRACE(edit);
        editCode(window, u"99000020"_s);
        for (const char16_t* box : {u"txt_NCM_PIS", u"txt_NCM_COFINS", u"txt_NCM_ICMS", u"txt_OMC_GATT", u"txt_SGPC"})
            EXPECT_FALSE(find<QLineEdit>(window, QString::fromUtf16(box))->isVisible()) << "the user cannot change it";
        EXPECT_EQ(boxText(window, u"txt_Alias_NCM"_s), u"ARRUELA"_s);
        // With the list disabled and "EXCLUIR" hidden, the user can neither select nor delete
        // another row while this one is being edited.
        EXPECT_FALSE(list(window)->isEnabled()) << "the list is locked while the frame is open";
        EXPECT_FALSE(find<QWidget>(window, u"cmd_EXCLUIR"_s)->isVisible());
        type(window, u"txt_DescricaoNCM"_s, u"Arruelas, edição %1"_s.arg(edit));
        type(window, u"txt_NCM_IPI"_s, u"6,5"_s);
        click(window, u"cmd_Salvar_NCM"_s);
        EXPECT_TRUE(list(window)->isEnabled());
    }
    const auto row = ncm(id);
    for (const auto& [column, value] : hidden)
        EXPECT_EQ(row->decimal(column), value.value<Decimal>()) << column.toStdString();
    EXPECT_EQ(row->text(u"DESCRI_NCM"_s), u"Arruelas, edição 2"_s);
    EXPECT_EQ(row->decimal(u"ALIQUOTA_IPI"_s), Decimal::fromUnscaled(65, 1));
    EXPECT_EQ(ncm(other)->text(u"DESCRI_NCM"_s), u"Porcas"_s) << "only the opened row was written";

    // "VOLTAR" discards what was typed, once the user agrees to leave it.
    editCode(window, u"99000020"_s);
    type(window, u"txt_DescricaoNCM"_s, u"Descartado"_s);
    // Queued ahead of the click, as closing with a changed description asks first.
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(window, u"cmd_FECHAR_NCM"_s);
    EXPECT_EQ(ncm(id)->text(u"DESCRI_NCM"_s), u"Arruelas, edição 2"_s);
    // If the PIS rate of the row just closed stayed in its box, the next new row could be saved
    // with it. Nothing is typed this time, so no answer is queued for the closing.
    click(window, u"cmd_AddNCM"_s);
    EXPECT_EQ(boxText(window, u"txt_NCM_PIS"_s), QString()) << "a new row starts with empty hidden boxes";
    click(window, u"cmd_FECHAR_NCM"_s);
}

// The search selects the first row showing the text, which then is the row "EXCLUIR" acts
// on; a deleted code leaves the list and the combos but its lookups still find it.
TEST_F(Form_NCMTest, TheFoundRowIsTheOneDeletedAndADeletedCodeIsStillFoundByItsLookups)
{
    // The two rows differ in the last character of code and alias, so a search or deletion that
    // lands on the neighbour is noticed.
    const qint64 id = addNcm(u"99000030"_s, u"REBITE-X"_s, u"Rebites"_s);
    addNcm(u"99000031"_s, u"REBITE-Y"_s, u"Rebites"_s);
    fiscal::Form_NCM window;
    window.show();
    const int listed = list(window)->rowCount();

    search(window, u"zzz-nada"_s);
    EXPECT_EQ(lastMessage().text, u"Nenhum Registro Encontrado"_s);
    // Key 0 means no row is selected: the window has just opened and the search matched nothing.
    EXPECT_EQ(list(window)->currentKey(), 0);

    search(window, u"rebite-x"_s);
    ASSERT_EQ(list(window)->currentKey(), id) << "found by its alias, ignoring case";
    // First the refusal: answering No must leave both the flag and the number of listed rows as
    // they were.
    m_dialogs->answerMessage(DialogAnswer::No);
    click(window, u"cmd_EXCLUIR"_s);
    EXPECT_EQ(lastMessage().text, u"Deseja realmente Excluir esse NCM?"_s);
    EXPECT_EQ(lastMessage().title, u"EXCLUINDO"_s);
    EXPECT_EQ(lastMessage().icon, platform::MessageIcon::Question);
    EXPECT_EQ(lastMessage().defaultButton, 2) << "No is the default";
    EXPECT_FALSE(ncm(id)->flag(u"EXCLUIDO"_s));
    EXPECT_EQ(list(window)->rowCount(), listed);

    // This time the same row is reached by its code, and the key is asserted before Yes is queued,
    // so the deletion cannot run against another row.
    search(window, u"99000030"_s);
    ASSERT_EQ(list(window)->currentKey(), id);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(window, u"cmd_EXCLUIR"_s);
    // The deletion sets EXCLUIDO and the changing user but keeps the row in the table, which is
    // why it can still be read by id.
    const auto row = ncm(id);
    EXPECT_TRUE(row->flag(u"EXCLUIDO"_s));
    EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), u"FISCAL"_s);
    EXPECT_EQ(list(window)->rowCount(), listed - 1);
    EXPECT_EQ(rowWith(list(window), kCodeColumn, u"99000030"_s), -1);
    EXPECT_GE(rowWith(list(window), kCodeColumn, u"99000031"_s), 0);

    // The flag picks what the combo lists: false fills it with codes, true with aliases. In both,
    // the neighbour must remain, which shows that the combo was filled and that just the deleted
    // entry is missing.
    platform::ComboBox codes;
    common::CARREGA_COMBO_NCM(codes, false);
    EXPECT_EQ(codes.findText(u"99000030"_s), -1);
    EXPECT_GE(codes.findText(u"99000031"_s), 0);
    platform::ComboBox aliases;
    common::CARREGA_COMBO_NCM(aliases, true);
    EXPECT_EQ(aliases.findText(u"REBITE-X"_s), -1);
    EXPECT_GE(aliases.findText(u"REBITE-Y"_s), 0);
    // The last argument picks the field compared, 0 for the code and 1 for the alias. Both must
    // still return the id, so records that refer to a deleted NCM can be resolved.
    EXPECT_EQ(common::RETORNA_ID_NCM(db(), u"99000030"_s, 0), id);
    EXPECT_EQ(common::RETORNA_ID_NCM(db(), u"REBITE-X"_s, 1), id);

    // An empty search is searched as "0", which the zero rates show.
    search(window, QString());
    EXPECT_EQ(boxText(window, u"txt_Pesquisa"_s), QString());
    EXPECT_NE(list(window)->currentKey(), 0);
    EXPECT_EQ(cell(list(window), list(window)->currentRow(), kTecColumn), u"0"_s);
}

// Searching a description compares a whole word, ignoring case. The second row starts with a
// longer word, "QuintaritosX", so it must not be mistaken for the first.
TEST_F(Form_NCMTest, TheFirstWordOfADescriptionFindsItsRow)
{
    const qint64 id = addNcm(u"99000040"_s, u"ALIAS-40"_s, u"Quintaritos moídos"_s);
    addNcm(u"99000041"_s, u"ALIAS-41"_s, u"QuintaritosX moídos"_s);
    fiscal::Form_NCM window;
    window.show();

    search(window, u"quintaritos"_s);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(u'|').toStdString();
    EXPECT_EQ(list(window)->currentKey(), id);

    // One letter short of the first word, this is a prefix of both descriptions and still finds
    // nothing. The selection from the previous search has to survive the failure.
    search(window, u"quintarito"_s);
    EXPECT_EQ(lastMessage().text, u"Nenhum Registro Encontrado"_s);
    EXPECT_EQ(list(window)->currentKey(), id) << "a failed search selects nothing new";
}

TEST_F(Form_NCMTest, TheCodeTakesEightCharactersAndTheAliasOneHundredAndTwenty)
{
    fiscal::Form_NCM window;
    window.show();
    click(window, u"cmd_AddNCM"_s);
    // Ten characters are typed and the first eight kept: "7318150012" is stored as "73181500". In
    // the same way 130 letters of alias become 120.
    type(window, u"txt_NCM"_s, u"7318150012"_s);
    type(window, u"txt_Alias_NCM"_s, QString(130, u'A'));
    type(window, u"txt_DescricaoNCM"_s, u"Parafusos d'aço \"sextavados\""_s);
    click(window, u"cmd_Salvar_NCM"_s);
    // The description holds an apostrophe and double quotes. Finding the row by the same text as a
    // bound parameter shows that they were stored unchanged.
    const auto added = db().selectOne(u"SELECT * FROM NCM WHERE DESCRI_NCM = ?"_s, {u"Parafusos d'aço \"sextavados\""_s});
    ASSERT_TRUE(added);
    EXPECT_EQ(added->text(u"NCM"_s), u"73181500"_s);
    EXPECT_EQ(added->text(u"ALIAS"_s), QString(120, u'A'));
}

// Opened from the menu in a 1366x768 main window, the list with the edit frame open and the
// search frame show every control inside the window, without maximizing.
TEST_F(Form_NCMTest, TheEditAndSearchFramesFitA1366x768MainWindow)
{
    // The other tests show a window of their own; this one goes through the menu, so the window
    // gets its size from the main window, which is what the test measures.
    QWidget* window = openFromMenu(u"Form_NCM"_s);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), u"  NCM"_s);
    click(*window, u"cmd_PESQUISAR"_s);
    EXPECT_GE(expectFitsMainWindow(window), 5);
    // The search frame is closed before the edit frame opens, so each layout is measured by
    // itself.
    click(*window, u"cmd_Voltar_Pesquisa"_s);
    click(*window, u"cmd_AddNCM"_s);
    EXPECT_GE(expectFitsMainWindow(window), 7);
}

} // namespace
