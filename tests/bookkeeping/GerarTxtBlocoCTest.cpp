/*
 * Runs the block C export through its public entry points on a throwaway database and checks the
 * two things a user gets from it: the dialogs shown and the file saved. Dialog answers are queued
 * in a ScopedDialogs before a run, and its recorded save requests and messages are read
 * afterwards. Good runs are compared byte for byte with golden files or read back through the
 * outside reader's check. Failing runs must give one error message each and leave the output
 * folder as it was. Each test starts from its own EfdFixture, so changes made to the rows stay
 * within it.
 */
#include "EfdFixture.h"
#include "HostileTexts.h"
#include "OutsideFileCheck.h"

#include "bookkeeping/ui/GerarTxtBlocoC.h"
#include "platform/data/Database.h"
#include "platform/widgets/ScopedDialogs.h"
#include "common/LoginAccess.h"
#include "shell/ui/MDI.h"
#include "shell/ui/ReportMenu.h"
#include "common/ui/desk/SearchWindowRegistry.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;
using bookkeeping::EfdDirection;

namespace bookkeeping_test {
namespace {

// Compared as a whole text. Failure tests also check that no message equals it, so a run may not
// report an error and success together.
const QString kSuccess = u"TXT BLOCO C (C100) GERADO COM EXITO"_s;

// A file that cannot be opened reads as no bytes, just like an empty one, so a test that must tell
// the two apart asks QFile::exists as well.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files compared with a golden file pass the readers' check with it.
QByteArray goldenBytes(const char* name)
{
    // EFD_GOLDEN_DIR has to be defined by the build as a quoted string, because it is joined to
    // "/" as adjacent literals.
    const QByteArray bytes = bytesOf(QStringLiteral(EFD_GOLDEN_DIR "/") + QString::fromLatin1(name));
    (void)testing_support::checkedOutsideFileLines(bytes);
    return bytes;
}

// Gives the texts in the order they were recorded. Comparing the whole list with a one-element
// list also proves that nothing else was shown.
QStringList messages(platform::ScopedDialogs& dialogs)
{
    QStringList texts;
    for (const platform::MessageRequest& m : dialogs->messages())
        texts.append(m.text);
    return texts;
}

// googletest builds a new object for each test, so the database, the folders and the queued
// answers start fresh every time.
class GerarTxtBlocoCTest : public ::testing::Test {
protected:
    // The day is fixed at 5 March 2024 so that the proposed file name can be predicted. The
    // observer sees the lines as they are written, and by throwing it can play the part of a
    // failing write.
    bookkeeping::EfdExportOptions options(bookkeeping::EfdBlockCWriter::LineSink observer = {})
    {
        return {fixture.nfe().session().programFolder(), QDate(2024, 3, 5), std::move(observer)};
    }

    // The period covers the whole of March 2024, the month in which the fixture's documents lie.
    // An answer for the save dialog has to be queued before this is called.
    void run(EfdDirection direction, const bookkeeping::EfdExportOptions& o)
    {
        bookkeeping::GERAR_TXT_BLOCO_C(fixture.db(), direction, QDate(2024, 3, 1), QDate(2024, 3, 31), fixture.companyId(), o);
    }

    QString path(const char* name) { return QDir(fixture.nfe().outputFolder()).filePath(QString::fromLatin1(name)); }

