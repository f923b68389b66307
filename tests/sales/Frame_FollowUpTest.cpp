// The quotation window's follow-up tab driven as a user would, on both engines.
#include "FollowUpWindowFixture.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "sales/QuotationFollowUps.h"
#include "sales/ui/Frame_FollowUp.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using testing_support::click;
using testing_support::column;
using testing_support::doubleClickRow;
using testing_support::find;

namespace {

// Adds to the window fixture what the tab needs: opening it on a quotation and reading a note back
// from the table. The tests act through the tab's own buttons and boxes, then compare the list,
// the frame and the stored row.
class Frame_FollowUpTest : public testing_support::FollowUpWindowFixture {
protected:
    // An id of 0 stands for a quotation whose header is not saved yet. The quotation is set last,
    // when the tab is already shown and has its full size. The tab must have a parent widget,
    // since it is the parent that is resized.
    sales::Frame_FollowUp* openTab(qint64 idOrcamento)
    {
        auto* tab = show(new sales::Frame_FollowUp);
        // The tab lives on the quotation window, which opens at the main window's area: it has
        // that room, not only the room of its editor closed.
        tab->parentWidget()->resize(m_area.size());
        tab->setQuotation(idOrcamento);
        return tab;
    }

    platform::ListView* list(QWidget* tab) { return find<platform::ListView>(tab, u"ListV_AdicionarFollowUp"_s); }

