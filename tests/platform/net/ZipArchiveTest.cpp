#include "ZipArchiveTestData.h"

#include "platform/net/ZipArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

using net_testing::writeZip;
using net_testing::ZipEntry;
using platform::ZipArchive;

QByteArray readZipBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every path below folder, relative to it, sorted.
QStringList tree(const QString& folder)
{
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(QDir(folder).relativeFilePath(it.next()));
    paths.sort();
    return paths;
}

// A sandbox: the archive and the target folder side by side, so that anything written outside
// the target shows up in the sandbox.
struct Sandbox {
    QTemporaryDir root;
    QString archive = root.filePath(QStringLiteral("a.zip"));
    QString target = root.filePath(QStringLiteral("alvo/RELATORIOS"));
    Sandbox() { QDir().mkpath(target); }
};

TEST(ZipArchive, UnpacksFilesAndFoldersWithTheirExactBytes)
{
    Sandbox box;
    QByteArray binary;
    for (int i = 0; i < 300000; ++i)
        binary.append(static_cast<char>((i * 7) % 256));
    ASSERT_TRUE(writeZip(box.archive,
        { { QStringLiteral("Cotacao_Cambial.rpt"), QByteArrayLiteral("<relatorio/>") }, { QStringLiteral("sub/"), {} },
            { QStringLiteral("sub/logo.bin"), binary }, { QStringLiteral("./outra//pasta/x.rpt"), QByteArrayLiteral("x") },
            { QStringLiteral("vazio.rpt"), {} } }));

    const auto result = ZipArchive::extractAll(box.archive, box.target);
    ASSERT_TRUE(result.ok) << result.description.toStdString();
    EXPECT_EQ(tree(box.target),
        (QStringList { QStringLiteral("Cotacao_Cambial.rpt"), QStringLiteral("outra"), QStringLiteral("outra/pasta"),
            QStringLiteral("outra/pasta/x.rpt"), QStringLiteral("sub"), QStringLiteral("sub/logo.bin"), QStringLiteral("vazio.rpt") }));
    EXPECT_EQ(readZipBytes(box.target + QStringLiteral("/sub/logo.bin")), binary);
    EXPECT_EQ(readZipBytes(box.target + QStringLiteral("/Cotacao_Cambial.rpt")), QByteArrayLiteral("<relatorio/>"));
    EXPECT_EQ(result.files.size(), 4);
}

struct HostileCase {
    const char* label;
    ZipEntry entry;
};

class ZipArchiveHostile : public testing::TestWithParam<HostileCase> { };

// A bad entry refuses the whole archive: not even the good entry before it is written, and
// nothing appears anywhere in the sandbox.
TEST_P(ZipArchiveHostile, RefusesTheWholeArchiveAndWritesNothing)
{
    Sandbox box;
    ASSERT_TRUE(writeZip(box.archive, { { QStringLiteral("bom.rpt"), QByteArrayLiteral("ok") }, GetParam().entry }));
    const QStringList before = tree(box.root.path());

    const auto result = ZipArchive::extractAll(box.archive, box.target);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.description.isEmpty());
    EXPECT_EQ(tree(box.root.path()), before);
    EXPECT_FALSE(QFile::exists(QStringLiteral("/x")));
}

INSTANTIATE_TEST_SUITE_P(Entries, ZipArchiveHostile,
    testing::Values(HostileCase { "ParentStep", { QStringLiteral("../x"), QByteArrayLiteral("fora") } },
        HostileCase { "ParentStepTwoUp", { QStringLiteral("../../x"), QByteArrayLiteral("fora") } },
        HostileCase { "ParentStepInside", { QStringLiteral("sub/../../x"), QByteArrayLiteral("fora") } },
        HostileCase { "BackslashParent", { QStringLiteral("..\\x"), QByteArrayLiteral("fora") } },
        HostileCase { "Absolute", { QStringLiteral("/x"), QByteArrayLiteral("fora") } },
        HostileCase { "AbsoluteBackslash", { QStringLiteral("\\x"), QByteArrayLiteral("fora") } },
        HostileCase { "DriveLetter", { QStringLiteral("C:/x"), QByteArrayLiteral("fora") } },
        HostileCase { "DriveRelative", { QStringLiteral("C:x"), QByteArrayLiteral("fora") } },
        HostileCase { "ControlCharacter", { QStringLiteral("a\nb"), QByteArrayLiteral("x") } },
        HostileCase { "Symlink", { QStringLiteral("link"), QByteArrayLiteral("/etc/passwd"), S_IFLNK | 0777 } },
        HostileCase { "Fifo", { QStringLiteral("pipe"), QByteArray(), S_IFIFO | 0644 } },
        HostileCase { "SameNameAgain", { QStringLiteral("./bom.rpt"), QByteArrayLiteral("outro") } },
        HostileCase { "OnlyDots", { QStringLiteral("./"), QByteArray() } }),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.label); });

