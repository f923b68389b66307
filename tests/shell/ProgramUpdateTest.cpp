/*
 * Exercises the update itself without the menu: the program and its update step are fetched over
 * HTTPS and compared with their published SHA-256 digests, the user is asked, the reports folder
 * is moved aside and the step is started as a separate process. UpdateFixture sets up a server and
 * a folder where all of this succeeds, and the tests of failures change one condition before
 * calling BAIXANDO_ULTIMO_EXE. They then check the outcome and what is left on disk, because the
 * order of the stages decides what a refusal may leave behind. The last test covers the checksum
 * parser and the file digest on their own.
 */
#include "../platform/net/FileTransferTestHttpServer.h"

#include "shell/ProgramUpdate.h"
#include "shell/PublishedChecksum.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using net_testing::TestHttpServer;
using shell::ProgramUpdate;
using shell::PublishedChecksum;
using shell::UpdateSources;

// A missing file and an empty one both give empty bytes, so comparing with expected content also
// proves that the file exists.
QByteArray readUpdateBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening a file for writing does not create its folders, so they are made first. This lets a test
// fill Temp or an old reports folder before the update runs.
void writeUpdateFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Hidden entries are listed too, so a forgotten partial download would show. The iterator promises
// no order, hence the sort; a missing folder gives an empty list.
QStringList updateTree(const QString& folder)
{
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(QDir(folder).relativeFilePath(it.next()));
    paths.sort();
    return paths;
}

QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A harmless update step: it leaves the process id it was given in the program folder.
const QByteArray updateStep = "#!/bin/sh\nprintf '%s' \"$2\" > \"$1/atualizado.tmp\" && mv \"$1/atualizado.tmp\" \"$1/atualizado.txt\"\n";
// The literal is split after \x7f because E is a hexadecimal digit and would otherwise be read as
// part of the escape. With the filler the program is 19 + 100000 = 100019 bytes long.
const QByteArray newProgram = QByteArray("\x7f"
                                         "ELF novo programa ")
    + QByteArray(100000, '\x01');

// The update server over HTTPS with both files and their published digests, and a program
// folder with a reports folder.
struct UpdateFixture {
    TestHttpServer server { TestHttpServer::Security::Tls };
    QTemporaryDir program;
    UpdateSources sources;

    UpdateFixture()
    {
        // The checksum text has the form the sha256sum tool writes: digest, two spaces, file name.
        publish(QStringLiteral("quintara"), newProgram, sha256(newProgram) + "  quintara\n");
        publish(QStringLiteral("Atualiza.sh"), updateStep, sha256(updateStep) + "  Atualiza.sh\n");
        sources.CAMINHO_APLICACAO = program.path();
        sources.CAMINHO_RELATORIOS = program.filePath(QStringLiteral("RELATORIOS"));
        sources.URL_ATUALIZACAO = server.baseUrl();
        // A fixed date makes the name of the moved folder predictable: 14 July 2023 gives
        // RELATORIOS_OLD_14-07-2023.
        sources.DATA_SERVIDOR = QDate(2023, 7, 14);
        // The test server's certificate is accepted only because its authority is named here; one
        // test clears this field to see the server refused.
        sources.certificateAuthorities = server.certificateFile();
        writeUpdateFile(program.filePath(QStringLiteral("RELATORIOS/a.rpt")), "a");
    }

    void publish(const QString& name, const QByteArray& body, const QByteArray& checksum)
    {
        server.serve(QLatin1Char('/') + name, 200, body);
        server.serve(QLatin1Char('/') + name + QStringLiteral(".sha256"), 200, checksum);
    }

    QString temp(const QString& name) const { return program.filePath(QStringLiteral("Temp/") + name); }
};

// Waits (bounded) for the detached update step to leave its mark: a few small files, written in
// milliseconds, against 10 s.
QByteArray waitForMark(const QString& path)
{
    const QDeadlineTimer deadline(10000);
    // The step writes to a .tmp file and renames it, so once the mark exists its content is
    // complete. When the time runs out the result is empty and the caller's comparison fails.
    while (!QFile::exists(path) && !deadline.hasExpired())
        QThread::msleep(20);
    return readUpdateBytes(path);
}