    // Declared before the dialogs, so it is built first and destroyed last.
    EfdFixture fixture;
    platform::ScopedDialogs dialogs;
};

// The chosen path differs from the proposed one, which shows that the file goes where the dialog's
// answer says and that the proposal is only a suggestion.
TEST_F(GerarTxtBlocoCTest, TheSavedFilesAreTheGoldenFilesAndTheProposalNamesCompanyDirectionAndDay)
{
    const struct {
        EfdDirection direction;
        const char* golden;
        QString proposal;
    } cases[] = {{EfdDirection::Exits, "fixture_saidas.txt", u"BLOCO_C/Metalúrgic_C100_Saidas_05_03_2024-.txt"_s},
        {EfdDirection::Entries, "fixture_entradas.txt", u"BLOCO_C/Metalúrgic_C100_Entradas_05_03_2024-.txt"_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        // Each direction gets its own recorder, so the single save request and single message
        // expected below belong to this run and not to the one before.
        platform::ScopedDialogs local;
        local->answerFile(path(c.golden));
        run(c.direction, options());
        ASSERT_EQ(local->saveRequests().size(), 1u);
        const platform::FileRequest& asked = local->saveRequests()[0];
        EXPECT_EQ(asked.title, u"SALVANDO ARQUIVO TXT BLOCO C"_s);
        EXPECT_EQ(asked.filter, u"Arquivos Textos (*.txt)|*.txt"_s);
        // Only the end is compared, because what comes before it depends on where the throwaway
        // program folder lies.
        EXPECT_TRUE(asked.fileName.endsWith(c.proposal)) << asked.fileName.toStdString();
        // The folder named in the proposal must be there after the run, even though the file
        // itself was saved somewhere else.
        EXPECT_TRUE(QDir(fixture.nfe().session().programFolder()).exists(u"BLOCO_C"_s));
        // Compared as raw bytes, so a change of encoding or line ending fails here as well as a
        // change of content.
        EXPECT_EQ(bytesOf(path(c.golden)), goldenBytes(c.golden));
        EXPECT_EQ(messages(local), QStringList {kSuccess});
        EXPECT_EQ(local->messages()[0].icon, platform::MessageIcon::Exclamation);
    }
}

// An empty file name is how the save dialog reports that it was cancelled.
TEST_F(GerarTxtBlocoCTest, CancelWritesNothingAndSaysNothing)
{
    dialogs->answerFile(QString());
    run(EfdDirection::Exits, options());
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_TRUE(QDir(fixture.nfe().outputFolder()).entryList(QDir::Files).isEmpty());
}

// Three runs fail for different reasons: while writing, while reading and on opening the target.
// They share one recorder, so their messages add up to three, in the order of the runs.
TEST_F(GerarTxtBlocoCTest, AFailureMidwayLeavesTheOlderFileAndNoSuccess)
{
    const QString target = path("saidas.txt");
    {
        // The inner scope closes the older file before the export starts, so its bytes are on disk
        // and no handle is left open on the target.
        QFile older(target);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older bytes");
    }
    // A write that fails after the first document record.
    dialogs->answerFile(target);
    // The flag is static so that it survives from one call to the next. The first C100 line sets
    // it and passes; the line after that, whatever its record, throws. By then part of the output
    // has been produced, which is the state in which an older file could be damaged.
    run(EfdDirection::Exits, options([](const QString& line) {
        static bool seenDocument = false;
        if (seenDocument)
            throw std::runtime_error("disco cheio");
        seenDocument = line.startsWith(u"|C100|"_s);
    }));
    // A line query that fails.
    fixture.db().executeUnprepared(u"DROP VIEW CON_EFD_C170"_s);
    // The same target is answered again, so the second failure is also tried against the older
    // file.
    dialogs->answerFile(target);
    run(EfdDirection::Exits, options());
    // A folder that is not there.
    dialogs->answerFile(path("sem/pasta/saidas.txt"));
    run(EfdDirection::Entries, options());

    // Checked after all the runs: neither failure aimed at this target may have truncated or
    // replaced it.
    EXPECT_EQ(bytesOf(target), QByteArray("older bytes"));
    // The missing folders are not created for the user; the run fails with a message instead.
    EXPECT_FALSE(QFile::exists(path("sem/pasta/saidas.txt")));
    const QStringList texts = messages(dialogs);
    ASSERT_EQ(texts.size(), 3);
    for (const QString& text : texts) {
        EXPECT_TRUE(text.startsWith(u"Não foi possível gravar o arquivo TXT BLOCO C."_s)) << text.toStdString();
        EXPECT_NE(text, kSuccess);
    }
    // Only the first cause is compared by its wording, since that text was thrown by the test
    // itself.
    EXPECT_TRUE(texts[0].contains(u"disco cheio"_s));
    // The older file must be the only one listed, so a part-written file under another visible
    // name would fail here.
    EXPECT_EQ(QDir(fixture.nfe().outputFolder()).entryList(QDir::Files), QStringList {u"saidas.txt"_s});
}

// Goes the way a user does, from the menu entry through the two period questions to the save
// dialog, and expects the same bytes as the direct call.
TEST_F(GerarTxtBlocoCTest, TheMenuEntryAsksThePeriodAndWritesTheExitsFile)
{
    common::Session& session = fixture.nfe().session().session();
    // The menu passes no export options, so the program folder has to reach the routine through
    // the session.
    session.CAMINHO_APLICACAO = fixture.nfe().session().programFolder();
    // The login kind is global to the process and is set back to None once the entry has been
    // triggered, so that later tests do not inherit it.
    common::setLoginKind(common::LoginKind::Support);
    desk::WindowRegistry windows;
    desk::SearchWindowRegistry searches;
    shell::MDI mdi(windows, searches);
    auto* menu = new shell::ReportMenu(&mdi);
    // Both directions are attached, so triggering the exits entry also shows that it is tied to
    // the right one: the entries routine would propose another name and write other bytes.
    menu->setExportRoutine(u"GERAR_TXT_BLOCO_C_SAIDAS"_s, &bookkeeping::GERAR_TXT_BLOCO_C_SAIDAS);
    menu->setExportRoutine(u"GERAR_TXT_BLOCO_C_ENTRADAS"_s, &bookkeeping::GERAR_TXT_BLOCO_C_ENTRADAS);

    auto* entry = mdi.findChild<QAction*>(u"Mnu_Exportar_Bloco_C_Saida"_s);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), u"Exportar Bloco C100 - Saídas"_s);
    ASSERT_TRUE(entry->isEnabled());
    // Answers are queued in the order the questions come: first day, last day, then the file.
    dialogs->answerInput(u"01/03/2024"_s);
    dialogs->answerInput(u"31/03/2024"_s);
    dialogs->answerFile(path("menu.txt"));
    entry->trigger();
    common::setLoginKind(common::LoginKind::None);

