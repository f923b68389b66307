// The follow-up agenda driven as a user would, on both engines.
#include "FollowUpWindowFixture.h"

#include "common/AuditStamp.h"
#include "common/SearchCallbackProtocol.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "sales/QuotationFollowUps.h"
#include "sales/ui/Form_FollowUp.h"
#include "sales/ui/Form_Orcamento.h"
#include "sales/ui/QuotationWindowHandle.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QComboBox>
#include <QPointer>
#include <QTest>
#include <QTime>

using namespace Qt::StringLiterals;
using testing_support::click;
using testing_support::column;
using testing_support::doubleClickRow;
using testing_support::find;
using testing_support::pick;

namespace {

// Stands in for the quotation window: remembers what it was asked to open.
class QuotationWindowStub : public QWidget, public sales::QuotationWindowHandle {
public:
    // The test keeps the list of opened ids and the stub only refers to it, so the record outlives
    // the window. The list must therefore be declared outside the factory that creates the stub.
    explicit QuotationWindowStub(qint64 holding, std::vector<qint64>& opened)
        : m_holding(holding)
        , m_opened(opened)
    {
    }
    void openQuotation(qint64 idOrcamento) override
    {
        m_holding = idOrcamento;
        m_opened.push_back(idOrcamento);
    }
    qint64 m_holding;
    std::vector<qint64>& m_opened;
};

class Form_FollowUpTest : public testing_support::FollowUpWindowFixture {
protected:
    sales::Form_FollowUp* openAgenda() { return show(new sales::Form_FollowUp(nullptr, &m_registry)); }
    platform::ListView* list(QWidget* window) { return find<platform::ListView>(window, u"ListV_AdicionarFollowUp"_s); }
    platform::ComboBox* combo(QWidget* window, const QString& name) { return find<platform::ComboBox>(window, name); }

    // Stores a note through the sales code as the user "outro" on 1 March at 9:00. The window
    // works as "demo" on 15 March, so a test can tell from the row which of the two wrote a value.
    // An invalid QDate for next means no next contact; the result is the id of the new note.
    qint64 stored(qint64 idOrcamento, const QDate& next, qint64 resp = 0, const QString& text = u"nota"_s)
    {
        sales::FollowUpNote note;
        note.OBS = text;
        note.DATA_PROX_CONTATO = next;
        note.ID_ENTIDADE_RESP_IMEDIATO = resp;
        note.USUARIO_ULT_ALT = u"outro"_s;
        note.DATA_ULT_ALT = QDate(2024, 3, 1);
        const common::AuditStamp stamp { QDate(2024, 3, 1), QTime(9, 0), u"outro"_s };
        return sales::QuotationFollowUps(db(), m_company).SALVAR_ORCAMENTO_FOLLOWUP(stamp, idOrcamento, 0, note, {});
    }

    // The note's text serves as its key, so a test gives its notes different texts. An empty
    // result means that no note with that text was saved.
    std::optional<platform::Row> note(const QString& obs)
    {
        return db().selectOne(u"SELECT * FROM ORCAMENTO_FOLLOWUP WHERE OBS = ?"_s, { obs });
    }

