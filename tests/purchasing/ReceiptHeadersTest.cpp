// The supplier-invoice header on either engine: its checks, the duplicate question, the
// number boxes, hostile text, and the deletion with everything that hangs on it.
#include "ReceiptFixture.h"

#include "purchasing/ReceiptHeaders.h"
#include "purchasing/ReceiptOrderImport.h"
#include "purchasing/ReceiptRefusal.h"
#include "purchasing/ReceiptTitles.h"

#include "finance/Settlements.h"
#include "finance/TitleRoutines.h"
#include "platform/data/Transaction.h"

#include <functional>
#include <thread>

using namespace Qt::StringLiterals;
using namespace receipt_fixture;
using namespace purchasing;

namespace {

// Shared base for the header tests. Each test gets a new fixture object, so m_supplier is created
// anew before the body runs, and refusalOf turns the exception thrown by a refused save into a
// pair of strings that can be compared.
class ReceiptHeadersTest : public ReceiptTest {
protected:
    // The refusal's message and box; nothing written.
    std::pair<QString, QString> refusalOf(const ReceiptHeaderInput& input)
    {
        // The count covers the whole table, so a row left behind by a refused insert shows up as a
        // difference. A refused edit never changes the number of rows, so a test that edits must
        // also read the stored value back.
        const qint64 before = count(u"NOTA_FISCAL_ENTRADA"_s);
        try {
            SALVAR_RECEBIMENTO_NOTA(db(), author(), input);
        } catch (const ReceiptRefusal& refusal) {
            EXPECT_EQ(count(u"NOTA_FISCAL_ENTRADA"_s), before);
            return { refusal.message(), refusal.field() };
        }
        // Reached only when the save went through. The two empty strings match no expected
        // refusal, so a case that should have been refused fails on the comparison. An exception
        // of another type is not caught here and fails the test by itself.
        return {};
    }

    // This initialiser runs after the ReceiptTest base has been constructed. The derived
    // ReceiptDeleteTest can therefore use the supplier already in its own constructor.
    qint64 m_supplier = supplier(u"COMERCIAL SILVA"_s);
};

TEST_F(ReceiptHeadersTest, TheChecksRefuseInTheirOrderAndNameTheirBox)
{
    struct Case {
        const char* name;
        qint64 supplier;
        QString numero;
        QString emissao;
        QString message;
        QString field;
    };
    // Each row but the last spoils one box and keeps the others valid, so the message can come
    // only from that box. The last row has no supplier, no number and an impossible day all at
    // once, and expects only the supplier's message. 10/01/0024 is a real day in the year 24, so
    // it gets the message about 1900 and not the one for an invalid date. 1234567890 is a proper
    // number but lies above the limit of 999999999.
    const Case cases[] = {
        { "no supplier", 0, u"512"_s, u"10/01/2024"_s, QString::fromUtf8(kReceiptNoSupplierMessage), u"cbo_fornecedor"_s },
        { "no such day", m_supplier, u"512"_s, u"31/02/2024"_s, QString::fromUtf8(kInvalidIssueDateMessage), u"txt_DataEmissao"_s },
        { "no date", m_supplier, u"512"_s, QString(), QString::fromUtf8(kInvalidIssueDateMessage), u"txt_DataEmissao"_s },
        { "no number", m_supplier, QString(), u"10/01/2024"_s, QString::fromUtf8(kInvalidNumberMessage), u"txt_NNF"_s },
        { "before 1900", m_supplier, u"512"_s, u"10/01/0024"_s, u"A data informada em Dt. Emissão é anterior a 01/01/1900."_s,
            u"txt_DataEmissao"_s },
        { "letters", m_supplier, u"51a"_s, u"10/01/2024"_s,
            u"O valor informado em Nº NF-e não é um número (use só algarismos, com vírgula antes dos decimais)."_s, u"txt_NNF"_s },
        { "ten digits", m_supplier, u"1234567890"_s, u"10/01/2024"_s, u"Nº NF-e: o valor deve estar entre 1 e 999999999."_s, u"txt_NNF"_s },
        { "supplier first", 0, QString(), u"31/02/2024"_s, QString::fromUtf8(kReceiptNoSupplierMessage), u"cbo_fornecedor"_s },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The refusal is compared as message and box together, since the box name is what ties the
        // message to one input.
        const auto [message, field] = refusalOf(headerInput(c.supplier, c.numero, c.emissao));
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(field, c.field);
    }
}

TEST_F(ReceiptHeadersTest, ALeapDayAndANineDigitNumberAreStoredExactly)
{
    // 2024 is a leap year, so 29/02 exists, unlike the 31/02 refused above. The nine digits would
    // not survive a detour through a single-precision float, which would turn 987654321 into
    // 987654336.
    const qint64 id = invoice(m_supplier, u"987654321"_s, kCompany, u"29/02/2024"_s);
    const auto record = loadReceiptHeader(db(), kCompany, id);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->texts.dataEmissao, u"29/02/2024"_s);
    EXPECT_EQ(record->texts.numero, u"987654321"_s);
    EXPECT_EQ(record->fornecedor, u"COMERCIAL SILVA"_s);
    // The stamp is made from the fixture's author, user name, day and time, and not from the
    // machine's clock, so the whole text can be compared exactly.
    EXPECT_EQ(record->alteracao, u"recebedor No dia : 15/03/2024 as 10:00:00"_s);
}

