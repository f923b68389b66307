// The price list window and the price lookup frame driven as a user would, on both engines.
#include "FaultInjection.h"
#include "ScreenCheck.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "common/AuditStamp.h"
#include "platform/data/Database.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "sales/PriceListItems.h"
#include "sales/PriceLists.h"
#include "sales/ui/Form_ListaPrecos.h"
#include "sales/ui/PriceListLookupFrame.h"
#include "sales/ui/SalesWindows.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using platform::DialogAnswer;

namespace {

// Shown both for adding an item and for the import, as either needs the id of a stored list.
const QString kUnsaved = u"Ação não permitida pois a Lista não foi Salva.\n\nSalve a lista para continuar."_s;
// Holds a quote and an SQL statement, so it survives saving, listing and copying unchanged only
// when it is bound as a value and not joined into the SQL text.
const QString kHostile = u"D'Ávila'; DROP TABLE LISTA_PRECO; --"_s;

// The tests keep their windows in local variables, so these are gone before the session and the
// scripted dialogs are destroyed.
class Form_ListaPrecosTest : public ::testing::Test {
protected:
    Form_ListaPrecosTest()
    {
        common::Session& session = m_session.session();
        session.DATA_SERVIDOR = QDate(2024, 3, 15);
        session.login.USUARIO_LOGADO = u"demo"_s;
        const qint64 partner = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Quintara Ltda"_s } });
        session.login.ID_EMPRESA_LOGADA = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, partner } });
        // Both companies share one partner row, so their company id alone tells them apart.
        m_other = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, partner } });
        m_item = db().insert(u"ITEM"_s, u"ID_ITEM"_s,
                             { { u"COD_INT_ITEM"_s, u"PAR-8"_s }, { u"DESCRI_INT_ITEM"_s, u"parafuso m8"_s }, { u"DESCRI_EXT_ITEM"_s, u"PARAFUSO M8"_s },
                               { u"ALIQ_IPI"_s, 5 }, { u"ALIQ_ICMS"_s, 18 } });
    }

    platform::Database& db() { return m_session.db(); }
    qint64 empresa() { return m_session.session().login.ID_EMPRESA_LOGADA; }

    // A missing control fails the test under its name. The result is then null, and click() and
    // type() return at once; their ASSERT ends the helper, not the calling test.
    template <typename T> T* find(QWidget& window, const QString& name)
    {
        T* control = window.findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    bool visible(QWidget& window, const QString& name) { return find<QWidget>(window, name)->isVisible(); }
    void click(QWidget& window, const QString& name)
    {
        auto* button = find<QPushButton>(window, name);
        ASSERT_NE(button, nullptr);
        // click() on a disabled button does nothing and on a hidden one still works, so either
        // state is reported here as something a user could not have done.
        EXPECT_TRUE(button->isVisible() && button->isEnabled()) << name.toStdString();
        button->click();
    }
    void type(QWidget& window, const QString& name, const QString& text)
    {
        auto* box = find<QLineEdit>(window, name);
        ASSERT_NE(box, nullptr);
        box->clear();
        box->insert(text);
    }
    void pick(QWidget& window, const QString& name, const QString& text)
    {
        testing_support::pick(find<platform::ComboBox>(window, name), text);
    }
    // Gives the first row whose cell matches the text exactly, or -1.
    int rowWith(platform::ListView* list, int column, const QString& text)
    {
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->listModel()->text(row, column) == text)
                return row;
        return -1;
    }
    void clickRow(platform::ListView* list, int row, bool twice = false)
    {
        // A hidden column has no rectangle to click in, so the first visible one is used; the list
        // must have at least one.
        int column = 0;
        while (list->isColumnHidden(column))
            ++column;
        const QModelIndex index = list->model()->index(row, column);
        // Scrolling comes before the rectangle is read, because a row outside the viewport cannot
        // be hit by the mouse.
        list->scrollTo(index);
        const QPoint centre = list->visualRect(index).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        // The single click has already made the row current, as it would for a user, before the
        // double click opens it.
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    }
    platform::ListView* lists(QWidget& window) { return find<platform::ListView>(window, u"lstv_Listas"_s); }
    platform::ListView* items(QWidget& window) { return find<platform::ListView>(window, u"lstv_ListaPrecos"_s); }
    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }
    // Collects the messages since the test began, oldest first; nothing clears them between steps.
    QStringList messages()
    {
        QStringList texts;
        for (const auto& message : m_dialogs->messages())
            texts << message.text;
        return texts;
    }

    // Creates a list through the window and leaves it open.
    qint64 newList(sales::Form_ListaPrecos& window, const QString& name)
    {
        click(window, u"Cmd_ADDLISTA"_s);
        type(window, u"txt_NomeLista"_s, name);
        click(window, u"cmd_Salvar_Lista"_s);
        // The id comes from the window, which takes it over on saving.
        return window.idListaPrecoEditando();
    }
    // Opens a listed list by its number.
    void openList(sales::Form_ListaPrecos& window, qint64 id)
    {
        // Column 1 of the list of lists is the number. The list must already be showing, and the
        // double click opens it for editing.
        const int row = rowWith(lists(window), 1, QString::number(id));
        ASSERT_GE(row, 0);
        clickRow(lists(window), row, true);
        ASSERT_TRUE(visible(window, u"frm_Lista"_s));
    }
    // Goes straight to the table, so it can store what the entry does not offer: a validity date,
    // a deleted row or another company. A company of 0 stands for the logged one, and a null
    // validity for no date.
    qint64 priceRow(qint64 lista, const QVariant& validity, bool deleted = false, qint64 company = 0)
    {
        return db().insert(u"LISTA_PRECO_ITENS"_s, u"ID_LISTA_PRECO_ITEM"_s,
                           { { u"ID_LISTA_PRECO"_s, lista }, { u"ID_EMPRESA"_s, company ? company : empresa() }, { u"ID_ITEM"_s, m_item },
                             { u"Valor_Unitario"_s, 1234.56 }, { u"Dt_Vigencia"_s, validity }, { u"EXCLUIDO"_s, deleted } });
    }
    // The trigger stays for the rest of the test, so rows that have to succeed are written before
    // this call.
    void failWrites(const QString& table, const QString& event) { testing_support::failWritesOf(db(), table, event); }

    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    qint64 m_other = 0;
    qint64 m_item = 0;
};

