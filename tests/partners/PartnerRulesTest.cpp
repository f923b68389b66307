/*
 * Pins down two sets of partner functions that work on plain strings, with no database or network.
 * The first set decides whether a partner may be saved, classifies a document number and masks it
 * for lists. The second turns the raw body of a CNPJ or postcode answer into an outcome, a message
 * and field values. Expected texts are compared exactly, so rewording a message means changing it
 * here too.
 */
#include "partners/PartnerChecks.h"
#include "partners/WebFillIn.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using partners::DocumentKind;

TEST(PartnerChecksTest, TheSaveChecksComeInOrderAndBlanksCountAsFilled)
{
    const QString kinds = u"Escolha uma das opções:\r\n- Cliente\r\n- Fornecedor\r\n- Colaborador"_s;
    struct Case {
        QString razao;
        QString cnpj;
        bool cliente, fornecedor, colaborador;
        QString expected;
    };
    // The first row breaks every rule yet expects only the Razão Social message, which fixes the
    // order: name, document, then kind. A single space passes as filled, and the document "1"
    // passes because its validity is not judged here.
    const Case cases[] = {
        {u""_s, u""_s, false, false, false, u"Preencha o campo Razão Social."_s},
        {u"ACME"_s, u""_s, true, false, false, u"Preencha o campo CNPJ/CPF."_s},
        {u"ACME"_s, u"1"_s, false, false, false, kinds},
        {u" "_s, u" "_s, false, false, true, u""_s},
        {u"ACME"_s, u"1"_s, false, true, false, u""_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(partners::partnerSaveProblem(c.razao, c.cnpj, c.cliente, c.fornecedor, c.colaborador), c.expected)
            << c.razao.toStdString();
    }
}

TEST(PartnerChecksTest, DocumentKindsByLengthAndCheckDigits)
{
    // The twelve digits 112223330001 under the weights 5,4,3,2,9,8,7,6,5,4,3,2 sum to 102,
    // remainder 3 modulo 11, giving 11 - 3 = 8. With the 8 appended the second sum is 120,
    // remainder 10, giving 1. Hence 81 is accepted and 82 refused.
    EXPECT_EQ(partners::documentKind(u"11222333000181"_s), DocumentKind::Cnpj);
    EXPECT_EQ(partners::documentKind(u"11222333000182"_s), DocumentKind::Invalid);
    EXPECT_EQ(partners::documentKind(u"12ABC34501DE35"_s), DocumentKind::Cnpj); // alphanumeric CNPJ
    EXPECT_EQ(partners::documentKind(u"52998224725"_s), DocumentKind::Cpf);
    EXPECT_EQ(partners::documentKind(u"112223330001"_s), DocumentKind::Invalid);
    // The mask is not stripped, so callers have to pass the bare characters.
    EXPECT_EQ(partners::documentKind(u"11.222.333/0001-81"_s), DocumentKind::Invalid);
}

TEST(PartnerChecksTest, ListsShowACpfAndACnpjEachInItsOwnMask)
{
    EXPECT_EQ(partners::documentForList(u"11222333000181"_s), u"11.222.333/0001-81"_s);
    EXPECT_EQ(partners::documentForList(u"52998224725"_s), u"529.982.247-25"_s);
    // Text that already carries its mask comes back unchanged.
    EXPECT_EQ(partners::documentForList(u"11.222.333/0001-81"_s), u"11.222.333/0001-81"_s);
    EXPECT_EQ(partners::documentForList(QString()), QString());
}

TEST(WebFillInTest, RegistryAnswersFillCleanOrReport)
{
    const auto filled = partners::readCnpjAnswer(
        uR"({"status":"OK","nome":"ACME LTDA","fantasia":"","abertura":"01/02/2003","telefone":"(11) 3333-4444",
             "email":"a@b.com","cep":"01.310-100","numero":"12","complemento":"SALA 2"})"_s);
    ASSERT_EQ(filled.outcome, partners::CnpjFillIn::Outcome::Filled);
    EXPECT_EQ(filled.nome, u"ACME LTDA"_s);
    // QString treats null and empty as equal, so this holds for either.
    EXPECT_EQ(filled.fantasia, QString());
    // Brackets and hyphen go, but the space after the area code stays.
    EXPECT_EQ(filled.telefone, u"11 33334444"_s);
    EXPECT_EQ(filled.cep, u"01310100"_s);
    EXPECT_EQ(filled.numero, u"12"_s);

    const auto refused = partners::readCnpjAnswer(uR"({"status":"ERROR","message":"CNPJ inválido"})"_s);
    EXPECT_EQ(refused.outcome, partners::CnpjFillIn::Outcome::ServiceError);
    EXPECT_EQ(refused.message, u"CNPJ inválido"_s);

    // The last body is valid JSON but an array, not an object; it must fail like the unparseable
    // ones. The wording is left open, as long as there is some.
    for (const QString& body : {QString(), u"<html>"_s, u"[1,2]"_s}) {
        const auto unreadable = partners::readCnpjAnswer(body);
        EXPECT_EQ(unreadable.outcome, partners::CnpjFillIn::Outcome::Failed) << body.toStdString();
        EXPECT_FALSE(unreadable.message.isEmpty());
    }
}

TEST(WebFillInTest, PostcodeAnswersGiveThePartsMessages)
{
    struct Case {
        QString body;
        partners::CepFillIn::Outcome outcome;
        QString message;
    };
    // The not-found flag is accepted both as a JSON boolean and as the string "true". A body that
    // is not JSON, the empty one included, means an invalid postcode rather than an unknown one.
    const Case cases[] = {
        {uR"({"cep":"01310-100","logradouro":"Avenida Paulista","uf":"SP","localidade":"São Paulo"})"_s,
            partners::CepFillIn::Outcome::Filled, QString()},
        {uR"({"erro":true})"_s, partners::CepFillIn::Outcome::NotFound, u"CEP NÃO ENCONTRADO"_s},
        {uR"({"erro":"true"})"_s, partners::CepFillIn::Outcome::NotFound, u"CEP NÃO ENCONTRADO"_s},
        {u"Bad Request"_s, partners::CepFillIn::Outcome::Invalid, u"CEP INVÁLIDO"_s},
        {QString(), partners::CepFillIn::Outcome::Invalid, u"CEP INVÁLIDO"_s},
    };
    for (const Case& c : cases) {
        const auto fill = partners::readCepAnswer(c.body);
        EXPECT_EQ(fill.outcome, c.outcome) << c.body.toStdString();
        EXPECT_EQ(fill.message, c.message) << c.body.toStdString();
    }
}

} // namespace
