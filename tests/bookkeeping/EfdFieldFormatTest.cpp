/*
 * Pins the exact text that an EFD export gives to amounts, quantities, dates, series, free text,
 * phones, postal codes, whole record lines and the proposed file name. The tests feed literal
 * inputs to the formatting functions and compare the complete result, so a change of one character
 * in the output shows up here. They share no state and can run in any order.
 */
#include "bookkeeping/EfdDirection.h"
#include "bookkeeping/EfdFieldFormat.h"

#include <gtest/gtest.h>

namespace bookkeeping {
namespace {

using platform::Decimal;

// The text must be one that fromSql can parse, since the result is dereferenced at once.
Decimal number(const char* text)
{
    return *Decimal::fromSql(QString::fromLatin1(text));
}

struct AmountCase {
    const char* value;
    const char* amount;
    const char* quantity;
};

TEST(EfdFieldFormat, AmountsAndQuantitiesCarryADecimalCommaAndRoundHalfAwayFromZero)
{
    // Amounts stop at two decimals; quantities go on to five but never show fewer than two. So
    // 1.234567 becomes 1,23 and 1,23457, while 100 becomes 100,00 in both. The rows for 0.125 and
    // -0.125 settle ties: 0,13 and -0,13.
    const AmountCase cases[] = {
        {"0", "0,00", "0,00"},
        {"1234.5", "1234,50", "1234,50"},
        {"1234567.891", "1234567,89", "1234567,891"},
        {"-2.5", "-2,50", "-2,50"},
        {"0.125", "0,13", "0,125"},
        {"-0.125", "-0,13", "-0,125"},
        {"2.346", "2,35", "2,346"},
        {"1.234567", "1,23", "1,23457"},
        {"100", "100,00", "100,00"},
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FORMATA_VALOR_EFD(number(c.value)), QString::fromLatin1(c.amount));
        EXPECT_EQ(formatQuantityEfd(number(c.value)), QString::fromLatin1(c.quantity));
    }
}

TEST(EfdFieldFormat, AMissingAmountIsWrittenAsZero)
{
    EXPECT_EQ(FORMATA_VALOR_EFD(std::nullopt), QStringLiteral("0,00"));
    EXPECT_EQ(formatQuantityEfd(std::nullopt), QStringLiteral("0,00"));
}

TEST(EfdFieldFormat, DatesAreEightDigits)
{
    EXPECT_EQ(FORMATA_DATA_EFD(QDate(2024, 2, 1)), QStringLiteral("01022024"));
    EXPECT_EQ(FORMATA_DATA_EFD(QDate(2023, 12, 31)), QStringLiteral("31122023"));
    // An invalid date leaves the field empty, unlike a missing amount, which is written as zero.
    EXPECT_EQ(FORMATA_DATA_EFD(QDate()), QString());
}

TEST(EfdFieldFormat, SeriesArePaddedToThreeAndALongerOneHasNoForm)
{
    EXPECT_EQ(COMPLETA_ZEROS_3(QString()), QStringLiteral("000"));
    EXPECT_EQ(COMPLETA_ZEROS_3(QStringLiteral("1")), QStringLiteral("001"));
    EXPECT_EQ(COMPLETA_ZEROS_3(QStringLiteral("12")), QStringLiteral("012"));
    EXPECT_EQ(COMPLETA_ZEROS_3(QStringLiteral("123")), QStringLiteral("123"));
    // A series of four characters gives nullopt instead of being cut, so the caller has to deal
    // with that case.
    EXPECT_EQ(COMPLETA_ZEROS_3(QStringLiteral("1234")), std::nullopt);
}

TEST(EfdFieldFormat, FreeTextIsCleanedFoldedAndUpperCased)
{
    // Punctuation is dropped without closing the gap, so the two spaces around the ampersand both
    // stay. The pipe is the exception and turns into a space. The last row shows that the folding
    // spares Ü, which is only upper-cased.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Rua Dr. João, 12 (fundos)"), QStringLiteral("RUA DR JOAO 12 FUNDOS")},
        {QStringLiteral("Ação & Cia. Ltda."), QStringLiteral("ACAO  CIA LTDA")},
        {QStringLiteral("D'Ávila"), QStringLiteral("DAVILA")},
        {QStringLiteral("Nº 5"), QStringLiteral("N 5")},
        {QStringLiteral("Conceição|Ltda"), QStringLiteral("CONCEICAO LTDA")},
        {QStringLiteral("Açaí"), QStringLiteral("ACAI")},
        {QStringLiteral("ÀÉÎÕ"), QStringLiteral("AEIO")},
        {QStringLiteral("~E"), QStringLiteral("E")},
        {QStringLiteral("Müller"), QStringLiteral("MÜLLER")},
    };
    for (const auto& [text, cleaned] : cases)
        EXPECT_EQ(RETIRA_ACENTOS_EFD(text), cleaned) << text.toStdString();
}

