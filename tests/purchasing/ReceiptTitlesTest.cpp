// The payable titles of a supplier invoice on either engine, written through the finance
// title writer: the splits, the columns taken from the invoice, the refusals that leave the
// old titles and the instalment editor.
#include "FaultInjection.h"
#include "ReceiptFixture.h"

#include "finance/TitleWriter.h"
#include "platform/data/DatabaseError.h"
#include "purchasing/ReceiptTitles.h"

using namespace Qt::StringLiterals;
using namespace receipt_fixture;
using namespace purchasing;
using finance::TitleError;

namespace {

// Every invoice here is issued on 10 January 2024 and the due dates are counted from that day, so
// the dates in the expectations can be worked out by hand.
class ReceiptTitlesTest : public ReceiptTest {
protected:
    // An invoice whose amount to pay is the total: one revenue line of that value.
    qint64 billed(const char* total, const QString& numero = u"512"_s)
    {
        // The invoice is stored first because its line needs the key. With quantity 1 the unit
        // value alone makes the total. The point becomes a comma, as the window's texts are typed:
        // "100.00" goes in as "100,00".
        ReceiptHeaderInput input = headerInput(m_supplier, numero);
        input.texts.modoPagamento = u"15 - Boleto Bancário"_s;
        const qint64 id = SALVAR_RECEBIMENTO_NOTA(db(), author(), input);
        ReceiptLineInput l;
        l.idNotaFiscalEntrada = id;
        l.choice.idCfop = m_cfop;
        l.texts.quantidade = u"1"_s;
        l.texts.valorUnitario = QString::fromLatin1(total).replace(u'.', u',');
        SALVAR_RECEBIMENTO_NOTA_ITEM(db(), author(), l);
        return id;
    }

    // Replaces the titles of the invoice with those of the given terms and returns the new keys in
    // instalment order. The 16 March passed here does not show in the due dates, which follow the
    // invoice's issue date.
    std::vector<qint64> generate(qint64 invoiceId, qint64 terms)
    {
        return GERAR_CONTAS_PAGAR(db(), author(), { invoiceId, m_supplier, terms, QDate(2024, 3, 16) });
    }

    // "Titulo value dd/mm/yyyy" of the invoice's live titles, in key order.
    QStringList titlesOf(qint64 invoiceId)
    {
        // Rows marked EXCLUIDO stay in the table, so the filter is what hides replaced titles.
        // Values are rounded to two decimals before becoming text, so that the strings can be
        // compared as they are.
        QStringList titles;
        platform::Query q = db().select(u"SELECT Titulo, Valor, Data_Vencimento FROM C_PAGAR_RECEBER WHERE ID_NOTA_FISCAL_ENTRADA = ? "
                                        u"AND EXCLUIDO = ? ORDER BY ID_C_PAGAR_RECEBER"_s,
            { invoiceId, false });
        while (q.next())
            titles << u"%1 %2 %3"_s.arg(q.text(u"Titulo"_s), q.decimal(u"Valor"_s).rounded(2).toSql(),
                q.date(u"Data_Vencimento"_s).toString(u"dd/MM/yyyy"_s));
        return titles;
    }

    // Expects a TitleError with this exact message and the same live titles before and after.
    // Another type of exception is not caught and fails the test by itself. ADD_FAILURE does not
    // leave the method, so the titles are compared even when nothing was refused.
    void expectRefused(qint64 invoiceId, qint64 terms, const QString& message)
    {
        const QStringList before = titlesOf(invoiceId);
        try {
            generate(invoiceId, terms);
            ADD_FAILURE() << "not refused";
        } catch (const TitleError& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), message);
        }
        EXPECT_EQ(titlesOf(invoiceId), before);
    }

    // These initialisers run after the ReceiptTest base is constructed but before SetUp, so
    // supplier() and cfop() must already work at that point.
    qint64 m_supplier = supplier();
    // The true marks the CFOP as revenue. Without it the value of the line would not enter the
    // amount to pay and billed() would leave nothing to split.
    qint64 m_cfop = cfop(u"1102"_s, true);
};

