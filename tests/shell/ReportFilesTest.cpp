/*
 * Runs the report-file routines against local HTTP and FTP test servers and a temporary folder,
 * then checks the returned outcome, the requests the servers saw and the files on disk. Fixture
 * holds the folders and the sources; a test first fills in addresses and certificate, then calls
 * files() to build the object under test from them. FtpFixture adds the archive server and the
 * checksum server that the whole-folder refresh needs. Disk checks often compare a complete folder
 * listing, so a stray temporary file fails a test just as a missing one does. The last test takes
 * the sources from a configuration file instead.
 */
#include "../platform/net/FileTransferTestFtpServer.h"
#include "../platform/net/FileTransferTestHttpServer.h"
#include "../platform/net/ZipArchiveTestData.h"

#include "common/Configuration.h"
#include "shell/ReportFiles.h"
#include "common/Session.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using net_testing::TestFtpServer;
using net_testing::TestHttpServer;
using shell::ReportFiles;
using shell::UpdateSources;

// Fixture gives this account to the code under test and FtpFixture starts the FTP server with the
// same pair. The two sides must match, or a refresh fails at login as in the wrong-password case
// below.
const QString ftpUser = QStringLiteral("relatorios@quintara.com.br");
const QString ftpPassword = QStringLiteral("@Trivo#8316");

// A file that cannot be opened reads as empty bytes. Comparing with non-empty expected content
// therefore also proves that the file exists.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper; the
// calling test is marked as failed but goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates the missing parent folders, so writing a file into the reports folder is also how a
    // test makes that folder exist.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes are flushed when file is destroyed at the end of the function, so a caller can
    // read them back straight after the call.
    file.write(bytes);
}

// Every path below folder, relative to it, sorted.
QStringList tree(const QString& folder)
{
    // Stays empty both for an empty folder and for one that does not exist; a test that cares
    // about the difference checks the folder itself.
    QStringList paths;
    // Hidden and system entries are asked for as well, so a leftover with a dot name cannot escape
    // the comparison.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(QDir(folder).relativeFilePath(it.next()));
    // The iterator promises no order, so the expected lists are written sorted. For example
    // "RELATORIOS/MRP.rpt" comes before "RELATORIOS_OLD_...", because a slash sorts before an
    // underscore.
    paths.sort();
    return paths;
}

// A program folder of its own inside a sandbox, so that anything written beside the program
// folder shows up too; a fixed server date and workstation clock, so names and dates are known.
struct Fixture {
    // Must stay the first member: program is built from it and reports from program, and members
    // are initialised in the order they are declared. Its destructor removes everything a test
    // wrote.
    QTemporaryDir sandbox;
    QString program = sandbox.filePath(QStringLiteral("Quintara"));
    QString reports = program + QStringLiteral("/RELATORIOS");
    UpdateSources sources;

    // Creates the program folder but not the reports folder, because several tests check whether
    // the code creates it. The server addresses are left for each test to set.
    Fixture()
    {
        QDir().mkpath(program);
        sources.CAMINHO_APLICACAO = program;
        sources.CAMINHO_RELATORIOS = reports;
        sources.DATA_SERVIDOR = QDate(2023, 7, 14);
        sources.ftpUser = ftpUser;
        sources.ftpPassword = ftpPassword;
    }

    // Builds a new object from the sources as they are at this moment, so a test must change
    // f.sources before calling this.
    ReportFiles files() const
    {
        ReportFiles files(sources);
        // With the server date set above, this clock fixes the suffix of a folder moved aside to
        // _OLD_14-07-2023_10-32-05.
        files.setClock([] { return QTime(10, 32, 5); });
        return files;
    }
};

// ---- a single report file before its report opens ----

