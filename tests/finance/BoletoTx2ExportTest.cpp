// A run of the slip file writer as its buttons start it: the save dialog, the messages, and
// a file written whole or not at all.
#include "HostileTexts.h"
#include "SlipFixture.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "finance/ui/BoletoTx2Export.h"
#include "finance/ui/Form_Financeiro.h"
#include "platform/widgets/ScopedDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Exports one bank slip through GERAR_ARQUIVO_TX2_BOLETO, with scripted dialogs in place of the
// user, and checks the return value, the messages told and the bytes at the chosen path. A test
// stores slips in the session's database, queues the path with answerFile, then calls the export
// or clicks the ledger's button. The answer has to be queued first, because the save dialog is
// asked for during the call. Session, dialogs and temporary folder are new for each test, so
// messages and saved files start empty.
class SlipFileRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        run.session().login.ID_EMPRESA_LOGADA = 1;
        run.session().login.USUARIO_LOGADO = u"ANA"_s;
        // The fixed server date ends up in the proposed file name: 2015-03-05 and slip 17 give
        // Boleto_2015_03_05_NumBoleto_17_.txt.
        run.session().DATA_SERVIDOR = QDate(2015, 3, 5);
        ASSERT_TRUE(out.isValid());
    }
    // Gives the texts in the order told since the test began, not since the last run; a test with
    // several runs has to skip the earlier ones itself.
    QStringList messageTexts()
    {
        QStringList texts;
        for (const auto& message : dialogs->messages())
            texts << message.text;
        return texts;
    }
    // A file that cannot be opened reads as empty, just like an empty one, so the checks compare
    // with content that is not empty.
    QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    testing_support::TestSession run;
    platform::ScopedDialogs dialogs;
    QTemporaryDir out;
};

TEST_F(SlipFileRun, TheGoldenSlipIsWrittenWhereTheUserChose)
{
    finance_tests::addGoldenSlip(run.db());
    const QString path = out.filePath(u"escolhido.txt"_s);
    dialogs->answerFile(path);
    // The slip was stored without naming an id, so this relies on 17 being the fixture's default.
    EXPECT_TRUE(finance::GERAR_ARQUIVO_TX2_BOLETO(nullptr, 17));

    // An ASSERT, since front() below needs at least one request.
    ASSERT_EQ(dialogs->saveRequests().size(), 1u);
    const platform::FileRequest& asked = dialogs->saveRequests().front();
    EXPECT_EQ(asked.title, u"SALVANDO ARQUIVO TX2 BOLETO"_s);
    EXPECT_EQ(asked.filter, u"Arquivos Textos (*.txt)|*.txt"_s);
    EXPECT_EQ(asked.fileName, u"Boleto_2015_03_05_NumBoleto_17_.txt"_s);
    // Both sides pass through QDir, so a difference in separators alone does not fail the
    // comparison.
    EXPECT_EQ(QDir(asked.folder).absolutePath(), QDir(run.programFolder()).absoluteFilePath(u"BOLETOS/INCLUSAO"_s));
    EXPECT_TRUE(QDir(asked.folder).exists()) << "the proposed folder is made when missing";
    // The two messages about the guarantor are warnings: the run goes on after them and the
    // success message comes last.
    EXPECT_EQ(messageTexts(), QStringList({u"Sacado Avalista não encontrado."_s, u"Endereço Principal do Sacado Avalista não encontrado."_s,
                                           u"BOLETO GERADO COM EXITO!"_s}));
    EXPECT_EQ(dialogs->messages().front().title, u"Erro. "_s);
    EXPECT_EQ(read(path), finance_tests::goldenBytes());
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{u"escolhido.txt"_s}) << "no temporary file left";
}

TEST_F(SlipFileRun, CancelWritesNothingAndSaysNothing)
{
    finance_tests::addGoldenSlip(run.db());
    // A null path plays the part of the user closing the save dialog.
    dialogs->answerFile(QString());
    EXPECT_FALSE(finance::GERAR_ARQUIVO_TX2_BOLETO(nullptr, 17));
    EXPECT_TRUE(dialogs->messages().empty());
    // A missing folder lists as empty too, so this holds whether or not the run made the folder.
    EXPECT_TRUE(QDir(run.programFolder() + u"/BOLETOS/INCLUSAO"_s).entryList(QDir::Files).isEmpty());
}