TEST_F(Form_ListaPrecosTest, OpensOnTheListOfListsAndRefusesItemsOfAnUnsavedList)
{
    sales::Form_ListaPrecos window;
    window.show();
    EXPECT_EQ(window.windowTitle(), u"  Lista de Preços <<< EM DESENVOLVIMENTO >>> "_s);
    EXPECT_TRUE(visible(window, u"lstv_Listas"_s));
    EXPECT_FALSE(visible(window, u"frm_Lista"_s));
    EXPECT_FALSE(visible(window, u"frmAguarde"_s));

    // Nothing chosen: delete and copy do nothing.
    QTest::mouseClick(lists(window)->viewport(), Qt::LeftButton);
    click(window, u"cmd_EXCLUIR_Lista"_s);
    click(window, u"cmd_Duplicar"_s);
    EXPECT_TRUE(messages().isEmpty());

    click(window, u"Cmd_ADDLISTA"_s);
    EXPECT_EQ(find<QLineEdit>(window, u"txt_DataAbertura"_s)->text(), u"15/03/2024"_s);
    click(window, u"cmd_AdicionarLista"_s);
    click(window, u"cmd_Importar_ITENS"_s);
    // Each button gives the same refusal, and the item entry stays closed.
    ASSERT_EQ(messages(), (QStringList { kUnsaved, kUnsaved }));
    EXPECT_EQ(m_dialogs->messages().back().title, u"ERRO."_s);
    EXPECT_FALSE(visible(window, u"frame_AdicionandoLista"_s));

    // A well-shaped date that does not exist; the refusal must come before anything is written.
    type(window, u"txt_DataAbertura"_s, u"31/02/2024"_s);
    click(window, u"cmd_Salvar_Lista"_s);
    EXPECT_EQ(messages().back(), u"Adicione uma data do tipo DD/MM/AAAA no campo DT.Abertura."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LISTA_PRECO"_s), 0);
}

TEST_F(Form_ListaPrecosTest, HostileNameSavesListsAndShowsItsAuditCaptions)
{
    sales::Form_ListaPrecos window;
    window.show();
    const qint64 id = newList(window, kHostile);
    ASSERT_GT(id, 0);
    EXPECT_EQ(messages().back(), u"Salvo com Sucesso."_s);
    EXPECT_EQ(find<QLineEdit>(window, u"txt_num_lista"_s)->text(), QString::number(id));
    EXPECT_EQ(find<QLabel>(window, u"lbl_DtCriacao"_s)->text(), u"Criado em : 15/03/2024 /  Usuário : demo"_s);
    // A second save updates the same row.
    click(window, u"cmd_Salvar_Lista"_s);
    // After the first save the window holds the list's id, so the next one is an update.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LISTA_PRECO"_s), 1);

    // Sets a known time of change, so that the caption's "14:05h" can be compared as a literal.
    db().execute(u"UPDATE LISTA_PRECO SET HORA_ULT_ALT = ? WHERE ID_LISTA_PRECO = ?"_s, { QTime(14, 5), id });
    click(window, u"cmd_Voltar_Lista"_s);
    const int row = rowWith(lists(window), 2, kHostile);
    ASSERT_GE(row, 0);
    // Column 4 counts the list's live items.
    EXPECT_EQ(lists(window)->listModel()->text(row, 4), u"0"_s);
    openList(window, id);
    EXPECT_EQ(find<QLineEdit>(window, u"txt_NomeLista"_s)->text(), kHostile);
    EXPECT_EQ(find<QLabel>(window, u"lbl_UltimaAlteracao"_s)->text(), u"Ultima Alteração em : 15/03/2024 - 14:05h /  Usuário : demo"_s);

    click(window, u"cmd_Voltar_Lista"_s);
    clickRow(lists(window), rowWith(lists(window), 1, QString::number(id)));
    // Answers are queued ahead, as the question is asked and answered within the click.
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(window, u"cmd_EXCLUIR_Lista"_s);
    EXPECT_EQ(messages().back(), u"Item : %1\n\nAtenção!! Deseja realmente Excluir essa Lista de Preço?"_s.arg(id));
    EXPECT_EQ(lists(window)->rowCount(), 0);
    // Deleting sets a flag: the row leaves the list on screen but stays in the table.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LISTA_PRECO WHERE EXCLUIDO = ?"_s, { true }), 1);
}

// The list's header and its item entry, opened as a user opens them, pictured at 1366×768 with
// no control crushed below its text or off the screen.
TEST_F(Form_ListaPrecosTest, EveryPanelIsUsableOnTheSmallScreen)
{
    // Pairs a picture name with the steps that bring its panel up. The steps take the window as a
    // parameter because a new one is made for each panel.
    const struct {
        const char* picture;
        std::function<void(sales::Form_ListaPrecos&)> opens;
    } panels[] = {
        { "Form_ListaPrecos-lista", [](sales::Form_ListaPrecos& w) { testing_support::click(&w, u"Cmd_ADDLISTA"_s); } },
        { "Form_ListaPrecos-item", [this](sales::Form_ListaPrecos& w) {
             // The item entry is refused for an unsaved list, so this panel needs a stored one
             // first.
             newList(w, u"Tabela"_s);
             testing_support::click(&w, u"cmd_AdicionarLista"_s);
         } },
    };
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.picture);
        sales::Form_ListaPrecos window;
        // The size is set before showing, so the panels are laid out at the small screen's size
        // from the start.
        window.setGeometry(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
        window.show();
        panel.opens(window);
        QApplication::processEvents();
        testing_support::checkScreen(&window, QString::fromLatin1(panel.picture));
    }
}

