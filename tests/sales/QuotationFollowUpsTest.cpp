// Follow-up notes of quotations and their agenda on a throwaway database, on both engines.
#include "FullSchema.h"
#include "TestDatabase.h"

#include "common/AuditStamp.h"
#include "platform/data/DatabaseError.h"
#include "sales/QuotationFollowUps.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include <thread>

using platform::Database;
using platform::DatabaseError;
using sales::FollowUpNote;
using sales::FollowUpTexts;
using namespace Qt::StringLiterals;

namespace {

// Needs no database: followUpNoteFromTexts returns a variant holding either the parsed note or the
// message for the user. Each loop asserts which alternative it got before std::get reads it, since
// std::get throws on the other one.
TEST(FollowUpNoteFromTextsTest, LastContactMustBeADateAndABadNextContactIsDropped)
{
    // Two empty boxes are accepted and give null dates, which is what {} means for a QDate here.
    // The third row shows that spaces around a date are ignored: " 15/03/2024 " gives QDate(2024,
    // 3, 15).
    const struct {
        const char16_t* lastContact;
        const char16_t* nextContact;
        QDate storedLast;
        QDate storedNext;
    } accepted[] = {
        { u"", u"", {}, {} },
        { u"15/03/2024", u"20/03/2024", QDate(2024, 3, 15), QDate(2024, 3, 20) },
        { u" 15/03/2024 ", u" 20/03/2024 ", QDate(2024, 3, 15), QDate(2024, 3, 20) },
    };
    for (const auto& c : accepted) {
        const auto parsed = sales::followUpNoteFromTexts(
            { u"texto"_s, QString::fromUtf16(c.lastContact), u"ana"_s, u"Aprovado"_s, QString::fromUtf16(c.nextContact), 4 });
        // ASSERT rather than EXPECT, so that a refused text ends the test with the text printed
        // instead of an exception from std::get on the next line.
        ASSERT_TRUE(std::holds_alternative<FollowUpNote>(parsed)) << QString::fromUtf16(c.lastContact).toStdString();
        const auto& note = std::get<FollowUpNote>(parsed);
        EXPECT_EQ(note.DATA_ULT_ALT, c.storedLast);
        EXPECT_EQ(note.DATA_PROX_CONTATO, c.storedNext);
        EXPECT_EQ(note.ID_ENTIDADE_RESP_IMEDIATO, 4);
    }
    // Each text fails for a different reason: 31/02/2024 has the right shape but names no real
    // day, 15/3 lacks the year, and abc is no date at all. All three must give the same message.
    for (const char16_t* refused : { u"31/02/2024", u"15/3", u"abc" }) {
        const auto parsed = sales::followUpNoteFromTexts({ u"texto"_s, QString::fromUtf16(refused), {}, {}, {}, 0 });
        ASSERT_TRUE(std::holds_alternative<QString>(parsed)) << QString::fromUtf16(refused).toStdString();
        EXPECT_EQ(std::get<QString>(parsed), u"Adicione uma data do tipo DD/MM/AAAA no campo Dt.Último Contato."_s);
    }
    // A next contact that is no date is refused naming its box, never stored as none.
    for (const char16_t* refused : { u"31/02/2024", u"amanhã", u"20/03/20247" }) {
        // The last contact is valid here, so the refusal can come only from the next contact.
        // 20/03/20247 would pass if the first ten characters were read and the extra digit
        // ignored.
        const auto parsed = sales::followUpNoteFromTexts({ u"texto"_s, u"15/03/2024"_s, {}, {}, QString::fromUtf16(refused), 0 });
        ASSERT_TRUE(std::holds_alternative<QString>(parsed)) << QString::fromUtf16(refused).toStdString();
        EXPECT_EQ(std::get<QString>(parsed), u"A data informada em Dt.Próximo Contato não é válida (use dd/mm/aaaa)."_s);
    }
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own database
// holding two companies and one customer whose contact and quotation belong with m_company. Rows
// and keys do not carry over from one test to another.
class QuotationFollowUpsTest : public ::testing::Test {
protected:
    // The order follows the keys: the quotation row needs the ids of its company, customer and
    // contact, and the contact needs its customer.
    QuotationFollowUpsTest()
    {
        m_company = company(u"Quintara Ltda"_s);
        m_otherCompany = company(u"Outra Ltda"_s);
        m_customer = partner(u"Cliente A"_s);
        m_contact = contact(m_customer, u"Maria"_s, u"11 5555-0000"_s);
        m_quotation = quotation(m_company, m_customer, m_contact);
    }

    Database& db() { return m_database.db(); }
    // An idEmpresa of 0 stands for m_company. Each call builds a new object over the same
    // connection, so what one call sees of an earlier one has passed through the database.
    sales::QuotationFollowUps followUps(qint64 idEmpresa = 0) { return { db(), idEmpresa ? idEmpresa : m_company }; }
    // What a frame of the company loaded of the note, nothing when it cannot load it.
    common::LoadedRecord loaded(qint64 idFollowUp)
    {
        // The read is made as m_company, so another company's note, a deleted note or an unknown
        // id yields an empty LoadedRecord. The refusal test relies on this to build its arguments
        // without failing before the save.
        const auto record = followUps().CARREGA_ORCAMENTO_FOLLOWUP_EDITANDO(idFollowUp);
        return record ? record->loaded : common::LoadedRecord();
    }

    // Customers, employees and the companies' own names all live in ENTIDADE; an employee differs
    // only by the Tipo_Funcionario flag.
    qint64 partner(const QString& name, bool employee = false)
    {
        return db().insert(
            u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, name }, { u"Tipo_Funcionario"_s, employee }, { u"EXCLUIDO"_s, false } });
    }

