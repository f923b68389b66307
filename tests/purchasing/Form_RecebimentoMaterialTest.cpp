// The goods-in window driven as a user would, on a throwaway session of either engine: the
// header with its checks and questions, lines with their stock, the order import, the titles,
// the list and the searches' call-backs.
#include "ReceiptFixture.h"
#include "ScreenCheck.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "common/SearchCallbackProtocol.h"
#include "common/Session.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "purchasing/ReceiptHeaders.h"
#include "purchasing/ReceiptTitles.h"
#include "purchasing/ui/Form_RecebimentoMaterial.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace receipt_fixture;
using namespace testing_support;
using platform::DialogAnswer;

namespace {

// Each test gets its own session, data helper, scripted dialogs and window. The tests store rows
// through m_data, drive the window through the helpers below with clicks and keys, and then
// compare what the window shows with what the database holds. Answers for dialogs are queued in
// m_dialogs before the click that raises the question, because the question is put and answered
// inside that click.
class Form_RecebimentoMaterialTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the supplier is stored by then, but
    // the window is not. The fixed server date makes dates predictable: the entry date comes out
    // as 15/03/2024 and the list's period as 01/02/2024 to 15/03/2024. The logged company decides
    // which invoices the list shows.
    Form_RecebimentoMaterialTest()
    {
        common::Session& session = m_session.session();
        session.DATA_SERVIDOR = QDate(2024, 3, 15);
        session.login.USUARIO_LOGADO = u"recebedor"_s;
        session.login.ID_EMPRESA_LOGADA = ReceiptData::kCompany;
    }

    platform::Database& db() { return m_session.db(); }

    // Built on the first call and reused afterwards, so rows a test stores before touching the
    // window are already there when it loads. A test that needs a row in the first load must store
    // it before any helper that goes through window().
    purchasing::Form_RecebimentoMaterial& window()
    {
        if (!m_window) {
            m_window = std::make_unique<purchasing::Form_RecebimentoMaterial>();
            // The smallest screen the program supports.
            m_window->setGeometry(0, 0, kScreenWidth, kScreenHeight);
            m_window->show();
            // Lets the events of the first show run, so that focus and visibility are settled
            // before the first key or click.
            QApplication::processEvents();
        }
        return *m_window;
    }

    // Replaces the field's content with key events, as a user would, instead of setting the text.
    // An empty text only clears the field. A failed ASSERT leaves this helper, not the test that
    // called it.
    void type(const QString& name, const QString& text)
    {
        auto* edit = find<QLineEdit>(window(), name);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeKeys(edit, text);
    }
    void typeCombo(const QString& name, const QString& text)
    {
        auto* box = find<platform::ComboBox>(window(), name);
        box->setFocus();
        box->setEditText(QString());
        typeKeys(box, text);
    }
    QString text(const QString& name) { return find<QLineEdit>(window(), name)->text(); }
    platform::ListView* list(const QString& name) { return find<platform::ListView>(window(), name); }
    // The texts of the messages so far, oldest first. Tests read last(), or remember the size
    // before a click and look at mid(size) to see only what that click caused.
    QStringList messages() { return messageTexts(m_dialogs); }
    // Plays the search window's part: the button asks for a search, and the chosen id is then
    // delivered through the partner protocol. The tag must name this window, since a delivery
    // reaches only the window that opened the search.
    void pickSupplier(qint64 id)
    {
        click(&window(), u"cmd_Busca_entidade"_s);
        common::searchProtocol(common::SearchKind::Partner).setOpenerTag(u"Form_RecebimentoMaterial"_s);
        ASSERT_EQ(common::searchProtocol(common::SearchKind::Partner).deliver(id), common::SearchCallbackProtocol::Delivery::Delivered);
    }
    // A new invoice typed and saved: supplier, number, date, a full key.
    void newInvoice(qint64 supplierId, const QString& numero)
    {
        click(&window(), u"cmd_NovoRegistro"_s);
        pickSupplier(supplierId);
        type(u"txt_NNF"_s, numero);
        // This date lies before the list's default period, which starts on 01/02/2024, so an
        // invoice made here does not show in the list. A test that reopens its invoice from the
        // list has to type a later date.
        type(u"txt_DataEmissao"_s, u"10/01/2024"_s);
        // With all 44 digits the save does not put the key question, so callers need not queue an
        // answer for it; a key of 43 digits would raise it.
        type(u"txt_Chave_NFe"_s, QString(44, u'3'));
        click(&window(), u"cmd_SalvarNFRecebimento"_s);
    }
    // A line entered by hand on the open invoice, not saved yet: product P-1, 10 × 10,00, into the
    // warehouse W (both stored beforehand).
    void enterLine()
    {
        click(&window(), u"cmd_AdicionarItemManual"_s);
        QEvent activate(QEvent::WindowActivate); // the product lists are filled on activation
        // sendEvent handles the event before it returns, so the lists are filled by the time the
        // product is picked in the next step.
        QApplication::sendEvent(&window(), &activate);
        pick(find<platform::ComboBox>(window(), u"cbo_Produtos"_s), u"Produto P-1"_s);
        type(u"txt_Quantidade"_s, u"10"_s);
        type(u"txt_ValorUnitario"_s, u"10"_s);
        pick(find<platform::ComboBox>(window(), u"cbo_deposito_prod"_s), u"W"_s);
    }
    // By default counts every row, deleted invoices included, because a delete only sets EXCLUIDO
    // and leaves the row in the table.
    qint64 invoices(const QString& where = u"1 = 1"_s, const QVariantList& params = {})
    {
        return m_data.count(u"NOTA_FISCAL_ENTRADA"_s, where, params);
    }

    // The declaration order matters. m_data is built from the session's database and m_supplier
    // from m_data; on the way out the window goes before the dialogs, the data helper and the
    // session it works with.
    TestSession m_session;
    ReceiptData m_data { m_session.db() };
    platform::ScopedDialogs m_dialogs;
    std::unique_ptr<purchasing::Form_RecebimentoMaterial> m_window;
    qint64 m_supplier = m_data.supplier(u"COMERCIAL SILVA"_s, u"11223344000155"_s);
};

