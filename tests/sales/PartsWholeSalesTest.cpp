// The quotation window's list, header and line frame as the user meets them, on both engines.
#include "FollowUpWindowFixture.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "sales/ui/Form_Formacao_Preco.h"
#include "sales/ui/Form_Orcamento.h"
#include "sales/ui/Form_VALES.h"

#include <functional>

#include <QApplication>
#include <QTest>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::click;
using testing_support::find;

namespace {

// The text is an SQL literal with a decimal point, such as "12.5", and the result is dereferenced
// unchecked, so it must be a valid number. Boxes on screen take a comma instead.
QVariant decValue(const char* text)
{
    return QVariant::fromValue(*platform::Decimal::fromSql(QString::fromLatin1(text)));
}

class PartsWhole : public testing_support::FollowUpWindowFixture {
protected:
    PartsWhole()
    {
        // The base fixture's constructor has already run here, so m_quotation exists.
        db().execute(u"UPDATE ORCAMENTO SET DATA_CADASTRO = ? WHERE ID_ORCAMENTO = ?"_s, { QDate(2024, 3, 15), m_quotation });
    }

    // The window as the user has it: filling the 1366x768 area.
    template <typename Window> Window* showMaximized(Window* window)
    {
        // It is the parent that gets maximized, not the window itself. Pending events are then
        // handled, so the layout has settled before a test asks what is visible.
        show(window)->parentWidget()->showMaximized();
        QApplication::processEvents();
        return window;
    }
    sales::Form_Orcamento* openQuotations() { return showMaximized(new sales::Form_Orcamento); }
    platform::ListView* listOf(QWidget* window, const QString& name) { return find<platform::ListView>(window, name); }
    // The row goes straight into the table, with figures that agree: 2 at 50 make 100. ID_ITEM is
    // 0, so a test that needs a real product sets it afterwards.
    qint64 line(qint64 idOrcamento, const QString& descricao, const QString& status = u"Em Aberto"_s)
    {
        return db().insert(u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s,
            { { u"ID_ORCAMENTO"_s, idOrcamento }, { u"ID_ITEM"_s, 0 }, { u"DESCRI_INT_ITEM"_s, descricao }, { u"Status"_s, status },
                { u"Quantidade"_s, decValue("2") }, { u"Valor_Unitario"_s, decValue("50") }, { u"Valor_SubTotal"_s, decValue("100") },
                { u"Valor_Unitario_Original"_s, decValue("50") }, { u"Prazo_Entrega"_s, 0 }, { u"PrazoDiasUteis"_s, false },
                { u"EXCLUIDO"_s, false } });
    }
    QString status(qint64 idLinha)
    {
        return db().scalar(u"SELECT Status FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO_ITEM = ?"_s, { idLinha }).toString();
    }
    void selectQuotation(QWidget* window, qint64 id)
    {
        auto* list = listOf(window, u"lstv_Orcamentos"_s);
        // Column 0 holds the quotation's key, so the row is found whatever the list's order.
        const int row = testing_support::rowWith(list, 0, QString::number(id));
        ASSERT_GE(row, 0);
        testing_support::clickRow(list, row);
    }
    // A shown, enabled button of the line frame. The frame is squeezed to no height at
    // 1366x768 until its panel scrolls, so the press does not go by the mouse.
    static void press(QWidget* window, const QString& name)
    {
        auto* button = find<QPushButton>(window, name);
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << name.toStdString();
        button->click();
    }
    // isVisible() also looks at the parents, so a box inside a hidden frame counts as hidden even
    // if it was never hidden itself. isEnabled() follows the parents in the same way.
    static bool shown(QWidget* window, const QString& name) { return find<QWidget>(window, name)->isVisible(); }
    static bool enabled(QWidget* window, const QString& name) { return find<QWidget>(window, name)->isEnabled(); }
};

// The two lines start with different statuses, so a change to either one shows after the answer
// No.
TEST_F(PartsWhole, BulkStatusAsksFirstAndShowsTheNewStatusesOfTheSelectedQuotation)
{
    const qint64 first = line(m_quotation, u"Peça vzqk"_s);
    const qint64 second = line(m_quotation, u"Peça lmrw"_s, u"Declinado"_s);
    auto* window = openQuotations();
    selectQuotation(window, m_quotation);
    auto* lines = listOf(window, u"ListView_Itens"_s);
    ASSERT_EQ(lines->rowCount(), 2);

    // A null expected status marks the cases answered No. The cases build on each other: after the
    // second both lines are "Aprovado", so the third can show that No leaves them so, and the
    // fourth changes both.
    const struct {
        const char* button;
        const char* question;
        DialogAnswer answer;
        const char* expected;
    } cases[] = {
        { "cmd_Status_Aprovado_Todos_Itens", "Deseja Aprovar Todos os Itens do Orçamento?", DialogAnswer::No, nullptr },
        { "cmd_Status_Aprovado_Todos_Itens", "Deseja Aprovar Todos os Itens do Orçamento?", DialogAnswer::Yes, "Aprovado" },
        { "cmd_Status_Declinado_Todos_Itens", "Deseja Declinar Todos os Itens do Orçamento?", DialogAnswer::No, nullptr },
        { "cmd_Status_Declinado_Todos_Itens", "Deseja Declinar Todos os Itens do Orçamento?", DialogAnswer::Yes, "Declinado" },
    };
    for (const auto& c : cases) {
        const QString before1 = status(first);
        const QString before2 = status(second);
        // The answer is queued before the click because the question is asked while the click is
        // still being handled.
        m_dialogs->answerMessage(c.answer);
        click(window, QString::fromLatin1(c.button));
        const auto& asked = m_dialogs->messages().back();
        // The question has letters outside ASCII and the source text is UTF-8, so fromLatin1()
        // would garble it. The statuses are plain ASCII.
        EXPECT_EQ(asked.text, QString::fromUtf8(c.question));
        EXPECT_EQ(asked.title, u"Status..."_s);
        EXPECT_EQ(asked.buttons, platform::MessageButtons::YesNo);
        EXPECT_EQ(asked.defaultButton, 2); // No
        EXPECT_EQ(asked.icon, platform::MessageIcon::Question);
        if (!c.expected) {
            EXPECT_EQ(status(first), before1);
            EXPECT_EQ(status(second), before2);
            continue;
        }
        const QString expected = QString::fromLatin1(c.expected);
        EXPECT_EQ(status(first), expected);
        EXPECT_EQ(status(second), expected);
        // The lines below show the new statuses, and the quotation stays the selected one.
        EXPECT_EQ(testing_support::column(lines, 7), (QStringList { expected, expected }));
        auto* list = listOf(window, u"lstv_Orcamentos"_s);
        // The list must still have a current row after the change, and it must be the same
        // quotation by key, not merely the same position.
        ASSERT_GE(list->currentRow(), 0);
        EXPECT_EQ(list->currentKey(), m_quotation);
        EXPECT_EQ(window->idOrcamentoAtual(), m_quotation);
    }
}

TEST_F(PartsWhole, DoubleClickOnALineOfTheListPanelOpensItsQuotationThenTheLine)
{
    line(m_quotation, u"Peça qfhz"_s);
    // The wanted line is the second one inserted, so a window that simply opened the first line
    // would fail.
    const qint64 wanted = line(m_quotation, u"Peça bnxe"_s);
    auto* window = openQuotations();
    selectQuotation(window, m_quotation);
    auto* lines = listOf(window, u"ListView_Itens"_s);
    const int row = testing_support::rowWith(lines, 1, u"Peça bnxe"_s);
    ASSERT_GE(row, 0);
    testing_support::doubleClickRow(lines, row);

    EXPECT_EQ(window->idOrcamentoAberto(), m_quotation);
    EXPECT_TRUE(shown(window, u"Frame_ItemCotacao"_s));
    // A filled price box shows that the line's values were loaded, not just that the frame became
    // visible.
    EXPECT_EQ(find<QLineEdit>(window, u"txt_vl_Unitario_Original"_s)->text().isEmpty(), false);
    // The list is locked while a line is open, but its current row can still be read and must be
    // the line that was double-clicked.
    EXPECT_FALSE(enabled(window, u"lstv_Orcamento_Itens"_s));
    auto* quotationLines = listOf(window, u"lstv_Orcamento_Itens"_s);
    EXPECT_EQ(quotationLines->currentKey(), wanted);
}

// Goes through the two ways into the line frame, a new line and then a stored one. The total must
// disappear in both and come back, summed again, when the frame closes.
TEST_F(PartsWhole, TheQuotationTotalIsHiddenWhileALineIsEditedAndComesBackRecomputed)
{
    const qint64 stored = line(m_quotation, u"Peça ytgc"_s);
    auto* window = openQuotations();
    window->openQuotation(m_quotation);
    EXPECT_TRUE(shown(window, u"txt_total_orcamento"_s));

    click(window, u"cmd_AdicionarItem"_s);
    EXPECT_FALSE(shown(window, u"lbl_codigo_15"_s));
    EXPECT_FALSE(shown(window, u"txt_total_orcamento"_s));
    EXPECT_FALSE(shown(window, u"lbl_Valores"_s));
    press(window, u"cmd_FecharItem"_s);
    // A new line closed untouched raises no message.
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u" | "_s).toStdString();
    EXPECT_FALSE(shown(window, u"Frame_ItemCotacao"_s));
    EXPECT_TRUE(shown(window, u"lbl_codigo_15"_s));
    EXPECT_TRUE(shown(window, u"txt_total_orcamento"_s));
    EXPECT_TRUE(shown(window, u"lbl_Valores"_s));
    // Closing the frame summed the stored line into the header.
    EXPECT_EQ(find<QLineEdit>(window, u"txt_total_orcamento"_s)->text(), u"R$ 100,00"_s);

