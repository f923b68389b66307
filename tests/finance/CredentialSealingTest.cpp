// Credentials stored in clear before sealing existed, sealed at the first start with a key.
#include "HostileTexts.h"
#include "TestSession.h"

#include "finance/CredentialCipher.h"
#include "finance/CredentialSealing.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The cipher takes its key as base64 text; this one encodes 32 equal bytes, so the tests are
// repeatable.
const QString kKey = QString::fromLatin1(QByteArray(32, '\x3c').toBase64());

// Each test stores agreements, writes a key into the session's configuration file and runs the
// start-up pass on that same session. The order matters: the pass works with the key that is in
// the file when it is called, so configureKey has to come before it.
class CredentialSealing : public ::testing::Test {
protected:
    platform::Database& db() { return m_session.db(); }

    qint64 agreement(const QVariant& id, const QVariant& key, const QVariant& secret)
    {
        // The bank and its account are created with the first agreement and shared by later ones;
        // zero means they do not exist yet.
        if (m_account == 0) {
            const qint64 bank = db().insert(u"BANCOS"_s, u"ID_BANCO"_s, {{u"COD"_s, u"341"_s}, {u"BANCO"_s, u"Banco"_s}, {u"EXCLUIDO"_s, false}});
            m_bank = bank;
            m_account = db().insert(u"BANCOS_CONTAS"_s, u"ID_BANCO_CONTA"_s,
                {{u"ID_BANCO"_s, bank}, {u"Agencia"_s, u"0001"_s}, {u"Conta"_s, u"12"_s}, {u"EXCLUIDO"_s, false}});
        }
        return db().insert(u"BANCOS_CONTAS_CONVENIOS"_s, u"ID_BANCO_CONTA_CONVENIO"_s,
            {{u"ID_BANCO"_s, m_bank}, {u"ID_BANCO_CONTA"_s, m_account}, {u"ConvenioApiId"_s, id}, {u"ConvenioApiKey"_s, key},
                {u"ConvenioApiSecret"_s, secret}, {u"EXCLUIDO"_s, false}});
    }

    QString stored(qint64 agreement, const QString& column)
    {
        // A column name cannot be a bound parameter, so it is put into the text, while the id is
        // bound. NULL and an empty text both come back as an empty string here, so a test for NULL
        // has to query the value itself.
        return db().scalar(u"SELECT %1 FROM BANCOS_CONTAS_CONVENIOS WHERE ID_BANCO_CONTA_CONVENIO = ?"_s.arg(column), {agreement}).toString();
    }

    // Opening for writing empties the file, so each call leaves this key as its only setting. The
    // file is closed when the function returns, before a later pass reads it. A failed assertion
    // here leaves only this helper, not the calling test.
    void configureKey(const QString& key)
    {
        QFile file(m_session.session().configuration().filePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Credenciais]\r\nChave=" + key.toLatin1() + "\r\n");
    }

    testing_support::TestSession m_session;
    qint64 m_bank = 0;
    qint64 m_account = 0;
};

const QVariant kNull = QVariant(QMetaType(QMetaType::QString));

// Blanks, quotes and letters beyond Latin-1 come back as they were typed.
const QString kOddSecret = u" Kq'8\"zÇ€ "_s;

TEST(CredentialCipherText, AValueStartingWithAByteOrderMarkRoundTripsExactly)
{
    const auto cipher = finance::CredentialCipher::fromBase64Key(kKey);
    ASSERT_TRUE(cipher);
    // The mark is tried in front of a text, alone, doubled and at the end. Decoders of UTF-8
    // commonly drop a leading U+FEFF, which would return a credential one character shorter than
    // the one typed.
    for (const QString& plain : {QString(QChar(0xFEFF)) + kOddSecret, QString(QChar(0xFEFF)), QString(2, QChar(0xFEFF)) + u"x"_s, u"x"_s + QChar(0xFEFF)}) {
        const auto opened = cipher->decrypt(cipher->encrypt(plain));
        ASSERT_TRUE(opened);
        // The length is checked on its own because U+FEFF has no visible form: in a failure
        // message the two texts could look the same.
        EXPECT_EQ(opened->size(), plain.size());
        EXPECT_EQ(*opened, plain);
    }
}

