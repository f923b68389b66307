#include "OutsideFileCheck.h"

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

// The encoder writes only the characters Windows-1252 shares with Latin-1: the others as their
// plain equivalent or not at all, never a "?" and never a byte 0x80 to 0x9F.
TEST(FileTextTest, Windows1252WritesTheRestPlainOrNotAtAll)
{
    EXPECT_EQ(platform::toWindows1252(u"Ação São"_s), QByteArray("A\xe7\xe3o S\xe3o"));
    EXPECT_EQ(platform::toWindows1252(u"Łódź Őrség ǅ"_s), QByteArray("L\xf3" "dz Ors\xe9g Dz"));
    EXPECT_EQ(platform::toWindows1252(u"日本"_s), QByteArray());
    // A character outside the basic plane is one character, wherever it stands among the others.
    EXPECT_EQ(platform::toWindows1252(u"€ 𝄞 ç"_s), QByteArray("EUR  \xe7"));
    EXPECT_EQ(platform::toWindows1252(u"Œ—œ–‘’“”…\u00AD\u200B"_s), QByteArray("OE-oe-''\"\"..."));
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF)
            continue;
        const QString text = QString::fromUcs4(&code, 1);
        const QByteArray bytes = platform::toWindows1252(text);
        // The field routine gives only characters the encoder writes as they are.
        const QString field = platform::fileFieldText(u"a"_s + text + u"b"_s, u'|');
        ASSERT_TRUE(platform::isFileFieldText(field, u'|')) << "U+" << std::hex << unsigned(code);
        // Upper-cased, a field keeps its count and stays in the files' characters: a cut before
        // the upper case holds after it.
        ASSERT_EQ(field.toUpper().size(), field.size()) << "U+" << std::hex << unsigned(code);
        ASSERT_TRUE(platform::isFileFieldText(field.toUpper(), u'|')) << "U+" << std::hex << unsigned(code);
        ASSERT_EQ(platform::toWindows1252(field), field.toLatin1()) << "U+" << std::hex << unsigned(code);
        for (const char byte : bytes) {
            const auto b = static_cast<unsigned char>(byte);
            ASSERT_FALSE(b >= 0x80 && b <= 0x9F) << "U+" << std::hex << unsigned(code);
            // Only a question mark of its own: "?", "⁇", the small and the fullwidth one.
            ASSERT_TRUE(b != '?' || QString::fromUcs4(&code, 1).normalized(QString::NormalizationForm_KD).contains(u'?'))
                << "U+" << std::hex << unsigned(code);
        }
    }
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

