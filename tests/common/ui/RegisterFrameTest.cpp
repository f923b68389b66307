/*
 * Drives register frames, each a list with an edit panel and a button bar, through simulated mouse
 * and keyboard input, and checks both what they show and what the database holds. Small subclasses
 * set up registers over CCUSTO, ENTIDADE and ENTIDADE_CONTATO. The fixture seeds rows directly in
 * the database, and message boxes are recorded and answered through m_dialogs. The tests follow a
 * frame between Browsing, Adding and Editing. A list shows the rows present when it was last
 * filled, so a row seeded later needs loadList(), and a child register needs setOwner() before
 * that.
 */
#include "TestSession.h"

#include "common/ui/RegisterFrame.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/RowReader.h"
#include "platform/text/Decimal.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A register over CCUSTO, as the cost-centre window is built on the frame.
class CostCentres : public common::RegisterFrame {
public:
    explicit CostCentres(common::RegisterFrameOptions options)
        : common::RegisterFrame(std::move(options))
    {
        // The frame puts its own hidden key column at index 0, so this one becomes column 1. The
        // fixture's rowCentre() and listed() count on that.
        addListColumn(QStringLiteral("Centro de Custo"), 300, QStringLiteral("Descricao"));
        addTextBox(QStringLiteral("Descricao"), QStringLiteral("txt_DescriUnidadeMedida"), QStringLiteral("Descrição"), 100);
    }

    // Lets a test watch the key of a save or throw in the middle of it. Left empty, a save does
    // nothing extra.
    std::function<void(platform::Database&, qint64)> related;

protected:
    // Called as part of the save, after the row has its key and before the write is final: what is
    // thrown here takes the row back too.
    void saveRelated(platform::Database& db, qint64 key, bool) override
    {
        // Calling an empty std::function would throw bad_function_call and make every ordinary
        // save fail.
        if (related)
            related(db, key);
    }
};

// The control names are the ones the tests look up with find(), and the question is compared word
// for word. Tests that need another behaviour take a copy and change just that option.
common::RegisterFrameOptions costCentreOptions()
{
    common::RegisterFrameOptions o;
    o.table = QStringLiteral("CCUSTO");
    o.keyColumn = QStringLiteral("ID_CCusto");
    o.orderBy = QStringLiteral("Descricao");
    o.listName = QStringLiteral("lstv_CentroCusto");
    o.editFrameName = QStringLiteral("Frame_CentrodeCusto");
    o.addButtonName = QStringLiteral("cmd_AddCentroCusto");
    o.deleteButtonName = QStringLiteral("cmd_fechar_excluir");
    o.saveButtonName = QStringLiteral("cmd_SalvarCentrodeCusto");
    o.backButtonName = QStringLiteral("cmd_fechar_registro");
    o.deleteQuestion = QStringLiteral("Deseja realmente Excluir esse Centro de Custo?");
    return o;
}

// A child register over ENTIDADE_CONTATO: the contacts of one partner, as the partner
// window's contact tab is built on the frame.
class Contacts : public common::RegisterFrame {
public:
    Contacts()
        : common::RegisterFrame(contactOptions())
    {
        addListColumn(QStringLiteral("Nome do Contato"), 200, QStringLiteral("Nome"));
        addTextBox(QStringLiteral("Nome"), QStringLiteral("txt_NomeContato"), QStringLiteral("Nome"));
    }

    // Counts the calls of ownerMissing(), so a test can tell a refused ADICIONAR from a click that
    // did not arrive.
    int ownerMissingCount = 0;

protected:
    void ownerMissing() override { ++ownerMissingCount; }

private:
    static common::RegisterFrameOptions contactOptions()
    {
        common::RegisterFrameOptions o;
        o.table = QStringLiteral("ENTIDADE_CONTATO");
        o.keyColumn = QStringLiteral("ID_ENTIDADE_CONTATO");
        // Naming an owner column is what makes this a child register: its list and its writes are
        // limited to the rows of the owner set with setOwner().
        o.ownerColumn = QStringLiteral("ID_ENTIDADE");
        o.listName = QStringLiteral("lstv_Contatos");
        o.editFrameName = QStringLiteral("Frame_Contato");
        o.addButtonName = QStringLiteral("cmd_AdicionarContatos");
        o.deleteButtonName = QStringLiteral("cmd_excluir_contato");
        o.saveButtonName = QStringLiteral("cmd_SalvarContato");
        o.backButtonName = QStringLiteral("cmd_fechar_contato");
        o.deleteQuestion = QStringLiteral("Deseja realmente Excluir esse Contato?");
        return o;
    }
};

// Windows are locals of the tests, so they are gone before the session and the dialog recorder
// below them are torn down.
class RegisterFrameWindow : public ::testing::Test {
protected:
    // Fixes the date and user that saves stamp into the audit columns, so the tests can compare
    // them exactly.
    void SetUp() override
    {
        m_run.session().DATA_SERVIDOR = QDate(2025, 3, 14);
        m_run.session().login.USUARIO_LOGADO = QStringLiteral("ana");
    }

    // Rows seeded before this call are listed when the window appears. The window has to be shown
    // at a real size, because the clicks are aimed at positions inside its list.
    std::unique_ptr<CostCentres> open(common::RegisterFrameOptions options = costCentreOptions())
    {
        auto window = std::make_unique<CostCentres>(std::move(options));
        window->resize(500, 400);
        window->show();
        return window;
    }

    // Inserts without the frame and sets no audit columns. A null DATA_ULT_ALT or USUARIO_ULT_ALT
    // therefore shows later that no save touched the row.
    qint64 addRow(const QString& description)
    {
        return m_run.db().insert(QStringLiteral("CCUSTO"), QStringLiteral("ID_CCusto"), {{QStringLiteral("Descricao"), description}});
    }

    // Reads marked rows as well, which the deletion checks need. The key must exist, since the
    // result is dereferenced unchecked.
    platform::Row row(qint64 key)
    {
        return *m_run.db().selectOne(QStringLiteral("SELECT * FROM CCUSTO WHERE ID_CCusto = ?"), {key});
    }

