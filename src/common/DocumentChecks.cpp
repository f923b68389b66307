#include "common/DocumentChecks.h"

#include "platform/data/Database.h"
#include "platform/text/NumberFormat.h"

#include <QHash>

#include <algorithm>

namespace common {

namespace {

bool allDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool allSame(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [&](QChar c) { return c == text.front(); });
}

// The characters of the alphanumeric CNPJ's first twelve places.
bool isCnpjBaseCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
}

// 14 characters shaped as a CNPJ (letters only before the two check digits).
bool hasCnpjShape(const QString& text)
{
    return text.size() == 14 && std::all_of(text.begin(), text.begin() + 12, isCnpjBaseCharacter) && allDigits(text.right(2));
}

// A digit's value, or a letter's value in the alphanumeric CNPJ (its code minus 48).
int valueOf(QChar c)
{
    return c.unicode() - u'0';
}

// Modulo 11 over the first `count` characters with weights from `firstWeight` down to 2,
// starting again at 9 after a 2; remainders 0 and 1 give 0.
int mod11Digit(const QString& text, int count, int firstWeight)
{
    int sum = 0;
    int weight = firstWeight;
    for (int i = 0; i < count; ++i) {
        sum += valueOf(text.at(i)) * weight;
        weight = weight == 2 ? 9 : weight - 1;
    }
    const int remainder = sum % 11;
    return remainder < 2 ? 0 : 11 - remainder;
}

bool validLuhn8(const QString& text)
{
    if (!allDigits(text) || text.toLongLong() == 0)
        return false;
    int sum = 0;
    for (int i = 0; i < 7; ++i) {
        int value = valueOf(text.at(i));
        if (i % 2 == 0)
            value *= 2;
        sum += value >= 10 ? value / 10 + value % 10 : value;
    }
    const int remainder = sum % 10;
    const int check = remainder == 0 ? 0 : 10 - remainder;
    return valueOf(text.at(7)) == check;
}

bool validCnpj14(const QString& text)
{
    if (!hasCnpjShape(text) || allSame(text))
        return false;
    return valueOf(text.at(12)) == mod11Digit(text, 12, 5) && valueOf(text.at(13)) == mod11Digit(text, 13, 6);
}

// The other documents issued with an access key, by the model their key carries.
QString modelFault(const QString& model)
{
    static const QHash<QString, QString> documents {{QStringLiteral("57"), QStringLiteral("CT-e")},
        {QStringLiteral("58"), QStringLiteral("MDF-e")}, {QStringLiteral("59"), QStringLiteral("CF-e SAT")},
        {QStringLiteral("63"), QStringLiteral("BP-e")}, {QStringLiteral("66"), QStringLiteral("NF3e")},
        {QStringLiteral("67"), QStringLiteral("CT-e OS")}};
    const QString document = documents.value(model);
    const QString whose = document.isEmpty() ? QStringLiteral("é do modelo %1").arg(model)
                                             : QStringLiteral("é de um %1 (modelo %2)").arg(document, model);
    return whose + QStringLiteral(", não de uma NF-e (modelo 55) ou NFC-e (modelo 65)");
}

} // namespace

bool VALIDA_CPF(const QString& text)
{
    if (text.size() != 11 || !allDigits(text) || allSame(text))
        return false;
    // CPF weights run 10..2 and 11..2; a result of 10 or 11 counts as 0.
    auto digit = [&](int count) {
        int sum = 0;
        for (int i = 0; i < count; ++i)
            sum += valueOf(text.at(i)) * (count + 1 - i);
        const int d = 11 - sum % 11;
        return d >= 10 ? 0 : d;
    };
    return valueOf(text.at(9)) == digit(9) && valueOf(text.at(10)) == digit(10);
}

bool VALIDA_CNPJ(const QString& text)
{
    if (text.size() == 8)
        return validLuhn8(text);
    if (text.size() == 14)
        return validCnpj14(text);
    return false;
}

QString formatCpfCnpj(const QString& stored)
{
    if (stored.size() == 11 && allDigits(stored))
        return platform::formatWithMask(stored, u"000\\.000\\.000\\-00");
    const bool cnpj = ((stored.size() == 12 || stored.size() == 13) && allDigits(stored)) || hasCnpjShape(stored);
    return cnpj ? platform::formatWithMask(stored, u"00\\.000\\.000\\/0000\\-00") : stored;
}

QString accessKeyFault(const QString& key)
{
    constexpr int kLength = 44;
    if (!allDigits(key))
        return QStringLiteral("tem caracteres que não são dígitos");
    if (key.size() != kLength)
        return QStringLiteral("tem %1 dígitos, não %2").arg(key.size()).arg(kLength);
    // Weights 2 to 9 from the right of the first 43 digits: the first digit weighs 4.
    if (valueOf(key.at(kLength - 1)) != mod11Digit(key, kLength - 1, 4))
        return QStringLiteral("o dígito verificador não confere");
    // The model (digits 21 and 22) and the emission type (digit 35), as the key is laid out.
    if (const QString model = key.mid(20, 2); model != u"55" && model != u"65")
        return modelFault(model);
    if (const QChar emission = key.at(34); emission == u'0' || emission == u'8')
        return QStringLiteral("tem o tipo de emissão %1, que não é um dos da NF-e (1 a 7 ou 9)").arg(emission);
    return {};
}

bool CNPJ_JA_CADASTRADO(platform::Database& db, const QString& number, qint64 idEntidade)
{
    if (number.isEmpty())
        return false;
    return db
        .selectOne(QStringLiteral("SELECT ID_ENTIDADE FROM ENTIDADE WHERE CNPJ = ? AND EXCLUIDO = ? "
                                  "AND ID_ENTIDADE <> ? LIMIT 1"),
            { number, false, idEntidade })
        .has_value();
}

} // namespace common
