/*
 * Pins the exact text that amounts, dates, timestamps, codes and free text take in the invoice
 * file, by comparing each formatter's result with a literal. The tests need no database and can
 * run in any order. The first ones cover single values; the later ones cover how values are
 * cleaned, cut to length and joined into a record line. The one piece of shared state touched is
 * the process-wide default locale, which a test replaces and then restores.
 */
#include "nfe_text/NfeColumns.h"
#include "DecimalText.h"
#include "nfe_text/NfeFieldFormat.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

using testing_support::dec;

TEST(NfeFieldFormatTest, NumbersHaveTheirPlacesAPointAndNoGrouping)
{
    // Halves round away from zero on both sides: 0.005 gives 0.01 and -0.005 gives -0.01, while
    // 0.0004 at three places falls to 0.000. The row 131072.01 would catch a detour through single
    // precision, where the nearest value is 131072.015625 and prints as 131072.02.
    const struct {
        const char* value;
        int places;
        const char* expected;
    } cases[] = {
        {"1234567.891", 2, "1234567.89"},
        {"1234567.89", 2, "1234567.89"},
        {"0.005", 2, "0.01"},
        {"-0.005", 2, "-0.01"},
        {"-12.5", 2, "-12.50"},
        {"0", 2, "0.00"},
        {"0.5", 2, "0.50"},
        {"131072.01", 2, "131072.01"},
        {"2", 4, "2.0000"},
        {"1.5", 4, "1.5000"},
        {"0.0004", 3, "0.000"},
        {"42.5", 3, "42.500"},
        {"0.0005", 3, "0.001"},
    };
    // The workstation's locale plays no part.
    const QLocale before;
    // Under this locale the first amount would read 1.234.567,89, so a formatter that followed the
    // default locale would fail here.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const Decimal value = dec(c.value);
        // Any count other than 2 or 3 goes to the four-place formatter, so a new row may use only
        // 2, 3 or 4.
        const QString text = c.places == 2 ? nfe_text::FORMATA_VALOR_2(value)
            : c.places == 3                ? nfe_text::FORMATA_VALOR_3(value)
                                           : nfe_text::FORMATA_VALOR_4(value);
        EXPECT_EQ(text, QString::fromLatin1(c.expected));
    }
    // Reached even after a mismatch, because EXPECT_EQ records the failure and carries on. An
    // ASSERT in the loop would return early and leave the Brazilian locale to later tests.
    QLocale::setDefault(before);
}