TEST(ProgramUpdate, CheckedFilesAreSavedAndTheUpdateStepRuns)
{
    UpdateFixture f;
    // Temp starts with a program from an earlier update, which must be replaced, and a file of the
    // user's, which must survive.
    writeUpdateFile(f.temp(QStringLiteral("quintara")), "programa de uma atualizacao anterior");
    writeUpdateFile(f.temp(QStringLiteral("notas.txt")), "do usuario");
    int told = 0;

    // Returning true lets the update go on. The check inside the callback pins the order, since
    // afterwards the folder has already been moved.
    const auto outcome = ProgramUpdate(f.sources).BAIXANDO_ULTIMO_EXE([&] {
        ++told;
        EXPECT_TRUE(QFileInfo(f.program.filePath(QStringLiteral("RELATORIOS"))).isDir()) << "the user is asked before anything moves";
        return true;
    });
    ASSERT_TRUE(outcome.ok) << outcome.description.toStdString();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(readUpdateBytes(f.temp(QStringLiteral("quintara"))), newProgram);
    EXPECT_EQ(readUpdateBytes(f.temp(QStringLiteral("Atualiza.sh"))), updateStep);
    EXPECT_TRUE(QFileInfo(f.temp(QStringLiteral("quintara"))).isExecutable());
    EXPECT_EQ(readUpdateBytes(f.temp(QStringLiteral("notas.txt"))), QByteArrayLiteral("do usuario"));
    // The step writes its second argument, which must be the id of this process. Waiting here also
    // keeps the temporary folder in place until the detached step has finished writing.
    EXPECT_EQ(waitForMark(f.program.filePath(QStringLiteral("atualizado.txt"))), QByteArray::number(QCoreApplication::applicationPid()));
    EXPECT_TRUE(QFileInfo(f.program.filePath(QStringLiteral("RELATORIOS_OLD_14-07-2023"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(f.program.filePath(QStringLiteral("RELATORIOS"))));
    // The exact list shows that neither checksum files nor partial downloads stay behind in Temp.
    EXPECT_EQ(updateTree(f.program.filePath(QStringLiteral("Temp"))),
        (QStringList { QStringLiteral("Atualiza.sh"), QStringLiteral("notas.txt"), QStringLiteral("quintara") }));
}

// The user keeps the program running: nothing moves or runs, the checked files stay in Temp.
TEST(ProgramUpdate, ARestartDeclinedMovesAndRunsNothing)
{
    UpdateFixture f;
    const auto outcome = ProgramUpdate(f.sources).BAIXANDO_ULTIMO_EXE([] { return false; });
    EXPECT_FALSE(outcome.ok);
    // A refusal by the user is told apart from an error by this flag, and the empty description
    // leaves nothing to report.
    EXPECT_TRUE(outcome.declined);
    EXPECT_TRUE(outcome.description.isEmpty()) << outcome.description.toStdString();
    EXPECT_EQ(readUpdateBytes(f.temp(QStringLiteral("quintara"))), newProgram);
    EXPECT_TRUE(QFileInfo(f.program.filePath(QStringLiteral("RELATORIOS"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(f.program.filePath(QStringLiteral("RELATORIOS_OLD_14-07-2023"))));
    // The update step starts only after the folder moved.
}

// One file of the update as the server answers for it: name picks the file, status and body are
// its own answer, checksumStatus and checksum that of its .sha256. The field says holds UTF-8 text
// that the description must contain.
struct RefusedCase {
    const char* label;
    QString name;
    int status;
    QByteArray body;
    QByteArray checksum;
    int checksumStatus;
    const char* says;
};

class ProgramUpdateRefused : public testing::TestWithParam<RefusedCase> { };

// Nothing runs, the user is told why, the reports folder stays and a file of an earlier update
// is not replaced by an unchecked one.
TEST_P(ProgramUpdateRefused, RunsNothingAndSaysWhy)
{
    const RefusedCase& c = GetParam();
    UpdateFixture f;
    // Serving a path again replaces the fixture's answer, so the named file is spoiled while the
    // other one stays good.
    f.server.serve(QLatin1Char('/') + c.name, c.status, c.body);
    f.server.serve(QLatin1Char('/') + c.name + QStringLiteral(".sha256"), c.checksumStatus, c.checksum);
    writeUpdateFile(f.temp(QStringLiteral("quintara")), "anterior");
    bool told = false;

    const auto outcome = ProgramUpdate(f.sources).BAIXANDO_ULTIMO_EXE([&] {
        told = true;
        return true;
    });
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.description.contains(QString::fromUtf8(c.says))) << outcome.description.toStdString();
    EXPECT_TRUE(outcome.description.endsWith(QStringLiteral("A atualização não foi executada."))) << outcome.description.toStdString();
    // The user must not be asked to restart for an update that has already been refused.
    EXPECT_FALSE(told);
    // Both files must pass before either is stored. In UpdateStepDoesNotMatch the program itself
    // is good, yet Temp still holds only the earlier one.
    EXPECT_EQ(updateTree(f.program.filePath(QStringLiteral("Temp"))), QStringList { QStringLiteral("quintara") });
    EXPECT_EQ(readUpdateBytes(f.temp(QStringLiteral("quintara"))), QByteArrayLiteral("anterior"));
    EXPECT_TRUE(QFileInfo(f.program.filePath(QStringLiteral("RELATORIOS"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(f.program.filePath(QStringLiteral("atualizado.txt"))));
}

// Sixty-four hexadecimal digits form a valid digest, so this one gets through the parser and fails
// only at the comparison.
const QByteArray otherDigest = QByteArray(64, 'a');

// The label becomes part of the test name, so it must be unique and made of letters, digits and
// underscores. A malformed checksum and a mismatch are separate cases because the user reads a
// different reason for each.
INSTANTIATE_TEST_SUITE_P(Cases, ProgramUpdateRefused,
    testing::Values(RefusedCase { "ProgramDoesNotMatch", QStringLiteral("quintara"), 200, "programa adulterado", sha256(newProgram), 200,
                        "não confere" },
        RefusedCase { "UpdateStepDoesNotMatch", QStringLiteral("Atualiza.sh"), 200, "#!/bin/sh\nrm -rf \"$1\"\n", sha256(updateStep), 200,
            "não confere" },
        RefusedCase { "ChecksumMissing", QStringLiteral("quintara"), 200, newProgram, "", 404, "soma de verificação" },
        RefusedCase { "ChecksumServerError", QStringLiteral("Atualiza.sh"), 200, updateStep, "", 500, "soma de verificação" },
        RefusedCase { "ChecksumMalformed", QStringLiteral("quintara"), 200, newProgram, "nao e um digest", 200, "não é válida" },
        RefusedCase { "ChecksumOfAnotherFile", QStringLiteral("quintara"), 200, newProgram, otherDigest, 200, "não confere" },
        RefusedCase { "ProgramMissing", QStringLiteral("quintara"), 404, "", sha256(newProgram), 200, "não foi encontrado" },
        RefusedCase { "ProgramServerError", QStringLiteral("quintara"), 500, "", sha256(newProgram), 200, "500" }),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.label); });

TEST(ProgramUpdate, AnUpdateAddressWithoutHttpsIsRefusedBeforeAnyDownload)
{
    // This server is running and reachable, so an empty request list proves that the address was
    // turned down for its scheme and not for a failed connection.
    TestHttpServer plain;
    UpdateFixture f;
    f.sources.URL_ATUALIZACAO = plain.baseUrl();
    const auto outcome = ProgramUpdate(f.sources).BAIXANDO_ULTIMO_EXE({});
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.description.contains(QStringLiteral("HTTPS"))) << outcome.description.toStdString();
    EXPECT_TRUE(plain.requests().isEmpty());
    EXPECT_TRUE(updateTree(f.program.filePath(QStringLiteral("Temp"))).isEmpty());
}

TEST(ProgramUpdate, AServerThatIsDownOrAnUntrustedOneIsReported)
{
    {
        UpdateFixture f;
        f.sources.URL_ATUALIZACAO = TestHttpServer::deadBaseUrl().replace(QStringLiteral("http://"), QStringLiteral("https://"));
        const auto outcome = ProgramUpdate(f.sources).BAIXANDO_ULTIMO_EXE({});
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.noConnection);
    }
    {
        UpdateFixture f;
        // Everything else about the server is in order, so the missing authority alone makes the
        // connection fail, before a request is sent.
        f.sources.certificateAuthorities.clear();
        const auto outcome = ProgramUpdate(f.sources).BAIXANDO_ULTIMO_EXE({});
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(f.server.requests().isEmpty()) << "nothing is asked of a server whose certificate is not trusted";
    }
}

TEST(ProgramUpdate, AReportsFolderThatCannotBeMovedAsideStopsTheUpdate)
{
    UpdateFixture f;
    // The target name is already taken by a folder with a file in it, so the reports folder cannot
    // be renamed to it.
    writeUpdateFile(f.program.filePath(QStringLiteral("RELATORIOS_OLD_14-07-2023/b.rpt")), "b");
    const auto outcome = ProgramUpdate(f.sources).BAIXANDO_ULTIMO_EXE({});
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.description.contains(QStringLiteral("RELATORIOS_OLD_14-07-2023")));
    EXPECT_TRUE(QFileInfo(f.program.filePath(QStringLiteral("RELATORIOS"))).isDir());
    // The step comes after the move, so a failed move must leave no mark of it.
    EXPECT_FALSE(QFileInfo::exists(f.program.filePath(QStringLiteral("atualizado.txt"))));
}

TEST(ProgramUpdate, PublishedChecksums)
{
    const QString digest = QString::fromLatin1(sha256("x"));
    // An empty expected value means that the text is refused. Letter case and surrounding white
    // space do not matter and a file name may follow, but the digest must come first and have
    // exactly 64 digits: 63, 65 or a leading "sha256:" are refused.
    const std::vector<std::pair<QByteArray, QString>> cases {
        { sha256("x"), digest },
        { sha256("x") + "  quintara\n", digest },
        { sha256("x").toUpper() + "\n", digest },
        { "  " + sha256("x") + "\r\n", digest },
        { sha256("x").left(63), QString() },
        { sha256("x") + "0", QString() },
        { "sha256:" + sha256("x"), QString() },
        { "", QString() },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(PublishedChecksum::parse(text), expected) << text.toStdString();
    QTemporaryDir folder;
    writeUpdateFile(folder.filePath(QStringLiteral("f")), "x");
    // The file digest has the same lower-case form as the parsed one, so the two can be compared
    // as strings. A file that cannot be read gives an empty string, just as a refused text does.
    EXPECT_EQ(PublishedChecksum::sha256OfFile(folder.filePath(QStringLiteral("f"))), digest);
    EXPECT_TRUE(PublishedChecksum::sha256OfFile(folder.filePath(QStringLiteral("missing"))).isEmpty());
}

} // namespace