    desk::WindowRegistry m_registry;
};

// NULL dates need a rule of their own in the sort: in a descending order SQLite puts NULL last by
// default and PostgreSQL puts it first. The notes are stored in the opposite of the expected
// order, so a list in plain insertion order fails here too.
TEST_F(Form_FollowUpTest, AgendaListsTheLatestNextContactFirstAndNotesWithoutOneLast)
{
    (void)stored(m_quotation, {}, 0, u"sem retorno"_s);
    (void)stored(m_quotation, QDate(2024, 3, 18), 0, u"dia 18"_s);
    (void)stored(m_quotation, QDate(2024, 3, 20), 0, u"dia 20"_s);
    auto* window = openAgenda();
    EXPECT_EQ(window->windowTitle(), u"Follow Up"_s);
    EXPECT_EQ(column(list(window), 8), (QStringList { u"dia 20"_s, u"dia 18"_s, u"sem retorno"_s }));
    // Column 4 holds the next contact in the same row order as the texts of column 8; a missing
    // date shows as an empty cell.
    EXPECT_EQ(column(list(window), 4), (QStringList { u"20/03/2024"_s, u"18/03/2024"_s, QString() }));
    EXPECT_EQ(column(list(window), 2).first(), u"Cliente A"_s);
    EXPECT_FALSE(visible(window, u"Frame_FollowUp"_s));
}

TEST_F(Form_FollowUpTest, FiltersCombineWithAndAndAnEmptiedFilterGoesAtOnce)
{
    // The three notes cover the combinations the filters must separate: customer A with the boss,
    // customer A without, and customer B with the boss. Their dates of 20, 19 and 18 March fix the
    // order in which they are listed.
    const qint64 otherCustomer = partner(u"Cliente B"_s);
    const qint64 otherQuotation = quotation(m_company, otherCustomer, 0);
    (void)stored(m_quotation, QDate(2024, 3, 20), m_boss, u"A chefe"_s);
    (void)stored(m_quotation, QDate(2024, 3, 19), 0, u"A sem chefe"_s);
    (void)stored(otherQuotation, QDate(2024, 3, 18), m_boss, u"B chefe"_s);
    auto* window = openAgenda();
    ASSERT_EQ(list(window)->rowCount(), 3);

    pick(combo(window, u"cbo_entidade_pesquisa"_s), u"Cliente A"_s);
    EXPECT_EQ(column(list(window), 8), (QStringList { u"A chefe"_s, u"A sem chefe"_s }));
    pick(combo(window, u"cbo_resp_imediato_pesquisa"_s), u"Chefe"_s);
    EXPECT_EQ(column(list(window), 8), QStringList { u"A chefe"_s });
    // Emptying the box is enough to drop the customer filter, with no entry picked. The boss
    // filter stays on, so "A chefe" and "B chefe" remain and "A sem chefe" is still left out.
    combo(window, u"cbo_entidade_pesquisa"_s)->setEditText(QString());
    EXPECT_EQ(column(list(window), 8), (QStringList { u"A chefe"_s, u"B chefe"_s }));
    // The boss filter alone leaves two notes; adding the other customer's quotation cuts them down
    // to "B chefe".
    pick(combo(window, u"cbo_orcamento_pesquisa"_s), QString::number(otherQuotation));
    EXPECT_EQ(column(list(window), 8), QStringList { u"B chefe"_s });
    // Typing part of a name changes nothing until an entry is picked.
    combo(window, u"cbo_entidade_pesquisa"_s)->setEditText(u"Cli"_s);
    EXPECT_EQ(column(list(window), 8), QStringList { u"B chefe"_s });
}

TEST_F(Form_FollowUpTest, NoteForAQuotationTakesItsCustomerAndContactAndTheLoggedUser)
{
    (void)db().update(u"ENTIDADE_CONTATO"_s, u"ID_ENTIDADE_CONTATO"_s, m_contact,
        { { u"Departamento"_s, u"Compras"_s }, { u"Telefone"_s, u"11 5555-0000"_s } });
    auto* window = openAgenda();
    click(window, u"cmd_add_Followup"_s);
    ASSERT_TRUE(visible(window, u"Frame_FollowUp"_s));
    // A new note has no stored quotation to go to, so the button stays hidden while one is being
    // added.
    EXPECT_FALSE(visible(window, u"cmd_goto_orcameto"_s));
    EXPECT_EQ(find<QLineEdit>(window, u"txt_DataFollowUp"_s)->text(), u"15/03/2024"_s);
    // Picking the quotation is the single choice made here; customer, contact, phone and
    // department must follow from it.
    pick(combo(window, u"cbo_orcamento"_s), QString::number(m_quotation));
    EXPECT_EQ(find<QLineEdit>(window, u"cbo_Entidade"_s)->text(), u"Cliente A"_s);
    EXPECT_EQ(combo(window, u"cbo_contato"_s)->currentText(), u"Maria"_s);
    // The box joins three values with " / " and keeps the separators of the empty ones, so one
    // phone number alone still ends in " /  / ".
    EXPECT_EQ(find<QLineEdit>(window, u"txt_telefone"_s)->text(), u"11 5555-0000 /  / "_s);
    EXPECT_EQ(find<QLineEdit>(window, u"txt_DepartamentoContato"_s)->text(), u"Compras"_s);

    typeNote(window, u"retornar proposta"_s);
    type(window, u"txt_data_prox_contato"_s, u"22/03/2024"_s);
    combo(window, u"cbo_status_followup"_s)->setEditText(u"Aguardando"_s);
    click(window, u"cmd_SalvarFollowUp"_s);

    // Customer, contact, company and user were not typed: the first two come from the quotation,
    // the others from the session. DATA_ULT_ALT is the day in txt_DataFollowUp, which was left at
    // its default of 15/03/2024.
    const auto row = note(u"retornar proposta"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int64(u"ID_ORCAMENTO"_s), m_quotation);
    EXPECT_EQ(row->int64(u"ID_ENTIDADE"_s), m_customer);
    EXPECT_EQ(row->int64(u"ID_ENTIDADE_CONTATO"_s), m_contact);
    EXPECT_EQ(row->int64(u"ID_EMPRESA"_s), m_company);
    EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), u"demo"_s);
    EXPECT_EQ(row->text(u"STATUS_FOLLOWUP"_s), u"Aguardando"_s);
    EXPECT_EQ(row->date(u"DATA_PROX_CONTATO"_s), QDate(2024, 3, 22));
    EXPECT_EQ(row->date(u"DATA_ULT_ALT"_s), QDate(2024, 3, 15));
    EXPECT_FALSE(visible(window, u"Frame_FollowUp"_s));
    EXPECT_EQ(column(list(window), 8), QStringList { u"retornar proposta"_s });
    // A successful save closes the frame and refreshes the list without telling the user anything.
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(Form_FollowUpTest, NoteForACustomerPickedInTheSearchKeepsItsQuotationNull)
{
    auto* window = openAgenda();
    click(window, u"cmd_add_Followup"_s);
    // The test plays the part of the search window. The protocol object is shared by partner
    // searches, so the opener tag has to name this window before the id is delivered; the result
    // of deliver() tells whether a receiver took it.
    auto& search = common::searchProtocol(common::SearchKind::Partner);
    search.setOpenerTag(u"Form_FollowUp"_s);
    ASSERT_EQ(search.deliver(m_customer), common::SearchCallbackProtocol::Delivery::Delivered);
    EXPECT_EQ(find<QLineEdit>(window, u"cbo_Entidade"_s)->text(), u"Cliente A"_s);
    EXPECT_EQ(combo(window, u"cbo_contato"_s)->currentText(), QString());
    typeNote(window, u"sem orçamento"_s);
    click(window, u"cmd_SalvarFollowUp"_s);
    const auto row = note(u"sem orçamento"_s);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isNull(u"ID_ORCAMENTO"_s));
    EXPECT_EQ(row->int64(u"ID_ENTIDADE"_s), m_customer);
    // With no quotation and no contact chosen, both columns must hold NULL and not 0.
    EXPECT_TRUE(row->isNull(u"ID_ENTIDADE_CONTATO"_s));
}