TEST_F(Form_ListaPrecosTest, ItemsSaveWithDefaultsKeepHiddenValuesAndCountLiveRows)
{
    sales::Form_ListaPrecos window;
    window.show();
    const qint64 lista = newList(window, u"Tabela"_s);
    click(window, u"cmd_AdicionarLista"_s);
    EXPECT_TRUE(visible(window, u"frame_AdicionandoLista"_s));
    // These boxes exist but are hidden, so a user cannot fill them. A save must give them defaults
    // on a new row and leave them as they are on an old one.
    for (const char16_t* hidden : { u"txt_VigenciaValor", u"txt_Comissao", u"cbo_Vendedor", u"txt_Identificacao" })
        EXPECT_FALSE(visible(window, QString::fromUtf16(hidden)));

    click(window, u"cmd_SalvarListaProduto"_s);
    EXPECT_EQ(messages().back(), u"Nenhum Item Válido Selecionado."_s);

    // Picking the code also brings up the matching description in the other box.
    pick(window, u"cbo_Item"_s, u"PAR-8"_s);
    EXPECT_EQ(find<platform::ComboBox>(window, u"cbo_DescricaoItem"_s)->currentText(), u"parafuso m8"_s);
    // Text that is no number is refused and nothing is stored; an empty price, tried next, is
    // accepted as zero.
    type(window, u"txt_ValorUnitario"_s, u"abc"_s);
    click(window, u"cmd_SalvarListaProduto"_s);
    EXPECT_EQ(messages().back(), u"O valor informado em Vl. Unitário não é um número (use só algarismos, com vírgula antes dos decimais)."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LISTA_PRECO_ITENS"_s), 0);

    type(window, u"txt_ValorUnitario"_s, QString());
    click(window, u"cmd_SalvarListaProduto"_s);
    const auto stored = db().selectOne(u"SELECT * FROM LISTA_PRECO_ITENS WHERE ID_LISTA_PRECO = ?"_s, { lista });
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->decimal(u"Valor_Unitario"_s), platform::Decimal());
    // Tells a stored zero apart from NULL. Price and commission become 0 and the seller id 0,
    // while the validity and the two texts stay NULL.
    EXPECT_FALSE(stored->isNull(u"Valor_Unitario"_s));
    EXPECT_TRUE(stored->isNull(u"Dt_Vigencia"_s));
    EXPECT_EQ(stored->decimal(u"Comissao"_s), platform::Decimal());
    EXPECT_EQ(stored->int64(u"ID_ENTIDADE_VENDEDOR"_s), 0);
    EXPECT_TRUE(stored->isNull(u"Identificacao"_s));
    EXPECT_TRUE(stored->isNull(u"OBS"_s));

    // A copied row with a validity date, edited here, keeps it.
    const qint64 dated = priceRow(lista, QDate(2024, 4, 30));
    // The row was added behind the window's back; going back and opening the list again makes the
    // window read it.
    click(window, u"cmd_FECHAR"_s);
    click(window, u"cmd_Voltar_Lista"_s);
    openList(window, lista);
    ASSERT_EQ(items(window)->rowCount(), 2);
    const int row = rowWith(items(window), 0, QString::number(dated));
    EXPECT_EQ(items(window)->listModel()->text(row, 6), u"R$ 1.234,56"_s);
    clickRow(items(window), row, true);
    // The list is locked while one of its rows is in the entry, so no other row can be opened over
    // it.
    EXPECT_FALSE(items(window)->isEnabled());
    type(window, u"txt_ValorUnitario"_s, u"2.000,5"_s);
    click(window, u"cmd_SalvarListaProduto"_s);
    const auto edited = db().selectOne(u"SELECT * FROM LISTA_PRECO_ITENS WHERE ID_LISTA_PRECO_ITEM = ?"_s, { dated });
    EXPECT_EQ(edited->date(u"Dt_Vigencia"_s), QDate(2024, 4, 30));
    // "2.000,5" has a point for thousands and a comma for decimals: 20005 with one decimal place
    // is 2000.5.
    EXPECT_EQ(edited->decimal(u"Valor_Unitario"_s), platform::Decimal::fromUnscaled(20005, 1));
    // Still two rows, so the edit updated its row and did not add one.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LISTA_PRECO_ITENS"_s), 2);

    // Delete the edited row: the count of the list of lists follows.
    click(window, u"cmd_FECHAR"_s);
    clickRow(items(window), rowWith(items(window), 0, QString::number(dated)));
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(window, u"cmd_EXCLUIR_ITENS"_s);
    EXPECT_EQ(messages().back(), u"Item : PAR-8\n\nAtenção!! Deseja realmente Excluir esse Item?"_s);
    EXPECT_EQ(items(window)->rowCount(), 1);
    click(window, u"cmd_Voltar_Lista"_s);
    // One of the two rows is deleted now, and the count shown for the list leaves it out.
    EXPECT_EQ(lists(window)->listModel()->text(rowWith(lists(window), 1, QString::number(lista)), 4), u"1"_s);
}

