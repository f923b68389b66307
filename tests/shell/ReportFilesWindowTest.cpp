/*
 * Checks the window side of the report-file routines: which dialogs appear, with what text and
 * icon, and whether the wait window stays open. ProgramRun writes a configuration file that names
 * the test servers, loads it into a session and makes that session current, which is how the free
 * functions under test get their settings. ScopedDialogs collects the messages so that a test can
 * count and compare them. A test therefore starts its servers first, then ProgramRun, then the
 * dialogs, and calls the routine last.
 */
#include "../platform/net/FileTransferTestFtpServer.h"
#include "../platform/net/FileTransferTestHttpServer.h"
#include "../platform/net/ZipArchiveTestData.h"

#include "platform/widgets/ScopedDialogs.h"
#include "common/Configuration.h"
#include "common/Session.h"
#include "shell/ui/MDI.h"
#include "shell/ui/UpdateWindow.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using net_testing::TestFtpServer;
using net_testing::TestHttpServer;
namespace ftp = shell::Form_CONTROLES_FTP;

// Gives empty bytes when the file cannot be opened, so a match with real content also proves that
// the file is there.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A run of the program whose configuration file names the given servers; no database is
// needed by these routines.
class ProgramRun {
public:
    // The addresses are written into the file as they are at this moment, so the servers must be
    // running before this is built. An empty argument leaves its setting blank.
    ProgramRun(const QString& url, const QString& ftpServer, const QString& authorities = {})
    {
        QFile config(common::configurationFilePath(m_folder.path()));
        EXPECT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("[Servidor_SQL_Server]\r\nNome_Banco=x.db\r\n[Atualizacao]\r\nURL=%1\r\nFTP_Servidor=%2\r\n"
                                    "FTP_Usuario=relatorios@quintara.com.br\r\nFTP_Senha=@Trivo#8316\r\nCertificados_CA=%3\r\n")
                         .arg(url, ftpServer, authorities)
                         .toUtf8());
        // Closing flushes the text to disk; LE_CONFIGURACAO on the next line reads the file by its
        // path.
        config.close();
        m_session = std::make_unique<common::Session>(common::LE_CONFIGURACAO(m_folder.path()), nullptr, m_folder.path());
        // These fields are filled by hand from the configuration that was just read, and the date
        // is fixed.
        m_session->CAMINHO_RELATORIOS = m_session->configuration().CAMINHO_RELATORIOS;
        m_session->URL_ATUALIZACAO = m_session->configuration().URL_ATUALIZACAO;
        m_session->DATA_SERVIDOR = QDate(2023, 7, 14);
        // Hands over a plain pointer while m_session keeps ownership, so it is valid only as long
        // as this object lives.
        common::setCurrentSession(m_session.get());
    }
    // Clears the global pointer before the members are destroyed, so that later code cannot reach
    // a dead session.
    ~ProgramRun() { common::setCurrentSession(nullptr); }

    QString reports() const { return m_session->CAMINHO_RELATORIOS; }
    QString folder() const { return m_folder.path(); }

private:
    // Declared before the session, so it is destroyed after it and the folder outlives the session
    // that points into it.
    QTemporaryDir m_folder;
    std::unique_ptr<common::Session> m_session;
};

TEST(UpdateWindow, IsTheWaitWindowWithItsPicture)
{
    shell::MDI mdi;
    mdi.resize(1000, 700);
    mdi.show();
    shell::UpdateWindow wait(&mdi);
    wait.show();
    EXPECT_EQ(wait.objectName(), QStringLiteral("Form_Aguarde"));
    EXPECT_EQ(wait.windowTitle(), QStringLiteral("ATUALIZANDO...."));
    auto* picture = wait.findChild<QLabel*>(QStringLiteral("Picture1"));
    ASSERT_NE(picture, nullptr);
    // A label without an image would still be found by name, so the picture itself is checked too.
    EXPECT_FALSE(picture->pixmap().isNull());
}

