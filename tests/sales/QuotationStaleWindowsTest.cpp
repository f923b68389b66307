// A quotation open on this workstation while another one (a second connection) deletes it or
// the line being edited: every write is refused with the message naming what happened, and
// the quotation and its lines stay as the other workstation left them.
#include "QuotationFixture.h"
#include "QuotationLineFixture.h"

#include "ChangedMeanwhile.h"

#include "common/DocumentGuard.h"
#include "platform/text/NumberFormat.h"
#include "sales/QuotationFollowUps.h"
#include "sales/QuotationHeaders.h"
#include "sales/QuotationLines.h"
#include "sales/QuotationRowLock.h"
#include "sales/QuotationStructures.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Adds a text snapshot of a quotation, so that two moments can be compared with one equality check
// and a difference shows up readable in the test output.
class StaleWindows : public QuotationFixture {
protected:
    QStringList state(qint64 orcamento)
    {
        QStringList rows;
        const auto header = row(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s, orcamento);
        // OBS and Desconto_Geral must stay the first two: the header editor further down compares
        // just those by position. USUARIO_ULT_ALT is included so that a write which changes no
        // value but stamps the user is still noticed.
        for (const QString& column : { u"OBS"_s, u"Desconto_Geral"_s, u"Valor_Total"_s, u"EXCLUIDO"_s, u"USUARIO_ULT_ALT"_s })
            rows << column + u"="_s + header->text(column);
        platform::Query lines = db().select(
            u"SELECT ID_ORCAMENTO_ITEM, Quantidade, EXCLUIDO, USUARIO_ULT_ALT FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO = ? ORDER BY 1"_s,
            { orcamento });
        // Deleted lines are kept in the snapshot, in id order. The word at the start of each entry
        // is what the line editor below filters on.
        while (lines.next())
            rows << u"line %1 %2 %3 %4"_s.arg(lines.int64(u"ID_ORCAMENTO_ITEM"_s))
                        .arg(platform::formatPlainNumber(lines.decimal(u"Quantidade"_s)))
                        .arg(lines.flag(u"EXCLUIDO"_s))
                        .arg(lines.text(u"USUARIO_ULT_ALT"_s));
        return rows;
    }
};