TEST_F(Form_ListaPrecosTest, DuplicateAndFillReportFailuresAndKeepNothing)
{
    sales::Form_ListaPrecos window;
    window.show();
    const qint64 lista = newList(window, kHostile);
    // One priced item, so the copy can be seen to carry its rows and not just its name.
    priceRow(lista, QVariant());
    click(window, u"cmd_Voltar_Lista"_s);
    clickRow(lists(window), rowWith(lists(window), 1, QString::number(lista)));
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(window, u"cmd_Duplicar"_s);
    EXPECT_EQ(messages().back(), u"Lista Numero : %1\n\nAtenção!! Deseja realmente Duplicar essa Lista de Preço?"_s.arg(lista));
    EXPECT_FALSE(visible(window, u"frmAguarde"_s));
    ASSERT_EQ(lists(window)->rowCount(), 2);
    // The copy is found by its prefix, followed by the original name unchanged.
    const int copy = rowWith(lists(window), 2, u"...DUPLICADA..."_s + kHostile);
    ASSERT_GE(copy, 0);
    EXPECT_EQ(lists(window)->listModel()->text(copy, 4), u"1"_s);
    // Copying leaves the window on the original list, not on the copy.
    EXPECT_EQ(window.idListaPrecoEditando(), lista);

    // From here on item rows cannot be inserted. They need the id of the new list, so the failure
    // strikes when that list's own row has been written and has to be taken back as well.
    failWrites(u"LISTA_PRECO_ITENS"_s, u"INSERT"_s);
    clickRow(lists(window), rowWith(lists(window), 1, QString::number(lista)));
    // Two messages are expected from the next click: the question and the report of the failure.
    const qsizetype before = m_dialogs->messages().size();
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(window, u"cmd_Duplicar"_s);
    EXPECT_FALSE(visible(window, u"frmAguarde"_s));
    // Two lists are the original and the first copy; the failed one left no empty list behind.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LISTA_PRECO"_s), 2);
    ASSERT_EQ(m_dialogs->messages().size(), before + 2);
    // Just the opening words are compared, so further text after them does not matter.
    EXPECT_TRUE(messages().back().startsWith(u"A lista não foi duplicada."_s));

    openList(window, lista);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(window, u"cmd_Importar_ITENS"_s);
    EXPECT_TRUE(messages().back().startsWith(u"Os itens não foram importados."_s));
    EXPECT_FALSE(messages().contains(u"Intens importados com sucesso."_s));
    // The original row and the one from the successful copy; the failed import added none.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LISTA_PRECO_ITENS"_s), 2);
}

