#include "common/FiscalTextRoutines.h"
#include "common/TextRoutines.h"

#include <gtest/gtest.h>

namespace {

TEST(FiscalTextRoutinesTest, RetiraAcentosCleansAsTheFiscalFilesExpect)
{
    const struct {
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {u"Av. São João, 12 - Sala 4/B", u"AV SAO JOAO 12  SALA 4B"},
        {u"Peça nº 5 (Ação)", u"PECA N 5 ACAO"},
        {u"~EXPORT", u"EXPORT"},
        {u"~A", u"~A"},
        {u"Müller & Cia", u"MÜLLER  CIA"},
        {u"", u""},
        // unlike LIMPA_CARACTERES, ";" stays
        {u"D'Ávila'; DROP TABLE ENTIDADE; --", u"DAVILA; DROP TABLE ENTIDADE; "},
        {u"a|b", u"A B"}, // the separator is a blank
        // as the files hold the characters: composed, then folded and cleaned
        {u"Conceic\u0327a\u0303o", u"CONCEICAO"},
        {u"Alfa \u2014 Beta \u201CGama\u201D \u2018x\u2019\u2026", u"ALFA  BETA GAMA X"},
        {u"\u0152uvre \u20AC\u200B", u"OEUVRE EUR"},
        // plain before the upper case: never a Greek capital mu dropped, never a text longer
        {u"\u00B5", u"U"},
        {u"5 \u00B5m", u"5 UM"},
        {u"\u00B5m m M", u"UM M M"},
        {u"\u03BCm \u039CM", u"UM UM"},
        {u"Stra\u00DFe \u1E9E", u"STRASSE SS"},
        {u"Ha\u00FF", u"HAY"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(common::RETIRA_ACENTOS(text), QString::fromUtf16(c.expected));
    }
    EXPECT_EQ(common::LIMPA_CARACTERES(QStringLiteral("a;b")), QStringLiteral("AB"));
}

TEST(FiscalTextRoutinesTest, TaxIdsAreNormalisedAndToldApart)
{
    using common::TaxIdKind;
    const struct {
        const char* stored;
        const char* normalised;
        TaxIdKind kind;
    } cases[] = {
        {"11.222.333/0001-81", "11222333000181", TaxIdKind::Cnpj},
        {"12.abc.345/01de-35", "12ABC34501DE35", TaxIdKind::Cnpj},
        {"123.456.789-09", "12345678909", TaxIdKind::Cpf},
        {" 123 456 789 09 ", "12345678909", TaxIdKind::Cpf},
        {"00000000000000", "00000000000000", TaxIdKind::Cnpj},
        // letters in the check digits, or in a CPF, make neither
        {"12ABC34501DE3X", "12ABC34501DE3X", TaxIdKind::Other},
        {"1234567890A", "1234567890A", TaxIdKind::Other},
        {"EX-12345", "EX12345", TaxIdKind::Other},
        {"", "", TaxIdKind::Other},
        // the upper case of a plain text: the micro sign is "U", never a Greek capital
        {"12.\u00B5bc.345/01de-35", "12UBC34501DE35", TaxIdKind::Cnpj},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString normalised = common::normaliseTaxId(QString::fromUtf8(c.stored));
        EXPECT_EQ(normalised, QString::fromUtf8(c.normalised));
        EXPECT_EQ(common::taxIdKind(normalised), c.kind);
    }
}

} // namespace