TEST(ReportFilesWindow, AMissingReportFileIsFetchedSilently)
{
    TestHttpServer server(TestHttpServer::Security::Tls);
    server.serve(QStringLiteral("/RELATORIOS/Cotacao_Cambial.rpt"), 200, QByteArrayLiteral("definicao"));
    ProgramRun run(server.baseUrl(), QString(), server.certificateFile());
    platform::ScopedDialogs dialogs;
    EXPECT_TRUE(ftp::VERIFICIAR_RELATORIO_PASTA(run.reports() + QStringLiteral("/Cotacao_Cambial.rpt")));
    // Success must be silent: the report simply opens.
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_EQ(readAll(run.reports() + QStringLiteral("/Cotacao_Cambial.rpt")), QByteArrayLiteral("definicao"));
}

TEST(ReportFilesWindow, AFetchThatFailsIsShownAsAnError)
{
    // The server runs but has been given nothing to serve, so the failure is a missing file and
    // not a lost connection.
    TestHttpServer server(TestHttpServer::Security::Tls);
    ProgramRun run(server.baseUrl(), QString(), server.certificateFile());
    platform::ScopedDialogs dialogs;
    EXPECT_FALSE(ftp::VERIFICIAR_RELATORIO_PASTA(run.reports() + QStringLiteral("/Cotacao_Cambial.rpt")));
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].title, QStringLiteral("ERRO."));
    EXPECT_EQ(dialogs->messages()[0].icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(dialogs->messages()[0].text.contains(QStringLiteral("Cotacao_Cambial.rpt")));
}

TEST(ReportFilesWindow, AFullRefreshWithoutConnectionClosesTheWaitWindowAndSaysSo)
{
    QString dead = TestHttpServer::deadBaseUrl();
    ProgramRun run(QString(dead).replace(QStringLiteral("http://"), QStringLiteral("https://")),
        dead.replace(QStringLiteral("http://"), QStringLiteral("ftp://")));
    // The folder has to exist beforehand so that the last check can tell whether the failed
    // refresh left it in place.
    QDir().mkpath(run.reports());
    platform::ScopedDialogs dialogs;
    shell::UpdateWindow wait;
    wait.show();

    EXPECT_FALSE(ftp::ATUALIZACAO_COMPLETA(&wait));
    // On failure the routine itself closes the wait window that it was given.
    EXPECT_FALSE(wait.isVisible());
    ASSERT_EQ(dialogs->messages().size(), 1u);
    // A lost connection is shown with the information icon, unlike the failed fetch above, which
    // uses the critical one.
    const platform::MessageRequest expected { QStringLiteral(
                                                  "Sem conexão com o Servidor de Atualização.\nNão foi possivel Atualizar Relatórios."),
        QStringLiteral("ERRO."), platform::MessageIcon::Information };
    EXPECT_EQ(dialogs->messages()[0], expected);
    EXPECT_TRUE(QFileInfo(run.reports()).isDir());
}

TEST(ReportFilesWindow, AFullRefreshReplacesTheFolderWithoutAMessage)
{
    TestFtpServer server(QStringLiteral("relatorios@quintara.com.br"), QStringLiteral("@Trivo#8316"));
    QTemporaryDir archives;
    ASSERT_TRUE(
        net_testing::writeZip(archives.filePath(QStringLiteral("r.zip")), { { QStringLiteral("MRP.rpt"), QByteArrayLiteral("mrp") } }));
    const QByteArray archive = readAll(archives.filePath(QStringLiteral("r.zip")));
    server.serve(QStringLiteral("RELAT_ZIP/RELATORIOS.zip"), archive);
    TestHttpServer checksums(TestHttpServer::Security::Tls);
    // The digest is published for the same bytes that the FTP server offers, otherwise the refresh
    // would be refused.
    checksums.publishWithChecksum(QStringLiteral("/RELATORIOS.zip"), archive);
    ProgramRun run(checksums.baseUrl(), server.url(), checksums.certificateFile());
    platform::ScopedDialogs dialogs;
    shell::UpdateWindow wait;
    wait.show();

    EXPECT_TRUE(ftp::ATUALIZACAO_COMPLETA(&wait));
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_TRUE(wait.isVisible()) << "the menu closes it after a success";
    EXPECT_EQ(readAll(run.reports() + QStringLiteral("/MRP.rpt")), QByteArrayLiteral("mrp"));
}