TEST_F(Form_ListaPrecosTest, FillRunTwiceGivesTwoRowsPerLiveItem)
{
    sales::Form_ListaPrecos window;
    window.show();
    const qint64 lista = newList(window, u"Tabela"_s);
    // The import does not skip items already in the list: with one live item, each run adds one
    // row and two runs give two.
    for (int run = 0; run < 2; ++run) {
        m_dialogs->answerMessage(DialogAnswer::Yes);
        click(window, u"cmd_Importar_ITENS"_s);
        EXPECT_EQ(messages().back(), u"Intens importados com sucesso."_s);
    }
    EXPECT_EQ(items(window)->rowCount(), 2);
    // Imported rows have a NULL price, unlike a row saved from the entry with an empty price,
    // which gets 0.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LISTA_PRECO_ITENS WHERE ID_LISTA_PRECO = ? AND ID_ITEM = ? AND Valor_Unitario IS NULL"_s,
                    { lista, m_item }),
              2);
}

TEST_F(Form_ListaPrecosTest, EscClosesAndTheMenuOpensTheWindow)
{
    desk::WindowRegistry registry;
    // Goes through the same registration by name that opens the window from the menu, so a wrong
    // name or object name shows up here.
    sales::registerSalesWindows(registry);
    QMdiArea area;
    area.resize(1366, 768);
    area.show();
    QWidget* window = registry.open(u"Form_ListaPrecos"_s, &area);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), u"Form_ListaPrecos"_s);
    QPointer<QWidget> guard(window);
    // The key is sent to the list inside the window, where the focus would be, and must still
    // close the window around it.
    QTest::keyClick(find<platform::ListView>(*window, u"lstv_Listas"_s), Qt::Key_Escape);
    QApplication::processEvents();
    // The window may be deleted or just hidden by closing, and the guarded pointer covers both.
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
}

