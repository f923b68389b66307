// Storing and exporting the authorised XML of an invoice, on both engines.
#include "FullSchema.h"
#include "TestDatabase.h"

#include "invoicing/AuthorisedXml.h"
#include "platform/data/DatabaseError.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using invoicing::XmlStoreResult;

namespace {

// Tests the storing and exporting functions directly against a database, with no window or
// dialogs. storeAuthorisedXml gets the company, invoice id, number, key, bytes and stamp, and
// answers with an outcome and a message; authorisedXmlExport gives back the bytes to write and a
// proposed name, or nothing. Each test inserts its own invoice, stores through the helper and
// reads the row again to see what changed. Export depends on an earlier successful store.
const QString kKey = u"35240311222333000181550010000001231000001234"_s;
// The user ana differs from the bia that the inserted rows carry, so a row that was stamped can be
// told from one left alone.
const common::AuditStamp kStamp{QDate(2024, 3, 15), QTime(10, 30), u"ana"_s};

class AuthorisedXmlTest : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }

    // Seeds the user and OBS with known values, so tests can show that a refused store leaves the
    // stamp alone and a successful one leaves OBS alone.
    qint64 invoice(qint64 company, const QVariant& number, qint64 customer = 0)
    {
        return db().insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
                           {{u"ID_EMPRESA"_s, company}, {u"NUMERO_NFe"_s, number}, {u"ID_ENTIDADE_CLIENTE"_s, customer},
                            {u"EXCLUIDO"_s, false}, {u"USUARIO_ULT_ALT"_s, u"bia"_s}, {u"OBS"_s, u"intacta"_s}});
    }
    // The company comes last here, unlike in the function called, so that most calls can leave it
    // at 1.
    XmlStoreResult store(qint64 id, const QString& number, const QByteArray& bytes, const QString& key = kKey, qint64 company = 1)
    {
        return invoicing::storeAuthorisedXml(db(), company, id, number, key, bytes, kStamp);
    }
    std::optional<platform::Row> stored(qint64 id)
    {
        return db().selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, {id});
    }
    // A big authorised document with Windows line ends and accents, as the emitter writes it.
    static QByteArray bigDocument()
    {
        QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<nfeProc>\r\n";
        const QByteArray line = QStringLiteral("  <obsCont>Razão Social: Indústria D'Ávila & Cia — São Paulo</obsCont>\r\n").toUtf8();
        // Adds whole lines until the size reaches 5 MiB, that is 5,242,880 bytes, so the result
        // ends slightly above that.
        while (bytes.size() < 5 * 1024 * 1024)
            bytes += line;
        // No line end follows the closing tag, so one added while storing would break the byte
        // comparison.
        return bytes + "</nfeProc>";
    }

    testing_support::TestDatabase m_database{testing_support::fullSchemaTemplate()};
};

TEST_F(AuthorisedXmlTest, ANumberThatDiffersStoresNothing)
{
    const qint64 id = invoice(1, 123);
    struct Case {
        const char* number;
        XmlStoreResult::Outcome outcome;
    };
    // A blank inside, letters, an empty text and a minus sign all count as a different number:
    // none is stripped down to 123.
    for (const Case c : {Case{"124", XmlStoreResult::Outcome::NumberMismatch}, Case{"12 3", XmlStoreResult::Outcome::NumberMismatch},
                         Case{"abc", XmlStoreResult::Outcome::NumberMismatch}, Case{"", XmlStoreResult::Outcome::NumberMismatch},
                         Case{"-123", XmlStoreResult::Outcome::NumberMismatch}}) {
        const XmlStoreResult result = store(id, QString::fromLatin1(c.number), "<a/>");
        EXPECT_EQ(result.outcome, c.outcome) << c.number;
    }
    EXPECT_EQ(store(id, u"124"_s, "<a/>").message, u"O Numero da Nota no XML :124 difere do Numero da Nota Fiscal : 123"_s);
    // The number is right here and only the company is wrong, so the answer is InvoiceNotFound and
    // not a mismatch.
    EXPECT_EQ(store(id, u"123"_s, "<a/>", kKey, 2).outcome, XmlStoreResult::Outcome::InvoiceNotFound) << "another company's invoice";
    const auto row = stored(id);
    EXPECT_TRUE(row->isNull(u"ChaveXML"_s));
    EXPECT_TRUE(row->blob(u"Doc_XML"_s).isEmpty());
    // Still bia: a refused store does not even touch the stamp.
    EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), u"bia"_s);
}

