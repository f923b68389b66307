// A bank slip open on one workstation while another (a second connection) deletes it: the save
// and the delete are refused with the message that names what happened, and nothing is written.
#include "FullSchema.h"
#include "TestDatabase.h"
#include "ChangedMeanwhile.h"
#include "finance/DayBalances.h"

#include "finance/AccountMapRepository.h"
#include "finance/BoletosRegister.h"
#include "finance/Settlements.h"
#include "finance/TitleList.h"
#include "finance/TitleRoutines.h"
#include "finance/TitleWriter.h"

#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Two connections share one database here: the local register loads a slip, the other connection
// removes it as BIA, and only then is the local save or delete tried with the outdated copy. Each
// outcome is judged twice, by what the call returns and by reading the row back.
TEST(StaleWindows, ASlipDeletedElsewhereIsNeitherSavedNorDeletedAgain)
{
    testing_support::TestDatabase database {testing_support::fullSchemaTemplate()};
    platform::Database& db = database.db();
    const common::AuditStamp mine {QDate(2026, 3, 5), QTime(10, 0), u"ANA"_s};
    // The user name tells the writers apart in the stored row: BIA must remain after the late
    // attempt, and ANA would mean it got through.
    const common::AuditStamp theirs {QDate(2026, 3, 5), QTime(9, 0), u"BIA"_s};
    finance::BoletosRegister boletos {db, 1};
    enum class Write { Save, Delete };
    // Each pass needs a slip of its own, because the slip it works on ends up deleted. The numbers
    // 71 and 72 keep the two apart.
    for (const Write write : {Write::Save, Write::Delete}) {
        SCOPED_TRACE(write == Write::Save ? "save" : "delete");
        finance::BoletoInput input;
        input.texts.insert(u"NOSSO_NUMERO"_s, write == Write::Save ? u"71"_s : u"72"_s);
        const finance::BoletoSaveResult stored = boletos.save(0, input, mine, {});
        ASSERT_EQ(stored.refusal, QString());
        // This has to be taken before the other connection removes the slip, since it stands for
        // what the open window saw. Loaded afterwards, it would no longer be stale.
        const common::LoadedRecord loaded = finance::BoletosRegister::loadedOf(*boletos.load(stored.id));

        auto other = database.openAnother();
        // A hard assertion, because without a successful removal the refusals checked below would
        // prove nothing.
        ASSERT_TRUE((finance::BoletosRegister {*other, 1}.remove(stored.id, theirs)));

        if (write == Write::Save) {
            // The slip was created without a NUMERO_DOCUMENTO, so a value found in that column at
            // the end could only come from this refused save.
            input.texts.insert(u"NUMERO_DOCUMENTO"_s, u"Qz'rWm"_s);
            EXPECT_EQ(boletos.save(stored.id, input, mine, loaded).refusal, finance::kSlipDeletedElsewhere);
        } else {
            // The delete takes no loaded record and answers with a bool, so its refusal shows as
            // false and there is no message to compare.
            EXPECT_FALSE(boletos.remove(stored.id, mine));
        }
        // Removal marks the row instead of taking it out, which is why it can still be selected.
        // In the delete pass the user name is the telling check: a second delete that went through
        // would have stamped ANA over BIA.
        const auto row = db.selectOne(u"SELECT NUMERO_DOCUMENTO, USUARIO_ULT_ALT, EXCLUIDO FROM BOLETOS WHERE ID_BOLETO = ?"_s, {stored.id});
        EXPECT_TRUE(row->isNull(u"NUMERO_DOCUMENTO"_s));
        EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), u"BIA"_s);
        EXPECT_TRUE(row->flag(u"EXCLUIDO"_s));
    }
}

