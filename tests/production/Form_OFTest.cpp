// The orders window driven as a user would, on both engines.
#include "ScreenCheck.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "common/StockPosting.h"
#include "DecimalText.h"
#include "platform/data/Database.h"
#include "platform/reports/ui/ReportPreview.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "production/ui/Form_OF.h"
#include "production/ui/PostingFrame.h"
#include "shell/ui/ReportLauncher.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::find;

namespace {

using testing_support::dec;

// Each test gets a new fixture from gtest, so the rows seeded here are not shared between tests.
// m_session is declared before m_dialogs, which makes it the first built and the last destroyed.
// Windows are locals of the test bodies and are gone before both.
class Form_OFTest : public ::testing::Test {
protected:
    // Seeds one product made of one component, a routing with two steps, one employee and one
    // scrap reason. No order is seeded, since each test needs its own quantities and deadlines.
    Form_OFTest()
    {
        common::Session& session = m_session.session();
        session.DATA_SERVIDOR = QDate(2026, 3, 2);
        session.login.USUARIO_LOGADO = u"demo"_s;
        m_product = db().insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"DESCRI_EXT_ITEM"_s, u"VÁLVULA"_s } });
        m_component = db().insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"DESCRI_EXT_ITEM"_s, u"CORPO"_s } });
        // Two CORPO go into each VÁLVULA. The stock checks rest on this figure: approving 10
        // products takes 10 x 2 = 20 components.
        db().insert(u"ITEM_ESTRUTURA"_s, u"ID_ITEM_ESTRUTURA"_s,
            { { u"ID_ITEM"_s, m_product }, { u"ID_ITEM_PRODUTO"_s, m_component }, { u"Quantidade"_s, QVariant::fromValue(dec("2")) } });
        m_routing = db().insert(u"ITEM_ROTEIROS"_s, u"ID_ITEM_ROTEIRO"_s, { { u"ID_ITEM"_s, m_product }, { u"Roteiro_Nome"_s, u"Usinagem"_s } });
        const qint64 torno = db().insert(u"OPERACOES"_s, u"ID_OPERACOES"_s, { { u"Operacao_Nome"_s, u"Torno"_s } });
        const qint64 teste = db().insert(u"OPERACOES"_s, u"ID_OPERACOES"_s, { { u"Operacao_Nome"_s, u"Teste"_s } });
        // step() reads m_routing, so the routing has to be inserted before this call. Step 20
        // alone carries the last-step flag, and its key is kept to compare with the saved posting.
        step(u"10"_s, torno, false);
        m_lastStep = step(u"20"_s, teste, true);
        // The apostrophe here and in the scrap reason below would end a quoted SQL literal early,
        // so picking, saving and listing these names also shows that they travel intact.
        db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"João D'Ávila"_s }, { u"Tipo_Funcionario"_s, true } });
        db().insert(u"MOTIVO_REFUGO"_s, u"ID_MOTIVO_REFUGO"_s, { { u"Motivo_Refugo"_s, u"D'Ávila"_s } });
    }

    platform::Database& db() { return m_session.db(); }
    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }
    // Adds a step to the seeded routing and returns its key. The step box shows sequence and
    // operation name together, as in "10 / Torno".
    qint64 step(const QString& sequence, qint64 operation, bool last)
    {
        return db().insert(u"ITEM_ROTEIROS_OPERACOES"_s, u"ID_ITEM_ROTEIRO_OPERACAO"_s,
            { { u"ID_ITEM_ROTEIRO"_s, m_routing }, { u"Sequencia"_s, sequence }, { u"ID_OPERACOES"_s, operation },
                { u"Ultima_Etapa"_s, last } });
    }
    // Inserts an order for the seeded product straight into the table, with the same quantity in
    // both quantity columns. With routing left at 0 the editor opens with an empty routing box,
    // and a save then asks for no step. The window does not notice the insert: call this before
    // open(), or click cmd_atualizar afterwards.
    qint64 order(const char* quantity, const QDate& prazo, const QString& idsPcp = u"0"_s, qint64 routing = 0)
    {
        return db().insert(u"ORDEM_PRODUCAO"_s, u"ID_OP"_s,
            { { u"ID_ITEM"_s, m_product }, { u"Quantidade"_s, QVariant::fromValue(dec(quantity)) },
                { u"Quantidade_OP"_s, QVariant::fromValue(dec(quantity)) }, { u"Prazo_Entrega"_s, prazo },
                { u"IDs_PCP_Consulta"_s, idsPcp }, { u"ID_ITEM_ROTEIRO"_s, routing } });
    }

    // The order list is already filled when this returns, so rows a test wants to see at once must
    // exist before the call.
    std::unique_ptr<production::Form_OF> open()
    {
        auto window = std::make_unique<production::Form_OF>();
        window->show();
        return window;
    }
    platform::ListView* orders(QWidget& w) { return find<platform::ListView>(w, u"LstV_OP"_s); }
    platform::ListView* postings(QWidget& w) { return find<platform::ListView>(w, u"LstV_OP_Apontamentos"_s); }
    // Finds the row by the order number shown in column 0 and not by position, because newer
    // orders are listed above older ones.
    void select(QWidget& w, qint64 idOp) { testing_support::clickRow(orders(w), testing_support::rowWith(orders(w), 0, QString::number(idOp))); }
    // Replaces the whole text. Unlike setText(), insert() validates the result, which is closer to
    // what typing does.
    void type(QWidget& w, const QString& name, const QString& text)
    {
        auto* box = find<QLineEdit>(w, name);
        box->clear();
        box->insert(text);
    }
    void click(QWidget& w, const QString& name) { testing_support::click(&w, name); }
    void pick(QWidget& w, const QString& name, const QString& text) { testing_support::pick(find<platform::ComboBox>(w, name), text); }
    // Returns the keys from top to bottom, so comparing the result checks the sort order as well
    // as which orders are shown.
    QList<qint64> listed(QWidget& w)
    {
        QList<qint64> keys;
        for (int row = 0; row < orders(w)->rowCount(); ++row)
            keys << orders(w)->key(row);
        return keys;
    }
    // The texts pile up from the start of the test and are not cleared between steps. Expected
    // lists and indexes therefore count from the first message.
    QStringList messages() { return testing_support::messageTexts(m_dialogs); }

    testing_support::TestSession m_session;
    // Stands in for the message boxes: it records what was shown and supplies the answers. An
    // answer has to be given before the click that raises the question.
    platform::ScopedDialogs m_dialogs;
    qint64 m_product = 0;
    qint64 m_component = 0;
    qint64 m_routing = 0;
    // Key of step 20, the one whose postings can lead to the question about closing the order.
    qint64 m_lastStep = 0;
};