TEST(EfdFieldFormat, PhonesCepsAndCodesKeepTheirDigits)
{
    EXPECT_EQ(phoneField(QStringLiteral("(11) 5555-1234")), QStringLiteral("1155551234"));
    // Thirteen digits are cut to the first eleven, so the country code stays and the last two
    // digits go.
    EXPECT_EQ(phoneField(QStringLiteral("+55 (11) 95555-1234")), QStringLiteral("55119555512"));
    EXPECT_EQ(cepField(QStringLiteral("01310-100")), QStringLiteral("01310100"));
    // Seven digits are padded on the left to eight, but an empty code stays empty.
    EXPECT_EQ(cepField(QStringLiteral("1310-100")), QStringLiteral("01310100"));
    EXPECT_EQ(cepField(QString()), QString());
    EXPECT_EQ(digitsOnly(QStringLiteral("3550308")), QStringLiteral("3550308"));
}

TEST(EfdFieldFormat, RecordLinesOpenAndCloseEveryFieldAndCannotBeSplit)
{
    EXPECT_EQ(efdRecordLine(QStringLiteral("0001"), {QStringLiteral("0")}), QStringLiteral("|0001|0|"));
    EXPECT_EQ(efdRecordLine(QStringLiteral("0002"), {QStringLiteral("09")}), QStringLiteral("|0002|09|"));
    EXPECT_EQ(efdRecordLine(QStringLiteral("0100"), QStringList(13)), QStringLiteral("|0100|") + QString(13, u'|'));
    // The pipe and the CR LF pair each become one space, so a value can neither open another field
    // nor start another line.
    EXPECT_EQ(efdRecordLine(QStringLiteral("0200"), {QStringLiteral("A|B\r\nC"), QStringLiteral("x")}),
        QStringLiteral("|0200|A B C|x|"));
    // Unicode blanks are blanks too: at the ends they go, inside they are one space.
    EXPECT_EQ(efdRecordLine(QStringLiteral("0200"), {QString::fromUtf16(u"\u00A0Teta\u2003\u00A0Iota\u3000"), QString::fromUtf16(u"\u202F\u00A0")}),
        QStringLiteral("|0200|Teta Iota||"));
}

TEST(EfdFileName, TheProposalTakesTenCharactersOfTheNameAndTheDayOfTheExport)
{
    const QDate day(2024, 3, 5);
    // The name is limited to ten characters, with spaces and slashes written as underscores: "ACME
    // IND LTDA" gives ACME_IND_L. Accented letters are kept.
    EXPECT_EQ(proposedEfdFileName(QStringLiteral("ACME IND LTDA"), EfdDirection::Exits, day),
        QStringLiteral("BLOCO_C/ACME_IND_L_C100_Saidas_05_03_2024-.txt"));
    EXPECT_EQ(proposedEfdFileName(QStringLiteral("A/B Metais"), EfdDirection::Entries, day),
        QStringLiteral("BLOCO_C/A_B_Metais_C100_Entradas_05_03_2024-.txt"));
    EXPECT_EQ(proposedEfdFileName(QStringLiteral("Metalúrgica Exemplo Ltda"), EfdDirection::Exits, day),
        QStringLiteral("BLOCO_C/Metalúrgic_C100_Saidas_05_03_2024-.txt"));
    EXPECT_EQ(proposedEfdFileName(QStringLiteral("Açaí"), EfdDirection::Exits, day),
        QStringLiteral("BLOCO_C/Açaí_C100_Saidas_05_03_2024-.txt"));
    EXPECT_EQ(proposedEfdFileName(QString(), EfdDirection::Exits, day), QStringLiteral("BLOCO_C/_C100_Saidas_05_03_2024-.txt"));
}

} // namespace
} // namespace bookkeeping