// One header is saved again and again with one fault corrected each time, which pins down the
// order of the checks: the key question, the supplier, the issue date, the length of the series,
// the numbers. The key stays incomplete throughout, so each of the five saves needs its own Yes.
TEST_F(Form_RecebimentoMaterialTest, TheHeaderChecksThenSavesAndShowsTheStoredValues)
{
    click(&window(), u"cmd_NovoRegistro"_s);
    // The entry date is proposed from the session's server date, not from the machine's clock.
    EXPECT_EQ(text(u"txt_DataEntrada"_s), u"15/03/2024"_s);
    type(u"txt_NNF"_s, u"512"_s);
    // February has no 31st, yet the first save complains about the supplier. The date is reported
    // only once a supplier is chosen.
    type(u"txt_DataEmissao"_s, u"31/02/2024"_s);
    m_dialogs->answerMessage(DialogAnswer::Yes); // the key question
    click(&window(), u"cmd_SalvarNFRecebimento"_s);
    EXPECT_EQ(messages().last(), u"Fornecedor Não Encontrado, Adicione uma Fornecedor Cadastrado."_s);
    // The first message of the test is the key question, so it comes before the supplier check.
    EXPECT_EQ(m_dialogs->messages().front().text, QString::fromUtf8(purchasing::kKeyQuestion));

    pickSupplier(m_supplier);
    EXPECT_EQ(find<platform::ComboBox>(window(), u"cbo_fornecedor"_s)->currentText(), u"COMERCIAL SILVA"_s);
    // One digit short of the 44, so the key question comes up again on the saves that follow.
    type(u"txt_Chave_NFe"_s, QString(43, u'3'));
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(&window(), u"cmd_SalvarNFRecebimento"_s);
    EXPECT_EQ(messages().last(), u"Data de Emissão inválida, Adicione uma Data Válida."_s);
    EXPECT_TRUE(find<QLineEdit>(window(), u"txt_DataEmissao"_s)->hasFocus());

    // A valid date, as 2024 is a leap year, so the save gets past the date check and on to the
    // series.
    type(u"txt_DataEmissao"_s, u"29/02/2024"_s);
    // A series the key's three digits cannot carry.
    type(u"txt_Serie"_s, u"1000"_s);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(&window(), u"cmd_SalvarNFRecebimento"_s);
    EXPECT_EQ(messages().last(), u"O texto de Série tem 4 caracteres; o campo aceita no máximo 3."_s);
    EXPECT_TRUE(find<QLineEdit>(window(), u"txt_Serie"_s)->hasFocus());
    EXPECT_EQ(invoices(), 0);

    type(u"txt_Serie"_s, u"1"_s);
    // The freight field is on the second page, which has to be the current one for the field to
    // take focus and keys.
    window().findChild<QTabWidget*>(u"SSTab1"_s)->setCurrentIndex(1);
    type(u"txt_ValorFrete"_s, u"12,5a"_s);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(&window(), u"cmd_SalvarNFRecebimento"_s);
    EXPECT_EQ(messages().last(), u"O valor informado em Valor Frete não é um número (use só algarismos, com vírgula antes dos decimais)."_s);
    EXPECT_EQ(invoices(), 0);

    // An empty amount is accepted and stored as zero, which is why the field reads 0,00 after the
    // save.
    type(u"txt_ValorFrete"_s, QString());
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(&window(), u"cmd_SalvarNFRecebimento_1"_s); // the same save on the totals tab
    EXPECT_EQ(messages().last(), u"Salvo com Sucesso"_s);
    EXPECT_EQ(invoices(), 1);
    EXPECT_EQ(text(u"txt_ValorFrete"_s), u"0,00"_s);
    EXPECT_EQ(text(u"txt_DataEmissao"_s), u"29/02/2024"_s);
    EXPECT_EQ(text(u"txt_Serie"_s), u"1"_s);
    // The first 22 characters are exactly the user, the fixed words and the day, "recebedor No dia
    // : 15/"; the rest of the stamp is not compared.
    EXPECT_EQ(text(u"txt_Alteracao_NF"_s).left(22), u"recebedor No dia : 15/"_s);
    // All five queued answers were used, so no save skipped the key question.
    EXPECT_EQ(m_dialogs->pendingAnswers(), 0u);
}