// Texts pasted from other programs: composed first; format characters and the soft hyphen
// left out wherever they stand, so a value of them alone is empty; a character the files do not
// hold written plain, or left out when it has no plain form; Latin-1 letters kept.
TEST(FileTextTest, FieldTextsHoldOnlyTheCharactersTheFilesCarry)
{
    const struct {
        const char* why;
        QString text;
        QString written;
    } cases[] = {
        {"zero-width space at both edges", u"\u200BAlfa Beta\u200B"_s, u"Alfa Beta"_s},
        {"zero-width non-joiner and joiner inside a word", u"Al\u200Cfa Be\u200Dta"_s, u"Alfa Beta"_s},
        {"word joiner between blanks", u"Alfa \u2060 Beta"_s, u"Alfa Beta"_s},
        {"byte-order mark at the start", u"\uFEFFAlfa Beta"_s, u"Alfa Beta"_s},
        {"soft hyphen inside and at the end", u"Al\u00ADfa Beta\u00AD"_s, u"Alfa Beta"_s},
        {"bidirectional marks", u"\u200EAlfa\u202B Beta\u202C\u2066"_s, u"Alfa Beta"_s},
        {"invisible characters alone", u"\u200B\u200C\u200D\u2060\uFEFF\u00AD"_s, QString()},
        {"invisible characters among blanks", u" \u200B\u00A0\uFEFF "_s, QString()},
        {"decomposed accents", u"Conc\u0065ic\u0327a\u0303o"_s, u"Conceição"_s},
        {"decomposed accent on a letter Latin-1 lacks", u"Ko\u030Bszeg"_s, u"Koszeg"_s},
        {"a mark with no letter", u"\u0301Alfa"_s, u"Alfa"_s},
        {"ligatures OE", u"Œuvre cœur"_s, u"OEuvre coeur"_s},
        {"euro sign", u"Preço 10 €"_s, u"Preço 10 EUR"_s},
        {"em and en dashes", u"Alfa — Beta 10–20"_s, u"Alfa - Beta 10-20"_s},
        {"curly quotes", u"‘Alfa’ “Beta” d’Ávila „x‟"_s, u"'Alfa' \"Beta\" d'Ávila \"x\""_s},
        {"ellipsis", u"Alfa…"_s, u"Alfa..."_s},
        {"emoji inside", u"Alfa 😀 Beta"_s, u"Alfa Beta"_s},
        {"emoji alone", u"😀"_s, QString()},
        {"half a surrogate pair", u"Alfa"_s + QChar(0xD83D) + u" Beta"_s, u"Alfa Beta"_s},
        {"letters of other scripts", u"Alfa 日本 Beta"_s, u"Alfa Beta"_s},
        {"Latin letters Latin-1 lacks", u"Łódź Şişli Ÿ"_s, u"Lódz Sisli Y"_s},
        {"Latin-1 letters and signs stay", u"ÀÉÎÕÜÇÑ àéîõüçñ º ª ° ½ ×"_s, u"ÀÉÎÕÜÇÑ àéîõüçñ º ª ° ½ ×"_s},
        // The Latin-1 letters whose capital Latin-1 lacks are written plain, so that an upper
        // case keeps every character and the count.
        {"micro sign alone", u"µ"_s, u"u"_s},
        {"micro sign in a unit beside the metre", u"5 µm, 2 m"_s, u"5 um, 2 m"_s},
        {"Greek mu for the micro sign", u"μm ΜM"_s, u"um UM"_s},
        {"sharp s, small and capital", u"Straße ẞ"_s, u"Strasse SS"_s},
        {"y with diaeresis", u"Haÿ"_s, u"Hay"_s},
        {"C1 controls are blanks", u"Alfa\u0080Beta\u009FGama"_s, u"Alfa Beta Gama"_s},
        {"trade mark and fullwidth letters", u"Alfa™ ＢＥＴＡ"_s, u"AlfaTM BETA"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(platform::fileFieldText(c.text), c.written);
        EXPECT_EQ(platform::fileFieldText(c.text, u'|'), c.written);
        EXPECT_EQ(platform::isFileFieldText(c.text), c.text == c.written);
        EXPECT_EQ(platform::toWindows1252(c.written), c.written.toLatin1()) << "every character written is Latin-1";
    }
    EXPECT_EQ(platform::fileFieldText(u"Alfa｜Beta"_s, u'|'), u"Alfa Beta"_s) << "a plain form that is the separator";
}

// The check the tests run on every file they write fails what the old encoder let through: a
// "?" standing for a character, a byte 0x80 to 0x9F, the soft hyphen, a control character, a
// line not ended by CR LF. A "?" the test typed passes when it says so.
TEST(FileTextTest, TheReadersCheckFailsWhatAReaderWouldMisread)
{
    using testing_support::QuestionMarks;
    const struct {
        const char* why;
        QByteArray bytes;
        bool fails;
    } cases[] = {
        {"Latin-1 letters", "E|CONCEI\xc7\xc3O|\r\nI|Pe\xe7" "a|\r\n", false},
        {"a question mark", "E|?Alfa??Beta Ltda?|\r\n", true},
        {"the euro sign of Windows-1252", "I|10 \x80|\r\n", true},
        {"an em dash of Windows-1252", "I|Alfa \x97 Beta|\r\n", true},
        {"a soft hyphen", "I|Al\xad" "fa|\r\n", true},
        {"a TAB", "I|Alfa\tBeta|\r\n", true},
        {"a LF alone", "I|Alfa|\nI|Beta|\r\n", true},
        {"no CR LF at the end", "I|Alfa|", true},
        {"empty lines of the slip", "INCLUIRBOLETO\r\n\r\nSacadoNome=Alfa\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(!testing_support::outsideFileFaults(c.bytes).isEmpty(), c.fails);
    }
    EXPECT_TRUE(testing_support::outsideFileFaults("Z|41??|\r\n", QuestionMarks::Typed).isEmpty());
    EXPECT_EQ(testing_support::outsideFileFaults("E|?|\r\n").size(), 1);
    // What the encoder writes for pasted texts passes; their plain forms hold no "?".
    const QByteArray bytes = testing_support::outsideFileBytes(
        {u"E|\u200BAlfa\u200C\u200DBeta Ltda\u2060|"_s, u"I|Œ € — “x” … 😀\u00AD|"_s, u"C|Conceic\u0327a\u0303o|"_s});
    EXPECT_EQ(testing_support::outsideFileFaults(bytes), QStringList()) << bytes.toStdString();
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