    template <typename T>
    T* find(QWidget& window, const char* name)
    {
        T* control = window.findChild<T*>(QString::fromUtf8(name));
        // EXPECT and not ASSERT, because ASSERT can only be used in functions returning void. A
        // missing control is reported by name, but the null pointer still goes back to the caller.
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    QPoint rowCentre(platform::ListView* list, qint64 key)
    {
        // Finds the row by its key, so a test does not need to know where the sort order put it.
        // Column 1 gives the position, as the key column 0 is hidden and offers no area to click.
        const int row = list->listModel()->findRow(QString::number(key), platform::FindCriterion::Text);
        EXPECT_GE(row, 0);
        return list->visualRect(list->model()->index(row, 1)).center();
    }

    // The event goes to the viewport, the child widget in which an item view receives its mouse
    // input.
    void click(platform::ListView* list, qint64 key) { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, key)); }

    // Chooses the row with a plain click first, as a user's double click would. The position is
    // worked out again for the second step, in case the first one moved the list.
    void doubleClick(platform::ListView* list, qint64 key)
    {
        click(list, key);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, key));
    }

    // Reads the texts in the order shown, so comparing the result checks content and sorting
    // together.
    QStringList listed(platform::ListView* list)
    {
        QStringList texts;
        for (int r = 0; r < list->rowCount(); ++r)
            texts << list->listModel()->text(r, 1);
        return texts;
    }

    // Can create a contact of whatever partner, already marked as deleted if wanted, which the
    // frame itself would refuse to do.
    qint64 addContact(qint64 partner, const QString& name, bool deleted = false)
    {
        return m_run.db().insert(QStringLiteral("ENTIDADE_CONTATO"), QStringLiteral("ID_ENTIDADE_CONTATO"),
                                 {{QStringLiteral("ID_ENTIDADE"), partner}, {QStringLiteral("Nome"), name}, {QStringLiteral("EXCLUIDO"), deleted}});
    }

    // Unlike RegisterFrameData::row(), this looks at neither owner nor deletion mark, so it shows
    // what is really stored in rows the frame hides.
    platform::Row contact(qint64 key)
    {
        return *m_run.db().selectOne(QStringLiteral("SELECT * FROM ENTIDADE_CONTATO WHERE ID_ENTIDADE_CONTATO = ?"), {key});
    }

    testing_support::TestSession m_run;
    // Message boxes end up here and do not block the test: messages() holds what was asked, and
    // answerMessage() has to be called before the action that asks.
    platform::ScopedDialogs m_dialogs;
};

TEST_F(RegisterFrameWindow, ListsTheLiveRowsInTheWindowsOrderWithTheKeyHidden)
{
    addRow(QStringLiteral("Produção"));
    const qint64 deleted = addRow(QStringLiteral("Antigo"));
    m_run.db().update(QStringLiteral("CCUSTO"), QStringLiteral("ID_CCusto"), deleted, {{QStringLiteral("EXCLUIDO"), true}});
    addRow(QStringLiteral("Administração"));

    auto window = open();
    auto* list = find<platform::ListView>(*window, "lstv_CentroCusto");
    // Seeded as Produção, Antigo, Administração: the marked Antigo is left out and the rest come
    // sorted by the orderBy column, not in the order added.
    EXPECT_EQ(listed(list), (QStringList{"Administração", "Produção"}));
    EXPECT_TRUE(list->isColumnHidden(0));
    EXPECT_FALSE(find<QWidget>(*window, "Frame_CentrodeCusto")->isVisible());
    EXPECT_TRUE(find<QWidget>(*window, "frame_Controles")->isVisible());
    EXPECT_EQ(find<QPushButton>(*window, "cmd_SalvarCentrodeCusto")->toolTip(), QStringLiteral("CONFIRMAR"));
    EXPECT_EQ(find<QPushButton>(*window, "cmd_AddCentroCusto")->toolTip(), QStringLiteral("ADICIONAR"));
}

// The cost-centre register with a key column of width 0 and the messages of a click below the
// rows, as the machine windows' frames are built.
class KeyedCostCentres : public common::RegisterFrame {
public:
    explicit KeyedCostCentres(common::RegisterFrameOptions options)
        : common::RegisterFrame(std::move(options))
    {
        // Width 0 hides the column. It takes index 1, after the frame's own key at 0, which puts
        // the description at index 2; this test therefore works out its click position itself.
        addListColumn(QStringLiteral("ID_CCusto"), 0, QStringLiteral("ID_CCusto"));
        addListColumn(QStringLiteral("Centro de Custo"), 300, QStringLiteral("Descricao"));
    }
};

TEST_F(RegisterFrameWindow, AZeroWidthColumnIsHiddenAndAClickBelowTheRowsSaysNothingIsChosen)
{
    common::RegisterFrameOptions options = costCentreOptions();
    options.emptyListClickMessage = QStringLiteral("Nada Para selecionar.");
    options.noRowChosenClickMessage = QStringLiteral("Nada Para selecionar.");
    KeyedCostCentres window(options);
    window.resize(500, 400);
    window.show();
    auto* list = find<platform::ListView>(window, "lstv_CentroCusto");
    // A point just above the lower edge of the viewport, which lies below the rows as long as the
    // list is nearly empty.
    const auto clickBelowRows = [list] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->viewport()->height() - 5)); };

    clickBelowRows();
    ASSERT_EQ(m_dialogs->messages().size(), 1u) << "an empty list";
    EXPECT_EQ(m_dialogs->messages().back().text, QStringLiteral("Nada Para selecionar."));

    // The row is written behind the window's back, so the list has to be refilled to show it.
    const qint64 key = addRow(QStringLiteral("Produção"));
    window.loadList();
    EXPECT_TRUE(list->isColumnHidden(1)) << "the key column of width 0";
    EXPECT_FALSE(list->isColumnHidden(2));
    clickBelowRows();
    // Both messages have the same text, so the number recorded is what shows that the second case,
    // rows present but none chosen, was reported too.
    EXPECT_EQ(m_dialogs->messages().size(), 2u) << "rows, none chosen";

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 2)).center());
    ASSERT_EQ(list->currentKey(), key);
    const std::size_t before = m_dialogs->messages().size();
    // The click lands on the same empty spot with the other button and must add no message.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(20, list->viewport()->height() - 5));
    EXPECT_EQ(m_dialogs->messages().size(), before) << "only the left button clicks";
}

TEST_F(RegisterFrameWindow, ASaveWritesTheRowThatWasOpenedNeverTheOneClickedAfterwards)
{
    const qint64 a = addRow(QStringLiteral("A"));
    const qint64 b = addRow(QStringLiteral("B"));
    auto window = open();
    auto* list = find<platform::ListView>(*window, "lstv_CentroCusto");
    auto* box = find<QLineEdit>(*window, "txt_DescriUnidadeMedida");

    doubleClick(list, a);
    ASSERT_EQ(window->mode(), common::RegisterFrame::Mode::Editing);
    EXPECT_EQ(box->text(), QStringLiteral("A"));
    EXPECT_FALSE(list->isEnabled()) << "the list is locked while a row is edited";

    click(list, b);
    // The mouse events around this line meet a disabled list, but a selection made by program
    // works even then. So the current row does move to B, and the save must still go by the row
    // that was opened.
    list->setCurrentIndex(list->model()->index(1, 1)); // even a selection made by program
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, b));
    box->setText(QStringLiteral("A alterado"));
    QTest::mouseClick(find<QPushButton>(*window, "cmd_SalvarCentrodeCusto"), Qt::LeftButton);

    EXPECT_EQ(row(a).text(QStringLiteral("Descricao")), QStringLiteral("A alterado"));
    EXPECT_EQ(row(b).text(QStringLiteral("Descricao")), QStringLiteral("B"));
    // The unchanged text alone would not show a write of the same value; the missing change stamp
    // shows that B was not written at all.
    EXPECT_TRUE(row(b).isNull(QStringLiteral("DATA_ULT_ALT")));
    EXPECT_EQ(window->mode(), common::RegisterFrame::Mode::Browsing);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(listed(list), (QStringList{"A alterado", "B"}));
}