// The header open while another workstation stores the freight and the insurance: the window's
// save of the series is refused with the guard's message, the freight 25,00 and the insurance
// 7,00 stay, and the window shows them and saves from there.
TEST_F(Form_RecebimentoMaterialTest, ChangedMeanwhileTheHeadersFreightAndInsuranceAreNotWrittenOver)
{
    newInvoice(m_supplier, u"512"_s);
    const qint64 id = window().currentInvoice();
    ASSERT_GT(id, 0);
    EXPECT_EQ(text(u"txt_ValorFrete"_s), u"0,00"_s);
    // Typed but not saved yet. The other workstation's save below happens between this edit and
    // the window's own save.
    type(u"txt_Serie"_s, u"7"_s);
    {
        // A second session on the same database stands for the other workstation. The block closes
        // it before the window saves.
        const auto other = m_session.openAnother();
        const purchasing::ReceiptHeaderRecord shown = *purchasing::loadReceiptHeader(*other, ReceiptData::kCompany, id);
        // The other workstation goes through the same load and save as the window: it reads the
        // header as it stands, passes that loaded state along, and changes only the freight and
        // the insurance.
        purchasing::ReceiptHeaderInput input { id, shown.choice, shown.texts, shown.loaded };
        input.texts.valorFrete = u"25,00"_s;
        input.texts.valorSeguro = u"7,00"_s;
        (void)purchasing::SALVAR_RECEBIMENTO_NOTA(*other, ReceiptData::author(), input);
    }
    // Marks where the messages stand, so that the check below sees only those the refused save
    // brings.
    const qsizetype seen = messages().size();
    click(&window(), u"cmd_SalvarNFRecebimento"_s);
    EXPECT_EQ(messages().mid(seen).filter(u"outra estação"_s), QStringList { u"A Nota Fiscal de Entrada foi alterada em outra estação."_s });
    // Reads the row afresh on each call. Rounding to two decimals keeps the compared text
    // independent of the scale the engine returns.
    const auto stored = [&] {
        const auto row = m_data.header(id);
        return QStringList { row->decimal(u"TT_VALOR_FRETE"_s).rounded(2).toSql(), row->decimal(u"TT_VALOR_SEGURO"_s).rounded(2).toSql(),
            row->text(u"SERIE"_s) };
    };
    // The refusal covers the whole header: the series is still empty although the other
    // workstation never changed it.
    EXPECT_EQ(stored(), (QStringList { u"25.00"_s, u"7.00"_s, QString() }));
    EXPECT_EQ(text(u"txt_ValorFrete"_s), u"25,00"_s) << "the window shows what is stored";
    EXPECT_EQ(text(u"txt_ValorSeguro"_s), u"7,00"_s);

    // The window is back on the stored values after the refusal, so the series has to be typed
    // again. The second save starts from 25,00 and 7,00 and therefore keeps them.
    type(u"txt_Serie"_s, u"7"_s);
    click(&window(), u"cmd_SalvarNFRecebimento"_s);
    EXPECT_EQ(messages().last(), u"Salvo com Sucesso"_s);
    EXPECT_EQ(stored(), (QStringList { u"25.00"_s, u"7.00"_s, u"7"_s }));
}

// The same supplier and number are entered twice. No must leave one invoice in the table and
// return to the number field; Yes must store a second.
TEST_F(Form_RecebimentoMaterialTest, TheDuplicateQuestionStoresOnYesOnly)
{
    newInvoice(m_supplier, u"512"_s);
    EXPECT_EQ(messages().last(), u"Salvo com Sucesso"_s);
    click(&window(), u"cmd_fechar_registro"_s);

    // Queued before newInvoice because that helper ends with the save, and the duplicate question
    // is put there.
    m_dialogs->answerMessage(DialogAnswer::No);
    newInvoice(m_supplier, u"512"_s);
    EXPECT_TRUE(messages().last().startsWith(u"A nota fiscal de número: 512 já está cadastrado"_s));
    EXPECT_TRUE(find<QLineEdit>(window(), u"txt_NNF"_s)->hasFocus());
    EXPECT_EQ(invoices(), 1);

    // After the No the typed header is still in the window, so pressing save again is enough; it
    // asks once more and this time stores.
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(&window(), u"cmd_SalvarNFRecebimento"_s);
    EXPECT_EQ(messages().last(), u"Salvo com Sucesso"_s);
    EXPECT_EQ(invoices(), 2);
}

// The totals and titles tab of a saved receipt, opened by its tab as a user opens it on the
// smallest screen: a picture, and every control shown reachable, readable and captioned.
TEST_F(Form_RecebimentoMaterialTest, TheTotalsTabIsUsableAtTheSmallScreen)
{
    newInvoice(m_supplier, u"513"_s);
    auto* tabs = find<QTabWidget>(window(), u"SSTab1"_s);
    ASSERT_NE(tabs, nullptr);
    // A real click on the tab instead of setCurrentIndex, so the test also fails if the tab cannot
    // be reached on the small screen.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    QApplication::processEvents();
    ASSERT_EQ(tabs->currentIndex(), 1);
    checkScreen(&window(), u"Form_RecebimentoMaterial-totais"_s);
    EXPECT_TRUE(showsNoInternalNames(&window()));
    EXPECT_TRUE(usableOnScreen(&window(), u"cmd_SalvarNFRecebimento_1"_s));
}

