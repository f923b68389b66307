/*
 * Drives the item register window, and the deposit transfer window in one test, through their
 * widgets, then checks the messages shown and the rows stored. ItemWindow sets the login and
 * server date before a window is built, and ScopedDialogs records the messages and supplies the
 * answers to questions. RoundTrip adds a reader of stored columns to prove that saving changes
 * nothing by itself. StaleWindows saves through a second session while the window is open, so the
 * order of opening, changing elsewhere and saving is what those tests are about.
 */
#include "ItemWindowSupport.h"
#include "TestSession.h"

#include "EstoqueTestData.h"
#include "items/ui/Form_EstoqueMovimentacaoDepositos.h"
#include "common/RegisterFrameData.h"
#include "items/ui/form_ITEM.h"
#include "items/ItemCaptions.h"
#include "WindowDriver.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "common/LoginAccess.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Qt::StringLiterals;
using namespace items_test;

class ItemWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixed values, so that the registration date and user stored by a save can be compared
        // exactly.
        run.session().DATA_SERVIDOR = QDate(2024, 5, 10);
        run.session().login.USUARIO_LOGADO = u"ANA"_s;
        // The login kind is kept outside the session, so TearDown has to put it back for the tests
        // that follow.
        common::setLoginKind(common::LoginKind::Support);
    }
    void TearDown() override { common::setLoginKind(common::LoginKind::None); }

    std::unique_ptr<items::form_ITEM> openWindow()
    {
        // The window is shown because tests that move the focus need it on screen. The wait uses
        // EXPECT since ASSERT cannot be used in a function that returns a value.
        auto window = std::make_unique<items::form_ITEM>();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    // A code of the register, "PARAFUSOS" at 6,5 % of IPI; the window opened on a new item.
    std::unique_ptr<items::form_ITEM> openNewWithAnNcm()
    {
        // 65 with one decimal place is 6,5. The code is stored before the window is built, so it
        // is there whenever the window reads the register.
        run.db().insert(u"NCM"_s, u"ID_NCM"_s,
            {{u"NCM"_s, u"QX000001"_s}, {u"ALIAS"_s, u"PARAFUSOS"_s},
                {u"ALIQUOTA_IPI"_s, QVariant::fromValue(platform::Decimal::fromUnscaled(65, 1))}, {u"EXCLUIDO"_s, false}});
        auto window = openWindow();
        click(window.get(), u"cmd_NovoRegistro"_s);
        return window;
    }

    // A new item with the required boxes: descriptions, codes (copied) and the purpose.
    void fillRequired(QWidget* window)
    {
        // A new item comes first because keystrokes are added to what a box holds, and one test
        // calls this several times on the same window. Nothing is saved here.
        click(window, u"cmd_NovoRegistro"_s);
        type(find<QLineEdit>(window, u"txt_DescricaoComercial"_s), u"PARAFUSO M6"_s);
        type(find<QLineEdit>(window, u"txt_DesenhoComercial"_s), u"P-06"_s);
        pick(find<platform::ComboBox>(window, u"cbo_FinalidadeProduto"_s), u"VENDA"_s);
    }

    // Hides the helper of the same name, hence the qualified call, and supplies this fixture's
    // dialogs.
    QStringList messageTexts() { return items_test::messageTexts(dialogs); }

    testing_support::TestSession run;
    platform::ScopedDialogs dialogs;
};