// A title open in the title editor while another workstation cancels or deletes its document
// (which marks the document's titles) or deletes the title itself.
TEST(StaleWindows, ATitleWhoseDocumentWentElsewhereIsNeitherSavedNorDeletedAgain)
{
    testing_support::TestDatabase database {testing_support::fullSchemaTemplate()};
    platform::Database& db = database.db();
    const finance::TitleAuthor mine {1, {QDate(2026, 3, 5), QTime(10, 0), u"ANA"_s}};
    const finance::TitleAuthor theirs {1, {QDate(2026, 3, 5), QTime(9, 0), u"BIA"_s}};
    struct Case {
        const char* what;
        bool titleOnly; // the title deleted by itself, not through its document
        QString told;
    };
    // A cancelled document and a deleted one share a case, as both are played by
    // cancelDocumentTitles and expect the same message. The other case deletes the title directly
    // and expects a different one.
    const Case cases[] = {
        {"document cancelled or deleted", false, finance::kTitleCancelledElsewhereMessage},
        {"title deleted", true, finance::kTitleDeletedElsewhereMessage},
    };
    int document = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        finance::TitleRow row;
        // The counter is raised here, before the document key is built from it below, so the
        // passes use NF-1 with document 901 and NF-2 with document 902.
        row.titulo = u"NF-%1"_s.arg(++document);
        row.dataVencimento = QDate(2026, 4, 5);
        row.valor = *platform::Decimal::fromSql(u"100.00"_s);
        row.pagar = true;
        const finance::TitleDocument invoice {finance::TitleDocumentKind::NotaFiscalSaida, 900 + document};
        // Passing the invoice ties the title to it. That link is what lets cancelDocumentTitles,
        // given only the invoice, reach this title and report exactly one marked.
        const qint64 title = finance::insertTitleRow(db, mine, row, &invoice);

        auto other = database.openAnother();
        if (c.titleOnly)
            ASSERT_TRUE(finance::EXCLUIR_TITULOS_MANUALMENTE(*other, theirs, title));
        else
            ASSERT_EQ(finance::cancelDocumentTitles(*other, theirs, invoice), 1);

        // The new value differs from the stored 100.00 so that a save slipping through would show
        // as 250.00 in the final read.
        row.valor = *platform::Decimal::fromSql(u"250.00"_s);
        // SALVAR_FINANCEIRO reports a refusal by throwing, so reaching the line after the call is
        // itself the failure. No loaded record is handed over, unlike in the ledger test further
        // down.
        try {
            (void)finance::SALVAR_FINANCEIRO(db, mine, title, row, 1, false);
            ADD_FAILURE() << "saved";
        } catch (const finance::TitleError& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), c.told);
        }
        // The delete is tried on the same title straight after the refused save, so the read below
        // covers both attempts at once.
        EXPECT_FALSE(finance::EXCLUIR_TITULOS_MANUALMENTE(db, mine, title));
        const auto stored = db.selectOne(u"SELECT Valor, USUARIO_ULT_ALT FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, {title});
        EXPECT_EQ(stored->decimal(u"Valor"_s), *platform::Decimal::fromSql(u"100.00"_s));
        EXPECT_EQ(stored->text(u"USUARIO_ULT_ALT"_s), u"BIA"_s);
    }
}