// Follows one line through its life: refused for its quantity, stored, posted to stock, shown in
// the totals and deleted. The warehouse starts with 10, holds 20 once the line is stored and is
// back at 10 after the delete.
TEST_F(Form_RecebimentoMaterialTest, ALineIsTypedPostedAndListedAndTheTotalsFollow)
{
    const qint64 product = m_data.product(u"P-1"_s);
    const qint64 w = m_data.warehouse(u"W"_s);
    m_data.setStock(w, product, "10");
    // This record is opened only to check the header's screen and is closed again unsaved; the
    // invoice used by the rest of the test is made by newInvoice.
    click(&window(), u"cmd_NovoRegistro"_s);
    checkScreen(&window(), u"Form_RecebimentoMaterial-cabecalho"_s);
    EXPECT_TRUE(usableOnScreen(&window(), u"cmd_SalvarNFRecebimento"_s));
    click(&window(), u"cmd_fechar_registro"_s);
    newInvoice(m_supplier, u"512"_s);
    click(&window(), u"cmd_AdicionarItemManual"_s);
    QEvent activate(QEvent::WindowActivate); // the product lists are filled on activation
    QApplication::sendEvent(&window(), &activate);
    checkScreen(&window(), u"Form_RecebimentoMaterial-item"_s);
    for (const char* name : { "cbo_Produtos", "txt_Quantidade", "cbo_deposito_prod", "cmd_SalvarItem", "cmd_fechar_item" })
        EXPECT_TRUE(usableOnScreen(&window(), QString::fromLatin1(name)));
    pick(find<platform::ComboBox>(window(), u"cbo_Produtos"_s), u"Produto P-1"_s);
    EXPECT_EQ(find<platform::ComboBox>(window(), u"cbo_Produtos_Codigo"_s)->currentText(), u"P-1"_s);
    EXPECT_EQ(find<QLabel>(window(), u"lbl_cod_comercial"_s)->text(), u"| Descrição Interna: Interno P-1 |"_s);

    type(u"txt_Quantidade"_s, u"abc"_s);
    click(&window(), u"cmd_SalvarItem"_s);
    // One click gives both messages. The missing warehouse is only a notice and the save goes on
    // to check the quantity, which is what stops it.
    EXPECT_EQ(messages().mid(messages().size() - 2),
        (QStringList { u"Depósito não Selecionado.\r\n\r\nProduto não será adicionado a nenhum depósito."_s,
            u"Adicione uma quantidade válida."_s }));

    type(u"txt_Quantidade"_s, u"10"_s);
    type(u"txt_ValorUnitario"_s, u"10"_s);
    // 10 × 10,00 gives 100,00, and the discount leaves 90,00 as the base of the taxes: 5% IPI is
    // 4,50 and 18% ICMS is 16,20, the totals expected further down.
    type(u"txt_Desconto"_s, u"10,00"_s);
    type(u"txt_IPI"_s, u"5"_s);
    type(u"txt_ICMS"_s, u"18"_s);
    // Tab takes the focus out of the last field typed, so its leaving is handled before the total
    // is read. The line's total remains 100,00, without the discount.
    QTest::keyClick(find<QLineEdit>(window(), u"txt_ICMS"_s), Qt::Key_Tab);
    EXPECT_EQ(text(u"txt_ValorTotal"_s), u"100,00"_s);
    pick(find<platform::ComboBox>(window(), u"cbo_deposito_prod"_s), u"W"_s);
    m_dialogs->answerMessage(DialogAnswer::No); // the cost question, asked after the line is stored
    click(&window(), u"cmd_SalvarItem"_s);
    EXPECT_TRUE(messages().last().startsWith(u"O valor de Custo (Estrutura) lançado: 10 "_s));

    EXPECT_EQ(m_data.stock(w, product), dec("20"));
    ASSERT_EQ(list(u"Lstv_Produtos_NFe"_s)->rowCount(), 1);
    EXPECT_EQ(column(list(u"Lstv_Produtos_NFe"_s), 9), QStringList { u"100,00"_s });
    EXPECT_EQ(text(u"txt_ValorIPI"_s), u"4,50"_s);
    EXPECT_EQ(text(u"txt_ValorICMS"_s), u"16,20"_s);
    // After the save the editor is empty for the next line and still open, so it has to be closed
    // before a row of the list is used.
    EXPECT_TRUE(text(u"txt_Quantidade"_s).isEmpty());

    // Deleting it asks, reverses the stock and empties the list.
    click(&window(), u"cmd_fechar_item"_s);
    clickRow(list(u"Lstv_Produtos_NFe"_s), 0);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(&window(), u"cmd_excluir_item"_s);
    EXPECT_EQ(messages().last(), u"Item: Produto P-1\r\n\r\nDeseja realmente Excluir esse Item?"_s);
    EXPECT_EQ(m_data.stock(w, product), dec("10"));
    EXPECT_EQ(list(u"Lstv_Produtos_NFe"_s)->rowCount(), 0);
}

// A line stored with its own CONFIRMAR keeps what the clerk typed into the header and did not
// store: the header still shows it beside the line's new totals, it is still work to leaving,
// and the header's own CONFIRMAR then stores it.
TEST_F(Form_RecebimentoMaterialTest, ALinesSaveKeepsTheHeadersUnsavedChange)
{
    // Only the rows are needed: enterLine picks both by the text shown in the boxes, so the ids
    // are dropped.
    static_cast<void>(m_data.product(u"P-1"_s));
    static_cast<void>(m_data.warehouse(u"W"_s));
    newInvoice(m_supplier, u"514"_s);
    // Reads the mark straight from the table, because the window shows the typed text whether or
    // not it is stored. The number 514 identifies the test's only invoice.
    const auto storedMark = [this] {
        return db().scalar(u"SELECT MARCA_VOLUME FROM NOTA_FISCAL_ENTRADA WHERE NUMERO_NFe = ?"_s, { 514 }).toString();
    };
    type(u"txt_Marca"_s, u"ACME"_s);
    enterLine();
    m_dialogs->answerMessage(DialogAnswer::No); // the cost question, asked after the line is stored
    click(&window(), u"cmd_SalvarItem"_s);
    ASSERT_EQ(list(u"Lstv_Produtos_NFe"_s)->rowCount(), 1) << "the line was not stored";
    // The totals must move to 10 × 10,00 = 100,00 while the typed mark stays. Reloading the whole
    // header after the line's save would pass this check and fail the next.
    EXPECT_EQ(text(u"txt_tt_produtos"_s), u"100,00"_s) << "the totals did not follow the line";
    EXPECT_EQ(text(u"txt_Marca"_s), u"ACME"_s) << "the line's save dropped the header's change";
    EXPECT_NE(storedMark(), u"ACME"_s) << "the line's save stored the header";

    // What the ways out of the window consult before they ask.
    EXPECT_TRUE(window().hasUnsavedChanges()) << "leaving would drop the header's change without asking";

    click(&window(), u"cmd_fechar_item"_s);
    click(&window(), u"cmd_SalvarNFRecebimento"_s);
    EXPECT_EQ(storedMark(), u"ACME"_s);
}