TEST_F(Form_ListaPrecosTest, LookupListsLivePricesValidFromTheLoginDay)
{
    // One live list, one deleted list and one of the other company give five price rows, of which
    // one may show. The rest fail on a single count each: validity ended the day before, row
    // deleted, list deleted, or another company's.
    const qint64 lista = db().insert(u"LISTA_PRECO"_s, u"ID_LISTA_PRECO"_s, { { u"ID_EMPRESA"_s, empresa() } });
    const qint64 gone = db().insert(u"LISTA_PRECO"_s, u"ID_LISTA_PRECO"_s, { { u"ID_EMPRESA"_s, empresa() }, { u"EXCLUIDO"_s, true } });
    const qint64 foreign = db().insert(u"LISTA_PRECO"_s, u"ID_LISTA_PRECO"_s, { { u"ID_EMPRESA"_s, m_other } });
    // Valid until the login day itself, which still counts as valid.
    const qint64 today = priceRow(lista, QDate(2024, 3, 15));
    priceRow(lista, QDate(2024, 3, 14));
    priceRow(lista, QDate(2024, 6, 1), true);
    priceRow(gone, QDate(2024, 6, 1));
    priceRow(foreign, QDate(2024, 6, 1), false, m_other);

    QWidget host;
    auto* frame = new sales::PriceListLookupFrame(&host);
    host.show();
    // Showing the host does not bring the frame up; it stays hidden until open() is called.
    EXPECT_FALSE(frame->isVisible());
    frame->open();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->title(), u"Lista de Preços.      Produtos e Preços com data de vigência até o dia de: 15/03/2024"_s);
    auto* list = find<platform::ListView>(host, u"lstv_Produtos_Lista_Preco"_s);
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->listModel()->text(0, 2), u"PARAFUSO M8"_s);
    EXPECT_EQ(list->listModel()->text(0, 3), u"R$ 1.234,56"_s);
    EXPECT_EQ(list->listModel()->text(0, 4), u"15/03/2024"_s);
    // A double click on a price changes nothing: the list keeps its row, no message appears and
    // the row stays stored.
    clickRow(list, 0, true);
    EXPECT_EQ(list->rowCount(), 1);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LISTA_PRECO_ITENS WHERE ID_LISTA_PRECO_ITEM = ?"_s, { today }), 1);
    click(host, u"cmd_FECHAR_lista_precos"_s);
    EXPECT_FALSE(frame->isVisible());
}