TEST_F(CredentialSealing, AtTheFirstStartWithAKeyValuesInClearAreSealedAndOpenExactly)
{
    const auto cipher = finance::CredentialCipher::fromBase64Key(kKey);
    ASSERT_TRUE(cipher);
    // Sealed beforehand under the same key that is configured later, so the pass can open it and
    // must leave it as it is.
    const QString alreadySealed = cipher->encrypt(u"ja-selado"_s);
    const qint64 old = agreement(u"id-7Hq"_s, kOddSecret, kNull);
    const qint64 mixed = agreement(alreadySealed, u""_s, u"s3gr3do-Wz"_s);

    // Without a key nothing changes.
    EXPECT_EQ(finance::sealStoredCredentialsAtStart(m_session.session()).sealed, 0);
    EXPECT_EQ(stored(old, u"ConvenioApiId"_s), u"id-7Hq"_s);

    configureKey(kKey);
    // Of the six values, three are in clear: the id and key of the first agreement and the secret
    // of the second. The NULL, the empty text and the value already sealed are not counted.
    EXPECT_EQ(finance::sealStoredCredentialsAtStart(m_session.session()).sealed, 3);
    const struct {
        qint64 agreement;
        const char* column;
        QString plain;
    } expected[] = {
        {old, "ConvenioApiId", u"id-7Hq"_s},
        {old, "ConvenioApiKey", kOddSecret},
        {mixed, "ConvenioApiId", u"ja-selado"_s},
        {mixed, "ConvenioApiSecret", u"s3gr3do-Wz"_s},
    };
    for (const auto& e : expected) {
        const QString value = stored(e.agreement, QString::fromLatin1(e.column));
        EXPECT_TRUE(finance::CredentialCipher::isSealed(value)) << e.column;
        EXPECT_EQ(cipher->decrypt(value), e.plain) << e.column;
    }
    EXPECT_EQ(stored(mixed, u"ConvenioApiId"_s), alreadySealed) << "a sealed value is left as it is";
    // Asked of the database directly, since stored() would show an empty text for NULL as well.
    EXPECT_TRUE(db().scalar(u"SELECT ConvenioApiSecret FROM BANCOS_CONTAS_CONVENIOS WHERE ID_BANCO_CONTA_CONVENIO = ?"_s, {old}).isNull());
    EXPECT_EQ(stored(mixed, u"ConvenioApiKey"_s), QString());

    // The next start finds nothing left in clear.
    const QString sealedKey = stored(old, u"ConvenioApiKey"_s);
    // The count and the stored text are both compared, so a second pass that sealed the sealed
    // value again would be noticed.
    EXPECT_EQ(finance::sealStoredCredentialsAtStart(m_session.session()).sealed, 0);
    EXPECT_EQ(stored(old, u"ConvenioApiKey"_s), sealedKey);
}

