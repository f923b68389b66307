/*
 * Checks the rules that turn the typed texts of the general registers into records, and the
 * formatting that turns records back into texts, with no database or window. A check function
 * yields either a record or a message naming the box at fault, so the tests look at both sides.
 * The payment-term and exchange-rate checks also need the declared type of their column, which
 * limits digits and places; local wrappers supply it. The quote tests feed parsed JSON answers to
 * the reader that prepares texts for the exchange-rate boxes.
 */
#include "registers/CotacaoCambialQuote.h"
#include "registers/CotacaoCambialCheck.h"
#include "registers/EmpresaAliquotasRegister.h"
#include "registers/FeriadosCheck.h"
#include "registers/FormaPagamentoCheck.h"

#include "common/JsonReader.h"
#include "platform/data/TypedValue.h"
#include "platform/text/NumberFormat.h"

#include <gtest/gtest.h>

using namespace registers;
using namespace Qt::StringLiterals;
using Problem = FormaPagamentoCheck::Problem;

namespace {

// Reads a number in the Brazilian notation, "1.234,5678" as well as "1234,5678". The result is
// dereferenced unchecked, so the helper is meant for literals that parse.
platform::Decimal number(const char* text)
{
    return *platform::parseNumber(QString::fromUtf8(text));
}

// The columns as the schema declares them: the interest a rate, the exchange rates unit values
// of ten places.
const platform::BoxColumn kTaxa = platform::BoxColumn::fromDeclaredType(u"NUMERIC(9,4)"_s);
// Of the 24 digits ten are decimal places, which leaves 14 before the comma. The 20-digit purchase
// rate tried further down is therefore too large.
const platform::BoxColumn kRate = platform::BoxColumn::fromDeclaredType(u"NUMERIC(24,10)"_s);

// Has the name of the function it calls but takes one argument less, so tests need not repeat the
// column. The same holds for the exchange-rate wrapper below.
FormaPagamentoCheck checkFormaPagamento(const FormaPagamentoTexts& texts)
{
    return registers::checkFormaPagamento(texts, kTaxa);
}

CotacaoCambialCheck checkCotacaoCambial(const CotacaoCambialTexts& texts)
{
    return registers::checkCotacaoCambial(texts, kRate);
}

} // namespace

TEST(FormaPagamentoCheck, RequiresEveryBoxButTheInterest)
{
    const FormaPagamentoTexts full{u"30/60"_s, u""_s, u"2"_s, u"30"_s, u"30"_s};
    // Goes through the required boxes by pointer to member and blanks one at a time in a fresh
    // copy of the full texts, so the empty box is the sole cause of the refusal.
    for (QString FormaPagamentoTexts::*box : {&FormaPagamentoTexts::descricao, &FormaPagamentoTexts::parcelas,
                                             &FormaPagamentoTexts::fator, &FormaPagamentoTexts::incremental}) {
        FormaPagamentoTexts texts = full;
        texts.*box = QString();
        const auto check = checkFormaPagamento(texts);
        EXPECT_EQ(check.problem, Problem::EmptyFields);
        EXPECT_FALSE(check.record);
    }
    const auto check = checkFormaPagamento(full);
    ASSERT_TRUE(check.record);
    EXPECT_FALSE(check.record->taxa) << "an empty interest box is no interest";
    EXPECT_EQ(check.record->parcelas, 2);
    EXPECT_EQ(check.record->fator, 30);
    EXPECT_EQ(check.record->incremental, 30);
}