    // The name is stored on an ENTIDADE row inserted first, so the returned ID_EMPRESA is a
    // different key from that row's ID_ENTIDADE.
    qint64 company(const QString& name) { return db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, partner(name) } }); }

    // The phone is a QVariant rather than a QString so that a test can store a typed NULL in the
    // column.
    qint64 contact(qint64 idEntidade, const QString& name, const QVariant& phone)
    {
        return db().insert(u"ENTIDADE_CONTATO"_s, u"ID_ENTIDADE_CONTATO"_s,
            { { u"ID_ENTIDADE"_s, idEntidade }, { u"Nome"_s, name }, { u"Telefone"_s, phone }, { u"EXCLUIDO"_s, false } });
    }

    qint64 quotation(qint64 idEmpresa, qint64 idEntidade, qint64 idContato, bool deleted = false)
    {
        return db().insert(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s,
            { { u"ID_EMPRESA"_s, idEmpresa }, { u"ID_ENTIDADE"_s, idEntidade }, { u"ID_ENTIDADE_CONTATO"_s, idContato },
                { u"Status"_s, u"Em Aberto"_s }, { u"EXCLUIDO"_s, deleted } });
    }

    // The user is "ana" while m_stamp's is "demo", so a test can tell whether a stored name came
    // from the note or from the stamp. The default last contact equals the stamp's date, so a test
    // about where the date comes from must set another one.
    static FollowUpNote note(const QString& text, const QDate& next = {}, const QDate& last = QDate(2024, 3, 15))
    {
        FollowUpNote n;
        n.OBS = text;
        n.DATA_ULT_ALT = last;
        n.USUARIO_ULT_ALT = u"ana"_s;
        n.DATA_PROX_CONTATO = next;
        return n;
    }

    // Reads the raw row with no filter on company or EXCLUIDO, so assertions see what is stored
    // and not what QuotationFollowUps lets through.
    std::optional<platform::Row> row(qint64 id)
    {
        return db().selectOne(u"SELECT * FROM ORCAMENTO_FOLLOWUP WHERE ID_ORCAMENTO_FOLLOWUP = ?"_s, { id });
    }

    // Counts notes of both companies, deleted ones included, so an unexpected insert shows up
    // whoever it was stored for.
    qint64 count() { return db().scalar(u"SELECT COUNT(*) FROM ORCAMENTO_FOLLOWUP"_s).toLongLong(); }

    // Keeps the order of the rows, so comparing the result with a list of ids checks the sorting
    // as well as the selection.
    static std::vector<qint64> keys(const std::vector<sales::FollowUpAgendaRow>& rows)
    {
        std::vector<qint64> ids;
        for (const auto& r : rows)
            ids.push_back(r.ID_ORCAMENTO_FOLLOWUP);
        return ids;
    }

    // Members are initialised before the constructor body runs, so db() is already usable when the
    // constructor inserts its rows.
    testing_support::TestDatabase m_database { testing_support::fullSchemaTemplate() };
    common::AuditStamp m_stamp { QDate(2024, 3, 15), QTime(14, 5, 30), u"demo"_s };
    qint64 m_company = 0;
    qint64 m_otherCompany = 0;
    qint64 m_customer = 0;
    qint64 m_contact = 0;
    qint64 m_quotation = 0;
};