// A value in clear is told from a sealed one by whether it opens: a leading U+FEFF and a clear
// value that begins with the sealed marker are sealed; a value sealed under another key cannot
// be told from one in clear, is left as it is and counted.
TEST_F(CredentialSealing, EveryClearValueIsSealedByItsRowAndWhatCannotBeIsCounted)
{
    const auto cipher = finance::CredentialCipher::fromBase64Key(kKey);
    const auto otherCipher = finance::CredentialCipher::fromBase64Key(QString::fromLatin1(QByteArray(32, '\x51').toBase64()));
    ASSERT_TRUE(cipher && otherCipher);
    const QString word = testing_support::randomLetters(10, 41);
    const QString withBom = QString(QChar(0xFEFF)) + word;
    const QString withMarker = u"sbx1:"_s + word + u"-chave"_s;
    // What follows the marker is valid base64, so only its length shows that it was not produced
    // by the cipher.
    const QString markerAndBase64 = u"sbx1:"_s + QString::fromLatin1(QByteArray(6, 'k').toBase64());
    const QString underAnotherKey = otherCipher->encrypt(u"de-outra-chave"_s);
    // The two agreements hold six values, five in clear and one sealed under the other key, which
    // is where the 5 and the 1 in the report come from.
    const qint64 first = agreement(withBom, withMarker, underAnotherKey);
    const qint64 second = agreement(markerAndBase64, QString(2, QChar(0xFEFF)) + u"k"_s, word + QChar(0xFEFF) + word);
    EXPECT_FALSE(finance::CredentialCipher::isSealed(withMarker));
    EXPECT_FALSE(finance::CredentialCipher::isSealed(markerAndBase64)) << "too short to be a sealed box";
    EXPECT_EQ(cipher->decrypt(withMarker), withMarker) << "a clear value beginning with the marker reads as it stands";

    configureKey(kKey);
    const finance::SealingReport report = finance::sealStoredCredentialsAtStart(m_session.session());
    EXPECT_EQ(report.sealed, 5);
    // The value under the other key must not be sealed a second time: opening it with the
    // configured key would then give the inner sealed text instead of the credential.
    EXPECT_EQ(report.notSealed, 1);
    EXPECT_FALSE(report.demoKey);
    ASSERT_EQ(report.warnings().size(), 1);
    EXPECT_TRUE(report.warnings()[0].startsWith(u"1 credencial dos convênios não pôde ser protegida"_s));

    const struct {
        qint64 agreement;
        const char* column;
        QString plain;
    } expected[] = {
        {first, "ConvenioApiId", withBom},
        {first, "ConvenioApiKey", withMarker},
        {second, "ConvenioApiId", markerAndBase64},
        {second, "ConvenioApiKey", QString(2, QChar(0xFEFF)) + u"k"_s},
        {second, "ConvenioApiSecret", word + QChar(0xFEFF) + word},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.column);
        const QString value = stored(e.agreement, QString::fromLatin1(e.column));
        // open is used and not decrypt, because decrypt returns a clear value as it stands, as
        // seen with withMarker above, and so could not show that the value had been sealed.
        const std::optional<QString> opened = cipher->open(value);
        ASSERT_TRUE(opened) << value.toStdString();
        EXPECT_EQ(opened->size(), e.plain.size());
        EXPECT_EQ(*opened, e.plain);
    }
    EXPECT_EQ(stored(first, u"ConvenioApiSecret"_s), underAnotherKey) << "left as it is";
    EXPECT_FALSE(cipher->decrypt(underAnotherKey)) << "read as unreadable, not as a clear value";

    // The next start seals nothing more and still counts what it cannot open.
    const finance::SealingReport again = finance::sealStoredCredentialsAtStart(m_session.session());
    // The value that cannot be opened is counted at every start, so its warning does not disappear
    // after the first one.
    EXPECT_EQ(again.sealed, 0);
    EXPECT_EQ(again.notSealed, 1);
}

// The key of the demonstration configuration is published: a start under it warns.
TEST_F(CredentialSealing, TheDemonstrationKeyIsToldAtStart)
{
    // The macro has to expand to a string literal, since it is joined with the path that follows.
    // The path leads to the demonstration configuration itself, so the test uses the key actually
    // in that file and not a copy of it.
    const QString demoIni = QStringLiteral(QUINTARA_FINANCE_GOLDEN "/../../../config/Quintara_Config.demo.INI");
    ASSERT_TRUE(QFile::exists(demoIni));
    const std::optional<finance::CredentialCipher> demoCipher = finance::CredentialCipher::fromConfiguration(demoIni);
    ASSERT_TRUE(demoCipher.has_value());
    EXPECT_TRUE(demoCipher->usesDemoKey());
    // The key is read a second time as plain text because configureKey needs the text, which the
    // cipher object is not asked for.
    QSettings demo(demoIni, QSettings::IniFormat);
    const QString demoKey = demo.value(u"Credenciais/Chave"_s).toString();
    ASSERT_FALSE(demoKey.isEmpty());

    // An ordinary key comes first, to show that the flag and the warning belong to the
    // demonstration key and not to every start.
    configureKey(kKey);
    EXPECT_FALSE(finance::sealStoredCredentialsAtStart(m_session.session()).demoKey);
    EXPECT_TRUE(finance::sealStoredCredentialsAtStart(m_session.session()).warnings().isEmpty());

    // Stored while the ordinary key is configured but after its passes have run, so the value is
    // still in clear when the demonstration key takes over.
    const qint64 row = agreement(u"id-demo"_s, kNull, kNull);
    configureKey(demoKey);
    const finance::SealingReport report = finance::sealStoredCredentialsAtStart(m_session.session());
    EXPECT_TRUE(report.demoKey);
    EXPECT_EQ(report.sealed, 1) << "the pass still seals; the warning says the key is not secret";
    ASSERT_EQ(report.warnings().size(), 1);
    EXPECT_TRUE(report.warnings()[0].contains(u"chave pública de demonstração"_s));
    EXPECT_TRUE(report.warnings()[0].contains(u"não são secretas"_s));
    // The stored value has to open with the demonstration key, which shows that the pass sealed
    // with the key now in the file and not with the earlier one.
    EXPECT_TRUE(finance::CredentialCipher::fromBase64Key(demoKey)->open(stored(row, u"ConvenioApiId"_s)));
}

} // namespace