TEST_F(ItemWindow, RequiredFieldsOnlyStoreSemGtinAndTheDefaults)
{
    auto window = openWindow();
    fillRequired(window.get());
    click(window.get(), u"cmd_SalvarProduto"_s);
    ASSERT_EQ(messageTexts(), QStringList{u"Salvo com Sucesso"_s});
    EXPECT_EQ(dialogs->messages().back().title, u"SALVANDO"_s);

    const auto row = run.db().selectOne(u"SELECT * FROM ITEM WHERE EXCLUIDO = FALSE"_s);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->text(u"EAN_GTIN"_s), u"SEM GTIN"_s);
    EXPECT_EQ(row->text(u"EAN_Trib_GTIN"_s), u"SEM GTIN"_s);
    // In a new item the internal texts follow the commercial ones.
    EXPECT_EQ(row->text(u"DESCRI_INT_ITEM"_s), u"PARAFUSO M6"_s);
    EXPECT_EQ(row->text(u"COD_INT_ITEM"_s), u"P-06"_s);
    // Boxes left alone are not all stored alike: the IPI rate and the quantity per package stay
    // null, while the height becomes a real zero. The height needs both checks to tell a stored
    // zero from a null.
    EXPECT_TRUE(row->isNull(u"ALIQ_IPI"_s));
    EXPECT_TRUE(row->isNull(u"Quant_em_Embalagem"_s));
    EXPECT_EQ(row->decimal(u"Altura"_s), platform::Decimal());
    EXPECT_FALSE(row->isNull(u"Altura"_s));
    EXPECT_EQ(row->text(u"MOEDA"_s), u"Real"_s);
    EXPECT_FALSE(row->flag(u"Inativo"_s));
    EXPECT_EQ(row->date(u"DATA_CADASTRO"_s), QDate(2024, 5, 10));
    EXPECT_EQ(row->text(u"USUARIO_CADASTRO"_s), u"ANA"_s);
    // The defaults also appear in the open window, with four decimal places for the cost and two
    // for the VST.
    EXPECT_EQ(find<QLineEdit>(window.get(), u"txt_EAN_GTIN"_s)->text(), u"SEM GTIN"_s);
    EXPECT_EQ(find<QLineEdit>(window.get(), u"txt_Preco_Estrutura"_s)->text(), u"0,0000"_s);
    EXPECT_EQ(find<QLineEdit>(window.get(), u"txt_VST"_s)->text(), u"0,00"_s);
    // The window now stands on the stored row, which is what turns the next save into an update.
    EXPECT_EQ(window->ID_ITEM_ATUAL(), row->int64(u"ID_ITEM"_s));

    // A second save updates the same row; the side tabs are open to the stored item.
    EXPECT_TRUE(find<QWidget>(window.get(), u"cmd_AdicionarEstrutura"_s)->isEnabled());
    QLineEdit* altura = find<QLineEdit>(window.get(), u"txt_Altura"_s);
    // Emptied first, or the keys would be added to the height already shown.
    altura->clear();
    type(altura, u"12,5"_s);
    click(window.get(), u"cmd_SalvarProduto"_s);
    EXPECT_EQ(run.db().scalar(u"SELECT COUNT(*) FROM ITEM"_s).toLongLong(), 1);
    // 125 with one decimal place is 12,5: the comma typed in the box is the decimal separator.
    EXPECT_EQ(run.db().selectOne(u"SELECT Altura FROM ITEM"_s)->decimal(u"Altura"_s), platform::Decimal::fromUnscaled(125, 1));
    EXPECT_EQ(altura->text(), u"12,5"_s);
}

TEST_F(ItemWindow, SaveRefusesMissingDescriptionsOrPurpose)
{
    struct Case {
        const char* clearedBox; // emptied after the required boxes were filled
        const char* message;
    };
    // One description, one code and the purpose stand for the two rules; descriptions and codes
    // share a message. The internal code is emptied after it was filled from the commercial one.
    const Case cases[] = {{"txt_DescricaoComercial", "Preencha as Descrições/Códigos do Item"},
        {"txt_DesenhoInterno", "Preencha as Descrições/Códigos do Item"},
        {"cbo_FinalidadeProduto", "Preencha as Finalidade do Produto"}};
    auto window = openWindow();
    for (const Case& c : cases) {
        fillRequired(window.get());
        QWidget* box = find<QWidget>(window.get(), QString::fromLatin1(c.clearedBox));
        if (auto* combo = qobject_cast<QComboBox*>(box))
            combo->setEditText({});
        else
            qobject_cast<QLineEdit*>(box)->clear();
        // Messages pile up over the cases, so each case is measured against the number before its
        // own save: exactly one more, and still no row in ITEM.
        const std::size_t before = dialogs->messages().size();
        click(window.get(), u"cmd_SalvarProduto"_s);
        ASSERT_EQ(dialogs->messages().size(), before + 1) << c.clearedBox;
        const auto& asked = dialogs->messages().back();
        EXPECT_EQ(asked.text, QString::fromUtf8(c.message)) << c.clearedBox;
        EXPECT_EQ(asked.title, u"ERRO"_s);
        EXPECT_EQ(asked.icon, platform::MessageIcon::Critical);
        EXPECT_EQ(run.db().scalar(u"SELECT COUNT(*) FROM ITEM"_s).toLongLong(), 0) << c.clearedBox;
    }
}

TEST_F(ItemWindow, MarkupGivesTheSaleValueOnLeavingTheBox)
{
    auto window = openWindow();
    click(window.get(), u"cmd_NovoRegistro"_s);
    // A widget on a hidden tab page cannot take the focus, and leave() needs it, so the page that
    // holds the markup box is brought to the front.
    find<QTabWidget>(window.get(), u"SST_CadProduto"_s)->setCurrentWidget(
        find<QLineEdit>(window.get(), u"txt_MarkUp"_s)->parentWidget());
    type(find<QLineEdit>(window.get(), u"txt_Preco_Estrutura"_s), u"100"_s);
    auto* venda = find<QLineEdit>(window.get(), u"txt_Valor_Venda"_s);
    // The sale value follows the cost as it is typed. The markup, in contrast, is applied when its
    // box is left: 100 plus 50 % gives 150,0000.
    EXPECT_EQ(venda->text(), u"100,0000"_s);
    auto* markup = find<QLineEdit>(window.get(), u"txt_MarkUp"_s);
    markup->clear();
    type(markup, u"50"_s);
    leave(markup);
    EXPECT_EQ(venda->text(), u"150,0000"_s);
}