TEST_F(Form_FollowUpTest, ContactDatesThatAreNoDatesAreRefused)
{
    auto* window = openAgenda();
    click(window, u"cmd_add_Followup"_s);
    pick(combo(window, u"cbo_orcamento"_s), QString::number(m_quotation));
    typeNote(window, u"datas"_s);
    // 31/02/2024 has the right shape but is no calendar day, so a check of the pattern alone would
    // let it through.
    type(window, u"txt_DataFollowUp"_s, u"31/02/2024"_s);
    click(window, u"cmd_SalvarFollowUp"_s);
    EXPECT_EQ(messages(), QStringList { u"Adicione uma data do tipo DD/MM/AAAA no campo Dt.Último Contato."_s });
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_FOLLOWUP"_s), 0);
    // The first date is made valid so that the save gets as far as the second one. Messages add up
    // over the test, which is why the new one is read with last().
    type(window, u"txt_DataFollowUp"_s, u"14/03/2024"_s);
    type(window, u"txt_data_prox_contato"_s, u"31/02/2024"_s);
    click(window, u"cmd_SalvarFollowUp"_s);
    EXPECT_EQ(messages().last(), u"A data informada em Dt.Próximo Contato não é válida (use dd/mm/aaaa)."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_FOLLOWUP"_s), 0);
    // An empty next contact is allowed and stored as NULL; the typed 14/03/2024, not the session's
    // day, ends up in DATA_ULT_ALT.
    type(window, u"txt_data_prox_contato"_s, QString());
    click(window, u"cmd_SalvarFollowUp"_s);
    const auto row = note(u"datas"_s);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isNull(u"DATA_PROX_CONTATO"_s));
    EXPECT_EQ(row->date(u"DATA_ULT_ALT"_s), QDate(2024, 3, 14));
}