// The cost question of a saved line answered Sim while another workstation stores the item's
// sale price 19,90: the item keeps that workstation's prices and the clerk is told, and the
// line stays stored. The question is Qt's own box, answered with the mouse.
TEST_F(Form_RecebimentoMaterialTest, ChangedMeanwhileTheCostQuestionLeavesTheItemAndKeepsTheLine)
{
    const qint64 product = m_data.product(u"P-1"_s);
    // The prices fit together: 8 plus 25% is 10. The line entered below costs 10, which differs
    // from the 8 on record, and that difference is what raises the cost question.
    db().update(u"ITEM"_s, u"ID_ITEM"_s, product,
        {{u"PRECO_ESTRUTURA"_s, decValue("8")}, {u"MARKUP"_s, decValue("25")}, {u"VALOR_VENDA"_s, decValue("10")}});
    const qint64 w = m_data.warehouse(u"W"_s);
    newInvoice(m_supplier, u"512"_s);
    const qint64 invoice = window().currentInvoice();
    enterLine();

    // Takes the place of m_dialogs for this save, so the messages are read from here and not from
    // messages().
    QuestionsOnScreen questions;
    questions->answerMessage(DialogAnswer::Yes);
    // The change is made while the question stands open, after the line is stored and before the
    // Yes is acted on. Made earlier, it would already be in the item when the question is asked,
    // and nothing would have changed meanwhile.
    questions.whileAsked([&] {
        const auto other = m_session.openAnother();
        other->update(u"ITEM"_s, u"ID_ITEM"_s, product, {{u"VALOR_VENDA"_s, decValue("19.90")}});
    });
    click(&window(), u"cmd_SalvarItem"_s);

    const QStringList told = messageTexts(*questions);
    // Exactly two messages: the question itself, then the refusal. The ASSERT also protects the
    // indexes used below.
    ASSERT_EQ(told.size(), 2) << told.join(u" | "_s).toStdString();
    EXPECT_TRUE(told[0].startsWith(u"O valor de Custo (Estrutura) lançado: 10 é diferente do valor encontrado no cadastro (8)"_s));
    EXPECT_EQ(told[1], u"O Item foi alterado em outra estação."_s);
    const auto item = db().selectOne(u"SELECT PRECO_ESTRUTURA, VALOR_VENDA, MARKUP FROM ITEM WHERE ID_ITEM = ?"_s, {product});
    // Yes would have moved the cost from 8 to 10. The refusal leaves all three prices alone,
    // including those the other workstation did not touch.
    EXPECT_EQ(item->decimal(u"PRECO_ESTRUTURA"_s).rounded(2).toSql(), u"8.00"_s);
    EXPECT_EQ(item->decimal(u"VALOR_VENDA"_s).rounded(2).toSql(), u"19.90"_s) << "the other workstation's sale price stays";
    EXPECT_EQ(item->decimal(u"MARKUP"_s).rounded(2).toSql(), u"25.00"_s);
    // The line's own save stands.
    EXPECT_EQ(m_data.count(u"NOTA_FISCAL_ENTRADA_ITENS"_s, u"ID_NOTA_FISCAL_ENTRADA = ? AND ID_ITEM = ?"_s, {invoice, product}), 1);
    EXPECT_EQ(list(u"Lstv_Produtos_NFe"_s)->rowCount(), 1);
    // No stock was set beforehand, so the 10 in the warehouse come from the line alone: its
    // posting stands although the item's update was refused.
    EXPECT_EQ(m_data.stock(w, product), dec("10"));
}

TEST_F(Form_RecebimentoMaterialTest, AnEmptyNcmWarnsAndAnItemPickReachesOnlyItsOpener)
{
    const qint64 product = m_data.product(u"P-1"_s);
    newInvoice(m_supplier, u"512"_s);
    click(&window(), u"cmd_AdicionarItemManual"_s);
    auto* ncm = find<platform::ComboBox>(window(), u"cbo_NCM"_s);
    ncm->setFocus();
    // The check runs when the box is left, so Tab on the empty box is enough to bring the warning.
    QTest::keyClick(ncm, Qt::Key_Tab);
    EXPECT_EQ(messages().last(), u"NCM Não encontrado. Verifique."_s);

    auto& items = common::searchProtocol(common::SearchKind::Item);
    // The same product is delivered under another window's tag first. The box has to stay empty;
    // otherwise a search opened elsewhere would change the line being typed here.
    items.setOpenerTag(u"Form_FATURAMENTO"_s);
    (void)items.deliver(product);
    EXPECT_TRUE(find<platform::ComboBox>(window(), u"cbo_Produtos"_s)->currentText().isEmpty());
    items.setOpenerTag(u"Form_RecebimentoMaterial"_s);
    EXPECT_EQ(items.deliver(product), common::SearchCallbackProtocol::Delivery::Delivered);
    EXPECT_EQ(find<platform::ComboBox>(window(), u"cbo_Produtos"_s)->currentText(), u"Produto P-1"_s);

    // Emptying both product boxes forgets the product.
    find<platform::ComboBox>(window(), u"cbo_Produtos"_s)->setEditText(QString());
    find<platform::ComboBox>(window(), u"cbo_Produtos_Codigo"_s)->setEditText(QString());
    EXPECT_EQ(find<QLabel>(window(), u"lbl_cod_comercial"_s)->text(), u"| Descrição Interna: |"_s);
    type(u"txt_Quantidade"_s, u"1"_s);
    // With no product the save offers to register the item. No ends it there, and no line is
    // stored.
    m_dialogs->answerMessage(DialogAnswer::No);
    click(&window(), u"cmd_SalvarItem"_s);
    EXPECT_EQ(messages().last(), u"Item Não Cadastrado\r\nDeseja Cadastrar Esse Item?"_s);
    EXPECT_EQ(m_data.count(u"NOTA_FISCAL_ENTRADA_ITENS"_s), 0);
}