// A note id of 0 asks for a new row, and an empty LoadedRecord goes with it because nothing was
// opened beforehand.
TEST_F(QuotationFollowUpsTest, NewNoteTakesTheQuotationsPartiesAndKeepsTheContactDateAndPerson)
{
    FollowUpNote n = note(u"Ligar de novo"_s);
    // The typed person and date differ from the stamp (joana and 10 March against demo and 15
    // March). The assertions can then show that the last-contact columns come from the note, while
    // the DATA_CADASTRO, USUARIO_CADASTRO and HORA_ULT_ALT values come from the stamp.
    n.USUARIO_ULT_ALT = u"joana"_s;
    n.DATA_ULT_ALT = QDate(2024, 3, 10);
    const qint64 id = followUps().SALVAR_ORCAMENTO_FOLLOWUP(m_stamp, m_quotation, 0, n, {});
    const auto stored = row(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->int64(u"ID_ORCAMENTO"_s), m_quotation);
    EXPECT_EQ(stored->int64(u"ID_ENTIDADE"_s), m_customer);
    EXPECT_EQ(stored->int64(u"ID_ENTIDADE_CONTATO"_s), m_contact);
    EXPECT_EQ(stored->int64(u"ID_EMPRESA"_s), m_company);
    EXPECT_EQ(stored->int64(u"ID_ENTIDADE_RESP_IMEDIATO"_s), 0);
    EXPECT_EQ(stored->date(u"DATA_ULT_ALT"_s), QDate(2024, 3, 10));
    EXPECT_EQ(stored->text(u"USUARIO_ULT_ALT"_s), u"joana"_s);
    EXPECT_EQ(stored->date(u"DATA_CADASTRO"_s), QDate(2024, 3, 15));
    EXPECT_EQ(stored->text(u"USUARIO_CADASTRO"_s), u"demo"_s);
    EXPECT_EQ(stored->time(u"HORA_ULT_ALT"_s), QTime(14, 5, 30));
    // A status left empty and a null next contact are stored as NULL, not as an empty text or a
    // placeholder date.
    EXPECT_TRUE(stored->isNull(u"STATUS_FOLLOWUP"_s));
    EXPECT_TRUE(stored->isNull(u"DATA_PROX_CONTATO"_s));
    EXPECT_FALSE(stored->flag(u"EXCLUIDO"_s));
}