TEST(FormaPagamentoCheck, TakesOnlyWholeCountsAndDaysAndANumericInterest)
{
    // One row per combination. Refused rows have a single wrong box, so the message can be tied to
    // it. The interest column NUMERIC(9,4) leaves five digits before the comma, hence 100000 with
    // its six is refused although it is a number. 40000 is likewise a whole number but above what
    // the instalment count takes.
    const struct {
        const char* taxa;
        const char* parcelas;
        const char* fator;
        const char* incremental;
        bool accepted;
        const char* messageStart;
    } cases[] = {
        {"2,5", "3", "0", "0", true, ""},
        {"0", "1", "30", "15", true, ""},
        {"", "0", "30", "30", false, "\"Qtde. de Parcelas\""},
        {"", "-1", "30", "30", false, "\"Qtde. de Parcelas\""},
        {"", "1,5", "30", "30", false, "\"Qtde. de Parcelas\""},
        {"", "dois", "30", "30", false, "\"Qtde. de Parcelas\""},
        {"", "40000", "30", "30", false, "\"Qtde. de Parcelas\""},
        {"", "2", "-30", "30", false, "\"1º  Venc.\""},
        {"", "2", "3x", "30", false, "\"1º  Venc.\""},
        {"", "2", "30", "-1", false, "\"Incremental\""},
        {"", "2", "30", "7.5", false, "\"Incremental\""},
        {"abc", "2", "30", "30", false, "% de Juros por Parcela"},
        {"-1", "2", "30", "30", false, "% de Juros por Parcela"},
        {"100000", "2", "30", "30", false, "% de Juros por Parcela"},
        {"12345678901234567890", "2", "30", "30", false, "% de Juros por Parcela"},
    };
    for (const auto& c : cases) {
        const auto check = checkFormaPagamento({u"Prazo"_s, QString::fromUtf8(c.taxa), QString::fromUtf8(c.parcelas),
                                                QString::fromUtf8(c.fator), QString::fromUtf8(c.incremental)});
        EXPECT_EQ(check.record.has_value(), c.accepted) << c.taxa << " " << c.parcelas << " " << c.fator;
        if (!c.accepted) {
            EXPECT_EQ(check.problem, Problem::InvalidNumber);
            // The box is named: the count boxes quoted at the start, the interest by the box check.
            EXPECT_TRUE(check.message.startsWith(QString::fromUtf8(c.messageStart))
                || (c.messageStart[0] != '"' && check.message.contains(QString::fromUtf8(c.messageStart))))
                << check.message.toStdString();
        }
    }
}

TEST(FormaPagamentoCheck, KeepsTheInterestAtFourPlacesAndRefusesAFifth)
{
    // The dot groups thousands and the comma starts the decimals, so this is 1234.5678, which uses
    // exactly the four places of the column.
    const auto check = checkFormaPagamento({u"P"_s, u"1.234,5678"_s, u"1"_s, u"0"_s, u"0"_s});
    ASSERT_TRUE(check.record);
    EXPECT_EQ(*check.record->taxa, number("1234,5678"));
    EXPECT_EQ(formatTaxa(check.record->taxa), u"1.234,5678"_s);
    const auto fifth = checkFormaPagamento({u"P"_s, u"1.234,56785"_s, u"1"_s, u"0"_s, u"0"_s});
    EXPECT_FALSE(fifth.record);
    // The refused value is quoted without its thousands dot: 1.234,56785 was typed and 1234,56785
    // is shown.
    EXPECT_EQ(fifth.message, u"O valor 1234,56785 de % de Juros por Parcela tem mais casas decimais do que as 4 do campo."_s);
    // Display pads to the column's four places, while a missing interest gives an empty text and
    // not 0,0000.
    EXPECT_EQ(formatTaxa(number("2,5")), u"2,5000"_s);
    EXPECT_EQ(formatTaxa(std::nullopt), QString());
}

TEST(CotacaoCambialCheck, AsksForTheSaleRateFirstThenThePurchaseRate)
{
    // With all boxes empty both rates are missing, yet one message comes, about the sale. The
    // purchase is asked for once the sale is filled in.
    EXPECT_EQ(checkCotacaoCambial({}).message, u"Preencha os Valores de Venda da Cotação"_s);
    EXPECT_EQ(checkCotacaoCambial({u"Dolar"_s, u""_s, u"5,10"_s, u""_s}).message,
              u"Preencha os Valores de Compra da Cotação"_s);
    // A date may be left out, but one that is typed must exist: 31 February is refused even with
    // both rates correct.
    EXPECT_FALSE(checkCotacaoCambial({u"Dolar"_s, u"31/02/2024"_s, u"5"_s, u"5"_s}).record);
    EXPECT_FALSE(checkCotacaoCambial({u"Dolar"_s, u""_s, u"cinco"_s, u"5"_s}).record);
    EXPECT_FALSE(checkCotacaoCambial({u"Dolar"_s, u""_s, u"5"_s, u"-5"_s}).record);

    // More places than the columns' ten are refused naming the box, never rounded.
    EXPECT_EQ(checkCotacaoCambial({u"Dolar"_s, u""_s, u"5,12345678901"_s, u"5"_s}).message,
              u"O valor 5,12345678901 de Vl. Venda tem mais casas decimais do que as 10 do campo."_s);
    // Twenty digits before the comma exceed the fourteen the column leaves, and the message names
    // the purchase box.
    EXPECT_TRUE(checkCotacaoCambial({u"Dolar"_s, u""_s, u"5"_s, u"12345678901234567890"_s}).message.contains(u"Vl.Compra"_s));

    // The currency name is empty here as well, and the record is still accepted.
    const auto check = checkCotacaoCambial({u""_s, u""_s, u"1.234,5678"_s, u"5,12"_s});
    ASSERT_TRUE(check.record) << check.message.toStdString();
    EXPECT_FALSE(check.record->data) << "the date may be empty";
    EXPECT_EQ(check.record->venda, number("1234,5678"));
}