TEST(ReportFiles, AMissingReportFileIsFetchedIntoANewReportsFolder)
{
    // A single fetch is refused over plain HTTP, so the server has to speak TLS, and its
    // certificate file is passed below as the authority to accept.
    TestHttpServer server(TestHttpServer::Security::Tls);
    server.serve(QStringLiteral("/RELATORIOS/Cotacao_Cambial.rpt"), 200, QByteArrayLiteral("<relatorio nome=\"Cotacao_Cambial\"/>"));
    Fixture f;
    f.sources.URL_ATUALIZACAO = server.baseUrl();
    f.sources.certificateAuthorities = server.certificateFile();

    const auto outcome = f.files().VERIFICIAR_RELATORIO_PASTA(f.reports + QStringLiteral("/Cotacao_Cambial.rpt"));
    ASSERT_TRUE(outcome.ok) << outcome.description.toStdString();
    // Comparing the whole list also proves that the file was asked for once and that nothing else
    // was requested.
    EXPECT_EQ(server.requests(), QStringList { QStringLiteral("/RELATORIOS/Cotacao_Cambial.rpt") });
    EXPECT_EQ(readAll(f.reports + QStringLiteral("/Cotacao_Cambial.rpt")), QByteArrayLiteral("<relatorio nome=\"Cotacao_Cambial\"/>"));
    // The listing holds just the report, so no temporary download file stays beside it.
    EXPECT_EQ(tree(f.reports), QStringList { QStringLiteral("Cotacao_Cambial.rpt") });
}

TEST(ReportFiles, AnExistingReportFileIsOpenedAsItIsWithoutAnyDownload)
{
    TestHttpServer server(TestHttpServer::Security::Tls);
    // The server offers different bytes from the local file, so a needless download would show in
    // the content as well as in the request list.
    server.serve(QStringLiteral("/RELATORIOS/Cotacao_Cambial.rpt"), 200, QByteArrayLiteral("novo"));
    Fixture f;
    f.sources.URL_ATUALIZACAO = server.baseUrl();
    f.sources.certificateAuthorities = server.certificateFile();
    writeFile(f.reports + QStringLiteral("/Cotacao_Cambial.rpt"), "antigo");

    EXPECT_TRUE(f.files().VERIFICIAR_RELATORIO_PASTA(f.reports + QStringLiteral("/Cotacao_Cambial.rpt")).ok);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(readAll(f.reports + QStringLiteral("/Cotacao_Cambial.rpt")), QByteArrayLiteral("antigo"));
}

// A server that is down or answers with an error is reported; no file, not even a partial one.
TEST(ReportFiles, AFailedFetchIsReportedAndLeavesNoFile)
{
    // 404 and 500 are answers from a running server; 0 stands for a server that cannot be reached
    // at all.
    for (const int status : { 404, 500, 0 }) {
        TestHttpServer server(TestHttpServer::Security::Tls);
        server.serve(QStringLiteral("/RELATORIOS/Cotacao_Cambial.rpt"), status, QByteArrayLiteral("erro"));
        Fixture f;
        // The dead address is changed from http: to https: because plain HTTP is refused before
        // any connection, and that refusal is not the failure wanted here.
        f.sources.URL_ATUALIZACAO
            = status == 0 ? TestHttpServer::deadBaseUrl().replace(QStringLiteral("http:"), QStringLiteral("https:")) : server.baseUrl();
        f.sources.certificateAuthorities = server.certificateFile();

        const auto outcome = f.files().VERIFICIAR_RELATORIO_PASTA(f.reports + QStringLiteral("/Cotacao_Cambial.rpt"));
        EXPECT_FALSE(outcome.ok) << status;
        EXPECT_TRUE(outcome.description.contains(QStringLiteral("Cotacao_Cambial.rpt"))) << outcome.description.toStdString();
        // An error answer is not a lost connection: the flag is expected for status 0 alone.
        EXPECT_EQ(outcome.noConnection, status == 0);
        EXPECT_TRUE(tree(f.reports).isEmpty()) << status;
    }
}

// The file name goes into the download address; anything but a file directly in the reports
// folder is refused before asking the server.
TEST(ReportFiles, OnlyFilesDirectlyInTheReportsFolderAreFetched)
{
    TestHttpServer server;
    Fixture f;
    f.sources.URL_ATUALIZACAO = server.baseUrl();
    f.sources.certificateAuthorities = server.certificateFile();
    // In turn: a file in the program folder, a path that climbs out with "..", a file in a
    // subfolder, a folder whose name merely begins like the reports folder, the reports folder
    // itself and a bare file name. The fourth one would pass a plain prefix comparison.
    for (const QString& path : { f.program + QStringLiteral("/Cotacao_Cambial.rpt"), f.reports + QStringLiteral("/../x.rpt"),
             f.reports + QStringLiteral("/sub/x.rpt"), f.reports + QStringLiteral("_OLD/x.rpt"), f.reports, QStringLiteral("x.rpt") }) {
        const auto outcome = f.files().VERIFICIAR_RELATORIO_PASTA(path);
        EXPECT_FALSE(outcome.ok) << path.toStdString();
    }
    EXPECT_TRUE(server.requests().isEmpty());
    // The sandbox still holds nothing but the program folder, so a refused path does not even
    // create the reports folder.
    EXPECT_EQ(tree(f.sandbox.path()), QStringList { QStringLiteral("Quintara") });
}

