// The title writer on a throwaway database: generated titles, their regeneration all or
// nothing, refusals, company isolation and the one-title change.
#include "FullSchema.h"
#include "TestDatabase.h"
#include "FaultInjection.h"

#include "finance/TitleWriter.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using finance::TitleDocument;
using finance::TitleDocumentKind;
using finance::TitleError;
using platform::Decimal;

namespace {

// Writes an expected amount as whole cents, so 33334 stands for 333.34 and no rounding can enter
// the comparison.
Decimal cents(qint64 value)
{
    return Decimal::fromCents(value);
}

class TitleWriterTest : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }

    finance::TitleAuthor author(qint64 company = 1) const
    {
        return { company, common::AuditStamp { QDate(2024, 3, 15), QTime(10, 0), u"demo"_s } };
    }

    // Holds what the titles of one document share. Number, due date and amount are left out
    // because they differ by instalment; a test that inserts a single row sets them itself.
    static finance::TitleRow base()
    {
        finance::TitleRow row;
        row.receber = true;
        row.idEntidade = 7;
        row.notaFiscal = u"123"_s;
        row.dataLancamento = QDate(2024, 3, 15);
        row.dataEmissao = QDate(2024, 3, 14);
        row.idMoeda = 1;
        return row;
    }

    // Counts due dates from 10 March 2024 in steps of 30 days: 9 April, 9 May, 8 June. The total
    // must be a number written with a decimal point, since the parsed result is used without a
    // check.
    std::vector<finance::Instalment> split(const char* total, int n)
    {
        return finance::CALCULA_PARCELAS(*Decimal::fromSql(QString::fromLatin1(total)), { n, {}, 30, 30 }, QDate(2024, 3, 10));
    }

    // Replaces the document's titles for the given company and returns the new keys in instalment
    // order, so keys[2] belongs to the third instalment.
    std::vector<qint64> generate(const TitleDocument& doc, const char* total, int n, qint64 company = 1)
    {
        return finance::regenerateDocumentTitles(db(), author(company), doc, base(), u"123"_s, split(total, n));
    }

    // Key, number and value of the document's titles, in key order.
    QStringList titlesOf(const TitleDocument& doc)
    {
        QStringList titles;
        // The query does not filter by company, so the isolation test can see the titles of both
        // companies under one document. Comparing two of these lists also compares keys, which
        // exposes rows that were deleted and inserted again with the same values.
        platform::Query q = db().select(u"SELECT ID_C_PAGAR_RECEBER, ID_EMPRESA, Titulo, Valor FROM C_PAGAR_RECEBER WHERE ID_NOTA_FISCAL_SAIDA = ? "
                                        u"ORDER BY ID_C_PAGAR_RECEBER"_s,
            { doc.id });
        while (q.next())
            titles << u"%1/%2/%3/%4"_s.arg(q.int64(u"ID_C_PAGAR_RECEBER"_s)).arg(q.int64(u"ID_EMPRESA"_s)).arg(q.text(u"Titulo"_s), q.decimal(u"Valor"_s).rounded(2).toSql());
        return titles;
    }

    // The title's change as its editor makes it: over what the editor loaded of the title.
    finance::TitleChange edited(qint64 title, finance::TitleChange change)
    {
        // Looks the title up by key alone. For another company's title the helper still succeeds,
        // so the refusal comes from changeTitle. The title must exist, because the row is used
        // without a check.
        const auto row = db().selectOne(u"SELECT Titulo, Data_Vencimento, Valor FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, { title });
        change.loaded = common::LoadedRecord::of(*row, { u"Titulo"_s, u"Data_Vencimento"_s, u"Valor"_s });
        return change;
    }

    // Adds only the settlement row and leaves Valor_Pago on the title untouched. The two signs of
    // a settled title can then be tested apart.
    void settle(qint64 title)
    {
        db().insert(u"C_PAGAR_RECEBER_MOV"_s, u"ID_C_PAGAR_RECEBER_MOV"_s,
            { { u"ID_C_PAGAR_RECEBER"_s, title }, { u"Data_Baixa"_s, QDate(2024, 3, 20) }, { u"Valor_Baixa"_s, QVariant::fromValue(cents(100)) } });
    }

    testing_support::TestDatabase m_database { testing_support::fullSchemaTemplate() };
    const TitleDocument m_invoice { TitleDocumentKind::NotaFiscalSaida, 57 };
};