TEST_F(SlipFileRun, AFolderThatCannotBeWrittenIsNamedAndLeavesNoFile)
{
    finance_tests::addGoldenSlip(run.db());
    // A plain file stands where the path needs a folder, so nothing can be created below it.
    // Unlike a folder with its write permission removed, this fails for an administrator's account
    // as well.
    QFile blocker(out.filePath(u"naopasta"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = out.filePath(u"naopasta/boleto.txt"_s);
    dialogs->answerFile(path);
    EXPECT_FALSE(finance::GERAR_ARQUIVO_TX2_BOLETO(nullptr, 17));
    const QStringList texts = messageTexts();
    ASSERT_FALSE(texts.isEmpty());
    // Only the last message has to name the path, as warnings may come before it. The path is
    // compared in the platform's own form, with backslashes on Windows.
    EXPECT_TRUE(texts.back().contains(QDir::toNativeSeparators(path))) << texts.back().toStdString();
    EXPECT_FALSE(texts.contains(u"BOLETO GERADO COM EXITO!"_s));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{u"naopasta"_s});
}

TEST_F(SlipFileRun, AnExistingFileIsReplacedOnlyByACompleteOne)
{
    const finance_tests::GoldenSlip slip = finance_tests::addGoldenSlip(run.db());
    const QString path = out.filePath(u"boleto.txt"_s);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // A marker unlike any slip file: finding it after a refused run shows the file was neither
    // emptied nor partly overwritten.
    old.write("anterior");
    old.close();

    // The two refusals come from different lookups: id 0 matches no slip, while this slip exists
    // but points to payer 0, which matches no payer.
    const qint64 semSacado = run.db().insert(u"BOLETOS"_s, u"ID_BOLETO"_s, {{u"ID_EMPRESA"_s, 1}, {u"ID_ENTIDADE_SACADO"_s, 0}, {u"EXCLUIDO"_s, false}});
    for (const qint64 id : {qint64(0), semSacado}) {
        dialogs->answerFile(path);
        EXPECT_FALSE(finance::GERAR_ARQUIVO_TX2_BOLETO(nullptr, id));
        EXPECT_EQ(read(path), QByteArray("anterior")) << id;
    }
    EXPECT_EQ(messageTexts(), QStringList({u"Boleto não encontrado."_s, u"Sacado não encontrado."_s}));

    dialogs->answerFile(path);
    EXPECT_TRUE(finance::GERAR_ARQUIVO_TX2_BOLETO(nullptr, slip.idBoleto));
    // Comparing all the bytes also shows that nothing of the old content is left before or after
    // the new one.
    EXPECT_EQ(read(path), finance_tests::goldenBytes());
}

// A payer whose name is nothing once cleaned (Unicode blanks, a separator, nothing stored) stops
// the run after the save dialog: the message names the payer and the field, no success is told,
// and the file at the path is left as it was. A payer's name of words among such blanks is
// written.
TEST_F(SlipFileRun, APayerWithoutANameStopsTheRunAndWritesNothing)
{
    const QChar nbsp = testing_support::kNoBreakSpace;
    const QString name = testing_support::randomLetters(9, 121);
    const struct {
        const char* why;
        QVariant stored;
        bool written;
    } cases[] = {
        {"no-break spaces alone", QString(nbsp) + nbsp + nbsp, false},
        {"Unicode blanks around a separator", testing_support::unicodeBlanks(3, 122) + u"|"_s + testing_support::unicodeBlanks(2, 123), false},
        {"nothing stored", QVariant(), false},
        {"a name among Unicode blanks", testing_support::unicodeBlanks(2, 124) + name + nbsp, true},
    };
    const finance_tests::GoldenSlip slip = finance_tests::addGoldenSlip(run.db());
    const QString path = out.filePath(u"boleto.txt"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The marker is written again for each case, so the result does not depend on what the
        // case before left at the path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("anterior");
        old.close();
        run.db().update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, slip.idSacado, {{u"RazaoSocial"_s, c.stored}});
        // Messages add up over the cases. The count taken here lets mid() below keep just this
        // run's texts; otherwise a success told in one case would be found by the checks of a
        // later refusal.
        const auto told = dialogs->messages().size();
        dialogs->answerFile(path);
        EXPECT_EQ(finance::GERAR_ARQUIVO_TX2_BOLETO(nullptr, slip.idBoleto), c.written);
        const QStringList texts = messageTexts().mid(qsizetype(told));
        if (c.written) {
            EXPECT_EQ(texts.back(), u"BOLETO GERADO COM EXITO!"_s);
            // The line breaks on both sides make this a check of the entire line, so a blank left
            // before or after the name would fail it.
            EXPECT_TRUE(read(path).contains("\r\nSacadoNome=" + name.toLatin1() + "\r\n"));
            continue;
        }
        EXPECT_EQ(texts.back(), u"Sacado sem Razão Social."_s) << texts.join(u" / "_s).toStdString();
        EXPECT_EQ(dialogs->messages().back().title, u"Erro. "_s);
        EXPECT_FALSE(texts.contains(u"BOLETO GERADO COM EXITO!"_s));
        EXPECT_EQ(read(path), QByteArray("anterior"));
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{u"boleto.txt"_s}) << "no temporary file left";
    }
}

// The ledger's slip button asks for slip 1, of the logged company only.
TEST_F(SlipFileRun, TheLedgerButtonWritesSlip1OfTheLoggedCompany)
{
    // Stored under id 1, the number the ledger's button asks for.
    finance_tests::addGoldenSlip(run.db(), 1);
    const QString path = out.filePath(u"livro.txt"_s);
    dialogs->answerFile(path);
    {
        // The inner block destroys the form before the logged company is changed below.
        finance::Form_Financeiro ledger;
        ledger.show();
        testing_support::click(&ledger, u"cmd_Boleto"_s);
    }
    EXPECT_EQ(dialogs->saveRequests().back().fileName, u"Boleto_2015_03_05_NumBoleto_1_.txt"_s);
    // The escapes are the Latin-1 bytes of é and Á. Each ends by itself, because the r and the v
    // after them are not hexadecimal digits.
    EXPECT_TRUE(read(path).startsWith("INCLUIRBOLETO\r\n\r\nSacadoNome=Com\xe9rcio D'\xc1vila Ltda\r\n"));

    // The same slip 1 is still stored; only the logged company differs, and that is enough for it
    // not to be found.
    run.session().login.ID_EMPRESA_LOGADA = 2;
    const QString other = out.filePath(u"outra.txt"_s);
    dialogs->answerFile(other);
    EXPECT_FALSE(finance::GERAR_ARQUIVO_TX2_BOLETO(nullptr, 1));
    EXPECT_EQ(messageTexts().back(), u"Boleto não encontrado."_s);
    EXPECT_FALSE(QFile::exists(other));
}

} // namespace