// Where a click loads the row, the list stays usable with the frame open and the save writes
// the row the boxes show: the one clicked last.
TEST_F(RegisterFrameWindow, WhereAClickLoadsTheRowTheSaveWritesTheRowTheBoxShows)
{
    const qint64 a = addRow(QStringLiteral("A"));
    const qint64 b = addRow(QStringLiteral("B"));
    common::RegisterFrameOptions options = costCentreOptions();
    // The opposite of the test before: the list stays enabled while editing, and a click replaces
    // what the box shows and which row a save will write.
    options.clickLoadsRow = true;
    auto window = open(options);
    auto* list = find<platform::ListView>(*window, "lstv_CentroCusto");
    auto* box = find<QLineEdit>(*window, "txt_DescriUnidadeMedida");

    click(list, a);
    EXPECT_EQ(box->text(), QStringLiteral("A")) << "loaded with the frame still hidden";
    EXPECT_EQ(window->mode(), common::RegisterFrame::Mode::Browsing);
    doubleClick(list, a);
    ASSERT_EQ(window->mode(), common::RegisterFrame::Mode::Editing);
    EXPECT_TRUE(list->isEnabled());

    // The click during editing switches the edited row from A to B without closing the frame.
    click(list, b);
    EXPECT_EQ(window->editedRowId(), b);
    box->setText(QStringLiteral("B alterado"));
    // The list is sorted, so index 0 is A. The current row and the edited row now differ, and the
    // save must follow the edited one.
    list->setCurrentIndex(list->model()->index(0, 1)); // the keys move on; the box still holds B
    QTest::mouseClick(find<QPushButton>(*window, "cmd_SalvarCentrodeCusto"), Qt::LeftButton);
    EXPECT_EQ(row(a).text(QStringLiteral("Descricao")), QStringLiteral("A"));
    EXPECT_EQ(row(b).text(QStringLiteral("Descricao")), QStringLiteral("B alterado"));

    // A locked frame loads nothing.
    window->setLocked(true);
    // Marks the box so that a load would be noticed: had the click loaded row A, the text would be
    // gone.
    box->setText(QStringLiteral("typed"));
    click(list, a);
    EXPECT_EQ(box->text(), QStringLiteral("typed"));
}

TEST_F(RegisterFrameWindow, SavesStampTheAuditColumnsFromTheSession)
{
    auto window = open();
    auto* box = find<QLineEdit>(*window, "txt_DescriUnidadeMedida");
    QTest::mouseClick(find<QPushButton>(*window, "cmd_AddCentroCusto"), Qt::LeftButton);
    EXPECT_TRUE(find<QWidget>(*window, "Frame_CentrodeCusto")->isVisible());
    EXPECT_FALSE(find<QWidget>(*window, "frame_Controles")->isVisible());
    QTest::keyClicks(box, QStringLiteral("  Vendas "));
    QTest::mouseClick(find<QPushButton>(*window, "cmd_SalvarCentrodeCusto"), Qt::LeftButton);

    // The new row has the highest key, as keys rise with each insert.
    const auto key = m_run.db().scalar(QStringLiteral("SELECT MAX(ID_CCusto) FROM CCUSTO")).toLongLong();
    platform::Row inserted = row(key);
    EXPECT_EQ(inserted.text(QStringLiteral("Descricao")), QStringLiteral("  Vendas ")) << "kept as typed";
    EXPECT_FALSE(inserted.flag(QStringLiteral("EXCLUIDO")));
    EXPECT_EQ(inserted.date(QStringLiteral("DATA_CADASTRO")), QDate(2025, 3, 14));
    EXPECT_EQ(inserted.text(QStringLiteral("USUARIO_CADASTRO")), QStringLiteral("ana"));
    // A first save fills the last-change columns as well as the creation columns, with the same
    // date and user.
    EXPECT_EQ(inserted.date(QStringLiteral("DATA_ULT_ALT")), QDate(2025, 3, 14));
    EXPECT_FALSE(inserted.isNull(QStringLiteral("HORA_ULT_ALT")));
    EXPECT_EQ(inserted.text(QStringLiteral("USUARIO_ULT_ALT")), QStringLiteral("ana"));

    // Another user changes it the next day: the creation stamp stays.
    m_run.session().DATA_SERVIDOR = QDate(2025, 3, 15);
    // The session changes while the window stays open, so the stamp has to be read at the time of
    // the save, not when the window was created.
    m_run.session().login.USUARIO_LOGADO = QStringLiteral("rui");
    doubleClick(window->list(), key);
    box->clear(); // an emptied box writes null
    QTest::mouseClick(find<QPushButton>(*window, "cmd_SalvarCentrodeCusto"), Qt::LeftButton);
    platform::Row changed = row(key);
    EXPECT_TRUE(changed.isNull(QStringLiteral("Descricao")));
    EXPECT_EQ(changed.date(QStringLiteral("DATA_CADASTRO")), QDate(2025, 3, 14));
    EXPECT_EQ(changed.text(QStringLiteral("USUARIO_CADASTRO")), QStringLiteral("ana"));
    EXPECT_EQ(changed.date(QStringLiteral("DATA_ULT_ALT")), QDate(2025, 3, 15));
    EXPECT_EQ(changed.text(QStringLiteral("USUARIO_ULT_ALT")), QStringLiteral("rui"));
}