TEST_F(ReceiptHeadersTest, TheAccessKeyIsAskedUnlessItHas44AndRefusedAbove)
{
    // The cases sit on both sides of the limit: an empty key and one of 43 characters lead to the
    // question, 44 passes without it, and 45 is over.
    EXPECT_EQ(checkAccessKey(QString()), AccessKeyCheck::Ask);
    EXPECT_EQ(checkAccessKey(QString(43, u'1')), AccessKeyCheck::Ask);
    EXPECT_EQ(checkAccessKey(QString(44, u'1')), AccessKeyCheck::Complete);
    EXPECT_EQ(checkAccessKey(QString(45, u'1')), AccessKeyCheck::TooLong);
    // checkAccessKey only classifies a key. This part shows that the save itself also refuses 45
    // characters, whether or not a caller classified the key first.
    ReceiptHeaderInput input = headerInput(m_supplier, u"512"_s);
    input.texts.chave = QString(45, u'1');
    EXPECT_EQ(refusalOf(input).first, QString::fromUtf8(kKeyTooLongMessage));
}

TEST_F(ReceiptHeadersTest, EmptyAmountsAreZeroAndANonNumberIsRefusedKeepingTheStoredValue)
{
    ReceiptHeaderInput input = headerInput(m_supplier, u"512"_s);
    input.texts.valorFrete = u"7,00"_s;
    // Keeping the returned id in the input turns the later attempts with copies of it into edits
    // of this invoice. That is why the value stored here, 7,00, can be checked at the end.
    input.id = SALVAR_RECEBIMENTO_NOTA(db(), author(), input);
    auto record = loadReceiptHeader(db(), kCompany, input.id);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->texts.valorSeguro, u"0,00"_s);
    EXPECT_EQ(record->texts.iss, u"0,00"_s);
    EXPECT_EQ(record->texts.valorFrete, u"7,00"_s);
    // The series is text and not an amount, so an empty box stays empty where the amounts come
    // back as 0,00.
    EXPECT_TRUE(record->texts.serie.isEmpty());

    const std::pair<QString, QString> boxes[] = { { u"valorFrete"_s, u"txt_ValorFrete"_s }, { u"pesoBruto"_s, u"txt_PesoBruto"_s },
        { u"quantVolume"_s, u"txt_QuantidadeVolume"_s }, { u"ir"_s, u"txt_IR"_s } };
    for (const auto& [box, field] : boxes) {
        SCOPED_TRACE(box.toStdString());
        // A new copy for each box keeps the previous bad text out of the next case. Otherwise the
        // first bad box could go on being the one that is refused.
        ReceiptHeaderInput bad = input;
        QString& text = box == u"valorFrete"_s ? bad.texts.valorFrete
            : box == u"pesoBruto"_s           ? bad.texts.pesoBruto
            : box == u"quantVolume"_s         ? bad.texts.quantVolume
                                              : bad.texts.ir;
        // The text begins like a valid number. A reader that stopped at the first strange
        // character would accept it as 12,5, so the refusal shows that the whole text is judged.
        text = u"12,5a"_s;
        EXPECT_EQ(refusalOf(bad).second, field);
    }
    // After four refused edits the freight is still the 7 from the first save. The row count in
    // refusalOf could not show this, because an edit adds no row.
    EXPECT_EQ(header(input.id)->decimal(u"TT_VALOR_FRETE"_s), dec("7"));
}