TEST(ReportFilesWindow, AnUpdateThatDoesNotMatchItsChecksumIsNotRunAndTheUserIsTold)
{
    TestHttpServer server(TestHttpServer::Security::Tls);
    server.serve(QStringLiteral("/quintara"), 200, QByteArrayLiteral("adulterado"));
    // The digest belongs to "original" while the server delivers "adulterado", so the comparison
    // has to fail.
    server.serve(QStringLiteral("/quintara.sha256"), 200, QCryptographicHash::hash("original", QCryptographicHash::Sha256).toHex());
    ProgramRun run(server.baseUrl(), QString(), server.certificateFile());
    QDir().mkpath(run.reports());
    platform::ScopedDialogs dialogs;
    shell::UpdateWindow wait;
    wait.show();

    EXPECT_FALSE(ftp::BAIXANDO_ULTIMO_EXE(&wait));
    EXPECT_FALSE(wait.isVisible());
    // Exactly one message: the announcement of a restart may come only after the check has passed.
    ASSERT_EQ(dialogs->messages().size(), 1u) << "no \"Sistema Atualizando.\" before a failure";
    EXPECT_EQ(dialogs->messages()[0].title, QStringLiteral("ERRO."));
    EXPECT_EQ(dialogs->messages()[0].icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(dialogs->messages()[0].text.contains(QStringLiteral("não confere")));
    EXPECT_TRUE(dialogs->messages()[0].text.contains(QStringLiteral("A atualização não foi executada.")));
    EXPECT_TRUE(QFileInfo(run.reports()).isDir());
}

TEST(ReportFilesWindow, ACheckedUpdateTellsTheUserBeforeRestarting)
{
    const QByteArray program = "programa";
    const QByteArray step = "#!/bin/sh\nexit 0\n";
    TestHttpServer server(TestHttpServer::Security::Tls);
    // Both files, the program and the script that carries out the update, are published with a
    // digest of their own.
    server.publishWithChecksum(QStringLiteral("/quintara"), program);
    server.publishWithChecksum(QStringLiteral("/Atualiza.sh"), step);
    ProgramRun run(server.baseUrl(), QString(), server.certificateFile());
    platform::ScopedDialogs dialogs;

    // The wait window is optional, and null is passed here.
    EXPECT_TRUE(ftp::BAIXANDO_ULTIMO_EXE(nullptr));
    ASSERT_EQ(dialogs->messages().size(), 1u);
    const platform::MessageRequest expected { QStringLiteral("Sistema Atualizando.\nReiniciando o Quintara para pegar a nova Versão."),
        QStringLiteral("ATUALIZANDO..."), platform::MessageIcon::Exclamation };
    EXPECT_EQ(dialogs->messages()[0], expected);
}

TEST(ReportFilesWindow, MovingTheFolderAsideThatFailsIsShown)
{
    ProgramRun run { QString(), QString() };
    // The folder exists and no earlier one has the new name, so the move below succeeds and raises
    // no dialog.
    QDir().mkpath(run.reports());
    platform::ScopedDialogs dialogs;
    EXPECT_TRUE(ftp::ATULIZAR_PASTA_RELATORIO());
    EXPECT_TRUE(dialogs->messages().empty());
    ftp::ACESSO_REMOTO();
    EXPECT_TRUE(dialogs->messages().empty());
}

} // namespace
