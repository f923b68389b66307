/*
 * Drives the two invoice actions, GERAR_TXT_NFE and GERAR_TXT_NFE_ANTERIOR, from the call down to
 * the files on disk, with scripted dialogs in place of a user. A test queues the answer to the
 * save dialog, calls an action, then compares the returned result, the recorded dialog requests
 * and messages, and the written text. The dialog service, the referenced-key reader and HOME are
 * process-wide, so what a test puts in place is undone in TearDown before the objects behind it
 * are destroyed.
 */
#include "NfeFixture.h"

#include "common/Configuration.h"
#include "nfe_text/ui/GerarTxtNfe.h"
#include "platform/widgets/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using nfe_text_test::NfeFixture;
using nfe_text_test::fileLines;
using nfe_text_test::records;

namespace {

// The invoice window's call, answered through the dialog service, with the settings read
// from the configuration file and the desktop under a home folder of the test's own.
class NfeTxtEntryPointTest : public ::testing::Test {
protected:
    // GoogleTest constructs the members before SetUp, so fixture is built under the real HOME and
    // just the code that runs from here on sees the temporary one.
    void SetUp() override
    {
        m_home = qEnvironmentVariable("HOME");
        qputenv("HOME", m_fakeHome.path().toUtf8());
        // The desktop copy is made only into a folder that already exists, so Desktop has to be
        // there before an action runs.
        QDir(m_fakeHome.path()).mkpath(u"Desktop"_s);
        const QString ini = fixture.session().session().configuration().filePath;
        // ZD_CNPJ goes in with punctuation and is expected in the ZD record as bare digits,
        // 99887766000105. The two phone settings differ, which lets a test tell which of them a
        // layout read. A failed ASSERT leaves SetUp before the dialogs are installed.
        for (const auto& [key, value] : {std::pair {u"GA02_CNPJ"_s, u"99887766000105"_s},
                 std::pair {u"ZD_CNPJ"_s, u"99.887.766/0001-05"_s}, std::pair {u"ZD_Contato"_s, u"Suporte Fiscal"_s},
                 std::pair {u"ZD_Email"_s, u"fiscal@exemplo.com.br"_s}, std::pair {u"ZD_Fone"_s, u"01155550000"_s},
                 std::pair {u"ZD_Fone_Anterior"_s, u"01133330000"_s}})
            ASSERT_TRUE(common::GRAVAR_INI(u"NFe_TXT"_s, key, value, ini));
        platform::setDialogs(&dialogs);
    }

    void TearDown() override
    {
        // The service was given the address of a member that is destroyed after TearDown, so it is
        // withdrawn first. A reader left installed would answer in a later test that expects none.
        platform::setDialogs(nullptr);
        nfe_text::setReferencedKeyReader({});
        qputenv("HOME", m_home.toUtf8());
    }

    NfeFixture fixture;
    platform::ScriptedDialogs dialogs;

private:
    QTemporaryDir m_fakeHome;
    QString m_home;
};

TEST_F(NfeTxtEntryPointTest, TheGenerateActionWritesTheFileAndTellsTheUser)
{
    const QString path = fixture.outputPath();
    dialogs.answerFile(path);
    const nfe_text::NfeTxtResult result = nfe_text::GERAR_TXT_NFE(fixture.db(), NfeFixture::kInvoiceId, fixture.outputFolder());
    EXPECT_EQ(result.outcome, nfe_text::NfeOutcome::Written);
    const QStringList lines = fileLines(path);
    EXPECT_EQ(lines.size(), 64);
    EXPECT_EQ(records(lines, u"ZD"_s), QStringList {u"ZD|99887766000105|Suporte Fiscal|fiscal@exemplo.com.br|01155550000|"_s});
    ASSERT_EQ(dialogs.saveRequests().size(), 1u);
    EXPECT_EQ(dialogs.saveRequests()[0].title, u"SALVANDO ARQUIVO TXT NF-e"_s);
    EXPECT_EQ(dialogs.saveRequests()[0].folder, fixture.outputFolder());
    // Number 1234 padded to six digits, the emitter's CNPJ and series 1 padded to three; the
    // compared prefix stops before the date.
    EXPECT_TRUE(dialogs.saveRequests()[0].fileName.startsWith(u"Exemplo_001234_11222333000181_001_"_s));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, u"TXT GERADO COM EXITO"_s);
    EXPECT_EQ(dialogs.messages()[0].icon, platform::MessageIcon::Information);
    EXPECT_TRUE(QFile::exists(QDir(qEnvironmentVariable("HOME")).filePath(u"Desktop/NFe_1234_.txt"_s)));
}