    // The sub-total is changed behind the window's back and no longer equals 2 x 50. A total of
    // 250 afterwards proves that the stored sub-totals are summed, not quantity times price.
    db().execute(u"UPDATE ORCAMENTO_ITENS SET Valor_SubTotal = ? WHERE ID_ORCAMENTO_ITEM = ?"_s, { decValue("250"), stored });
    auto* quotationLines = listOf(window, u"lstv_Orcamento_Itens"_s);
    // Opening the quotation again loads its lines anew before the double-click.
    window->openQuotation(m_quotation);
    testing_support::doubleClickRow(quotationLines, 0);
    EXPECT_FALSE(shown(window, u"lbl_codigo_15"_s));
    EXPECT_FALSE(shown(window, u"txt_total_orcamento"_s));
    // Unlike when adding a line, lbl_Valores stays visible while a stored line is edited.
    EXPECT_TRUE(shown(window, u"lbl_Valores"_s));
    press(window, u"cmd_FecharItem"_s);
    EXPECT_TRUE(shown(window, u"txt_total_orcamento"_s));
    EXPECT_EQ(find<QLineEdit>(window, u"txt_total_orcamento"_s)->text(), u"R$ 250,00"_s);
}

TEST_F(PartsWhole, ConfirmingTheHeaderKeepsAFollowUpNoteBeingTyped)
{
    auto* window = openQuotations();
    window->openQuotation(m_quotation);
    find<QTabWidget>(window, u"SSTab1"_s)->setCurrentIndex(2);
    click(window, u"cmd_AdicionarFollowup"_s);
    ASSERT_TRUE(shown(window, u"Frame_FollowUp"_s));
    // The note exists only in its box at this point; nothing has saved it. A header save that
    // reloaded the whole window would wipe it.
    typeNote(window, u"ligar na terça, pedir desenho"_s);

    type(window, u"txt_desconto_Geral"_s, u"0"_s);
    type(window, u"txt_prazo_Entrega_Padrao"_s, u"0"_s);
    click(window, u"cmd_SalvarOrcamento"_s);
    EXPECT_EQ(messages().last(), u"Salvo com Sucesso."_s);
    EXPECT_TRUE(shown(window, u"Frame_FollowUp"_s));
    EXPECT_EQ(find<QPlainTextEdit>(window, u"txt_FollowUp"_s)->toPlainText(), u"ligar na terça, pedir desenho"_s);
    // The window must still show the same quotation after the save.
    EXPECT_EQ(find<QLineEdit>(window, u"txt_num_orcamento"_s)->text(), QString::number(m_quotation));
}

