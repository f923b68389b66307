// The receivable titles of an invoice on either engine: the worked splits, the refusals that
// leave the old titles, the list and the title editor.
#include "FaultInjection.h"
#include "InvoiceMoneyFixture.h"

#include "finance/TitleWriter.h"
#include "invoicing/InvoiceTitles.h"
#include "platform/data/DatabaseError.h"

using namespace Qt::StringLiterals;
using namespace invoice_money;
using finance::TitleError;
using invoicing::GERAR_CONTAS_RECEBER;

namespace {

// Each test prepares invoices through billedInvoice, runs the generator through generate and
// compares what the database then holds through titlesOf. The customer and its accounts are made
// before the test body starts, so a test need only vary the invoice, the terms or the company.
class InvoiceTitlesTest : public InvoiceMoneyTest {
protected:
    InvoiceTitlesTest()
    {
        // The customer comes first because the account mapping is made for its key. The pair that
        // comes back is what the titles must later carry: first in ID_Conta_Contabil, second in
        // ID_Conta_Contabil_Debito.
        m_customer = customer();
        m_accounts = mapProvisionAccounts(kCompany, m_customer);
    }

    // Inserts an invoice numbered 1234, which is why the expected titles read 1234-1, 1234-2 and
    // so on. TT_VALOR_FATURA is the amount that gets split. The issue and exit dates differ by a
    // day, so a due date counted from the wrong one shows up.
    qint64 billedInvoice(const char* total, const platform::ColumnValues& more = {}, qint64 company = kCompany)
    {
        platform::ColumnValues values { { u"TT_VALOR_FATURA"_s, QVariant::fromValue(invoice_money::dec(total)) },
            { u"DATA_EMISSAO"_s, QDate(2024, 3, 9) }, { u"DATA_SAIDA"_s, QDate(2024, 3, 10) },
            { u"ID_ENTIDADE_CLIENTE"_s, m_customer } };
        // The extra columns are appended to the defaults, not merged with them, so a column named
        // in both would be in the list twice.
        values.insert(values.end(), more.begin(), more.end());
        return invoice(1234, values, company);
    }

    // The last date is later than both invoice dates, and it is the one expected in
    // Data_Lancamento. Passing 0 as the terms stands for an invoice without payment terms.
    std::vector<qint64> generate(qint64 inv, qint64 terms, qint64 company = kCompany)
    {
        return GERAR_CONTAS_RECEBER(db(), author(company), { inv, m_customer, terms, QDate(2024, 3, 16) });
    }

    // Title, value and due date of the invoice's titles, in key order.
    QStringList titlesOf(qint64 inv)
    {
        // Deleted and cancelled titles are read too and marked by a suffix, so comparing two of
        // these lists also notices a title that was merely flagged. The order by key is the order
        // of insertion, which keeps the instalments in sequence.
        QStringList titles;
        platform::Query q = db().select(u"SELECT Titulo, Valor, Data_Vencimento, EXCLUIDO, CANCELADA FROM C_PAGAR_RECEBER "
                                        u"WHERE ID_NOTA_FISCAL_SAIDA = ? ORDER BY ID_C_PAGAR_RECEBER"_s,
            { inv });
        while (q.next())
            titles << u"%1 %2 %3%4%5"_s.arg(q.text(u"Titulo"_s), q.decimal(u"Valor"_s).rounded(2).toSql(),
                q.date(u"Data_Vencimento"_s).toString(u"dd/MM/yyyy"_s), q.flag(u"EXCLUIDO"_s) ? u" excluido"_s : QString(),
                q.flag(u"CANCELADA"_s) ? u" cancelada"_s : QString());
        return titles;
    }

    // What a refusal must tell, with the old titles left as they were.
    void expectRefused(qint64 inv, qint64 terms, const QString& message)
    {
        // The list is taken before the attempt, so the check is against what this invoice really
        // had, whatever the test did to it earlier.
        const QStringList before = titlesOf(inv);
        try {
            generate(inv, terms);
            ADD_FAILURE() << "not refused";
        } catch (const TitleError& error) {
            // The text is compared as well as the type, so a refusal for the wrong reason fails.
            // Another type of exception is not caught here and fails the test by itself.
            EXPECT_EQ(QString::fromUtf8(error.what()), message);
        }
        // This runs after a missing refusal too, since ADD_FAILURE does not leave the function,
        // and then also reports what the run changed.
        EXPECT_EQ(titlesOf(inv), before);
    }