TEST_F(Form_RecebimentoMaterialTest, PickingByCodeKeepsTheLabelAndHostileNamesPassUnchanged)
{
    // The quote, the statement end and the comment mark would break or change a statement if the
    // text were pasted into it. The name has to come back character for character in the boxes,
    // the list and the label.
    const QString hostile = u"D'Ávila'; DROP TABLE NOTA_FISCAL_ENTRADA; --"_s;
    const qint64 ncm = db().insert(u"NCM"_s, u"ID_NCM"_s, { { u"NCM"_s, u"84099190"_s }, { u"EXCLUIDO"_s, false } });
    const qint64 product = m_data.product(hostile, ncm);
    newInvoice(m_supplier, u"512"_s);
    click(&window(), u"cmd_AdicionarItemManual"_s);
    // Remembered before the pick: choosing by code fills the description and the NCM but leaves
    // this label as it was, whereas choosing by description rewrites it.
    const QString label = find<QLabel>(window(), u"lbl_cod_comercial"_s)->text();
    pick(find<platform::ComboBox>(window(), u"cbo_Produtos_Codigo"_s), hostile);
    EXPECT_EQ(find<QLabel>(window(), u"lbl_cod_comercial"_s)->text(), label);
    EXPECT_EQ(find<platform::ComboBox>(window(), u"cbo_Produtos"_s)->currentText(), u"Produto "_s + hostile);
    EXPECT_EQ(find<platform::ComboBox>(window(), u"cbo_NCM"_s)->currentText(), u"84099190"_s);

    type(u"txt_Quantidade"_s, u"1"_s);
    type(u"txt_PedidoFornecedor"_s, hostile);
    click(&window(), u"cmd_SalvarItem"_s);
    EXPECT_EQ(column(list(u"Lstv_Produtos_NFe"_s), 3), QStringList { u"Produto "_s + hostile });
    EXPECT_EQ(column(list(u"Lstv_Produtos_NFe"_s), 11), QStringList { hostile });
    EXPECT_EQ(m_data.count(u"NOTA_FISCAL_ENTRADA_ITENS"_s, u"ID_ITEM = ? AND ID_NCM = ?"_s, { product, ncm }), 1);

    // A double click loads the line back with its product and the internal code.
    click(&window(), u"cmd_fechar_item"_s);
    doubleClickRow(list(u"Lstv_Produtos_NFe"_s), 0);
    // A line loaded for editing shows the internal code, with its I- prefix, where the commercial
    // code was picked before, and the label changes to match.
    EXPECT_EQ(find<platform::ComboBox>(window(), u"cbo_Produtos_Codigo"_s)->currentText(), u"I-"_s + hostile);
    EXPECT_EQ(find<QLabel>(window(), u"lbl_cod_comercial"_s)->text(), u"| Descrição: Interno "_s + hostile + u" |"_s);
    EXPECT_EQ(text(u"txt_PedidoFornecedor"_s), hostile);
}

// The first question decides how the import runs. Cancel drops it and empties the box, No asks
// about each line, and Yes takes what is still open. The order stays on offer until none of its
// lines is open.
TEST_F(Form_RecebimentoMaterialTest, AnOrderIsImportedAfterItsQuestionsAndCancelForgetsIt)
{
    const qint64 product = m_data.product(u"P-1"_s);
    const qint64 order = m_data.order();
    m_data.orderLine(order, 1, product, "2", "20");
    m_data.orderLine(order, 2, product, "3", "30");
    newInvoice(m_supplier, u"512"_s);
    auto* orders = find<platform::ComboBox>(window(), u"cbo_PedidoCompra"_s);

    pick(orders, QString::number(order));
    m_dialogs->answerMessage(DialogAnswer::Cancel);
    click(&window(), u"cmd_ConfirmaPedidoCompra"_s);
    EXPECT_TRUE(orders->currentText().isEmpty());
    EXPECT_EQ(m_data.count(u"NOTA_FISCAL_ENTRADA_ITENS"_s), 0);

    pick(orders, QString::number(order));
    // No to the first question, Yes to the first line, No to the second. Only the first line comes
    // in, so the products' total reads 20,00.
    m_dialogs->answerMessage(DialogAnswer::No);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    m_dialogs->answerMessage(DialogAnswer::No);
    click(&window(), u"cmd_ConfirmaPedidoCompra"_s);
    EXPECT_TRUE(messages().last().startsWith(u"Confirma Recebimento do Item: ("_s));
    EXPECT_EQ(list(u"Lstv_Produtos_NFe"_s)->rowCount(), 1);
    EXPECT_EQ(text(u"txt_tt_produtos"_s), u"20,00"_s);
    EXPECT_EQ(orders->findText(QString::number(order)), 0); // one line is still open

    pick(orders, QString::number(order));
    // A single Yes brings in the remaining line with no further question, and the order then
    // leaves the box.
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(&window(), u"cmd_ConfirmaPedidoCompra"_s);
    EXPECT_EQ(list(u"Lstv_Produtos_NFe"_s)->rowCount(), 2);
    EXPECT_EQ(orders->findText(QString::number(order)), -1);
    // Importing copies the lines into the invoice without posting any stock movement.
    EXPECT_EQ(m_data.count(u"ESTOQUE_MOVIMENTOS"_s), 0);
}

