#include "EfdFixture.h"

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

#include <stdexcept>

using namespace Qt::StringLiterals;
using bookkeeping::EfdDirection;

namespace bookkeeping_test {
namespace {

const QString kSuccess = u"TXT BLOCO C (C100) GERADO COM EXITO"_s;

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray goldenBytes(const char* name)
{
    return bytesOf(QStringLiteral(EFD_GOLDEN_DIR "/") + QString::fromLatin1(name));
}

QStringList messages(platform::ScopedDialogs& dialogs)
{
    QStringList texts;
    for (const platform::MessageRequest& m : dialogs->messages())
        texts.append(m.text);
    return texts;
}

class GerarTxtBlocoCTest : public ::testing::Test {
protected:
    bookkeeping::EfdExportOptions options(bookkeeping::EfdBlockCWriter::LineSink observer = {})
    {
        return {fixture.nfe().session().programFolder(), QDate(2024, 3, 5), std::move(observer)};
    }

    void run(EfdDirection direction, const bookkeeping::EfdExportOptions& o)
    {
        bookkeeping::GERAR_TXT_BLOCO_C(fixture.db(), direction, QDate(2024, 3, 1), QDate(2024, 3, 31), fixture.companyId(), o);
    }

    QString path(const char* name) { return QDir(fixture.nfe().outputFolder()).filePath(QString::fromLatin1(name)); }

    EfdFixture fixture;
    platform::ScopedDialogs dialogs;
};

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
        platform::ScopedDialogs local;
        local->answerFile(path(c.golden));
        run(c.direction, options());
        ASSERT_EQ(local->saveRequests().size(), 1u);
        const platform::FileRequest& asked = local->saveRequests()[0];
        EXPECT_EQ(asked.title, u"SALVANDO ARQUIVO TXT BLOCO C"_s);
        EXPECT_EQ(asked.filter, u"Arquivos Textos (*.txt)|*.txt"_s);
        EXPECT_TRUE(asked.fileName.endsWith(c.proposal)) << asked.fileName.toStdString();
        EXPECT_TRUE(QDir(fixture.nfe().session().programFolder()).exists(u"BLOCO_C"_s));
        EXPECT_EQ(bytesOf(path(c.golden)), goldenBytes(c.golden));
        EXPECT_EQ(messages(local), QStringList {kSuccess});
        EXPECT_EQ(local->messages()[0].icon, platform::MessageIcon::Exclamation);
    }
}

TEST_F(GerarTxtBlocoCTest, CancelWritesNothingAndSaysNothing)
{
    dialogs->answerFile(QString());
    run(EfdDirection::Exits, options());
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_TRUE(QDir(fixture.nfe().outputFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(GerarTxtBlocoCTest, AFailureMidwayLeavesTheOlderFileAndNoSuccess)
{
    const QString target = path("saidas.txt");
    {
        QFile older(target);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older bytes");
    }
    // A write that fails after the first document record.
    dialogs->answerFile(target);
    run(EfdDirection::Exits, options([](const QString& line) {
        static bool seenDocument = false;
        if (seenDocument)
            throw std::runtime_error("disco cheio");
        seenDocument = line.startsWith(u"|C100|"_s);
    }));
    // A line query that fails.
    fixture.db().executeUnprepared(u"DROP VIEW CON_EFD_C170"_s);
    dialogs->answerFile(target);
    run(EfdDirection::Exits, options());
    // A folder that is not there.
    dialogs->answerFile(path("sem/pasta/saidas.txt"));
    run(EfdDirection::Entries, options());

    EXPECT_EQ(bytesOf(target), QByteArray("older bytes"));
    EXPECT_FALSE(QFile::exists(path("sem/pasta/saidas.txt")));
    const QStringList texts = messages(dialogs);
    ASSERT_EQ(texts.size(), 3);
    for (const QString& text : texts) {
        EXPECT_TRUE(text.startsWith(u"Não foi possível gravar o arquivo TXT BLOCO C."_s)) << text.toStdString();
        EXPECT_NE(text, kSuccess);
    }
    EXPECT_TRUE(texts[0].contains(u"disco cheio"_s));
    EXPECT_EQ(QDir(fixture.nfe().outputFolder()).entryList(QDir::Files), QStringList {u"saidas.txt"_s});
}

TEST_F(GerarTxtBlocoCTest, TheMenuEntryAsksThePeriodAndWritesTheExitsFile)
{
    common::Session& session = fixture.nfe().session().session();
    session.CAMINHO_APLICACAO = fixture.nfe().session().programFolder();
    common::setLoginKind(common::LoginKind::Support);
    desk::WindowRegistry windows;
    desk::SearchWindowRegistry searches;
    shell::MDI mdi(windows, searches);
    auto* menu = new shell::ReportMenu(&mdi);
    menu->setExportRoutine(u"GERAR_TXT_BLOCO_C_SAIDAS"_s, &bookkeeping::GERAR_TXT_BLOCO_C_SAIDAS);
    menu->setExportRoutine(u"GERAR_TXT_BLOCO_C_ENTRADAS"_s, &bookkeeping::GERAR_TXT_BLOCO_C_ENTRADAS);

    auto* entry = mdi.findChild<QAction*>(u"Mnu_Exportar_Bloco_C_Saida"_s);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), u"Exportar Bloco C100 - Saídas"_s);
    ASSERT_TRUE(entry->isEnabled());
    dialogs->answerInput(u"01/03/2024"_s);
    dialogs->answerInput(u"31/03/2024"_s);
    dialogs->answerFile(path("menu.txt"));
    entry->trigger();
    common::setLoginKind(common::LoginKind::None);

    ASSERT_EQ(dialogs->saveRequests().size(), 1u);
    EXPECT_TRUE(dialogs->saveRequests()[0].fileName.endsWith(
        u"BLOCO_C/Metalúrgic_C100_Saidas_"_s + QDate::currentDate().toString(u"dd_MM_yyyy"_s) + u"-.txt"_s));
    EXPECT_EQ(bytesOf(path("menu.txt")), goldenBytes("fixture_saidas.txt"));
    EXPECT_EQ(messages(dialogs), QStringList {kSuccess});
}

} // namespace
} // namespace bookkeeping_test