TEST_F(NfeTxtEntryPointTest, TheReferencedKeyComesFromTheInstalledReader)
{
    // A complementary invoice must name the NF-e it refers to. With no reader installed there is
    // no way to obtain the key, so the action ends in Failed although the save dialog has an
    // answer ready.
    fixture.set(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, 42, u"FINALIDADE_EMISSAO"_s, u"2 - NFe Complementar"_s);
    dialogs.answerFile(fixture.outputPath());
    EXPECT_EQ(nfe_text::GERAR_TXT_NFE(fixture.db(), NfeFixture::kInvoiceId, fixture.outputFolder()).outcome,
        nfe_text::NfeOutcome::Failed);
    EXPECT_FALSE(QFile::exists(fixture.outputPath()));
    ASSERT_EQ(dialogs.messages().size(), 2u) << "the missing reader is told, then the stop";
    EXPECT_EQ(dialogs.messages()[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(dialogs.messages()[1].icon, platform::MessageIcon::Critical);

    const QString key = u"35240311222333000181550010000012341000000429"_s;
    // The key is captured by value because the reader stays installed until TearDown, after this
    // local has gone out of scope.
    nfe_text::setReferencedKeyReader([key] { return key; });
    dialogs.answerFile(fixture.outputPath());
    EXPECT_EQ(nfe_text::GERAR_TXT_NFE(fixture.db(), NfeFixture::kInvoiceId, fixture.outputFolder()).outcome,
        nfe_text::NfeOutcome::Written);
    EXPECT_EQ(records(fileLines(fixture.outputPath()), u"BA02"_s), QStringList {u"BA02|"_s + key + u"|"_s});
}

TEST_F(NfeTxtEntryPointTest, ThePreviousLayoutActionWritesItsOwnVariant)
{
    const QString path = fixture.outputPath();
    dialogs.answerFile(path);
    const nfe_text::NfeTxtResult result
        = nfe_text::GERAR_TXT_NFE_ANTERIOR(fixture.db(), NfeFixture::kInvoiceId, fixture.outputFolder());
    EXPECT_EQ(result.outcome, nfe_text::NfeOutcome::Written);
    EXPECT_EQ(result.path, path);
    const QStringList lines = fileLines(path);
    EXPECT_EQ(lines.size(), 64);
    // One field fewer than the current layout's B record, which has 23.
    EXPECT_EQ(nfe_text_test::fieldCount(records(lines, u"B"_s).value(0)), 22);
    EXPECT_EQ(records(lines, u"YA"_s), QStringList {u"YA|15|896.85|1|"_s});
    EXPECT_EQ(records(lines, u"ZD"_s), QStringList {u"ZD|99887766000105|Suporte Fiscal|fiscal@exemplo.com.br|01133330000|"_s})
        << "the previous layout's own phone setting";
    ASSERT_EQ(dialogs.saveRequests().size(), 1u);
    EXPECT_EQ(dialogs.saveRequests()[0].title, u"SALVANDO ARQUIVO TXT NF-e"_s);
    EXPECT_TRUE(dialogs.saveRequests()[0].fileName.startsWith(u"Exemplo_001234_11222333000181_001_"_s));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, u"TXT NF-e 4.00 GERADO COM EXITO"_s);
    EXPECT_EQ(dialogs.messages()[0].title, QString());
    EXPECT_EQ(dialogs.messages()[0].icon, platform::MessageIcon::Exclamation);
    // The desktop copy is compared byte for byte with the chosen file, so it must hold this
    // layout's text too.
    EXPECT_EQ(nfe_text_test::fileBytes(QDir(qEnvironmentVariable("HOME")).filePath(u"Desktop/NFe_1234_.txt"_s)),
        nfe_text_test::fileBytes(path));
}

TEST_F(NfeTxtEntryPointTest, CancellingEitherActionWritesNothing)
{
    // Both actions can sit in one list because their signatures are identical. A null path is how
    // the scripted dialog reports a cancel.
    for (const auto action : {&nfe_text::GERAR_TXT_NFE, &nfe_text::GERAR_TXT_NFE_ANTERIOR}) {
        dialogs.answerFile(QString());
        EXPECT_EQ(action(fixture.db(), NfeFixture::kInvoiceId, fixture.outputFolder()).outcome,
            nfe_text::NfeOutcome::Cancelled);
    }
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(QDir(fixture.outputFolder()).isEmpty());
    EXPECT_TRUE(QDir(QDir(qEnvironmentVariable("HOME")).filePath(u"Desktop"_s)).isEmpty());
}

TEST_F(NfeTxtEntryPointTest, AStopIsShownAsAnError)
{
    // The customer is marked as deleted; its row stays in the table but no longer counts as found.
    fixture.set(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, fixture.recipientId, u"EXCLUIDO"_s, true);
    for (const auto action : {&nfe_text::GERAR_TXT_NFE, &nfe_text::GERAR_TXT_NFE_ANTERIOR}) {
        dialogs.answerFile(fixture.outputPath());
        const nfe_text::NfeTxtResult result = action(fixture.db(), NfeFixture::kInvoiceId, fixture.outputFolder());
        EXPECT_EQ(result.outcome, nfe_text::NfeOutcome::Failed);
        EXPECT_EQ(result.message, u"Cliente não encontrado."_s);
    }
    // The messages of both runs gather in the same list, one for each action.
    ASSERT_EQ(dialogs.messages().size(), 2u);
    for (const auto& message : dialogs.messages()) {
        EXPECT_EQ(message.text, u"Cliente não encontrado."_s);
        EXPECT_EQ(message.title, u"Erro."_s);
        EXPECT_EQ(message.icon, platform::MessageIcon::Critical);
    }
    EXPECT_FALSE(QFile::exists(fixture.outputPath()));
}

} // namespace