TEST_F(ItemWindow, NcmCodeFillsRateAndAliasOrIsReportedMissing)
{
    auto window = openNewWithAnNcm();
    auto* ncm = find<platform::ComboBox>(window.get(), u"cbo_NCM"_s);

    // An unknown code is reported on leaving the box, and the text stays there for the user to
    // correct.
    type(ncm, u"QX999999"_s);
    leave(ncm);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].text, u"Código do NCM não encontrado no cadastro. Verifique."_s);
    EXPECT_EQ(dialogs->messages()[0].title, u"ATENÇÃO"_s);
    EXPECT_EQ(dialogs->messages()[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(ncm->currentText(), u"QX999999"_s);

    // Emptying the box from code reports nothing; only leaving it does. The message count
    // therefore stays at 1 through the valid code that follows.
    ncm->setEditText({});
    type(ncm, u"QX000001"_s);
    leave(ncm);
    EXPECT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(find<platform::ComboBox>(window.get(), u"cbo_ncm_alias"_s)->currentText(), u"PARAFUSOS"_s);
    EXPECT_EQ(find<QLineEdit>(window.get(), u"txt_IPI"_s)->text(), u"6,5"_s);

    // Leaving the box empty is reported too.
    ncm->setEditText({});
    leave(ncm);
    EXPECT_EQ(dialogs->messages().size(), 2u);
    // The alias of the earlier code must not remain beside an empty code.
    EXPECT_TRUE(find<platform::ComboBox>(window.get(), u"cbo_ncm_alias"_s)->currentText().isEmpty());
}

// "NCM" lists the codes of the register: its arrow opens them at one press (an arrow over no
// entry opened nothing), and a code picked fills in its alias and IPI rate as the box is left, as
// a code typed does (above).
TEST_F(ItemWindow, TheNcmArrowOpensTheCodesAndAPickFillsTheAliasAndRate)
{
    auto window = openNewWithAnNcm();
    auto* ncm = find<platform::ComboBox>(window.get(), u"cbo_NCM"_s);
    EXPECT_TRUE(testing_support::opensAtOnePressOnItsArrow(ncm));
    testing_support::pickFromList(ncm, u"QX000001"_s);
    leave(ncm);
    EXPECT_EQ(find<platform::ComboBox>(window.get(), u"cbo_ncm_alias"_s)->currentText(), u"PARAFUSOS"_s);
    EXPECT_EQ(find<QLineEdit>(window.get(), u"txt_IPI"_s)->text(), u"6,5"_s);
    // A picked code takes the path of a known one, without the message about a missing code.
    EXPECT_TRUE(dialogs->messages().empty());
}

// A lookup that fails inside the box's own event is shown; the window goes on working.
TEST_F(ItemWindow, ADatabaseErrorInAnNcmLookupIsShownAndTheWindowStaysUsable)
{
    run.db().insert(u"NCM"_s, u"ID_NCM"_s,
        {{u"NCM"_s, u"QX000001"_s}, {u"ALIAS"_s, u"PARAFUSOS"_s}, {u"EXCLUIDO"_s, false}});
    auto window = openWindow();
    click(window.get(), u"cmd_NovoRegistro"_s);
    auto* ncm = find<platform::ComboBox>(window.get(), u"cbo_NCM"_s);
    auto* alias = find<platform::ComboBox>(window.get(), u"cbo_ncm_alias"_s);
    // With the table renamed, each query on NCM fails. This is done after the window is open, so
    // that only the lookups made from the boxes meet the error.
    run.db().executeUnprepared(u"ALTER TABLE NCM RENAME TO NCM_FORA"_s);

    type(ncm, u"QX000001"_s);
    leave(ncm);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_TRUE(dialogs->messages()[0].text.startsWith(u"Não foi possível consultar o NCM."_s));
    EXPECT_EQ(dialogs->messages()[0].title, u"ERRO."_s);
    EXPECT_EQ(dialogs->messages()[0].icon, platform::MessageIcon::Critical);
    EXPECT_EQ(ncm->currentText(), u"QX000001"_s);

    // Picking an alias looks up the register too, so it brings a second message of its own and
    // does not end the test with an exception.
    pick(alias, u"PARAFUSOS"_s);
    EXPECT_EQ(dialogs->messages().size(), 2u);
    EXPECT_EQ(dialogs->messages()[1].title, u"ERRO."_s);

    // Once the table is back, the same code is looked up again without a third message: the
    // earlier failures left nothing behind in the window.
    run.db().executeUnprepared(u"ALTER TABLE NCM_FORA RENAME TO NCM"_s);
    leave(ncm);
    EXPECT_EQ(dialogs->messages().size(), 2u);
    EXPECT_EQ(alias->currentText(), u"PARAFUSOS"_s);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ItemWindow, CommercialTabOnlyForMaster)
{
    // The clerk may manage registers and still must not see the tab: only the Master flag opens
    // it.
    const qint64 clerk = run.db().insert(u"USUARIOS"_s, u"ID_USUARIO"_s,
        {{u"Usuario"_s, u"joao"_s}, {u"Master"_s, false}, {u"Gestao_Cadastros"_s, true}, {u"EXCLUIDO"_s, false}});
    const qint64 boss = run.db().insert(u"USUARIOS"_s, u"ID_USUARIO"_s,
        {{u"Usuario"_s, u"maria"_s}, {u"Master"_s, true}, {u"EXCLUIDO"_s, false}});
    for (const auto& [user, visible] : {std::pair{clerk, false}, std::pair{boss, true}}) {
        // The user is set before the window is built, and each user gets a new window. It is never
        // shown, as a tab's visible flag can be read without that.
        run.session().login.ID_USUARIO_LOGADO = user;
        common::setLoginKind(common::LoginKind::User);
        items::form_ITEM window;
        auto* tabs = find<QTabWidget>(&window, u"SST_CadProduto"_s);
        // Counts the tabs with this caption, so that a renamed or missing tab fails the test
        // instead of skipping the check.
        int found = 0;
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == u"Comercial / Tributos"_s) {
                ++found;
                EXPECT_EQ(tabs->isTabVisible(i), visible) << user;
            }
        }
        EXPECT_EQ(found, 1);
    }
}