// Two notes are saved so that the rewrite of the first can be checked against an untouched second
// one.
TEST_F(QuotationFollowUpsTest, SavingAnOpenedNoteRewritesThatRowOnlyWithTheQuotationsCurrentParties)
{
    const qint64 first = followUps().SALVAR_ORCAMENTO_FOLLOWUP(m_stamp, m_quotation, 0, note(u"primeiro"_s), {});
    const qint64 second = followUps().SALVAR_ORCAMENTO_FOLLOWUP(m_stamp, m_quotation, 0, note(u"segundo"_s), {});
    // The quotation changes customer and loses its contact after both notes exist. The new parties
    // on the first note can then come only from reading the quotation again at save time, not from
    // the note's earlier values.
    const qint64 otherCustomer = partner(u"Cliente B"_s);
    (void)db().update(
        u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s, m_quotation, { { u"ID_ENTIDADE"_s, otherCustomer }, { u"ID_ENTIDADE_CONTATO"_s, 0 } });

    FollowUpNote changed = note(u"primeiro, revisto"_s, QDate(2024, 3, 20));
    changed.STATUS_FOLLOWUP = u"Aprovado"_s;
    // This stamp supplies the new time, 9:00, but its user "outro" must not appear:
    // USUARIO_ULT_ALT stays the note's own "ana", and USUARIO_CADASTRO stays "demo" from the first
    // save.
    const common::AuditStamp later { QDate(2024, 3, 18), QTime(9, 0), u"outro"_s };
    // loaded(first) reads the note just before the save, so the save is handed the row as it is
    // stored now. Saving an existing note returns its own id.
    EXPECT_EQ(followUps().SALVAR_ORCAMENTO_FOLLOWUP(later, m_quotation, first, changed, loaded(first)), first);

    const auto stored = row(first);
    EXPECT_EQ(stored->text(u"OBS"_s), u"primeiro, revisto"_s);
    EXPECT_EQ(stored->text(u"STATUS_FOLLOWUP"_s), u"Aprovado"_s);
    EXPECT_EQ(stored->date(u"DATA_PROX_CONTATO"_s), QDate(2024, 3, 20));
    EXPECT_EQ(stored->int64(u"ID_ENTIDADE"_s), otherCustomer);
    EXPECT_EQ(stored->int64(u"ID_ENTIDADE_CONTATO"_s), 0);
    EXPECT_EQ(stored->int64(u"ID_ORCAMENTO"_s), m_quotation);
    EXPECT_EQ(stored->text(u"USUARIO_ULT_ALT"_s), u"ana"_s);
    EXPECT_EQ(stored->text(u"USUARIO_CADASTRO"_s), u"demo"_s);
    EXPECT_EQ(stored->time(u"HORA_ULT_ALT"_s), QTime(9, 0));
    // The second note still has its text and the old customer, which shows that the update touched
    // one row and not all notes of the quotation. The count of 2 shows that it did not insert
    // another.
    EXPECT_EQ(row(second)->text(u"OBS"_s), u"segundo"_s);
    EXPECT_EQ(row(second)->int64(u"ID_ENTIDADE"_s), m_customer);
    EXPECT_EQ(count(), 2);
}

// Checks both ways of saving, from the quotation and from the agenda, against records the company
// may not write to, then checks that the table itself did not change.
TEST_F(QuotationFollowUpsTest, NotesOfAnotherCompanyOrQuotationOrOfADeletedQuotationAreNeverWritten)
{
    const qint64 foreign = quotation(m_otherCompany, m_customer, 0);
    const qint64 deleted = quotation(m_company, m_customer, 0, true);
    const qint64 otherQuotation = quotation(m_company, m_customer, 0);
    // One legitimate note for each company, so the count expected after all the refusals is 2.
    const qint64 mine = followUps().SALVAR_ORCAMENTO_FOLLOWUP(m_stamp, m_quotation, 0, note(u"meu"_s), {});
    const qint64 theirs = followUps(m_otherCompany).SALVAR_ORCAMENTO_FOLLOWUP(m_stamp, foreign, 0, note(u"deles"_s), {});

    // A note of 0 tries to add and the other values try to edit. In the fourth case the quotation
    // and the note both belong to the company, so the only thing wrong is that the note hangs on a
    // different quotation.
    const struct {
        const char* what;
        qint64 quotation;
        qint64 note;
    } refused[] = {
        { "new note on another company's quotation", foreign, 0 },
        { "new note on a deleted quotation", deleted, 0 },
        { "another company's note", foreign, theirs },
        { "a note saved through another quotation", otherQuotation, mine },
        { "a note that does not exist", m_quotation, 9999 },
    };
    for (const auto& c : refused) {
        // For theirs and 9999, loaded() gives an empty record; for mine it gives a real one, so
        // that refusal does not depend on a missing record.
        EXPECT_THROW((void)followUps().SALVAR_ORCAMENTO_FOLLOWUP(m_stamp, c.quotation, c.note, note(u"invasor"_s), loaded(c.note)), DatabaseError)
            << c.what;
    }
    // The agenda is tried twice: editing another company's note, then adding a note (id 0) whose
    // parties name another company's quotation. The braces hold quotation, customer and contact,
    // in that order.
    EXPECT_THROW((void)followUps().SALVAR_FOLLOWUP_AGENDA(m_stamp, theirs, {}, note(u"invasor"_s), {}), DatabaseError);
    EXPECT_THROW((void)followUps().SALVAR_FOLLOWUP_AGENDA(m_stamp, 0, { foreign, m_customer, 0 }, note(u"invasor"_s), {}), DatabaseError);
    // An exception alone does not prove that nothing was written. The count would reveal an
    // inserted row, and the search for the text "invasor" would reveal an overwritten one.
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM ORCAMENTO_FOLLOWUP WHERE OBS = ?"_s, { u"invasor"_s }).toLongLong(), 0);
    EXPECT_FALSE(followUps().CARREGA_ORCAMENTO_FOLLOWUP_EDITANDO(theirs));
    // The same id loads for its own company, so the empty result just before comes from the
    // company check and not from a missing row.
    EXPECT_TRUE(followUps(m_otherCompany).CARREGA_ORCAMENTO_FOLLOWUP_EDITANDO(theirs));
}