// The order chosen for the import is only what the import copies from, never stored with the
// invoice: on a stored invoice, choosing one is no work to VOLTAR or Esc. A new invoice offers the
// import once its header is stored, the only invoice the import copies into.
TEST_F(Form_RecebimentoMaterialTest, TheOrderChosenForTheImportIsNoWork)
{
    const qint64 order = m_data.order();
    m_data.orderLine(order, 1, m_data.product(u"P-1"_s), "2", "20");
    click(&window(), u"cmd_NovoRegistro"_s);
    // The pointer is kept for the whole test: the same box serves the new invoice and the one
    // reopened from the list.
    auto* orders = find<platform::ComboBox>(window(), u"cbo_PedidoCompra"_s);
    ASSERT_TRUE(orders->isVisible());
    EXPECT_FALSE(orders->isEnabled()) << "the import is offered before the invoice is stored";
    EXPECT_FALSE(find<QWidget>(window(), u"cmd_ConfirmaPedidoCompra"_s)->isEnabled());
    pickSupplier(m_supplier);
    type(u"txt_NNF"_s, u"512"_s);
    type(u"txt_DataEmissao"_s, u"20/02/2024"_s); // in the list's period
    type(u"txt_Chave_NFe"_s, QString(44, u'3'));
    click(&window(), u"cmd_SalvarNFRecebimento"_s);
    ASSERT_NE(window().currentInvoice(), 0);
    EXPECT_TRUE(orders->isEnabled()) << "the stored invoice does not offer the import";

    // Closing the record and opening it again from the list gives the case of an invoice loaded
    // from the database, not one just typed.
    click(&window(), u"cmd_fechar_registro"_s);
    doubleClickRow(list(u"lstv_NFeRecebimento"_s), 0);
    ASSERT_TRUE(orders->isVisible());
    ASSERT_TRUE(orders->isEnabled());
    // From here on no message may appear, neither on the way back to the list nor on Esc.
    const qsizetype told = messages().size();
    pickFromList(orders, QString::number(order));
    click(&window(), u"cmd_fechar_registro"_s);
    EXPECT_EQ(messages().mid(told), QStringList {}) << "VOLTAR asked over the order chosen";
    EXPECT_TRUE(list(u"lstv_NFeRecebimento"_s)->isVisible());

    // The order is chosen again on a reopened invoice, because leaving by the button and closing
    // by Esc are separate ways out and each has to stay silent.
    doubleClickRow(list(u"lstv_NFeRecebimento"_s), 0);
    pickFromList(orders, QString::number(order));
    QTest::keyClick(orders, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(messages().mid(told), QStringList {}) << "Esc asked over the order chosen";
    EXPECT_FALSE(window().isVisible());
}

TEST_F(Form_RecebimentoMaterialTest, TitlesAreGeneratedListedAndAnInstalmentEdited)
{
    const qint64 cfop = m_data.cfop(u"1102"_s, true);
    m_data.paymentTerms(3);
    newInvoice(m_supplier, u"512"_s);
    const qint64 id = window().currentInvoice();
    purchasing::ReceiptLineInput line;
    line.idNotaFiscalEntrada = id;
    line.choice = { cfop, m_data.product(), 0, 0, 0, 0 };
    line.texts.quantidade = u"1"_s;
    line.texts.valorUnitario = u"100"_s;
    // The line is stored straight through the purchasing function, which keeps the item editor and
    // its questions out of a test about titles.
    purchasing::SALVAR_RECEBIMENTO_NOTA_ITEM(db(), ReceiptData::author(), line);

    window().findChild<QTabWidget*>(u"SSTab1"_s)->setCurrentIndex(1);
    // Pressed without a payment form first: the window must say so and generate nothing.
    click(&window(), u"cmd_gerar_financeiro"_s);
    EXPECT_EQ(messages().last(), u"Nenhuma Forma de Pagamento Encontrada."_s);
    pick(find<platform::ComboBox>(window(), u"cbo_FormaPagamento"_s), u"3x"_s);
    click(&window(), u"cmd_gerar_financeiro"_s);
    EXPECT_EQ(messages().last(), u"Titulos Gerados com Exito"_s);
    // 100,00 over three instalments is 33,33 each, and the cent left over goes to the last one,
    // 33,34, so the sum is exact.
    EXPECT_EQ(column(list(u"lstv_Financeiro"_s), 2), (QStringList { u"33,33"_s, u"33,33"_s, u"33,34"_s }));

    doubleClickRow(list(u"lstv_Financeiro"_s), 0);
    EXPECT_EQ(text(u"txt_ValorParcela"_s), u"33,33"_s);
    type(u"txt_ValorParcela"_s, u"40,00"_s);
    click(&window(), u"cmd_AlteracaoTitulo"_s);
    // Only the edited instalment changes. The others are not rebalanced, so the three now add up
    // to 106,67.
    EXPECT_EQ(column(list(u"lstv_Financeiro"_s), 2), (QStringList { u"40,00"_s, u"33,33"_s, u"33,34"_s }));
    // The balance and the final value follow the value in all three titles, the edited one
    // included.
    EXPECT_EQ(m_data.count(u"C_PAGAR_RECEBER"_s, u"Valor_Saldo = Valor AND Valor_Final = Valor"_s), 3);
}

// An instalment open in the title editor while another workstation changes it: CONFIRMAR is
// refused with the guard's message, the other workstation's value stays, and the list shows it;
// opened again, the edit is stored.
TEST_F(Form_RecebimentoMaterialTest, ChangedMeanwhileAnInstalmentShowsTheRefusalThenWhatIsStored)
{
    const qint64 cfop = m_data.cfop(u"1102"_s, true);
    m_data.paymentTerms(3);
    newInvoice(m_supplier, u"512"_s);
    const qint64 id = window().currentInvoice();
    purchasing::ReceiptLineInput line;
    line.idNotaFiscalEntrada = id;
    line.choice = { cfop, m_data.product(), 0, 0, 0, 0 };
    line.texts.quantidade = u"1"_s;
    line.texts.valorUnitario = u"100"_s;
    purchasing::SALVAR_RECEBIMENTO_NOTA_ITEM(db(), ReceiptData::author(), line);
    window().findChild<QTabWidget*>(u"SSTab1"_s)->setCurrentIndex(1);
    pick(find<platform::ComboBox>(window(), u"cbo_FormaPagamento"_s), u"3x"_s);
    click(&window(), u"cmd_gerar_financeiro"_s);
    ASSERT_EQ(column(list(u"lstv_Financeiro"_s), 2), (QStringList { u"33,33"_s, u"33,33"_s, u"33,34"_s }));

    doubleClickRow(list(u"lstv_Financeiro"_s), 0);
    type(u"txt_ValorParcela"_s, u"40,00"_s);
    // The list's row key is the title's id. It is taken now so that the other workstation and the
    // queries below work on the very title open in the editor.
    const qint64 title = list(u"lstv_Financeiro"_s)->key(0);
    {
        // The other workstation's editor stores 35,00 and a later due date.
        const auto other = m_session.openAnother();
        // The other workstation loads the editor's texts first and changes two of them, so the
        // rest is saved as it was read.
        purchasing::PayableEditorTexts texts = *purchasing::CARREGA_DADOS_MOVIMENTO(*other, ReceiptData::kCompany, title);
        texts.valor = u"35,00"_s;
        texts.vencimento = u"20/02/2024"_s;
        purchasing::SALVAR_DADOS_MOVIMENTO(*other, ReceiptData::author(), title, texts);
    }
    const qsizetype seen = messages().size();
    click(&window(), u"cmd_AlteracaoTitulo"_s);
    EXPECT_EQ(messages().mid(seen), QStringList { u"O Título foi alterado em outra estação."_s });
    // Shows value and due date together, so one comparison tells whose save the row holds.
    const auto titleRow = [&] {
        const auto row = db().selectOne(u"SELECT Valor, Data_Vencimento FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, { title });
        return row->decimal(u"Valor"_s).rounded(2).toSql() + u" "_s + row->date(u"Data_Vencimento"_s).toString(u"dd/MM/yyyy"_s);
    };
    EXPECT_EQ(titleRow(), u"35.00 20/02/2024"_s);
    EXPECT_EQ(column(list(u"lstv_Financeiro"_s), 2), (QStringList { u"35,00"_s, u"33,33"_s, u"33,34"_s })) << "the list shows what is stored";
    // The refusal also closes the editor, so the stale 40,00 cannot simply be confirmed again; the
    // title has to be reopened.
    EXPECT_FALSE(find<QWidget>(window(), u"Frame_Financeiro"_s)->isVisible());

    // Found by its value and not assumed to be the first row, since its due date has changed.
    const int row = rowWith(list(u"lstv_Financeiro"_s), 2, u"35,00"_s);
    ASSERT_GE(row, 0);
    doubleClickRow(list(u"lstv_Financeiro"_s), row);
    EXPECT_EQ(text(u"txt_ValorParcela"_s), u"35,00"_s);
    type(u"txt_ValorParcela"_s, u"40,00"_s);
    click(&window(), u"cmd_AlteracaoTitulo"_s);
    // The reopened editor had loaded the other workstation's due date, so the new value is stored
    // and that date is kept.
    EXPECT_EQ(titleRow(), u"40.00 20/02/2024"_s);
}

// Of the four invoices stored here only two may show: 514 is dated before the period and 515
// belongs to another company. They are stored before the window is first used, so its first load
// already has them.
TEST_F(Form_RecebimentoMaterialTest, TheListFiltersAndTheDeleteAsksForTheNamedInvoice)
{
    const qint64 other = m_data.supplier(u"JOAO PEREIRA"_s, u"12345678901"_s);
    m_data.invoice(m_supplier, u"512"_s, ReceiptData::kCompany, u"20/02/2024"_s);
    m_data.invoice(other, u"513"_s, ReceiptData::kCompany, u"21/02/2024"_s);
    m_data.invoice(other, u"514"_s, ReceiptData::kCompany, u"10/01/2024"_s); // before the period
    m_data.invoice(m_supplier, u"515"_s, ReceiptData::kOtherCompany, u"20/02/2024"_s);
    // The period runs from the first day of the month before the server date up to the server date
    // itself: 15/03/2024 gives 01/02/2024 to 15/03/2024.
    EXPECT_EQ(text(u"txt_Data_Inicio"_s), u"01/02/2024"_s);
    EXPECT_EQ(text(u"txt_Data_Fim"_s), u"15/03/2024"_s);
    // The invoice of 21/02 comes before that of 20/02.
    EXPECT_EQ(column(list(u"lstv_NFeRecebimento"_s), 3), (QStringList { u"513"_s, u"512"_s }));
    // The mask follows the length of the number: 11 digits are shown as a CPF, 14 as a CNPJ.
    EXPECT_EQ(column(list(u"lstv_NFeRecebimento"_s), 2), (QStringList { u"123.456.789-01"_s, u"11.223.344/0001-55"_s }));

    // Lower case finds the supplier stored in capitals, and the list filters while the text is
    // typed, without a button.
    type(u"txt_pesquisa"_s, u"silva"_s);
    EXPECT_EQ(column(list(u"lstv_NFeRecebimento"_s), 3), QStringList { u"512"_s });
    // Changing the option filters again at once with the text already there, and no number
    // contains "silva".
    find<QRadioButton>(window(), u"opt_cnpj"_s)->click();
    EXPECT_EQ(list(u"lstv_NFeRecebimento"_s)->rowCount(), 0);
    // The search works on the bare digits: "1122" matches 11223344000155 although the list shows
    // it as 11.223.344/0001-55.
    type(u"txt_pesquisa"_s, u"1122"_s);
    EXPECT_EQ(column(list(u"lstv_NFeRecebimento"_s), 3), QStringList { u"512"_s });

    clickRow(list(u"lstv_NFeRecebimento"_s), 0);
    m_dialogs->answerMessage(DialogAnswer::No);
    click(&window(), u"cmd_ExcluirNFe"_s);
    EXPECT_EQ(messages().last(), u"COMERCIAL SILVA\r\n\r\n NF: 512\r\n\r\nDeseja realmente Excluir essa Nota Fiscal?"_s);
    EXPECT_EQ(invoices(u"EXCLUIDO = ?"_s, { true }), 0);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(&window(), u"cmd_ExcluirNFe"_s);
    // A delete marks the row as EXCLUIDO instead of removing it, and the list leaves marked
    // invoices out. The other supplier's number does not contain 1122, so the filtered list is
    // empty.
    EXPECT_EQ(invoices(u"EXCLUIDO = ? AND NUMERO_NFe = ?"_s, { true, 512 }), 1);
    EXPECT_EQ(list(u"lstv_NFeRecebimento"_s)->rowCount(), 0);

    // A double click opens the invoice in invoice mode.
    type(u"txt_pesquisa"_s, QString());
    // With the filter cleared, 513 is the only invoice left in the period, hence row 0.
    doubleClickRow(list(u"lstv_NFeRecebimento"_s), 0);
    EXPECT_EQ(text(u"txt_NNF"_s), u"513"_s);
    EXPECT_FALSE(find<QWidget>(window(), u"Frame_PesquisaNFe"_s)->isVisible());
}

} // namespace