TEST(CotacaoCambialCheck, ShowsTwoPlacesInTheListAndEveryStoredPlaceForEditing)
{
    const auto value = number("1.234,5678");
    // The list rounds 1234,5678 to two places, which gives 1.234,57. The editing text pads to two
    // places at least, so 5,1 becomes 5,10, but keeps further digits up to the tenth.
    EXPECT_EQ(formatCotacaoForList(value), u"1.234,57"_s);
    EXPECT_EQ(formatCotacaoForEditing(value), u"1.234,5678"_s);
    EXPECT_EQ(formatCotacaoForEditing(number("5,1")), u"5,10"_s);
    EXPECT_EQ(formatCotacaoForEditing(number("0,0000000001")), u"0,0000000001"_s);
    // What the editing box shows is read back as the same value.
    EXPECT_EQ(checkCotacaoCambial({{}, {}, formatCotacaoForEditing(value), u"1"_s}).record->venda, value);
}

TEST(CotacaoCambialQuote, ReadsTheCurrencysMemberOfTheAnswer)
{
    // The dollar's rates come as JSON strings and the euro's as JSON numbers, and both forms must
    // be read. The ask becomes the sale rate and the bid the purchase rate. The date is turned
    // into day/month/year and its time is dropped.
    const auto answer = common::JSON_PARSE(
        uR"({"USD":{"code":"USD","bid":"5.12","ask":"5.1234","create_date":"2024-03-15 16:59:59"},
             "EUR":{"bid":5.5,"ask":5.61,"create_date":"2024-03-14 10:00:00"}})");
    const auto usd = readCotacaoCambialQuote(answer, u"Dolar"_s);
    ASSERT_TRUE(usd);
    EXPECT_EQ(usd->data, u"15/03/2024"_s);
    EXPECT_EQ(usd->venda, u"5,1234"_s);
    EXPECT_EQ(usd->compra, u"5,12"_s);
    const auto eur = readCotacaoCambialQuote(answer, u"Euro"_s);
    ASSERT_TRUE(eur);
    EXPECT_EQ(eur->data, u"14/03/2024"_s);
    EXPECT_EQ(eur->venda, u"5,61"_s);

    // The real has no key in the answer, so there is nothing to look up and the reader gives no
    // quote.
    EXPECT_FALSE(readCotacaoCambialQuote(answer, u"Real"_s));
    EXPECT_EQ(cotacaoCambialAnswerKey(u"Real"_s), QString());
}

TEST(CotacaoCambialQuote, GivesNothingForAnAnswerThatLacksWhatTheBoxesNeed)
{
    // These answers range from empty text and HTML to a missing currency, a member that is no
    // object, a missing bid, and rates or dates that cannot be read. Each must yield no quote at
    // all, not one with some boxes filled.
    const char16_t* answers[] = {
        u"",
        u"<html>erro</html>",
        uR"({"EUR":{"bid":"5","ask":"5","create_date":"2024-03-15 16:59:59"}})",
        uR"({"USD":"5.12"})",
        uR"({"USD":{"ask":"5.1234","create_date":"2024-03-15 16:59:59"}})",
        uR"({"USD":{"bid":"5.12","ask":"muito","create_date":"2024-03-15 16:59:59"}})",
        uR"({"USD":{"bid":"5.12","ask":"5.1234","create_date":"ontem"}})",
        uR"({"USD":{"bid":"5,12","ask":"5.1234","create_date":"2024-03-15"}})",
    };
    for (const char16_t* text : answers)
        EXPECT_FALSE(readCotacaoCambialQuote(common::JSON_PARSE(text), u"Dolar"_s)) << QString::fromUtf16(text).toStdString();
}