TEST_F(PartsWhole, TheAgendaOpeningAQuotationClosesAnOpenLineAsVoltarDoes)
{
    // The other quotation has no lines, so the 100 checked at the end can only come from the line
    // of the first one.
    const qint64 other = quotation(m_company, m_customer, m_contact);
    line(m_quotation, u"Peça rdoa"_s);
    auto* window = openQuotations();
    window->openQuotation(m_quotation);
    testing_support::doubleClickRow(listOf(window, u"lstv_Orcamento_Itens"_s), 0);
    // An open line locks the header's save button. This confirms the starting state, without which
    // the checks below would prove nothing.
    ASSERT_FALSE(enabled(window, u"cmd_SalvarOrcamento"_s));

    // What the agenda's "Ir para o ORÇAMENTO" calls.
    static_cast<sales::QuotationWindowHandle*>(window)->openQuotation(other);
    EXPECT_EQ(window->idOrcamentoAberto(), other);
    EXPECT_FALSE(shown(window, u"Frame_ItemCotacao"_s));
    EXPECT_TRUE(enabled(window, u"cmd_SalvarOrcamento"_s));
    EXPECT_TRUE(enabled(window, u"cmd_fechar_registro"_s));
    EXPECT_TRUE(enabled(window, u"lstv_Orcamento_Itens"_s));
    EXPECT_TRUE(shown(window, u"txt_total_orcamento"_s));
    // The closed line's quotation got its totals as VOLTAR gives them.
    EXPECT_EQ(db().scalar(u"SELECT Valor_Total FROM ORCAMENTO WHERE ID_ORCAMENTO = ?"_s, { m_quotation }).toString().toDouble(), 100.0);
}