    qint64 m_customer = 0;
    // Holds the credit-side and debit-side values in the order in which mapProvisionAccounts
    // returns them; swapping the pair would break the account checks on the generated titles.
    std::pair<qint64, qint64> m_accounts;
};

TEST_F(InvoiceTitlesTest, TheBilledTotalIsSplitAsTheTermsSay)
{
    // The expected titles are written as titlesOf prints them, so number, value and due date are
    // checked in one comparison, and an empty list means that no row may be written.
    struct Case {
        const char* name;
        const char* total;
        const char* taxa;
        int parcelas;
        int fator;
        QStringList titles;
    };
    // Shares are cut to the cent and the last instalment takes the rest. With 2.5 % on 500.00 the
    // total is 512.50, a quarter is 128.125, three titles get 128.12 and the last 512.50 - 384.36
    // = 128.14. Two cents in three show that it is a cut and not a rounding: 0.0067 would round to
    // 0.01, but gives 0.00, 0.00 and 0.02.
    const Case cases[] = {
        { "three instalments, the cent on the last", "1000.00", "0", 3, 30,
            { u"1234-1 333.33 09/04/2024"_s, u"1234-2 333.33 09/05/2024"_s, u"1234-3 333.34 08/06/2024"_s } },
        { "surcharge of 2,5 %", "500.00", "2.5", 4, 30,
            { u"1234-1 128.12 09/04/2024"_s, u"1234-2 128.12 09/05/2024"_s, u"1234-3 128.12 08/06/2024"_s,
                u"1234-4 128.14 08/07/2024"_s } },
        { "two cents in three", "0.02", "0", 3, 30,
            { u"1234-1 0.00 09/04/2024"_s, u"1234-2 0.00 09/05/2024"_s, u"1234-3 0.02 08/06/2024"_s } },
        { "one cent in three makes nothing", "0.01", "0", 3, 30, {} },
        { "nothing billed makes nothing", "0", "0", 2, 30, {} },
        { "one instalment keeps every digit", "100000.01", "0", 1, 30, { u"1234-1 100000.01 09/04/2024"_s } },
        { "factor 0 falls on the exit date", "100.00", "0", 2, 0, { u"1234-1 50.00 10/03/2024"_s, u"1234-2 50.00 09/04/2024"_s } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 inv = billedInvoice(c.total);
        // The factor is the number of days from the exit date to the first title, and the 30 after
        // it is the step to the next one. Factor 30 gives 30, 60 and 90 days; factor 0 gives the
        // exit date itself and then 30 days.
        const auto keys = generate(inv, paymentTerms(c.parcelas, c.taxa, c.fator, 30));
        // The returned keys must match the rows in number, so the two cases that make nothing must
        // return an empty list as well.
        EXPECT_EQ(static_cast<int>(keys.size()), c.titles.size());
        EXPECT_EQ(titlesOf(inv), c.titles);
        // The titles go before the invoices they point to, and the next case starts with both
        // tables empty.
        db().execute(u"DELETE FROM C_PAGAR_RECEBER"_s);
        db().execute(u"DELETE FROM NOTA_FISCAL_SAIDA"_s);
    }
}

TEST_F(InvoiceTitlesTest, EveryTitleCarriesTheInvoiceAndItsAccounts)
{
    // The total does not divide evenly by three, so the value checks below also meet a last title
    // that differs from the others.
    const qint64 inv = billedInvoice("1000.00");
    const auto keys = generate(inv, paymentTerms(3));
    ASSERT_EQ(keys.size(), 3u);
    for (const qint64 key : keys) {
        const auto row = db().selectOne(u"SELECT * FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, { key });
        // The row is dereferenced from here on, so a missing one has to end the test instead of
        // being reported and passed over.
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->flag(u"C_RECEBER"_s));
        EXPECT_FALSE(row->flag(u"C_PAGAR"_s));
        EXPECT_FALSE(row->flag(u"EXCLUIDO"_s));
        EXPECT_FALSE(row->flag(u"CANCELADA"_s));
        EXPECT_FALSE(row->flag(u"Alterado_NFe"_s));
        EXPECT_EQ(row->int64(u"ID_EMPRESA"_s), kCompany);
        EXPECT_EQ(row->int64(u"ID_ENTIDADE"_s), m_customer);
        EXPECT_EQ(row->int64(u"ID_MOEDA"_s), 1);
        EXPECT_EQ(row->text(u"NotaFiscal"_s), u"1234"_s);
        EXPECT_EQ(row->int64(u"Parcelas_Totais"_s), 3);
        EXPECT_EQ(row->date(u"Data_Emissao"_s), QDate(2024, 3, 9));
        EXPECT_EQ(row->date(u"Data_Lancamento"_s), QDate(2024, 3, 16));
        EXPECT_EQ(row->int64(u"ID_Conta_Contabil"_s), m_accounts.first);
        EXPECT_EQ(row->int64(u"ID_Conta_Contabil_Debito"_s), m_accounts.second);
        // A new title has its first due date equal to the current one. They part once the editor
        // moves the date, because the editor leaves the initial one alone.
        EXPECT_EQ(row->date(u"Data_Vencimento_Inicial"_s), row->date(u"Data_Vencimento"_s));
        const platform::Decimal value = row->decimal(u"Valor"_s);
        // With nothing paid yet, the initial, final and outstanding values all equal the title's
        // own value. Comparing with the row's value rather than a constant lets the check hold for
        // 333.33 and 333.34 alike.
        for (const char* column : { "Valor_Inicial", "Valor_Final", "Valor_Saldo" })
            EXPECT_EQ(row->decimal(QString::fromLatin1(column)), value) << column;
        EXPECT_EQ(row->decimal(u"Valor_Pago"_s), invoice_money::dec("0"));
    }
}

TEST_F(InvoiceTitlesTest, ARegenerationReplacesEveryTitleOfTheInvoice)
{
    const qint64 inv = billedInvoice("1000.00");
    generate(inv, paymentTerms(3));
    // Cancelling first shows that replacement also covers cancelled titles. If those three rows
    // were kept, titlesOf would list them with their suffix beside the two new ones of 500.00.
    finance::cancelDocumentTitles(db(), author(), { finance::TitleDocumentKind::NotaFiscalSaida, inv });
    generate(inv, paymentTerms(2));
    EXPECT_EQ(titlesOf(inv), (QStringList { u"1234-1 500.00 09/04/2024"_s, u"1234-2 500.00 09/05/2024"_s }));
}

TEST_F(InvoiceTitlesTest, RefusalsComeBeforeAnythingIsDeleted)
{
    // The invoice columns are changes applied after the first generation; an empty list leaves the
    // invoice as it is, so that the terms alone cause the refusal.
    struct Case {
        const char* name;
        platform::ColumnValues invoice;
        int parcelas;
        bool noTerms;
        QString message;
    };
    // The missing exit date is a null that still has the type QDate, which writes an empty date to
    // the column rather than leaving the column out of the update.
    const Case cases[] = {
        { "no payment terms", {}, 3, true, QString::fromUtf8(invoicing::kNoPaymentTermsMessage) },
        { "terms of no instalments", {}, 0, false, QString::fromUtf8(invoicing::kNoInstalmentsMessage) },
        { "no exit date", { { u"DATA_SAIDA"_s, QVariant(QMetaType::fromType<QDate>()) } }, 3, false,
            QString::fromUtf8(invoicing::kNoExitDateMessage) },
        { "cancelled invoice", { { u"CANCELADA"_s, true } }, 3, false, QString::fromUtf8(invoicing::kInvoiceClosedMessage) },
        { "returned invoice", { { u"DEVOLUCAO"_s, true } }, 3, false, QString::fromUtf8(invoicing::kInvoiceClosedMessage) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 inv = billedInvoice("90.00");
        // Two titles are generated while the invoice is still acceptable, so the refused run has
        // something it could wrongly delete. The change that causes the refusal has to come
        // afterwards, or this call would be refused itself.
        generate(inv, paymentTerms(2));
        if (!c.invoice.empty())
            db().update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, inv, c.invoice);
        expectRefused(inv, c.noTerms ? 0 : paymentTerms(c.parcelas), c.message);
        // Comparing before and after would also succeed on two empty lists, so the count proves
        // that the old titles were really there.
        EXPECT_EQ(titlesOf(inv).size(), 2);
        db().execute(u"DELETE FROM C_PAGAR_RECEBER"_s);
        db().execute(u"DELETE FROM NOTA_FISCAL_SAIDA"_s);
    }
}

TEST_F(InvoiceTitlesTest, AnotherCompanysInvoiceIsNotFound)
{
    // The invoice belongs to the other company while the run is made by an author of kCompany. It
    // is reported as not found, the same as a key that does not exist.
    const qint64 inv = billedInvoice("90.00", {}, kOtherCompany);
    expectRefused(inv, paymentTerms(2), QString::fromUtf8(invoicing::kInvoiceNotFoundMessage));
    EXPECT_TRUE(titlesOf(inv).isEmpty());
}

TEST_F(InvoiceTitlesTest, ASettledTitleRefusesTheRunAndNothingIsDeleted)
{
    const qint64 inv = billedInvoice("300.00");
    const auto keys = generate(inv, paymentTerms(3));
    // A settlement of 10.00 on the second of three titles of 100.00 is enough. The first and third
    // are unpaid, yet they must stay as well, because the run is refused as a whole.
    db().insert(u"C_PAGAR_RECEBER_MOV"_s, u"ID_C_PAGAR_RECEBER_MOV"_s,
        { { u"ID_C_PAGAR_RECEBER"_s, keys[1] }, { u"Data_Baixa"_s, QDate(2024, 4, 1) },
            { u"Valor_Baixa"_s, QVariant::fromValue(invoice_money::dec("10.00")) } });
    expectRefused(inv, paymentTerms(1), QString::fromUtf8(finance::kTitlesSettledMessage));
    EXPECT_EQ(titlesOf(inv).size(), 3);
}

TEST_F(InvoiceTitlesTest, AFailureAtTheSecondInsertLeavesTheOldTitles)
{
    const qint64 inv = billedInvoice("300.00");
    generate(inv, paymentTerms(3));
    const QStringList before = titlesOf(inv);
    // The condition lets the insert of the first new title through and fails the second. By then
    // the old titles have been deleted, so they can only come back if the deletion and the inserts
    // share one transaction.
    testing_support::failWritesOf(db(), u"C_PAGAR_RECEBER"_s, u"INSERT"_s, u"NEW.Parcela_Atual = 2"_s);
    EXPECT_THROW(generate(inv, paymentTerms(2)), platform::DatabaseError);
    // The fault is lifted before the final comparison, so the database is back to normal whether
    // or not that comparison succeeds.
    testing_support::stopFailingWritesOf(db(), u"C_PAGAR_RECEBER"_s);
    EXPECT_EQ(titlesOf(inv), before);
}

TEST_F(InvoiceTitlesTest, TheQuestionsDependOnTheLiveTitles)
{
    const qint64 inv = billedInvoice("300.00");
    // Before the first run there is nothing to replace. The state tells a caller whether there are
    // live titles and whether one of them was edited by hand, and the checks below move it through
    // each combination that the test needs.
    auto state = invoicing::invoiceTitlesState(db(), kCompany, inv);
    EXPECT_FALSE(state.liveTitles);
    const auto keys = generate(inv, paymentTerms(3));
    state = invoicing::invoiceTitlesState(db(), kCompany, inv);
    EXPECT_TRUE(state.liveTitles);
    EXPECT_FALSE(state.handEdited);
    // A mark on any live title counts, not only on the first one read.
    invoicing::SALVAR_MOVIMENTO_CRECEBER(db(), author(), keys[2], typedOverTitle(db(), kCompany, keys[2], { u"1234-3"_s, u"08/06/2024"_s, u"100,00"_s }));
    EXPECT_TRUE(invoicing::invoiceTitlesState(db(), kCompany, inv).handEdited);
    // The other company gets the answer of an invoice without titles, although live ones exist
    // under the same invoice key.
    EXPECT_FALSE(invoicing::invoiceTitlesState(db(), kOtherCompany, inv).liveTitles);
    // Cancelled titles still have their rows but no longer count as live, so the state returns to
    // what it was before the first generation.
    finance::cancelDocumentTitles(db(), author(), { finance::TitleDocumentKind::NotaFiscalSaida, inv });
    EXPECT_FALSE(invoicing::invoiceTitlesState(db(), kCompany, inv).liveTitles);
}

TEST_F(InvoiceTitlesTest, TheListShowsTheInvoicesReceivablesByDueDate)
{
    const qint64 inv = billedInvoice("300.00");
    const auto keys = generate(inv, paymentTerms(3));
    // The first title moved after the others; the second cancelled (still listed); the third deleted.
    invoicing::SALVAR_MOVIMENTO_CRECEBER(db(), author(), keys[0], typedOverTitle(db(), kCompany, keys[0], { u"1234-1"_s, u"01/12/2024"_s, u"100,00"_s }));
    db().update(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, keys[1], { { u"CANCELADA"_s, true } });
    db().update(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, keys[2], { { u"EXCLUIDO"_s, true } });
    // The first title now falls due last, so the order by date differs from the order by key: the
    // cancelled second title leads and the moved first one follows. The deleted third leaves two
    // lines.
    const auto lines = invoicing::invoiceTitleLines(db(), kCompany, inv);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].id, keys[1]);
    EXPECT_EQ(lines[1].id, keys[0]);
    EXPECT_EQ(lines[1].vencimento, QDate(2024, 12, 1));
    EXPECT_TRUE(invoicing::invoiceTitleLines(db(), kOtherCompany, inv).empty());
}

