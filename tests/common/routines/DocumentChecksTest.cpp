#include "AccessKeys.h"

#include "common/DocumentChecks.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct NumberCase {
    const char* text;
    bool valid;
};

class CpfCheck : public testing::TestWithParam<NumberCase> { };

TEST_P(CpfCheck, AcceptsOnlyElevenDigitsWithRightCheckDigits)
{
    EXPECT_EQ(common::VALIDA_CPF(QString::fromUtf8(GetParam().text)), GetParam().valid) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, CpfCheck,
    testing::Values(NumberCase { "52998224725", true }, NumberCase { "11144477735", true },
        NumberCase { "12345678909", true }, // remainder 0 or 1: first check digit 0
        NumberCase { "52998224715", false }, // first check digit wrong
        NumberCase { "52998224726", false }, // second check digit wrong
        NumberCase { "529.982.247-25", false }, NumberCase { "5299822472", false }, NumberCase { "", false },
        NumberCase { "00000000000", false }, NumberCase { "11111111111", false }, NumberCase { "5299822472A", false },
        NumberCase { "52998 24725", false }));

class CnpjCheck : public testing::TestWithParam<NumberCase> { };

TEST_P(CnpjCheck, AcceptsCnpjAndEightDigitLuhnForms)
{
    EXPECT_EQ(common::VALIDA_CNPJ(QString::fromUtf8(GetParam().text)), GetParam().valid) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, CnpjCheck,
    testing::Values(NumberCase { "11222333000181", true }, NumberCase { "11444777000161", true },
        NumberCase { "00000000000191", true }, // remainder 2 gives check digit 9
        NumberCase { "11222333000182", false }, NumberCase { "11222333000191", false }, NumberCase { "00000000000000", false },
        NumberCase { "11111111111111", false }, NumberCase { "11.222.333/0001-81", false }, NumberCase { "1122233300018", false },
        NumberCase { "12ABC34501DE35", true }, // alphanumeric: letters worth their code minus 48
        NumberCase { "12ABC34501DE36", false }, NumberCase { "12abc34501de35", false }, NumberCase { "12ABC34501DE3A", false },
        NumberCase { "12ABC-4501DE35", false }, NumberCase { "12345674", true }, // Luhn: doubled 10 and 14 add 1 and 5, sum 26
        NumberCase { "12345670", false }, NumberCase { "00000018", true }, NumberCase { "00000000", false },
        NumberCase { "1234567A", false }, NumberCase { "", false }));

struct MaskCase {
    const char* stored;
    const char* shown;
};

class CpfCnpjMask : public testing::TestWithParam<MaskCase> { };

TEST_P(CpfCnpjMask, EachNumberTakesItsOwnMask)
{
    EXPECT_EQ(common::formatCpfCnpj(QString::fromUtf8(GetParam().stored)), QString::fromUtf8(GetParam().shown)) << GetParam().stored;
}

INSTANTIATE_TEST_SUITE_P(Cases, CpfCnpjMask,
    testing::Values(MaskCase { "52998224725", "529.982.247-25" }, // a CPF never in the CNPJ mask
        MaskCase { "01234567890", "012.345.678-90" }, MaskCase { "11222333000181", "11.222.333/0001-81" },
        MaskCase { "12ABC34501DE35", "12.ABC.345/01DE-35" }, // alphanumeric CNPJ
        MaskCase { "1234567000195", "01.234.567/0001-95" }, // leading zeros lost by a number column
        MaskCase { "191000000000", "00.191.000/0000-00" }, MaskCase { "5299822472", "5299822472" },
        MaskCase { "123456789012345", "123456789012345" }, MaskCase { "11.222.333/0001-81", "11.222.333/0001-81" },
        MaskCase { "529.982.247-25", "529.982.247-25" }, MaskCase { "12ABC34501DE3A", "12ABC34501DE3A" },
        MaskCase { "12abc34501de35", "12abc34501de35" }, MaskCase { "", "" }));

// São Paulo, March 2024, the CNPJ, the model, series 1, number 1234, the emission type, the code.
QString accessKeyOf(const QString& model, int emission)
{
    return testing_support::withAccessKeyCheckDigit(
        u"352403"_s + u"11222333000181"_s + model + u"001000001234"_s + QString::number(emission) + u"00000042"_s);
}

// An NF-e's or an NFC-e's key of every emission type the NF-e has (1 to 7, 9) is an access key
// the NF-e may reference; types 0 and 8, and the key of any other model, are not, each named.
TEST(AccessKeyCheck, OnlyNfeAndNfceKeysOfTheNfesEmissionTypes)
{
    for (const QString& model : {u"55"_s, u"65"_s}) {
        for (int emission = 0; emission <= 9; ++emission) {
            const bool taken = emission != 0 && emission != 8;
            EXPECT_EQ(common::accessKeyFault(accessKeyOf(model, emission)),
                taken ? QString() : u"tem o tipo de emissão %1, que não é um dos da NF-e (1 a 7 ou 9)"_s.arg(emission))
                << "model " << model.toStdString() << ", emission type " << emission;
        }
    }
    const QString notNfe = u", não de uma NF-e (modelo 55) ou NFC-e (modelo 65)"_s;
    const struct {
        const char* model;
        QString fault;
    } others[] = {
        { "57", u"é de um CT-e (modelo 57)"_s + notNfe },
        { "58", u"é de um MDF-e (modelo 58)"_s + notNfe },
        { "67", u"é de um CT-e OS (modelo 67)"_s + notNfe },
        { "01", u"é do modelo 01"_s + notNfe },
    };
    for (const auto& other : others)
        EXPECT_EQ(common::accessKeyFault(accessKeyOf(QString::fromLatin1(other.model), 1)), other.fault) << other.model;
    // The check digit is checked before what the digits say.
    const QString cte = accessKeyOf(u"57"_s, 0);
    EXPECT_EQ(common::accessKeyFault(cte.left(43) + QChar(u'0' + (cte.back().digitValue() + 1) % 10)),
        u"o dígito verificador não confere"_s);
}

} // namespace