TEST(FeriadoDate, TakesOnlyDaysAndMonthsOfTheCalendar)
{
    // Blanks around a number are ignored, as " 7" and "9 " show, while three characters such as
    // "001" are refused. Zero in the day column marks a refused row.
    const struct {
        const char* dia;
        const char* mes;
        int day, month; // 0: refused
    } cases[] = {
        {"1", "5", 1, 5},   {"01", "05", 1, 5}, {"29", "2", 29, 2}, {"31", "12", 31, 12}, {" 7", "9 ", 7, 9},
        {"31", "4", 0, 0},  {"30", "2", 0, 0},  {"0", "1", 0, 0},   {"1", "13", 0, 0},    {"", "5", 0, 0},
        {"1", "", 0, 0},    {"a", "5", 0, 0},   {"1", "-5", 0, 0},  {"001", "5", 0, 0},   {"1.5", "5", 0, 0},
    };
    for (const auto& c : cases) {
        const auto date = feriadoDate(QString::fromUtf8(c.dia), QString::fromUtf8(c.mes));
        if (c.day == 0) {
            EXPECT_FALSE(date) << c.dia << "/" << c.mes;
        } else {
            ASSERT_TRUE(date) << c.dia << "/" << c.mes;
            // An accepted day is placed in the year 2000. That is a leap year, so 29/2 is a date
            // there, while 30/2 and 31/4 still do not exist.
            EXPECT_EQ(*date, QDate(2000, c.month, c.day));
        }
    }
}

TEST(EmpresaAliquotasCheck, EmptyRatesAreZeroAndAnEmptyCreditIsNoRate)
{
    const auto check = checkEmpresaAliquotas({});
    ASSERT_TRUE(check.aliquotas);
    EXPECT_TRUE(check.aliquotas->aliqPis.isZero());
    EXPECT_TRUE(check.aliquotas->aliqCofinsSt.isZero());
    // The credit is optional, so an empty box and a typed 0 stay apart. For the PIS and COFINS
    // rates an empty box simply means zero.
    EXPECT_FALSE(check.aliquotas->creditoIcmsSimples);
    EXPECT_TRUE(check.aliquotas->caminhoLogo.isEmpty());

    // The designated initializer fills the credit alone and leaves the other boxes empty, which
    // the check accepts.
    const auto zeroCredit = checkEmpresaAliquotas({.creditoIcmsSimples = u"0"_s});
    ASSERT_TRUE(zeroCredit.aliquotas);
    ASSERT_TRUE(zeroCredit.aliquotas->creditoIcmsSimples) << "0 is a registered rate";
    EXPECT_TRUE(zeroCredit.aliquotas->creditoIcmsSimples->isZero());
}

TEST(EmpresaAliquotasCheck, NamesTheBoxThatHoldsNoRate)
{
    EXPECT_TRUE(checkEmpresaAliquotas({.aliqCofins = u"7,6x"_s}).message.startsWith(u"\"% COFINS\""_s));
    EXPECT_TRUE(checkEmpresaAliquotas({.aliqPisSt = u"-1"_s}).message.startsWith(u"\"% PIS ST\""_s));
    EXPECT_TRUE(checkEmpresaAliquotas({.creditoIcmsSimples = u"abc"_s}).message.startsWith(u"\"% CRED. ICMS\""_s));
    // A plain number can still be too large for a rate.
    EXPECT_FALSE(checkEmpresaAliquotas({.aliqPis = u"100000"_s}).aliquotas);

    const auto check = checkEmpresaAliquotas({.aliqPis = u"1,65"_s, .aliqCofins = u"7,6"_s, .creditoIcmsSimples = u"1,25"_s});
    ASSERT_TRUE(check.aliquotas);
    // Formatting the record gives back what was typed, except for the box left empty: its rate was
    // read as zero and is shown as "0".
    const auto texts = aliquotasTexts(*check.aliquotas);
    EXPECT_EQ(texts.aliqPis, u"1,65"_s);
    EXPECT_EQ(texts.aliqCofins, u"7,6"_s);
    EXPECT_EQ(texts.aliqPisSt, u"0"_s);
    EXPECT_EQ(texts.creditoIcmsSimples, u"1,25"_s);
}
