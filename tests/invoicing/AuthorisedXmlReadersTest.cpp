// The readers of the authorised NF-e XML, on files made by the test.
#include "AuthorisedXmlSamples.h"

#include "nfe_text/AuthorisedXmlReaders.h"
#include "platform/widgets/ScriptedDialogs.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using nfe_text::AuthorisedXmlContent;
using Outcome = nfe_text::AuthorisedXmlContent::Outcome;

namespace {

using invoicing_testing::kAccessKey;
using invoicing_testing::authorisedXml;

// Checks the reading of authorised XML at two levels. readAuthorisedXml works on bytes alone and
// sorts them into authorised, not authorised, malformed or refused. The two RETORNA functions take
// a path, ask through the dialogs when it is empty, and return the key or the number, or an empty
// text after one message. The dialogs are passed in as an argument, so a test can script the
// answer and then inspect what was asked and told.
class AuthorisedXmlReadersTest : public ::testing::Test {
protected:
    QString file(const QString& name, const QByteArray& bytes) { return invoicing_testing::writeTestFile(folder, name, bytes); }

    QTemporaryDir folder;
    platform::ScriptedDialogs dialogs;
};

TEST_F(AuthorisedXmlReadersTest, ReadsTheFirstKeyNumberAndStatusAsWritten)
{
    struct Case {
        const char* why;
        QByteArray xml;
        Outcome outcome;
        QString nNF;
    };
    // The second invoice has another number and a rejected status, so reading the last one, or
    // mixing fields of the two, would show up as 999 or NotAuthorised.
    const QByteArray twoInvoices = "<lote>" + authorisedXml(u"000123"_s) + authorisedXml(u"999"_s, u"Rejeicao"_s) + "</lote>";
    // The status must match exactly: a small first letter or one trailing blank gives
    // NotAuthorised. An undeclared entity is Malformed, while a DOCTYPE that declares entities is
    // Refused, even if they are only internal. The binary sample states its length of 3 because it
    // begins with a zero byte, where a C string would end.
    const Case cases[] = {
        {"authorised", authorisedXml(u"123"_s), Outcome::Authorised, u"123"_s},
        {"leading zeros kept", authorisedXml(u"000123"_s), Outcome::Authorised, u"000123"_s},
        {"the first of several", twoInvoices, Outcome::Authorised, u"000123"_s},
        {"rejected", authorisedXml(u"123"_s, u"Rejeicao: Duplicidade de NF-e"_s), Outcome::NotAuthorised, u"123"_s},
        {"case differs", authorisedXml(u"123"_s, u"autorizado o uso da NF-e"_s), Outcome::NotAuthorised, u"123"_s},
        {"trailing blank", authorisedXml(u"123"_s, u"Autorizado o uso da NF-e "_s), Outcome::NotAuthorised, u"123"_s},
        {"no status", "<nfeProc><nNF>123</nNF><chNFe>1</chNFe></nfeProc>", Outcome::NotAuthorised, u"123"_s},
        {"not well-formed", "<nfeProc><nNF>123</nNF>", Outcome::Malformed, QString()},
        {"empty", "", Outcome::Malformed, QString()},
        {"binary", QByteArray("\x00\x01\x02", 3), Outcome::Malformed, QString()},
        {"an undeclared entity", "<nfeProc><nNF>&x;</nNF></nfeProc>", Outcome::Malformed, QString()},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE nfeProc [<!ENTITY ext SYSTEM \"file:///etc/passwd\">]>"
         "<nfeProc><nNF>&ext;</nNF><xMotivo>Autorizado o uso da NF-e</xMotivo></nfeProc>",
         Outcome::Refused, QString()},
        {"internal entities", "<!DOCTYPE a [<!ENTITY b \"bb\">]><a>&b;</a>", Outcome::Refused, QString()},
    };
    for (const Case& c : cases) {
        const AuthorisedXmlContent content = nfe_text::readAuthorisedXml(c.xml);
        EXPECT_EQ(content.outcome, c.outcome) << c.why;
        // The number is also read from a file that is not authorised, since the refusal message
        // quotes it. For the other two outcomes there is no number to rely on, only a non-empty
        // problem text.
        if (c.outcome == Outcome::Authorised || c.outcome == Outcome::NotAuthorised) {
            EXPECT_EQ(content.nNF, c.nNF) << c.why;
        } else {
            EXPECT_FALSE(content.problem.isEmpty()) << c.why;
        }
    }
    EXPECT_EQ(nfe_text::readAuthorisedXml(authorisedXml(u"123"_s)).chNFe, kAccessKey);
}

TEST_F(AuthorisedXmlReadersTest, TheReadersReturnKeyAndNumberOfAnAuthorisedFile)
{
    const QString path = file(u"nfe.xml"_s, authorisedXml(u"000123"_s));
    // A path is given, so no open dialog may appear; the last check of this test holds that.
    EXPECT_EQ(nfe_text::RETORNA_CHAVE_XML_AUTORIZADO(dialogs, path), kAccessKey);
    // The number comes back as text, so 000123 keeps its zeros; comparing it with a numeric column
    // is left to the caller.
    EXPECT_EQ(nfe_text::RETORNA_NUMERO_XML_AUTORIZADO(dialogs, path), u"000123"_s);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(dialogs.openRequests().empty());
}

TEST_F(AuthorisedXmlReadersTest, EachRefusalIsToldAndGivesTheEmptyText)
{
    struct Case {
        const char* why;
        QString path;   // empty: the user is asked
        QString picked; // the dialog's answer
        QString text;   // the message, or its start
        QString title;
    };
    // A picked file goes through the same checks as a given path, as the case with number 77
    // shows. The last case has the right status but no chNFe, so being authorised is not enough to
    // return a key: the missing field is named instead.
    const Case cases[] = {
        {"cancelled dialog", {}, {}, u"Arquivo XML não encontrado."_s, u"Arquivo XML."_s},
        {"missing file", folder.filePath(u"nada.xml"_s), {}, u"Não foi possível ler o arquivo"_s, {}},
        {"rejected", file(u"rej.xml"_s, authorisedXml(u"123"_s, u"Rejeicao"_s)), {}, u"A NF-e [ 123 ] não está Autorizada."_s,
         u"Atenção..."_s},
        {"picked and rejected", {}, file(u"rej2.xml"_s, authorisedXml(u"77"_s, u"Cancelado"_s)),
         u"A NF-e [ 77 ] não está Autorizada."_s, u"Atenção..."_s},
        {"malformed", file(u"bad.xml"_s, "<nfeProc>"), {}, u"Arquivo XML inválido"_s, {}},
        {"a doctype", file(u"dtd.xml"_s, "<!DOCTYPE a SYSTEM \"http://127.0.0.1:9/x.dtd\"><a/>"), {}, u"O arquivo XML declara"_s, {}},
        {"no key", file(u"nokey.xml"_s, "<a><nNF>1</nNF><xMotivo>Autorizado o uso da NF-e</xMotivo></a>"), {},
         u"O XML autorizado não traz o campo chNFe."_s, {}},
    };
    for (const Case& c : cases) {
        platform::ScriptedDialogs scripted;
        // An answer is queued only where the path is empty and the dialog is expected to open.
        if (c.path.isEmpty())
            scripted.answerFile(c.picked);
        // The empty text is the same for every refusal, so a caller learns the reason only from
        // the message.
        EXPECT_EQ(nfe_text::RETORNA_CHAVE_XML_AUTORIZADO(scripted, c.path), QString()) << c.why;
        ASSERT_EQ(scripted.messages().size(), 1U) << c.why;
        // Compares only the start, because some of the expected texts are just the opening words
        // of the message.
        EXPECT_TRUE(scripted.messages()[0].text.startsWith(c.text)) << c.why << ": " << scripted.messages()[0].text.toStdString();
        EXPECT_EQ(scripted.messages()[0].title, c.title) << c.why;
        if (c.path.isEmpty()) {
            ASSERT_EQ(scripted.openRequests().size(), 1U);
            EXPECT_EQ(scripted.openRequests()[0].title, u"SELECIONE O ARQUIVO XML DA NF-e AUTORIZADO"_s);
            EXPECT_EQ(scripted.openRequests()[0].filter, u"Arquivo XML(*.xml)|*.xml"_s);
            // The expected folder is asked of Qt at run time, as it depends on the user and the
            // platform.
            EXPECT_EQ(scripted.openRequests()[0].folder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                << "the dialog starts in the user's documents";
        }
    }
}

} // namespace
