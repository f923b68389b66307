/*
 * Checks password hashing on freshly made hashes, on malformed strings and on the hashes stored in
 * the demo configuration. A hash carries its own salt and cost, so verifyPassword needs nothing
 * but the stored string and the password, and needsRehash judges the string alone. Since two
 * hashes of one password differ, the tests compare prefixes, cost fields and verification results,
 * not whole hashes.
 */
#include "common/PasswordHash.h"
#include "common/Configuration.h"
#include "shell/LoginSettings.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

TEST(PasswordHash, HashesAreSaltedArgon2idAndVerifyOnlyTheSamePassword)
{
    const QString password = u"Sênha com ' aspas e ç"_s;
    const QString first = common::hashPassword(password);
    const QString second = common::hashPassword(password);
    EXPECT_TRUE(first.startsWith(u"$argon2id$"_s));
    EXPECT_NE(first, second) << "each hash has its own salt";
    EXPECT_FALSE(first.contains(password));
    EXPECT_TRUE(common::verifyPassword(first, password));
    EXPECT_TRUE(common::verifyPassword(second, password));

    // Near misses: the quote dropped, the first letter in lower case, nothing at all, and one
    // space added. Trimming, case folding or quote stripping before the comparison would let one
    // of them through.
    for (const QString& other : { u"Sênha com  aspas e ç"_s, u"sênha com ' aspas e ç"_s, QString(), password + u" "_s })
        EXPECT_FALSE(common::verifyPassword(first, other)) << other.toStdString();
}

// New hashes meet OWASP's Argon2id minimum (19 MiB, 2 passes, 1 lane); hashes of another
// cost, and only valid ones, are due for a rehash.
TEST(PasswordHash, NewHashesMeetTheMinimumCostAndOthersAreDueForARehash)
{
    const QString fresh = common::hashPassword(u"senha"_s);
    const QRegularExpressionMatch cost = QRegularExpression(u"^\\$argon2id\\$v=19\\$m=(\\d+),t=(\\d+),p=(\\d+)\\$"_s).match(fresh);
    ASSERT_TRUE(cost.hasMatch()) << fresh.toStdString();
    // The m field counts KiB, so 19 * 1024 = 19456 stands for 19 MiB.
    EXPECT_GE(cost.captured(1).toLongLong(), 19 * 1024);
    EXPECT_GE(cost.captured(2).toInt(), 2);
    EXPECT_EQ(cost.captured(3).toInt(), 1);
    EXPECT_FALSE(common::needsRehash(fresh));

    const QString older = common::hashPassword(u"senha"_s, { 2, std::size_t { 64 } * 1024 * 1024 });
    EXPECT_TRUE(common::verifyPassword(older, u"senha"_s)) << "a hash carries its own cost";
    EXPECT_TRUE(common::needsRehash(older));
    // False here means "not a hash that can be renewed", not "up to date"; the caller learns
    // nothing about validity from it.
    for (const QString& stored : { QString(), u"senha"_s, u"$argon2i$v=19$m=4096,t=3,p=1$abc$def"_s, u"$argon2id$"_s })
        EXPECT_FALSE(common::needsRehash(stored)) << stored.toStdString();
}

TEST(PasswordHash, ANonHashNeverMatches)
{
    // Each string is tried as its own password, so a plain text comparison would accept it. The
    // last one has the right prefix but no usable fields after it.
    for (const QString& stored :
        { QString(), u"segredo"_s, u"$argon2i$v=19$m=4096,t=3,p=1$abc$def"_s, u"$argon2id$"_s, u"$argon2id$"_s + QString(200, u'a') })
        EXPECT_FALSE(common::verifyPassword(stored, stored)) << stored.toStdString();
}

// The demo configuration carries the hashes of the documented passwords.
TEST(PasswordHash, TheDemoConfigurationHoldsHashesOfTheDocumentedLogins)
{
    const QString file = QStringLiteral(QUINTARA_DEMO_CONFIG);
    const shell::LoginSettings settings = shell::LoginSettings::read(file);
    EXPECT_EQ(settings.support.user, u"Quintara"_s);
    EXPECT_TRUE(common::verifyPassword(settings.support.passwordHash, u"@3197Qm58@"_s));
    EXPECT_TRUE(common::verifyPassword(settings.firstAccess.passwordHash, u"315"_s));
    EXPECT_EQ(common::LER_INI(u"Demonstracao"_s, u"Dados"_s, file), u"1"_s);
    EXPECT_EQ(common::LER_INI(u"Demonstracao"_s, u"Usuario"_s, file), u"demo"_s);
    EXPECT_TRUE(common::verifyPassword(common::LER_INI(u"Demonstracao"_s, u"Senha_Usuario"_s, file), u"demo1234"_s));
}

} // namespace
