// The text run while another workstation changes the invoice between the run's first reads
// and its save dialog: the file is written from one state, or the run stops with a message.
#include "NfeFixture.h"

#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/text/Decimal.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>

using namespace Qt::StringLiterals;
using nfe_text::NfeOutcome;
using nfe_text_test::NfeFixture;
using nfe_text_test::RecordingQuestions;
using nfe_text_test::fileLines;
using nfe_text_test::records;

namespace {

// The text must be a number that fromSql can read, with a point as decimal separator, because the
// result is dereferenced without a check.
QVariant decValue(const char* text)
{
    return QVariant::fromValue(*platform::Decimal::fromSql(QString::fromLatin1(text)));
}

// Answers the save dialog after letting the other workstation act.
class ActingQuestions : public RecordingQuestions {
public:
    // Runs inside chooseFile, after the run's first reads and before it gets a path to write to.
    // Left empty, the dialog is answered with no interference.
    std::function<void()> meanwhile;

    QString chooseFile(const QString& title, const QString& filter, const QString& proposedPath) override
    {
        // The other workstation's write has to finish before the path is returned, since the run
        // resumes on that return. Calling an empty std::function would throw, hence the test.
        if (meanwhile)
            meanwhile();
        return RecordingQuestions::chooseFile(title, filter, proposedPath);
    }
};

// The products' total of each item record (I, vProd) summed, and the totals record's (W02).
std::pair<platform::Decimal, platform::Decimal> productTotals(const QStringList& lines)
{
    platform::Decimal items;
    for (const QString& line : records(lines, u"I"_s))
        items = items + *platform::Decimal::fromSql(line.section(u'|', 10, 10));
    const QStringList totals = records(lines, u"W02"_s);
    // A missing W02 gives zero instead of a crash, and the caller's comparison with the items' sum
    // then fails.
    return {items, totals.isEmpty() ? platform::Decimal() : *platform::Decimal::fromSql(totals.first().section(u'|', 9, 9))};
}

// Each case lets a second connection write while the dialog is open, then expects either a stop
// with one exact message or a file whose items and totals come from the same state.
TEST(StaleWindows, TheNfeTextIsWrittenFromOneStateOrStops)
{
    struct Case {
        const char* what;
        // Another workstation's write while the save dialog is open, in its own transaction.
        std::function<void(platform::Database& other, NfeFixture& f)> meanwhile;
        QString stop; // empty: the file is written
        // Read only when stop is empty, so the stopping cases leave it blank.
        const char* productsTotal;
    };
    const std::vector<Case> cases {
        {"nothing", [](platform::Database&, NfeFixture&) {}, {}, "759.70"},
        {"an item added",
            [](platform::Database& other, NfeFixture& f) {
                // The third item serves as a model: its codes are copied so that the new item is
                // complete and the run is not stopped for a missing CFOP or CST.
                const auto like = other.selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s,
                    {f.itemIds[2]});
                platform::ColumnValues values;
                for (const char* column : {"ID_NOTA_FISCAL_SAIDA", "ID_ITEM", "DESCRI_ITEM", "ID_NCM", "ID_CFOP", "ID_Unidade",
                         "ID_ORIGEM", "ID_ESTOQUE_DEPOSITO", "ID_CELI", "ID_CST_ICMS", "ALIQ_ICMS_CRED_SN", "VALOR_CRED_ICMS_SN",
                         "ID_CST_IPI", "ID_CST_PIS", "ID_CST_COFINS", "EXCLUIDO"})
                    values.emplace_back(QString::fromLatin1(column), like->value(QString::fromLatin1(column)));
                // 2 x 19.90 = 39.80, which takes the products from 759.70 to 799.50 and the
                // invoice from 896.85 to 936.65.
                values.emplace_back(u"QUANTIDADE"_s, decValue("2"));
                values.emplace_back(u"VALOR_UNITARIO"_s, decValue("19.90"));
                values.emplace_back(u"VALOR_SUBTOTAL"_s, decValue("39.80"));
                // The item and the invoice's totals together, as an item save stores them.
                platform::Transaction transaction(other);
                other.insert(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, values);
                // TT_VALOR_FATURA stays as it was, so the titles still add up to the bill and this
                // case reaches the file.
                other.update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, NfeFixture::kInvoiceId,
                    {{u"TT_VALOR_PRODUTOS"_s, decValue("799.50")}, {u"TT_VALOR_NOTA"_s, decValue("936.65")}});
                transaction.commit();
            },
            {}, "799.50"},
        {"the number changed",
            [](platform::Database& other, NfeFixture&) {
                other.update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, NfeFixture::kInvoiceId, {{u"NUMERO_NFe"_s, 1240}});
            },
            u"A Nota Fiscal foi alterada em outra estação enquanto o arquivo era escolhido. Gere o TXT novamente."_s, ""},
        {"cancelled",
            [](platform::Database& other, NfeFixture&) {
                // The row is still found, so the message is that of a changed invoice; the deleted
                // case below gets "não encontrada" instead.
                other.update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, NfeFixture::kInvoiceId, {{u"CANCELADA"_s, true}});
            },
            u"A Nota Fiscal foi alterada em outra estação enquanto o arquivo era escolhido. Gere o TXT novamente."_s, ""},
        // The file's reader refuses instalments that do not add up to the bill: a title changed
        // by hand (as the title editor marks it) or the invoice's total changed.
        {"a title changed",
            [](platform::Database& other, NfeFixture& f) {
                // The other instalments hold 448.42, so 500.00 here makes 948.42 against a bill of
                // 896.85.
                other.update(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, f.titleIds[1],
                    {{u"Valor_Final"_s, decValue("500.00")}, {u"Alterado_NFe"_s, true}});
            },
            u"Soma do valor das parcelas (948,42) difere do Valor Líquido da Fatura (896,85). Os Títulos foram alterados "
            u"manualmente. O arquivo TXT não foi gerado: corrija o valor dos Títulos ou recrie os Títulos da Nota Fiscal e gere o "
            u"TXT novamente."_s,
            ""},
        {"the invoice's total changed",
            [](platform::Database& other, NfeFixture&) {
                // The reverse of the previous case: the titles keep their 896.85 and the bill
                // moves to 900.00. No title is marked as altered, and the expected text blames the
                // items or the payment terms.
                other.update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, NfeFixture::kInvoiceId,
                    {{u"TT_VALOR_FATURA"_s, decValue("900.00")}});
            },
            u"Soma do valor das parcelas (896,85) difere do Valor Líquido da Fatura (900,00). Os itens ou a Forma de Pagamento da "
            u"Nota Fiscal foram alterados depois de gerados os Títulos. O arquivo TXT não foi gerado: "
            u"recrie os Títulos da Nota Fiscal e gere o TXT novamente."_s,
            ""},
        {"terms with a surcharge chosen",
            [](platform::Database& other, NfeFixture&) {
                // The stored bill is not touched. The expected 914,79 comes from the 2% of the new
                // terms: 896.85 x 1.02 = 914.787, rounded to cents.
                const qint64 terms = other.insert(u"FORMA_PGTO"_s, u"ID_FORMA_PGTO"_s,
                    {{u"Descricao"_s, u"2X TAXA 2"_s}, {u"Taxa"_s, decValue("2")}, {u"Parcelas"_s, 2}, {u"Fator"_s, 30},
                        {u"Incremental"_s, 30}});
                other.update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, NfeFixture::kInvoiceId, {{u"ID_FORMA_PGTO"_s, terms}});
            },
            u"Soma do valor das parcelas (896,85) difere do Valor Líquido da Fatura (914,79). Os Títulos não levam o % de Juros "
            u"por Parcela da Forma de Pagamento da Nota Fiscal. O arquivo TXT não foi gerado: recrie os Títulos da Nota Fiscal e "
            u"gere o TXT novamente."_s,
            ""},
        {"deleted",
            [](platform::Database& other, NfeFixture&) {
                other.update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, NfeFixture::kInvoiceId, {{u"EXCLUIDO"_s, true}});
            },
            u"Nota Fiscal não encontrada."_s, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case, so that one case's write cannot reach the next.
        NfeFixture f;
        // A second connection with the same settings: what it writes reaches the run through the
        // database alone, as another workstation's work would.
        const auto other = platform::Database::open(f.db().settings());
        ActingQuestions questions;
        questions.meanwhile = [&] { c.meanwhile(*other, f); };
        const QStringList lines = f.generate(f.options(), questions);
        if (!c.stop.isEmpty()) {
            EXPECT_TRUE(lines.isEmpty());
            EXPECT_FALSE(QFile::exists(f.outputPath()));
            ASSERT_FALSE(questions.notices.empty());
            // The last notice is the one that stopped the run; earlier ones may have been recorded
            // before it. The ASSERT above keeps back() off an empty list.
            EXPECT_EQ(questions.notices.back().text, c.stop);
            continue;
        }
        ASSERT_FALSE(lines.isEmpty()) << questions.noticeTexts().join(u'\n').toStdString();
        const auto [items, totals] = productTotals(lines);
        // The expected sum tells which state was written, and the next check that the two were not
        // mixed: old items of 759.70 beside new totals of 799.50 would fail.
        EXPECT_EQ(items, *platform::Decimal::fromSql(QString::fromLatin1(c.productsTotal))) << items.toSql().toStdString();
        EXPECT_EQ(totals, items) << "the totals record equals the sum of its items: " << totals.toSql().toStdString();
    }
}