TEST_F(ItemWindow, ProcessSheetInUseIsTheOnlyOne)
{
    auto window = openWindow();
    fillRequired(window.get());
    // The sheets belong to a stored item, so the item is saved before any is added.
    click(window.get(), u"cmd_SalvarProduto"_s);
    auto* list = find<platform::ListView>(window.get(), u"lstv_Especificacoes"_s);
    find<QTabWidget>(window.get(), u"SST_CadProduto"_s)->setCurrentWidget(list->parentWidget());

    // Both sheets are saved with the box for the sheet in use checked, so saving the second has to
    // take the mark from the first.
    for (const char* numero : {"1", "2"}) {
        click(window.get(), u"cmd_AdicionarPadroes"_s);
        type(find<QLineEdit>(window.get(), u"txt_Num_Especificacao"_s), QString::fromLatin1(numero));
        find<QCheckBox>(window.get(), u"chk_Atual"_s)->setChecked(true);
        click(window.get(), u"cmd_SalvarPadraoVisual"_s);
    }
    ASSERT_EQ(list->rowCount(), 2);
    QStringList marks;
    for (int row = 0; row < list->rowCount(); ++row)
        marks << list->listModel()->text(row, 5);
    // The newer sheet is listed first: row 0 is sheet 2 with SIM, row 1 is sheet 1 with NÃO.
    // Column 5 holds the mark and column 2 the number.
    EXPECT_EQ(marks, (QStringList{u"SIM"_s, u"NÃO"_s}));
    EXPECT_EQ(list->listModel()->text(0, 2), u"2"_s);
    // The mark has to be unique in the table as well, not just in the list.
    EXPECT_EQ(run.db().scalar(u"SELECT COUNT(*) FROM ITEM_ESPECIFICACOES WHERE Especificacao_Atual = TRUE"_s).toLongLong(), 1);
    // The proposed dates are stored as the server's date.
    EXPECT_EQ(run.db().selectOne(u"SELECT Data_Elaboracao FROM ITEM_ESPECIFICACOES"_s)->date(u"Data_Elaboracao"_s),
        QDate(2024, 5, 10));
}