TEST_F(TitleWriterTest, GeneratedTitlesCarryTheInstalmentsAndEqualAmounts)
{
    const auto keys = generate(m_invoice, "1000.00", 3);
    ASSERT_EQ(keys.size(), 3u);
    const auto last = db().selectOne(u"SELECT * FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, { keys[2] });
    ASSERT_TRUE(last);
    EXPECT_EQ(last->text(u"Titulo"_s), u"123-3"_s);
    EXPECT_EQ(last->int64(u"Parcela_Atual"_s), 3);
    EXPECT_EQ(last->int64(u"Parcelas_Totais"_s), 3);
    EXPECT_EQ(last->int64(u"ID_EMPRESA"_s), 1);
    EXPECT_EQ(last->int64(u"ID_NOTA_FISCAL_SAIDA"_s), 57);
    EXPECT_TRUE(last->flag(u"C_RECEBER"_s));
    // The third instalment falls 90 days after 10 March. The initial due date starts out equal to
    // it.
    EXPECT_EQ(last->date(u"Data_Vencimento"_s), QDate(2024, 6, 8));
    EXPECT_EQ(last->date(u"Data_Vencimento_Inicial"_s), QDate(2024, 6, 8));
    // A third of 1000.00 is 333.33 and a fraction, and the third title stores 333.34. With nothing
    // paid, discounted or added, the four value columns must agree.
    for (const char* column : { "Valor_Inicial", "Valor", "Valor_Final", "Valor_Saldo" })
        EXPECT_EQ(last->decimal(QString::fromLatin1(column)), cents(33334)) << column;
    for (const char* column : { "Valor_Pago", "Valor_Desconto", "Valor_Acrescimo" })
        EXPECT_EQ(last->decimal(QString::fromLatin1(column)), Decimal()) << column;
}

TEST_F(TitleWriterTest, RegenerationReplacesTheDocumentsTitles)
{
    generate(m_invoice, "1000.00", 3);
    generate(m_invoice, "50.00", 2);
    QStringList titles = titlesOf(m_invoice);
    ASSERT_EQ(titles.size(), 2);
    // Drops the key and the company, as regeneration gives the titles new keys. An entry such as
    // 4/1/123-1/25.00 becomes 123-1/25.00.
    for (QString& title : titles)
        title = title.section(u'/', 2);
    EXPECT_EQ(titles, (QStringList { u"123-1/25.00"_s, u"123-2/25.00"_s }));
}

TEST_F(TitleWriterTest, ASettledDocumentIsRefusedAndKeepsItsTitles)
{
    struct Case {
        const char* name;
        bool settlementRow;
    };
    // Each case uses its own document, 60 or 61, so the settlement made in the first cannot cause
    // the refusal in the second. Only the middle of three titles is marked, which shows that one
    // settled title blocks the whole document.
    for (const Case& c : { Case { "settlement row", true }, Case { "amount paid", false } }) {
        SCOPED_TRACE(c.name);
        const TitleDocument doc { TitleDocumentKind::NotaFiscalSaida, c.settlementRow ? 60 : 61 };
        const auto keys = generate(doc, "300.00", 3);
        if (c.settlementRow)
            settle(keys[1]);
        else
            db().execute(u"UPDATE C_PAGAR_RECEBER SET Valor_Pago = 1 WHERE ID_C_PAGAR_RECEBER = ?"_s, { keys[1] });
        // Taken after the title is marked and before the refused attempt, so the final comparison
        // covers that attempt alone.
        const QStringList before = titlesOf(doc);
        EXPECT_TRUE(finance::documentHasSettledTitles(db(), 1, doc));
        try {
            generate(doc, "900.00", 2);
            // Reached only if no exception was thrown. Without it, a regeneration that went
            // through would pass unnoticed at this point.
            ADD_FAILURE() << "regenerated a settled document";
        } catch (const TitleError& error) {
            EXPECT_STREQ(error.what(), finance::kTitlesSettledMessage);
        }
        EXPECT_EQ(titlesOf(doc), before);
    }
}

TEST_F(TitleWriterTest, AFailureAtTheThirdInsertBringsTheOldTitlesBack)
{
    generate(m_invoice, "1000.00", 4);
    const QStringList before = titlesOf(m_invoice);
    // NEW is the row being inserted, so the condition counts the titles already stored for its
    // document. The four old titles must be gone by then, or the very first insert would fail.
    // Getting the same keys back shows that their removal was undone too.
    testing_support::failWritesOf(db(), u"C_PAGAR_RECEBER"_s, u"INSERT"_s,
        u"(SELECT COUNT(*) FROM C_PAGAR_RECEBER WHERE ID_NOTA_FISCAL_SAIDA = NEW.ID_NOTA_FISCAL_SAIDA) >= 2"_s);
    EXPECT_THROW(generate(m_invoice, "600.00", 3), platform::DatabaseError);
    EXPECT_EQ(titlesOf(m_invoice), before);
}

TEST_F(TitleWriterTest, RegenerationJoinsTheCallersTransaction)
{
    generate(m_invoice, "1000.00", 2);
    const QStringList before = titlesOf(m_invoice);
    {
        // Leaving this block without a commit rolls back the outer transaction. Had the
        // regeneration committed on its own, the single 10.00 title would remain in place of the
        // two old ones.
        platform::Transaction callers(db());
        generate(m_invoice, "10.00", 1);
        // the caller fails later on and never commits
    }
    EXPECT_EQ(titlesOf(m_invoice), before);
}

TEST_F(TitleWriterTest, AnotherCompanysDocumentIsNeverTouched)
{
    // Company 2 gets titles for the same document number that company 1 uses below, so only the
    // company tells the two sets apart.
    generate(m_invoice, "200.00", 2, 2);
    const QStringList ofCompany2 = titlesOf(m_invoice);
    // Only company 2 has titles at this point, so the lowest key is its first one. This settlement
    // must not stop company 1 from generating.
    settle(db().scalar(u"SELECT MIN(ID_C_PAGAR_RECEBER) FROM C_PAGAR_RECEBER"_s).toLongLong());

    EXPECT_FALSE(finance::documentHasSettledTitles(db(), 1, m_invoice));
    const auto mine = generate(m_invoice, "90.00", 3, 1);
    EXPECT_EQ(mine.size(), 3u);
    QStringList titles = titlesOf(m_invoice);
    // Company 2's titles were inserted first and so lead the list in key order: two of them plus
    // three of company 1 make five.
    EXPECT_EQ(titles.mid(0, 2), ofCompany2);
    EXPECT_EQ(titles.size(), 5);
    generate(m_invoice, "30.00", 1, 1);
    EXPECT_EQ(titlesOf(m_invoice).mid(0, 2), ofCompany2);
    // Relies on consecutive keys: company 2 holds the two just before mine[0], so subtracting 2
    // gives its first title.
    EXPECT_THROW(finance::changeTitle(db(), author(1), mine[0] - 2, edited(mine[0] - 2, { {}, cents(1), {}, false })), TitleError);
}

TEST_F(TitleWriterTest, ChangingATitleRecomputesItsFinalValueAndBalanceAndKeepsItsOrigin)
{
    const qint64 key = generate(m_invoice, "100.00", 1)[0];
    // Gives the title an addition, a discount and a payment, so the change has to work with more
    // than the new value.
    db().execute(u"UPDATE C_PAGAR_RECEBER SET Valor_Acrescimo = 10, Valor_Desconto = 5, Valor_Pago = 30 WHERE ID_C_PAGAR_RECEBER = ?"_s, { key });
    finance::changeTitle(db(), author(), key, edited(key, { QDate(2024, 5, 2), cents(12000), u"X-1"_s, true }));
    const auto row = db().selectOne(u"SELECT * FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, { key });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->decimal(u"Valor"_s), cents(12000));
    // 120.00 + 10.00 - 5.00 = 125.00 as the final value, and less the 30.00 paid the balance is
    // 95.00. The initial value and initial due date below keep what generation stored, 100.00 and
    // 9 April.
    EXPECT_EQ(row->decimal(u"Valor_Final"_s), cents(12500));
    EXPECT_EQ(row->decimal(u"Valor_Saldo"_s), cents(9500));
    EXPECT_EQ(row->decimal(u"Valor_Inicial"_s), cents(10000));
    EXPECT_EQ(row->date(u"Data_Vencimento"_s), QDate(2024, 5, 2));
    EXPECT_EQ(row->date(u"Data_Vencimento_Inicial"_s), QDate(2024, 4, 9));
    EXPECT_EQ(row->text(u"Titulo"_s), u"X-1"_s);
    EXPECT_TRUE(row->flag(u"Alterado_NFe"_s));

    try {
        // One cent too low: 24.99 + 10.00 - 5.00 - 30.00 = -0.01. The read at the end confirms
        // that the refused value was not stored.
        finance::changeTitle(db(), author(), key, edited(key, { {}, cents(2499), {}, false }));
        ADD_FAILURE() << "stored a negative balance";
    } catch (const TitleError& error) {
        EXPECT_STREQ(error.what(), finance::kNegativeBalanceMessage);
    }
    EXPECT_EQ(db().selectOne(u"SELECT Valor FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, { key })->decimal(u"Valor"_s), cents(12000));
}

TEST_F(TitleWriterTest, AnUpdateTakesTheAmountPaidFromTheStoredTitle)
{
    finance::TitleRow row = base();
    row.titulo = u"M-1"_s;
    row.dataVencimento = QDate(2024, 4, 1);
    row.valor = cents(50000);
    const qint64 key = finance::insertTitleRow(db(), author(), row);
    // The payment is written only to the table, so the row in memory still holds none. A balance
    // worked out from that row would be 510.00.
    db().execute(u"UPDATE C_PAGAR_RECEBER SET Valor_Pago = 200 WHERE ID_C_PAGAR_RECEBER = ?"_s, { key });
    row.valorAcrescimo = cents(1000);
    row.idEntidade = 0; // the window holds no partner: the stored one stays
    const auto shown = db().selectOne(u"SELECT * FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, { key });
    const common::LoadedRecord loaded = finance::loadedTitle(*shown);
    finance::updateTitleRow(db(), author(), key, row, loaded);
    const auto stored = db().selectOne(u"SELECT * FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, { key });
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->decimal(u"Valor_Final"_s), cents(51000));
    // 500.00 + 10.00 gives a final value of 510.00, and less the stored 200.00 the balance is
    // 310.00.
    EXPECT_EQ(stored->decimal(u"Valor_Saldo"_s), cents(31000));
    EXPECT_EQ(stored->int64(u"ID_ENTIDADE"_s), 7);
    // One cent more than the balance: 510.00 - 310.01 - 200.00 = -0.01.
    row.valorDesconto = cents(31001);
    // Loaded again from the row as the first update left it, since the earlier record holds the
    // values from before that update.
    const common::LoadedRecord again = finance::loadedTitle(*stored);
    EXPECT_THROW(finance::updateTitleRow(db(), author(), key, row, again), TitleError);
    EXPECT_THROW(finance::updateTitleRow(db(), author(2), key, row, again), TitleError);
}

} // namespace