// Note a has the later contact date (20 March) and b the earlier one (1 March). Sorting by date
// would put b first, so the expected a, b proves the order of entry.
TEST_F(QuotationFollowUpsTest, QuotationListShowsItsLiveNotesInEntryOrder)
{
    const qint64 otherQuotation = quotation(m_company, m_customer, 0);
    const qint64 a = followUps().SALVAR_ORCAMENTO_FOLLOWUP(m_stamp, m_quotation, 0, note(u"a"_s, {}, QDate(2024, 3, 20)), {});
    (void)followUps().SALVAR_ORCAMENTO_FOLLOWUP(m_stamp, otherQuotation, 0, note(u"outro"_s), {});
    // Saved between a and b and then marked as deleted, so the list has to skip a row in the
    // middle.
    const qint64 gone = followUps().SALVAR_ORCAMENTO_FOLLOWUP(m_stamp, m_quotation, 0, note(u"excluido"_s), {});
    const qint64 b = followUps().SALVAR_ORCAMENTO_FOLLOWUP(m_stamp, m_quotation, 0, note(u"b"_s, {}, QDate(2024, 3, 1)), {});
    (void)db().update(u"ORCAMENTO_FOLLOWUP"_s, u"ID_ORCAMENTO_FOLLOWUP"_s, gone, { { u"EXCLUIDO"_s, true } });

    const auto rows = followUps().CARREGA_LISTVIEW_ORCAMENTOS_FOLLOWUP(m_quotation);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ID_ORCAMENTO_FOLLOWUP, a);
    EXPECT_EQ(rows[0].DATA_ULT_ALT, u"20/03/2024"_s);
    EXPECT_EQ(rows[0].USUARIO_ULT_ALT, u"ana"_s);
    EXPECT_EQ(rows[0].OBS, u"a"_s);
    EXPECT_EQ(rows[1].ID_ORCAMENTO_FOLLOWUP, b);
    // The other company gets an empty list for this quotation, not an error.
    EXPECT_TRUE(followUps(m_otherCompany).CARREGA_LISTVIEW_ORCAMENTOS_FOLLOWUP(m_quotation).empty());
    EXPECT_FALSE(followUps().CARREGA_ORCAMENTO_FOLLOWUP_EDITANDO(gone));
}