// The items' codes lean on no row a lock could hold, so the run checks them again in the
// state it writes from: an item saved without them while the save dialog was open stops it.
TEST(StaleWindows, LeanedOnItemCodesAnItemSavedWithoutItsCfopOrCstWhileTheDialogIsOpenStopsTheRun)
{
    const struct {
        const char* what;
        // Index into the fixture's itemIds, from 0, while the message counts from 1: index 1 is
        // "Item 2".
        int item;
        const char* column;
        QString stop;
    } cases[] = {
        {"the second item's CFOP emptied", 1, "ID_CFOP", u"Item 2 sem CFOP."_s},
        {"the third item's CST emptied", 2, "ID_CST_ICMS", u"Item 3 sem CST ICMS."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NfeFixture f;
        const auto other = platform::Database::open(f.db().settings());
        ActingQuestions questions;
        questions.meanwhile = [&] {
            // A QVariant without a value empties the column. The totals and titles are left alone,
            // so only the missing code can stop the run.
            other->update(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, f.itemIds[c.item],
                {{QString::fromLatin1(c.column), QVariant()}});
        };
        const QStringList lines = f.generate(f.options(), questions);
        EXPECT_TRUE(lines.isEmpty());
        EXPECT_FALSE(QFile::exists(f.outputPath()));
        EXPECT_FALSE(questions.noticeTexts().contains(u"TXT GERADO COM EXITO"_s));
        ASSERT_FALSE(questions.notices.empty());
        EXPECT_EQ(questions.notices.back().text, c.stop);
    }
}

} // namespace