    ASSERT_EQ(dialogs->saveRequests().size(), 1u);
    // No day can be passed in through the menu, so the name carries today's date.
    EXPECT_TRUE(dialogs->saveRequests()[0].fileName.endsWith(
        u"BLOCO_C/Metalúrgic_C100_Saidas_"_s + QDate::currentDate().toString(u"dd_MM_yyyy"_s) + u"-.txt"_s));
    // The golden file still matches although the day of the run differs, so that day must not
    // reach the file's content.
    EXPECT_EQ(bytesOf(path("menu.txt")), goldenBytes("fixture_saidas.txt"));
    EXPECT_EQ(messages(dialogs), QStringList {kSuccess});
}

// Goods-in invoices of the period that block C does not hold for their document type (one saved
// with "Tipo de Documento" left empty, a CT-e 57) are named, each with its supplier and why,
// before the closing message: a notice, not a stop. The file is the one the run writes without
// them; an invoice outside the period or without lines is not named, and an exits run never
// names any.
TEST_F(GerarTxtBlocoCTest, AnEntriesRunNamesTheInvoicesItLeavesOutForTheirDocumentType)
{
    platform::Database& db = fixture.db();
    // Stores 0 as the document type, which the notice words as "sem Tipo de Documento".
    const auto withoutType = [&db](qint64 invoice) {
        db.update(u"NOTA_FISCAL_ENTRADA"_s, u"ID_NOTA_FISCAL_ENTRADA"_s, invoice, {{u"ID_TIPO_DOCUMENTO"_s, 0}});
    };
    const qint64 carrier = fixture.partner(u"Transportadora Ligeira Ltda"_s, u"11.444.777/0001-61"_s);
    // Four purchases are added to the fixture's own 5678. 5679 has no type and 13 is of type 57,
    // so both are named. 5680 was entered on 2 April, outside the period, and 5681 loses its only
    // line, so neither is named although they have no type either.
    withoutType(fixture.purchase(fixture.supplierId, u"55"_s, 5679, QDate(2024, 3, 7)));
    fixture.purchase(carrier, u"57"_s, 13, QDate(2024, 3, 8));
    withoutType(fixture.purchase(fixture.supplierId, u"55"_s, 5680, QDate(2024, 4, 2)));
    const qint64 noLines = fixture.purchase(fixture.supplierId, u"55"_s, 5681, QDate(2024, 3, 9));
    withoutType(noLines);
    // The line is flagged as deleted and its row stays, so a flagged line must count as no line at
    // all.
    db.execute(u"UPDATE NOTA_FISCAL_ENTRADA_ITENS SET EXCLUIDO = ? WHERE ID_NOTA_FISCAL_ENTRADA = ?"_s, {true, noLines});

    dialogs->answerFile(path("entradas.txt"));
    run(EfdDirection::Entries, options());
    ASSERT_EQ(dialogs->messages().size(), 2u) << messages(dialogs).join(u" / "_s).toStdString();
    const platform::MessageRequest& notice = dialogs->messages()[0];
    // Number 13 comes before 5679 although it was both added and entered later, so the list does
    // not follow the order of entry.
    EXPECT_EQ(notice.text,
        u"Estas 2 notas de entrada do período ficaram fora do arquivo, porque o Tipo de Documento delas não é um dos "
        u"que o arquivo leva (01, 1B, 04, 55 ou 65):\n"
        u"\nNota 13, fornecedor Transportadora Ligeira Ltda: Tipo de Documento 57."
        u"\nNota 5679, fornecedor Siderúrgica Fornecedora S.A.: sem Tipo de Documento."
        u"\n\nPara incluí-las, escolha o Tipo de Documento de cada nota em \"NFe Recebimento › Lançar NFe Recebimento\" "
        u"e gere o arquivo de novo."_s);
    EXPECT_EQ(notice.title, u"ATENÇÃO."_s);
    EXPECT_EQ(notice.icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(dialogs->messages()[1].text, kSuccess);
    // The file holds the invoice of type 55 alone, as the run writes it.
    const QStringList lines = testing_support::checkedOutsideFileLines(bytesOf(path("entradas.txt")));
    // Each record begins with a bar, so section 0 is empty, section 1 is "C100" and section 8 is
    // the eighth field, the document number.
    QStringList numbers;
    for (const QString& line : lines) {
        if (line.startsWith(u"|C100|"_s))
            numbers << line.section(u'|', 8, 8);
    }
    EXPECT_EQ(numbers, QStringList {u"5678"_s});

    // A separate recorder keeps the two messages of the entries run out of the count. The database
    // still holds the untyped purchases, which an exits run must pass over in silence.
    platform::ScopedDialogs exits;
    exits->answerFile(path("saidas.txt"));
    run(EfdDirection::Exits, options());
    EXPECT_EQ(messages(exits), QStringList {kSuccess});
}

// A field the layout requires that cleans to nothing (Unicode blanks, a separator, punctuation
// or nothing stored; a document's freight box left empty), or a document line whose CST_ICMS lacks
// its origin or ICMS situation: the run stops after the save dialog with a message naming the
// party, document or item and the field (title "Erro."), no success is told and no file is
// written. An optional field of blanks alone is left empty and the file is written.
TEST(FileTexts, EfdRequiredFieldsThatCleanToNothingStopTheRun)
{
    const QChar nbsp = testing_support::kNoBreakSpace;
    // The two entry cases take the origin and the ICMS situation away through the CFOP row of the
    // purchase line, so they need its key. An exit line carries its origin itself and is changed
    // directly.
    const auto entryCfop = [](EfdFixture& f) {
        return f.db().scalar(u"SELECT ID_CFOP FROM NOTA_FISCAL_ENTRADA_ITENS WHERE ID_NOTA_FISCAL_ENTRADA_ITEM = ?"_s,
            {f.purchaseLineId}).toLongLong();
    };
    struct Case {
        const char* why;
        EfdDirection direction;
        std::function<void(EfdFixture&)> change;
        QString message; // empty: the file is written
    };
    const std::vector<Case> cases {
        {"a customer named with no-break spaces and an em space", EfdDirection::Exits,
            [&](EfdFixture& f) {
                // The name looks blank but is not an empty string, so a plain test for emptiness
                // would let it through. With no name to show, the message identifies the party by
                // its tax number.
                f.db().update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, f.nfe().recipientId,
                    {{u"RazaoSocial"_s, QString(nbsp) + nbsp + QChar(0x2003)}});
            },
            u"Cliente 34028316000103 sem Razão Social."_s},
        {"a supplier named with a separator among Unicode blanks", EfdDirection::Entries,
            [](EfdFixture& f) {
                // The bar separates fields in the file and cannot stay inside one. Once it is
                // taken out only blanks remain, so the name counts as missing.
                f.db().update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, f.supplierId,
                    {{u"RazaoSocial"_s, testing_support::unicodeBlanks(2, 101) + u"|"_s + testing_support::unicodeBlanks(3, 102)}});
            },
            u"Fornecedor 12345678000195 sem Razão Social."_s},
        {"a supplier named with punctuation the file removes", EfdDirection::Entries,
            [](EfdFixture& f) { f.db().update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, f.supplierId, {{u"RazaoSocial"_s, u" .-/ "_s}}); },
            u"Fornecedor 12345678000195 sem Razão Social."_s},
        {"an item described with Unicode blanks", EfdDirection::Exits,
            [](EfdFixture& f) {
                f.db().update(u"ITEM"_s, u"ID_ITEM"_s, 1002, {{u"DESCRI_EXT_ITEM"_s, testing_support::unicodeBlanks(4, 103)}});
            },
            u"Item i1002 sem Descrição do produto."_s},
        {"an item never described", EfdDirection::Entries,
            [](EfdFixture& f) { f.db().update(u"ITEM"_s, u"ID_ITEM"_s, 1004, {{u"DESCRI_EXT_ITEM"_s, QVariant()}}); },
            u"Item i1004 sem Descrição do produto."_s},
        {"an entry whose item and CFOP give no origin", EfdDirection::Entries,
            [&](EfdFixture& f) { f.db().update(u"CFOP"_s, u"ID_CFOP"_s, entryCfop(f), {{u"ID_ORIGEM"_s, 0}}); },
            u"Nota 5678, item 1 (i1004) sem Origem da mercadoria."_s},
        {"an exit line without origin", EfdDirection::Exits,
            [](EfdFixture& f) {
                // Index 1 is the second line of the invoice, which the message gives as "item 2".
                f.db().update(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, f.nfe().itemIds[1], {{u"ID_ORIGEM"_s, 0}});
            },
            u"Nota 1234, item 2 (i1002) sem Origem da mercadoria."_s},
        {"an entry whose CFOP gives no ICMS situation", EfdDirection::Entries,
            [&](EfdFixture& f) { f.db().update(u"CFOP"_s, u"ID_CFOP"_s, entryCfop(f), {{u"ID_CST_ICMS"_s, 0}}); },
            u"Nota 5678, item 1 (i1004) sem CST ICMS."_s},
        {"a company trade name of blanks", EfdDirection::Exits,
            [&](EfdFixture& f) {
                f.db().update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, f.nfe().emitterId, {{u"Fantasia"_s, nbsp + u"\t"_s + QChar(0x3000)}});
            },
            u"Empresa sem Nome Fantasia."_s},
        // An older invoice's series, kept from before its box took three digits at most: the
        // field would be written empty and the reader refuse the invoice against its key.
        {"an older entry whose series is longer than its field", EfdDirection::Entries,
            [](EfdFixture& f) { f.db().execute(u"UPDATE NOTA_FISCAL_ENTRADA SET SERIE = ?"_s, {u"1000"_s}); },
            u"Nota 5678 sem Série."_s},
        {"an older exit whose series is longer than its field", EfdDirection::Exits,
            [](EfdFixture& f) { f.db().execute(u"UPDATE NOTA_FISCAL_SAIDA SET SERIE = ?"_s, {1000}); }, u"Nota 1234 sem Série."_s},
        // IND_FRT: the goods-in's "Frete" box, the invoice's "Frete por Conta".
        {"a goods-in saved with the Frete box empty", EfdDirection::Entries,
            [](EfdFixture& f) { f.db().execute(u"UPDATE NOTA_FISCAL_ENTRADA SET MODALIDADE_FRETE = ?"_s, {QString()}); },
            u"Nota 5678 sem Frete."_s},
        {"a goods-in whose Frete was never stored", EfdDirection::Entries,
            [](EfdFixture& f) { f.db().execute(u"UPDATE NOTA_FISCAL_ENTRADA SET MODALIDADE_FRETE = NULL"_s); },
            u"Nota 5678 sem Frete."_s},
        {"an older exit whose Frete por Conta is blanks", EfdDirection::Exits,
            [&](EfdFixture& f) { f.db().execute(u"UPDATE NOTA_FISCAL_SAIDA SET MODALIDADE_FRETE = ?"_s, {QString(nbsp) + u" "_s}); },
            u"Nota 1234 sem Frete por Conta."_s},
        {"a goods-in without freight", EfdDirection::Entries,
            [](EfdFixture& f) { f.db().execute(u"UPDATE NOTA_FISCAL_ENTRADA SET MODALIDADE_FRETE = ?"_s, {u"9 - Sem Frete"_s}); },
            QString()},
        {"an entry of series 999", EfdDirection::Entries,
            [](EfdFixture& f) { f.db().execute(u"UPDATE NOTA_FISCAL_ENTRADA SET SERIE = ?"_s, {u"999"_s}); }, QString()},
        {"an optional complement of Unicode blanks alone", EfdDirection::Entries,
            [](EfdFixture& f) {
                // There is no WHERE, so every address gets the blanks. The field is optional, so
                // the run has to succeed.
                f.db().execute(u"UPDATE ENTIDADE_ENDERECO SET Complemento = ?"_s, {testing_support::unicodeBlanks(5, 104)});
            },
            QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A new database and output folder for each case, so that one change cannot hide or cause
        // another's message.
        EfdFixture f;
        c.change(f);
        platform::ScopedDialogs dialogs;
        const QString target = QDir(f.nfe().outputFolder()).filePath(u"bloco_c.txt"_s);
        dialogs->answerFile(target);
        bookkeeping::GERAR_TXT_BLOCO_C(f.db(), c.direction, QDate(2024, 3, 1), QDate(2024, 3, 31), f.companyId(),
            {f.nfe().session().programFolder(), QDate(2024, 3, 5), {}});
        // Exactly one message in either outcome: success alone, or the error alone.
        ASSERT_EQ(dialogs->messages().size(), 1u) << messages(dialogs).join(u" / "_s).toStdString();
        const platform::MessageRequest& told = dialogs->messages()[0];
        if (c.message.isEmpty()) {
            EXPECT_EQ(told.text, kSuccess);
            EXPECT_FALSE(testing_support::checkedOutsideFileLines(bytesOf(target)).isEmpty());
            continue;
        }
        EXPECT_EQ(told.text, c.message);
        EXPECT_EQ(told.title, u"Erro."_s);
        EXPECT_EQ(told.icon, platform::MessageIcon::Critical);
        // Hidden files are listed too, so a temporary file left behind by the stopped run would be
        // noticed.
        EXPECT_TRUE(QDir(f.nfe().outputFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "nothing written";
    }
}

} // namespace
} // namespace bookkeeping_test
