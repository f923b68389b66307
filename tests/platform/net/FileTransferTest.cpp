/*
 * Downloads through FileTransfer::download() from HTTP, HTTPS and FTP servers that run inside the
 * test process, and judges each transfer by what it leaves behind. A test that needs a server
 * makes it, gives it the bodies to serve, downloads into a temporary folder of its own, then
 * checks the result's error, the target's bytes or the entries left in the folder. The servers'
 * logs of what they were asked show what was sent, or that nothing was. The tests share no state
 * but the certificate holder in testAuthority().
 */
#include "FileTransferTestFtpServer.h"
#include "FileTransferTestHttpServer.h"

#include "platform/net/FileTransfer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using net_testing::TestFtpServer;
using net_testing::TestHttpServer;
using platform::FileTransfer;
using platform::TransferError;
using platform::TransferOptions;

QByteArray readAll(const QString& path)
{
    // A file that cannot be opened reads as empty, so a missing target cannot pass where a test
    // expects bytes; where no file may exist, the tests look at the folder instead.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList folderEntries(const QString& path)
{
    // Hidden and system entries count as well, so that a temporary file with a dot name shows up;
    // without NoDotAndDotDot no folder would ever list as empty.
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Bytes of every value, so nothing gets lost as text.
QByteArray binaryBody()
{
    QByteArray body;
    // 70000 bytes are 273 whole rounds of 0 to 255 and 112 bytes more, so NUL, CR and LF all occur
    // and the body is longer than 64 KiB.
    for (int i = 0; i < 70000; ++i)
        body.append(static_cast<char>(i % 256));
    return body;
}

TEST(FileTransfer, DownloadsTheExactBytesOverHttpAndLeavesNoTemporaryFile)
{
    TestHttpServer server;
    server.serve(QStringLiteral("/RELATORIOS/Cotacao_Cambial.rpt"), 200, binaryBody());
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("Cotacao_Cambial.rpt"));

    // baseUrl() must end with a slash: the path is joined here without the one that serve() was
    // given.
    const auto result = FileTransfer::download(QUrl(server.baseUrl() + QStringLiteral("RELATORIOS/Cotacao_Cambial.rpt")), target);
    ASSERT_TRUE(result.ok()) << result.description.toStdString();
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(readAll(target), binaryBody());
    EXPECT_EQ(folderEntries(folder.path()), QStringList { QStringLiteral("Cotacao_Cambial.rpt") });
}

struct FailureCase {
    const char* name;
    int status; // 0: the server is down
    TransferError expected;
};

class FileTransferFailure : public testing::TestWithParam<FailureCase> { };

// A failed download is reported as such and leaves the target as it was: an earlier file keeps
// its bytes, and no partial or temporary file is left beside it.
TEST_P(FileTransferFailure, IsReportedAndLeavesTheTargetAsItWas)
{
    const FailureCase& c = GetParam();
    TestHttpServer server;
    server.serve(QStringLiteral("/f.rpt"), c.status, QByteArrayLiteral("pagina de erro"));
    // With status 0 the download goes to an address where nobody listens, and the server made
    // above is not asked.
    const QString base = c.status == 0 ? TestHttpServer::deadBaseUrl() : server.baseUrl();
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("f.rpt"));
    {
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("anterior");
    }

    const auto result = FileTransfer::download(QUrl(base + QStringLiteral("f.rpt")), target);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error, c.expected);
    EXPECT_FALSE(result.description.isEmpty());
    EXPECT_EQ(readAll(target), QByteArrayLiteral("anterior"));
    EXPECT_EQ(folderEntries(folder.path()), QStringList { QStringLiteral("f.rpt") });
}