// Each case gets a fresh quotation, loads it as a window would, lets a second connection delete
// the quotation or the edited line, and then writes. The write must give the expected message and
// leave the snapshot taken after that deletion untouched.
TEST_F(StaleWindows, EveryQuotationWriteIsRefusedAfterAnotherWorkstationDeletedItOrItsLine)
{
    const QString quotationGone = u"O Orçamento foi excluído em outra estação."_s;
    const QString lineGone = u"Este item do Orçamento foi excluído em outra estação."_s;
    ASSERT_EQ(sales::orcamentoItemGoneMessage(), lineGone);
    const common::AuditStamp theirs { QDate(2024, 6, 1), QTime(9, 0), u"BIA"_s };
    sales::QuotationHeaders headers(db(), m_empresa);
    sales::QuotationLines lines(db(), m_empresa);
    // What the write told: the refusal's message, or the one the window shows for a delete that found nothing.
    const auto told = [](const std::function<bool()>& write, const QString& whenNothing) {
        // An empty result means the write went through, which no case expects. A false result and
        // a thrown refusal both end up as the message the user would see, so deletes and saves can
        // share one table.
        try {
            return write() ? QString() : whenNothing;
        } catch (const common::DocumentRefused& refused) {
            return refused.message();
        }
    };
    struct Case {
        const char* what;
        bool lineOnly; // the other workstation deletes the line, not the quotation
        std::function<QString(qint64 orcamento, qint64 line)> write;
        QString expected;
    };
    // What the window loaded of the quotation and the line before the other workstation acted.
    common::LoadedRecord headerLoaded;
    // Both records are captured by reference and refilled for each case before its write runs, so
    // the lambdas see the current case's values.
    common::LoadedRecord lineLoaded;
    const auto headerSave = [&](qint64 orcamento, qint64) {
        return told(
            [&] {
                sales::QuotationHeader h;
                h.fields.idEntidade = m_customer;
                h.fields.obs = u"Tq'vX bnL"_s;
                h.descontoGeral = dec("5");
                (void)headers.SALVAR_CABECALHO_ORCAMENTO(orcamento, h, m_stamp, headerLoaded);
                return true;
            },
            {});
    };
    const auto lineSave = [&](qint64 orcamento, qint64 line) {
        return told([&] {
            // A line id of 0 stands for a new line, which has nothing loaded and so passes an
            // empty record; for a stored line the record is from before the other deletion.
            return lines.SALVAR_ORCAMENTO_ITEM(orcamento, line, quotation_testing::pricedLine("3", "0", "7"), m_stamp, line ? lineLoaded : common::LoadedRecord()) > 0;
        }, {});
    };
    const auto lineDelete = [&](qint64 orcamento, qint64 line) {
        return told([&] { return lines.EXCLUIR_ORCAMENTO_ITEM(orcamento, line, m_stamp); }, lineGone);
    };
    const std::vector<Case> cases {
        { "header save", false, headerSave, quotationGone },
        { "line save", false, lineSave, quotationGone },
        { "new line", false, [&](qint64 orcamento, qint64) { return lineSave(orcamento, 0); }, quotationGone },
        { "line delete", false, lineDelete, quotationGone },
        { "delete", false,
            [&](qint64 orcamento, qint64) {
                // When the delete finds nothing it returns false, and the text then comes from the
                // document description, which must match the wording the other writes use.
                return told([&] { return headers.EXCLUIR_ORCAMENTO(orcamento, m_stamp); },
                    sales::orcamentoDocument(m_empresa, orcamento).deletedElsewhere());
            },
            quotationGone },
        { "line save after the line went", true, lineSave, lineGone },
        { "line delete after the line went", true, lineDelete, lineGone },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 orcamento = quotation(m_empresa);
        // This line is not touched by the other workstation. It keeps the quotation from becoming
        // empty when just the edited line is deleted.
        const qint64 kept = line(orcamento, { m_item1 });
        const qint64 edited = line(orcamento, { m_item2, {}, u"Aprovado"_s, "4" });
        headerLoaded = sales::QuotationHeaders::loadedOf(*headers.carregar(orcamento));
        lineLoaded = sales::QuotationLines::loadedOf(*lines.carregar(edited));
        {
            // The inner block closes the second connection before the write under test starts, so
            // its deletion is finished by then and the refusal does not come from a lock it still
            // holds.
            auto other = m_database.openAnother();
            if (c.lineOnly)
                ASSERT_TRUE(sales::QuotationLines(*other, m_empresa).EXCLUIR_ORCAMENTO_ITEM(orcamento, edited, theirs));
            else
                ASSERT_TRUE(sales::QuotationHeaders(*other, m_empresa).EXCLUIR_ORCAMENTO(orcamento, theirs));
        }
        // The snapshot is taken after the other deletion, not before: it holds that workstation's
        // flag and user, which the refused write must not replace.
        const QStringList left = state(orcamento);
        EXPECT_EQ(c.write(orcamento, edited), c.expected);
        EXPECT_EQ(state(orcamento), left) << "nothing written";
        // Deleting only flags rows, so two lines are expected in each case. A third would mean
        // that the new-line case had inserted one despite its refusal.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO = ?"_s, { orcamento }), 2) << kept;
    }
}

// The quotation and the line a quotation window edits, a follow-up note of the quotation and a
// component of the line's structure.
struct QuotationRecords {
    qint64 orcamento = 0;
    qint64 line = 0;
    qint64 note = 0;
    qint64 component = 0;
};

