// The machines window with its history, parts and pictures, driven as a user would.
#include "ScreenCheck.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "platform/data/Database.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "production/ui/Form_MaquinasEquipamentos.h"
#include "production/ui/MachinePicturesFrame.h"

#include <QFile>
#include <QImage>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include <memory>

using namespace Qt::StringLiterals;
using testing_support::find;

namespace {

// The refusal shown when a history record or a picture is added to a machine that has no stored
// row yet. Both tabs give the same text, so the history test and the picture test compare with
// this one constant.
const QString kSalveCabecalho = u"Máquina / Equipamento não Encontrado. Salve primeiramente o Cabeçalho"_s;

// Gives each test its own session and database, scripted dialogs in place of real ones, and
// helpers that find controls by object name. The tests put their rows into the database first and
// call open() afterwards, then drive the window by clicks and typed text and check both the screen
// and the tables. Dialog answers are queued before the click that raises the dialog.
class Form_MaquinasEquipamentosTest : public ::testing::Test {
protected:
    // Fixes the server date, the user and the company before any window is built, so that results
    // do not depend on the day or the machine the tests run on.
    Form_MaquinasEquipamentosTest()
    {
        m_session.session().DATA_SERVIDOR = QDate(2026, 3, 2);
        m_session.session().login.USUARIO_LOGADO = u"ANA"_s;
        m_session.session().login.ID_EMPRESA_LOGADA = 1;
    }

    platform::Database& db() { return m_session.db(); }
    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }
    // Message texts pile up over the whole test and are not cleared between steps. That is why
    // tests look at back() for the latest one, mid(2) to skip earlier ones, or size() to prove
    // that nothing new was said.
    QStringList messages() { return testing_support::messageTexts(m_dialogs); }

    void open()
    {
        // May be called again within a test: the new window is built first, and the assignment
        // then destroys the old one. Nothing typed into the old window carries over; only the
        // database does.
        m_window = std::make_unique<production::Form_MaquinasEquipamentos>();
        m_window->resize(1200, 760);
        m_window->show();
    }
    QWidget& w() { return *m_window; }
    void click(const QString& name) { testing_support::click(m_window.get(), name); }
    void type(const QString& name, const QString& text)
    {
        // Clearing and then inserting puts the text through the box's validator, which setText()
        // would bypass. An empty or null text simply leaves the box cleared.
        auto* box = find<QLineEdit>(w(), name);
        box->clear();
        box->insert(text);
    }
    // Sets only the text of the edit line. Where the choice of a row must have an effect of its
    // own, such as proposing a price, the tests use testing_support::pick instead.
    void typeCombo(const QString& name, const QString& text) { find<platform::ComboBox>(w(), name)->setEditText(text); }
    platform::ListView* list(const QString& name) { return find<platform::ListView>(w(), name); }
    // QWidget::isVisible() is also false when a parent is hidden, for example while the record
    // panel is closed. A false result therefore says something about the control itself only when
    // its surroundings are known to be showing.
    bool shown(const QString& name) { return find<QWidget>(w(), name)->isVisible(); }
    void clickEmptyArea(const QString& listName)
    {
        QWidget* viewport = list(listName)->viewport();
        // Aims at the middle of the list, four pixels above its lower edge. This is below the rows
        // only as long as there are few of them; a test that fills the list would hit a row
        // instead.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(viewport->width() / 2, viewport->height() - 4));
    }

    qint64 machine(const QString& description)
    {
        // The row belongs to company 2 while the session is logged in to company 1, and the tests
        // still find it in the list, so the list must not be narrowed to the company of the login.
        // Columns not named here keep their defaults, and the new key is returned.
        return db().insert(u"MAQUINAS_EQUIPAMENTOS"_s, u"ID_MAQUINA_EQUIPAMENTO"_s,
            { { u"ID_EMPRESA"_s, 2 }, { u"Descricaco_Maq_Equip"_s, description } });
    }
    // Opens the machine from the list, as a double-click does.
    void openMachine(const QString& description)
    {
        platform::ListView* machines = list(u"lstv_MaquinasEquipamentos"_s);
        const int row = testing_support::rowWith(machines, 1, description);
        // A fatal assertion in a helper leaves only the helper. The test is marked as failed but
        // runs on in the caller, so later failures in the same test may merely follow from this
        // one.
        ASSERT_GE(row, 0);
        testing_support::clickRow(machines, row);
        testing_support::doubleClickRow(machines, row);
        ASSERT_TRUE(shown(u"SSTab1"_s));
    }
    void saveNewMachine(const QString& description)
    {
        click(u"cmd_NovoRegistro"_s);
        type(u"txt_DescricaoEquipaento"_s, description);
        click(u"cmd_SalvarEquipamento"_s);
    }
    // Index 1 is the pictures tab, which the picture tests select before they touch its controls.
    void selectTab(int index) { find<QTabWidget>(w(), u"SSTab1"_s)->setCurrentIndex(index); }

    // Members are destroyed in reverse order, so the window goes first, while the dialogs and the
    // session with its database still exist. Keep the window declared last.
    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    std::unique_ptr<production::Form_MaquinasEquipamentos> m_window;
};

