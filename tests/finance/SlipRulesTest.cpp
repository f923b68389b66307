// Rules of the bank slips that need no database: the next slip number, the sealing of the
// agreement credentials and the text rules of the TX2 file.
#include "finance/BoletoTx2.h"
#include "finance/CredentialCipher.h"
#include "finance/NossoNumero.h"

#include "platform/text/Windows1252.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

struct NumberCase {
    const char* stored;
    const char* next; // nullptr: not a whole number
};

class NextWholeNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NextWholeNumber, AddsOneInWholeNumbers)
{
    const NumberCase& c = GetParam();
    const std::optional<QString> next = finance::nextWholeNumber(QString::fromUtf8(c.stored));
    if (c.next == nullptr)
        EXPECT_FALSE(next.has_value()) << c.stored;
    else
        EXPECT_EQ(next.value_or(u"<none>"_s), QString::fromUtf8(c.next)) << c.stored;
}

INSTANTIATE_TEST_SUITE_P(Cases, NextWholeNumber,
                         ::testing::Values(NumberCase{"41", "42"}, NumberCase{"000123", "124"}, NumberCase{"9999999", "10000000"},
                                           NumberCase{"0", "1"}, NumberCase{"000", "1"}, NumberCase{"99999999999999999999", "100000000000000000000"},
                                           NumberCase{" 7 ", "8"}, NumberCase{"16777216", "16777217"}, NumberCase{"", nullptr},
                                           NumberCase{"12A", nullptr}, NumberCase{"1,5", nullptr}, NumberCase{"-3", nullptr},
                                           NumberCase{"1E+07", nullptr}));

const QString kKey = QString::fromLatin1(QByteArray(32, '\x5a').toBase64());

TEST(CredentialCipher, SealsEachValueDifferentlyAndOpensItExactly)
{
    const auto cipher = finance::CredentialCipher::fromBase64Key(kKey);
    ASSERT_TRUE(cipher.has_value());
    const QString secret = u"  s3cr3t "_s;
    const QString first = cipher->encrypt(secret);
    const QString second = cipher->encrypt(secret);
    EXPECT_NE(first, second) << "a fresh nonce per value";
    for (const QString& sealed : {first, second}) {
        EXPECT_TRUE(finance::CredentialCipher::isSealed(sealed));
        EXPECT_FALSE(sealed.contains(secret.trimmed()));
        EXPECT_FALSE(sealed.contains(QString::fromLatin1(secret.toUtf8().toBase64())));
        EXPECT_EQ(cipher->decrypt(sealed), secret);
    }
    EXPECT_EQ(cipher->decrypt(cipher->encrypt(u"Convênio ç"_s)), u"Convênio ç"_s);
}

TEST(CredentialCipher, RefusesKeysThatAreNot32BytesOfBase64)
{
    for (const QString& key : {QString(), u"not base64!"_s, QString::fromLatin1(QByteArray(31, 'a').toBase64()),
                               QString::fromLatin1(QByteArray(33, 'a').toBase64())})
        EXPECT_FALSE(finance::CredentialCipher::fromBase64Key(key).has_value()) << key.toStdString();
}

TEST(CredentialCipher, ReadsUnmarkedValuesAsPlainAndRefusesWhatDoesNotOpen)
{
    const auto cipher = finance::CredentialCipher::fromBase64Key(kKey);
    const auto other = finance::CredentialCipher::fromBase64Key(QString::fromLatin1(QByteArray(32, '\x11').toBase64()));
    ASSERT_TRUE(cipher && other);
    EXPECT_EQ(cipher->decrypt(u"texto antigo"_s), u"texto antigo"_s);
    const QString sealed = cipher->encrypt(u"segredo"_s);
    EXPECT_FALSE(other->decrypt(sealed).has_value()) << "another key";
    QString damaged = sealed;
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == u'A' ? u'B' : u'A';
    EXPECT_FALSE(cipher->decrypt(damaged).has_value());
    // A value is sealed when it has the sealed form, not by its first letters: a clear value
    // that only begins with the marker reads as it stands.
    EXPECT_EQ(cipher->decrypt(u"sbx1:%%%"_s), u"sbx1:%%%"_s);
    EXPECT_EQ(cipher->decrypt(u"sbx1:"_s), u"sbx1:"_s);
    EXPECT_FALSE(cipher->open(u"texto antigo"_s).has_value());
    EXPECT_EQ(cipher->open(sealed), u"segredo"_s);
}

TEST(Tx2Text, ValuesCannotBreakTheirLine)
{
    EXPECT_EQ(finance::tx2Value(u"Nome\r\nTituloValor=0"_s), u"Nome TituloValor=0"_s);
    // Blanks at an end go, and a run of them inside is one space.
    EXPECT_EQ(finance::tx2Value(u"  com   brancos  "_s), u"com brancos"_s);
    EXPECT_EQ(finance::tx2Value(u" \t\r\n "_s), QString());
    // Tab, vertical tab, form feed, other C0 controls and DEL never reach the file.
    EXPECT_EQ(finance::tx2Value(u"Ka\tzu\vro\fmi\x01ne\x7Fsa"_s), u"Ka zu ro mi ne sa"_s);
    // A cut that ends on the blank between two words leaves no blank at the end.
    EXPECT_EQ(finance::tx2Value(u"\tAb\x1F" "cdef"_s, 3), u"Ab"_s);
    EXPECT_EQ(finance::tx2Value(u"01 Duplicata Mercantil"_s, 2), u"01"_s);
    EXPECT_EQ(finance::tx2Value(QString(250, u'x'), 200).size(), 200);
    // Every Unicode blank is a blank, in a cut value and in a whole one; "|" too.
    EXPECT_EQ(finance::tx2Value(u"\u00A0Rua\u2003Sete\u00A0"_s, 200), u"Rua Sete"_s);
    EXPECT_EQ(finance::tx2Value(u"\u3000Pagável\u202F\u00A0em banco\u2009"_s), u"Pagável em banco"_s);
    EXPECT_EQ(finance::tx2Value(u"Ab\u00A0cdef"_s, 3), u"Ab"_s);
    EXPECT_EQ(finance::tx2Value(u"\u00A0\u2007\u3000"_s), QString());
    EXPECT_EQ(finance::tx2Value(u"Teta|Iota"_s), u"Teta Iota"_s);
}

TEST(Tx2Text, Windows1252KeepsPortugueseLettersAndWritesTheRestPlain)
{
    EXPECT_EQ(platform::toWindows1252(u"São Paulo"_s), QByteArray("S\xe3o Paulo"));
    EXPECT_EQ(platform::toWindows1252(u"Ação €"_s), QByteArray("A\xe7\xe3o EUR"));
    EXPECT_EQ(platform::toWindows1252(u"日本"_s), QByteArray()) << "no plain form: left out, never \"?\"";
    EXPECT_EQ(platform::toWindows1252(u"a😀b"_s), QByteArray("ab")) << "a character outside the basic plane, whole";
    // A slip value pasted with invisible and typographic characters.
    EXPECT_EQ(finance::tx2Value(u"\u200BCom\u00ADércio “Alfa” — Ltda\uFEFF"_s, 200), u"Comércio \"Alfa\" - Ltda"_s);
    EXPECT_EQ(finance::tx2Value(u"\u2060\u200D"_s), QString());
}

} // namespace
