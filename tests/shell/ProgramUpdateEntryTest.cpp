/*
 * Triggers the update entry of the main window's menu and looks at the message the user gets and
 * at the reports folder afterwards. The fixture prepares a session with reports, a main window and
 * a printer that writes PDF; each test then writes the configuration, triggers the entry and
 * checks the result, in that order. The tests of a refused update end by printing a report, which
 * shows that the folder is still usable. The printer factory and the login kind outlive a single
 * test, so the teardown resets both.
 */
#include "../platform/net/FileTransferTestHttpServer.h"
#include "TestSession.h"

#include "common/Configuration.h"
#include "platform/widgets/ScopedDialogs.h"
#include "common/LoginAccess.h"
#include "shell/ui/MDI.h"
#include "shell/ui/ReportLauncher.h"
#include "common/ui/desk/SearchWindowRegistry.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using net_testing::TestHttpServer;

// Reads just enough to recognise a PDF by its signature. A file that cannot be opened gives empty
// bytes, so the comparison fails without a separate check.
QByteArray head(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
}

// The menu's "Verificar Atualizações" on a workstation whose reports work: whatever goes wrong
// with the update, the reports folder stays where it is and the reports still print.
class ProgramUpdateEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, while TearDown() still runs.
        ASSERT_TRUE(m_session.installReportDefinitions());
        m_session.session().login.ID_EMPRESA_LOGADA
            = m_session.db().insert(QStringLiteral("EMPRESAS"), QStringLiteral("ID_EMPRESA"), { { QStringLiteral("EXCLUIDO"), false } });
        common::setLoginKind(common::LoginKind::Support);
        m_mdi = std::make_unique<shell::MDI>(m_windows, m_searches);
        // Printing goes to a file in the temporary folder, so no real printer is needed and the
        // result can be inspected.
        shell::ReportLauncher::instance().setPrinterFactory([this] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(m_output.filePath(QStringLiteral("relatorio.pdf")));
            return printer;
        });
    }

    void TearDown() override
    {
        // The factory captured this fixture, which is destroyed after the test; left in the shared
        // launcher, it would point at a dead object.
        shell::ReportLauncher::instance().setPrinterFactory({});
        common::setLoginKind(common::LoginKind::None);
    }

    // The update address and the authority its certificate comes from, as the configuration
    // file holds them.
    void configure(const QString& url, const QString& authorities)
    {
        // WriteOnly empties the file first, so afterwards it holds this section alone. The address
        // is also set in the session below, which keeps file and session in step.
        QFile config(m_session.session().configuration().filePath);
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("[Atualizacao]\r\nURL=%1\r\nCertificados_CA=%2\r\n").arg(url, authorities).toUtf8());
        config.close();
        m_session.session().URL_ATUALIZACAO = url;
    }

    void chooseUpdate()
    {
        auto* entry = m_mdi->findChild<QAction*>(QStringLiteral("atualizacoes"));
        ASSERT_NE(entry, nullptr);
        // Triggering a disabled action does nothing, so without this check a disabled entry would
        // show up only as a missing message.
        ASSERT_TRUE(entry->isEnabled());
        entry->trigger();
    }

    void expectReportsUntouchedAndWorking()
    {
        // The pattern also matches a folder moved aside, such as RELATORIOS_OLD_14-07-2023, so a
        // list of exactly one plain name proves that nothing was moved or copied.
        EXPECT_EQ(QDir(m_session.programFolder()).entryList({ QStringLiteral("RELATORIOS*") }, QDir::Dirs),
            QStringList { QStringLiteral("RELATORIOS") });
        desk::ReportRequest r;
        r.key = QStringLiteral("Centro_de_Custo");
        r.print = true;
        EXPECT_EQ(shell::ReportLauncher::instance().run(r), desk::ReportRunResult::Printed);
        EXPECT_EQ(head(m_output.filePath(QStringLiteral("relatorio.pdf"))), QByteArrayLiteral("%PDF"));
    }

    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    desk::WindowRegistry m_windows;
    desk::SearchWindowRegistry m_searches;
    // Declared after the session, the dialogs and the registries it is built with, so it is
    // destroyed before them.
    std::unique_ptr<shell::MDI> m_mdi;
    QTemporaryDir m_output;
};

TEST_F(ProgramUpdateEntry, WithoutAnUpdateAddress)
{
    configure(QString(), QString());
    chooseUpdate();
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_EQ(m_dialogs->messages()[0].title, QStringLiteral("ERRO."));
    EXPECT_TRUE(m_dialogs->messages()[0].text.contains(QStringLiteral("endereço de atualização")));
    expectReportsUntouchedAndWorking();
}

TEST_F(ProgramUpdateEntry, WithAnUnreachableAddress)
{
    // The scheme is changed to https so that the failure comes from the connection and not from
    // the refusal of plain http addresses.
    configure(TestHttpServer::deadBaseUrl().replace(QStringLiteral("http://"), QStringLiteral("https://")), QString());
    chooseUpdate();
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_EQ(m_dialogs->messages()[0].title, QStringLiteral("ERRO."));
    expectReportsUntouchedAndWorking();
}

TEST_F(ProgramUpdateEntry, WithAProgramThatDoesNotMatchItsChecksum)
{
    TestHttpServer server(TestHttpServer::Security::Tls);
    server.serve(QStringLiteral("/quintara"), 200, QByteArrayLiteral("adulterado"));
    // A well-formed digest, but of other bytes than the served ones, so the mismatch alone stops
    // the update.
    server.serve(QStringLiteral("/quintara.sha256"), 200, QCryptographicHash::hash("original", QCryptographicHash::Sha256).toHex());
    configure(server.baseUrl(), server.certificateFile());
    chooseUpdate();
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_TRUE(m_dialogs->messages()[0].text.contains(QStringLiteral("não confere")));
    expectReportsUntouchedAndWorking();
}

// A checked update moves the folder aside under the name with date and time, then restarts.
TEST_F(ProgramUpdateEntry, ACheckedUpdateMovesTheFolderAsideLast)
{
    const QByteArray program = "programa";
    // The step ends at once with success, since this test looks only at what happens before it
    // takes over.
    const QByteArray step = "#!/bin/sh\nexit 0\n";
    TestHttpServer server(TestHttpServer::Security::Tls);
    server.publishWithChecksum(QStringLiteral("/quintara"), program);
    server.publishWithChecksum(QStringLiteral("/Atualiza.sh"), step);
    configure(server.baseUrl(), server.certificateFile());
    chooseUpdate();
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_EQ(m_dialogs->messages()[0].title, QStringLiteral("ATUALIZANDO..."));
    const QStringList folders = QDir(m_session.programFolder()).entryList({ QStringLiteral("RELATORIOS*") }, QDir::Dirs);
    ASSERT_EQ(folders.size(), 1);
    // Only the part up to the date is compared; the time that follows the last underscore cannot
    // be known beforehand.
    EXPECT_TRUE(folders[0].startsWith(
        QStringLiteral("RELATORIOS_OLD_%1_").arg(m_session.session().DATA_SERVIDOR.toString(QStringLiteral("dd-MM-yyyy")))))
        << folders[0].toStdString();
}

} // namespace