TEST(ZipArchive, SizesPastTheLimitsAreRefused)
{
    Sandbox box;
    ASSERT_TRUE(writeZip(box.archive, { { QStringLiteral("a"), QByteArray(3000, 'a') }, { QStringLiteral("b"), QByteArray(3000, 'b') } }));
    platform::ZipLimits bytes;
    bytes.maxTotalBytes = 5000;
    EXPECT_FALSE(ZipArchive::extractAll(box.archive, box.target, bytes).ok);
    platform::ZipLimits entries;
    entries.maxEntries = 1;
    EXPECT_FALSE(ZipArchive::extractAll(box.archive, box.target, entries).ok);
    EXPECT_TRUE(tree(box.target).isEmpty());
}

// An existing file is not overwritten, and what this run already wrote is taken back.
TEST(ZipArchive, AFailureHalfWayRemovesOnlyWhatItWrote)
{
    Sandbox box;
    ASSERT_TRUE(writeZip(
        box.archive, { { QStringLiteral("novo/a.rpt"), QByteArrayLiteral("a") }, { QStringLiteral("b.rpt"), QByteArrayLiteral("novo") } }));
    QFile existing(box.target + QStringLiteral("/b.rpt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("do usuario");
    existing.close();

    const auto result = ZipArchive::extractAll(box.archive, box.target);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(tree(box.target), QStringList { QStringLiteral("b.rpt") });
    EXPECT_EQ(readZipBytes(existing.fileName()), QByteArrayLiteral("do usuario"));
}

TEST(ZipArchive, DamagedOrMissingArchivesGiveAMessage)
{
    Sandbox box;
    QFile junk(box.archive);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("PK\x03\x04 isto nao e um zip");
    junk.close();
    for (const QString& path : { box.archive, box.root.filePath(QStringLiteral("nao_existe.zip")) }) {
        const auto result = ZipArchive::extractAll(path, box.target);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.description.isEmpty());
    }
    EXPECT_TRUE(tree(box.target).isEmpty());
}

TEST(ZipArchive, DamagedContentIsCaughtAndNotKept)
{
    Sandbox box;
    ASSERT_TRUE(writeZip(box.archive, { { QStringLiteral("a.rpt"), QByteArray(20000, 'a') } }));
    QFile file(box.archive);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Flip a byte of the entry's data, which follows the 30-byte local header, the name and the
    // extra field.
    const auto word = [&bytes](int at) { return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8; };
    const int data = 30 + word(26) + word(28);
    bytes[data + 2] = static_cast<char>(bytes[data + 2] ^ 0x55);
    file.seek(0);
    file.write(bytes);
    file.close();

    EXPECT_FALSE(ZipArchive::extractAll(box.archive, box.target).ok);
    EXPECT_TRUE(tree(box.target).isEmpty());
}

TEST(ZipArchive, SafeRelativePaths)
{
    const std::vector<std::pair<QString, QString>> cases {
        { QStringLiteral("a.rpt"), QStringLiteral("a.rpt") },
        { QStringLiteral("./a//b.rpt"), QStringLiteral("a/b.rpt") },
        { QStringLiteral("dir\\b.rpt"), QStringLiteral("dir/b.rpt") },
        { QStringLiteral("dir/"), QStringLiteral("dir") },
        { QStringLiteral("a..b"), QStringLiteral("a..b") },
        { QStringLiteral("../a"), QString() },
        { QStringLiteral("a/.."), QString() },
        { QStringLiteral("/a"), QString() },
        { QStringLiteral("c:\\a"), QString() },
        { QString(), QString() },
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(ZipArchive::safeRelativePath(name), expected) << name.toStdString();
}

} // namespace