// Three price lists share the name "Tabela Sul": one of another company, one deleted and one
// valid. Finding the list by name alone could pick the wrong one.
TEST_F(PartsWhole, TheProductSearchTakesTheChosenListOfTheLoggedCompany)
{
    const qint64 elsewhere = company(u"Outra Ltda"_s);
    const auto list = [this](qint64 empresa, bool deleted) {
        return db().insert(u"LISTA_PRECO"_s, u"ID_LISTA_PRECO"_s,
            { { u"ID_EMPRESA"_s, empresa }, { u"Nome_Lista"_s, u"Tabela Sul"_s }, { u"EXCLUIDO"_s, deleted } });
    };
    list(elsewhere, false); // lower keys first
    list(m_company, true);
    // Only this list has an item, so a search in either of the others would show no products.
    const qint64 mine = list(m_company, false);
    const qint64 item = db().insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"DESCRI_INT_ITEM"_s, u"Eixo wpkd"_s }, { u"COD_INT_ITEM"_s, u"EX-1"_s } });
    db().insert(u"LISTA_PRECO_ITENS"_s, u"ID_LISTA_PRECO_ITEM"_s,
        { { u"ID_LISTA_PRECO"_s, mine }, { u"ID_EMPRESA"_s, m_company }, { u"ID_ITEM"_s, item }, { u"Valor_Unitario"_s, decValue("12.5") },
            { u"EXCLUIDO"_s, false } });

    auto* window = openQuotations();
    window->openQuotation(m_quotation);
    click(window, u"cmd_AdicionarItem"_s);
    press(window, u"cmd_abrir_lista_precos"_s);
    auto* lists = find<platform::ComboBox>(window, u"cbo_Nome_lista"_s);
    // The deleted list and the other company's list are left out, so the shared name appears once.
    EXPECT_EQ(lists->count(), 1);
    testing_support::pick(lists, u"Tabela Sul"_s);
    auto* products = listOf(window, u"lstv_Produtos_Lista_Preco"_s);
    ASSERT_EQ(products->rowCount(), 1);
    // Column 1 holds the price list's key, which tells the lists apart where the name cannot.
    EXPECT_EQ(testing_support::column(products, 1), QStringList { QString::number(mine) });
    EXPECT_EQ(testing_support::column(products, 3), QStringList { u"Eixo wpkd"_s });
}