TEST_F(ReceiptHeadersTest, TheDuplicateQuestionLooksAtLiveInvoicesOfTheCompanyOnly)
{
    // This invoice is the one the questions below are measured against. The three negative cases
    // each change one thing only: the number, the supplier or the company.
    const qint64 first = invoice(m_supplier, u"512"_s);
    EXPECT_TRUE(duplicateQuestionDue(db(), kCompany, headerInput(m_supplier, u"512"_s)));
    EXPECT_FALSE(duplicateQuestionDue(db(), kCompany, headerInput(m_supplier, u"513"_s)));
    EXPECT_FALSE(duplicateQuestionDue(db(), kCompany, headerInput(supplier(u"OUTRO"_s), u"512"_s)));
    EXPECT_FALSE(duplicateQuestionDue(db(), kOtherCompany, headerInput(m_supplier, u"512"_s)));

    // An edit asks only when it turns another invoice into the same number and supplier.
    ReceiptHeaderInput other = headerInput(m_supplier, u"600"_s);
    // The invoice is stored as 600, and only the input in memory is then changed to 512.
    // duplicateQuestionDue compares that input with the stored rows before anything is saved.
    other.id = SALVAR_RECEBIMENTO_NOTA(db(), author(), other);
    other.texts.numero = u"512"_s;
    EXPECT_TRUE(duplicateQuestionDue(db(), kCompany, other));
    // The input carries the id of the stored invoice together with its own number and supplier.
    // Without leaving out the invoice being edited, every plain re-save would find itself and ask.
    ReceiptHeaderInput same = headerInput(m_supplier, u"512"_s);
    same.id = first;
    EXPECT_FALSE(duplicateQuestionDue(db(), kCompany, same));

    ASSERT_TRUE(EXCLUIR_NOTA_FISCAL_ENTRADA(db(), author(), first));
    // With the first invoice deleted, no live one holds 512 any more. The other invoice does not
    // count, because its change to 512 was never saved and its row still says 600.
    EXPECT_FALSE(duplicateQuestionDue(db(), kCompany, headerInput(m_supplier, u"512"_s)));
    EXPECT_EQ(duplicateQuestion(u"512"_s),
        u"A nota fiscal de número: 512 já está cadastrado para esse fornecedor.\r\n\r\n"
        u"Deseja realmente continuar com o mesmo número de Nota Fiscal?"_s);
}

