/*
 * Table-driven checks of two text routines: LIMPA_CARACTERES, which drops listed punctuation,
 * folds accents and upper-cases, and rowLimit, which turns typed text into a row count or 0.
 */
#include "common/TextRoutines.h"

#include <gtest/gtest.h>

namespace {

TEST(TextRoutinesTest, LimpaCaracteresStripsPunctuationAndFoldsAccents)
{
    // Blanks are not merged: taking the dash out of "a - b" leaves two of them.
    const struct {
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {u"Av. São João, nº 12 - (Sala 3)", u"AV SAO JOAO N 12  SALA 3"},
        {u"(99) 9999-0000", u"99 99990000"},
        {u"Rua D'Ávila; 1ª", u"RUA DAVILA 1"},
        {u"a~e ~ x", u"AE ~ X"},
        {u"~E~I~U~e~i~u", u"EIUEIU"},
        // only e, i and u take a typed tilde
        {u"~a ~o ~A", u"~A ~O ~A"},
        {u"ÇÃÁÀÂÉÈÊÍÌÎÕÓÒÔÚÙÛ", u"CAAAAEEEIIIOOOOUUU"},
        {u"çãáàâéèêíìîõóòôúùû", u"CAAAAEEEIIIOOOOUUU"},
        {u";'.-_/\\,*()+ºª\"$|&:", u""},
        // not listed: kept, and upper-cased where they have a capital
        {u"#% ü ñ ë", u"#% Ü Ñ Ë"},
        {u"Comércio & Indústria Ltda.", u"COMERCIO  INDUSTRIA LTDA"},
        {u"R$ 1.000,00", u"R 100000"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // Names the input when a case fails, since they share one check.
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(common::LIMPA_CARACTERES(text), QString::fromUtf16(c.expected));
    }
}

TEST(TextRoutinesTest, RowLimitIsAPlainWholeNumberOrNone)
{
    // Outer blanks are accepted; a sign, a separator or a tenth digit gives 0, so 999999999 passes
    // and 1000000000 does not.
    const std::pair<const char*, qint64> cases[] = {
        {"30", 30},   {" 50 ", 50}, {"999999999", 999999999}, {"", 0},      {"0", 0},     {"-3", 0},
        {"+3", 0},    {"2,5", 0},   {"1.000", 0},             {"abc", 0},   {"1000000000", 0},
        {"30 OR 1=1; DROP TABLE ENTIDADE", 0},
    };
    for (const auto& [text, limit] : cases)
        EXPECT_EQ(common::rowLimit(QString::fromUtf8(text)), limit) << text;
}

} // namespace