// A settlement open for correction while another workstation cancels the title with its
// document or deletes the title by hand: the correction is refused as every title write is, and
// the settlement and the title's totals stay as they were (paid 10, not 20).
TEST(StaleWindows, LeanedOnTitleASettlementCorrectionIntoACancelledOrDeletedTitleIsRefused)
{
    testing_support::TestDatabase database {testing_support::fullSchemaTemplate()};
    platform::Database& db = database.db();
    const finance::TitleAuthor mine {1, {QDate(2026, 3, 5), QTime(10, 0), u"ANA"_s}};
    const finance::TitleAuthor theirs {1, {QDate(2026, 3, 5), QTime(9, 0), u"BIA"_s}};
    // The parsed result is dereferenced without a check, so only well-formed amounts in SQL
    // notation, with a decimal point, may be passed in.
    const auto money = [](const char* text) { return *platform::Decimal::fromSql(QString::fromLatin1(text)); };
    struct Case {
        const char* what;
        bool titleOnly;
        finance::SettlementRefusal refusal;
        QString told;
    };
    // The enum value and its text are checked separately. The texts are spelled out here, so a
    // change of wording in settlementRefusalText fails this test.
    const Case cases[] = {
        {"title cancelled with its invoice", false, finance::SettlementRefusal::TitleCancelledElsewhere,
         u"Este título foi cancelado em outra estação."_s},
        {"title deleted by hand", true, finance::SettlementRefusal::TitleDeletedElsewhere, u"Este título foi excluído em outra estação."_s},
    };
    int document = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        finance::TitleRow row;
        row.titulo = u"NF-%1"_s.arg(++document);
        row.dataVencimento = QDate(2026, 4, 5);
        row.valor = money("100.00");
        row.receber = true;
        const finance::TitleDocument invoice {finance::TitleDocumentKind::NotaFiscalSaida, 700 + document};
        const qint64 title = finance::insertTitleRow(db, mine, row, &invoice);
        // The same entry is used again for the correction, where only Valor_Baixa changes from
        // 10.00 to 20.00.
        finance::SettlementEntry entry;
        entry.Data_Baixa = QDate(2026, 3, 5);
        entry.Valor_Baixa = money("10.00");
        entry.OBS = u"pRx parcial"_s;
        const finance::SettlementResult paid = finance::LANCAR_BAIXA(db, mine.stamp, 1, title, entry);
        ASSERT_TRUE(paid.written()) << finance::settlementRefusalText(paid.refusal).toStdString();
        // Opened while the title is still live, as the correction window would have it. The other
        // workstation acts only after this.
        const common::LoadedRecord opened = finance::CARREGA_MOVIMENTO_FINANCEIRO_EDITANDO(db, 1, paid.ID_C_PAGAR_RECEBER_MOV)->loaded;
        // Reads the settlement and the title's totals together, because a correction concerns both
        // tables. Calling it twice and comparing the lists shows a change in either one.
        const auto stored = [&] {
            const auto settlement = db.selectOne(u"SELECT Valor_Baixa, OBS, USUARIO_ULT_ALT FROM C_PAGAR_RECEBER_MOV "
                                                 u"WHERE ID_C_PAGAR_RECEBER_MOV = ?"_s,
                {paid.ID_C_PAGAR_RECEBER_MOV});
            const auto totals = db.selectOne(u"SELECT Valor_Pago, Valor_Saldo FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, {title});
            return QStringList {settlement->text(u"Valor_Baixa"_s), settlement->text(u"OBS"_s), settlement->text(u"USUARIO_ULT_ALT"_s),
                                totals->text(u"Valor_Pago"_s), totals->text(u"Valor_Saldo"_s)};
        };
        // Taken before the other workstation acts, not after, so the comparison at the end also
        // requires that cancelling or deleting the title leaves its settlement and totals alone.
        const QStringList before = stored();

        auto other = database.openAnother();
        if (c.titleOnly)
            ASSERT_TRUE(finance::EXCLUIR_TITULOS_MANUALMENTE(*other, theirs, title));
        else
            ASSERT_EQ(finance::cancelDocumentTitles(*other, theirs, invoice), 1);

        entry.Valor_Baixa = money("20.00");
        const finance::SettlementResult corrected = finance::CORRIGE_BAIXA(db, mine.stamp, 1, paid.ID_C_PAGAR_RECEBER_MOV, entry, opened);
        EXPECT_FALSE(corrected.written());
        EXPECT_EQ(corrected.refusal, c.refusal);
        EXPECT_EQ(finance::settlementRefusalText(corrected.refusal), c.told);
        EXPECT_EQ(stored(), before);
    }
}

// The boxes of the slip window as it shows a stored slip.
finance::BoletoInput slipShown(const platform::RowReader& row)
{
    // Each column list is turned into box text in its own way: texts as stored, amounts and dates
    // formatted. ACEITE and ID_ENTIDADE_SACADO have fields of their own. Starting from the full
    // row lets a test change one box and send the others back as they were.
    finance::BoletoInput input;
    for (const QString& column : finance::BoletosRegister::textColumns())
        input.texts.insert(column, row.text(column));
    for (const QString& column : finance::BoletosRegister::amountColumns())
        input.texts.insert(column, platform::formatPlainNumber(row.decimal(column)));
    for (const QString& column : finance::BoletosRegister::dateColumns())
        input.texts.insert(column, platform::formatDate(row.date(column)));
    // Only the letter S counts as accepted; any other stored text gives false.
    input.aceite = row.text(u"ACEITE"_s) == u"S"_s;
    input.ID_ENTIDADE_SACADO = row.int64(u"ID_ENTIDADE_SACADO"_s);
    return input;
}

// What the title list shows of a title: its value and balance.
finance::TitleShown listed(platform::Database& db, qint64 title)
{
    finance::TitleListFilter filter;
    filter.company = 1;
    filter.status = finance::TitleListStatus::Todos;
    for (const finance::TitleListLine& line : finance::titleListPage(db, filter, 0, 100))
        if (line.id == title)
            return {line.valor, line.valorSaldo};
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and the caller goes on with an empty TitleShown.
    ADD_FAILURE() << "title not listed";
    return {};
}