TEST_F(ReceiptHeadersTest, HostileAndLongTextIsStoredUnchangedOrRefusedNamingItsBox)
{
    // The quote would end a string literal if the text were pasted into an SQL statement, and the
    // rest would then be read as commands. Getting the same text back shows that it was handled as
    // a value.
    const QString hostile = u"D'Ávila'; DROP TABLE NOTA_FISCAL_ENTRADA; --"_s;
    ReceiptHeaderInput input = headerInput(m_supplier, u"512"_s);
    input.texts.especieVolume = hostile;
    input.texts.marcaVolume = hostile;
    const qint64 id = SALVAR_RECEBIMENTO_NOTA(db(), author(), input);
    EXPECT_EQ(loadReceiptHeader(db(), kCompany, id)->texts.especieVolume, hostile);
    EXPECT_EQ(loadReceiptHeader(db(), kCompany, id)->texts.marcaVolume, hostile);

    // The brand has no length limit; the access key holds 44 and the box is refused beyond.
    input.texts.marcaVolume = QString(10000, u'x');
    // This saves a second invoice with number 512 for the same supplier, and the save accepts it.
    // The duplicate question is therefore up to the caller and is not a rule that the save
    // enforces.
    EXPECT_EQ(loadReceiptHeader(db(), kCompany, SALVAR_RECEBIMENTO_NOTA(db(), author(), input))->texts.marcaVolume, input.texts.marcaVolume);
    input.texts.modalidadeFrete = QString(10000, u'x');
    const auto [message, field] = refusalOf(input);
    // Both outcomes are accepted here. An empty message means that the text was stored, and then
    // there is no box to compare. On a refusal refusalOf has already checked that no row was
    // added, and the box must be the freight one.
    if (!message.isEmpty()) {
        EXPECT_EQ(field, u"cbo_FreteporConta"_s);
    }
}

// The series as the NF-e's key carries it and the entries file writes it: one to three digits,
// stored as typed; anything else refused naming "Série", nothing written.
TEST_F(ReceiptHeadersTest, TheSeriesTakesOneToThreeDigits)
{
    // The text has the same wording as the refusal of letters in the invoice number, with only the
    // label of the box changed.
    const QString notDigits = u"O valor informado em Série não é um número (use só algarismos, com vírgula antes dos decimais)."_s;
    const struct {
        QString typed;
        QString refusal; // empty: stored as typed
    } cases[] = {
        { QString(), QString() },
        { u"0"_s, QString() },
        { u"1"_s, QString() },
        { u"001"_s, QString() },
        { u"999"_s, QString() },
        { u"1000"_s, u"O texto de Série tem 4 caracteres; o campo aceita no máximo 3."_s },
        { u"0001"_s, u"O texto de Série tem 4 caracteres; o campo aceita no máximo 3."_s },
        { u"1A"_s, notDigits },
        { u"-1"_s, notDigits },
        { u"1,5"_s, notDigits },
    };
    // Length and content are separate checks. 0001 has the value 1 but is refused for its four
    // characters, while 1,5 fits into three characters and is refused for its comma. An empty
    // series is allowed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ReceiptHeaderInput input = headerInput(m_supplier, u"512"_s);
        input.texts.serie = c.typed;
        if (!c.refusal.isEmpty()) {
            // Comparing the pair checks message and box in one go, and refusalOf adds the check
            // that no row was written.
            EXPECT_EQ(refusalOf(input), std::make_pair(c.refusal, u"txt_Serie"_s));
            continue;
        }
        const qint64 id = SALVAR_RECEBIMENTO_NOTA(db(), author(), input);
        // The series is compared as text, so 001 must come back with its zeros. Storing it as a
        // number would give 1 and fail here.
        EXPECT_EQ(loadReceiptHeader(db(), kCompany, id)->texts.serie, c.typed);
    }
}

TEST_F(ReceiptHeadersTest, AnotherCompanysInvoiceIsNeitherLoadedNorChangedNorDeleted)
{
    // The number 512 set here and the 999 tried below differ on purpose of the last check: if the
    // edit had gone through, the header would read 999.
    const qint64 theirs = invoice(m_supplier, u"512"_s, kOtherCompany);
    EXPECT_FALSE(loadReceiptHeader(db(), kCompany, theirs));
    ReceiptHeaderInput input = headerInput(m_supplier, u"999"_s);
    input.id = theirs;
    // The two writes answer differently for an invoice of another company. The save throws a
    // refusal, while the delete returns false, the same answer it gives for an invoice that is
    // already deleted.
    EXPECT_THROW(SALVAR_RECEBIMENTO_NOTA(db(), author(), input), ReceiptRefusal);
    EXPECT_FALSE(EXCLUIR_NOTA_FISCAL_ENTRADA(db(), author(), theirs));
    EXPECT_EQ(header(theirs)->int64(u"NUMERO_NFe"_s), 512);
    EXPECT_FALSE(header(theirs)->flag(u"EXCLUIDO"_s));
}