// A row of a price list open in the item entry on this workstation while another one (a second
// connection) saved or deleted it.
class StaleWindows : public Form_ListaPrecosTest {
protected:
    // A user name other than "demo", so the stored row shows which workstation wrote last.
    const common::AuditStamp m_theirs { QDate(2024, 3, 15), QTime(9, 0), u"OUTRA"_s };

    // A list with one row (R$ 1.234,56, valid until 30/04/2024), the window open on it and the
    // row open in the entry with its unit price typed over.
    struct Scene {
        qint64 lista = 0;
        qint64 row = 0;
        // Held by pointer so that the scene can be returned from a function while the window
        // itself stays where it is.
        std::unique_ptr<sales::Form_ListaPrecos> window;
    };
    Scene openRow(const QString& name)
    {
        Scene scene;
        // The id 0 asks for a new list. List and row are stored before the window is created, so
        // it reads them on opening.
        scene.lista = sales::SALVAR_LISTA_PRECO(db(), m_theirs, empresa(), 0, { name, QDate(2024, 3, 1), {} });
        scene.row = priceRow(scene.lista, QDate(2024, 4, 30));
        scene.window = std::make_unique<sales::Form_ListaPrecos>();
        sales::Form_ListaPrecos& window = *scene.window;
        window.show();
        openList(window, scene.lista);
        clickRow(items(window), rowWith(items(window), 0, QString::number(scene.row)), true);
        EXPECT_TRUE(visible(window, u"frame_AdicionandoLista"_s));
        // The entry shows the plain number without the currency sign or the thousands point seen
        // in the list.
        EXPECT_EQ(find<QLineEdit>(window, u"txt_ValorUnitario"_s)->text(), u"1234,56"_s);
        // Typed but not saved: this is the pending edit that must not overwrite the other
        // workstation's work.
        type(window, u"txt_ValorUnitario"_s, u"1.999,9"_s);
        return scene;
    }
    // Puts price, note, validity, deleted state and last user into one string, such as "2000,5 |
    // Promoção Kx | 2024-04-30 | live | demo", so one comparison catches a change in whichever of
    // them. A missing note leaves its place empty. The row must exist; a deleted one still does,
    // since deleting just sets a flag.
    QString storedRow(qint64 row)
    {
        const auto stored = db().selectOne(u"SELECT * FROM LISTA_PRECO_ITENS WHERE ID_LISTA_PRECO_ITEM = ?"_s, { row });
        return platform::formatPlainNumber(stored->decimal(u"Valor_Unitario"_s)) + u" | "_s + stored->text(u"OBS"_s) + u" | "_s
            + stored->date(u"Dt_Vigencia"_s).toString(Qt::ISODate) + u" | "_s + (stored->flag(u"EXCLUIDO"_s) ? u"deleted"_s : u"live"_s)
            + u" | "_s + stored->text(u"USUARIO_ULT_ALT"_s);
    }
};

