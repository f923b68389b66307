#include "platform/text/FileNameText.h"
#include "platform/text/FileWriting.h"
#include "platform/text/Windows1252.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

TEST(FileTextTest, FileNamesLoseTheCharactersNoFileNameHolds)
{
    const std::pair<QString, QString> cases[] = {
        {u"Exemplo_001234_11.222.333/0001-81_001_05_03_2024-nfe.txt"_s,
            u"Exemplo_001234_11.222.333_0001-81_001_05_03_2024-nfe.txt"_s},
        {u"a\\b:c*d?e\"f<g>h|i"_s, u"a_b_c_d_e_f_g_h_i"_s},
        {u"tab\there\nnew"_s, u"tab_here_new"_s},
        {u"Metalúrgica São José"_s, u"Metalúrgica São José"_s},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(platform::safeFileName(text), expected) << text.toStdString();
}

TEST(FileTextTest, Windows1252FallsBackToTheBaseLetter)
{
    EXPECT_EQ(platform::toWindows1252(u"Ação São"_s), QByteArray("A\xe7\xe3o S\xe3o"));
    EXPECT_EQ(platform::toWindows1252(u"Łódź Őrség ǅ"_s), QByteArray("?\xf3" "dz Ors\xe9g ?"));
    EXPECT_EQ(platform::toWindows1252(u"日本"_s), QByteArray("??"));
    // A character outside the basic plane is one "?", wherever it stands among the others.
    EXPECT_EQ(platform::toWindows1252(u"€ 𝄞 ç"_s), QByteArray("\x80 ? \xe7"));
}

TEST(FileTextTest, AWholeFileIsWrittenOrNothingChanges)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"out.txt"_s);
    ASSERT_EQ(platform::writeFileAtomically(path, "first"), QString());
    ASSERT_EQ(platform::writeFileAtomically(path, "second"), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("second"));

    const QString missing = folder.filePath(u"no/such/folder/out.txt"_s);
    EXPECT_FALSE(platform::writeFileAtomically(missing, "x").isEmpty()) << "the system's reason is returned";
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList {u"out.txt"_s}) << "no temporary file is left";
}

} // namespace
