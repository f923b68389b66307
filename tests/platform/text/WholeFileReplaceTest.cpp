// Files replaced whole through a temporary name.
#include "platform/text/FileWriting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened reads as empty, so only a comparison with non-empty bytes proves
// that it exists.
QByteArray contents(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

TEST(FileWriting, ALongerFileIsReplacedWholeAndAFailedWriteLeavesNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"NFe 123.xml"_s);
    {
        // The inner block closes the old file before it is replaced. It is far longer than the new
        // text, so a leftover tail would show.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(10000, 'x') + "\r\nlinha antiga\r\n");
    }
    // An empty string means success; otherwise the result is the error text, as for the missing
    // folder below.
    EXPECT_EQ(platform::writeFileAtomically(path, "<a/>\r\n"), QString());
    EXPECT_EQ(contents(path), QByteArray("<a/>\r\n"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({u"NFe 123.xml"_s})) << "no temporary file left";

    EXPECT_FALSE(platform::writeFileAtomically(folder.filePath(u"nao/existe/x.xml"_s), "<a/>").isEmpty());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({u"NFe 123.xml"_s}));
}

} // namespace