// Walks one new machine through two refused saves and two accepted ones. The refusals must leave
// the table empty and the record open; of the accepted saves the first inserts and the second has
// to update the same row.
TEST_F(Form_MaquinasEquipamentosTest, ANewMachineSavesOnceAndStaysInRecordMode)
{
    open();
    click(u"cmd_NovoRegistro"_s);
    click(u"cmd_SalvarEquipamento"_s);
    EXPECT_EQ(messages(), QStringList { u"Adicione um nome para o Equipamento."_s });
    EXPECT_EQ(m_dialogs->messages().back().title, u"ERRO."_s);

    // The apostrophes would end a quoted SQL literal if the text were pasted into the statement.
    // The check further down expects it back character for character, which holds when it is
    // passed as a value.
    type(u"txt_DescricaoEquipaento"_s, u"D'Ávila'; DROP TABLE ORDEM_PRODUCAO; --"_s);
    type(u"txt_VidaUtil"_s, u"abc"_s);
    click(u"cmd_SalvarEquipamento"_s);
    EXPECT_TRUE(messages().back().contains(u"Vida Útil  Horas"_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS"_s), 0);
    EXPECT_TRUE(shown(u"SSTab1"_s));

    // The comma is the decimal mark in the boxes: "12,5" must reach the database as 12.5 and come
    // back as "12,5" after the reload.
    type(u"txt_VidaUtil"_s, u"12,5"_s);
    click(u"cmd_SalvarEquipamento"_s);
    // The second click comes with the record still open and the key of the first save known to the
    // window. If that key were lost, the count below would be 2 instead of 1.
    click(u"cmd_SalvarEquipamento"_s);
    // The first two messages are the refusals for the missing name and for "abc", so mid(2) leaves
    // just the two confirmations.
    EXPECT_EQ(messages().mid(2), (QStringList { u"Salvo com Sucesso"_s, u"Salvo com Sucesso"_s }));
    EXPECT_EQ(m_dialogs->messages().back().title, u"SALVANDO"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS"_s), 1);
    EXPECT_EQ(db().scalar(u"SELECT Descricaco_Maq_Equip FROM MAQUINAS_EQUIPAMENTOS"_s).toString(),
        u"D'Ávila'; DROP TABLE ORDEM_PRODUCAO; --"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS WHERE Vida_Util = 12.5"_s), 1);
    // The reloaded fields: empty numbers as "0", an empty status and year as empty.
    EXPECT_EQ(find<QLineEdit>(w(), u"txt_VidaUtil"_s)->text(), u"12,5"_s);
    EXPECT_EQ(find<QLineEdit>(w(), u"txt_Peso"_s)->text(), u"0"_s);
    EXPECT_EQ(find<QLineEdit>(w(), u"txt_AnoFabricacao"_s)->text(), QString());
    EXPECT_EQ(find<platform::ComboBox>(w(), u"cbo_Status"_s)->currentText(), QString());
    EXPECT_TRUE(shown(u"SSTab1"_s));
}

// Deleting marks the row through EXCLUIDO and keeps it in the table. Two machines are stored so
// that the test can tell the selected row from the first one, both in the question asked and in
// the row marked.
TEST_F(Form_MaquinasEquipamentosTest, TheDeleteAsksAboutAndMarksTheSelectedRow)
{
    machine(u"FRESA"_s);
    const qint64 prensa = machine(u"PRENSA"_s);
    open();
    // With no row selected the delete does nothing and asks nothing.
    click(u"cmd_EXCLUIR"_s);
    EXPECT_TRUE(messages().isEmpty());

    platform::ListView* machines = list(u"lstv_MaquinasEquipamentos"_s);
    ASSERT_EQ(machines->rowCount(), 2);
    testing_support::clickRow(machines, testing_support::rowWith(machines, 1, u"PRENSA"_s));
    // Queued before the click, because the question is asked and answered while the click is still
    // being handled.
    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    click(u"cmd_EXCLUIR"_s);
    EXPECT_EQ(messages(), QStringList { u"Item: PRENSA\r\n\r\nAtenção!! Deseja realmente Excluir essa Máquina/Equipamento ?"_s });
    EXPECT_EQ(m_dialogs->messages().back().title, u"EXCLUINDO"_s);
    // Exactly one marked row, together with the check by key below, proves that PRENSA was marked
    // and FRESA left alone.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS WHERE EXCLUIDO = ?"_s, { true }), 1);
    EXPECT_TRUE(db().scalar(u"SELECT EXCLUIDO FROM MAQUINAS_EQUIPAMENTOS WHERE ID_MAQUINA_EQUIPAMENTO = ?"_s, { prensa }).toBool());
    EXPECT_EQ(testing_support::column(machines, 1), QStringList { u"FRESA"_s });
    // The refill left no row selected: nothing is asked.
    click(u"cmd_EXCLUIR"_s);
    EXPECT_EQ(messages().size(), 1);
}

// Takes the history editor from an unsaved machine through its checks to two stored records. While
// the editor stays open, saves go to one row; closing it and adding again starts another.
TEST_F(Form_MaquinasEquipamentosTest, HistoryChecksSavesInPlaceAndListsNewestStopFirst)
{
    open();
    click(u"cmd_NovoRegistro"_s);
    click(u"cmd_AdicionarHistorico"_s);
    EXPECT_EQ(messages(), QStringList { kSalveCabecalho });
    EXPECT_FALSE(shown(u"frm_AdicionandoHistorico"_s));
    type(u"txt_DescricaoEquipaento"_s, u"TORNO"_s);
    click(u"cmd_SalvarEquipamento"_s);
    clickEmptyArea(u"LstV_Historico"_s);
    EXPECT_EQ(messages().back(), u"Nada Para selecionar."_s);

    // Fills the four fields anew on each call, so nothing is left over from the call before, and
    // returns the latest message, which is the outcome of that save.
    const auto save = [this](const QString& tipo, const QString& parada, const QString& retorno, const QString& horas) {
        typeCombo(u"cbo_TipoManutencao"_s, tipo);
        type(u"txt_DataParada"_s, parada);
        type(u"txt_DataRetorno"_s, retorno);
        type(u"txt_HorasTotaisParada"_s, horas);
        click(u"cmd_Salvar_Manutencao"_s);
        return messages().back();
    };
    click(u"cmd_AdicionarHistorico"_s);
    // The calls correct one field at a time and so fix the order of the checks: type first, then
    // the stop date, then the return date. The first call also carries an impossible date, 31
    // February, yet only the missing type is reported.
    EXPECT_EQ(save({}, u"31/02/2026"_s, {}, {}), u"Adicione um Tipo de Manutenção."_s);
    EXPECT_EQ(save(u"Corretiva"_s, u"31/02/2026"_s, {}, {}), u"Adicione uma Data Válida de Parada."_s);
    EXPECT_TRUE(save(u"Corretiva"_s, u"01/03/2026"_s, u"31/02/2026"_s, {}).contains(u"Dt.Liberação"_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO"_s), 0);
    // An empty return date is accepted, unlike an impossible one: the machine may still be
    // stopped.
    EXPECT_EQ(save(u"Corretiva"_s, u"01/03/2026"_s, QString(), u"2,5"_s), u"Salvo com Sucesso"_s);
    EXPECT_TRUE(shown(u"frm_AdicionandoHistorico"_s));
    // The editor is still open on the record just saved, so this save changes its type from
    // Corretiva to Preditiva in place and the table keeps a single row.
    EXPECT_EQ(save(u"Preditiva"_s, u"01/03/2026"_s, u"28/02/2026"_s, u"2,5"_s), u"Salvo com Sucesso"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO WHERE Horas_Paradas = 2.5 AND Tipo_Manutencao = ?"_s,
                  { u"Preditiva"_s }),
        1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO"_s), 1);

    // Going back and adding again is what makes the next save a new record; without these two
    // clicks it would overwrite the one above.
    click(u"cmd_Voltar_Manutencao"_s);
    click(u"cmd_AdicionarHistorico"_s);
    save(u"Corretiva"_s, u"05/03/2026"_s, {}, {});
    click(u"cmd_Voltar_Manutencao"_s);
    // Column 2 holds the stop date. The record of 05/03 was stored second but must come first, so
    // the order of insertion would fail here.
    EXPECT_EQ(testing_support::column(list(u"LstV_Historico"_s), 2), (QStringList { u"05/03/2026"_s, u"01/03/2026"_s }));
}

// Follows a part from the proposed price to a stored line and back. The price comes from the
// item's entry invoice, may be typed over, and the reopened line must be saved into the same row.
TEST_F(Form_MaquinasEquipamentosTest, PartsProposeTheLastPurchaseAndReopenAsStored)
{
    const qint64 bought = db().insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"COD_INT_ITEM"_s, u"COR-01"_s }, { u"DESCRI_EXT_ITEM"_s, u"CORREIA"_s } });
    db().insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"COD_INT_ITEM"_s, u"GRX-01"_s }, { u"DESCRI_EXT_ITEM"_s, u"GRAXA"_s } });
    const qint64 invoice = db().insert(u"NOTA_FISCAL_ENTRADA"_s, u"ID_NOTA_FISCAL_ENTRADA"_s, { { u"ID_EMPRESA"_s, 1 }, { u"DATA_ENTRADA"_s, QDate(2026, 2, 1) } });
    // 2.675 lies exactly between two cents and is proposed as "2,68". A binary double holds
    // slightly less than 2.675 and would round to 2,67, so the price has to stay a decimal on its
    // way to the box.
    db().insert(u"NOTA_FISCAL_ENTRADA_ITENS"_s, u"ID_NOTA_FISCAL_ENTRADA_ITEM"_s,
        { { u"ID_NOTA_FISCAL_ENTRADA"_s, invoice }, { u"ID_ITEM"_s, bought },
            { u"VALOR_UNITARIO"_s, QVariant::fromValue(*platform::Decimal::fromSql(u"2.675"_s)) } });
    machine(u"TORNO"_s);
    open();
    openMachine(u"TORNO"_s);
    click(u"cmd_AdicionarHistorico"_s);
    // A part line hangs on a stored maintenance record, so the history editor must be saved once
    // before parts can be added.
    click(u"cmd_AdicionarMateriais"_s);
    EXPECT_EQ(messages(), QStringList { u"Manutenção não Encontrada. Salve primeiramente o Cabeçalho"_s });
    typeCombo(u"cbo_TipoManutencao"_s, u"Corretiva"_s);
    type(u"txt_DataParada"_s, u"01/03/2026"_s);
    click(u"cmd_Salvar_Manutencao"_s);

    click(u"cmd_AdicionarMateriais"_s);
    ASSERT_TRUE(shown(u"Frame_AdicinandoProdutos"_s));
    auto* produto = find<platform::ComboBox>(w(), u"cbo_Produto"_s);
    // GRAXA has no purchase and proposes no price. It is picked before CORREIA, while the box is
    // still empty, so this check does not depend on an earlier proposal being cleared.
    testing_support::pick(produto, u"GRAXA"_s);
    EXPECT_EQ(find<QLineEdit>(w(), u"txt_Valor"_s)->text(), QString());
    testing_support::pick(produto, u"CORREIA"_s);
    EXPECT_EQ(find<QLineEdit>(w(), u"txt_Valor"_s)->text(), u"2,68"_s);
    type(u"txt_Qtde_Item"_s, u"abc"_s);
    click(u"cmd_salvar_Itens"_s);
    EXPECT_TRUE(messages().back().contains(u"Qtde"_s));
    type(u"txt_Qtde_Item"_s, u"2"_s);
    // The dot groups thousands and the comma marks decimals, so this is 1234.567, which the list
    // shows with two places as "R$ 1.234,57".
    type(u"txt_Valor"_s, u"1.234,567"_s);
    click(u"cmd_salvar_Itens"_s);
    EXPECT_FALSE(shown(u"Frame_AdicinandoProdutos"_s));
    platform::ListView* parts = list(u"LstV_Materiais"_s);
    ASSERT_EQ(parts->rowCount(), 1);
    EXPECT_EQ(parts->listModel()->text(0, 7), u"R$ 1.234,57"_s);

    testing_support::clickRow(parts, 0);
    testing_support::doubleClickRow(parts, 0);
    // The reopened line shows the item by its code, although it was picked by its description. The
    // price box shows no thousands separator, and saving it as it stands must give 1234.57 under
    // the same item, without adding a second line.
    EXPECT_EQ(produto->currentText(), u"COR-01"_s);
    EXPECT_EQ(find<QLineEdit>(w(), u"txt_Valor"_s)->text(), u"1234,57"_s);
    click(u"cmd_salvar_Itens"_s);
    const auto row = db().selectOne(u"SELECT * FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int64(u"ID_ITEM"_s), bought);
    EXPECT_EQ(row->decimal(u"Valor"_s), *platform::Decimal::fromSql(u"1234.57"_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS"_s), 1);
}

// The machine's maintenance history, the parts of a maintenance and its pictures, opened as a
// user opens them, pictured at 1366×768 with no control crushed below its text or off the screen.
TEST_F(Form_MaquinasEquipamentosTest, EveryPanelIsUsableOnTheSmallScreen)
{
    machine(u"TORNO"_s);
    // Each entry pairs a picture name with the clicks that bring up the panel. The clicks go
    // through m_window when they run, not when the table is built, so they act on the window
    // opened in that round.
    const struct {
        const char* picture;
        std::function<void()> opens;
    } panels[] = {
        { "Form_MaquinasEquipamentos-historico", [this] { click(u"cmd_AdicionarHistorico"_s); } },
        { "Form_MaquinasEquipamentos-pecas", [this] {
             // The parts panel opens only over a saved maintenance record, so this entry has to
             // fill in and save one first.
             click(u"cmd_AdicionarHistorico"_s);
             typeCombo(u"cbo_TipoManutencao"_s, u"Corretiva"_s);
             type(u"txt_DataParada"_s, u"01/03/2026"_s);
             click(u"cmd_Salvar_Manutencao"_s);
             click(u"cmd_AdicionarMateriais"_s);
         } },
        { "Form_MaquinasEquipamentos-imagens", [this] {
             testing_support::clickTab(m_window.get(), u"SSTab1"_s, u"Imagens"_s);
             click(u"cmd_AdicionarImagem"_s);
         } },
    };
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.picture);
        // A fresh window each round keeps the editor opened for one panel out of the next panel's
        // picture.
        open();
        m_window->setGeometry(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
        openMachine(u"TORNO"_s);
        panel.opens();
        // Lets pending layout and show events run, so that the check measures controls at their
        // final sizes.
        QApplication::processEvents();
        testing_support::checkScreen(m_window.get(), QString::fromLatin1(panel.picture));
    }
}

// Leaving record mode, opening another machine or starting a new one closes the history
// editor (and its parts) unsaved: nothing is written under either machine.
TEST_F(Form_MaquinasEquipamentosTest, AHistoryEditorLeftOpenNeverWritesUnderAnotherMachine)
{
    const qint64 torno = machine(u"TORNO"_s);
    machine(u"FRESA"_s);
    open();
    openMachine(u"TORNO"_s);
    click(u"cmd_AdicionarHistorico"_s);
    typeCombo(u"cbo_TipoManutencao"_s, u"Corretiva"_s);
    type(u"txt_DataParada"_s, u"01/03/2026"_s);
    click(u"cmd_fechar_registro"_s);
    EXPECT_FALSE(find<QWidget>(w(), u"frm_AdicionandoHistorico"_s)->isVisibleTo(&w()));

    openMachine(u"FRESA"_s);
    // The add button is showing here, so the record area is open and the editor is hidden in its
    // own right. The empty stop date then proves that what was typed under TORNO was dropped, not
    // just covered.
    EXPECT_FALSE(shown(u"frm_AdicionandoHistorico"_s));
    EXPECT_TRUE(shown(u"cmd_AdicionarHistorico"_s));
    EXPECT_EQ(find<QLineEdit>(w(), u"txt_DataParada"_s)->text(), QString());
    click(u"cmd_fechar_registro"_s);
    click(u"cmd_NovoRegistro"_s);
    EXPECT_FALSE(shown(u"frm_AdicionandoHistorico"_s));
    EXPECT_EQ(list(u"LstV_Historico"_s)->rowCount(), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO"_s), 0);

    // A saved record with a line being added: the line goes nowhere either.
    click(u"cmd_fechar_registro"_s);
    openMachine(u"TORNO"_s);
    click(u"cmd_AdicionarHistorico"_s);
    typeCombo(u"cbo_TipoManutencao"_s, u"Corretiva"_s);
    type(u"txt_DataParada"_s, u"01/03/2026"_s);
    click(u"cmd_Salvar_Manutencao"_s);
    click(u"cmd_AdicionarMateriais"_s);
    ASSERT_TRUE(shown(u"Frame_AdicinandoProdutos"_s));
    // This quantity is never saved; the empty parts table at the end shows that leaving the record
    // did not store it.
    type(u"txt_Qtde_Item"_s, u"3"_s);
    click(u"cmd_fechar_registro"_s);
    openMachine(u"FRESA"_s);
    EXPECT_FALSE(shown(u"frm_AdicionandoHistorico"_s));
    EXPECT_EQ(list(u"LstV_Historico"_s)->rowCount(), 0);
    EXPECT_EQ(list(u"LstV_Materiais"_s)->rowCount(), 0);
    // One record under TORNO and one in the whole table together mean that none was written under
    // FRESA.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO WHERE ID_MAQUINA_EQUIPAMENTO = ?"_s, { torno }), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS"_s), 0);
}

// A stored record reopens with its partners and parts; a partner no longer live shows no
// name and keeps its key through a resave, and emptying a combo clears its key. Records
// offer no deletion.
TEST_F(Form_MaquinasEquipamentosTest, AStoredRecordReopensAndKeepsAPartnerNoLongerLive)
{
    const qint64 torno = machine(u"TORNO"_s);
    const qint64 joao = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"JOAO"_s } });
    // EXCLUIDO makes PEDRO a partner who is no longer live. The record below names him as
    // collaborator and the live JOAO as responsible, so the two cases sit side by side in one row.
    const qint64 saiu = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"PEDRO"_s }, { u"EXCLUIDO"_s, true } });
    const qint64 record = db().insert(u"MAQUINAS_EQUIPAMENTOS_MANUTENCAO"_s, u"ID_MAQUINA_EQUIPAMENTO_MANUTENCAO"_s,
        { { u"ID_EMPRESA"_s, 1 }, { u"ID_MAQUINA_EQUIPAMENTO"_s, torno }, { u"Tipo_Manutencao"_s, u"Preventiva"_s },
            { u"Data_Parada"_s, QDate(2026, 2, 10) }, { u"ID_ENTIDADE_COLABORADOR"_s, saiu }, { u"ID_ENTIDADE_RESPONSAVEL"_s, joao } });
    db().insert(u"MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS"_s, u"ID_MAQUINA_EQUIPAMENTO_MANUTENCAO_ITEM"_s,
        { { u"ID_EMPRESA"_s, 1 }, { u"ID_MAQUINA_EQUIPAMENTO_MANUTENCAO"_s, record }, { u"ID_MAQUINA_EQUIPAMENTO"_s, torno },
            { u"Quantidade"_s, 2 } });
    open();
    openMachine(u"TORNO"_s);
    EXPECT_TRUE(shown(u"cmd_AdicionarHistorico"_s));
    EXPECT_FALSE(shown(u"cmd_ExcluirHistorico"_s));
    // The record does have a part, but the parts list follows the open maintenance record, and a
    // selected machine alone does not fill it.
    EXPECT_EQ(list(u"LstV_Materiais"_s)->rowCount(), 0) << "no record is open";

    platform::ListView* history = list(u"LstV_Historico"_s);
    ASSERT_EQ(history->rowCount(), 1);
    // A click below the rows while none is chosen selects nothing, and says so.
    clickEmptyArea(u"LstV_Historico"_s);
    EXPECT_EQ(messages(), QStringList { u"Nada Para selecionar."_s });
    testing_support::clickRow(history, 0);
    testing_support::doubleClickRow(history, 0);
    ASSERT_TRUE(shown(u"frm_AdicionandoHistorico"_s));
    EXPECT_EQ(find<platform::ComboBox>(w(), u"cbo_TipoManutencao"_s)->currentText(), u"Preventiva"_s);
    EXPECT_EQ(find<QLineEdit>(w(), u"txt_DataParada"_s)->text(), u"10/02/2026"_s);
    EXPECT_EQ(find<platform::ComboBox>(w(), u"cbo_Colaborador"_s)->currentText(), QString());
    EXPECT_EQ(find<platform::ComboBox>(w(), u"cbo_ResponsavelManutencao"_s)->currentText(), u"JOAO"_s);
    EXPECT_EQ(list(u"LstV_Materiais"_s)->rowCount(), 1);
    EXPECT_FALSE(shown(u"cmd_ExcluirMateriais"_s));

    // Changes only the hours, so the save meets a collaborator combo that is empty because its
    // partner has no name to show. Taking that empty text for a cleared field would wipe the
    // stored key.
    type(u"txt_HorasTotaisParada"_s, u"1,5"_s);
    click(u"cmd_Salvar_Manutencao"_s);
    EXPECT_EQ(messages().back(), u"Salvo com Sucesso"_s);
    auto stored = db().selectOne(u"SELECT * FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO"_s);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->int64(u"ID_ENTIDADE_COLABORADOR"_s), saiu);
    EXPECT_EQ(stored->int64(u"ID_ENTIDADE_RESPONSAVEL"_s), joao);
    EXPECT_EQ(stored->decimal(u"Horas_Paradas"_s), *platform::Decimal::fromSql(u"1.5"_s));

    // Now both combos are empty on screen, but only this one was emptied by the user. The save
    // must clear the key of JOAO and keep that of PEDRO, so the text alone cannot decide which key
    // goes.
    typeCombo(u"cbo_ResponsavelManutencao"_s, QString());
    click(u"cmd_Salvar_Manutencao"_s);
    stored = db().selectOne(u"SELECT * FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO"_s);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->int64(u"ID_ENTIDADE_COLABORADOR"_s), saiu);
    EXPECT_EQ(stored->int64(u"ID_ENTIDADE_RESPONSAVEL"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO"_s), 1);

    click(u"cmd_Voltar_Manutencao"_s);
    EXPECT_FALSE(shown(u"frm_AdicionandoHistorico"_s));
    EXPECT_EQ(list(u"LstV_Materiais"_s)->rowCount(), 0);
}

// Adds picture files in a temporary folder, which is removed with the fixture. Tests delete a file
// themselves when they need to prove that the window works from the stored bytes.
class Form_MaquinasPicturesTest : public Form_MaquinasEquipamentosTest {
protected:
    QString writePicture(const QString& name)
    {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = m_folder.filePath(name);
        // A non-fatal check, because ASSERT_TRUE returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    bool pictureShown() { return !find<QLabel>(w(), u"Imagem_Maquina"_s)->pixmap().isNull(); }
    // Counts rows marked as deleted too, so a picture that was stored and then hidden would still
    // show up.
    qint64 pictures() { return count(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS_IMAGENS"_s); }

    QTemporaryDir m_folder;
};

TEST_F(Form_MaquinasPicturesTest, APictureIsStoredAndStillShowsAfterItsFileIsGone)
{
    open();
    click(u"cmd_NovoRegistro"_s);
    selectTab(1);
    click(u"cmd_AdicionarImagem"_s);
    EXPECT_EQ(messages(), QStringList { kSalveCabecalho });
    type(u"txt_DescricaoEquipaento"_s, u"INJETORA"_s);
    click(u"cmd_SalvarEquipamento"_s);

    click(u"cmd_AdicionarImagem"_s);
    click(u"cmd_SalvarPadraoVisual"_s);
    EXPECT_EQ(messages().back(), u"Adicione um caminho para a imagem."_s);
    type(u"txt_CaminhoPadroVisual"_s, u"/nada"_s);
    m_dialogs->answerFile(QString());
    click(u"cmd_AdicionarCaminho"_s);
    EXPECT_EQ(find<QLineEdit>(w(), u"txt_CaminhoPadroVisual"_s)->text(), QString());

    const QString path = writePicture(u"frente.png"_s);
    m_dialogs->answerFile(path);
    click(u"cmd_AdicionarCaminho"_s);
    click(u"cmd_SalvarPadraoVisual"_s);
    EXPECT_FALSE(shown(u"frame_PadroesVisuais"_s));
    // From here on the picture can only come from the bytes stored by the save; reading the path
    // again would find nothing.
    ASSERT_TRUE(QFile::remove(path));

    // The local variable hides the fixture's list() even in its own initializer, hence the this->.
    platform::ListView* list = this->list(u"lstv_PadroesVisuais"_s);
    ASSERT_EQ(list->rowCount(), 1);
    // A picture that could not be shown would add a message, so the unchanged count proves more
    // than the visible picture alone.
    const int before = messages().size();
    testing_support::clickRow(list, 0);
    EXPECT_TRUE(pictureShown());
    EXPECT_EQ(messages().size(), before);

    // A typed path to no file saves; its click has nothing to show.
    click(u"cmd_AdicionarImagem"_s);
    type(u"txt_CaminhoPadroVisual"_s, m_folder.filePath(u"nao-existe.jpg"_s));
    click(u"cmd_SalvarPadraoVisual"_s);
    ASSERT_EQ(list->rowCount(), 2);
    // Column 3 holds the path. The click must also take away the picture shown before, or the
    // frame would display one row while another is selected.
    testing_support::clickRow(list, testing_support::rowWith(list, 3, m_folder.filePath(u"nao-existe.jpg"_s)));
    EXPECT_EQ(messages().back(), u"Nada Para selecionar."_s);
    EXPECT_FALSE(pictureShown());
}

// The picture editor follows the same rule as the history editor: leaving the record drops it. The
// last part then saves a picture properly, to show that dropping the editor did not leave the tab
// unusable or tied to the wrong machine.
TEST_F(Form_MaquinasPicturesTest, AnEditorLeftOpenNeverWritesUnderAnotherMachine)
{
    const qint64 torno = machine(u"TORNO"_s);
    machine(u"FRESA"_s);
    open();
    openMachine(u"TORNO"_s);
    selectTab(1);
    click(u"cmd_AdicionarImagem"_s);
    type(u"txt_CaminhoPadroVisual"_s, u"a.jpg"_s);
    click(u"cmd_fechar_registro"_s);
    EXPECT_FALSE(find<QWidget>(w(), u"frame_PadroesVisuais"_s)->isVisibleTo(&w()));

    openMachine(u"FRESA"_s);
    selectTab(1);
    EXPECT_FALSE(shown(u"frame_PadroesVisuais"_s));
    click(u"cmd_fechar_registro"_s);
    click(u"cmd_NovoRegistro"_s);
    selectTab(1);
    EXPECT_FALSE(shown(u"frame_PadroesVisuais"_s));
    EXPECT_EQ(pictures(), 0);

    click(u"cmd_fechar_registro"_s);
    openMachine(u"TORNO"_s);
    selectTab(1);
    click(u"cmd_AdicionarImagem"_s);
    type(u"txt_CaminhoPadroVisual"_s, u"b.jpg"_s);
    // No file b.jpg is needed, since a save does not demand that the path leads to one.
    click(u"cmd_SalvarPadraoVisual"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS_IMAGENS WHERE ID_MAQUINA_EQUIPAMENTO = ?"_s, { torno }), 1);
    EXPECT_EQ(pictures(), 1);
}

// Edits the description and the notes of a picture whose file has been deleted. The row, its
// machine and its bytes must stay the same, so an edit may not replace the stored bytes just
// because the file can no longer be read.
TEST_F(Form_MaquinasPicturesTest, AnEditedPictureKeepsItsMachineAndItsStoredBytes)
{
    const qint64 torno = machine(u"TORNO"_s);
    open();
    openMachine(u"TORNO"_s);
    selectTab(1);
    clickEmptyArea(u"lstv_PadroesVisuais"_s);
    EXPECT_EQ(messages(), QStringList { u"Nada Para selecionar."_s });

    const QString path = writePicture(u"frente.png"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Read before the file is deleted, as the reference for the stored bytes at the end.
    const QByteArray bytes = file.readAll();
    click(u"cmd_AdicionarImagem"_s);
    type(u"txt_DescriPadraoVisual"_s, u"frente"_s);
    m_dialogs->answerFile(path);
    click(u"cmd_AdicionarCaminho"_s);
    click(u"cmd_SalvarPadraoVisual"_s);
    ASSERT_TRUE(QFile::remove(path));

    platform::ListView* list = this->list(u"lstv_PadroesVisuais"_s);
    ASSERT_EQ(list->rowCount(), 1);
    testing_support::clickRow(list, 0);
    ASSERT_TRUE(pictureShown());
    // The double-click opens the editor and closes the picture that the single click had shown;
    // the path box still holds the old path although its file is gone.
    testing_support::doubleClickRow(list, 0);
    EXPECT_FALSE(pictureShown());
    ASSERT_TRUE(shown(u"frame_PadroesVisuais"_s));
    EXPECT_EQ(find<QLineEdit>(w(), u"txt_DescriPadraoVisual"_s)->text(), u"frente"_s);
    EXPECT_EQ(find<QLineEdit>(w(), u"txt_CaminhoPadroVisual"_s)->text(), path);
    type(u"txt_DescriPadraoVisual"_s, u"lado"_s);
    find<QPlainTextEdit>(w(), u"txt_ObsPadroVisual"_s)->setPlainText(u"D'Ávila'; --"_s);
    click(u"cmd_SalvarPadraoVisual"_s);
    EXPECT_FALSE(shown(u"frame_PadroesVisuais"_s));

    const auto row = db().selectOne(u"SELECT * FROM MAQUINAS_EQUIPAMENTOS_IMAGENS"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(pictures(), 1);
    EXPECT_EQ(row->int64(u"ID_MAQUINA_EQUIPAMENTO"_s), torno);
    EXPECT_EQ(row->text(u"Descricaco_Imagem"_s), u"lado"_s);
    EXPECT_EQ(row->text(u"OBS"_s), u"D'Ávila'; --"_s);
    EXPECT_EQ(db().readBlob(u"MAQUINAS_EQUIPAMENTOS_IMAGENS"_s, u"PictureBytes"_s, u"ID_MAQUINA_EQUIPAMENTO_IMAGEM"_s,
                  row->int64(u"ID_MAQUINA_EQUIPAMENTO_IMAGEM"_s)),
        bytes);
    EXPECT_EQ(testing_support::column(list, 2), QStringList { u"lado"_s });

    // A save closes the picture shown before it.
    testing_support::clickRow(list, 0);
    ASSERT_TRUE(pictureShown());
    click(u"cmd_AdicionarImagem"_s);
    type(u"txt_CaminhoPadroVisual"_s, u"b.jpg"_s);
    click(u"cmd_SalvarPadraoVisual"_s);
    EXPECT_FALSE(pictureShown());
    EXPECT_EQ(pictures(), 2);
}

// Pictures, like the history and the parts used, are kept for good: the tabs offer no removal.
TEST_F(Form_MaquinasPicturesTest, NoPictureHistoryOrPartIsOfferedForRemoval)
{
    const qint64 torno = machine(u"TORNO"_s);
    open();
    openMachine(u"TORNO"_s);
    selectTab(1);
    const QString path = writePicture(u"frente.png"_s);
    click(u"cmd_AdicionarImagem"_s);
    type(u"txt_CaminhoPadroVisual"_s, path);
    click(u"cmd_SalvarPadraoVisual"_s);
    platform::ListView* list = this->list(u"lstv_PadroesVisuais"_s);
    ASSERT_EQ(list->rowCount(), 1);
    testing_support::clickRow(list, 0);
    ASSERT_TRUE(pictureShown());

    // The pictures tab is the current one, and a control on another tab is not visible in any
    // case. For the history and parts buttons, the test of the reopened record checks them with
    // their own panels open.
    for (const QString& name : { u"cmd_ExcluirImagem"_s, u"cmd_ExcluirHistorico"_s, u"cmd_ExcluirMateriais"_s })
        EXPECT_FALSE(find<QWidget>(w(), name)->isVisible()) << name.toStdString();
    // Not even the frame's own delete routine removes one.
    auto* pictures = w().findChild<production::MachinePicturesFrame*>();
    // The local name hides the fixture's pictures(), which is why the rows are counted by SQL
    // below.
    ASSERT_NE(pictures, nullptr);
    // Should the routine ask for confirmation, it would get a Yes and go on to delete. The empty
    // message list shows that it does not even ask.
    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    pictures->remove();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(list->rowCount(), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS_IMAGENS WHERE EXCLUIDO = ? AND ID_MAQUINA_EQUIPAMENTO = ?"_s,
                  { false, torno }),
        1);
}

TEST_F(Form_MaquinasEquipamentosTest, LongAndHostileTextsAreKeptWholeOrHeldToTheirColumn)
{
    const QString hostile = u"D'Ávila'; DROP TABLE ORDEM_PRODUCAO; --"_s;
    // 9960 letters plus the 39 characters of the hostile text make 9999. The quotes stand at the
    // very end, so a text cut short loses them and is noticed.
    const QString longText = QString(9960, u'x') + hostile;
    open();
    click(u"cmd_NovoRegistro"_s);
    find<QLineEdit>(w(), u"txt_DescricaoEquipaento"_s)->setText(longText);
    click(u"cmd_SalvarEquipamento"_s);
    const QString stored = db().scalar(u"SELECT Descricaco_Maq_Equip FROM MAQUINAS_EQUIPAMENTOS"_s).toString();
    // The description may be cut to what its column holds, but only at the end, and the box must
    // show the same cut text, so that the user sees what was really stored. The reason of a
    // maintenance, checked below, has to keep its full length.
    EXPECT_TRUE(longText.startsWith(stored));
    EXPECT_EQ(stored, find<QLineEdit>(w(), u"txt_DescricaoEquipaento"_s)->text());

    click(u"cmd_AdicionarHistorico"_s);
    typeCombo(u"cbo_TipoManutencao"_s, u"Corretiva"_s);
    type(u"txt_DataParada"_s, u"01/03/2026"_s);
    find<QPlainTextEdit>(w(), u"txt_Motivo"_s)->setPlainText(longText);
    click(u"cmd_Salvar_Manutencao"_s);
    EXPECT_EQ(messages().back(), u"Salvo com Sucesso"_s);
    EXPECT_EQ(db().scalar(u"SELECT Motivo FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO"_s).toString(), longText);
}

// A stored machine of three and four places, opened and confirmed unchanged, is written back
// column by column as it was.
class RoundTrip : public Form_MaquinasEquipamentosTest {};

TEST_F(RoundTrip, AMachineConfirmedUnchangedIsStoredAsItWas)
{
    // Names the columns to compare, including the creation date and user: the row is created by
    // BETO and confirmed by ANA, and the save must not put her name or today's date there.
    const QString columns = u"ID_EMPRESA, Descricaco_Maq_Equip, Vida_Util, Periodicidade_Manutencao, Preventiva_Periodo_Dia, "
                            u"Ativo_Revenda, Status, Ano_Fabricacao, Altura, Largura, Profundidade, Peso, EXCLUIDO, DATA_CADASTRO, "
                            u"USUARIO_CADASTRO"_s;
    // Three and four decimal places catch a save that rounds to two: 2.125 would come back as 2.13
    // and 2.1256 as 2.13 as well.
    const char* const lives[] = { "2.125", "2.1256" };
    for (const char* life : lives) {
        // The machine of the first round is still in the table during the second, so each needs a
        // description of its own for openMachine() to find the right row.
        const QString name = u"PRENSA "_s + QString::fromLatin1(life);
        const qint64 id = machine(name);
        db().update(u"MAQUINAS_EQUIPAMENTOS"_s, u"ID_MAQUINA_EQUIPAMENTO"_s, id,
            { { u"Vida_Util"_s, QVariant::fromValue(*platform::Decimal::fromSql(QString::fromLatin1(life))) },
                { u"Periodicidade_Manutencao"_s, 500 }, { u"Preventiva_Periodo_Dia"_s, 30 }, { u"Ano_Fabricacao"_s, 2019 },
                { u"Altura"_s, QVariant::fromValue(*platform::Decimal::fromSql(u"1250.75")) },
                { u"Largura"_s, QVariant::fromValue(*platform::Decimal::fromSql(u"800.5")) },
                { u"Profundidade"_s, QVariant::fromValue(*platform::Decimal::fromSql(u"0.25")) },
                { u"Peso"_s, QVariant::fromValue(*platform::Decimal::fromSql(u"1.2345")) }, { u"DATA_CADASTRO"_s, QDate(2026, 1, 5) },
                { u"USUARIO_CADASTRO"_s, u"BETO"_s } });
        const QString sql = u"SELECT %1 FROM MAQUINAS_EQUIPAMENTOS WHERE ID_MAQUINA_EQUIPAMENTO = ?"_s.arg(columns);
        const auto before = db().selectOne(sql, { id });
        open();
        openMachine(name);
        // The box must show the full value, "2,125" and "2,1256", because the save writes back
        // what the box holds.
        EXPECT_EQ(find<QLineEdit>(w(), u"txt_VidaUtil"_s)->text(), QString::fromLatin1(life).replace(u'.', u',')) << life;
        EXPECT_EQ(find<QLineEdit>(w(), u"txt_Peso"_s)->text(), u"1,2345"_s);
        click(u"cmd_SalvarEquipamento"_s);
        EXPECT_EQ(messages().back(), u"Salvo com Sucesso"_s);
        const auto after = db().selectOne(sql, { id });
        // Compares column by column as text, so that a failure names the value under test and the
        // position of the column that changed.
        for (int i = 0; i < before->columnCount(); ++i)
            EXPECT_EQ(after->valueAt(i).toString(), before->valueAt(i).toString()) << life << " column " << i;
    }
}

} // namespace