// A definition holds the SQL the engine runs: it never comes over plain HTTP.
TEST(ReportFiles, ASingleFetchRefusesPlainHttp)
{
    TestHttpServer server;
    server.serve(QStringLiteral("/RELATORIOS/Cotacao_Cambial.rpt"), 200, QByteArrayLiteral("definicao"));
    Fixture f;
    f.sources.URL_ATUALIZACAO = server.baseUrl();
    const auto outcome = f.files().VERIFICIAR_RELATORIO_PASTA(f.reports + QStringLiteral("/Cotacao_Cambial.rpt"));
    EXPECT_FALSE(outcome.ok);
    // The message has to name HTTPS, which tells this refusal from an ordinary failed download.
    EXPECT_TRUE(outcome.description.contains(QStringLiteral("HTTPS"))) << outcome.description.toStdString();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(tree(f.reports).isEmpty());
}

TEST(ReportFiles, WithoutAnUpdateAddressAMissingFileIsReported)
{
    Fixture f;
    const auto outcome = f.files().VERIFICIAR_RELATORIO_PASTA(f.reports + QStringLiteral("/Cotacao_Cambial.rpt"));
    EXPECT_FALSE(outcome.ok);
    // The message must point to the section of the configuration file that holds the address.
    EXPECT_TRUE(outcome.description.contains(QStringLiteral("Atualizacao")));
    EXPECT_TRUE(QFileInfo(f.reports).isDir()) << "the reports folder is created all the same";
}

TEST(ReportFiles, FileNamesAreSentEncodedInTheAddress)
{
    TestHttpServer server(TestHttpServer::Security::Tls);
    // The space travels as %20 and the number sign as %23. Left as it is, the number sign would
    // start a URL fragment and the rest of the name would be lost from the request.
    server.serve(QStringLiteral("/RELATORIOS/Pedido%20de%20Venda%23.rpt"), 200, QByteArrayLiteral("p"));
    Fixture f;
    f.sources.URL_ATUALIZACAO = server.baseUrl();
    f.sources.certificateAuthorities = server.certificateFile();
    EXPECT_TRUE(f.files().VERIFICIAR_RELATORIO_PASTA(f.reports + QStringLiteral("/Pedido de Venda#.rpt")).ok);
    // Encoding concerns the address only; on disk the file keeps the plain name.
    EXPECT_EQ(readAll(f.reports + QStringLiteral("/Pedido de Venda#.rpt")), QByteArrayLiteral("p"));
}

// ---- moving the reports folder aside ----

TEST(ReportFiles, MovedAsideNamesCarryTheServerDateAndTheWorkstationTime)
{
    Fixture f;
    // The argument chooses whether the time is added. Date and time are zero-padded and joined by
    // hyphens, so 10:32:05 gives 10-32-05.
    EXPECT_EQ(f.files().movedAsideName(true), f.reports + QStringLiteral("_OLD_14-07-2023_10-32-05"));
    EXPECT_EQ(f.files().movedAsideName(false), f.reports + QStringLiteral("_OLD_14-07-2023"));
}

// The update entry moves the folder aside with the time; the update itself then finds nothing
// left to move with the date alone and goes on.
TEST(ReportFiles, AnUpdateAfterMovingTheFolderAsideFindsNothingToMove)
{
    Fixture f;
    writeFile(f.reports + QStringLiteral("/a.rpt"), "a");
    ASSERT_TRUE(f.files().ATULIZAR_PASTA_RELATORIO().ok);
    // With the reports folder already gone there is nothing to rename, and that counts as success.
    // The listing below confirms that no second folder with the date alone appears.
    EXPECT_TRUE(f.files().RENOMEAR_PASTA_RELATORIOS().ok);
    EXPECT_EQ(tree(f.program),
        (QStringList { QStringLiteral("RELATORIOS_OLD_14-07-2023_10-32-05"), QStringLiteral("RELATORIOS_OLD_14-07-2023_10-32-05/a.rpt") }));
}