// 404 has an error of its own, while 403 must come back as ServerError just like 500. The last
// argument puts the case's name at the end of the test's name, as in
// Http/FileTransferFailure.IsReportedAndLeavesTheTargetAsItWas/NotFound, so names must be unique
// and hold letters, digits or underscores alone.
INSTANTIATE_TEST_SUITE_P(Http, FileTransferFailure,
    testing::Values(FailureCase { "NotFound", 404, TransferError::NotFound },
        FailureCase { "ServerError", 500, TransferError::ServerError }, FailureCase { "Forbidden", 403, TransferError::ServerError },
        FailureCase { "ServerDown", 0, TransferError::NoConnection }),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(FileTransfer, ABodyPastTheLimitIsRefusedAndNotKept)
{
    TestHttpServer server;
    server.serve(QStringLiteral("/big"), 200, QByteArray(5000, 'x'));
    QTemporaryDir folder;
    TransferOptions options;
    options.maxBytes = 4096;
    const auto result
        = FileTransfer::download(QUrl(server.baseUrl() + QStringLiteral("big")), folder.filePath(QStringLiteral("big")), options);
    EXPECT_EQ(result.error, TransferError::TooLarge);
    EXPECT_TRUE(folderEntries(folder.path()).isEmpty());
}

TEST(FileTransfer, HttpsOnlyRefusesOtherAddressesWithoutAskingTheServer)
{
    TestHttpServer server;
    server.serve(QStringLiteral("/f"), 200, QByteArrayLiteral("x"));
    QTemporaryDir folder;
    TransferOptions options;
    options.httpsOnly = true;
    // The HTTP address would be answered if it were asked, so the empty request list proves that
    // the refusal came first. The FTP one does not show in that list: for it the proof is
    // NotAllowed, where a failed attempt to connect is reported as NoConnection.
    for (const QString& address : { server.baseUrl() + QStringLiteral("f"), QStringLiteral("ftp://127.0.0.1:1/f") }) {
        const auto result = FileTransfer::download(QUrl(address), folder.filePath(QStringLiteral("f")), options);
        EXPECT_EQ(result.error, TransferError::NotAllowed) << address.toStdString();
    }
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(folderEntries(folder.path()).isEmpty());
}

// An account would go as HTTP Basic in clear: the server is never asked.
TEST(FileTransfer, AnAccountIsNeverSentOverPlainHttp)
{
    TestHttpServer server;
    server.serve(QStringLiteral("/f"), 200, QByteArrayLiteral("x"));
    QTemporaryDir folder;
    TransferOptions options;
    options.user = QStringLiteral("relatorios");
    options.password = QStringLiteral("Qw7#pLx2");
    const auto result = FileTransfer::download(QUrl(server.baseUrl() + QStringLiteral("f")), folder.filePath(QStringLiteral("f")), options);
    EXPECT_EQ(result.error, TransferError::NotAllowed);
    EXPECT_FALSE(result.description.contains(options.password));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(folderEntries(folder.path()).isEmpty());
}

TEST(FileTransfer, LocalFilesAndUnknownSchemesAreNotAllowed)
{
    QTemporaryDir folder;
    QFile source(folder.filePath(QStringLiteral("source")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("segredo");
    source.close();
    for (const QUrl& url : { QUrl::fromLocalFile(source.fileName()), QUrl(QStringLiteral("gopher://127.0.0.1/x")) }) {
        const auto result = FileTransfer::download(url, folder.filePath(QStringLiteral("copy")));
        EXPECT_EQ(result.error, TransferError::NotAllowed) << url.toString().toStdString();
    }
    // Both addresses share this target, so one look after the loop covers both; the folder itself
    // is not empty, as it holds the source.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("copy"))));
}

TEST(FileTransfer, HttpsChecksTheServerCertificate)
{
    // Both downloads use the same server, address and target, and differ in the certificate
    // authorities alone. The success of the second shows that the first failed over the
    // certificate and not for another reason, and also that httpsOnly lets an https address
    // through.
    TestHttpServer server(TestHttpServer::Security::Tls);
    server.serve(QStringLiteral("/f"), 200, QByteArrayLiteral("conteudo"));
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("f"));
    TransferOptions options;
    options.httpsOnly = true;

    // The system's authorities do not know the test server.
    options.certificateAuthorities = QString();
    EXPECT_FALSE(FileTransfer::download(QUrl(server.baseUrl() + QStringLiteral("f")), target, options).ok());
    EXPECT_FALSE(QFile::exists(target));

    options.certificateAuthorities = server.certificateFile();
    const auto result = FileTransfer::download(QUrl(server.baseUrl() + QStringLiteral("f")), target, options);
    ASSERT_TRUE(result.ok()) << result.description.toStdString();
    EXPECT_EQ(readAll(target), QByteArrayLiteral("conteudo"));
}

// The authority of the tests' certificate, which the FTP server uses too.
QString testAuthority()
{
    // Made on the first call and kept until the process ends, so every caller gets the same file
    // and the path does not outlive the server that gave it.
    static const TestHttpServer holder(TestHttpServer::Security::Tls);
    return holder.certificateFile();
}

TEST(FileTransfer, FetchesOverFtpWithTheAccountAndFromItsFolderOverTls)
{
    TestFtpServer server(QStringLiteral("relatorios@quintara.com.br"), QStringLiteral("@Trivo#8316"));
    server.serve(QStringLiteral("RELAT_ZIP/RELATORIOS.zip"), binaryBody());
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("RELATORIOS.zip"));
    TransferOptions options;
    options.user = QStringLiteral("relatorios@quintara.com.br");
    options.password = QStringLiteral("@Trivo#8316");
    options.certificateAuthorities = testAuthority();

    const auto result = FileTransfer::download(QUrl(server.url() + QStringLiteral("/RELAT_ZIP/RELATORIOS.zip")), target, options);
    ASSERT_TRUE(result.ok()) << result.description.toStdString();
    EXPECT_EQ(readAll(target), binaryBody());
    EXPECT_EQ(folderEntries(folder.path()), QStringList { QStringLiteral("RELATORIOS.zip") });
    const QStringList commands = server.commands();
    EXPECT_TRUE(commands.contains(QStringLiteral("USER relatorios@quintara.com.br")));
    EXPECT_TRUE(commands.contains(QStringLiteral("PASS @Trivo#8316")));
    EXPECT_TRUE(commands.contains(QStringLiteral("CWD RELAT_ZIP")));
    EXPECT_TRUE(commands.contains(QStringLiteral("RETR RELATORIOS.zip")));
    // This must stop the test when it fails: indexOf() gives -1 for a missing command, and -1
    // would pass the comparison below as coming before USER.
    ASSERT_TRUE(commands.contains(QStringLiteral("AUTH TLS")));
    EXPECT_LT(commands.indexOf(QStringLiteral("AUTH TLS")), commands.indexOf(QStringLiteral("USER relatorios@quintara.com.br")));
    // The test server also sends a file over an unprotected data connection, so the right bytes
    // alone would not show this.
    EXPECT_TRUE(commands.contains(QStringLiteral("PROT P"))) << "the data connection is protected too";
}

// Plain FTP would carry the password in clear: a server without TLS, or one whose certificate
// is not trusted, never gets the account.
TEST(FileTransfer, AnFtpServerWithoutTrustedTlsNeverGetsThePassword)
{
    // Without TLS the server answers AUTH with 502; with it the handshake meets a certificate that
    // no authority in the options vouches for, as certificateAuthorities is left unset.
    for (const bool offersTls : { false, true }) {
        TestFtpServer server(QStringLiteral("relatorios@quintara.com.br"), QStringLiteral("@Trivo#8316"),
            offersTls ? TestFtpServer::Tls::Offered : TestFtpServer::Tls::None);
        server.serve(QStringLiteral("RELAT_ZIP/RELATORIOS.zip"), binaryBody());
        QTemporaryDir folder;
        TransferOptions options;
        options.user = QStringLiteral("relatorios@quintara.com.br");
        options.password = QStringLiteral("@Trivo#8316");
        const auto result = FileTransfer::download(
            QUrl(server.url() + QStringLiteral("/RELAT_ZIP/RELATORIOS.zip")), folder.filePath(QStringLiteral("a.zip")), options);
        EXPECT_FALSE(result.ok()) << offersTls;
        if (!offersTls) {
            EXPECT_EQ(result.error, TransferError::NotAllowed) << result.description.toStdString();
        }
        // The server logs a line before it acts on it, so an account sent and then refused would
        // be found here too.
        for (const QString& command : server.commands())
            EXPECT_FALSE(command.startsWith(QStringLiteral("PASS")) || command.startsWith(QStringLiteral("USER"))) << command.toStdString();
        EXPECT_TRUE(folderEntries(folder.path()).isEmpty());
    }
}

TEST(FileTransfer, FtpFailuresAreReportedAndWriteNothing)
{
    TestFtpServer server(QStringLiteral("relatorios@quintara.com.br"), QStringLiteral("@Trivo#8316"));
    server.serve(QStringLiteral("RELAT_ZIP/RELATORIOS.zip"), QByteArrayLiteral("zip"));
    struct Case {
        QString path;
        QString password;
        TransferError expected;
    };
    // Each case has one thing wrong: the password, refused at PASS; the file name, in a folder
    // that exists; or the folder, refused at CWD. The last two must both be reported as NotFound.
    const std::vector<Case> cases {
        { QStringLiteral("/RELAT_ZIP/RELATORIOS.zip"), QStringLiteral("errada"), TransferError::LoginDenied },
        { QStringLiteral("/RELAT_ZIP/OUTRO.zip"), QStringLiteral("@Trivo#8316"), TransferError::NotFound },
        { QStringLiteral("/SEM_PASTA/RELATORIOS.zip"), QStringLiteral("@Trivo#8316"), TransferError::NotFound },
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        TransferOptions options;
        options.user = QStringLiteral("relatorios@quintara.com.br");
        options.password = c.password;
        options.certificateAuthorities = testAuthority();
        const auto result = FileTransfer::download(QUrl(server.url() + c.path), folder.filePath(QStringLiteral("a.zip")), options);
        EXPECT_EQ(result.error, c.expected) << c.path.toStdString() << ": " << result.description.toStdString();
        EXPECT_FALSE(result.description.contains(c.password)) << "the password never reaches a message";
        EXPECT_TRUE(folderEntries(folder.path()).isEmpty());
    }
}

TEST(FileTransfer, AnFtpServerThatIsDownMeansNoConnection)
{
    QString dead = TestHttpServer::deadBaseUrl();
    // Swapping the scheme keeps the host and the port where nobody listens. No account is given,
    // so the refusal to send one unprotected cannot come before the attempt to connect.
    dead.replace(QStringLiteral("http://"), QStringLiteral("ftp://"));
    QTemporaryDir folder;
    const auto result
        = FileTransfer::download(QUrl(dead + QStringLiteral("RELAT_ZIP/RELATORIOS.zip")), folder.filePath(QStringLiteral("a.zip")));
    EXPECT_EQ(result.error, TransferError::NoConnection);
    EXPECT_TRUE(folderEntries(folder.path()).isEmpty());
}

} // namespace
