// Credentials stored in clear before sealing existed, sealed at the first start with a key.
#include "TestSession.h"

#include "finance/CredentialCipher.h"
#include "finance/CredentialSealing.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

const QString kKey = QString::fromLatin1(QByteArray(32, '\x3c').toBase64());

class CredentialSealing : public ::testing::Test {
protected:
    platform::Database& db() { return m_session.db(); }

    qint64 agreement(const QVariant& id, const QVariant& key, const QVariant& secret)
    {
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
        return db().scalar(u"SELECT %1 FROM BANCOS_CONTAS_CONVENIOS WHERE ID_BANCO_CONTA_CONVENIO = ?"_s.arg(column), {agreement}).toString();
    }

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
    for (const QString& plain : {QString(QChar(0xFEFF)) + kOddSecret, QString(QChar(0xFEFF)), QString(2, QChar(0xFEFF)) + u"x"_s, u"x"_s + QChar(0xFEFF)}) {
        const auto opened = cipher->decrypt(cipher->encrypt(plain));
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->size(), plain.size());
        EXPECT_EQ(*opened, plain);
    }
}

TEST_F(CredentialSealing, AtTheFirstStartWithAKeyValuesInClearAreSealedAndOpenExactly)
{
    const auto cipher = finance::CredentialCipher::fromBase64Key(kKey);
    ASSERT_TRUE(cipher);
    const QString alreadySealed = cipher->encrypt(u"ja-selado"_s);
    const qint64 old = agreement(u"id-7Hq"_s, kOddSecret, kNull);
    const qint64 mixed = agreement(alreadySealed, u""_s, u"s3gr3do-Wz"_s);

    // Without a key nothing changes.
    EXPECT_EQ(finance::sealStoredCredentialsAtStart(m_session.session()), 0);
    EXPECT_EQ(stored(old, u"ConvenioApiId"_s), u"id-7Hq"_s);

    configureKey(kKey);
    EXPECT_EQ(finance::sealStoredCredentialsAtStart(m_session.session()), 3);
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
    EXPECT_TRUE(db().scalar(u"SELECT ConvenioApiSecret FROM BANCOS_CONTAS_CONVENIOS WHERE ID_BANCO_CONTA_CONVENIO = ?"_s, {old}).isNull());
    EXPECT_EQ(stored(mixed, u"ConvenioApiKey"_s), QString());

    // The next start finds nothing left in clear.
    const QString sealedKey = stored(old, u"ConvenioApiKey"_s);
    EXPECT_EQ(finance::sealStoredCredentialsAtStart(m_session.session()), 0);
    EXPECT_EQ(stored(old, u"ConvenioApiKey"_s), sealedKey);
}

} // namespace
