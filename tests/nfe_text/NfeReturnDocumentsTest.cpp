// The records a return, a complement or an adjustment lives or dies by at the file's reader: the
// returned IPI a row stored before the program gave it up still holds. The reference invoice written into the tables of a throwaway database, both engines.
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

class NfeReturnDocuments : public ::testing::Test {
protected:
    void setInvoice(const QString& column, const QVariant& value)
    {
        fixture.set(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, kReturnDocumentInvoice, column, value);
    }

    NfeFixture fixture;
};

class StoredReturnedIpi : public NfeReturnDocuments { };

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