TEST_F(Form_OFTest, TheFiltersTakeEffectOnRefresh)
{
    // The three deadlines sit on the first day of March, the last day of March and the day after,
    // so the date filter is tried exactly at its edges. Keys and deadlines rise together, so the
    // expected lists hold for a descending sort on either.
    const qint64 march = order("1", QDate(2026, 3, 1));
    const qint64 closed = order("1", QDate(2026, 3, 31));
    const qint64 april = order("1", QDate(2026, 4, 1));
    db().execute(u"UPDATE ORDEM_PRODUCAO SET ENCERRADA = ? WHERE ID_OP = ?"_s, { true, closed });
    auto window = open();
    EXPECT_EQ(listed(*window), (QList<qint64> { april, march }));
    // The check box refills the list at once, with no click on cmd_atualizar. The date boxes
    // behave differently, as the next steps show.
    find<QCheckBox>(*window, u"chk_MostrarEncerrados"_s)->click();
    EXPECT_EQ(listed(*window), (QList<qint64> { april, closed, march }));

    type(*window, u"txt_DataInicial"_s, u"01/03/2026"_s);
    type(*window, u"txt_DataFinal"_s, u"31/03/2026"_s);
    // Still three rows: typed dates change nothing until the refresh.
    EXPECT_EQ(listed(*window).size(), 3);
    click(*window, u"cmd_atualizar"_s);
    // Both ends are inclusive. The orders of 1 and 31 March stay and the one of 1 April goes.
    EXPECT_EQ(listed(*window), (QList<qint64> { closed, march }));
    // Text that is not a date drops the end limit and raises no message. Had its leading
    // 01/03/2026 been used, only the March order would remain; instead all three return, as all
    // are on or after the start date.
    type(*window, u"txt_DataFinal"_s, u"01/03/2026' OR '1'='1"_s);
    click(*window, u"cmd_atualizar"_s);
    EXPECT_EQ(listed(*window).size(), 3);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(Form_OFTest, DeletingAnOrderHandsItsLinesBack)
{
    auto window = open();
    // Nothing is selected yet, which gives the first expected message.
    click(*window, u"cmd_EXCLUIR"_s);
    const qint64 line = db().insert(u"PCP"_s, u"ID_PCP"_s, { { u"ID_PEDIDO_VENDA_ITEM"_s, 1 }, { u"ID_ITEM"_s, m_product } });
    // The order carries the keys of its planning lines as a comma-separated text with a leading 0.
    // The line is marked below as used by this order, so the deletion has something to undo.
    const qint64 idOp = order("5", QDate(2026, 4, 1), u"0,%1"_s.arg(line));
    db().execute(u"UPDATE PCP SET OP_Gerada = ?, Numero_OP = ? WHERE ID_PCP = ?"_s, { true, idOp, line });
    const qint64 posting = db().insert(u"ORDEM_PRODUCAO_LANCAMENTO"_s, u"ID_OP_LANCAMENTO"_s,
        { { u"ID_OP"_s, idOp }, { u"ID_ITEM"_s, m_product }, { u"ID_ENTIDADE_COLABORADOR"_s, 1 } });
    // The order was inserted after the window opened, so the list must be refreshed before the row
    // can be found.
    click(*window, u"cmd_atualizar"_s);
    select(*window, idOp);
    // Refused without a question, because the order has a live posting.
    click(*window, u"cmd_EXCLUIR"_s);
    // A posting flagged EXCLUIDO no longer blocks the deletion, so the next click gets as far as
    // the question.
    db().execute(u"UPDATE ORDEM_PRODUCAO_LANCAMENTO SET EXCLUIDO = ? WHERE ID_OP_LANCAMENTO = ?"_s, { true, posting });
    m_dialogs->answerMessage(DialogAnswer::No);
    click(*window, u"cmd_EXCLUIR"_s);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_EXCLUIR"_s);
    const QString question = u"Ordem Número: %1\n\nAtenção!! Deseja realmente Excluir essa OP ?"_s.arg(idOp);
    EXPECT_EQ(messages(), (QStringList { u"Selecione uma OP."_s, u"Ação não permitida.  Já existem lançamentos para essa OP."_s, question,
                              question, u"Os Itens dessa Ordem de Produção voltaram para o PCP!"_s }));
    // Index 2 is the first of the two questions, after the two refusals.
    EXPECT_EQ(m_dialogs->messages()[2].defaultButton, 2);
    EXPECT_EQ(orders(*window)->rowCount(), 0);
    // The planning line is free again: its flag is off and its order number is back to 0. The
    // query counts rows in that state, so 1 means this line was reset.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PCP WHERE OP_Gerada = ? AND Numero_OP = ?"_s, { false, 0 }), 1);
}

TEST_F(Form_OFTest, EachPrintTakesTheSelectedOrder)
{
    ASSERT_TRUE(m_session.installReportDefinitions());
    // The key is set by hand so that the printed number can be compared with a fixed text.
    db().insert(u"ORDEM_PRODUCAO"_s, u"ID_OP"_s, { { u"ID_OP"_s, 42 }, { u"ID_ITEM"_s, m_product }, { u"Prazo_Entrega"_s, QDate(2026, 4, 1) } });
    auto window = open();
    const QString buttons[] = { u"cmd_IMPRIMIR"_s, u"cmd_pirnt_op_borracha"_s, u"Prin_OF_Inspecao"_s, u"Prin_OF_SemRoteiro"_s };
    for (const QString& button : buttons)
        click(*window, button);
    // Without a selection each of the four buttons gives the same refusal.
    EXPECT_EQ(messages(), QStringList(4, u"Selecione uma OP."_s));

    // A QPointer turns null when its object is destroyed, so a preview that goes away early does
    // not leave a dangling pointer in the list.
    QList<QPointer<platform::reports::ReportPreview>> previews;
    // The lambda holds a reference to the local list while the launcher is a shared instance, so
    // the connection must be cut before the list goes out of scope. It is cut right after the last
    // click.
    const QMetaObject::Connection connection = QObject::connect(&shell::ReportLauncher::instance(), &shell::ReportLauncher::previewShown,
        [&previews](platform::reports::ReportPreview* p) { previews << QPointer<platform::reports::ReportPreview>(p); });
    select(*window, 42);
    for (const QString& button : buttons)
        click(*window, button);
    QObject::disconnect(connection);
    // Still the four refusals from before: printing with an order selected adds no message.
    EXPECT_EQ(messages().size(), 4);
    ASSERT_EQ(previews.size(), 4);
    for (const auto& preview : previews) {
        ASSERT_FALSE(preview->content().rows.empty());
        // The first text of the first row is the order number, which ties each report to the
        // selected order and not merely to some data.
        EXPECT_EQ(preview->content().rows.front().texts.value(0), u"42"_s);
        delete preview.data();
    }
}

TEST_F(Form_OFTest, APostingIsCheckedSavedAndOffersToCloseTheOrder)
{
    // The order names its routing, so the editor opens with Usinagem filled in and its two steps
    // loaded.
    const qint64 idOp = order("10", QDate(2026, 4, 1), u"0"_s, m_routing);
    const qint64 principal = common::RETORNA_ID_DEPOSITO_PRINCIPAL(db());
    auto window = open();
    click(*window, u"cmd_AdicionarApontamento"_s);
    select(*window, idOp);
    testing_support::doubleClickRow(orders(*window), 0);
    ASSERT_TRUE(find<QWidget>(*window, u"frame_ApontamentoOP"_s)->isVisible());
    // The list is locked while the editor is open, so the order being posted cannot be changed
    // underneath it.
    EXPECT_FALSE(orders(*window)->isEnabled());
    EXPECT_EQ(find<QLineEdit>(*window, u"txt_OF"_s)->text(), QString::number(idOp));
    EXPECT_EQ(find<QLineEdit>(*window, u"txt_ProdutoApontamento"_s)->text(), u"VÁLVULA"_s);
    EXPECT_EQ(find<platform::ComboBox>(*window, u"cbo_roteiro"_s)->currentText(), u"Usinagem"_s);
    EXPECT_EQ(find<platform::ComboBox>(*window, u"cbo_Etapa"_s)->count(), 2);

    // Each click from here is refused with one message, and the lines between fix just the fault
    // last reported. The order is: no quantity, scrap without a reason, no employee, routing
    // without a step, then a quantity that is not a number.
    click(*window, u"cmd_SalvarApontamento"_s);
    type(*window, u"txt_QtdeRefugo"_s, u"5"_s);
    click(*window, u"cmd_SalvarApontamento"_s);
    pick(*window, u"cbo_MotivoRefugo"_s, u"D'Ávila"_s);
    click(*window, u"cmd_SalvarApontamento"_s);
    pick(*window, u"cbo_Colaborador"_s, u"João D'Ávila"_s);
    click(*window, u"cmd_SalvarApontamento"_s);
    type(*window, u"txt_QtdeAprovada"_s, u"abc"_s);
    pick(*window, u"cbo_Etapa"_s, u"20 / Teste"_s);
    click(*window, u"cmd_SalvarApontamento"_s);
    EXPECT_EQ(messages(),
        (QStringList { u"Selecione uma OP."_s, u"Adicione uma Quantidade, seja ela aprovada ou reprovada."_s, u"Adicione um motivo de refugo."_s,
            u"Adicione um Colaborador Existente."_s, u"Se escolher um roteiro, obrigatóriamente escolha uma Etapa."_s,
            u"O valor informado em Qtde. Aprov não é um número (use só algarismos, com vírgula antes dos decimais)."_s }));
    // Index 4 is the missing-step message. The title is compared letter by letter, with its
    // spelling as shown.
    EXPECT_EQ(m_dialogs->messages()[4].title, u"ERRRO."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORDEM_PRODUCAO_LANCAMENTO"_s), 0);

    // Approved 10 against 10 ordered, on the last step, reaches the programmed quantity and brings
    // up the closing question.
    type(*window, u"txt_QtdeAprovada"_s, u"10"_s);
    m_dialogs->answerMessage(DialogAnswer::Yes); // close the order
    click(*window, u"cmd_SalvarApontamento"_s);
    const QStringList shown = messages();
    // Skips the six refusals already compared above.
    EXPECT_EQ(shown.mid(6), (QStringList { u"Quantidade Liberada é Igual ou Superior a Quantidade Programada\n\nDeseja Encerrar essa OP?"_s,
                                u"Nenhum Registro Encontrado"_s }));
    EXPECT_FALSE(find<QWidget>(*window, u"frame_ApontamentoOP"_s)->isVisible());
    const auto row = db().selectOne(u"SELECT * FROM ORDEM_PRODUCAO_LANCAMENTO"_s);
    ASSERT_TRUE(row);
    // The text picked in the step box was turned back into the key of step 20.
    EXPECT_EQ(row->int64(u"ID_ITEM_ROTEIRO_OPERACAO"_s), m_lastStep);
    EXPECT_EQ(row->decimal(u"Quantidade_Refugo"_s), dec("5"));
    // An empty remarks box is stored as null, not as an empty text.
    EXPECT_TRUE(row->isNull(u"OBS"_s));
    EXPECT_TRUE(db().selectOne(u"SELECT ENCERRADA FROM ORDEM_PRODUCAO WHERE ID_OP = ?"_s, { idOp })->flag(u"ENCERRADA"_s));
    EXPECT_EQ(common::RETORNA_SALDO_ESTOQUE_ITEM(db(), m_product, principal), dec("10"));
    // Only the approved pieces move stock: 10 x 2 = 20 components leave. Counting the 5 scrapped
    // as well would give 30. The balance may go below zero, as the component had no stock to begin
    // with.
    EXPECT_EQ(common::RETORNA_SALDO_ESTOQUE_ITEM(db(), m_component, principal), dec("-20"));

    // Shown again with the closed orders, its posting listed; deleting it reverses the stock.
    find<QCheckBox>(*window, u"chk_MostrarEncerrados"_s)->click();
    // The refill dropped the selection, so the order is clicked again to list its postings.
    select(*window, idOp);
    ASSERT_EQ(postings(*window)->rowCount(), 1);
    EXPECT_EQ(testing_support::column(postings(*window), 6), QStringList { u"D'Ávila"_s });
    EXPECT_EQ(testing_support::column(postings(*window), 9), QStringList { u"20 / Teste"_s });
    testing_support::clickRow(postings(*window), 0);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_Excluir_Apontamento"_s);
    EXPECT_EQ(messages().last(), u"Atenção!! Deseja realmente Excluir esse Lançamento ?"_s);
    EXPECT_EQ(postings(*window)->rowCount(), 0);
    // Both balances return to zero, so the deletion undoes the product entry and the component
    // withdrawal together.
    EXPECT_EQ(common::RETORNA_SALDO_ESTOQUE_ITEM(db(), m_product, principal), dec("0"));
    EXPECT_EQ(common::RETORNA_SALDO_ESTOQUE_ITEM(db(), m_component, principal), dec("0"));
}

// The order list and the posting panel, opened as a user opens them on the smallest screen:
// a picture of each, and every control shown reachable, readable and captioned in words.
TEST_F(Form_OFTest, EveryPanelIsUsableAtTheSmallScreen)
{
    const qint64 idOp = order("10", QDate(2026, 4, 1), u"0"_s, m_routing);
    auto window = open();
    window->setGeometry(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
    // Lets the pending resize and layout events run first; otherwise the check could measure the
    // window before its controls have moved.
    QApplication::processEvents();
    testing_support::checkScreen(window.get(), u"Form_OF-lista"_s);
    // No order is selected at this point, so this click does not open the editor. The double click
    // below does.
    click(*window, u"cmd_AdicionarApontamento"_s);
    select(*window, idOp);
    testing_support::doubleClickRow(orders(*window), 0);
    QApplication::processEvents();
    ASSERT_TRUE(find<QWidget>(*window, u"frame_ApontamentoOP"_s)->isVisible());
    testing_support::checkScreen(window.get(), u"Form_OF-apontamento"_s);
    EXPECT_TRUE(testing_support::showsNoInternalNames(window.get()));
    for (const char* name : { "cbo_Etapa", "txt_QtdeAprovada", "txt_QtdeRefugo", "cbo_Colaborador", "cmd_SalvarApontamento" })
        EXPECT_TRUE(testing_support::usableOnScreen(window.get(), QString::fromLatin1(name)));
}

TEST_F(Form_OFTest, WithoutADepositNothingIsWrittenAndTheFrameKeepsItsBoxes)
{
    // Flags every deposit as deleted, which leaves the save with nowhere to book stock.
    db().execute(u"UPDATE ESTOQUE_DEPOSITOS SET EXCLUIDO = ?"_s, { true });
    // No routing on this order, so the save is not stopped earlier by a missing step.
    const qint64 idOp = order("10", QDate(2026, 4, 1));
    auto window = open();
    select(*window, idOp);
    testing_support::doubleClickRow(orders(*window), 0);
    type(*window, u"txt_QtdeAprovada"_s, u"3"_s);
    pick(*window, u"cbo_Colaborador"_s, u"João D'Ávila"_s);
    find<QPlainTextEdit>(*window, u"txt_Observacoes"_s)->setPlainText(u"turno B"_s);
    click(*window, u"cmd_SalvarApontamento"_s);
    EXPECT_EQ(messages(), QStringList { u"Nenhum Estoque cadastrado."_s });
    EXPECT_EQ(m_dialogs->messages().back().title, u"ATENÇÃO."_s);
    EXPECT_EQ(m_dialogs->messages().back().icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORDEM_PRODUCAO_LANCAMENTO"_s), 0);
    // A refused save leaves the editor open with its contents, so the user can try again without
    // retyping.
    EXPECT_TRUE(find<QWidget>(*window, u"frame_ApontamentoOP"_s)->isVisible());
    EXPECT_EQ(find<QLineEdit>(*window, u"txt_QtdeAprovada"_s)->text(), u"3"_s);
    EXPECT_EQ(find<QPlainTextEdit>(*window, u"txt_Observacoes"_s)->toPlainText(), u"turno B"_s);
    m_dialogs->answerMessage(platform::DialogAnswer::Yes); // leaving the posting that was not stored
    click(*window, u"cmd_FecharFrame"_s);
    EXPECT_TRUE(orders(*window)->isEnabled());
}

} // namespace

namespace {

TEST_F(Form_OFTest, AnotherRoutingDropsTheStepAndASaveSelectsTheOrderAgain)
{
    // A second routing with no steps of its own, which is why the step box is empty once it is
    // picked.
    db().insert(u"ITEM_ROTEIROS"_s, u"ID_ITEM_ROTEIRO"_s, { { u"ID_ITEM"_s, m_product }, { u"Roteiro_Nome"_s, u"Montagem"_s } });
    const qint64 idOp = order("100", QDate(2026, 4, 1));
    // This order is listed above the one being edited. Falling back to the first row after the
    // save would therefore select the wrong order, and the last check would catch it.
    const qint64 newer = order("5", QDate(2026, 4, 2));
    auto window = open();
    select(*window, idOp);
    testing_support::doubleClickRow(orders(*window), testing_support::rowWith(orders(*window), 0, QString::number(idOp)));
    EXPECT_TRUE(find<platform::ComboBox>(*window, u"cbo_roteiro"_s)->currentText().isEmpty());
    pick(*window, u"cbo_roteiro"_s, u"Usinagem"_s);
    pick(*window, u"cbo_Etapa"_s, u"10 / Torno"_s);
    // Changing the routing throws away the chosen step. Going back to Usinagem does not restore
    // it, so the first save below is refused until the step is picked again.
    pick(*window, u"cbo_roteiro"_s, u"Montagem"_s);
    EXPECT_EQ(find<platform::ComboBox>(*window, u"cbo_Etapa"_s)->count(), 0);
    pick(*window, u"cbo_roteiro"_s, u"Usinagem"_s);
    pick(*window, u"cbo_Colaborador"_s, u"João D'Ávila"_s);
    type(*window, u"txt_QtdeAprovada"_s, u"7"_s);
    click(*window, u"cmd_SalvarApontamento"_s);
    EXPECT_EQ(messages(), QStringList { u"Se escolher um roteiro, obrigatóriamente escolha uma Etapa."_s });

    pick(*window, u"cbo_Etapa"_s, u"10 / Torno"_s);
    click(*window, u"cmd_SalvarApontamento"_s);
    EXPECT_EQ(messages().size(), 1); // a step before the last: no closing question
    EXPECT_EQ(window->idOpEditando(), idOp);
    // The save refills the list, and the order just posted is current again with its new posting
    // showing.
    EXPECT_EQ(orders(*window)->currentKey(), idOp);
    EXPECT_EQ(postings(*window)->rowCount(), 1);
    EXPECT_EQ(orders(*window)->rowCount(), 2);
    EXPECT_NE(orders(*window)->currentKey(), newer);
}

TEST_F(Form_OFTest, APostingIsOnlyChosenByADoubleClickAndDeletedAfterTheQuestion)
{
    const qint64 idOp = order("10", QDate(2026, 4, 1));
    // Inserted directly, so no stock was moved for it, and before the window opens, so selecting
    // the order lists it.
    const qint64 posting = db().insert(u"ORDEM_PRODUCAO_LANCAMENTO"_s, u"ID_OP_LANCAMENTO"_s,
        { { u"ID_OP"_s, idOp }, { u"ID_ITEM"_s, m_product }, { u"ID_ENTIDADE_COLABORADOR"_s, 1 },
            { u"Quantidade_Refugo"_s, QVariant::fromValue(dec("1")) } });
    auto window = open();
    select(*window, idOp);
    ASSERT_EQ(postings(*window)->rowCount(), 1);
    click(*window, u"cmd_Excluir_Apontamento"_s); // no posting chosen: nothing is asked
    EXPECT_TRUE(messages().isEmpty());

    // A double click on a posting marks it for deletion but does not open the editor, unlike one
    // on an order. A single click is enough too, as the test that saves and deletes a posting
    // shows.
    testing_support::doubleClickRow(postings(*window), 0);
    EXPECT_FALSE(find<QWidget>(*window, u"frame_ApontamentoOP"_s)->isVisible());
    EXPECT_TRUE(orders(*window)->isEnabled());
    // Answering No keeps both the row and the choice: the next click asks again without another
    // click on the posting.
    m_dialogs->answerMessage(DialogAnswer::No);
    click(*window, u"cmd_Excluir_Apontamento"_s);
    EXPECT_EQ(postings(*window)->rowCount(), 1);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_Excluir_Apontamento"_s);
    EXPECT_EQ(messages(), QStringList(2, u"Atenção!! Deseja realmente Excluir esse Lançamento ?"_s));
    EXPECT_EQ(m_dialogs->messages()[0].title, u"EXCLUINDO"_s);
    EXPECT_EQ(m_dialogs->messages()[0].defaultButton, 2);
    EXPECT_EQ(postings(*window)->rowCount(), 0);
    // Deleting only sets the flag. The row stays in the table and merely leaves the list.
    EXPECT_TRUE(db().selectOne(u"SELECT EXCLUIDO FROM ORDEM_PRODUCAO_LANCAMENTO WHERE ID_OP_LANCAMENTO = ?"_s, { posting })
                    ->flag(u"EXCLUIDO"_s));
    EXPECT_EQ(orders(*window)->currentKey(), idOp);
}

TEST_F(Form_OFTest, RefillingTheOrdersClosesTheEditorUnsavedAndTheMachineStaysPicked)
{
    db().insert(u"MAQUINAS_EQUIPAMENTOS"_s, u"ID_MAQUINA_EQUIPAMENTO"_s, { { u"Descricaco_Maq_Equip"_s, u"Torno CNC"_s } });
    const qint64 idOp = order("10", QDate(2026, 4, 1));
    auto window = open();
    select(*window, idOp);
    // With an order selected the button opens the editor just as a double click on the order does.
    click(*window, u"cmd_AdicionarApontamento"_s);
    ASSERT_TRUE(find<QWidget>(*window, u"frame_ApontamentoOP"_s)->isVisible());
    EXPECT_FALSE(postings(*window)->isVisible()); // the editor stands where the postings were
    pick(*window, u"cbo_Maquina_Equipamento"_s, u"Torno CNC"_s);
    pick(*window, u"cbo_Colaborador"_s, u"João D'Ávila"_s);
    type(*window, u"txt_QtdeRefugo"_s, u"2"_s);

    // Refilling the list closes the editor and discards what was typed without asking. The single
    // message expected at the end of the test confirms that no question came up, whereas closing
    // the filled editor with its own button needs an answer.
    find<QCheckBox>(*window, u"chk_MostrarEncerrados"_s)->click();
    EXPECT_FALSE(find<QWidget>(*window, u"frame_ApontamentoOP"_s)->isVisible());
    EXPECT_TRUE(orders(*window)->isEnabled());
    EXPECT_TRUE(postings(*window)->isVisible());
    EXPECT_EQ(postings(*window)->rowCount(), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORDEM_PRODUCAO_LANCAMENTO"_s), 0);

    // Opened again for the order last clicked: the boxes are empty but for the machine.
    click(*window, u"cmd_AdicionarApontamento"_s);
    EXPECT_EQ(find<QLineEdit>(*window, u"txt_OF"_s)->text(), QString::number(idOp));
    EXPECT_TRUE(find<QLineEdit>(*window, u"txt_QtdeRefugo"_s)->text().isEmpty());
    EXPECT_TRUE(find<platform::ComboBox>(*window, u"cbo_Colaborador"_s)->currentText().isEmpty());
    EXPECT_EQ(find<platform::ComboBox>(*window, u"cbo_Maquina_Equipamento"_s)->currentText(), u"Torno CNC"_s);
    // The key behind the machine box survives along with its text, so a later save would still
    // carry the machine.
    EXPECT_NE(window->findChild<production::PostingFrame*>()->idMaquina(), 0);
    // The scrap quantity typed earlier is gone, so the save stops at the first check.
    click(*window, u"cmd_SalvarApontamento"_s);
    EXPECT_EQ(messages(), QStringList { u"Adicione uma Quantidade, seja ela aprovada ou reprovada."_s });
}

TEST_F(Form_OFTest, AFailingStockMoveShowsTheRoutinesWordsAndKeepsTheEditor)
{
    // The deposits still exist, so the check for having any deposit passes. The failure comes
    // later, when the stock routine looks for one named Principal.
    db().execute(u"UPDATE ESTOQUE_DEPOSITOS SET Nome_Deposito = ?"_s, { u"Filial"_s });
    const qint64 idOp = order("10", QDate(2026, 4, 1));
    auto window = open();
    select(*window, idOp);
    testing_support::doubleClickRow(orders(*window), 0);
    type(*window, u"txt_QtdeAprovada"_s, u"4"_s);
    pick(*window, u"cbo_Colaborador"_s, u"João D'Ávila"_s);
    click(*window, u"cmd_SalvarApontamento"_s);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(u"Não foi possível salvar o apontamento.\n\n"_s)) << messages()[0].toStdString();
    // The window puts its own sentence first and then the routine's text, which names the missing
    // deposit.
    EXPECT_TRUE(messages()[0].contains(u"Depósito \"Principal\" não cadastrado."_s)) << messages()[0].toStdString();
    // The failed stock move leaves no posting behind, so posting and stock stay in step and saving
    // again cannot store it twice.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORDEM_PRODUCAO_LANCAMENTO"_s), 0);
    EXPECT_TRUE(find<QWidget>(*window, u"frame_ApontamentoOP"_s)->isVisible());
    EXPECT_EQ(find<QLineEdit>(*window, u"txt_QtdeAprovada"_s)->text(), u"4"_s);

    // The same boxes go through once the deposit is back.
    db().execute(u"UPDATE ESTOQUE_DEPOSITOS SET Nome_Deposito = ?"_s, { u"Principal"_s });
    click(*window, u"cmd_SalvarApontamento"_s);
    // Still just the earlier failure. The second save adds no message, and 4 of 10 approved does
    // not raise the closing question.
    EXPECT_EQ(messages().size(), 1);
    EXPECT_FALSE(find<QWidget>(*window, u"frame_ApontamentoOP"_s)->isVisible());
    EXPECT_EQ(postings(*window)->rowCount(), 1);
    EXPECT_EQ(testing_support::column(postings(*window), 3), QStringList { u"4"_s });
}

} // namespace