TEST(ReportFiles, AFolderOfTheNewNameThatExistsAlreadyIsAFailureAndNothingMoves)
{
    Fixture f;
    writeFile(f.reports + QStringLiteral("/a.rpt"), "a");
    // Takes the name that RENOMEAR_PASTA_RELATORIOS is about to use: on this date it is the one
    // without a time.
    writeFile(f.reports + QStringLiteral("_OLD_14-07-2023/b.rpt"), "b");
    const auto outcome = f.files().RENOMEAR_PASTA_RELATORIOS();
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.description.contains(QStringLiteral("RELATORIOS_OLD_14-07-2023")));
    EXPECT_EQ(readAll(f.reports + QStringLiteral("/a.rpt")), QByteArrayLiteral("a"));
    EXPECT_EQ(readAll(f.reports + QStringLiteral("_OLD_14-07-2023/b.rpt")), QByteArrayLiteral("b"));
}

// ---- the whole reports folder from the archive ----

// The archive on the FTP server (over TLS) and its SHA-256 published on the update server.
struct FtpFixture : Fixture {
    // Uses the account from the top, the same one that the base class puts into sources.
    TestFtpServer server { ftpUser, ftpPassword };
    TestHttpServer checksums { TestHttpServer::Security::Tls };
    QTemporaryDir archives;

    // The base constructor and the two servers are finished before this body runs, so their
    // addresses are known here. sources has a single certificate setting, which takes the checksum
    // server's file.
    FtpFixture()
    {
        sources.ftpServer = server.url();
        sources.URL_ATUALIZACAO = checksums.baseUrl();
        sources.certificateAuthorities = checksums.certificateFile();
    }

    // Call this before the refresh. The digest is computed from the bytes read back from the
    // finished archive, so archive and checksum agree unless a test replaces one of them
    // afterwards.
    void publish(const std::vector<net_testing::ZipEntry>& entries)
    {
        const QString path = archives.filePath(QStringLiteral("RELATORIOS.zip"));
        ASSERT_TRUE(net_testing::writeZip(path, entries));
        const QByteArray archive = readAll(path);
        server.serve(QStringLiteral("RELAT_ZIP/RELATORIOS.zip"), archive);
        // The body is the hex digest, two spaces and the file name, the layout that sha256sum
        // writes.
        checksums.serve(QStringLiteral("/RELATORIOS.zip.sha256"), 200,
            QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex() + "  RELATORIOS.zip\n");
    }
};

TEST(ReportFiles, AFullRefreshReplacesTheFolderAndKeepsTheOldOne)
{
    FtpFixture f;
    f.publish({ { QStringLiteral("Cotacao_Cambial.rpt"), QByteArrayLiteral("novo cotacao") },
        { QStringLiteral("MRP.rpt"), QByteArrayLiteral("novo mrp") } });
    writeFile(f.reports + QStringLiteral("/Cotacao_Cambial.rpt"), "velho");
    // This file is not in the archive. It must end up in the folder moved aside and must not be
    // merged into the new one.
    writeFile(f.reports + QStringLiteral("/Meu.rpt"), "do usuario");

    const auto outcome = f.files().ATUALIZACAO_COMPLETA();
    ASSERT_TRUE(outcome.ok) << outcome.description.toStdString();
    // Listing the whole program folder also proves that no archive or unpacking folder is left
    // there.
    EXPECT_EQ(tree(f.program),
        (QStringList { QStringLiteral("RELATORIOS"), QStringLiteral("RELATORIOS/Cotacao_Cambial.rpt"), QStringLiteral("RELATORIOS/MRP.rpt"),
            QStringLiteral("RELATORIOS_OLD_14-07-2023_10-32-05"), QStringLiteral("RELATORIOS_OLD_14-07-2023_10-32-05/Cotacao_Cambial.rpt"),
            QStringLiteral("RELATORIOS_OLD_14-07-2023_10-32-05/Meu.rpt") }));
    EXPECT_EQ(readAll(f.reports + QStringLiteral("/Cotacao_Cambial.rpt")), QByteArrayLiteral("novo cotacao"));
    EXPECT_EQ(readAll(f.reports + QStringLiteral("_OLD_14-07-2023_10-32-05/Meu.rpt")), QByteArrayLiteral("do usuario"));
    const QStringList commands = f.server.commands();
    EXPECT_TRUE(commands.contains(QStringLiteral("USER ") + ftpUser));
    EXPECT_TRUE(commands.contains(QStringLiteral("CWD RELAT_ZIP")));
    EXPECT_TRUE(commands.contains(QStringLiteral("RETR RELATORIOS.zip")));
    EXPECT_TRUE(commands.contains(QStringLiteral("AUTH TLS"))) << "the account goes over TLS only";
    // The HTTP server is asked for the digest alone; the archive itself comes over FTP.
    EXPECT_EQ(f.checksums.requests(), QStringList { QStringLiteral("/RELATORIOS.zip.sha256") });
}

