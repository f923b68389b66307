// The records a return, a complement or an adjustment lives or dies by at the file's reader: the
// referenced NF-e (BA02) only when it is an access key, the payment of a document that moves no
// money ("90 - Sem Pagamento"), and the returned IPI a row stored before the program gave it up
// still holds. The reference invoice written into the tables of a throwaway database, both engines.
#include "AccessKeys.h"
#include "NfeFixture.h"

#include "platform/data/Database.h"
#include "platform/text/Decimal.h"

#include <gtest/gtest.h>

#include <QFile>

#include <string>

using namespace Qt::StringLiterals;
using nfe_text::NfeLayout;
using nfe_text_test::NfeFixture;
using nfe_text_test::RecordingQuestions;
using nfe_text_test::records;

namespace {

constexpr qint64 kReturnDocumentInvoice = NfeFixture::kInvoiceId;

QVariant amount(const char* text)
{
    return QVariant::fromValue(*platform::Decimal::fromSql(QString::fromLatin1(text)));
}

platform::Decimal number(const QString& text)
{
    return platform::Decimal::fromSql(text).value_or(platform::Decimal::fromInt(-999999));
}

const QString kKeyBody = u"3524031122233300018155001000001234100000042"_s;
const QString kRightKey = testing_support::withAccessKeyCheckDigit(kKeyBody);
const QString kRemedy
    = u" O arquivo TXT não foi gerado: informe a Nota Fiscal Referenciada (a chave do XML autorizado da NF-e) e gere o TXT novamente."_s;

// The fixture's key of another model (its digits 21 and 22) or emission type (its digit 35), with
// its right check digit.
QString keyOf(const char* model, QChar emission)
{
    QString body = kKeyBody;
    body.replace(20, 2, QString::fromLatin1(model));
    body[34] = emission;
    return testing_support::withAccessKeyCheckDigit(body);
}

QString wrongCheckDigit()
{
    const int right = kRightKey.back().digitValue();
    return kKeyBody + QChar(u'0' + (right + 1) % 10);
}

class NfeReturnDocuments : public ::testing::Test {
protected:
    void setInvoice(const QString& column, const QVariant& value)
    {
        fixture.set(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, kReturnDocumentInvoice, column, value);
    }

    // A document that bills nothing, as the totals store it: no bill and no titles.
    void billNothing()
    {
        setInvoice(u"TT_VALOR_FATURA"_s, amount("0"));
        for (const qint64 title : fixture.titleIds)
            fixture.set(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, title, u"EXCLUIDO"_s, true);
    }