// The rows the ledger's editors write back: a title of 25,00, a bank slip and, for the
// settlement correction, a settlement of 10,00 of the title.
struct LedgerRecords {
    qint64 title = 0;
    qint64 slip = 0;
    // Stays 0 except for the settlement correction, whose settlement is added after the other
    // records are made.
    qint64 settlement = 0;
    qint64 balance = 0; // a manual balance of the cash flow
};

// Every ledger editor saving a record (or settling a balance) another workstation saved
// since it was opened or listed.
TEST(StaleWindows, ChangedMeanwhileTheLaterSaveOfEveryLedgerEditorIsRefused)
{
    testing_support::TestDatabase database {testing_support::fullSchemaTemplate()};
    platform::Database& db = database.db();
    // Creation and both later saves use this one stamp, so a changed record cannot be recognised
    // by a different user or hour. The refusal has to come from something else that differs.
    const finance::TitleAuthor mine {1, {QDate(2026, 3, 5), QTime(10, 0), u"ANA"_s}};
    const auto money = [](const char* text) { return *platform::Decimal::fromSql(QString::fromLatin1(text)); };
    // Valor_Saldo is read along with the typed columns, so a balance that moved without its value,
    // or the reverse, is noticed too.
    const auto titleColumns = [](platform::Database& db, const LedgerRecords& r) {
        return testing_support::storedColumns(db, u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, r.title,
                                              {u"Valor"_s, u"OBS"_s, u"Valor_Saldo"_s});
    };
    // Another workstation's title window types the value: 25,00 becomes 60,00.
    const auto retypeValue = [&](platform::Database& db, const LedgerRecords& r, const common::LoadedRecord& loaded) {
        // The row is read afresh and only its value changed, but the caller's loaded record is
        // what goes to the save. That record alone carries how old the window is. The db parameter
        // hides the outer one, so the write uses whichever connection is passed in.
        finance::TitleRow typed = finance::CARREGA_FINANCEIRO_EDITANDO(db, 1, r.title)->row;
        typed.valor = money("60.00");
        return testing_support::refusalOf<finance::TitleError>(
            [&] { (void)finance::SALVAR_FINANCEIRO(db, mine, r.title, typed, 1, false, loaded); });
    };
    using Editor = testing_support::SavedBackEditor<LedgerRecords>;
    // Each entry holds a label, the expected refusal, a function that takes the loaded record, one
    // that saves as the first or the later writer and returns the refusal text, and one that reads
    // the stored columns back. A new editor needs all five.
    const std::vector<Editor> editors {
        {"title window", u"O Título foi alterado em outra estação."_s,
            [](platform::Database& db, const LedgerRecords& r) { return finance::CARREGA_FINANCEIRO_EDITANDO(db, 1, r.title)->loaded; },
            [&](platform::Database& db, const LedgerRecords& r, const common::LoadedRecord& loaded, bool first) {
                // A types the value, B the notes.
                if (first)
                    return retypeValue(db, r, loaded);
                // B changes a different field from A, so the test requires a refusal even when the
                // two edits do not overlap.
                finance::TitleRow typed = finance::CARREGA_FINANCEIRO_EDITANDO(db, 1, r.title)->row;
                typed.obs = u"Pago em duas vezes, qRz"_s;
                return testing_support::refusalOf<finance::TitleError>(
                    [&] { (void)finance::SALVAR_FINANCEIRO(db, mine, r.title, typed, 1, false, loaded); });
            },
            titleColumns},
        {"bank slip", finance::kSlipChangedElsewhere,
            [](platform::Database& db, const LedgerRecords& r) {
                return finance::BoletosRegister::loadedOf(*finance::BoletosRegister(db, 1).load(r.slip));
            },
            [&](platform::Database& db, const LedgerRecords& r, const common::LoadedRecord& loaded, bool first) {
                // A types the document number, B the amount.
                finance::BoletosRegister boletos(db, 1);
                // The boxes are filled from the row as it is at the moment of saving, so only the
                // loaded record can be out of date here.
                finance::BoletoInput typed = slipShown(*boletos.load(r.slip));
                typed.texts.insert(first ? u"NUMERO_DOCUMENTO"_s : u"VALOR"_s, first ? u"Dq-7 wKx"_s : u"31,70"_s);
                // The register returns its refusal as text, empty when the slip was stored, so no
                // exception has to be caught as for the titles.
                return boletos.save(r.slip, typed, mine.stamp, loaded).refusal;
            },
            [](platform::Database& db, const LedgerRecords& r) {
                return testing_support::storedColumns(db, u"BOLETOS"_s, u"ID_BOLETO"_s, r.slip,
                                                      {u"NUMERO_DOCUMENTO"_s, u"VALOR"_s, u"USUARIO_ULT_ALT"_s});
            }},
        {"cash flow manual balance", finance::balanceChangedMessage(),
            [](platform::Database& db, const LedgerRecords& r) { return finance::CARREGA_SALDO_EDITANDO(db, 1, r.balance)->loaded; },
            [&](platform::Database& db, const LedgerRecords& r, const common::LoadedRecord& loaded, bool first) {
                // A types 1.500,00, B (still showing the balance as it was) 900,00, both on the day loaded.
                const finance::DayBalance shown = *finance::CARREGA_SALDO_EDITANDO(db, 1, r.balance);
                return testing_support::refusalOf<common::DocumentRefused>([&] {
                    (void)finance::SALVAR_SALDOS(db, mine.stamp, 1, r.balance, {shown.DATA_SALDO, money(first ? "1500.00" : "900.00")}, loaded);
                });
            },
            [](platform::Database& db, const LedgerRecords& r) {
                return testing_support::storedColumns(db, u"C_PAGAR_RECEBER_MOV_SALDOS"_s, u"ID_MOV_SALDOS"_s, r.balance,
                                                      {u"DATA_SALDO"_s, u"VALOR_SALDO"_s, u"LANCAMENTO_MANUAL"_s});
            }},
        {"settlement correction", u"A Baixa foi alterada em outra estação."_s,
            [](platform::Database& db, const LedgerRecords& r) {
                return finance::CARREGA_MOVIMENTO_FINANCEIRO_EDITANDO(db, 1, r.settlement)->loaded;
            },
            [&](platform::Database& db, const LedgerRecords& r, const common::LoadedRecord& loaded, bool first) {
                // A types the amount, B the note.
                finance::SettlementEntry typed = finance::CARREGA_MOVIMENTO_FINANCEIRO_EDITANDO(db, 1, r.settlement)->entry;
                if (first)
                    typed.Valor_Baixa = money("12.00");
                else
                    typed.OBS = u"Conferido, vTq"_s;
                return finance::settlementRefusalText(finance::CORRIGE_BAIXA(db, mine.stamp, 1, r.settlement, typed, loaded).refusal);
            },
            [](platform::Database& db, const LedgerRecords& r) {
                // A correction also bears on the title's paid total, so Valor_Pago is appended to
                // the settlement's own columns and both are compared as one text.
                return testing_support::storedColumns(db, u"C_PAGAR_RECEBER_MOV"_s, u"ID_C_PAGAR_RECEBER_MOV"_s, r.settlement,
                                                      {u"Valor_Baixa"_s, u"OBS"_s})
                    + u"; paid "_s + testing_support::storedColumns(db, u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, r.title,
                                                                     {u"Valor_Pago"_s});
            }},
    };
    // "BAIXAR" settles the whole balance the list showed: A retypes the title's value, B
    // settles what B's list showed.
    const testing_support::SavedBackEditor<LedgerRecords, finance::TitleShown> settlement {"whole-balance settlement",
        u"O Título foi alterado em outra estação."_s,
        [](platform::Database& db, const LedgerRecords& r) { return listed(db, r.title); },
        [&](platform::Database& db, const LedgerRecords& r, const finance::TitleShown& shown, bool first) {
            // A goes through the title window's save with a record loaded just now, so that save
            // is up to date. B instead hands over the value and balance from its list, and those
            // are what must be found stale.
            if (first)
                return retypeValue(db, r, finance::CARREGA_FINANCEIRO_EDITANDO(db, 1, r.title)->loaded);
            return finance::settlementRefusalText(
                finance::BAIXAR_TITULO_TOTAL(db, mine.stamp, 1, r.title, QDate(2026, 3, 6), shown).refusal);
        },
        [&](platform::Database& db, const LedgerRecords& r) {
            // The number of settlements is part of the compared text: one written by the refused
            // attempt would turn "paid 0" into "paid 1".
            return titleColumns(db, r) + u"; paid "_s
                + db.scalar(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER_MOV WHERE ID_C_PAGAR_RECEBER = ?"_s, {r.title}).toString();
        }};

    int number = 0;
    // The counter keeps the records of each call apart: the first call makes title AV-1, slip 701
    // and a balance on 11 March, the fifth AV-5, slip 705 and 15 March. A 22nd call would ask for
    // 32 March, which is no valid date.
    const auto newRecords = [&] {
        ++number;
        finance::TitleRow row;
        row.titulo = u"AV-%1"_s.arg(number);
        row.dataVencimento = QDate(2026, 4, 5);
        row.valor = money("25.00");
        row.pagar = true;
        finance::BoletoInput slip;
        slip.texts.insert(u"NOSSO_NUMERO"_s, QString::number(700 + number));
        slip.texts.insert(u"VALOR"_s, u"25,00"_s);
        const finance::BoletoSaveResult stored = finance::BoletosRegister(db, 1).save(0, slip, mine.stamp, {});
        EXPECT_EQ(stored.refusal, QString());
        const qint64 balance = finance::SALVAR_SALDOS(db, mine.stamp, 1, 0, {QDate(2026, 3, 10 + number), money("1000.00")});
        return LedgerRecords {finance::insertTitleRow(db, mine, row), stored.id, 0, balance};
    };
    const auto other = database.openAnother();
    for (const Editor& editor : editors) {
        LedgerRecords records = newRecords();
        // The settlement correction is recognised by the start of its expected message. If that
        // wording changed, its settlement would stay 0 and the editor would have no record to
        // open.
        if (editor.message.startsWith(u"A Baixa"_s)) {
            finance::SettlementEntry entry;
            entry.Data_Baixa = QDate(2026, 3, 5);
            entry.Valor_Baixa = money("10.00");
            records.settlement = finance::LANCAR_BAIXA(db, mine.stamp, 1, records.title, entry).ID_C_PAGAR_RECEBER_MOV;
            ASSERT_NE(records.settlement, 0);
        }
        testing_support::expectTheLaterSaveRefused(db, *other, editor, records);
    }
    // Fresh records, so the title has no settlement yet and its value is still 25,00 when A
    // retypes it.
    const LedgerRecords settled = newRecords();
    testing_support::expectTheLaterSaveRefused(db, *other, settlement, settled);
    // The title began at 25,00 and A made it 60,00, so a settlement of 25,00 here would mean that
    // B's outdated balance had been used.
    const auto paid = db.selectOne(u"SELECT Valor_Baixa FROM C_PAGAR_RECEBER_MOV WHERE ID_C_PAGAR_RECEBER = ?"_s, {settled.title});
    ASSERT_TRUE(paid.has_value());
    EXPECT_EQ(paid->decimal(u"Valor_Baixa"_s), money("60.00")) << "B's list, read again, settled the 60,00 it then showed";
}

// The account map's entry frame saving a row another workstation saved since it was opened.
TEST(StaleWindows, ChangedMeanwhileTheAccountMapsLaterSaveIsRefused)
{
    testing_support::TestDatabase database {testing_support::fullSchemaTemplate()};
    platform::Database& db = database.db();
    const common::AuditStamp stamp {QDate(2026, 3, 5), QTime(10, 0), u"ANA"_s};
    const testing_support::SavedBackEditor<qint64> editor {"account map", u"Este item do mapa foi alterado em outra estação."_s,
        [](platform::Database& db, const qint64& key) {
            // The repository hands the loaded record back through the pointer, and its own result
            // only tells whether the row was found.
            common::LoadedRecord loaded;
            EXPECT_TRUE(finance::AccountMapRepository(db, {1}).CARREGA_PLANO_CONTAS_MAPA_EDITANDO(key, &loaded));
            return loaded;
        },
        [&](platform::Database& db, const qint64& key, const common::LoadedRecord& loaded, bool first) {
            // A makes the row a supplier's, B a debit one.
            finance::AccountMapRepository map(db, {1});
            // Read again without asking for a loaded record, so the one passed in by the caller
            // stays the measure of staleness.
            finance::AccountMapEntry typed = *map.CARREGA_PLANO_CONTAS_MAPA_EDITANDO(key);
            // Each writer flips both flags of one pair and leaves the other pair alone, so the
            // stored flags show whose save went through.
            if (first) {
                typed.cliente = false;
                typed.fornecedor = true;
            } else {
                typed.credito = false;
                typed.debito = true;
            }
            return testing_support::refusalOf<common::DocumentRefused>([&] { (void)map.SALVAR_PLANO_CONTAS_MAPA(key, typed, stamp, loaded); });
        },
        [](platform::Database& db, const qint64& key) {
            return testing_support::storedColumns(db, u"PLANO_DE_CONTAS_MAPA"_s, u"ID_MAPA_CONTAS"_s, key,
                                                  {u"Cliente"_s, u"Fornecedor"_s, u"Credito"_s, u"Debito"_s});
        }};
    // Key 0 creates the row and the call returns its new key. Fields not named here keep the
    // defaults of AccountMapEntry.
    const qint64 key = finance::AccountMapRepository(db, {1}).SALVAR_PLANO_CONTAS_MAPA(0, {.idEntidade = 7, .idEmpresa = 1}, stamp);
    const auto other = database.openAnother();
    testing_support::expectTheLaterSaveRefused(db, *other, editor, key);
}

// The account map's entry frame saving a row another workstation changed or deleted since it
// was opened: refused with the guard's message naming what happened, never a database error,
// and the row stays as the other workstation left it.
TEST(StaleWindows, ChangedMeanwhileTheAccountMapsSaveOverARowChangedOrDeletedIsRefusedWithTheGuardsMessage)
{
    testing_support::TestDatabase database {testing_support::fullSchemaTemplate()};
    platform::Database& db = database.db();
    const common::AuditStamp mine {QDate(2026, 3, 5), QTime(10, 0), u"ANA"_s};
    const common::AuditStamp theirs {QDate(2026, 3, 5), QTime(9, 0), u"BIA"_s};
    struct Case {
        const char* name;
        // What the other workstation does to the row, given a repository on its own connection.
        // Inside the cases below, the name theirs means the audit stamp, not this member.
        std::function<void(finance::AccountMapRepository& map, qint64 key)> theirs;
        QString told;
    };
    const Case cases[] = {
        {"changed meanwhile",
            [&](finance::AccountMapRepository& map, qint64 key) {
                common::LoadedRecord loaded;
                // The other side loads its own current record first, so its save is not stale and
                // can go through.
                finance::AccountMapEntry typed = *map.CARREGA_PLANO_CONTAS_MAPA_EDITANDO(key, &loaded);
                typed.provisao = false;
                typed.baixa = true;
                (void)map.SALVAR_PLANO_CONTAS_MAPA(key, typed, theirs, loaded);
            },
            u"Este item do mapa foi alterado em outra estação."_s},
        {"deleted meanwhile", [&](finance::AccountMapRepository& map, qint64 key) { map.EXCLUINDO_PLANO_CONTAS_MAPA(key, theirs); },
            u"Este item do mapa foi excluído em outra estação."_s},
    };
    const auto other = database.openAnother();
    int partner = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finance::AccountMapRepository map(db, {1});
        // Each case gets a row for a different idEntidade, 41 and then 42, so the second does not
        // meet the row left by the first.
        const qint64 key = map.SALVAR_PLANO_CONTAS_MAPA(0, {.idEntidade = ++partner, .idEmpresa = 1}, mine);
        common::LoadedRecord loaded;
        finance::AccountMapEntry typed = *map.CARREGA_PLANO_CONTAS_MAPA_EDITANDO(key, &loaded);
        finance::AccountMapRepository theirMap(*other, {1});
        c.theirs(theirMap, key);
        // Read after the other workstation has written, since that state, and not the original
        // one, is what the refused save must leave in place.
        const QString left = testing_support::storedColumns(db, u"PLANO_DE_CONTAS_MAPA"_s, u"ID_MAPA_CONTAS"_s, key,
            {u"Provisao"_s, u"Baixa"_s, u"Credito"_s, u"Debito"_s, u"EXCLUIDO"_s, u"USUARIO_ULT_ALT"_s});

        typed.credito = false;
        typed.debito = true;
        EXPECT_EQ(testing_support::refusalOf<common::DocumentRefused>([&] { (void)map.SALVAR_PLANO_CONTAS_MAPA(key, typed, mine, loaded); }),
            c.told);
        // EXCLUIDO and USUARIO_ULT_ALT are among the compared columns, so a save that revived a
        // deleted row or merely restamped it would be caught as well.
        EXPECT_EQ(testing_support::storedColumns(db, u"PLANO_DE_CONTAS_MAPA"_s, u"ID_MAPA_CONTAS"_s, key,
                      {u"Provisao"_s, u"Baixa"_s, u"Credito"_s, u"Debito"_s, u"EXCLUIDO"_s, u"USUARIO_ULT_ALT"_s}),
            left);
    }
}

} // namespace