// Runs each editor of a quotation through the same conflict: A and B both start from the stored
// record, A saves, and B's later save must be refused with the editor's own message. An entry
// gives its name, that message, how the record is loaded, how it is written for A or B, and which
// stored values to compare.
TEST_F(StaleWindows, ChangedMeanwhileTheLaterSaveOfEveryQuotationEditorIsRefused)
{
    // Gives the text of a DocumentRefused thrown by the write, so each editor's write can be
    // compared with the message in its entry.
    const auto refusal = [](const std::function<void()>& write) {
        return testing_support::refusalOf<common::DocumentRefused>(write);
    };
    const qint64 empresa = m_empresa;
    const qint64 customer = m_customer;
    const common::AuditStamp stamp = m_stamp;
    using Editor = testing_support::SavedBackEditor<QuotationRecords>;
    const auto noteLoaded = [empresa](platform::Database& db, const QuotationRecords& r) {
        return sales::QuotationFollowUps(db, empresa).CARREGA_ORCAMENTO_FOLLOWUP_EDITANDO(r.note)->loaded;
    };
    // A types the status, B the note.
    const auto typedNote = [](bool first) {
        sales::FollowUpNote note;
        // B's note equals the one stored at the start of the round. If B's save were accepted, it
        // would quietly undo both the text and the status entered by A.
        note.OBS = first ? u"Retorno combinado"_s : u"Cliente pediu revisão, qTz"_s;
        note.DATA_ULT_ALT = QDate(2024, 6, 3);
        note.STATUS_FOLLOWUP = first ? u"Positivo"_s : QString();
        return note;
    };
    // Reads the line through the connection it is given, so the record is what that workstation
    // sees at the moment of the call.
    const auto lineLoaded = [empresa](platform::Database& db, const QuotationRecords& r) {
        return sales::QuotationLines::loadedOf(*sales::QuotationLines(db, empresa).carregar(r.line));
    };
    const auto storedNote = [&](platform::Database& db, const QuotationRecords& r) {
        return testing_support::storedColumns(db, u"ORCAMENTO_FOLLOWUP"_s, u"ID_ORCAMENTO_FOLLOWUP"_s, r.note, { u"OBS"_s, u"STATUS_FOLLOWUP"_s });
    };
    const std::vector<Editor> editors {
        { "follow-up note of the quotation window", sales::followUpChangedMessage(), noteLoaded,
            [&](platform::Database& db, const QuotationRecords& r, const common::LoadedRecord& loaded, bool first) {
                return refusal([&] {
                    (void)sales::QuotationFollowUps(db, empresa).SALVAR_ORCAMENTO_FOLLOWUP(stamp, r.orcamento, r.note, typedNote(first), loaded);
                });
            },
            storedNote },
        { "follow-up note of the agenda", sales::followUpChangedMessage(), noteLoaded,
            [&](platform::Database& db, const QuotationRecords& r, const common::LoadedRecord& loaded, bool first) {
                return refusal([&] {
                    (void)sales::QuotationFollowUps(db, empresa).SALVAR_FOLLOWUP_AGENDA(stamp, r.note, { r.orcamento, customer, 0 },
                        typedNote(first), loaded);
                });
            },
            storedNote },
        { "structure component", sales::QuotationStructures::componentChangedMessage(),
            [empresa](platform::Database& db, const QuotationRecords& r) {
                return sales::QuotationStructures::componentLoadedOf(*sales::QuotationStructures(db, empresa).componente(r.component));
            },
            [&](platform::Database& db, const QuotationRecords& r, const common::LoadedRecord& loaded, bool first) {
                // A stores 3 of the component, B 5; the line frame shows the line as stored.
                const sales::QuotationComponent component { m_item1, dec(first ? "3" : "5"), dec("2") };
                // The line is reloaded right here, so its record is current and cannot cause a
                // refusal. What is out of date for B is the component record alone, which is why
                // the component message is expected.
                return refusal([&] {
                    (void)sales::QuotationStructures(db, empresa).CONFIRMAR_COMPONENTE(r.orcamento, r.line, r.component, component,
                        quotation_testing::pricedLine("0", "0", "2"), stamp, lineLoaded(db, r), loaded);
                });
            },
            [&](platform::Database& db, const QuotationRecords& r) {
                // The structure total on the line is compared along with the component, because
                // confirming a component also concerns its line; a refused save must leave both as
                // A stored them.
                return testing_support::storedColumns(db, u"ORCAMENTO_ITENS_ESTRUTURA"_s, u"ID_ORCAMENTO_ITEM_ESTRUTURA"_s, r.component,
                           { u"Quantidade"_s, u"Valor_SubTotal"_s })
                    + testing_support::storedColumns(db, u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s, r.line, { u"VALOR_TT_ESTRUTURA"_s });
            } },
        { "structure brought in for the line", u"Este item do Orçamento foi alterado em outra estação."_s, lineLoaded,
            [&](platform::Database& db, const QuotationRecords& r, const common::LoadedRecord& loaded, bool first) {
                // The line as the frame holds it: A typed a quantity of 3, B of 4.
                sales::QuotationLine line = quotation_testing::pricedLine("0", "0", first ? "3" : "4");
                line.idItem = m_item2;
                // Bringing in a structure also saves the line as held by the frame, so it is
                // guarded by the line's loaded record and refuses with the line's message.
                return refusal([&] { (void)sales::QuotationStructures(db, empresa).TRAZER_ESTRUTURA(r.orcamento, r.line, line, true, stamp, loaded); });
            },
            [&](platform::Database& db, const QuotationRecords& r) {
                return testing_support::storedColumns(db, u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s, r.line, { u"Quantidade"_s, u"ID_ITEM"_s });
            } },
        { "quotation header", u"O Orçamento foi alterado em outra estação."_s,
            [empresa](platform::Database& db, const QuotationRecords& r) {
                return sales::QuotationHeaders::loadedOf(*sales::QuotationHeaders(db, empresa).carregar(r.orcamento));
            },
            [&](platform::Database& db, const QuotationRecords& r, const common::LoadedRecord& loaded, bool first) {
                // A types the notes, B the general discount.
                sales::QuotationHeader h;
                h.fields.idEntidade = customer;
                h.fields.obs = first ? u"Entrega parcial aceita, pXv"_s : QString();
                h.descontoGeral = dec(first ? "0" : "7");
                return refusal([&] { (void)sales::QuotationHeaders(db, empresa).SALVAR_CABECALHO_ORCAMENTO(r.orcamento, h, stamp, loaded); });
            },
            [&](platform::Database&, const QuotationRecords& r) { return state(r.orcamento).mid(0, 2).join(u"; "_s); } },
        { "quotation line", u"Este item do Orçamento foi alterado em outra estação."_s,
            [empresa](platform::Database& db, const QuotationRecords& r) {
                return sales::QuotationLines::loadedOf(*sales::QuotationLines(db, empresa).carregar(r.line));
            },
            [&](platform::Database& db, const QuotationRecords& r, const common::LoadedRecord& loaded, bool first) {
                // A stores 3, B stores 4.
                const sales::QuotationLine typed = quotation_testing::pricedLine("3", "0", first ? "3" : "4");
                return refusal([&] { (void)sales::QuotationLines(db, empresa).SALVAR_ORCAMENTO_ITEM(r.orcamento, r.line, typed, stamp, loaded); });
            },
            [&](platform::Database&, const QuotationRecords& r) { return state(r.orcamento).filter(u"line "_s).join(u"; "_s); } },
    };
    // Records are created anew for each editor, since the save that is accepted changes them and
    // would make the next editor start from altered values.
    for (const Editor& editor : editors) {
        QuotationRecords records;
        records.orcamento = quotation(m_empresa);
        records.line = line(records.orcamento, { m_item2, {}, u"Aprovado"_s, "2" });
        // Seeding uses id 0 for a new note and an empty loaded record; the id that comes back is
        // the one both sides then edit.
        records.note = sales::QuotationFollowUps(db(), m_empresa)
                           .SALVAR_ORCAMENTO_FOLLOWUP(m_stamp, records.orcamento, 0, typedNote(false), {});
        (void)sales::QuotationStructures(db(), m_empresa)
            .CONFIRMAR_COMPONENTE(records.orcamento, records.line, 0, { m_item1, dec("1"), dec("2") }, quotation_testing::pricedLine("0", "0", "2"),
                m_stamp, lineLoaded(db(), records), {});
        // The component's id is not taken from the call that stores it, so the highest id is read
        // straight afterwards, before anything else can add a component.
        records.component = count(u"SELECT MAX(ID_ORCAMENTO_ITEM_ESTRUTURA) FROM ORCAMENTO_ITENS_ESTRUTURA"_s);
        auto other = m_database.openAnother();
        // The two connections play the two workstations; the records already exist when the second
        // one is opened, so both can load the same starting state.
        testing_support::expectTheLaterSaveRefused(db(), *other, editor, records);
    }
}

} // namespace