TEST(ReportFiles, AFullRefreshWithoutAReportsFolderCreatesIt)
{
    FtpFixture f;
    f.publish({ { QStringLiteral("MRP.rpt"), QByteArrayLiteral("mrp") } });
    ASSERT_TRUE(f.files().ATUALIZACAO_COMPLETA().ok);
    // No folder moved aside is listed, since there was nothing to keep.
    EXPECT_EQ(tree(f.program), (QStringList { QStringLiteral("RELATORIOS"), QStringLiteral("RELATORIOS/MRP.rpt") }));
}

// Whatever goes wrong, the reports folder stays where and as it was, nothing is left behind
// and nothing is written outside the program folder.
TEST(ReportFiles, AFailedRefreshLeavesTheReportsFolderAsItWas)
{
    struct Case {
        const char* label;
        std::vector<net_testing::ZipEntry> archive; // empty: nothing published
        QString password;
        bool serverDown = false;
        const char* checksum = nullptr; // a digest of other bytes; "" for none published
        bool noAddress = false;
    };
    // The fields are filled by position, so a new field belongs at the end of Case. The first row
    // puts a good entry before the one that climbs out, so unpacking that stopped halfway would be
    // seen. In the link row 0120777 is the Unix mode of a symbolic link and the data is its
    // target.
    const std::vector<Case> cases {
        { "entry outside the folder", { { QStringLiteral("MRP.rpt"), "mrp" }, { QStringLiteral("../x"), "fora" } }, ftpPassword },
        { "absolute entry", { { QStringLiteral("/tmp/x"), "fora" } }, ftpPassword },
        { "link entry", { { QStringLiteral("link"), "/etc/passwd", 0120777 } }, ftpPassword },
        { "archive missing", {}, ftpPassword },
        { "wrong password", { { QStringLiteral("MRP.rpt"), "mrp" } }, QStringLiteral("errada") },
        { "server down", { { QStringLiteral("MRP.rpt"), "mrp" } }, ftpPassword, true },
        { "archive not the one published", { { QStringLiteral("MRP.rpt"), "mrp" } }, ftpPassword, false, "outro" },
        { "no checksum published", { { QStringLiteral("MRP.rpt"), "mrp" } }, ftpPassword, false, "" },
        { "no update address", { { QStringLiteral("MRP.rpt"), "mrp" } }, ftpPassword, false, nullptr, true },
    };
    for (const Case& c : cases) {
        FtpFixture f;
        // Without an archive the server still offers another file, so login and connection work
        // and only the wanted file is missing.
        if (!c.archive.empty())
            f.publish(c.archive);
        else
            f.server.serve(QStringLiteral("RELAT_ZIP/outro.zip"), "x");
        // Runs after publish() so that it replaces the matching digest. "outro" gives the digest
        // of other bytes with status 200, an empty text gives 404, and a null pointer keeps the
        // good digest.
        if (c.checksum)
            f.checksums.serve(QStringLiteral("/RELATORIOS.zip.sha256"), *c.checksum ? 200 : 404,
                QCryptographicHash::hash(c.checksum, QCryptographicHash::Sha256).toHex());
        if (c.noAddress)
            f.sources.URL_ATUALIZACAO.clear();
        f.sources.ftpPassword = c.password;
        if (c.serverDown)
            f.sources.ftpServer = TestHttpServer::deadBaseUrl().replace(QStringLiteral("http://"), QStringLiteral("ftp://"));
        writeFile(f.reports + QStringLiteral("/Meu.rpt"), "do usuario");
        // Taken from the sandbox rather than the program folder, so that an entry unpacked beside
        // the program folder changes the listing too.
        const QStringList before = tree(f.sandbox.path());

        const auto outcome = f.files().ATUALIZACAO_COMPLETA();
        EXPECT_FALSE(outcome.ok) << c.label;
        EXPECT_EQ(tree(f.sandbox.path()), before) << c.label;
        // Of these failures the unreachable server alone counts as no connection; a wrong password
        // or a bad checksum does not.
        EXPECT_EQ(outcome.noConnection, c.serverDown) << c.label;
        if (c.serverDown)
            EXPECT_EQ(
                outcome.description, QStringLiteral("Sem conexão com o Servidor de Atualização.\nNão foi possivel Atualizar Relatórios."));
        else
            EXPECT_TRUE(outcome.description.startsWith(QStringLiteral("Não foi possivel Atualizar Relatórios.\n"))) << c.label;
        // The message is meant for display, so it must not carry the account's password.
        EXPECT_FALSE(outcome.description.contains(ftpPassword)) << c.label;
    }
}