// Adds to the header fixture an invoice with everything a deletion has to undo: stock in two
// warehouses, an order line marked as received, and two titles. Each test starts from its own copy
// of this state.
class ReceiptDeleteTest : public ReceiptHeadersTest {
protected:
    // The order of the steps matters. The invoice and the warehouses must exist before the lines
    // that refer to them, and the order line before its import. The two typed lines post 5 to A
    // and 3 to B.
    ReceiptDeleteTest()
    {
        m_invoice = invoice(m_supplier);
        m_a = warehouse(u"A"_s);
        m_b = warehouse(u"B"_s);
        const qint64 revenue = cfop(u"1102"_s, true);
        line(m_invoice, m_product, u"5"_s, m_a, 0, u"10"_s, revenue);
        line(m_invoice, m_product, u"3"_s, m_b, 0, u"10"_s, revenue);
        const qint64 ord = order();
        m_orderLine = orderLine(ord, 1, m_product, "2", "20");
        // The imported line has no warehouse, so it moves no stock and the balances stay at 5 and
        // 3. What it adds is the received mark on the order line, which a deletion must take back.
        IMPORTAR_ITENS_DO_PEDIDO_DE_COMPRA(db(), author(), m_invoice, 0, asListed({ m_orderLine }));
        m_titles = GERAR_CONTAS_PAGAR(db(), author(), { m_invoice, m_supplier, paymentTerms(2), QDate(2024, 1, 10) });
        // Googletest does not allow its ASSERT macros in a constructor, because they return from
        // the function. A failed EXPECT does not stop the test, so a body that uses m_titles[0]
        // can still run with an empty list.
        EXPECT_EQ(m_titles.size(), 2u);
    }

    // Initialised before the constructor body runs, which already needs the product for its lines.
    // The ids below start at 0 and are filled in by that body.
    qint64 m_product = product();
    qint64 m_invoice = 0;
    qint64 m_a = 0;
    qint64 m_b = 0;
    qint64 m_orderLine = 0;
    std::vector<qint64> m_titles;
};