// The later save is refused and writes nothing. A row saved meanwhile then shows in the entry
// as stored, and a save from there is stored (keeping what the other workstation stored in the
// hidden boxes); a row deleted meanwhile is not revived, no row is added for it, and the entry
// keeps the typing.
TEST_F(StaleWindows, ChangedMeanwhileAPriceListRowRefusesTheLaterSaveOfARowSavedOrDeleted)
{
    const struct {
        const char* what;
        // Changes the entry as the other workstation read it, before that workstation saves it.
        std::function<void(sales::PriceListItemEntry& entry)> theirs; // nothing: the other workstation deleted the row
        QString refusal;
        // After a refusal over a saved row this is the stored price, so the typed 1.999,9 is gone;
        // after one over a deleted row it is the typing itself.
        QString shownPrice; // what the unit price box then shows
        QString shownObs;
        // The row in the form storedRow() gives. It combines the price typed here with the note
        // and validity the other workstation stored, under this user's name.
        QString kept; // after this workstation's second save; empty: refused again
    } cases[] = {
        { "unit price and note saved", [](sales::PriceListItemEntry& e) {
              e.Valor_Unitario = *platform::Decimal::fromSql(u"1500"_s);
              e.OBS = u"Promoção Kx"_s;
          },
            u"Este item da Lista de Preço foi alterado em outra estação."_s, u"1500"_s, u"Promoção Kx"_s,
            u"2000,5 | Promoção Kx | 2024-04-30 | live | demo"_s },
        { "validity (a hidden box) saved", [](sales::PriceListItemEntry& e) { e.Dt_Vigencia = QDate(2024, 5, 31); },
            u"Este item da Lista de Preço foi alterado em outra estação."_s, u"1234,56"_s, QString(),
            u"2000,5 |  | 2024-05-31 | live | demo"_s },
        { "row deleted", {}, u"Este item da Lista de Preço foi excluído em outra estação."_s, u"1.999,9"_s, QString(), QString() },
    };
    // Gives the lists of the cases different names, as they share one database.
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Scene scene = openRow(u"Tabela %1"_s.arg(++number));
        sales::Form_ListaPrecos& window = *scene.window;
        const qint64 lista = scene.lista;
        const qint64 row = scene.row;
        {
            // A second connection to the same database acts as the other workstation, and the
            // block confines it to that one write.
            const auto other = m_session.openAnother();
            if (c.theirs) {
                // The other workstation reads the row afresh and hands back what it loaded along
                // with its changes, so its own save is based on the current row and is accepted.
                sales::PriceListItemEntry entry = *sales::CARREGA_LISTA_PRECO_EDITANDO_ITEM(*other, empresa(), row);
                c.theirs(entry);
                (void)sales::SALVAR_LISTA_PRECO_ITEM(*other, m_theirs, empresa(), lista, row, entry, entry.loaded);
            } else {
                sales::EXCLUIR_LISTA_PRECO_ITEM(*other, m_theirs, empresa(), row);
            }
        }
        const QString stored = storedRow(row);
        // Makes sure that the other workstation's write took effect; without it the refusal below
        // would have no cause.
        ASSERT_TRUE(stored.contains(c.theirs ? u"| live |"_s : u"| deleted |"_s)) << stored.toStdString();
        // A row deleted meanwhile is refused at every save, not only the first.
        for (int attempt = 0; attempt < (c.theirs ? 1 : 2); ++attempt) {
            // Remembers how many messages there were, so that mid() leaves those of this click:
            // the refusal and nothing else.
            const qsizetype seen = messages().size();
            click(window, u"cmd_SalvarListaProduto"_s);

            EXPECT_EQ(messages().mid(seen), QStringList { c.refusal });
            // The whole row, its last user included, is as the other workstation left it.
            EXPECT_EQ(storedRow(row), stored);
            // Counts deleted rows too, so a row added in place of the deleted one would make it
            // two.
            EXPECT_EQ(count(u"SELECT COUNT(*) FROM LISTA_PRECO_ITENS WHERE ID_LISTA_PRECO = ?"_s, { lista }), 1);
            ASSERT_TRUE(visible(window, u"frame_AdicionandoLista"_s)) << "the row stays open";
            EXPECT_EQ(find<QLineEdit>(window, u"txt_ValorUnitario"_s)->text(), c.shownPrice);
            if (c.theirs) {
                EXPECT_EQ(find<QLineEdit>(window, u"txt_Observacoes"_s)->text(), c.shownObs);
            }
        }
        if (!c.theirs) {
            // The list behind the entry no longer shows the deleted row, although the entry is
            // still open with the typing.
            EXPECT_EQ(items(window)->rowCount(), 0);
            continue;
        }
        // The refusal loaded the stored row into the entry, so this second save starts from the
        // current state and goes through.
        type(window, u"txt_ValorUnitario"_s, u"2.000,5"_s);
        click(window, u"cmd_SalvarListaProduto"_s);
        // In the hidden-box case the new validity of 2024-05-31 survives, though this user never
        // saw it: the save keeps the reloaded value and not the 2024-04-30 read at first.
        EXPECT_EQ(storedRow(row), c.kept);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM LISTA_PRECO_ITENS WHERE ID_LISTA_PRECO = ?"_s, { lista }), 1);
    }
}

} // namespace