    NfeFixture fixture;
};

class InvoiceReferencedKey : public NfeReturnDocuments { };
class InvoiceWithoutPayment : public NfeReturnDocuments { };
class StoredReturnedIpi : public NfeReturnDocuments { };

// A referenced key typed into the box or read from the authorised XML: written only when it is the
// access key of an NF-e or an NFC-e (models 55 and 65) of an emission type the reader takes (1 to
// 7, 9); any other stops the run naming the key and what is wrong with it, nothing written,
// whatever the document's finality.
TEST_F(InvoiceReferencedKey, WrittenOnlyWhenItIsAnAccessKey)
{
    const QString letter = kRightKey.left(20) + u'X' + kRightKey.mid(21);
    const QString consumerKey = keyOf("65", u'1');
    const QString cteKey = keyOf("57", u'1');
    const QString mdfeKey = keyOf("58", u'1');
    const QString model01Key = keyOf("01", u'1');
    const QString offlineKey = keyOf("65", u'9');
    const QString svcKey = keyOf("55", u'7');
    const QString emission0Key = keyOf("55", u'0');
    const QString emission8Key = keyOf("55", u'8');
    const QString notNfe = u", não de uma NF-e (modelo 55) ou NFC-e (modelo 65)."_s;
    const struct {
        const char* purpose;
        QString typed;
        QString fromXml; // the key of the authorised XML picked when the box is empty
        QString stop;    // empty: written
    } cases[] = {
        { "4 - Devolução de Mecadoria", kRightKey, {}, {} },
        { "2 - NFe Complementar", kRightKey, {}, {} },
        { "1 - NFe Normal", kRightKey, {}, {} },
        { "4 - Devolução de Mecadoria", {}, kRightKey, {} },
        { "4 - Devolução de Mecadoria", wrongCheckDigit(), {},
            u"A Nota Fiscal Referenciada \"%1\" não é uma chave de acesso de NF-e: o dígito verificador não confere."_s.arg(
                wrongCheckDigit()) },
        { "4 - Devolução de Mecadoria", letter, {},
            u"A Nota Fiscal Referenciada \"%1\" não é uma chave de acesso de NF-e: tem caracteres que não são dígitos."_s.arg(letter) },
        { "4 - Devolução de Mecadoria", kKeyBody, {},
            u"A Nota Fiscal Referenciada \"%1\" não é uma chave de acesso de NF-e: tem 43 dígitos, não 44."_s.arg(kKeyBody) },
        // The box holds 44 characters at most: a longer key comes from an XML.
        { "2 - NFe Complementar", {}, kRightKey + u'0',
            u"A chave \"%1\" do XML autorizado da NF-e referenciada não é uma chave de acesso de NF-e: tem 45 dígitos, não 44."_s.arg(
                kRightKey + u'0') },
        { "1 - NFe Normal", u"1234567890"_s, {},
            u"A Nota Fiscal Referenciada \"1234567890\" não é uma chave de acesso de NF-e: tem 10 dígitos, não 44."_s },
        { "4 - Devolução de Mecadoria", {}, u"12345"_s,
            u"A chave \"12345\" do XML autorizado da NF-e referenciada não é uma chave de acesso de NF-e: tem 5 dígitos, não 44."_s },
        { "2 - NFe Complementar", {}, wrongCheckDigit(),
            u"A chave \"%1\" do XML autorizado da NF-e referenciada não é uma chave de acesso de NF-e: o dígito verificador não "
            u"confere."_s.arg(wrongCheckDigit()) },
        // An NFC-e is referenced as an NF-e is, of every emission type the reader takes.
        { "4 - Devolução de Mecadoria", consumerKey, {}, {} },
        { "2 - NFe Complementar", {}, consumerKey, {} },
        { "4 - Devolução de Mecadoria", offlineKey, {}, {} },
        { "1 - NFe Normal", svcKey, {}, {} },
        // The key of another document, right check digit and all.
        { "4 - Devolução de Mecadoria", cteKey, {},
            u"A Nota Fiscal Referenciada \"%1\" não é uma chave de acesso de NF-e: é de um CT-e (modelo 57)"_s.arg(cteKey) + notNfe },
        { "2 - NFe Complementar", {}, cteKey,
            u"A chave \"%1\" do XML autorizado da NF-e referenciada não é uma chave de acesso de NF-e: é de um CT-e (modelo 57)"_s.arg(
                cteKey)
                + notNfe },
        { "1 - NFe Normal", mdfeKey, {},
            u"A Nota Fiscal Referenciada \"%1\" não é uma chave de acesso de NF-e: é de um MDF-e (modelo 58)"_s.arg(mdfeKey) + notNfe },
        { "4 - Devolução de Mecadoria", model01Key, {},
            u"A Nota Fiscal Referenciada \"%1\" não é uma chave de acesso de NF-e: é do modelo 01"_s.arg(model01Key) + notNfe },
        // Emission types the NF-e does not have.
        { "4 - Devolução de Mecadoria", emission0Key, {},
            u"A Nota Fiscal Referenciada \"%1\" não é uma chave de acesso de NF-e: tem o tipo de emissão 0, que não é um dos da NF-e "
            u"(1 a 7 ou 9)."_s.arg(emission0Key) },
        { "1 - NFe Normal", emission8Key, {},
            u"A Nota Fiscal Referenciada \"%1\" não é uma chave de acesso de NF-e: tem o tipo de emissão 8, que não é um dos da NF-e "
            u"(1 a 7 ou 9)."_s.arg(emission8Key) },
        { "4 - Devolução de Mecadoria", {}, emission8Key,
            u"A chave \"%1\" do XML autorizado da NF-e referenciada não é uma chave de acesso de NF-e: tem o tipo de emissão 8, que "
            u"não é um dos da NF-e (1 a 7 ou 9)."_s.arg(emission8Key) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.purpose) + ", typed \"" + c.typed.toStdString() + "\", from the XML \"" + c.fromXml.toStdString()
            + "\"");
        setInvoice(u"FINALIDADE_EMISSAO"_s, QString::fromUtf8(c.purpose));
        setInvoice(u"BA02_refNFe"_s, c.typed);
        RecordingQuestions questions;
        const QStringList lines = fixture.generate(fixture.options(), questions, c.fromXml);
        EXPECT_EQ(questions.keyQuestions, c.typed.isEmpty() ? 1 : 0) << "the XML is asked for only when the box is empty";
        if (c.stop.isEmpty()) {
            EXPECT_EQ(records(lines, u"BA02"_s), QStringList { u"BA02|"_s + (c.typed.isEmpty() ? c.fromXml : c.typed) + u"|"_s });
            EXPECT_TRUE(questions.noticeTexts().contains(u"TXT GERADO COM EXITO"_s)) << questions.noticeTexts().join(u'\n').toStdString();
            continue;
        }
        EXPECT_TRUE(lines.isEmpty());
        EXPECT_FALSE(QFile::exists(fixture.outputPath()));
        EXPECT_EQ(questions.noticeTexts(), QStringList { c.stop + kRemedy });
        // A key typed wrong stops the run before the save dialog.
        EXPECT_EQ(questions.fileQuestions.size(), c.typed.isEmpty() ? 1u : 0u);
    }
}