TEST(ReportFiles, AFullRefreshWithoutAServerSettingIsReported)
{
    Fixture f;
    const auto outcome = f.files().ATUALIZACAO_COMPLETA();
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.description.contains(QStringLiteral("FTP_Servidor")));
}

// The archive's account travels with the request: an address without TLS is refused before
// any connection, naming the setting to fix.
TEST(ReportFiles, AFullRefreshRefusesAServerWithoutTls)
{
    TestHttpServer server;
    server.serve(QStringLiteral("/RELAT_ZIP/RELATORIOS.zip"), 200, QByteArrayLiteral("zip"));
    const QString plain = server.baseUrl();
    // Three schemes on the same host and port, none of them one the refresh accepts for sending
    // the account.
    for (const QString& address : { plain, QString(plain).replace(QStringLiteral("http://"), QStringLiteral("sftp://")),
             QString(plain).replace(QStringLiteral("http://"), QStringLiteral("gopher://")) }) {
        Fixture f;
        f.sources.ftpServer = address;
        f.sources.URL_ATUALIZACAO = server.baseUrl();
        const auto outcome = f.files().ATUALIZACAO_COMPLETA();
        EXPECT_FALSE(outcome.ok) << address.toStdString();
        EXPECT_TRUE(outcome.description.contains(QStringLiteral("FTP_Servidor"))) << outcome.description.toStdString();
        EXPECT_FALSE(outcome.description.contains(ftpPassword));
        // The refusal comes before any work on disk: neither a reports folder nor a temporary one
        // appears.
        EXPECT_EQ(tree(f.sandbox.path()), QStringList { QStringLiteral("Quintara") }) << address.toStdString();
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

// ---- settings ----

TEST(ReportFiles, TheAddressesAndTheAccountComeFromTheConfigurationFile)
{
    QTemporaryDir program;
    // Written with CRLF line ends. The password holds a number sign, so the check below also
    // proves that the reader does not cut a value there.
    writeFile(common::configurationFilePath(program.path()),
        "[Servidor_SQL_Server]\r\nNome_Banco=x.db\r\n[Atualizacao]\r\nURL=https://atualizacao.exemplo/\r\n"
        "FTP_Servidor=ftp://ftp.exemplo\r\nFTP_Usuario=relatorios@exemplo\r\nFTP_Senha=@Trivo#8316\r\nCertificados_CA=/etc/ca.pem\r\n");
    // The null argument is enough here because nothing in this test reads a database.
    common::Session session(common::LE_CONFIGURACAO(program.path()), nullptr, program.path());
    session.CAMINHO_RELATORIOS = session.configuration().CAMINHO_RELATORIOS;
    session.URL_ATUALIZACAO = session.configuration().URL_ATUALIZACAO;
    session.DATA_SERVIDOR = QDate(2023, 7, 14);

    const UpdateSources sources = UpdateSources::fromSession(session);
    EXPECT_EQ(sources.CAMINHO_APLICACAO, program.path());
    // The file sets no reports path, so this is the default derived from the program folder.
    EXPECT_EQ(sources.CAMINHO_RELATORIOS, program.path() + QStringLiteral("/RELATORIOS"));
    EXPECT_EQ(sources.URL_ATUALIZACAO, QStringLiteral("https://atualizacao.exemplo/"));
    EXPECT_EQ(sources.DATA_SERVIDOR, QDate(2023, 7, 14));
    EXPECT_EQ(sources.ftpServer, QStringLiteral("ftp://ftp.exemplo"));
    EXPECT_EQ(sources.ftpUser, QStringLiteral("relatorios@exemplo"));
    EXPECT_EQ(sources.ftpPassword, QStringLiteral("@Trivo#8316"));
    EXPECT_EQ(sources.certificateAuthorities, QStringLiteral("/etc/ca.pem"));
}

} // namespace