// The ledger's title window, opened on one of the invoice's titles before another workstation
// deleted the invoice: the change and the delete are refused with the message naming the
// invoice's deletion, and the title stays as the deletion left it.
TEST_F(ReceiptDeleteTest, ATitleOfAnInvoiceDeletedElsewhereTakesNoChange)
{
    {
        // A second connection plays the other workstation. The braces close it again before the
        // ledger writes start, and the deletion is finished by then.
        auto other = database().openAnother();
        ASSERT_TRUE(EXCLUIR_NOTA_FISCAL_ENTRADA(*other, author(), m_invoice));
    }
    const QString columns = u"SELECT Valor, Titulo, EXCLUIDO, USUARIO_ULT_ALT, HORA_ULT_ALT FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s;
    // Read after the deletion, so the comparison is with the title as the deletion left it,
    // including its deleted flag and its stamp, and not with the title as it was generated.
    const auto before = db().selectOne(columns, { m_titles[0] });
    finance::TitleRow row;
    row.pagar = true;
    row.idEntidade = m_supplier;
    row.titulo = u"Wq-7"_s;
    row.dataVencimento = QDate(2024, 2, 20);
    row.valor = dec("3.33");
    // The title text, the amount and this stamp are set just for the attempted writes. If one of
    // them got through, even only in part, the columns selected above would show it.
    const finance::TitleAuthor mine { kCompany, { QDate(2024, 2, 1), QTime(17, 42), u"zKqv"_s } };
    struct Write {
        const char* name;
        std::function<void()> write;
    };
    // The calls are wrapped in functions so that both go through the same checks. They capture by
    // reference, which is sound because they run inside this test body.
    const Write writes[] = {
        { "title editor save", [&] { (void)finance::SALVAR_FINANCEIRO(db(), mine, m_titles[0], row, 1, false); } },
        { "title editor delete", [&] { (void)finance::EXCLUIR_TITULOS_MANUALMENTE(db(), mine, m_titles[0]); } },
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.name);
        try {
            w.write();
            ADD_FAILURE() << "not refused";
        } catch (const finance::TitleError& refused) {
            // These are finance routines and they refuse with TitleError, not with the
            // ReceiptRefusal of the purchasing calls. The text still speaks of the invoice,
            // because its deletion is the reason.
            EXPECT_EQ(QString::fromUtf8(refused.what()), u"A Nota Fiscal de Entrada foi excluída em outra estação."_s);
        }
        // Read again after each write and not once at the end, so that a change is reported under
        // the name of the write that made it.
        const auto after = db().selectOne(columns, { m_titles[0] });
        for (const QString& column : { u"Valor"_s, u"Titulo"_s, u"EXCLUIDO"_s, u"USUARIO_ULT_ALT"_s, u"HORA_ULT_ALT"_s })
            EXPECT_EQ(after->text(column), before->text(column)) << column.toStdString();
    }
}

TEST_F(ReceiptDeleteTest, StockLeavesOrderLinesAreFreedAndLinesAndTitlesAreDeleted)
{
    ASSERT_TRUE(EXCLUIR_NOTA_FISCAL_ENTRADA(db(), author(), m_invoice));
    EXPECT_EQ(stock(m_a, m_product), dec("0"));
    EXPECT_EQ(stock(m_b, m_product), dec("0"));
    // A movement reads as balance before, balance after, invoice id and invoice number. The
    // reversal is a second movement, 5->0, and the first one, 0->5, stays in the history.
    EXPECT_EQ(movements(m_a, m_product), (QStringList { u"0->5 #%1/512"_s.arg(m_invoice), u"5->0 #%1/512"_s.arg(m_invoice) }));
    EXPECT_FALSE(received(m_orderLine));
    // The test has a single order line. Exactly one row in this list therefore means that this
    // line can be received again.
    EXPECT_EQ(count(u"CON_COMPRAS_PEDIDO_ITENS_RECEBIDOS"_s, u"ID_EMPRESA = ?"_s, { kCompany }), 1); // offered again
    // Only rows not marked as deleted are counted here and for the titles below. The deletion has
    // to reach the imported line as well as the two typed ones.
    EXPECT_EQ(count(u"NOTA_FISCAL_ENTRADA_ITENS"_s, u"ID_NOTA_FISCAL_ENTRADA = ? AND EXCLUIDO = ?"_s, { m_invoice, false }), 0);
    EXPECT_EQ(count(u"C_PAGAR_RECEBER"_s, u"ID_NOTA_FISCAL_ENTRADA = ? AND EXCLUIDO = ?"_s, { m_invoice, false }), 0);
    EXPECT_TRUE(header(m_invoice)->flag(u"EXCLUIDO"_s));
    // A second delete finds nothing live and changes nothing.
    EXPECT_FALSE(EXCLUIR_NOTA_FISCAL_ENTRADA(db(), author(), m_invoice));
    // Still two movements: a repeated delete must not take the 5 out again, which would drive the
    // balance to -5.
    EXPECT_EQ(movements(m_a, m_product).size(), 2);
}