// The real quotation window: holding one quotation, it opens the note's own, and its
// follow-up page lists that quotation's notes.
TEST_F(Form_FollowUpTest, GoingToTheQuotationOpensItInTheRealQuotationWindow)
{
    // Neither of these is the fixture's own quotation. The window first holds one without notes,
    // so showing the other one's note later proves that it really changed over.
    const qint64 held = quotation(m_company, m_customer, 0);
    const qint64 noteQuotation = quotation(m_company, m_customer, m_contact);
    stored(noteQuotation, QDate(2024, 3, 20), m_boss, u"da outra"_s);
    QPointer<sales::Form_Orcamento> quotations;
    m_registry.registerWindow(u"Form_Orcamento"_s, [&] { return quotations = new sales::Form_Orcamento; });
    // Opened before the agenda, so the button meets a quotation window that is already there and
    // busy with another quotation.
    m_registry.open(u"Form_Orcamento"_s, &m_area);
    ASSERT_NE(quotations, nullptr);
    quotations->openQuotation(held);
    ASSERT_EQ(quotations->idOrcamentoAtual(), held);

    auto* window = openAgenda();
    doubleClickRow(list(window), 0);
    click(window, u"cmd_goto_orcameto"_s);
    EXPECT_EQ(quotations->idOrcamentoAtual(), noteQuotation);
    // The quotation window names its list as the agenda does, so the search has to start from that
    // window. One row is the note of noteQuotation; the quotation held before has none.
    auto* notes = quotations->findChild<platform::ListView*>(u"ListV_AdicionarFollowUp"_s);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->rowCount(), 1);
}

TEST_F(Form_FollowUpTest, OpenedNoteKeepsItsQuotationAndGoesToItInTheQuotationWindow)
{
    const qint64 held = quotation(m_company, m_customer, 0);
    const qint64 noteQuotation = quotation(m_company, m_customer, m_contact);
    const qint64 id = stored(noteQuotation, QDate(2024, 3, 20), m_boss, u"da outra"_s);
    std::vector<qint64> opened;
    // Stays null until the registry runs the factory, so the later check shows that a quotation
    // window was really asked for.
    QuotationWindowStub* stub = nullptr;
    m_registry.registerWindow(u"Form_Orcamento"_s, [&] { return stub = new QuotationWindowStub(held, opened); });

    auto* window = openAgenda();
    doubleClickRow(list(window), 0);
    EXPECT_EQ(window->editedFollowUp(), id);
    ASSERT_TRUE(visible(window, u"Frame_FollowUp"_s));
    EXPECT_TRUE(visible(window, u"cmd_goto_orcameto"_s));
    // An opened note stays with its quotation, so that choice is locked. The list is locked as
    // well until the note is saved, which keeps another row from being opened over it.
    EXPECT_FALSE(combo(window, u"cbo_orcamento"_s)->isEnabled());
    EXPECT_FALSE(list(window)->isEnabled());
    EXPECT_EQ(combo(window, u"cbo_orcamento"_s)->currentText(), QString::number(noteQuotation));
    EXPECT_EQ(combo(window, u"cbo_contato"_s)->currentText(), u"Maria"_s);
    EXPECT_EQ(combo(window, u"cbo_resp_imediato"_s)->currentText(), u"Chefe"_s);
    EXPECT_EQ(find<QLineEdit>(window, u"txt_UsuarioAcesso"_s)->text(), u"outro / 01/03/2024 / 09:00:00"_s);
    EXPECT_EQ(find<QLineEdit>(window, u"txt_data_prox_contato"_s)->text(), u"20/03/2024"_s);

    click(window, u"cmd_goto_orcameto"_s);
    ASSERT_NE(stub, nullptr);
    // Exactly one request, for the note's own quotation and not for the one the stub was holding.
    EXPECT_EQ(opened, std::vector<qint64> { noteQuotation });
    EXPECT_EQ(stub->m_holding, noteQuotation);

    // The note is still open after the trip to the quotation window, and saving it must update its
    // row: same id, and still one row in the table.
    typeNote(window, u"da outra, revista"_s);
    click(window, u"cmd_SalvarFollowUp"_s);
    const auto row = note(u"da outra, revista"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int64(u"ID_ORCAMENTO_FOLLOWUP"_s), id);
    EXPECT_EQ(row->int64(u"ID_ORCAMENTO"_s), noteQuotation);
    EXPECT_EQ(row->int64(u"ID_ENTIDADE_RESP_IMEDIATO"_s), m_boss);
    // The two user columns part here: the last change now belongs to "demo", while the creator
    // stays "outro".
    EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), u"demo"_s);
    EXPECT_EQ(row->text(u"USUARIO_CADASTRO"_s), u"outro"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_FOLLOWUP"_s), 1);
    EXPECT_TRUE(list(window)->isEnabled());
    EXPECT_FALSE(visible(window, u"cmd_goto_orcameto"_s));
}