// A document that moves no money (a return, an adjustment, a complement of tax alone or goods sent
// free, both "90 - Sem Pagamento" in the header): its payment is "90 - Sem Pagamento" of value 0,
// with neither an indicator nor a description, whatever the header's payment means; a sale's or a
// billed complement's payment is written as before, in both layouts.
TEST_F(InvoiceWithoutPayment, AReturnAndAnAdjustmentAreWrittenWithoutPayment)
{
    const struct {
        const char* purpose;
        const char* means;
        bool billed;
        QString current;
        QString previous;
    } cases[] = {
        { "1 - NFe Normal", "15 - Boleto Bancário", true, u"YA|15|896.85|1||"_s, u"YA|15|896.85|1|"_s },
        { "2 - NFe Complementar", "15 - Boleto Bancário", true, u"YA|15|896.85|1||"_s, u"YA|15|896.85|1|"_s },
        { "4 - Devolução de Mecadoria", "15 - Boleto Bancário", false, u"YA|90|0.00|||"_s, u"YA|90|0.00||"_s },
        { "3 - NFe Ajuste", "15 - Boleto Bancário", false, u"YA|90|0.00|||"_s, u"YA|90|0.00||"_s },
        { "2 - NFe Complementar", "90 - Sem Pagamento", false, u"YA|90|0.00|||"_s, u"YA|90|0.00||"_s },
        { "1 - NFe Normal", "90 - Sem Pagamento", false, u"YA|90|0.00|||"_s, u"YA|90|0.00||"_s },
    };
    setInvoice(u"BA02_refNFe"_s, kRightKey);
    setInvoice(u"MEIO_PAGAMENTO_DESCRICAO"_s, u"Boleto Bancário"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.purpose) + ", " + c.means);
        setInvoice(u"FINALIDADE_EMISSAO"_s, QString::fromUtf8(c.purpose));
        setInvoice(u"MEIO_PAGAMENTO"_s, QString::fromUtf8(c.means));
        if (!c.billed)
            billNothing();
        for (const NfeLayout layout : { NfeLayout::Current, NfeLayout::Previous }) {
            SCOPED_TRACE(layout == NfeLayout::Current ? "current layout" : "previous layout");
            const QStringList lines = fixture.generate(layout);
            ASSERT_FALSE(lines.isEmpty());
            EXPECT_EQ(records(lines, u"YA"_s), QStringList { layout == NfeLayout::Current ? c.current : c.previous });
            EXPECT_TRUE(records(lines, u"YA09"_s).isEmpty());
            // Nothing billed: neither a bill nor an instalment.
            EXPECT_EQ(records(lines, u"Y02"_s).isEmpty(), !c.billed);
            EXPECT_EQ(records(lines, u"Y07"_s).isEmpty(), !c.billed);
        }
    }
}

// The invoice's value as the file's reader adds it up from the other fields of W02: products less
// discount and relief, plus substitution, its FCP, freight, insurance, other expenses, import
// duty, IPI and returned IPI.
platform::Decimal addedUp(const QStringList& w02)
{
    const auto field = [&w02](int n) { return number(w02.value(n)); };
    return field(9) - field(12) - field(3) + field(6) + field(7) + field(10) + field(11) + field(18) + field(13) + field(14)
        + field(15);
}

// A row stored with returned IPI 10,00 before the program gave it up: its NF-e carries 0 and a
// total that adds up, whether the stored total still holds the 10,00 (no save since) or an item
// saved since left it out; a sale's payment is the value billed without it.
TEST_F(StoredReturnedIpi, WrittenAsZeroWithATotalThatAddsUp)
{
    const struct {
        const char* how;
        const char* storedTotal;
        const char* storedBill;
    } cases[] = {
        { "the total and the bill still hold it", "906.85", "906.85" },
        { "an item saved since left it out", "896.85", "896.85" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        setInvoice(u"TT_VALOR_IPI_DEVOL"_s, amount("10.00"));
        setInvoice(u"TT_VALOR_NOTA"_s, amount(c.storedTotal));
        setInvoice(u"TT_VALOR_FATURA"_s, amount(c.storedBill));
        const QStringList lines = fixture.generate();
        ASSERT_EQ(records(lines, u"W02"_s).size(), 1);
        const QStringList w02 = records(lines, u"W02"_s).front().split(u'|');
        EXPECT_EQ(w02.value(15), u"0.00"_s) << "vIPIDevol";
        EXPECT_EQ(w02.value(19), u"896.85"_s) << "vNF";
        EXPECT_EQ(number(w02.value(19)), addedUp(w02));
        EXPECT_EQ(records(lines, u"YA"_s), QStringList { u"YA|15|896.85|1||"_s });
        EXPECT_EQ(records(lines, u"Y02"_s), QStringList { u"Y02|1234|896.85|0.00|896.85|"_s });
    }
}

} // namespace