TEST_F(PartsWhole, AQuotationWithoutAnOrderNumberExportsLikeOneHoldingZero)
{
    const qint64 item = db().insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"DESCRI_INT_ITEM"_s, u"Eixo"_s }, { u"DESCRI_EXT_ITEM"_s, u"Eixo 20"_s } });
    // The exported line is approved, and the update below links it to a real item in place of the
    // 0 that line() writes.
    const qint64 approved = line(m_quotation, u"Peça jsum"_s, u"Aprovado"_s);
    db().execute(u"UPDATE ORCAMENTO_ITENS SET ID_ITEM = ? WHERE ID_ORCAMENTO_ITEM = ?"_s, { item, approved });
    // The order number is set to NULL, not 0, as the two must lead to the same export.
    db().execute(u"UPDATE ORCAMENTO SET N_Pedido_Venda = NULL, DATA_CADASTRO = ? WHERE ID_ORCAMENTO = ?"_s,
        { QDate(2024, 3, 15), m_quotation });

    auto* window = openQuotations();
    selectQuotation(window, m_quotation);
    // Exporting asks for a date, so the reply has to be waiting before the click.
    m_dialogs->answerInput(u"15/03/2024"_s);
    click(window, u"cmd_Exportar_PedVenda"_s);
    const auto header = db().selectOne(u"SELECT Status, N_Pedido_Venda FROM ORCAMENTO WHERE ID_ORCAMENTO = ?"_s, { m_quotation });
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text(u"Status"_s), u"Pedido Gerado"_s);
    // NULL has given way to a real number, which is also the key of the new order, as the count of
    // its lines below relies on.
    EXPECT_GT(header->int64(u"N_Pedido_Venda"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA = ?"_s, { header->int64(u"N_Pedido_Venda"_s) }), 1);
}

// The price panel of an item: types into a box and leaves it, as the user moving on.
void enterPrice(QWidget* window, const QString& name, const QString& text)
{
    auto* edit = find<QLineEdit>(window, name);
    // Focus changes reach a box only in an active window, so the window is activated and waited
    // for first.
    QApplication::setActiveWindow(edit->window());
    EXPECT_TRUE(QTest::qWaitForWindowActive(edit->window()));
    // The box takes the focus before the text is set, so the Tab key really leaves it and runs the
    // code for moving on.
    edit->setFocus();
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

QString priceBox(QWidget* window, const char* name)
{
    return find<QLineEdit>(window, QString::fromLatin1(name))->text();
}

// Opens the panel through the given function and starts a new price for the first item in the
// list, so the item must be in the database beforehand. The boxes are left one by one, as a user
// would, and the results settle only after the last.
sales::Form_Formacao_Preco* openPricePanel(PartsWhole& test, const std::function<sales::Form_Formacao_Preco*()>& open)
{
    (void)test;
    auto* window = open();
    testing_support::clickRow(find<platform::ListView>(window, u"lstv_Item"_s), 0);
    testing_support::doubleClickRow(find<platform::ListView>(window, u"lstv_Item"_s), 0);
    click(window, u"cmd_Novo_Preco_Item"_s);
    const std::pair<const char*, const char*> typed[] = {
        { "txt_PesoUnitario", "2,5" }, { "txt_ValorFreteKG", "1,20" }, { "txt_Peso_Embalagem", "0,5" }, { "txt_PercentII", "14" },
        { "txt_IPI", "10" }, { "txt_ICMS", "18" }, { "txt_PercentPIS", "2,1" }, { "txt_PercentCofins", "9,65" },
        { "txt_ValorFreteEntrega", "8,00" }, { "txt_TaxaLiberacao", "5,00" }, { "txt_PercenNF", "6" }, { "txt_Comissao", "4" },
    };
    for (const auto& [name, text] : typed)
        enterPrice(window, QString::fromLatin1(name), QString::fromLatin1(text));
    return window;
}

// Follows one price through changes of mark-up and cost. The expected figures fit together: 187,38
// x 1,30 = 243,59 with the item's mark-up of 30, then without mark-up 187,38 / 0,90 = 208,20 and
// 208,20 / 0,82 = 253,90.
TEST_F(PartsWhole, ACalculatedMarkUpFollowsTheCostAndAHugeBoxIsRefusedByName)
{
    db().insert(u"ITEM"_s, u"ID_ITEM"_s,
        { { u"COD_INT_ITEM"_s, u"PAR-1"_s }, { u"DESCRI_INT_ITEM"_s, u"parafuso"_s }, { u"PRECO_ESTRUTURA"_s, decValue("100") },
            { u"MARKUP"_s, decValue("30") }, { u"EXCLUIDO"_s, false } });
    auto* window = openPricePanel(*this, [this] { return showMaximized(new sales::Form_Formacao_Preco); });
    ASSERT_EQ(priceBox(window, "txt_ValorComMarkUp"), u"243,59"_s);

    // With no mark-up the marked-up value equals the cost, so the next step can show it following
    // the cost without further arithmetic.
    enterPrice(window, u"txt_PercenteMarkup"_s, u"0"_s);
    EXPECT_EQ(priceBox(window, "txt_CustoTTSemNF"), u"187,38"_s);
    EXPECT_EQ(priceBox(window, "txt_ValorComMarkUp"), u"187,38"_s);
    EXPECT_EQ(priceBox(window, "txt_ValorComNF"), u"208,20"_s);
    EXPECT_EQ(priceBox(window, "txt_ValorVendaComICMS"), u"253,90"_s);

    // Doubling the unit cost from 100 to 200 adds 167,25 to the total cost, less than the 187,38
    // it was before, since part of the total does not depend on the unit cost.
    enterPrice(window, u"txt_CustoUnitario"_s, u"200"_s);
    EXPECT_EQ(priceBox(window, "txt_CustoTTSemNF"), u"354,63"_s);
    EXPECT_EQ(priceBox(window, "txt_ValorComMarkUp"), u"354,63"_s);
    EXPECT_EQ(priceBox(window, "txt_ValorComNF"), u"394,03"_s);
    EXPECT_EQ(priceBox(window, "txt_ValorVendaComICMS"), u"480,52"_s);

    // A value the user types into Vl.MarkUp stays his.
    enterPrice(window, u"txt_ValorComMarkUp"_s, u"400,00"_s);
    EXPECT_EQ(priceBox(window, "txt_ValorComMarkUp"), u"400,00"_s);
    // The later values start from the typed amount: 400,00 / 0,90 = 444,44.
    EXPECT_EQ(priceBox(window, "txt_ValorComNF"), u"444,44"_s);
    EXPECT_TRUE(messages().isEmpty());

    // The weight has 29 digits before the comma. The message names the field by its caption, "Peso
    // Item", not by the name of the box.
    enterPrice(window, u"txt_PesoUnitario"_s, u"84629175038462917503846291750,37"_s);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages().last(), u"O valor do campo \"Peso Item\" é grande demais para o cálculo."_s);
    EXPECT_EQ(m_dialogs->messages().back().icon, platform::MessageIcon::Exclamation);
    // With the weight and cost back at their first values, the total is 187,38 again, so the
    // refused number leaves nothing behind.
    enterPrice(window, u"txt_PesoUnitario"_s, u"2,5"_s);
    enterPrice(window, u"txt_CustoUnitario"_s, u"100"_s);
    EXPECT_EQ(priceBox(window, "txt_CustoTTSemNF"), u"187,38"_s);
    // Still one message: correcting the box and calculating again raise no other.
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(PartsWhole, DeletingAVoucherCancelsItsTitlesStampedByTheDeletingUser)
{
    // The voucher is marked as having its receivables generated, and its 90 is split into the two
    // titles of 45 below.
    const qint64 vale = db().insert(u"VALES"_s, u"ID_VALE"_s,
        { { u"ID_EMPRESA"_s, m_company }, { u"NUMERO_VALE"_s, 77 }, { u"ID_ENTIDADE"_s, m_customer }, { u"Data_Vale"_s, QDate(2024, 3, 15) },
            { u"Valor_Total_Vale"_s, decValue("90") }, { u"EXCLUIDO"_s, false }, { u"CReceber_Gerado"_s, true } });
    std::vector<qint64> titles;
    // The titles carry another user and an earlier date, so the stamps checked at the end can only
    // come from the deletion.
    for (int parcela = 1; parcela <= 2; ++parcela) {
        titles.push_back(db().insert(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s,
            { { u"ID_EMPRESA"_s, m_company }, { u"ID_VALE"_s, vale }, { u"C_RECEBER"_s, true }, { u"Titulo"_s, u"77-%1"_s.arg(parcela) },
                { u"Valor"_s, decValue("45") }, { u"Valor_Saldo"_s, decValue("45") }, { u"USUARIO_ULT_ALT"_s, u"outro"_s },
                { u"DATA_ULT_ALT"_s, QDate(2024, 3, 1) }, { u"CANCELADA"_s, false }, { u"EXCLUIDO"_s, false } }));
    }
    // The user changes before the window is created and before the deletion, so "marta" is the
    // name to be stamped.
    m_session.session().login.USUARIO_LOGADO = u"marta"_s;
    auto* window = showMaximized(new sales::Form_VALES);
    auto* vouchers = listOf(window, u"lstV_Vales"_s);
    ASSERT_EQ(vouchers->rowCount(), 1);
    testing_support::clickRow(vouchers, 0);
    // Deleting asks for confirmation, so the Yes is queued ahead of the click.
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(window, u"cmd_EXCLUIR"_s);
    // Both titles are checked, as cancelling just the first would not do. The rows stay in the
    // table, cancelled and flagged as deleted, with the date moved from 1 to 15 March.
    for (const qint64 title : titles) {
        const auto row = db().selectOne(u"SELECT * FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, { title });
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->flag(u"CANCELADA"_s));
        EXPECT_TRUE(row->flag(u"EXCLUIDO"_s));
        EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), u"marta"_s);
        EXPECT_EQ(row->date(u"DATA_ULT_ALT"_s), QDate(2024, 3, 15));
    }
}

} // namespace