TEST_F(Form_FollowUpTest, NotesOfAnotherCompanyAreNotListed)
{
    const qint64 other = company(u"Outra Ltda"_s);
    // Both companies quote the same customer, so the company is what separates the two notes; a
    // filter by customer would let this one through.
    const qint64 foreign = quotation(other, m_customer, 0);
    sales::FollowUpNote n;
    n.OBS = u"deles"_s;
    (void)sales::QuotationFollowUps(db(), other).SALVAR_ORCAMENTO_FOLLOWUP({ QDate(2024, 3, 1), QTime(9, 0), u"x"_s }, foreign, 0, n, {});
    (void)stored(m_quotation, {}, 0, u"nosso"_s);
    auto* window = openAgenda();
    EXPECT_EQ(column(list(window), 8), QStringList { u"nosso"_s });
    // The quotation choices are limited to the company too; findText() gives -1 for an entry that
    // is not there.
    EXPECT_EQ(combo(window, u"cbo_orcamento"_s)->findText(QString::number(foreign)), -1);
}

} // namespace

namespace {

TEST_F(Form_FollowUpTest, NoteFrameFitsAtTheSmallestScreen)
{
    auto* window = openAgenda();
    click(window, u"cmd_add_Followup"_s);
    // The frame was laid out by the click, so the new sizes are read after the layout events have
    // run.
    QApplication::processEvents();
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_LE(frame->height(), m_area.viewport()->height());
    EXPECT_LE(frame->width(), m_area.viewport()->width());
    int seen = 0;
    for (QWidget* control : find<QWidget>(window, u"Frame_FollowUp"_s)->findChildren<QWidget*>()) {
        // Measures visible, named input controls; labels, buttons and unnamed inner widgets are
        // passed over.
        if (!control->isVisible() || control->objectName().isEmpty()
            || !(qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) || qobject_cast<QPlainTextEdit*>(control)))
            continue;
        ++seen;
        // A box lower than one line of its own font would cut the text.
        EXPECT_GE(control->height(), control->fontMetrics().height()) << control->objectName().toStdString();
        // mapTo() turns the control's corner into window coordinates, so controls nested in frames
        // are compared with the window's own rectangle.
        EXPECT_TRUE(window->rect().contains(QRect(control->mapTo(window, QPoint(0, 0)), control->size())))
            << control->objectName().toStdString();
    }
    // Without a minimum count the loop could match nothing and the test would still pass.
    EXPECT_GE(seen, 13);
}

TEST_F(Form_FollowUpTest, CtrlEnterBreaksTheNoteLineEnterMovesOnAndEscCloses)
{
    auto* window = openAgenda();
    click(window, u"cmd_add_Followup"_s);
    auto* note = find<QPlainTextEdit>(window, u"txt_FollowUp"_s);
    note->setFocus();
    QTest::keyClicks(note, u"linha 1"_s);
    // The plain Return key is taken for moving on, so a line break in the note needs Ctrl.
    QTest::keyClick(note, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(note, u"linha 2"_s);
    EXPECT_EQ(note->toPlainText(), u"linha 1\nlinha 2"_s);

    auto* date = find<QLineEdit>(window, u"txt_DataFollowUp"_s);
    date->setFocus();
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_FALSE(date->hasFocus());
    // Return in the date box moves the focus and must not act as the save button.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_FOLLOWUP"_s), 0);

    // The typed note is not dropped without a question; leaving it closes the window.
    QPointer<QWidget> alive(window);
    // The answer has to be queued before Escape, because the question is asked and answered while
    // the key press is being handled.
    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    QTest::keyClick(date, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_FALSE(m_dialogs->messages().empty());
    EXPECT_EQ(m_dialogs->messages().back().text, u"Deseja sair sem salvar?"_s);
    // Closing may delete the window or just hide it; the QPointer turns null in the first case, so
    // both can be checked without touching a deleted object.
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_FOLLOWUP"_s), 0);
}

} // namespace