TEST_F(AuthorisedXmlTest, TheDocumentIsStoredByteForByteWithItsKeyAndStamp)
{
    const qint64 id = invoice(1, 123);
    const QByteArray document = bigDocument();
    // 000123 is accepted for invoice 123, as the leading zeros do not count in the comparison.
    ASSERT_EQ(store(id, u"000123"_s, document).outcome, XmlStoreResult::Outcome::Stored);

    const auto row = stored(id);
    EXPECT_EQ(row->text(u"ChaveXML"_s), kKey);
    const QByteArray back = row->blob(u"Doc_XML"_s);
    EXPECT_EQ(back.size(), document.size());
    // Compared inside EXPECT_TRUE so that a failure does not print two documents of five
    // megabytes.
    EXPECT_TRUE(back == document);
    EXPECT_EQ(row->date(u"DATA_ULT_ALT"_s), QDate(2024, 3, 15));
    EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), u"ana"_s);
    EXPECT_EQ(row->text(u"OBS"_s), u"intacta"_s) << "no other column changes";

    // A second import replaces both.
    const QString otherKey = u"35240311222333000181550010000001231999999999"_s;
    // The new document is much shorter than the first, so any remainder of the old one would show
    // in the comparison below.
    ASSERT_EQ(store(id, u"123"_s, "<segundo/>", otherKey).outcome, XmlStoreResult::Outcome::Stored);
    EXPECT_EQ(stored(id)->text(u"ChaveXML"_s), otherKey);
    EXPECT_EQ(stored(id)->blob(u"Doc_XML"_s), QByteArray("<segundo/>"));
}

TEST_F(AuthorisedXmlTest, AKeyTheColumnCannotHoldIsRefusedAndNothingChanges)
{
    const qint64 id = invoice(1, 123);
    ASSERT_EQ(store(id, u"123"_s, "<primeiro/>").outcome, XmlStoreResult::Outcome::Stored);
    // The key has 44 characters and the added 9 makes 45. This failure arrives as a DatabaseError
    // rather than an outcome, and neither the key nor the document may be changed by it.
    EXPECT_THROW(static_cast<void>(store(id, u"123"_s, "<segundo/>", kKey + u"9"_s)), platform::DatabaseError);
    EXPECT_EQ(stored(id)->text(u"ChaveXML"_s), kKey);
    EXPECT_EQ(stored(id)->blob(u"Doc_XML"_s), QByteArray("<primeiro/>"));
}

TEST_F(AuthorisedXmlTest, TheExportEndsTheDocumentWithALineEndAndProposesASafeName)
{
    // The name holds a slash, a colon and an asterisk. Each becomes a hyphen in the proposed name
    // while blanks stay: ALFA/BETA: C*A LTDA turns into ALFA-BETA- C-A LTDA.
    const qint64 cliente = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, u"ALFA/BETA: C*A LTDA"_s}, {u"EXCLUIDO"_s, false}});
    const qint64 id = invoice(1, 123, cliente);
    EXPECT_FALSE(invoicing::authorisedXmlExport(db(), 1, id)) << "nothing stored, nothing to export";

    struct Case {
        QByteArray stored;
        QByteArray exported;
    };
    // CR LF is added only when the document does not already end a line. A lone LF at the end
    // counts as a line end and is not converted, and line ends inside the document stay as they
    // are.
    const Case cases[] = {
        {"<nfeProc>um</nfeProc>", "<nfeProc>um</nfeProc>\r\n"},
        {"<a>\r\n</a>\r\n", "<a>\r\n</a>\r\n"},
        {"<a>\n</a>\n", "<a>\n</a>\n"},
        {"<a>\r\n  <b/>\r\n</a>", "<a>\r\n  <b/>\r\n</a>\r\n"},
    };
    for (const Case& c : cases) {
        // Every case stores over the previous one in the same invoice, so the export must reflect
        // the latest document.
        ASSERT_EQ(store(id, u"123"_s, c.stored).outcome, XmlStoreResult::Outcome::Stored);
        const auto file = invoicing::authorisedXmlExport(db(), 1, id);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->bytes, c.exported) << c.stored.toStdString();
        EXPECT_EQ(file->proposedName, u"NFe 123 - ALFA-BETA- C-A LTDA"_s);
    }
    // A document is stored by now, so the company is the only reason left for getting nothing.
    EXPECT_FALSE(invoicing::authorisedXmlExport(db(), 2, id)) << "another company's invoice";
}

} // namespace