TEST_F(RegisterFrameWindow, DeletingOnlyMarksTheRowAfterTheQuestion)
{
    const qint64 a = addRow(QStringLiteral("A"));
    addRow(QStringLiteral("B"));
    auto window = open();
    auto* list = window->list();
    auto* remove = find<QPushButton>(*window, "cmd_fechar_excluir");

    // With no row chosen the click ends before the question, which is why no answer is prepared
    // for it.
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_TRUE(m_dialogs->messages().empty()) << "no row chosen: nothing is asked";

    click(list, a);
    // The answer must be ready before the click, since the question is asked and answered while
    // the click is handled.
    m_dialogs->answerMessage(platform::DialogAnswer::No);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_FALSE(row(a).flag(QStringLiteral("EXCLUIDO")));

    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    QTest::mouseClick(remove, Qt::LeftButton);
    // One question for the No and one for the Yes. The earlier click without a row added none.
    ASSERT_EQ(m_dialogs->messages().size(), 2u);
    const platform::MessageRequest& asked = m_dialogs->messages().back();
    EXPECT_EQ(asked.text, QStringLiteral("Deseja realmente Excluir esse Centro de Custo?"));
    EXPECT_EQ(asked.title, QStringLiteral("EXCLUINDO"));
    EXPECT_EQ(asked.buttons, platform::MessageButtons::YesNo);
    // The second button of a Yes/No box is No, so pressing Enter without reading does not delete.
    EXPECT_EQ(asked.defaultButton, 2);
    EXPECT_TRUE(row(a).flag(QStringLiteral("EXCLUIDO")));
    EXPECT_EQ(row(a).text(QStringLiteral("USUARIO_ULT_ALT")), QStringLiteral("ana"));
    EXPECT_EQ(listed(list), QStringList{QStringLiteral("B")});
    // The deleted row was the chosen one. Once the list is refilled no row is chosen, so a second
    // click on EXCLUIR cannot hit it again.
    EXPECT_EQ(window->currentRowId(), 0);
}