    // Finds a note by its whole text, so a test must give each note a different one. An empty
    // result means that no row holds exactly this text, which serves to show that a refused save
    // left nothing behind.
    std::optional<platform::Row> note(const QString& obs)
    {
        return db().selectOne(u"SELECT * FROM ORCAMENTO_FOLLOWUP WHERE OBS = ?"_s, { obs });
    }
};

TEST_F(Frame_FollowUpTest, AddingBeforeTheHeaderIsSavedIsRefused)
{
    auto* tab = openTab(0);
    click(tab, u"cmd_AdicionarFollowup"_s);
    EXPECT_EQ(messages(), QStringList { u"Orçamento não Encontrado. Salve primeiramente o Cabeçalho"_s });
    EXPECT_FALSE(visible(tab, u"Frame_FollowUp"_s));
}

TEST_F(Frame_FollowUpTest, NewNoteProposesTheServerDateAndUserAndStoresWhatTheBoxesHold)
{
    auto* tab = openTab(m_quotation);
    // Set up before the first save so that it sees the refused ones too. Three saves follow and
    // one signal is expected, so a refusal must not announce a change.
    QSignalSpy changed(tab, &sales::Frame_FollowUp::followUpsChanged);
    click(tab, u"cmd_AdicionarFollowup"_s);
    ASSERT_TRUE(visible(tab, u"Frame_FollowUp"_s));
    EXPECT_EQ(find<QLineEdit>(tab, u"txt_DataFollowUp"_s)->text(), u"15/03/2024"_s);
    EXPECT_EQ(find<QLineEdit>(tab, u"txt_UsuarioAcesso"_s)->text(), u"demo"_s);
    EXPECT_EQ(find<platform::ComboBox>(tab, u"cbo_Status_followUp"_s)->currentText(), QString());
    // The list is locked while a note is open in the frame, so another row cannot be opened over
    // unsaved text; storing the note unlocks it.
    EXPECT_FALSE(list(tab)->isEnabled());

    click(tab, u"cmd_SalvarFollowUp"_s);
    EXPECT_EQ(messages(), QStringList { u"Adione um Texto para esse FollowUp."_s });
    EXPECT_TRUE(visible(tab, u"Frame_FollowUp"_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_FOLLOWUP"_s), 0);

    // The line break and the apostrophe must both reach the table unchanged, as the row is
    // searched by this exact text further down.
    typeNote(tab, u"Cliente pediu prazo.\nLigar D'Ávila"_s);
    type(tab, u"txt_UsuarioAcesso"_s, u"joana"_s);
    type(tab, u"txt_DataFollowUp"_s, u"14/03/2024"_s);
    type(tab, u"txt_dt_prox_contato"_s, u"31/02/2024"_s);
    testing_support::pick(find<platform::ComboBox>(tab, u"cbo_resposavel_Imediato"_s), u"Chefe"_s);
    // A next contact that is no date is refused, not stored as none.
    click(tab, u"cmd_SalvarFollowUp"_s);
    EXPECT_EQ(messages().last(), u"A data informada em Dt.Próximo Contato não é válida (use dd/mm/aaaa)."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_FOLLOWUP"_s), 0);
    // An empty next contact is allowed and is stored as null, unlike the impossible date refused
    // just before.
    type(tab, u"txt_dt_prox_contato"_s, QString());
    click(tab, u"cmd_SalvarFollowUp"_s);

    const auto stored = note(u"Cliente pediu prazo.\nLigar D'Ávila"_s);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->int64(u"ID_ORCAMENTO"_s), m_quotation);
    EXPECT_EQ(stored->int64(u"ID_ENTIDADE"_s), m_customer);
    EXPECT_EQ(stored->int64(u"ID_ENTIDADE_CONTATO"_s), m_contact);
    EXPECT_EQ(stored->int64(u"ID_ENTIDADE_RESP_IMEDIATO"_s), m_boss);
    EXPECT_EQ(stored->text(u"USUARIO_ULT_ALT"_s), u"joana"_s);
    EXPECT_EQ(stored->date(u"DATA_ULT_ALT"_s), QDate(2024, 3, 14));
    EXPECT_TRUE(stored->isNull(u"DATA_PROX_CONTATO"_s));
    EXPECT_TRUE(stored->isNull(u"STATUS_FOLLOWUP"_s));
    // Still the two refusals from above: a save that succeeds says nothing.
    EXPECT_EQ(messages().size(), 2);
    EXPECT_FALSE(visible(tab, u"Frame_FollowUp"_s));
    EXPECT_TRUE(list(tab)->isEnabled());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(column(list(tab), 1), QStringList { u"14/03/2024"_s });
    EXPECT_EQ(column(list(tab), 2), QStringList { u"joana"_s });
}

TEST_F(Frame_FollowUpTest, ContactDateThatIsNoDateIsRefusedAndNothingIsWritten)
{
    auto* tab = openTab(m_quotation);
    click(tab, u"cmd_AdicionarFollowup"_s);
    typeNote(tab, u"nota"_s);
    // Here it is the contact date that is impossible. The frame has to stay open with the note in
    // it, so that the user corrects the date without typing the text again.
    type(tab, u"txt_DataFollowUp"_s, u"31/02/2024"_s);
    click(tab, u"cmd_SalvarFollowUp"_s);
    EXPECT_EQ(messages(), QStringList { u"Adicione uma data do tipo DD/MM/AAAA no campo Dt.Último Contato."_s });
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_FOLLOWUP"_s), 0);
    EXPECT_TRUE(visible(tab, u"Frame_FollowUp"_s));
    EXPECT_EQ(find<QPlainTextEdit>(tab, u"txt_FollowUp"_s)->toPlainText(), u"nota"_s);
}

TEST_F(Frame_FollowUpTest, OpenedNoteIsSavedIntoItsOwnRowAndAnEmptiedResponsibleStoresZero)
{
    auto* tab = openTab(m_quotation);
    // Both notes get the same next contact and responsible, so that a later write into the wrong
    // row, or into both, shows up as a difference.
    for (const QString& text : { u"primeira"_s, u"segunda"_s }) {
        click(tab, u"cmd_AdicionarFollowup"_s);
        typeNote(tab, text);
        type(tab, u"txt_dt_prox_contato"_s, u"20/03/2024"_s);
        testing_support::pick(find<platform::ComboBox>(tab, u"cbo_resposavel_Imediato"_s), u"Chefe"_s);
        click(tab, u"cmd_SalvarFollowUp"_s);
    }
    ASSERT_EQ(column(list(tab), 3), (QStringList { u"primeira"_s, u"segunda"_s }));

    doubleClickRow(list(tab), 0);
    ASSERT_TRUE(visible(tab, u"Frame_FollowUp"_s));
    EXPECT_EQ(find<QPlainTextEdit>(tab, u"txt_FollowUp"_s)->toPlainText(), u"primeira"_s);
    EXPECT_EQ(find<QLineEdit>(tab, u"txt_dt_prox_contato"_s)->text(), u"20/03/2024"_s);
    EXPECT_EQ(find<platform::ComboBox>(tab, u"cbo_resposavel_Imediato"_s)->currentText(), u"Chefe"_s);
    typeNote(tab, u"primeira, revista"_s);
    // The responsible is emptied as text, with no entry picked. The revised row then stores 0, not
    // null and not the earlier person, while the other note keeps its own.
    find<platform::ComboBox>(tab, u"cbo_resposavel_Imediato"_s)->setEditText(QString());
    testing_support::pick(find<platform::ComboBox>(tab, u"cbo_Status_followUp"_s), u"Aprovado"_s);
    click(tab, u"cmd_SalvarFollowUp"_s);

    EXPECT_EQ(column(list(tab), 3), (QStringList { u"primeira, revista"_s, u"segunda"_s }));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_FOLLOWUP"_s), 2);
    const auto revised = note(u"primeira, revista"_s);
    EXPECT_EQ(revised->int64(u"ID_ENTIDADE_RESP_IMEDIATO"_s), 0);
    EXPECT_EQ(revised->text(u"STATUS_FOLLOWUP"_s), u"Aprovado"_s);
    EXPECT_EQ(note(u"segunda"_s)->int64(u"ID_ENTIDADE_RESP_IMEDIATO"_s), m_boss);
    EXPECT_TRUE(messages().isEmpty());

    // "Adicionar Follow-Up" after an edit adds a row again.
    click(tab, u"cmd_AdicionarFollowup"_s);
    // The frame must have let go of the note edited before. If it still held that key, this save
    // would overwrite the first note and the count would stay at 2 instead of reaching 3.
    typeNote(tab, u"terceira"_s);
    click(tab, u"cmd_SalvarFollowUp"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_FOLLOWUP"_s), 3);
}

// A note open in the frame while another workstation saves it: the save is refused, nothing is
// written, the frame stays open on what is stored, and the next save stores.
TEST_F(Frame_FollowUpTest, ChangedMeanwhileTheSaveIsRefusedAndTheFrameShowsWhatIsStored)
{
    auto* tab = openTab(m_quotation);
    click(tab, u"cmd_AdicionarFollowup"_s);
    typeNote(tab, u"Aguardando amostra, rQe"_s);
    click(tab, u"cmd_SalvarFollowUp"_s);
    const qint64 id = note(u"Aguardando amostra, rQe"_s)->int64(u"ID_ORCAMENTO_FOLLOWUP"_s);

    doubleClickRow(list(tab), 0);
    ASSERT_TRUE(visible(tab, u"Frame_FollowUp"_s));
    {
        // The second session plays the other workstation. It loads the note and saves it at once,
        // so its copy is current and the save goes through, while the tab still holds the copy
        // from its double-click.
        auto other = m_session.openAnother();
        sales::QuotationFollowUps notes(*other, m_company);
        sales::FollowUpNote theirs;
        theirs.OBS = u"Amostra aprovada, Pwk"_s;
        theirs.DATA_ULT_ALT = QDate(2024, 3, 15);
        theirs.USUARIO_ULT_ALT = u"outro"_s;
        (void)notes.SALVAR_ORCAMENTO_FOLLOWUP({ QDate(2024, 3, 15), QTime(10, 0), u"outro"_s }, m_quotation, id, theirs,
                                              notes.CARREGA_ORCAMENTO_FOLLOWUP_EDITANDO(id)->loaded);
    }
    typeNote(tab, u"Cliente desistiu, hZo"_s);
    click(tab, u"cmd_SalvarFollowUp"_s);
    EXPECT_EQ(messages(), QStringList { u"Este FollowUp foi alterado em outra estação."_s });
    EXPECT_TRUE(note(u"Amostra aprovada, Pwk"_s));
    EXPECT_FALSE(note(u"Cliente desistiu, hZo"_s));
    EXPECT_TRUE(visible(tab, u"Frame_FollowUp"_s));
    // The refused text is replaced by the stored one, so the user sees what the other station
    // wrote before deciding to overwrite it.
    EXPECT_EQ(find<QPlainTextEdit>(tab, u"txt_FollowUp"_s)->toPlainText(), u"Amostra aprovada, Pwk"_s);
    EXPECT_EQ(find<QLineEdit>(tab, u"txt_UsuarioAcesso"_s)->text(), u"outro"_s);

    typeNote(tab, u"Cliente desistiu, hZo"_s);
    // The refusal also renewed the tab's copy of the row, so the same text is accepted now. It
    // goes into the same key, and the table still holds one note.
    click(tab, u"cmd_SalvarFollowUp"_s);
    EXPECT_EQ(note(u"Cliente desistiu, hZo"_s)->int64(u"ID_ORCAMENTO_FOLLOWUP"_s), id);
    EXPECT_FALSE(visible(tab, u"Frame_FollowUp"_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_FOLLOWUP"_s), 1);
}

TEST_F(Frame_FollowUpTest, VoltarSavesNothingAndAnotherQuotationShowsItsOwnNotes)
{
    // Belongs to the same company and customer, so only the quotation itself can keep its list
    // apart from the first one.
    const qint64 other = quotation(m_company, m_customer, 0);
    auto* tab = openTab(m_quotation);
    click(tab, u"cmd_AdicionarFollowup"_s);
    typeNote(tab, u"nunca salva"_s);
    click(tab, u"cmd_FecharFollowup"_s);
    EXPECT_FALSE(visible(tab, u"Frame_FollowUp"_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_FOLLOWUP"_s), 0);

    click(tab, u"cmd_AdicionarFollowup"_s);
    typeNote(tab, u"do primeiro"_s);
    click(tab, u"cmd_SalvarFollowUp"_s);
    tab->setQuotation(other);
    EXPECT_EQ(list(tab)->rowCount(), 0);
    tab->setQuotation(m_quotation);
    EXPECT_EQ(column(list(tab), 3), QStringList { u"do primeiro"_s });
}

TEST_F(Frame_FollowUpTest, DoubleClickBelowTheRowsOpensNothing)
{
    auto* tab = openTab(m_quotation);
    click(tab, u"cmd_AdicionarFollowup"_s);
    typeNote(tab, u"unica"_s);
    click(tab, u"cmd_SalvarFollowUp"_s);
    auto* notes = list(tab);
    // Saving may leave a row selected or current. Both are cleared so that the double-click has
    // only its position to go by.
    notes->clearSelection();
    notes->setCurrentIndex(QModelIndex());
    // Five pixels above the lower edge of the viewport, well under the single row at the top.
    const QPoint below(10, notes->viewport()->height() - 5);
    // A real double-click begins with a single one, so both are sent to the same point.
    QTest::mouseClick(notes->viewport(), Qt::LeftButton, {}, below);
    QTest::mouseDClick(notes->viewport(), Qt::LeftButton, {}, below);
    EXPECT_FALSE(visible(tab, u"Frame_FollowUp"_s));
    EXPECT_EQ(tab->currentFollowUp(), 0);
}

TEST_F(Frame_FollowUpTest, LongNoteWithQuotesAndLineBreaksComesBackUnchanged)
{
    QString text;
    // The piece is 39 characters long: 256 passes give 9984, the next one 10023, and the cut
    // brings the text to exactly 10000. It then ends inside a piece and not on a line break.
    while (text.size() < 10000)
        text += u"D'Ávila'; DROP TABLE ORCAMENTO; -- \"x\"\n"_s;
    text.truncate(10000);
    auto* tab = openTab(m_quotation);
    click(tab, u"cmd_AdicionarFollowup"_s);
    typeNote(tab, text);
    click(tab, u"cmd_SalvarFollowUp"_s);
    ASSERT_TRUE(note(text));
    // The list shows it on one line; the note keeps its line breaks.
    EXPECT_EQ(column(list(tab), 3), QStringList { QString(text).replace(u'\n', u' ') });
    doubleClickRow(list(tab), 0);
    ASSERT_TRUE(visible(tab, u"Frame_FollowUp"_s));
    EXPECT_EQ(find<QPlainTextEdit>(tab, u"txt_FollowUp"_s)->toPlainText(), text);
    // The quotation table still exists, so the DROP TABLE in the note was stored as text and not
    // run.
    EXPECT_TRUE(db().tableExists(u"ORCAMENTO"_s));
}

} // namespace