TEST_F(ReceiptTitlesTest, TheAmountToPayIsSplitAsTheTermsSay)
{
    struct Case {
        const char* total;
        const char* taxa;
        int parcelas;
        int fator;
        QStringList titles;
    };
    // 100.00 in three gives 33.33 twice, and the last instalment takes the odd cent as 33.34. A
    // rate of 2.5 raises each quarter of 1000.00 from 250.00 to 256.25. The third case needs cents
    // kept beyond a million, and its fator of 0 puts the first due date on the issue date itself.
    const Case cases[] = {
        { "100.00", "0", 3, 30, { u"512-1 33.33 09/02/2024"_s, u"512-2 33.33 10/03/2024"_s, u"512-3 33.34 09/04/2024"_s } },
        { "1000.00", "2.5", 4, 30,
            { u"512-1 256.25 09/02/2024"_s, u"512-2 256.25 10/03/2024"_s, u"512-3 256.25 09/04/2024"_s, u"512-4 256.25 09/05/2024"_s } },
        { "2000000.02", "0", 2, 0, { u"512-1 1000000.01 10/01/2024"_s, u"512-2 1000000.01 09/02/2024"_s } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        const qint64 id = billed(c.total);
        // The fator is the number of days to the first due date and the final 30 the days between
        // instalments: 30 and 30 give 9 February, 10 March and 9 April, as 2024 is a leap year.
        generate(id, paymentTerms(c.parcelas, c.taxa, c.fator, 30));
        EXPECT_EQ(titlesOf(id), c.titles);
    }
}

TEST_F(ReceiptTitlesTest, TitlesCarryTheInvoicesNumberMeansAndTheSuppliersAccounts)
{
    const qint64 credit = db().insert(u"PLANO_DE_CONTAS"_s, u"ID_PLANO_DE_CONTA"_s,
        { { u"ID_EMPRESA"_s, kCompany }, { u"Conta_Contabil"_s, u"2.1"_s }, { u"DESCRICAO"_s, u"Fornecedores"_s }, { u"EXCLUIDO"_s, false } });
    const qint64 debit = db().insert(u"PLANO_DE_CONTAS"_s, u"ID_PLANO_DE_CONTA"_s,
        { { u"ID_EMPRESA"_s, kCompany }, { u"Conta_Contabil"_s, u"3.1"_s }, { u"DESCRICAO"_s, u"Compras"_s }, { u"EXCLUIDO"_s, false } });
    // One mapping row for each account, alike except for the Credito and Debito flags, which are
    // opposites. Both are for the supplier role and for Provisao, not Baixa.
    for (const auto& [account, isCredit] : { std::pair { credit, true }, std::pair { debit, false } })
        db().insert(u"PLANO_DE_CONTAS_MAPA"_s, u"ID_MAPA_CONTAS"_s,
            { { u"ID_EMPRESA"_s, kCompany }, { u"ID_ENTIDADE"_s, m_supplier }, { u"ID_PLANO_DE_CONTA"_s, account },
                { u"Fornecedor"_s, true }, { u"Cliente"_s, false }, { u"Provisao"_s, true }, { u"Baixa"_s, false },
                { u"Desconto"_s, false }, { u"Acrescimento"_s, false }, { u"EXCLUIDO"_s, false }, { u"Credito"_s, isCredit },
                { u"Debito"_s, !isCredit } });
    const qint64 id = billed("100.00");
    const auto keys = generate(id, paymentTerms(3));
    ASSERT_EQ(keys.size(), 3u);
    // The first title stands for the three; the columns checked below do not depend on the
    // instalment.
    const auto row = db().selectOne(u"SELECT * FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, { keys[0] });
    EXPECT_EQ(row->text(u"NotaFiscal"_s), u"512"_s);
    EXPECT_TRUE(row->flag(u"C_PAGAR"_s));
    EXPECT_FALSE(row->flag(u"C_RECEBER"_s));
    EXPECT_EQ(row->int64(u"ID_MOEDA"_s), 1);
    EXPECT_EQ(row->int64(u"ID_ENTIDADE"_s), m_supplier);
    // The account mapped as credit goes to ID_Conta_Contabil and the one mapped as debit to its
    // own column. Swapping them would still store two valid keys, so both are compared.
    EXPECT_EQ(row->int64(u"ID_Conta_Contabil"_s), credit);
    EXPECT_EQ(row->int64(u"ID_Conta_Contabil_Debito"_s), debit);
    EXPECT_EQ(row->text(u"MODO_PAGAMENTO"_s), u"15 - Boleto Bancário"_s);
    EXPECT_EQ(row->date(u"Data_Emissao"_s), QDate(2024, 1, 10));
    EXPECT_EQ(row->int64(u"ID_EMPRESA"_s), kCompany);
    EXPECT_EQ(payableLines(db(), kCompany, id).size(), 3u);
    // The same invoice key under the other company gives no lines, so the company is part of the
    // search.
    EXPECT_TRUE(payableLines(db(), kOtherCompany, id).empty());
}

TEST_F(ReceiptTitlesTest, RefusalsLeaveTheOldTitles)
{
    const qint64 id = billed("300.00");
    generate(id, paymentTerms(3));
    const QString noForm = QString::fromUtf8(kNoPaymentFormMessage);
    // Terms key 0 and stored terms with zero instalments are refused with the same message.
    expectRefused(id, 0, noForm);
    expectRefused(id, paymentTerms(0), noForm);
    // Invoice key 0 finds no invoice, and an author of the other company may not bill this one
    // even though the key exists.
    EXPECT_THROW(GERAR_CONTAS_PAGAR(db(), author(), { 0, m_supplier, paymentTerms(2), {} }), TitleError);
    EXPECT_THROW(GERAR_CONTAS_PAGAR(db(), author(kOtherCompany), { id, m_supplier, paymentTerms(2), {} }), TitleError);

    const auto keys = payableLines(db(), kCompany, id);
    // A part payment of 10.00 on the second title is enough to block the whole set, although the
    // other two are untouched.
    db().update(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, keys[1].id, { { u"Valor_Pago"_s, decValue("10.00") } });
    expectRefused(id, paymentTerms(1), QString::fromUtf8(finance::kTitlesSettledMessage));
    // The count shows that the comparisons above were not made between two empty lists.
    EXPECT_EQ(titlesOf(id).size(), 3);
}

// Generation removes the old titles and writes the new ones as one unit. When the third insert
// fails, two new titles are already written and must vanish together with the removal.
TEST_F(ReceiptTitlesTest, AFailureAtTheThirdInstalmentBringsTheOldTitlesBack)
{
    const qint64 id = billed("300.00");
    // Two instalments only, so that the set being replaced differs from the one that fails.
    generate(id, paymentTerms(2));
    const QStringList before = titlesOf(id);
    // The condition is on the new row's instalment number, so inserts 1 and 2 pass and the failure
    // comes halfway through the set.
    testing_support::failWritesOf(db(), u"C_PAGAR_RECEBER"_s, u"INSERT"_s, u"NEW.Parcela_Atual = 3"_s);
    EXPECT_THROW(generate(id, paymentTerms(3)), platform::DatabaseError);
    testing_support::stopFailingWritesOf(db(), u"C_PAGAR_RECEBER"_s);
    EXPECT_EQ(titlesOf(id), before);
}

TEST_F(ReceiptTitlesTest, NothingToPayRemovesTheEarlierTitles)
{
    const qint64 id = billed("300.00");
    // One cent cannot be shared among three instalments and ends like zero: no keys returned and
    // the earlier titles gone.
    for (const char* amount : { "0.01", "0" }) {
        SCOPED_TRACE(amount);
        // Each round needs live titles to remove, otherwise the empty list below would prove
        // nothing.
        generate(id, paymentTerms(3));
        // The stored total is changed directly, leaving the line at 300, because generation reads
        // the amount from the header.
        db().update(u"NOTA_FISCAL_ENTRADA"_s, u"ID_NOTA_FISCAL_ENTRADA"_s, id, { { u"TT_VALOR_FATURA"_s, decValue(amount) } });
        EXPECT_TRUE(generate(id, paymentTerms(3)).empty());
        EXPECT_TRUE(titlesOf(id).isEmpty());
        // The window says so, with the amount it found.
        EXPECT_TRUE(nothingToBillMessage(db(), kCompany, id)
                        .startsWith(u"Nenhum Título foi gerado: o Total Fatura da Nota Fiscal é %1,"_s.arg(
                            QString::fromLatin1(amount).replace(u'.', u',') + (QByteArray(amount) == "0" ? u",00"_s : QString()))))
            << nothingToBillMessage(db(), kCompany, id).toStdString();
        // Puts the amount back so that the next round can generate its titles again.
        db().update(u"NOTA_FISCAL_ENTRADA"_s, u"ID_NOTA_FISCAL_ENTRADA"_s, id, { { u"TT_VALOR_FATURA"_s, decValue("300") } });
    }
}

TEST_F(ReceiptTitlesTest, TheEditorChangesValueAndDueDateThroughTheWriter)
{
    const qint64 id = billed("100.00");
    const auto keys = generate(id, paymentTerms(3));
    // The boxes typed over the title as the editor loaded it.
    const auto typed = [&](const QString& vencimento, const QString& valor) {
        // The title is loaded anew at each call, so a later save carries the row as the earlier
        // save left it. The company is kCompany even when another author saves, which leaves the
        // author as the only difference in that last case.
        return PayableEditorTexts { vencimento, valor, CARREGA_DADOS_MOVIMENTO(db(), kCompany, keys[0])->loaded };
    };
    EXPECT_EQ(CARREGA_DADOS_MOVIMENTO(db(), kCompany, keys[0]), (PayableEditorTexts { u"09/02/2024"_s, u"33,33"_s }));
    EXPECT_FALSE(CARREGA_DADOS_MOVIMENTO(db(), kOtherCompany, keys[0]));
    // An empty date box keeps the stored date. The new value goes to Valor, Valor_Final and
    // Valor_Saldo, while Valor_Inicial keeps the 33.33 first generated.
    SALVAR_DADOS_MOVIMENTO(db(), author(), keys[0], typed(QString(), u"40,00"_s));
    const auto row = db().selectOne(u"SELECT * FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, { keys[0] });
    EXPECT_EQ(row->decimal(u"Valor"_s), dec("40"));
    EXPECT_EQ(row->decimal(u"Valor_Final"_s), dec("40"));
    EXPECT_EQ(row->decimal(u"Valor_Saldo"_s), dec("40"));
    EXPECT_EQ(row->decimal(u"Valor_Inicial"_s), dec("33.33"));
    EXPECT_EQ(row->date(u"Data_Vencimento"_s), QDate(2024, 2, 9));

    // The reverse case: an empty value box keeps the 40,00 of the save before.
    SALVAR_DADOS_MOVIMENTO(db(), author(), keys[0], typed(u"20/02/2024"_s, QString()));
    EXPECT_EQ(CARREGA_DADOS_MOVIMENTO(db(), kCompany, keys[0]), (PayableEditorTexts { u"20/02/2024"_s, u"40,00"_s }));
    // A date that is not in the calendar and a value that is not a number are refused instead of
    // being taken as empty boxes.
    EXPECT_THROW(SALVAR_DADOS_MOVIMENTO(db(), author(), keys[0], typed(u"31/02/2024"_s, QString())), TitleError);
    EXPECT_THROW(SALVAR_DADOS_MOVIMENTO(db(), author(), keys[0], typed(QString(), u"abc"_s)), TitleError);
    EXPECT_THROW(SALVAR_DADOS_MOVIMENTO(db(), author(kOtherCompany), keys[0], typed(QString(), u"1"_s)), TitleError);
}

} // namespace
