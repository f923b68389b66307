#include "platform/text/ControlCharacters.h"
#include "platform/text/FileNameText.h"
#include "platform/text/RequiredFields.h"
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

// A file's field: control characters, every Unicode blank and the file's separator are blanks;
// a clean field is recognised as such.
TEST(FileTextTest, FieldTextsTakeEveryBlankAndTheSeparatorAsOneSpace)
{
    const struct {
        QString text;
        QChar separator;
        QString written;
    } cases[] = {
        {u"\u00A0Teta\u2003Iota\u3000"_s, QChar(), u"Teta Iota"_s},
        {u"Kappa\u202F\t Lambda"_s, QChar(), u"Kappa Lambda"_s},
        {u"\u00A0\u2000\u200A\u205F\u1680"_s, QChar(), QString()},
        {u"Teta|Iota"_s, QChar(), u"Teta|Iota"_s},
        {u"Teta|Iota"_s, u'|', u"Teta Iota"_s},
        {u"|\u00A0|"_s, u'|', QString()},
        {u"Mu Nu"_s, u'|', u"Mu Nu"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(platform::fileFieldText(c.text, c.separator), c.written);
        EXPECT_EQ(platform::isFileFieldText(c.text, c.separator), c.text == c.written);
    }
}

// One table of required fields: the first one a record leaves empty, unless waived; the fields
// of a written line by place.
TEST(FileTextTest, RequiredFieldsNameTheFirstOneLeftEmpty)
{
    enum { Party, Item };
    constexpr unsigned kWaiver = 1;
    static constexpr platform::RequiredField table[] = {
        {u"E", 0, Party, u"Razão Social", kWaiver},
        {u"E", 2, Party, u"Bairro"},
        {u"I", 1, Item, u"Descrição"},
    };
    const QString line = u"|E||x||"_s;
    const auto written = [&line](int position) { return platform::writtenField(line, position + 2, u'|'); };
    EXPECT_EQ(platform::writtenField(line, 1, u'|'), u"E"_s);
    EXPECT_EQ(platform::writtenField(line, 3, u'|'), u"x"_s);
    EXPECT_TRUE(platform::writtenField(line, 9, u'|').isEmpty());
    const platform::RequiredField* missing = platform::firstMissingField(table, u"E", written);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->caption, u"Razão Social"_s);
    missing = platform::firstMissingField(table, u"E", written, kWaiver);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->caption, u"Bairro"_s);
    EXPECT_EQ(platform::missingFieldMessage(u"Cliente"_s, missing->caption), u"Cliente sem Bairro."_s);
    EXPECT_EQ(platform::firstMissingField(table, u"C", written), nullptr);
}

} // namespace