TEST_F(ReceiptDeleteTest, ASettledTitleRefusesTheDeleteAndNothingChanges)
{
    ASSERT_FALSE(m_titles.empty());
    // The paid amount is written straight into the title, without the settlement routine. This one
    // value is all that differs from the test above, so it alone is enough to block the deletion.
    db().update(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, m_titles[0], { { u"Valor_Pago"_s, decValue("1.00") } });
    try {
        (void)EXCLUIR_NOTA_FISCAL_ENTRADA(db(), author(), m_invoice);
        ADD_FAILURE() << "not refused";
    } catch (const ReceiptRefusal& refusal) {
        EXPECT_EQ(refusal.message(), QString::fromUtf8(kInvoiceSettledMessage));
    }
    EXPECT_EQ(stock(m_a, m_product), dec("5"));
    EXPECT_TRUE(received(m_orderLine));
    // All three lines are still live, two typed and one imported, and so are both titles. One
    // settled title out of two holds back the deletion of the whole invoice, with no part of it
    // done.
    EXPECT_EQ(count(u"NOTA_FISCAL_ENTRADA_ITENS"_s, u"ID_NOTA_FISCAL_ENTRADA = ? AND EXCLUIDO = ?"_s, { m_invoice, false }), 3);
    EXPECT_EQ(count(u"C_PAGAR_RECEBER"_s, u"ID_NOTA_FISCAL_ENTRADA = ? AND EXCLUIDO = ?"_s, { m_invoice, false }), 2);
    EXPECT_FALSE(header(m_invoice)->flag(u"EXCLUIDO"_s));
}

// The delete runs while another workstation is settling one of the invoice's titles: it waits
// for the settlement, then refuses, and the settled title stays live.
TEST_F(ReceiptDeleteTest, ADeleteDuringASettlementIsRefusedOnceTheSettlementCommits)
{
    ASSERT_FALSE(m_titles.empty());
    auto settling = database().openAnother();
    QString refusal;
    bool deleted = true;
    {
        // The transaction stays open until the commit below. The settlement is thus written but
        // not committed when the delete starts, and the delete has to wait for it.
        platform::Transaction settlement(*settling);
        finance::SettlementEntry entry;
        entry.Data_Baixa = QDate(2024, 1, 12);
        entry.Valor_Baixa = dec("1.00");
        ASSERT_TRUE(finance::LANCAR_BAIXA(*settling, author().stamp, kCompany, m_titles[0], entry).written());
        std::thread deleting([&] {
            // The deleting thread needs its own connection. On the settling one it would be inside
            // the same transaction and would not have to wait for a lock held there.
            auto own = database().openAnother();
            try {
                deleted = EXCLUIR_NOTA_FISCAL_ENTRADA(*own, author(), m_invoice);
            } catch (const ReceiptRefusal& refused) {
                refusal = refused.message();
            }
        });
        // Committing only once a waiter has been seen makes sure that the two really overlap;
        // otherwise the delete might start after the commit and never wait. This has to be EXPECT:
        // an ASSERT would leave the block while the thread is still joinable, and destroying such
        // a thread ends the program.
        EXPECT_TRUE(database().waitForLockWaiter());
        // The commit must come before the join. The other way round, this thread would wait for
        // the delete while the delete waits for the lock held here.
        settlement.commit();
        deleting.join();
    }
    // Read only after the join, because the thread writes this string. The message shows that the
    // delete judged the title by its state after the wait: at the start the payment of 1.00 was
    // not yet committed.
    EXPECT_EQ(refusal, QString::fromUtf8(kInvoiceSettledMessage));
    EXPECT_FALSE(header(m_invoice)->flag(u"EXCLUIDO"_s));
    EXPECT_EQ(count(u"C_PAGAR_RECEBER"_s, u"ID_NOTA_FISCAL_ENTRADA = ? AND EXCLUIDO = ?"_s, { m_invoice, false }), 2);
    EXPECT_EQ(stock(m_a, m_product), dec("5"));
    EXPECT_TRUE(received(m_orderLine));
}

} // namespace