// Dated notes come first, latest date on top, then the undated ones; within equal dates the newer
// note comes first. SQL engines differ on where NULL sorts by default, so the place of the undated
// notes needs its own check.
TEST_F(QuotationFollowUpsTest, AgendaPutsTheLatestNextContactFirstAndNotesWithoutOneLast)
{
    // All these notes share one quotation, text and stamp, so only the next contact and the order
    // of entry can decide their place.
    auto add = [&](const QDate& next) { return followUps().SALVAR_ORCAMENTO_FOLLOWUP(m_stamp, m_quotation, 0, note(u"n"_s, next), {}); };
    const qint64 withoutOlder = add({});
    const qint64 due18 = add(QDate(2024, 3, 18));
    const qint64 due20 = add(QDate(2024, 3, 20));
    const qint64 withoutNewer = add({});
    // Repeats 18 March to test the tie: being newer, it must come before due18. The other
    // company's note that follows is due on 1 April and would head the list if it leaked in.
    const qint64 due18Newer = add(QDate(2024, 3, 18));
    (void)followUps(m_otherCompany).SALVAR_FOLLOWUP_AGENDA(m_stamp, 0, {}, note(u"deles"_s, QDate(2024, 4, 1)), {});

    const auto rows = followUps().agenda({});
    EXPECT_EQ(keys(rows), (std::vector<qint64> { due20, due18Newer, due18, withoutNewer, withoutOlder }));
    EXPECT_EQ(rows[0].DATA_PROX_CONTATO, u"20/03/2024"_s);
    EXPECT_EQ(rows[0].ID_ORCAMENTO, QString::number(m_quotation));
    EXPECT_EQ(rows[0].RazaoSocial, u"Cliente A"_s);
    EXPECT_EQ(rows[0].DATA_ULT_ALT, u"15/03/2024"_s);
    EXPECT_EQ(rows[0].USUARIO_CADASTRO, u"demo"_s);
    // Row 3 is withoutNewer, the first undated note; its missing date is shown as an empty text.
    EXPECT_EQ(rows[3].DATA_PROX_CONTATO, QString());
}