TEST_F(RegisterFrameWindow, TheVariationPointsChangeAddClearAndDelete)
{
    const qint64 a = addRow(QStringLiteral("A"));
    common::RegisterFrameOptions options = costCentreOptions();
    // With this off, ADICIONAR leaves the boxes as they are, so a new row can start from the one
    // last loaded. Emptying them is then left to VOLTAR.
    options.clearOnAdd = false;
    options.clearResetsCurrentRow = true;
    options.askDeleteWithoutRow = true;
    options.saveTooltip = QStringLiteral("SALVAR");
    auto window = open(options);
    auto* box = find<QLineEdit>(*window, "txt_DescriUnidadeMedida");
    EXPECT_EQ(find<QPushButton>(*window, "cmd_SalvarCentrodeCusto")->toolTip(), QStringLiteral("SALVAR"));

    // The loaded text stays for a new row, and the loaded row is left as it was.
    doubleClick(window->list(), a);
    QTest::mouseClick(find<QPushButton>(*window, "cmd_AddCentroCusto"), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>(*window, "cmd_fechar_registro"), Qt::LeftButton);
    EXPECT_EQ(window->currentRowId(), 0) << "the clear routine forgets the row";
    doubleClick(window->list(), a);
    QTest::mouseClick(find<QPushButton>(*window, "cmd_fechar_registro"), Qt::LeftButton);
    // Since adding does not clear here, an empty box can only come from the VOLTAR before it.
    window->add();
    EXPECT_TRUE(box->text().isEmpty()) << "VOLTAR emptied the box";
    box->setText(QStringLiteral("Nova"));
    window->back();
    doubleClick(window->list(), a);
    EXPECT_EQ(box->text(), QStringLiteral("A"));
    // Turns the open edit of A into a new row that keeps A's text. The save therefore inserts, and
    // the table holds two rows named A afterwards.
    window->add();
    EXPECT_EQ(box->text(), QStringLiteral("A"));
    ASSERT_TRUE(window->save());
    EXPECT_EQ(m_run.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CCUSTO WHERE Descricao = ?"), {QStringLiteral("A")}).toInt(), 2);

    // No row chosen: asked, and Yes only refreshes.
    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    // The save before refilled the list, so no row is chosen. This option asks all the same, and
    // even with Yes there is no row to mark.
    window->remove();
    EXPECT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_EQ(m_run.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CCUSTO WHERE EXCLUIDO = TRUE")).toInt(), 0);
}

TEST_F(RegisterFrameWindow, AFailedSaveWritesNothingAndKeepsWhatWasTyped)
{
    auto window = open();
    // Runs after the insert: it changes the new row and then throws. Both the insert and this
    // update must be undone, which the row count of 0 shows.
    window->related = [](platform::Database& db, qint64 key) {
        db.execute(QStringLiteral("UPDATE CCUSTO SET Descricao = ? WHERE ID_CCusto = ?"), {QStringLiteral("meio"), key});
        throw platform::DatabaseError::usage(QStringLiteral("falha de teste"));
    };
    window->add();
    auto* box = find<QLineEdit>(*window, "txt_DescriUnidadeMedida");
    box->setText(QStringLiteral("Compras"));
    // The exception does not leave save(): it becomes an error message and a false result, and the
    // frame stays in Adding so that the user can try again.
    EXPECT_FALSE(window->save());

    EXPECT_EQ(m_run.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CCUSTO")).toInt(), 0);
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_EQ(m_dialogs->messages()[0].title, QStringLiteral("ERRO."));
    EXPECT_TRUE(m_dialogs->messages()[0].text.contains(QStringLiteral("não foi salvo")));
    EXPECT_EQ(window->mode(), common::RegisterFrame::Mode::Adding);
    EXPECT_EQ(box->text(), QStringLiteral("Compras"));
}

TEST_F(RegisterFrameWindow, EscapeClosesTheWindowWithoutSaving)
{
    QMdiArea area;
    // Created with new and without a delete, because addSubWindow() hands the window to the MDI
    // area, which destroys it together with its other children.
    auto* window = new CostCentres(costCentreOptions());
    QMdiSubWindow* frame = area.addSubWindow(window);
    area.show();
    frame->show();
    window->add();
    auto* box = find<QLineEdit>(*window, "txt_DescriUnidadeMedida");
    box->setText(QStringLiteral("Perdido"));
    box->setFocus();
    // The key is pressed in the box, not in the window, so this also covers that Esc reaches the
    // frame from the focused control.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(m_run.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CCUSTO")).toInt(), 0);
}

// A child frame is a panel of a larger window: Esc in it neither closes that window nor it.
TEST_F(RegisterFrameWindow, EscapeInAChildFrameClosesNothing)
{
    QMdiArea area;
    auto* contacts = new Contacts;
    QMdiSubWindow* frame = area.addSubWindow(contacts);
    area.show();
    frame->show();
    // Without an owner add() would open nothing, and the box would not be on screen to take the
    // key.
    contacts->setOwner(1);
    contacts->add();
    auto* box = find<QLineEdit>(*contacts, "txt_NomeContato");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(contacts->isVisible());
}

// A box bound without a length of its own takes its column's: CCUSTO.Descricao holds 100.
class BoundedBoxes : public common::RegisterFrame {
public:
    BoundedBoxes()
        : common::RegisterFrame(costCentreOptions())
    {
        addListColumn(QStringLiteral("Centro de Custo"), 300, QStringLiteral("Descricao"));
        lines = new QPlainTextEdit;
        lines->setObjectName(QStringLiteral("txt_Descricao"));
        // The label also names the box in messages, where it appears without its colon.
        addEditControl(QStringLiteral("Descrição longa:"), lines);
        // No length is passed, so the limit of 100 the test meets has to come from the database
        // column.
        addField(common::plainTextField(QStringLiteral("Descricao"), lines));
    }
    QPlainTextEdit* lines;
};

// A register over ENTIDADE with its money column: SQLite keeps it as binary floating point,
// exact to 15 significant digits.
class PartnerLimits : public common::RegisterFrame {
public:
    PartnerLimits()
        : common::RegisterFrame(options())
    {
        addListColumn(QStringLiteral("Razão Social"), 300, QStringLiteral("RazaoSocial"));
        addTextBox(QStringLiteral("RazaoSocial"), QStringLiteral("txt_RazaoSocial"), QStringLiteral("Razão Social"));
        limit = new QLineEdit;
        limit->setObjectName(QStringLiteral("txt_Limite"));
        addEditControl(QStringLiteral("Limite R$:"), limit);
        // The format gives the field its two decimals, and the label set one line earlier is the
        // name the refusals use for the box.
        addField(common::decimalField(QStringLiteral("Credito_Pre_Aprovado"), limit, QStringLiteral("###,##0.00")));
    }
    QLineEdit* limit;

private:
    static common::RegisterFrameOptions options()
    {
        // Sets no button names, so the test calls add(), save() and back() directly where others
        // click.
        common::RegisterFrameOptions o;
        o.table = QStringLiteral("ENTIDADE");
        o.keyColumn = QStringLiteral("ID_ENTIDADE");
        return o;
    }
};

TEST_F(RegisterFrameWindow, ANumberTheColumnWouldChangeIsRefusedNamingTheBoxAndNothingIsWritten)
{
    PartnerLimits window;
    window.resize(1366, 768);
    window.show();
    // Each case breaks another limit. The first has 14 digits before the comma and 2 after, 16 in
    // all where 15 are exact. The second has three decimals for two places. The third has 17
    // digits before the comma where 16 are accepted.
    const struct {
        const char* typed;
        const char* says;
    } refused[] = {
        {"12.345.678.901.234,56", "O valor 12345678901234,56 de Limite R$ tem 16 algarismos significativos"},
        {"1,234", "O valor 1,234 de Limite R$ tem mais casas decimais do que as 2 do campo."},
        {"12.345.678.901.234.567", "de Limite R$ não cabe no campo, que aceita até 16 algarismos antes da vírgula."},
    };
    for (const auto& c : refused) {
        window.add();
        QTest::keyClicks(find<QLineEdit>(window, "txt_RazaoSocial"), QStringLiteral("ACME"));
        // Typed the Brazilian way, with dots between thousands and a comma before the decimals;
        // the messages repeat the value without the dots.
        QTest::keyClicks(window.limit, QString::fromUtf8(c.typed));
        const std::size_t before = m_dialogs->messages().size();
        EXPECT_FALSE(window.save());
        ASSERT_EQ(m_dialogs->messages().size(), before + 1) << c.typed;
        EXPECT_TRUE(m_dialogs->messages().back().text.contains(QString::fromUtf8(c.says))) << m_dialogs->messages().back().text.toStdString();
        EXPECT_EQ(window.mode(), common::RegisterFrame::Mode::Adding) << "the edit stays open";
        EXPECT_EQ(m_run.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ENTIDADE")).toInt(), 0);
        // The refused edit is still open. Going back drops it, so the next case starts with empty
        // boxes.
        window.back();
    }

    window.add();
    QTest::keyClicks(find<QLineEdit>(window, "txt_RazaoSocial"), QStringLiteral("ACME"));
    // The largest length that still fits: 13 digits before the comma and 2 after make 15.
    QTest::keyClicks(window.limit, QStringLiteral("1.234.567.890.123,45"));
    ASSERT_TRUE(window.save());
    const auto row = m_run.db().selectOne(QStringLiteral("SELECT Credito_Pre_Aprovado FROM ENTIDADE"));
    ASSERT_TRUE(row);
    // Unscaled 123456789012345 with scale 2 is 1234567890123.45, so the stored amount is compared
    // without rounding.
    EXPECT_EQ(row->decimal(QStringLiteral("Credito_Pre_Aprovado")), platform::Decimal::fromUnscaled(123456789012345, 2));
}

TEST_F(RegisterFrameWindow, AMultiLineBoxCutsWhatGoesBeyondItsColumnAndSaysSo)
{
    BoundedBoxes window;
    window.resize(1366, 768);
    window.show();
    window.add();
    const QString hundred = QString(QStringLiteral("0123456789")).repeated(10);
    window.lines->setFocus();
    QTest::keyClicks(window.lines, hundred.left(60));
    // The first 60 characters are already in the box; these 40 fill it to 100 and the X is the
    // 101st. The keys arrive one at a time, so only the X is refused and one message appears.
    QTest::keyClicks(window.lines, hundred.mid(60) + QStringLiteral("X"));
    EXPECT_EQ(window.lines->toPlainText(), hundred) << "the 101st character is cut";
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_EQ(m_dialogs->messages()[0].text, QStringLiteral("O texto de Descrição longa tem 101 caracteres; o campo aceita no máximo 100."));

    // Pasted in the middle, only the pasted text is cut; what was there stays.
    QTextCursor cursor = window.lines->textCursor();
    cursor.setPosition(10);
    window.lines->setTextCursor(cursor);
    // The box is full, so there is room for 0 of the 3 characters. A plain cut at 100 would keep
    // ABC and lose the last three characters of the old text; here the old text must win.
    window.lines->insertPlainText(QStringLiteral("ABC"));
    EXPECT_EQ(window.lines->toPlainText(), hundred) << "nothing of the paste fits";
    EXPECT_EQ(m_dialogs->messages().size(), 2u);

    QTest::mouseClick(find<QPushButton>(window, "cmd_SalvarCentrodeCusto"), Qt::LeftButton);
    EXPECT_EQ(m_run.db().scalar(QStringLiteral("SELECT Descricao FROM CCUSTO")).toString(), hundred);
}

} // namespace

namespace {

TEST_F(RegisterFrameWindow, TheCurrentRowFollowsTheKeysAndIsForgottenWhenTheListIsRefilled)
{
    const qint64 a = addRow(QStringLiteral("A"));
    const qint64 b = addRow(QStringLiteral("B"));
    auto window = open();
    auto* list = window->list();

    click(list, a);
    // Moves from A to B without the mouse. The delete that follows must take B, so the current row
    // has to follow the keyboard and not just the last click.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(window->currentRowId(), b);
    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    QTest::mouseClick(find<QPushButton>(*window, "cmd_fechar_excluir"), Qt::LeftButton);
    EXPECT_FALSE(row(a).flag(QStringLiteral("EXCLUIDO"))) << "the row the mouse chose first is not the one deleted";
    EXPECT_TRUE(row(b).flag(QStringLiteral("EXCLUIDO")));

    // Chosen again, then the list is refilled: nothing is chosen any more.
    click(list, a);
    ASSERT_EQ(window->currentRowId(), a);
    // The refill drops the choice, so EXCLUIR asks nothing; the single message counted below is
    // still the one from deleting B.
    window->loadList();
    EXPECT_EQ(window->currentRowId(), 0);
    QTest::mouseClick(find<QPushButton>(*window, "cmd_fechar_excluir"), Qt::LeftButton);
    EXPECT_EQ(m_dialogs->messages().size(), 1u) << "EXCLUIR with no row chosen asks nothing";
    EXPECT_FALSE(row(a).flag(QStringLiteral("EXCLUIDO")));
}

TEST_F(RegisterFrameWindow, AChildListsAndWritesOnlyTheRowsOfItsOwner)
{
    const qint64 ana = addContact(1, QStringLiteral("Ana"));
    addContact(1, QStringLiteral("Antiga"), true);
    // A second partner's contact, which must stay out of the list once owner 1 is set.
    addContact(2, QStringLiteral("Bruno"));
    Contacts window;
    window.resize(500, 400);
    window.show();
    EXPECT_EQ(window.list()->rowCount(), 0) << "no owner: nothing is listed";

    // Without an owner ADICIONAR opens nothing and nothing can be written.
    QTest::mouseClick(find<QPushButton>(window, "cmd_AdicionarContatos"), Qt::LeftButton);
    EXPECT_EQ(window.mode(), common::RegisterFrame::Mode::Browsing);
    // The click did reach the frame: the owner was found missing and the hook was called in place
    // of opening the edit panel.
    EXPECT_EQ(window.ownerMissingCount, 1);

    // Setting the owner does not fill the list by itself; loadList() has to follow.
    window.setOwner(1);
    window.loadList();
    EXPECT_EQ(listed(window.list()), QStringList{QStringLiteral("Ana")});
    QTest::mouseClick(find<QPushButton>(window, "cmd_AdicionarContatos"), Qt::LeftButton);
    QTest::keyClicks(find<QLineEdit>(window, "txt_NomeContato"), QStringLiteral("Carla"));
    ASSERT_TRUE(window.save());
    const auto added = m_run.db().selectOne(QStringLiteral("SELECT * FROM ENTIDADE_CONTATO WHERE Nome = ?"), {QStringLiteral("Carla")});
    ASSERT_TRUE(added);
    // No box shows the owner; the frame adds the column to the insert on its own.
    EXPECT_EQ(added->int64(QStringLiteral("ID_ENTIDADE")), 1);
    EXPECT_EQ(added->text(QStringLiteral("USUARIO_CADASTRO")), QStringLiteral("ana"));
    EXPECT_EQ(listed(window.list()), (QStringList{QStringLiteral("Ana"), QStringLiteral("Carla")}));

    doubleClick(window.list(), ana);
    find<QLineEdit>(window, "txt_NomeContato")->setText(QStringLiteral("Ana Maria"));
    ASSERT_TRUE(window.save());
    EXPECT_EQ(contact(ana).text(QStringLiteral("Nome")), QStringLiteral("Ana Maria"));
    // An update leaves the contact with its partner.
    EXPECT_EQ(contact(ana).int64(QStringLiteral("ID_ENTIDADE")), 1);
}

TEST_F(RegisterFrameWindow, ANewOwnerClosesTheEditFrameUnsavedAndForgetsTheCurrentRow)
{
    const qint64 ana = addContact(1, QStringLiteral("Ana"));
    const qint64 bruno = addContact(2, QStringLiteral("Bruno"));
    Contacts window;
    window.resize(500, 400);
    window.show();
    std::vector<bool> editing;
    // Connected before the first setOwner(), so the recorded pair also shows that setting an owner
    // while no edit is open signals nothing: true comes from the double click, false from the
    // change of owner.
    QObject::connect(&window, &common::RegisterFrame::editingChanged, [&editing](bool open) { editing.push_back(open); });
    window.setOwner(1);
    window.loadList();

    doubleClick(window.list(), ana);
    ASSERT_EQ(window.mode(), common::RegisterFrame::Mode::Editing);
    find<QLineEdit>(window, "txt_NomeContato")->setText(QStringLiteral("Perdido"));
    // The owner changes in the middle of an edit. The typed text is dropped without a question,
    // since saving it under the new owner would mix two partners' data.
    window.setOwner(2);
    EXPECT_EQ(window.mode(), common::RegisterFrame::Mode::Browsing);
    EXPECT_FALSE(window.editFrame()->isVisible());
    EXPECT_TRUE(find<QLineEdit>(window, "txt_NomeContato")->text().isEmpty());
    EXPECT_EQ(window.currentRowId(), 0);
    EXPECT_EQ(window.list()->rowCount(), 0) << "the other owner's rows are no longer shown";
    EXPECT_EQ(editing, (std::vector<bool>{true, false}));
    EXPECT_EQ(contact(ana).text(QStringLiteral("Nome")), QStringLiteral("Ana"));

    QTest::mouseClick(find<QPushButton>(window, "cmd_excluir_contato"), Qt::LeftButton);
    EXPECT_TRUE(m_dialogs->messages().empty()) << "nothing of the owner shown before can be deleted";
    window.loadList();
    EXPECT_EQ(listed(window.list()), QStringList{QStringLiteral("Bruno")});
    // Opening by key goes round the list, so the frame must check the owner itself: Ana belongs to
    // 1 while the frame now stands on 2.
    EXPECT_FALSE(window.edit(ana)) << "another owner's row cannot be opened";
    EXPECT_EQ(window.mode(), common::RegisterFrame::Mode::Browsing);
    EXPECT_TRUE(window.edit(bruno));
}

TEST_F(RegisterFrameWindow, ALockedFrameNeitherEditsNorAddsNorDeletes)
{
    const qint64 a = addRow(QStringLiteral("A"));
    auto window = open();
    // Choosing the row before locking matters: without a current row, remove() would do nothing
    // even in an unlocked frame and the check would show little.
    click(window->list(), a);
    window->setLocked(true);
    EXPECT_FALSE(window->list()->isEnabled());
    EXPECT_FALSE(window->buttonBar()->isEnabled());
    EXPECT_FALSE(window->edit(a));
    // add() and remove() return nothing, so their refusal is read from the unchanged mode and the
    // absence of a question.
    window->add();
    window->remove();
    EXPECT_EQ(window->mode(), common::RegisterFrame::Mode::Browsing);
    EXPECT_TRUE(m_dialogs->messages().empty());
    window->setLocked(false);
    EXPECT_TRUE(window->list()->isEnabled());
    // Unlocking brings back the former behaviour without the window being reopened or refilled.
    EXPECT_TRUE(window->edit(a));
}

// Each write of a child names its owner and a live row: a row of another owner, or one
// deleted meanwhile on another workstation, is never written.
TEST_F(RegisterFrameWindow, AChildsDataNeverTouchesAnotherOwnersOrADeletedRow)
{
    const qint64 others = addContact(2, QStringLiteral("Bruno"));
    const qint64 deleted = addContact(1, QStringLiteral("Antiga"), true);
    common::RegisterFrameData data(m_run.db(), QStringLiteral("ENTIDADE_CONTATO"), QStringLiteral("ID_ENTIDADE_CONTATO"),
                                   common::RegisterOwner{QStringLiteral("ID_ENTIDADE"), 1});
    const common::AuditStamp stamp{QDate(2025, 3, 14), QTime(10, 0), QStringLiteral("ana")};
    // Each update carries the row as a window showed it, so that only the owner and the
    // deletion refuse it.
    const auto shown = [&](qint64 key) { return common::LoadedRecord::of(contact(key), {QStringLiteral("Nome")}); };
    // The writes are kept as functions so that each one throws inside its own check and a failure
    // names the case; run directly, the first would end the test.
    const std::vector<std::pair<const char*, std::function<void()>>> writes{
        {"update of another owner's row", [&] { data.save(others, {{QStringLiteral("Nome"), QStringLiteral("X")}}, stamp, {}, shown(others)); }},
        {"update of a deleted row", [&] { data.save(deleted, {{QStringLiteral("Nome"), QStringLiteral("X")}}, stamp, {}, shown(deleted)); }},
        {"delete of another owner's row", [&] { data.softDelete(others, stamp); }},
        {"delete of a deleted row", [&] { data.softDelete(deleted, stamp); }},
    };
    for (const auto& [what, write] : writes)
        EXPECT_ANY_THROW(write()) << what;
    // Reading and removing answer differently from the writes above: another owner's row is
    // reported as not there, by an empty result or false, with no exception.
    EXPECT_FALSE(data.row(others).has_value());
    EXPECT_FALSE(data.remove(others));
    EXPECT_EQ(contact(others).text(QStringLiteral("Nome")), QStringLiteral("Bruno"));
    EXPECT_FALSE(contact(others).flag(QStringLiteral("EXCLUIDO")));
    EXPECT_TRUE(contact(others).isNull(QStringLiteral("USUARIO_ULT_ALT")));
    EXPECT_EQ(contact(deleted).text(QStringLiteral("Nome")), QStringLiteral("Antiga"));
    EXPECT_TRUE(contact(deleted).isNull(QStringLiteral("USUARIO_ULT_ALT")));

    // Owner 0 stands for no owner yet, and key 0 in the save asks for a new row. The save must
    // throw, or a contact without a partner would be stored.
    common::RegisterFrameData none(m_run.db(), QStringLiteral("ENTIDADE_CONTATO"), QStringLiteral("ID_ENTIDADE_CONTATO"),
                                   common::RegisterOwner{QStringLiteral("ID_ENTIDADE"), 0});
    EXPECT_THROW(none.save(0, {{QStringLiteral("Nome"), QStringLiteral("Sem dono")}}, stamp, {}, {}), platform::DatabaseError);
    // The two seeded rows: nothing was inserted, and remove() took nothing away.
    EXPECT_EQ(m_run.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ENTIDADE_CONTATO")).toInt(), 2);
}

TEST_F(RegisterFrameWindow, TheEditControlsFillRowsOfLabelAndFieldPairs)
{
    auto window = std::make_unique<CostCentres>(costCentreOptions());
    std::vector<QLineEdit*> boxes;
    // The register already has its description box, so these seven make eight. At three a row, the
    // first row holds that box with boxes 0 and 1, the second holds 2 to 4 and the third 5 and 6;
    // box 2 is therefore the first one lower down.
    for (int i = 0; i < 7; ++i) {
        auto* box = new QLineEdit;
        window->addEditControl(QStringLiteral("Campo %1").arg(i), box);
        boxes.push_back(box);
    }
    window->show();
    window->add();
    // Positions are set when the pending layout events are handled; read earlier, they could still
    // be the initial ones.
    QApplication::processEvents();
    // Eight controls: three pairs a row, so three rows, each box beside its label.
    const int firstRowTop = boxes[0]->geometry().top();
    EXPECT_EQ(boxes[1]->geometry().top(), firstRowTop);
    EXPECT_GT(boxes[2]->geometry().top(), firstRowTop);
    for (QLineEdit* box : boxes)
        EXPECT_GE(box->height(), box->sizeHint().height()) << "not crushed";
    EXPECT_GE(window->height(), window->minimumSizeHint().height());
    EXPECT_GE(window->minimumSizeHint().height(), window->editFrame()->sizeHint().height()) << "the minimum holds the edit frame";
}

// The lines of the edited row, a register frame of their own, take a whole row of the edit
// frame under its boxes, as wide as all its pairs.
TEST_F(RegisterFrameWindow, ANestedRegisterFrameTakesAWholeRowOfTheEditFrame)
{
    auto window = std::make_unique<CostCentres>(costCentreOptions());
    auto* second = new QLineEdit;
    // With the description box this makes two pairs, fewer than fit in a row. The nested frame
    // still must not take the free place beside them.
    window->addEditControl(QStringLiteral("Segundo"), second);
    auto* lines = new Contacts;
    // The nested frame gets no label and so has the full width for itself.
    window->addEditControl({}, lines);
    window->resize(900, 600);
    window->show();
    window->add();
    QApplication::processEvents();
    auto* first = find<QLineEdit>(*window, "txt_DescriUnidadeMedida");
    EXPECT_EQ(second->geometry().top(), first->geometry().top()) << "the boxes share their row";
    EXPECT_GE(lines->geometry().top(), first->geometry().bottom()) << "the lines sit under the boxes";
    EXPECT_LE(lines->geometry().left(), first->geometry().left());
    EXPECT_GE(lines->geometry().right(), second->geometry().right()) << "the lines span every pair";
}

} // namespace

namespace {

// A cost-centre register whose rows are written and deleted by rules of its own: a refusal
// tells the user and writes nothing, otherwise the row goes through the frame's own write.
class RuledCostCentres : public CostCentres {
public:
    using CostCentres::CostCentres;

    // An empty text lets the save through; a filled one is both the switch for the refusal and the
    // message shown.
    QString refuseSave;
    QString refuseDelete;
    // Counts attempts, refused ones included, so a test can see that save() did ask this method.
    int writes = 0;

protected:
    // An empty result tells save() that nothing was stored and that the user already knows, so the
    // message has to be given here before returning. Throwing instead would bring the frame's own
    // error message.
    std::optional<qint64> writeRow(qint64 key, platform::ColumnValues values) override
    {
        ++writes;
        if (!refuseSave.isEmpty()) {
            platform::tellError(refuseSave);
            return std::nullopt;
        }
        return CostCentres::writeRow(key, std::move(values));
    }
    // The same agreement for deletion: false means refused and already explained, and the frame
    // leaves its list alone.
    bool removeRow(qint64 key) override
    {
        if (!refuseDelete.isEmpty()) {
            platform::tellError(refuseDelete);
            return false;
        }
        return CostCentres::removeRow(key);
    }
};

} // namespace

TEST_F(RegisterFrameWindow, ASaveThatStaysOpenShowsTheStoredRowAndUpdatesItNextTime)
{
    common::RegisterFrameOptions options = costCentreOptions();
    options.keepEditingAfterSave = true;
    auto window = open(options);
    auto* box = find<QLineEdit>(*window, "txt_DescriUnidadeMedida");
    std::vector<qint64> saved;
    // Notes the key of each save. This is how the test learns the new row's key and later that the
    // second save reused it.
    window->related = [&saved](platform::Database&, qint64 key) { saved.push_back(key); };

    window->add();
    box->setText(QStringLiteral("Usinagem"));
    ASSERT_TRUE(window->save());
    ASSERT_EQ(saved.size(), 1u);
    const qint64 key = saved.front();
    // The save began in Adding and ends in Editing on the stored row. If the mode stayed at
    // Adding, the next save would insert a second row.
    EXPECT_EQ(window->mode(), common::RegisterFrame::Mode::Editing);
    EXPECT_TRUE(window->editFrame()->isVisible());
    EXPECT_EQ(window->editedRowId(), key);
    EXPECT_EQ(window->currentRowId(), key) << "the stored row is the chosen one";
    EXPECT_EQ(box->text(), QStringLiteral("Usinagem"));
    EXPECT_EQ(listed(window->list()), QStringList{QStringLiteral("Usinagem")});

    box->setText(QStringLiteral("Usinagem CNC"));
    ASSERT_TRUE(window->save());
    // The same key twice together with a row count of 1 rules out both a second insert and a
    // skipped save.
    EXPECT_EQ(saved, (std::vector<qint64>{key, key})) << "the second save updates the same row";
    EXPECT_EQ(m_run.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CCUSTO")).toInt(), 1);
    EXPECT_EQ(row(key).text(QStringLiteral("Descricao")), QStringLiteral("Usinagem CNC"));
    window->back();
    EXPECT_EQ(window->mode(), common::RegisterFrame::Mode::Browsing);
}

TEST_F(RegisterFrameWindow, RowsThatAreOnlyAddedAndDeletedAreChosenNotOpenedByADoubleClick)
{
    const qint64 a = addRow(QStringLiteral("A"));
    common::RegisterFrameOptions options = costCentreOptions();
    options.rowsEditable = false;
    auto window = open(options);
    // The double click still counts as a choice, so the row can be deleted afterwards although it
    // does not open.
    doubleClick(window->list(), a);
    EXPECT_EQ(window->mode(), common::RegisterFrame::Mode::Browsing);
    EXPECT_FALSE(window->editFrame()->isVisible());
    EXPECT_EQ(window->currentRowId(), a);

    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    QTest::mouseClick(find<QPushButton>(*window, "cmd_fechar_excluir"), Qt::LeftButton);
    EXPECT_TRUE(row(a).flag(QStringLiteral("EXCLUIDO")));
}

TEST_F(RegisterFrameWindow, AWindowsOwnWriteOrDeleteMayRefuseAndNothingIsWritten)
{
    const qint64 a = addRow(QStringLiteral("A"));
    auto window = std::make_unique<RuledCostCentres>(costCentreOptions());
    window->resize(500, 400);
    window->show();
    auto* box = find<QLineEdit>(*window, "txt_DescriUnidadeMedida");

    window->refuseSave = QStringLiteral("Sem depósito.");
    window->add();
    box->setText(QStringLiteral("Nova"));
    EXPECT_FALSE(window->save());
    EXPECT_EQ(window->writes, 1);
    EXPECT_EQ(window->mode(), common::RegisterFrame::Mode::Adding) << "the frame stays open";
    EXPECT_EQ(box->text(), QStringLiteral("Nova")) << "and keeps what was typed";
    EXPECT_EQ(m_run.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CCUSTO")).toInt(), 1);
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_EQ(m_dialogs->messages().back().text, QStringLiteral("Sem depósito.")) << "only the window's own message";

    // The edit was left open by the refusal, so the same typed text can be saved once the rule
    // allows it, without starting over.
    window->refuseSave.clear();
    ASSERT_TRUE(window->save());
    EXPECT_EQ(m_run.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CCUSTO")).toInt(), 2);

    window->refuseDelete = QStringLiteral("Já lançado.");
    click(window->list(), a);
    // The question comes before the window's own rule: Yes is given first, and only then does the
    // refusal appear as the last message.
    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    window->remove();
    EXPECT_FALSE(row(a).flag(QStringLiteral("EXCLUIDO")));
    EXPECT_EQ(m_dialogs->messages().back().text, QStringLiteral("Já lançado."));
    EXPECT_EQ(listed(window->list()), (QStringList{QStringLiteral("A"), QStringLiteral("Nova")})) << "the list is left as it was";
}

TEST_F(RegisterFrameWindow, RowsKeptForGoodOfferNoRemoval)
{
    const qint64 a = addRow(QStringLiteral("A"));
    common::RegisterFrameOptions options = costCentreOptions();
    // This option hides the delete button alone; the add button in the same bar stays.
    options.offersDelete = false;
    auto window = open(options);
    EXPECT_FALSE(find<QPushButton>(*window, "cmd_fechar_excluir")->isVisible());
    EXPECT_TRUE(find<QPushButton>(*window, "cmd_AddCentroCusto")->isVisible());
    click(window->list(), a);
    // Should a question be asked after all, this Yes would let the deletion go ahead and the
    // checks below would fail. remove() is called directly because a hidden button alone would not
    // stop other callers.
    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    window->remove();
    EXPECT_TRUE(m_dialogs->messages().empty()) << "nothing is asked";
    EXPECT_FALSE(row(a).flag(QStringLiteral("EXCLUIDO")));
}