TEST_F(InvoiceTitlesTest, TheEditorLoadsAndStoresOneTitle)
{
    const qint64 inv = billedInvoice("3000.00");
    const auto keys = generate(inv, paymentTerms(1));
    // The editor works on texts in the Brazilian form, day first and with a decimal comma, so
    // 3000.00 has to load as 3.000,00. A title of another company loads as nothing instead of
    // raising an error.
    const auto texts = invoicing::CARREGA_MOVIEMNTO_CRECEBER_EDITANDO(db(), kCompany, keys[0]);
    ASSERT_TRUE(texts);
    EXPECT_EQ(*texts, (invoicing::TitleEditorTexts { u"1234-1"_s, u"09/04/2024"_s, u"3.000,00"_s }));
    EXPECT_FALSE(invoicing::CARREGA_MOVIEMNTO_CRECEBER_EDITANDO(db(), kOtherCompany, keys[0]));

    // The paid amount is set directly on the title so that the new balance has something to
    // subtract; without it, balance and value would be equal and the calculation would go
    // unnoticed.
    db().update(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, keys[0], { { u"Valor_Pago"_s, QVariant::fromValue(invoice_money::dec("100.00")) } });
    invoicing::SALVAR_MOVIMENTO_CRECEBER(db(), author(), keys[0], typedOverTitle(db(), kCompany, keys[0], { u"A-1"_s, u"15/05/2024"_s, u"300,00"_s }));
    const auto row = db().selectOne(u"SELECT * FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, { keys[0] });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(u"Titulo"_s), u"A-1"_s);
    EXPECT_EQ(row->date(u"Data_Vencimento"_s), QDate(2024, 5, 15));
    EXPECT_EQ(row->date(u"Data_Vencimento_Inicial"_s), QDate(2024, 4, 9));
    EXPECT_EQ(row->decimal(u"Valor"_s), invoice_money::dec("300"));
    EXPECT_EQ(row->decimal(u"Valor_Final"_s), invoice_money::dec("300"));
    // The balance is the new value less what was paid: 300 - 100 = 200. The initial value stays at
    // 3000 and the initial due date stays put, so the title still tells how it was generated.
    EXPECT_EQ(row->decimal(u"Valor_Saldo"_s), invoice_money::dec("200"));
    EXPECT_EQ(row->decimal(u"Valor_Inicial"_s), invoice_money::dec("3000"));
    EXPECT_TRUE(row->flag(u"Alterado_NFe"_s));
}

TEST_F(InvoiceTitlesTest, TheEditorRefusesWhatItCannotStore)
{
    const qint64 inv = billedInvoice("300.00");
    const auto keys = generate(inv, paymentTerms(1));
    // One hundred already paid gives the last case its limit: a value of 50,00 would leave a
    // balance of -50.
    db().update(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, keys[0], { { u"Valor_Pago"_s, QVariant::fromValue(invoice_money::dec("100.00")) } });
    const QStringList before = titlesOf(inv);
    struct Case {
        const char* name;
        invoicing::TitleEditorTexts texts;
    };
    // The title text is X in each case and differs from the stored one, so a save that wrote the
    // title before rejecting the date or the value would show in the comparison.
    const Case cases[] = {
        { "a day the calendar has not", { u"X"_s, u"31/02/2024"_s, u"300,00"_s } },
        { "a value that is no number", { u"X"_s, u"01/05/2024"_s, u"trezentos"_s } },
        { "an empty value", { u"X"_s, u"01/05/2024"_s, u""_s } },
        { "a value below what was paid", { u"X"_s, u"01/05/2024"_s, u"50,00"_s } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(invoicing::SALVAR_MOVIMENTO_CRECEBER(db(), author(), keys[0], typedOverTitle(db(), kCompany, keys[0], c.texts)), TitleError);
        EXPECT_EQ(titlesOf(inv), before);
    }
    // Another company's clerk, even handed what this company's editor loaded, stores nothing.
    EXPECT_THROW(invoicing::SALVAR_MOVIMENTO_CRECEBER(db(), author(kOtherCompany), keys[0],
                     typedOverTitle(db(), kCompany, keys[0], { u"X"_s, u"01/05/2024"_s, u"300,00"_s })),
        TitleError);
    // The texts of that last attempt are valid, so the author's company is what gets it refused,
    // and the title must again be unchanged.
    EXPECT_EQ(titlesOf(inv), before);
}

} // namespace