TEST_F(ItemWindow, SheetsNeedAnItemAndPrintByReportKey)
{
    const qint64 id = run.db().insert(u"ITEM"_s, u"ID_ITEM"_s,
        {{u"DESCRI_INT_ITEM"_s, u"EIXO"_s}, {u"DESCRI_EXT_ITEM"_s, u"EIXO"_s}, {u"EXCLUIDO"_s, false}});
    auto window = openWindow();
    QStringList printed;
    // The runner takes the place of real printing and records the report key with the item's id.
    window->setReportRunner([&](const QString& key, qint64 item) { printed << u"%1:%2"_s.arg(key).arg(item); });
    click(window.get(), u"cmd_Imprimir"_s);
    click(window.get(), u"cmd_ImprimirFTP"_s);
    // The two clicks without a selected item lead to a single message, and no report is run.
    EXPECT_EQ(messageTexts(), QStringList{u"Selecione um ITEM"_s});
    EXPECT_TRUE(printed.isEmpty());

    auto* list = find<platform::ListView>(window.get(), u"lstv_Item"_s);
    ASSERT_EQ(list->rowCount(), 1);
    // A single click on the row selects the item. The point is taken from column 1 of the only
    // row, so it falls on the row whatever the widths are.
    const QPoint centre = list->visualRect(list->model()->index(0, 1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    for (const QString& button : {u"cmd_ImprimirFTP"_s, u"cmd_ImprimirFolhaProcesso"_s, u"cmd_ImprimirFTPValorizada"_s}) {
        click(window.get(), u"cmd_Imprimir"_s);
        click(window.get(), button);
    }
    // The answer is set up beforehand because a message box would open inside the click. With No,
    // the label is printed under the key Etiqueta_Estoque.
    dialogs->answerMessage(platform::DialogAnswer::No);
    click(window.get(), u"cmd_Imprimir"_s);
    click(window.get(), u"cmd_ImprimirBarcode"_s);
    const QString n = QString::number(id);
    EXPECT_EQ(printed, (QStringList{u"FichaTecnicaItem:"_s + n, u"FichaTecnicaItemProcesso:"_s + n,
                           u"Ficha_Tecnica_Estrutura_Valorizado:"_s + n, u"Etiqueta_Estoque:"_s + n}));
}

// A stored item opened and confirmed unchanged is written back column by column as it was,
// values of three and four places included.
class RoundTrip : public ItemWindow {
protected:
    // One fixed list of columns, so that the values read before and after a save line up by
    // position.
    static constexpr const char16_t* kColumns = u"DESCRI_EXT_ITEM, COD_EXT_ITEM, DESCRI_INT_ITEM, COD_INT_ITEM, Altura, Largura, "
                                                u"Profundidade, ALIQ_IPI, ALIQ_ICMS, Quant_em_Embalagem, Estoque_Min, Estoque_Max, "
                                                u"Peso_Acabado, PRECO_ESTRUTURA, MARKUP, VALOR_VENDA, VST, EAN_GTIN, MOEDA, Inativo";
    QStringList row(qint64 id)
    {
        // The column list is put into the text and the id is bound. The row must exist, as the
        // result is used without a check.
        const auto stored = run.db().selectOne(u"SELECT %1 FROM ITEM WHERE ID_ITEM = ?"_s.arg(QString::fromUtf16(kColumns)), {id});
        QStringList values;
        // Nulls get a word of their own, so that a null which a save turned into an empty text or
        // a zero counts as a change.
        for (int i = 0; i < stored->columnCount(); ++i)
            values << (stored->isNullAt(i) ? u"null"_s : stored->valueAt(i).toString());
        return values;
    }
};

TEST_F(RoundTrip, AnItemConfirmedUnchangedIsStoredAsItWas)
{
    const qint64 venda = run.db()
                             .scalar(u"SELECT ID_FINALIDADE_PROD FROM FINALIDADE_PRODUTO WHERE Finalidade_Produto = ?"_s, {u"VENDA"_s})
                             .toLongLong();
    for (const char* places : {"2.125", "2.1256"}) {
        const QVariant value = QVariant::fromValue(*platform::Decimal::fromSql(QString::fromLatin1(places)));
        // The places are part of the description and code, so the two items differ in the list.
        platform::ColumnValues values {{u"DESCRI_EXT_ITEM"_s, u"EIXO %1"_s.arg(QLatin1String(places))},
            {u"COD_EXT_ITEM"_s, u"E-%1"_s.arg(QLatin1String(places))}, {u"DESCRI_INT_ITEM"_s, u"EIXO"_s}, {u"COD_INT_ITEM"_s, u"E"_s},
            {u"ID_FINALIDADE_PROD"_s, venda}, {u"EAN_GTIN"_s, u"SEM GTIN"_s}, {u"EAN_Trib_GTIN"_s, u"SEM GTIN"_s}, {u"MOEDA"_s, u"Real"_s},
            {u"EXCLUIDO"_s, false}};
        // The same number goes into all the numeric columns. As sale value it is not what the
        // markup rule gives: 2,125 plus 2,125 % is 2,17015625. A window that recalculated the sale
        // value on opening or saving would therefore change the row and be caught.
        for (const char* column : {"Altura", "Largura", "Profundidade", "ALIQ_IPI", "ALIQ_ICMS", "Quant_em_Embalagem", "Estoque_Min",
                 "Estoque_Max", "Peso_Acabado", "PRECO_ESTRUTURA", "MARKUP", "VALOR_VENDA", "VST"})
            values.emplace_back(QString::fromLatin1(column), value);
        const qint64 id = run.db().insert(u"ITEM"_s, u"ID_ITEM"_s, values);
        // Read back from the database rather than taken from the values above, so that both sides
        // of the comparison have been through the same storage.
        const QStringList before = row(id);
        const qsizetype seen = messageTexts().size();

        auto window = openWindow();
        auto* list = find<platform::ListView>(window.get(), u"lstv_Item"_s);
        // The second pass finds two items in the list, so the row is looked up by its id.
        doubleClickRow(list, static_cast<int>(keys(list).indexOf(id)));
        ASSERT_EQ(window->ID_ITEM_ATUAL(), id);
        EXPECT_EQ(find<QLineEdit>(window.get(), u"txt_MarkUp"_s)->text(), QString::fromLatin1(places).replace(u'.', u','));
        click(window.get(), u"cmd_SalvarProduto"_s);
        // value() gives an empty text if the save showed nothing, so the check fails cleanly
        // instead of reading past the end.
        EXPECT_EQ(messageTexts().value(seen), u"Salvo com Sucesso"_s) << messageTexts().join(u'|').toStdString();
        EXPECT_EQ(row(id), before) << places;
    }
}

// The transfer proposes the line's whole balance with every place it keeps: sent unchanged, it
// empties the origin and the destination receives exactly that much.
TEST_F(RoundTrip, ATransferOfTheProposedBalanceLeavesZeroAndMovesItExactly)
{
    platform::Database& db = run.db();
    const qint64 item = stock_test::addItem(db, u"PARAFUSO"_s);
    const qint64 central = stock_test::addDeposito(db, u"Central"_s);
    const qint64 expedicao = stock_test::addDeposito(db, u"Expedição"_s);
    // The receipt gives the origin a balance with three places, which rounding to two would
    // change: 2,13 would overdraw it and 2,12 would leave 0,005 behind.
    stock_test::receive(db, central, item, stock_test::dec("2.125"));
    items::Form_EstoqueMovimentacaoDepositos window;
    window.show();
    pick(find<platform::ComboBox>(&window, u"cbo_deposito_1_origem"_s), u"Central"_s);
    pick(find<platform::ComboBox>(&window, u"cbo_deposito_2_destino"_s), u"Expedição"_s);
    auto* origem = find<platform::ListView>(&window, u"ListV_Item_Deposito_Orig"_s);
    ASSERT_EQ(origem->rowCount(), 1);
    // Selecting the line is what fills in the proposed quantity; the test types nothing over it.
    clickRow(origem, 0);
    EXPECT_EQ(find<QLineEdit>(&window, u"txt_qtd_movimento"_s)->text(), u"2,125"_s);

    // The transfer asks for confirmation inside the click, so the answer has to be ready before
    // it.
    dialogs->answerMessage(platform::DialogAnswer::Yes);
    click(&window, u"cmd_Direita"_s);
    EXPECT_TRUE(messageTexts().contains(u"ENVIADO"_s)) << messageTexts().join(u" | "_s).toStdString();
    EXPECT_EQ(stock_test::balance(db, central, item), stock_test::dec("0"));
    EXPECT_EQ(stock_test::balance(db, expedicao, item), stock_test::dec("2.125"));
    // The movements agree with the balance: the receipt of 2,125 and the transfer out cancel each
    // other.
    EXPECT_EQ(stock_test::movementSum(db, central, item), stock_test::dec("0"));
}

// The item window saving an item another workstation saved since it was opened.
class StaleWindows : public ItemWindow {};

TEST_F(StaleWindows, ChangedMeanwhileTheItemWindowsLaterSaveIsRefused)
{
    const qint64 venda = run.db()
                             .scalar(u"SELECT ID_FINALIDADE_PROD FROM FINALIDADE_PRODUTO WHERE Finalidade_Produto = ?"_s, {u"VENDA"_s})
                             .toLongLong();
    const qint64 id = run.db().insert(u"ITEM"_s, u"ID_ITEM"_s,
        {{u"DESCRI_EXT_ITEM"_s, u"BUCHA 12MM"_s}, {u"COD_EXT_ITEM"_s, u"B-12"_s}, {u"DESCRI_INT_ITEM"_s, u"BUCHA"_s},
            {u"COD_INT_ITEM"_s, u"B"_s}, {u"ID_FINALIDADE_PROD"_s, venda}, {u"EAN_GTIN"_s, u"SEM GTIN"_s},
            {u"EAN_Trib_GTIN"_s, u"SEM GTIN"_s}, {u"MOEDA"_s, u"Real"_s}, {u"EXCLUIDO"_s, false}});
    auto window = openWindow();
    auto* list = find<platform::ListView>(window.get(), u"lstv_Item"_s);
    doubleClickRow(list, static_cast<int>(keys(list).indexOf(id)));
    ASSERT_EQ(window->ID_ITEM_ATUAL(), id);
    // Leaves an unsaved change in the window, so that the coming save has something to write over
    // the other workstation's row.
    type(find<QLineEdit>(window.get(), u"txt_DescricaoComercial"_s), u"BUCHA 12MM LATAO"_s);

    // The other workstation's window, opened and saved on the same item.
    {
        // A second session on the same data, closed at the end of this block before the window
        // saves.
        const auto other = run.openAnother();
        common::RegisterFrameData data(*other, u"ITEM"_s, u"ID_ITEM"_s);
        // Only the external code is loaded and changed here, a column that the open window did not
        // touch.
        const common::LoadedRecord loaded = common::LoadedRecord::of(*data.row(id), {u"COD_EXT_ITEM"_s});
        (void)data.save(id, {{u"COD_EXT_ITEM"_s, u"B-12X"_s}}, {QDate(2024, 5, 10), QTime(9, 0), u"BIA"_s}, {}, loaded);
    }
    const qsizetype seen = messageTexts().size();
    click(window.get(), u"cmd_SalvarProduto"_s);

    EXPECT_EQ(messageTexts().mid(seen), QStringList{u"O Item foi alterado em outra estação."_s});
    const auto stored = run.db().selectOne(u"SELECT DESCRI_EXT_ITEM, COD_EXT_ITEM FROM ITEM WHERE ID_ITEM = ?"_s, {id});
    // The save is refused as a whole: the description typed here is not stored although the other
    // workstation changed only the code.
    EXPECT_EQ(stored->text(u"DESCRI_EXT_ITEM"_s), u"BUCHA 12MM"_s);
    EXPECT_EQ(stored->text(u"COD_EXT_ITEM"_s), u"B-12X"_s);
    // The window shows what is stored, and saves from there.
    EXPECT_EQ(find<QLineEdit>(window.get(), u"txt_DesenhoComercial"_s)->text(), u"B-12X"_s);
    // The refusal loaded the stored row into the window, so this save starts from current values
    // and is no longer in conflict.
    click(window.get(), u"cmd_SalvarProduto"_s);
    EXPECT_EQ(messageTexts().back(), u"Salvo com Sucesso"_s);
}

// The caption editor of the bill-of-materials tab, open while another workstation renames a
// caption: a caption this window did not change stays as the other workstation stored it; one
// both changed is refused with the guard's message, and the editor then shows what is stored.
TEST_F(StaleWindows, ChangedMeanwhileTheItemCaptionsKeepWhatAnotherWorkstationRenamed)
{
    const qint64 venda = run.db()
                             .scalar(u"SELECT ID_FINALIDADE_PROD FROM FINALIDADE_PRODUTO WHERE Finalidade_Produto = ?"_s, {u"VENDA"_s})
                             .toLongLong();
    const qint64 id = run.db().insert(u"ITEM"_s, u"ID_ITEM"_s,
        {{u"DESCRI_EXT_ITEM"_s, u"ENGRENAGEM"_s}, {u"COD_EXT_ITEM"_s, u"G-1"_s}, {u"DESCRI_INT_ITEM"_s, u"ENGRENAGEM"_s},
            {u"COD_INT_ITEM"_s, u"G"_s}, {u"ID_FINALIDADE_PROD"_s, venda}, {u"EAN_GTIN"_s, u"SEM GTIN"_s},
            {u"EAN_Trib_GTIN"_s, u"SEM GTIN"_s}, {u"MOEDA"_s, u"Real"_s}, {u"Label_Carac_1"_s, u"Dureza"_s}, {u"Label_Carac_2"_s, u"Cor"_s},
            {u"Label_Carac_3"_s, u"Acabamento"_s}, {u"EXCLUIDO"_s, false}});
    // Has the same captions as the live item. They are common to the whole register, so a rename
    // is expected to reach this row even though it is deleted.
    const qint64 deleted = run.db().insert(u"ITEM"_s, u"ID_ITEM"_s,
        {{u"DESCRI_EXT_ITEM"_s, u"PINO"_s}, {u"COD_EXT_ITEM"_s, u"PN-1"_s}, {u"Label_Carac_1"_s, u"Dureza"_s},
            {u"Label_Carac_2"_s, u"Cor"_s}, {u"Label_Carac_3"_s, u"Acabamento"_s}, {u"EXCLUIDO"_s, true}});
    const auto captions = [&](qint64 item) {
        const auto row = run.db().selectOne(u"SELECT Label_Carac_1, Label_Carac_2, Label_Carac_3 FROM ITEM WHERE ID_ITEM = ?"_s, {item});
        return QStringList {row->text(u"Label_Carac_1"_s), row->text(u"Label_Carac_2"_s), row->text(u"Label_Carac_3"_s)};
    };
    // The other workstation's editor, opened and confirmed with one caption renamed.
    const auto renameElsewhere = [&](int index, const QString& caption) {
        const auto other = run.openAnother();
        // Both the captions shown and those typed start as the stored ones, and then a single text
        // is changed. The save thus sees one rename and leaves the other two captions alone. The
        // index counts from 0, so 1 is caption 2.
        items::LoadedCaptions loaded = items::loadedCaptions(*other, id);
        const QStringList shown = captions(id);
        items::ItemCaptionTexts typed;
        for (int i = 0; i < 3; ++i)
            loaded.shown[i] = typed[i] = shown[i];
        typed[index] = caption;
        items::SALVA_CARAC(*other, typed, loaded);
    };
    auto window = openWindow();
    doubleClickRow(find<platform::ListView>(window.get(), u"lstv_Item"_s), static_cast<int>(keys(find<platform::ListView>(window.get(), u"lstv_Item"_s)).indexOf(id)));
    ASSERT_EQ(window->ID_ITEM_ATUAL(), id);
    ASSERT_TRUE(testing_support::clickTab(window.get(), u"SST_CadProduto"_s, u"Estrutura do Produto"_s));
    testing_support::click(window.get(), u"cmd_AdicionarEstrutura"_s);
    const auto retype = [&](int index, const QString& text) {
        // The boxes are numbered from 1, hence the addition. Selecting everything first makes the
        // first key replace the old caption.
        auto* box = find<QLineEdit>(window.get(), u"txt_carac_%1_edit"_s.arg(index + 1));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        testing_support::typeKeys(box, text);
    };
    const auto confirm = [&] {
        // Confirming asks a question, and its answer must be ready before the click.
        dialogs->answerMessage(platform::DialogAnswer::Yes);
        testing_support::click(window.get(), u"cmd_CONFIRMAR_carac"_s);
    };

    // Caption 2 renamed elsewhere; this window renames caption 3 only.
    testing_support::click(window.get(), u"cmd_EDITAR_Carac"_s);
    // Comes after the editor was opened, which therefore still holds "Cor" for caption 2. Writing
    // all three boxes back would undo this rename.
    renameElsewhere(1, u"Rugosidade Ra"_s);
    retype(2, u"Brilho Qv"_s);
    const qsizetype seen = messageTexts().size();
    confirm();
    EXPECT_FALSE(messageTexts().mid(seen).contains(u"A Característica 3 foi alterada em outra estação."_s));
    // Each side's rename is kept: caption 2 from the other workstation and caption 3 from this
    // window.
    EXPECT_EQ(captions(id), (QStringList {u"Dureza"_s, u"Rugosidade Ra"_s, u"Brilho Qv"_s}));
    EXPECT_EQ(captions(deleted), captions(id)) << "the deleted item's row too";

    // Caption 3 renamed elsewhere while this window renames it too: refused, nothing written.
    testing_support::click(window.get(), u"cmd_EDITAR_Carac"_s);
    renameElsewhere(2, u"Textura Wz"_s);
    retype(2, u"Polido Kx"_s);
    // Caption 1 has no conflict of its own. It is changed to show that the conflict on caption 3
    // stops the whole save: "Dureza" stays stored.
    retype(0, u"Tenacidade"_s);
    const qsizetype before = messageTexts().size();
    confirm();
    // Filtered because confirming adds other texts, such as its question, to the recorded
    // messages.
    EXPECT_EQ(messageTexts().mid(before).filter(u"outra estação"_s), QStringList {u"A Característica 3 foi alterada em outra estação."_s});
    EXPECT_EQ(captions(id), (QStringList {u"Dureza"_s, u"Rugosidade Ra"_s, u"Textura Wz"_s}));
    // The editor shows what is stored, and saves from there.
    EXPECT_EQ(find<QLineEdit>(window.get(), u"txt_carac_3_edit"_s)->text(), u"Textura Wz"_s);
    // The unsaved "Tenacidade" is gone too: the refusal reloads all three boxes, not only the one
    // in conflict.
    EXPECT_EQ(find<QLineEdit>(window.get(), u"txt_carac_1_edit"_s)->text(), u"Dureza"_s);
    // The editor is still open and now starts from "Textura Wz", so the same rename goes through
    // without opening it again.
    retype(2, u"Polido Kx"_s);
    confirm();
    EXPECT_EQ(captions(id), (QStringList {u"Dureza"_s, u"Rugosidade Ra"_s, u"Polido Kx"_s}));
    EXPECT_EQ(captions(deleted), captions(id));
}

} // namespace