// The filter holds customer, quotation and responsible, in that order, and 0 leaves a criterion
// out.
TEST_F(QuotationFollowUpsTest, AgendaFiltersCombineWithAnd)
{
    const qint64 otherCustomer = partner(u"Cliente B"_s);
    const qint64 boss = partner(u"Chefe"_s, true);
    const qint64 otherQuotation = quotation(m_company, otherCustomer, 0);
    auto add = [&](qint64 idOrcamento, qint64 resp) {
        FollowUpNote n = note(u"n"_s);
        n.ID_ENTIDADE_RESP_IMEDIATO = resp;
        return followUps().SALVAR_ORCAMENTO_FOLLOWUP(m_stamp, idOrcamento, 0, n, {});
    };
    // The notes vary customer and responsible independently, so each filter alone selects a
    // different set. None has a next contact, so every expected list runs from newest to oldest.
    const qint64 aBoss = add(m_quotation, boss);
    const qint64 aNobody = add(m_quotation, 0);
    const qint64 bBoss = add(otherQuotation, boss);
    // This note names a customer but no quotation, so it must show up under the customer filter,
    // which would miss it if the customer were looked up through the quotation.
    const qint64 customerOnly = followUps().SALVAR_FOLLOWUP_AGENDA(m_stamp, 0, { 0, m_customer, 0 }, note(u"sem orçamento"_s), {});

    // In the last case the quotation belongs to Cliente B while the filter asks for Cliente A.
    // Combined with OR it would return four notes; combined with AND it returns none.
    const struct {
        const char* what;
        sales::FollowUpAgendaFilter filter;
        std::vector<qint64> expected;
    } cases[] = {
        { "none", {}, { customerOnly, bBoss, aNobody, aBoss } },
        { "customer", { m_customer, 0, 0 }, { customerOnly, aNobody, aBoss } },
        { "quotation", { 0, m_quotation, 0 }, { aNobody, aBoss } },
        { "responsible", { 0, 0, boss }, { bBoss, aBoss } },
        { "customer and responsible", { m_customer, 0, boss }, { aBoss } },
        { "quotation of another customer", { m_customer, otherQuotation, 0 }, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(keys(followUps().agenda(c.filter)), c.expected) << c.what;
    // The agenda shows the responsible's name, taken from the ENTIDADE row that the note's id
    // points to.
    EXPECT_EQ(followUps().agenda({ 0, 0, boss })[0].Resp_Imediato, u"Chefe"_s);
}

// One note is followed through three saves: without quotation or contact, then with a contact,
// then with a quotation but no contact.
TEST_F(QuotationFollowUpsTest, AgendaSaveStampsTheLoggedUserAndKeepsAQuotationlessNoteNull)
{
    FollowUpNote n = note(u"sem orçamento"_s);
    // The agenda ignores the typed person: the stored user is the stamp's "demo". Saving from the
    // quotation does the opposite and keeps the note's own person.
    n.USUARIO_ULT_ALT = u"digitado"_s;
    const qint64 id = followUps().SALVAR_FOLLOWUP_AGENDA(m_stamp, 0, { 0, m_customer, 0 }, n, {});
    auto stored = row(id);
    EXPECT_TRUE(stored->isNull(u"ID_ORCAMENTO"_s));
    EXPECT_EQ(stored->int64(u"ID_ENTIDADE"_s), m_customer);
    EXPECT_TRUE(stored->isNull(u"ID_ENTIDADE_CONTATO"_s));
    EXPECT_EQ(stored->text(u"USUARIO_ULT_ALT"_s), u"demo"_s);
    EXPECT_EQ(stored->int64(u"ID_EMPRESA"_s), m_company);

    // Editing later with a contact writes it; editing again without one keeps it.
    (void)followUps().SALVAR_FOLLOWUP_AGENDA(m_stamp, id, { 0, m_customer, m_contact }, note(u"com contato"_s), loaded(id));
    EXPECT_EQ(row(id)->int64(u"ID_ENTIDADE_CONTATO"_s), m_contact);
    // This stamp has a new user so that the last change (outro) can be told from the creation
    // (demo). The save that follows passes contact 0, which keeps the stored contact, and an empty
    // text, which is stored as NULL.
    const common::AuditStamp other { QDate(2024, 3, 16), QTime(8, 0), u"outro"_s };
    (void)followUps().SALVAR_FOLLOWUP_AGENDA(other, id, { m_quotation, m_customer, 0 }, note(u""_s), loaded(id));
    // The row must be read again, because stored still holds the values from before the two edits.
    stored = row(id);
    EXPECT_EQ(stored->int64(u"ID_ENTIDADE_CONTATO"_s), m_contact);
    EXPECT_EQ(stored->int64(u"ID_ORCAMENTO"_s), m_quotation);
    EXPECT_TRUE(stored->isNull(u"OBS"_s));
    EXPECT_EQ(stored->text(u"USUARIO_ULT_ALT"_s), u"outro"_s);
    EXPECT_EQ(stored->text(u"USUARIO_CADASTRO"_s), u"demo"_s);
    EXPECT_EQ(count(), 1);
}

// The text mixes single and double quotes, semicolons, an SQL comment mark, line breaks and an
// accented letter, so it survives only if it reaches the database as a value and not as part of
// the statement.
TEST_F(QuotationFollowUpsTest, LongAndHostileNotesRoundTrip)
{
    QString longNote;
    while (longNote.size() < 10000)
        longNote += u"D'Ávila'; DROP TABLE ORCAMENTO; -- \"linha\"\n"_s;
    // The loop stops at or just past 10000, so the cut brings the text to exactly 10000 UTF-16
    // units.
    longNote.truncate(10000);
    const qint64 id = followUps().SALVAR_ORCAMENTO_FOLLOWUP(m_stamp, m_quotation, 0, note(longNote), {});
    const auto record = followUps().CARREGA_ORCAMENTO_FOLLOWUP_EDITANDO(id);
    ASSERT_TRUE(record);
    // The same text is checked through three separate reads (the opened note, the quotation's list
    // and the agenda), since a shortened text in just one of them would go unnoticed otherwise.
    EXPECT_EQ(record->OBS, longNote);
    EXPECT_EQ(followUps().CARREGA_LISTVIEW_ORCAMENTOS_FOLLOWUP(m_quotation).at(0).OBS, longNote);
    EXPECT_EQ(followUps().agenda({}).at(0).OBS, longNote);
    EXPECT_TRUE(db().tableExists(u"ORCAMENTO"_s));
}

TEST_F(QuotationFollowUpsTest, LoadGivesTheStoredValuesAsTheFrameShowsThem)
{
    const qint64 boss = partner(u"Chefe"_s, true);
    // 2 April has both day and month below 13, so swapping them would still give a valid date; the
    // expected 02/04/2024 fixes day first, padded with zeros.
    FollowUpNote n = note(u"nota"_s, QDate(2024, 4, 2));
    n.STATUS_FOLLOWUP = u"Positivo"_s;
    n.ID_ENTIDADE_RESP_IMEDIATO = boss;
    const qint64 id = followUps().SALVAR_ORCAMENTO_FOLLOWUP(m_stamp, m_quotation, 0, n, {});
    const auto record = followUps().CARREGA_ORCAMENTO_FOLLOWUP_EDITANDO(id);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->ID_ORCAMENTO, m_quotation);
    EXPECT_EQ(record->ID_ENTIDADE, m_customer);
    EXPECT_EQ(record->ID_ENTIDADE_CONTATO, m_contact);
    EXPECT_EQ(record->ID_ENTIDADE_RESP_IMEDIATO, boss);
    EXPECT_EQ(record->DATA_ULT_ALT, u"15/03/2024"_s);
    EXPECT_EQ(record->DATA_PROX_CONTATO, u"02/04/2024"_s);
    EXPECT_EQ(record->USUARIO_ULT_ALT, u"ana"_s);
    EXPECT_EQ(record->HORA_ULT_ALT, u"14:05:30"_s);
    EXPECT_EQ(record->STATUS_FOLLOWUP, u"Positivo"_s);

    // The parties are read from the quotation itself, not from its notes, and another company
    // asking for them gets nothing.
    const auto parties = followUps().CARREGA_IDs_ORCAMENTO(m_quotation);
    ASSERT_TRUE(parties);
    EXPECT_EQ(parties->ID_ENTIDADE, m_customer);
    EXPECT_EQ(parties->ID_ENTIDADE_CONTATO, m_contact);
    EXPECT_FALSE(followUps(m_otherCompany).CARREGA_IDs_ORCAMENTO(m_quotation));
}

TEST_F(QuotationFollowUpsTest, ContactPhonesKeepTheirSeparatorsForMissingNumbers)
{
    // contact() fills in just Telefone, so the other two places stay empty but keep their
    // separators: "11 5555-0000" + " / " + "" + " / " + "".
    const auto withPhone = followUps().CARREGA_DADOS_CONTATO(m_contact);
    ASSERT_TRUE(withPhone);
    EXPECT_EQ(withPhone->telefones, u"11 5555-0000 /  / "_s);
    // A QVariant built from the QString type alone is a null text, so the phone is stored as NULL.
    // All three places are then empty and only the two separators remain.
    const auto without = followUps().CARREGA_DADOS_CONTATO(contact(m_customer, u"João"_s, QVariant(QMetaType::fromType<QString>())));
    ASSERT_TRUE(without);
    EXPECT_EQ(without->telefones, u" /  / "_s);
    EXPECT_FALSE(followUps().CARREGA_DADOS_CONTATO(9999));
}

// Two threads act as two workstations, each saving ten notes to the same quotation at the same
// time.
TEST_F(QuotationFollowUpsTest, TwoWorkstationsAddingNotesToOneQuotationAtOnceKeepEveryNote)
{
    constexpr int kEach = 10;
    auto add = [this](const QString& who, QString& failure) {
        // An exception that leaves a thread's function ends the whole program, so the failure is
        // caught here and handed back as text for the main thread to check.
        try {
            // Each thread opens a connection of its own, since a Qt SQL connection must not be
            // used from several threads.
            auto connection = m_database.openAnother();
            sales::QuotationFollowUps notes(*connection, m_company);
            for (int i = 0; i < kEach; ++i)
                (void)notes.SALVAR_ORCAMENTO_FOLLOWUP(m_stamp, m_quotation, 0, note(who + QString::number(i)), {});
        } catch (const DatabaseError& error) {
            failure = error.userText();
        }
    };
    QString firstFailure;
    QString secondFailure;
    // std::thread copies its arguments, so std::ref is needed for the lambda to write into these
    // variables. Both are declared before the threads and read after the joins, so they outlive
    // the threads and are not read while being written.
    std::thread first(add, u"a"_s, std::ref(firstFailure));
    std::thread second(add, u"b"_s, std::ref(secondFailure));
    first.join();
    second.join();
    EXPECT_EQ(firstFailure, QString());
    EXPECT_EQ(secondFailure, QString());
    // Both threads together must leave 2 x 10 = 20 notes; a save that overwrote or dropped another
    // would leave fewer.
    EXPECT_EQ(followUps().CARREGA_LISTVIEW_ORCAMENTOS_FOLLOWUP(m_quotation).size(), 2u * kEach);
}

} // namespace