TEST(NfeFieldFormatTest, UnitValuesKeepTwoToEightPlaces)
{
    // Two places are the minimum and eight the maximum: 45 is padded to 45.00, 0.125 keeps its
    // three, and 1.123456789 is rounded at the eighth place to 1.12345679.
    const std::pair<const char*, const char*> cases[] = {
        {"2.5", "2.50"}, {"123.5", "123.50"}, {"0.25", "0.25"}, {"0.125", "0.125"}, {"12.34", "12.34"},
        {"45", "45.00"}, {"1.123456789", "1.12345679"}, {"0.000000005", "0.00000001"}, {"19.9", "19.90"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(nfe_text::formatUnitValue(dec(value)), QString::fromLatin1(expected)) << value;
}

TEST(NfeFieldFormatTest, DatesPaddingAndWholeNumbers)
{
    EXPECT_EQ(nfe_text::FORMATA_DATA_NFE(QDate(2024, 7, 5)), u"2024-07-05"_s);
    // An invalid date gives an empty field, not an error. Qt compares a null and an empty QString
    // as equal, so either result passes.
    EXPECT_EQ(nfe_text::FORMATA_DATA_NFE(QDate()), QString());
    EXPECT_EQ(nfe_text::COMPLETA_ZEROS_6(u"123"_s), u"000123"_s);
    // Empty text is padded like any other, so a missing number comes out as six zeros and not as
    // an empty field.
    EXPECT_EQ(nfe_text::COMPLETA_ZEROS_6(QString()), u"000000"_s);
    EXPECT_EQ(nfe_text::COMPLETA_ZEROS_6(u"123456"_s), u"123456"_s);
    EXPECT_EQ(nfe_text::COMPLETA_ZEROS_6(u"1234567"_s), u"1234567"_s) << "a longer number goes unpadded";
    EXPECT_EQ(nfe_text::formatWholeNumber(dec("100")), u"100"_s);
    // Only the zeros after the point go; those of the whole part stay.
    EXPECT_EQ(nfe_text::formatWholeNumber(dec("1000.00")), u"1000"_s);
}

TEST(NfeFieldFormatTest, TimeStampsCarryTheZonesRealOffset)
{
    const QTimeZone saoPaulo("America/Sao_Paulo");
    const QTimeZone manaus("America/Manaus");
    // A QTimeZone built from an id the system does not know is invalid, so the test stops here
    // before comparing offsets that would mean nothing.
    ASSERT_TRUE(saoPaulo.isValid());
    ASSERT_TRUE(manaus.isValid());
    EXPECT_EQ(nfe_text::formatTimestamp(QDate(2024, 3, 5), QTime(14, 30), saoPaulo), u"2024-03-05T14:30:00-03:00"_s);
    EXPECT_EQ(nfe_text::formatTimestamp(QDate(2024, 3, 5), QTime(14, 30), manaus), u"2024-03-05T14:30:00-04:00"_s);
    // The same zone gives -03:00 in March 2024 and -02:00 here, so the offset must be looked up
    // for the date being written and cannot be a constant per zone.
    EXPECT_EQ(nfe_text::formatTimestamp(QDate(2018, 1, 15), QTime(10, 0), saoPaulo), u"2018-01-15T10:00:00-02:00"_s)
        << "summer time of that year";
    // Covers an offset with a half hour, and seconds that are not zero.
    EXPECT_EQ(nfe_text::formatTimestamp(QDate(2024, 7, 5), QTime(8, 5, 9), QTimeZone("Asia/Kolkata")),
        u"2024-07-05T08:05:09+05:30"_s);
    // A valid time without a date still gives an empty field.
    EXPECT_EQ(nfe_text::formatTimestamp(QDate(), QTime(10, 0), saoPaulo), QString());
}

TEST(NfeFieldFormatTest, LinesCloseEveryFieldAndNoValueSplitsOne)
{
    // The record name is closed by a separator too, so a record without fields is the name and one
    // "|".
    EXPECT_EQ(nfe_text::recordLine(u"N"_s, {}), u"N|"_s);
    EXPECT_EQ(nfe_text::recordLine(u"C02"_s, {u"11222333000181"_s}), u"C02|11222333000181|"_s);
    // Empty fields keep their separators, trailing ones included, because a reader finds a value
    // by its position in the line.
    EXPECT_EQ(nfe_text::recordLine(u"X"_s, {u"0"_s, QString(), QString()}), u"X|0|||"_s);
    // A "|" or line break left inside the value would shift the later fields or start a new line.
    // The CR LF pair becomes one space, not two.
    EXPECT_EQ(nfe_text::recordLine(u"Z"_s, {QString(), u"a|b\r\nc\rd\ne"_s}), u"Z||a b c d e|"_s);
}

TEST(NfeFieldFormatTest, PhonesPostcodesAndAmountTests)
{
    EXPECT_EQ(nfe_text::phoneOf(u"(11) 5555-1234"_s), u"1155551234"_s);
    EXPECT_EQ(nfe_text::digitsOf(u"30130-005"_s), u"30130005"_s);
    // Only the right end is trimmed; the leading space stays.
    EXPECT_EQ(nfe_text::rightTrimmed(u" 100  "_s), u" 100"_s);
    // Both checks take text already formatted. Empty text counts as zero, and a negative amount is
    // neither positive nor zero, so one answer cannot be had by negating the other.
    const struct {
        const char* formatted;
        bool positive;
        bool zero;
    } amounts[] = {{"", false, true}, {"0.00", false, true}, {"0.01", true, false}, {"-1.00", false, false}};
    for (const auto& a : amounts) {
        EXPECT_EQ(nfe_text::isPositive(QString::fromLatin1(a.formatted)), a.positive) << a.formatted;
        EXPECT_EQ(nfe_text::isZero(QString::fromLatin1(a.formatted)), a.zero) << a.formatted;
    }
}


// Each control character, Unicode blank and "|" becomes a space (a CR LF pair one), runs of
// blanks fold to one space and the field is trimmed at both ends; nothing else changes.
TEST(FileTexts, AControlCharacterBetweenWordsIsOneSpace)
{
    // Some rows go beyond blanks: invisible characters vanish without leaving a space, decomposed
    // accents become single letters, and curly quotes and dashes turn plain. The DEL row is split
    // into several literals because a hex escape takes in every hex digit after it, so "\x7Fb"
    // would be read as one character.
    const struct {
        const char* why;
        QString stored;
        QString written;
    } cases[] {
        {"a TAB", u"METALÚRGICA\tEXEMPLO LTDA"_s, u"METALÚRGICA EXEMPLO LTDA"_s},
        {"a LF", u"Pagável\nem qualquer banco"_s, u"Pagável em qualquer banco"_s},
        {"a CR LF pair", u"linha 1\r\nlinha 2"_s, u"linha 1 linha 2"_s},
        {"blanks around", u"Beta \t  Trading\x0B\x0C Ltda"_s, u"Beta Trading Ltda"_s},
        {"DEL and the rest of C0", u"a\x7F" "b\x01" "c\x1F" "d"_s, u"a b c d"_s},
        {"at the ends", u"\t Nome\r\n"_s, u"Nome"_s},
        {"a blank at each end", u" ZETA LTDA "_s, u"ZETA LTDA"_s},
        {"double spaces of its own fold", u"AV SAO JOAO 12  SALA 4B"_s, u"AV SAO JOAO 12 SALA 4B"_s},
        {"only blanks", u"   "_s, QString()},
        {"a clean field is left alone", u"ARRUELA LISA 8MM"_s, u"ARRUELA LISA 8MM"_s},
        {"a separator goes, then the blanks fold", u"PARAFUSO\t|\tM8"_s, u"PARAFUSO M8"_s},
        {"only control characters", u"\r\n\t"_s, QString()},
        {"a no-break space between words", u"Teta\u00A0Iota"_s, u"Teta Iota"_s},
        {"Unicode blanks at the ends", u"\u3000\u2003Nome\u202F\u00A0"_s, u"Nome"_s},
        {"Unicode blanks and spaces inside fold", u"Kappa \u2009\u00A0 Lambda\u205FMu"_s, u"Kappa Lambda Mu"_s},
        {"only Unicode blanks", u"\u00A0\u2007\u3000\u1680"_s, QString()},
        {"a | between two words is one blank", u"Teta|Iota"_s, u"Teta Iota"_s},
        {"a | beside a blank folds with it", u"Teta | Iota|"_s, u"Teta Iota"_s},
        {"a zero-width space and a soft hyphen go", u"\u200BTe\u00ADta Iota"_s, u"Teta Iota"_s},
        {"decomposed accents are composed", u"Conceic\u0327a\u0303o"_s, u"Conceição"_s},
        {"a dash and curly quotes are written plain", u"\u201CTeta\u201D \u2014 Iota"_s, u"\"Teta\" - Iota"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(nfe_text::fieldText(c.stored), c.written);
        // The same text goes through a whole line, so the record writer must clean its fields just
        // as the direct call does. A value of blanks alone gives "X||".
        EXPECT_EQ(nfe_text::recordLine(u"X"_s, {c.stored}), u"X|"_s + c.written + u"|"_s);
    }
}

// A cut counts the characters the file writes: blanks folded and characters left out do not
// count, a character written plain counts as written, so the field keeps within its length.
TEST(FileTexts, ACutCountsTheCharactersAsWritten)
{
    // The stored text has 11 characters and the written one 9. Cutting before cleaning would leave
    // only "Alfa Be".
    EXPECT_EQ(nfe_text::firstChars(u"Alfa\u200B\u200B Beta"_s, 9), u"Alfa Beta"_s);
    EXPECT_EQ(nfe_text::firstChars(u"  Alfa   Beta"_s, 9), u"Alfa Beta"_s);
    // The ellipsis is written as three dots, and the cut may fall inside them: four letters and
    // two dots make six.
    EXPECT_EQ(nfe_text::firstChars(u"Alfa\u2026 Beta"_s, 6), u"Alfa.."_s);
    // Only the length is checked: 59 letters and a ligature must fill the 60 places and no more,
    // even if the ligature is written as two letters.
    EXPECT_EQ(nfe_text::firstChars(QString(59, u'x') + u"\u0152"_s, 60).size(), 60);
}

} // namespace
