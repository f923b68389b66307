/*
 * Checks how IniFile reads and writes single keys, using files whose exact bytes each test lays
 * down in a temporary folder. After a write most tests compare the complete contents, so a change
 * to any other line, space or line end is noticed, and many also read the value back. Taken
 * together they fix the contract: a read of something missing gives an empty text, and a refused
 * write returns false and leaves an existing file untouched.
 */
#include "platform/config/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::IniFile;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    // Uses the same path on every call, so a second call in a test replaces the first file. No
    // text mode is set, so line ends reach the disk as given, and the file is closed when the
    // function returns.
    QString write(const QByteArray& bytes)
    {
        const QString path = m_folder.filePath(QStringLiteral("Quintara_Config.INI"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Reads raw bytes, without translating line ends or decoding text.
    QByteArray contents(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // Created anew for each test and removed with its contents when the fixture is destroyed.
    QTemporaryDir m_folder;
};

// The details matter to the tests: CR LF ends, blanks around some values, an empty line between
// sections, and a last section that ends the file without one.
const QByteArray sample = "; installed by the setup\r\n"
                          "[Servidor_SQL_Server]\r\n"
                          "Provedor=QSQLITE\r\n"
                          "SERVIDOR_SQL = srv01 \r\n"
                          "Nome_Banco=  empresa.db  \r\n"
                          "\r\n"
                          "[Plano_de_fundo]\r\n"
                          "Caminho= /imagens/fundo azul.png \r\n"
                          "\r\n"
                          "[Usuario_SQL]\r\n"
                          "Usuario=sa\r\n";

TEST_F(IniFileTest, ReadsIgnoreCaseAndKeepTheValueAsWritten)
{
    const QString path = write(sample);
    struct Case {
        const char* section;
        const char* key;
        QString expected;
    };
    // Blanks around the key are ignored, those around the value are kept: SERVIDOR_SQL = srv01
    // gives the value with a blank on each side. The last two cases have no such key or section.
    const Case cases[] = {
        {"Servidor_SQL_Server", "Provedor", QStringLiteral("QSQLITE")},
        {"servidor_sql_server", "PROVEDOR", QStringLiteral("QSQLITE")},
        {"Servidor_SQL_Server", "SERVIDOR_SQL", QStringLiteral(" srv01 ")},
        {"Servidor_SQL_Server", "Nome_Banco", QStringLiteral("  empresa.db  ")},
        {"Plano_de_fundo", "Caminho", QStringLiteral(" /imagens/fundo azul.png ")},
        {"Usuario_SQL", "Usuario", QStringLiteral("sa")},
        {"Usuario_SQL", "Senha", QString()},
        {"Missing", "Provedor", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IniFile::read(path, QString::fromLatin1(c.section), QString::fromLatin1(c.key)), c.expected) << c.section << "/" << c.key;
    // A file that does not exist reads as empty too. QString compares null and empty as equal, so
    // these checks do not tell a missing key from an empty one.
    EXPECT_EQ(IniFile::read(m_folder.filePath(QStringLiteral("none.ini")), QStringLiteral("A"), QStringLiteral("B")), QString());
}

TEST_F(IniFileTest, AWriteChangesOnlyItsKey)
{
    const QString path = write(sample);
    // Section and key are given in lower case and still match the existing line, which keeps its
    // own spelling, Caminho.
    ASSERT_TRUE(IniFile::write(path, QStringLiteral("plano_de_fundo"), QStringLiteral("caminho"), QStringLiteral("/novo/fundo.jpg")));
    QByteArray expected = sample;
    // The blanks around the old value go with it; the other bytes must stay the same.
    expected.replace("Caminho= /imagens/fundo azul.png \r\n", "Caminho=/novo/fundo.jpg\r\n");
    EXPECT_EQ(contents(path), expected);
    EXPECT_EQ(IniFile::read(path, QStringLiteral("Plano_de_fundo"), QStringLiteral("Caminho")), QStringLiteral("/novo/fundo.jpg"));
}

TEST_F(IniFileTest, MissingKeysAndSectionsAreAddedWithoutTouchingTheRest)
{
    const QString path = write(sample);
    ASSERT_TRUE(IniFile::write(path, QStringLiteral("Usuario_SQL"), QStringLiteral("Senha"), QStringLiteral("x")));
    ASSERT_TRUE(IniFile::write(path, QStringLiteral("Atualizacao"), QStringLiteral("URL"), QStringLiteral("https://example.invalid/")));
    // Usuario_SQL is the last section, so its new key lands at the end of the file. The new
    // section follows directly, with no empty line before it.
    EXPECT_EQ(contents(path), sample + "Senha=x\r\n[Atualizacao]\r\nURL=https://example.invalid/\r\n");

    // A key added to a section in the middle goes after the section's last line.
    ASSERT_TRUE(IniFile::write(path, QStringLiteral("Servidor_SQL_Server"), QStringLiteral("Porta"), QStringLiteral("5432")));
    // The empty line between sections stays below the new key and above the next header.
    EXPECT_TRUE(contents(path).contains("Nome_Banco=  empresa.db  \r\nPorta=5432\r\n\r\n[Plano_de_fundo]"));
}

TEST_F(IniFileTest, AFileWithoutTheSectionOrAFileThatDoesNotExist)
{
    // The last line has no line break, so the write must add one first; otherwise the result would
    // be x=1y=2.
    const QString path = write("[A]\nx=1");
    ASSERT_TRUE(IniFile::write(path, QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2")));
    EXPECT_EQ(contents(path), QByteArray("[A]\nx=1\ny=2\n"));

    // A missing file is created together with its section and key.
    const QString fresh = m_folder.filePath(QStringLiteral("new.ini"));
    ASSERT_TRUE(IniFile::write(fresh, QStringLiteral("Plano_de_fundo"), QStringLiteral("Caminho"), QStringLiteral("/a.png")));
    EXPECT_EQ(IniFile::read(fresh, QStringLiteral("Plano_de_fundo"), QStringLiteral("Caminho")), QStringLiteral("/a.png"));
}

TEST_F(IniFileTest, ValuesThatWouldBreakTheFileAreRefused)
{
    const QString path = write(sample);
    // Written as it stands, this value would add a section header and a Senha line of its own to
    // the file.
    EXPECT_FALSE(IniFile::write(path, QStringLiteral("Plano_de_fundo"), QStringLiteral("Caminho"), QStringLiteral("a\r\n[Usuario_SQL]\r\nSenha=x")));
    EXPECT_EQ(contents(path), sample);
    // A missing folder makes the write fail; it is not created.
    EXPECT_FALSE(IniFile::write(m_folder.filePath(QStringLiteral("no/such/folder/x.ini")), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")));
}

// Lines end in CR LF, LF or a lone CR; what a write adds ends as the file's lines do, and the
// value reads back whatever the file's last line ends with.
TEST_F(IniFileTest, LineEndsAreKeptAsTheFileHasThem)
{
    struct Case {
        const char* label;
        QByteArray before;
        QByteArray after;
    };
    // The file with mixed ends keeps the lone CR after x=1, while the added line ends in CR LF
    // like the file's first line. In the last case y must go before [B], or it would belong to the
    // wrong section.
    const Case cases[] = {
        { "crlf", "[A]\r\nx=1\r\n", "[A]\r\nx=1\r\ny=2\r\n" },
        { "lf", "[A]\nx=1\n", "[A]\nx=1\ny=2\n" },
        { "cr", "[A]\rx=1\r", "[A]\rx=1\ry=2\r" },
        { "ends in a bare cr", "[A]\r\nx=1\r", "[A]\r\nx=1\ry=2\r\n" },
        { "no break at the end", "[A]\nx=1", "[A]\nx=1\ny=2\n" },
        { "other section after", "[A]\rx=1\r[B]\rz=3\r", "[A]\rx=1\ry=2\r[B]\rz=3\r" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = write(c.before);
        ASSERT_TRUE(IniFile::write(path, QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2")));
        EXPECT_EQ(contents(path), c.after);
        EXPECT_EQ(IniFile::read(path, QStringLiteral("A"), QStringLiteral("x")), QStringLiteral("1"));
        EXPECT_EQ(IniFile::read(path, QStringLiteral("A"), QStringLiteral("y")), QStringLiteral("2"));
        // Adds a section after the key just written. If its header did not start on a line of its
        // own, w would not be found or y would read back changed.
        ASSERT_TRUE(IniFile::write(path, QStringLiteral("C"), QStringLiteral("w"), QStringLiteral("4")));
        EXPECT_EQ(IniFile::read(path, QStringLiteral("C"), QStringLiteral("w")), QStringLiteral("4"));
        EXPECT_EQ(IniFile::read(path, QStringLiteral("A"), QStringLiteral("y")), QStringLiteral("2"));
    }
}

// A write that would not read back as given is refused and leaves the file as it was.
TEST_F(IniFileTest, AWriteThatWouldNotReadBackIsRefused)
{
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each case would be read differently from how it was given. A key [Usuario_SQL with the value
    // ] makes the line [Usuario_SQL=], which looks like a header; a leading ; or # makes a
    // comment; Caminho= with the value a makes Caminho==a, which reads as key Caminho with the
    // value =a.
    const Case cases[] = {
        { "Plano_de_fundo", "Caminho", "a\rb" },
        { "Plano_de_fundo", "Cami\nnho", "a" },
        { "Plano\r_de_fundo", "Caminho", "a" },
        { "Plano_de_fundo", "[Usuario_SQL", "]" },
        { "Plano_de_fundo", ";Caminho", "a" },
        { "Plano_de_fundo", "#Caminho", "a" },
        { "Plano_de_fundo", " ", "a" },
        { "Novo", "Caminho=", "a" },
        { "Novo]", "Caminho", "a" },
    };
    // Written once for all cases, so a single refused write that altered the file would also show
    // in the cases after it.
    const QString path = write(sample);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(IniFile::write(path, QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.value)));
        EXPECT_EQ(contents(path), sample);
    }
}

TEST_F(IniFileTest, AccentedTextsReadInUtf8AndInTheWindowsCodePage)
{
    // The bytes c3 a3 are the letter ã in UTF-8.
    const QString utf8 = write("[Plano_de_fundo]\nCaminho=/imagens/S\xc3\xa3o Jo\xc3\xa3o.png\n");
    EXPECT_EQ(IniFile::read(utf8, QStringLiteral("Plano_de_fundo"), QStringLiteral("Caminho")), QStringLiteral("/imagens/São João.png"));
    // Here ã is the single byte e3, which is not valid UTF-8 before an o, so the text has to be
    // read in the Windows code page. This call overwrites the first file, which is why that one
    // was read before it.
    const QString ansi = write("[Plano_de_fundo]\nCaminho=/imagens/S\xe3o Jo\xe3o.png\n");
    EXPECT_EQ(IniFile::read(ansi, QStringLiteral("Plano_de_fundo"), QStringLiteral("Caminho")), QStringLiteral("/imagens/São João.png"));
}

} // namespace
