// The quotation window driven as a user would, on both engines.
#include "FaultInjection.h"
#include "ScreenCheck.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "common/SearchCallbackProtocol.h"
#include "platform/data/Database.h"
#include "platform/reports/ui/ReportPreview.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "sales/QuotationLinePrice.h"
#include "sales/ui/Form_Orcamento.h"
#include "shell/ui/ReportLauncher.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::find;

namespace {

// Builds the column value used throughout for money and quantities. The Decimal itself goes into
// the variant, so "33.33" never passes through a binary double. The text must be a plain SQL
// literal with a point, such as "7.5", because the parse result is dereferenced at once.
QVariant orcamentoValue(const char* text)
{
    return QVariant::fromValue(*platform::Decimal::fromSql(QString::fromLatin1(text)));
}

// Gives each test its own session, database rows and scripted dialogs, then the helpers that drive
// the window by widget name. Rows are stored first, then open() shows the window, and the checks
// read both the widgets and the tables. Answers to dialogs are queued before the click that raises
// them.
class Form_OrcamentoTest : public ::testing::Test {
protected:
    // Seeds the least a quotation needs, in dependency order: the company needs its entity, and
    // the customer row holds the ids of the payment terms and the carrier, so both exist before
    // it. The apostrophes in the names make the SQL carry quotes as ordinary data.
    Form_OrcamentoTest()
    {
        common::Session& session = m_session.session();
        // A fixed server date keeps expectations stable. The list's default range, the opening
        // date of a new quotation and the proposed export date are all checked against 3 June
        // 2024.
        session.DATA_SERVIDOR = QDate(2024, 6, 3);
        session.login.USUARIO_LOGADO = u"demo"_s;
        const qint64 own = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Quintara Ltda"_s } });
        m_empresa = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, own } });
        session.login.ID_EMPRESA_LOGADA = m_empresa;
        m_terms = db().insert(u"FORMA_PGTO"_s, u"ID_FORMA_PGTO"_s, { { u"Descricao"_s, u"28 DDL"_s }, { u"Parcelas"_s, 1 } });
        m_carrier = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Transportes Pau d'Alho"_s } });
        // The tela_orcamento flag is what makes picking this customer raise the commercial-notes
        // alert. Tests that pick it must therefore expect one extra message, while a customer
        // stored without the flag raises none.
        m_customer = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
            { { u"RazaoSocial"_s, u"Cliente D'Ávila"_s }, { u"CNPJ"_s, u"11222333000181"_s }, { u"tela_orcamento"_s, true },
                { u"ID_FORMA_PGTO"_s, m_terms }, { u"ID_ENTIDADE_TRANSP"_s, m_carrier } });
        db().insert(u"ENTIDADE_CONTATO"_s, u"ID_ENTIDADE_CONTATO"_s, { { u"ID_ENTIDADE"_s, m_customer }, { u"Nome"_s, u"Márcia"_s } });
        m_item = db().insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"DESCRI_INT_ITEM"_s, u"Eixo"_s }, { u"DESCRI_EXT_ITEM"_s, u"Eixo 20mm"_s } });
    }

    platform::Database& db() { return m_session.db(); }
    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }

    // The caller owns the window, and as a local of the test it is destroyed before the fixture's
    // session and dialogs. It is really shown, because isVisible() on a child is true only when
    // its ancestors are visible too.
    std::unique_ptr<sales::Form_Orcamento> open()
    {
        auto window = std::make_unique<sales::Form_Orcamento>();
        window->show();
        return window;
    }
    platform::ListView* list(QWidget& window) { return find<platform::ListView>(window, u"lstv_Orcamentos"_s); }
    platform::ListView* lines(QWidget& window) { return find<platform::ListView>(window, u"ListView_Itens"_s); }
    // Replaces the content of a line edit. insert() validates the result against the box's
    // validator, which setText() would bypass; an empty text simply leaves the box cleared. The
    // ASSERT ends this helper only, not the test that called it.
    void type(QWidget& window, const QString& name, const QString& text)
    {
        auto* box = find<QLineEdit>(window, name);
        ASSERT_NE(box, nullptr);
        box->clear();
        box->insert(text);
    }
    QString text(QWidget& window, const QString& name) { return find<QLineEdit>(window, name)->text(); }
    void click(QWidget& window, const QString& name) { testing_support::click(&window, name); }
    // Returns every message since the test began, questions included, in the order shown. Tests
    // therefore look at last(), or remember the size beforehand and take the part after it.
    QStringList messages() { return testing_support::messageTexts(m_dialogs); }
    // Stands in for the partner search window: it names the quotation window as the opener and
    // hands over the chosen id. The window must already be open to receive it. With a new record
    // open the pick fills the customer; on the list it becomes the filter.
    void pickPartner(qint64 id)
    {
        auto& search = common::searchProtocol(common::SearchKind::Partner);
        search.setOpenerTag(u"Form_Orcamento"_s);
        ASSERT_EQ(search.deliver(id), common::SearchCallbackProtocol::Delivery::Delivered);
    }
    // Reads the row straight from the table with no filter on EXCLUIDO, so a quotation deleted in
    // the window can still be found and its flag checked.
    std::optional<platform::Row> quotation(qint64 id)
    {
        return db().selectOne(u"SELECT * FROM ORCAMENTO WHERE ID_ORCAMENTO = ?"_s, { id });
    }
    // The registration date lies inside the default range of the list, so the quotation shows
    // without touching the filters. The total of 316 deliberately matches no line (those carry
    // 276), which lets a test tell the stored header total from a sum.
    qint64 storedQuotation()
    {
        return db().insert(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s,
            { { u"ID_EMPRESA"_s, m_empresa }, { u"ID_ENTIDADE"_s, m_customer }, { u"Status"_s, u"Em Aberto"_s },
                { u"DATA_CADASTRO"_s, QDate(2024, 6, 3) }, { u"Valor_Total"_s, orcamentoValue("316") } });
    }
    // Item 0 stands for a free-text line that refers to no registered item and is known only by
    // its description. The subtotal of 276 is 3 × 90 = 270 plus 6 of other charges, which are not
    // stored separately here.
    qint64 storedLine(qint64 q, qint64 item, const QString& status, const QString& descricao = {}, bool deleted = false)
    {
        return db().insert(u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s,
            { { u"ID_ORCAMENTO"_s, q }, { u"ID_ITEM"_s, item }, { u"DESCRI_INT_ITEM"_s, descricao }, { u"Status"_s, status },
                { u"Quantidade"_s, orcamentoValue("3") }, { u"Valor_Unitario"_s, orcamentoValue("90") }, { u"Valor_SubTotal"_s, orcamentoValue("276") },
                { u"Prazo_Entrega"_s, 2 }, { u"PrazoDiasUteis"_s, true }, { u"EXCLUIDO"_s, deleted } });
    }
    // Selects the quotation's row of the list.
    void select(QWidget& window, qint64 id)
    {
        // Looks the row up by the number shown in the first column instead of by position, so the
        // tests do not depend on how the list is sorted.
        const int row = testing_support::rowWith(list(window), 0, QString::number(id));
        ASSERT_GE(row, 0);
        testing_support::clickRow(list(window), row);
    }

    // The session is declared before the dialogs, so it is built first and destroyed last; the
    // constructor body can already use the database through it.
    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    qint64 m_empresa = 0;
    qint64 m_terms = 0;
    qint64 m_carrier = 0;
    qint64 m_customer = 0;
    qint64 m_item = 0;
};

// Saves with one bad box at a time and expects a message for that box and no stored row, then
// saves valid values and reads them back from the table as well as from the screen.
TEST_F(Form_OrcamentoTest, TheHeaderRefusesEachBadBoxThenStoresTheExactDiscount)
{
    auto window = open();
    EXPECT_EQ(window->windowTitle(), u"Orçamentos"_s);
    // The default range runs from the first day of the previous month to the last day of the
    // current one: with the server date at 03/06/2024 that is 01/05/2024 to 30/06/2024.
    EXPECT_EQ(text(*window, u"txt_Data_Inicio"_s), u"01/05/2024"_s);
    EXPECT_EQ(text(*window, u"txt_Data_Fim"_s), u"30/06/2024"_s);
    auto* tabs = find<QTabWidget>(*window, u"SSTab1"_s);
    EXPECT_EQ(tabs->tabText(0), u"Itens"_s);
    EXPECT_EQ(tabs->tabText(2), u"Follow-Up"_s);
    EXPECT_NE(find<QWidget>(*window, u"frm_Itens_Host"_s), nullptr);
    EXPECT_NE(find<QWidget>(*window, u"frm_FollowUp_Host"_s), nullptr);

    click(*window, u"cmd_NovoRegistro"_s);
    EXPECT_EQ(find<QLabel>(*window, u"lbl_Valores"_s)->text(), u"Valores do Produto : R$ 0,00\nValores de Frete : R$ 0,00"_s);
    EXPECT_EQ(text(*window, u"txt_DataAbertura"_s), u"03/06/2024"_s);
    // Saving before a customer is picked must give the very first message of the test. It is
    // verified further down with first(), after the alert and the refusals have been added behind
    // it.
    click(*window, u"cmd_SalvarOrcamento"_s);
    pickPartner(m_customer);
    const struct {
        const char* box;
        const char* typed;
        const char* message;
    } refusals[] = {
        { "txt_prazo_orcamento", "31/02/2024", "Adicione uma Data de Prazo Válida." },
        { "txt_desconto_Geral", "7,5%", "O valor informado em Desconto % não é um número (use só algarismos, com vírgula antes dos decimais)." },
        { "txt_prazo_Entrega_Padrao", "2,5", "Digite apenas números no campo Prazo de Entrega (em dias)" },
        { "txt_prazo_Entrega_Padrao", "abc", "Digite apenas números no campo Prazo de Entrega (em dias)" },
    };
    for (const auto& r : refusals) {
        type(*window, QString::fromLatin1(r.box), QString::fromUtf8(r.typed));
        click(*window, u"cmd_SalvarOrcamento"_s);
        EXPECT_EQ(messages().last(), QString::fromUtf8(r.message));
        // Emptying the box again makes the next refusal come from its own box and not from the one
        // before it.
        type(*window, QString::fromLatin1(r.box), {});
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO"_s), 0);
    EXPECT_EQ(messages().first(), u"Selecione um Cliente."_s);

    type(*window, u"txt_desconto_Geral"_s, u"7,5"_s);
    type(*window, u"txt_prazo_Entrega_Padrao"_s, {});
    // 2024 is a leap year, so 29 February is accepted where 31 February was refused.
    type(*window, u"txt_prazo_orcamento"_s, u"29/02/2024"_s);
    find<QPlainTextEdit>(*window, u"txt_ObsOrcamento"_s)->setPlainText(QString(10000, u'x'));
    click(*window, u"cmd_SalvarOrcamento"_s);
    EXPECT_EQ(messages().last(), u"Salvo com Sucesso."_s);
    const qint64 id = window->idOrcamentoAtual();
    ASSERT_GT(id, 0);
    const auto row = quotation(id);
    EXPECT_EQ(row->decimal(u"Desconto_Geral"_s), *platform::Decimal::fromSql(u"7.5"));
    // An empty delivery term is stored as zero; read back as a decimal it compares equal to 0.
    EXPECT_EQ(row->decimal(u"Prazo_Entrega_Padrao"_s), *platform::Decimal::fromSql(u"0"));
    EXPECT_EQ(row->date(u"Prazo"_s), QDate(2024, 2, 29));
    EXPECT_EQ(row->text(u"OBS"_s).size(), 10000);
    EXPECT_EQ(row->text(u"Status"_s), u"Em Aberto"_s);
    // Nobody typed the terms or the carrier in this test: both ids came from the customer's own
    // row when it was picked, and saving must keep them.
    EXPECT_EQ(row->int64(u"ID_FORMA_PGTO"_s), m_terms);
    EXPECT_EQ(row->int64(u"ID_ENTIDADE_TRANSP"_s), m_carrier);
    EXPECT_EQ(text(*window, u"txt_num_orcamento"_s), QString::number(id));
    EXPECT_EQ(text(*window, u"txt_desconto_Geral"_s), u"7,5"_s);

    // Closing the record returns to the list, which must already hold the new quotation. One row
    // also shows that the refused attempts left nothing behind.
    click(*window, u"cmd_fechar_registro"_s);
    ASSERT_EQ(list(*window)->rowCount(), 1);
    EXPECT_EQ(list(*window)->key(0), id);
}

// Picks a customer with terms, carrier, contact and alert flag, then one with none of them, to
// show that the second pick clears what the first had filled in.
TEST_F(Form_OrcamentoTest, TheCustomerBringsItsDefaultsAlertAndContact)
{
    auto window = open();
    click(*window, u"cmd_NovoRegistro"_s);
    pickPartner(m_customer);
    ASSERT_FALSE(m_dialogs->messages().empty());
    EXPECT_EQ(m_dialogs->messages().back().text, u"Cliente com Observações Comerciais a serem revisadas. Clique no Botão de Alerta!"_s);
    EXPECT_EQ(m_dialogs->messages().back().title, u"ATENÇÃO."_s);
    EXPECT_TRUE(find<QWidget>(*window, u"cmd_Avisos"_s)->isVisible());
    EXPECT_EQ(text(*window, u"txt_cliente"_s), u"Cliente D'Ávila"_s);
    EXPECT_EQ(text(*window, u"txt_CNPJ"_s), u"11222333000181"_s);
    EXPECT_EQ(find<platform::ComboBox>(*window, u"cbo_FormaPgtoPadrao"_s)->currentText(), u"28 DDL"_s);
    EXPECT_EQ(find<platform::ComboBox>(*window, u"cbo_Entidade_Tranps"_s)->currentText(), u"Transportes Pau d'Alho"_s);
    testing_support::pick(find<platform::ComboBox>(*window, u"cbo_contato"_s), u"Márcia"_s);
    // The contact was stored with a name only, so the box shows three empty parts joined by " / ",
    // which gives exactly this text.
    EXPECT_EQ(text(*window, u"txt_telefone"_s), u" /  / "_s);

    const qint64 plain = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Beta"_s } });
    pickPartner(plain);
    EXPECT_FALSE(find<QWidget>(*window, u"cmd_Avisos"_s)->isVisible());
    EXPECT_TRUE(find<platform::ComboBox>(*window, u"cbo_contato"_s)->currentText().isEmpty());
    EXPECT_TRUE(text(*window, u"txt_telefone"_s).isEmpty());
    EXPECT_TRUE(find<platform::ComboBox>(*window, u"cbo_FormaPgtoPadrao"_s)->currentText().isEmpty());
}

// The same partner search that fills a new quotation filters the list when no record is open.
// Clearing the customer box is enough to bring the other rows back, with no button pressed.
TEST_F(Form_OrcamentoTest, TheListFiltersByThePickedCustomerAndEmptyingShowsAll)
{
    const qint64 mine = storedQuotation();
    const qint64 other = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Beta"_s } });
    db().insert(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s,
        { { u"ID_EMPRESA"_s, m_empresa }, { u"ID_ENTIDADE"_s, other }, { u"DATA_CADASTRO"_s, QDate(2024, 6, 3) } });
    storedLine(mine, m_item, u"Aprovado"_s);
    // A deleted line next to a live one: the line count in the list must then be 1, not 2.
    storedLine(mine, m_item, u"Aprovado"_s, {}, true);
    auto window = open();
    EXPECT_EQ(list(*window)->rowCount(), 2);
    pickPartner(m_customer);
    EXPECT_EQ(messages().last(), u"Cliente com Observações Comerciais a serem revisadas. Clique no Botão de Alerta!"_s);
    ASSERT_EQ(list(*window)->rowCount(), 1);
    EXPECT_EQ(list(*window)->key(0), mine);
    EXPECT_EQ(list(*window)->listModel()->text(0, 2), u"1"_s);
    // The amount is the total stored on the quotation, 316, and not the 276 of its line.
    EXPECT_EQ(list(*window)->listModel()->text(0, 3), u"R$ 316,00"_s);
    find<QLineEdit>(*window, u"cbo_Pesquisa_Entidade"_s)->clear();
    EXPECT_EQ(list(*window)->rowCount(), 2);
}

// Covers the whole export: a cancelled question, an impossible date, then a valid one. Of the
// three lines only the approved one with a registered item reaches the order; the approved
// free-text line is reported, and the declined one is left out.
TEST_F(Form_OrcamentoTest, ExportMakesAnOrderAndTellsTheFreeTextLineAfterwards)
{
    // Quotes, a semicolon and a comment mark in a description must come through as plain text. The
    // message repeats them unchanged, and the queries on ORCAMENTO that follow show the table is
    // still there.
    const QString hostile = u"D'Ávila'; DROP TABLE ORCAMENTO; --"_s;
    const qint64 q = storedQuotation();
    storedLine(q, m_item, u"Aprovado"_s);
    storedLine(q, 0, u"Aprovado"_s, hostile);
    storedLine(q, m_item, u"Declinado"_s);
    auto window = open();
    select(*window, q);
    EXPECT_EQ(lines(*window)->rowCount(), 3);

    // Each answer is queued before the click, because the question is raised and answered inside
    // the click. An empty optional means the user cancelled.
    m_dialogs->answerInput(std::nullopt); // cancelled
    click(*window, u"cmd_Exportar_PedVenda"_s);
    m_dialogs->answerInput(u"32/13/2024"_s);
    click(*window, u"cmd_Exportar_PedVenda"_s);
    EXPECT_EQ(messages().last(), u"Adicione uma data do tipo DD/MM/AAAA no Prazo de Entrega."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PEDIDO_VENDA"_s), 0);

    m_dialogs->answerInput(u"03/06/2024"_s);
    click(*window, u"cmd_Exportar_PedVenda"_s);
    // The cancelled and the refused attempts count as well, so three questions are on record. The
    // proposed date is the server date of the session.
    ASSERT_EQ(m_dialogs->inputs().size(), 3u);
    EXPECT_EQ(m_dialogs->inputs().back().proposed, u"03/06/2024"_s);
    EXPECT_EQ(m_dialogs->inputs().back().title, u"Data Base para o Prazo de Entrega..."_s);
    EXPECT_EQ(
        messages().last(), u"O Item: "_s + hostile + u" - Não esta cadastro no Sistema, por isso não foi adicionado ao Pedido de Venda"_s);
    const qint64 order = db().scalar(u"SELECT ID_PEDIDO_VENDA FROM PEDIDO_VENDA"_s).toLongLong();
    EXPECT_EQ(quotation(q)->int64(u"N_Pedido_Venda"_s), order);
    // The base date is Monday 3 June and the line has a term of 2 with the working-days flag set.
    // The expected date is 6 June, not the 5 June that plain addition would give. Reading without
    // a WHERE works because one line alone was exported.
    EXPECT_EQ(db().scalar(u"SELECT Prazo_Entrega FROM PEDIDO_VENDA_ITENS"_s).toDate(), QDate(2024, 6, 6));
    // Exporting refreshes the list and leaves no lines displayed, so the quotation's row is looked
    // up again before its status and order number are read.
    EXPECT_EQ(lines(*window)->rowCount(), 0);
    const int row = testing_support::rowWith(list(*window), 0, QString::number(q));
    EXPECT_EQ(list(*window)->listModel()->text(row, 7), u"Pedido Gerado"_s);
    EXPECT_EQ(list(*window)->listModel()->text(row, 8), QString::number(order));
}

// Three ways for an export to end without an order: no quotation chosen, no line that qualifies,
// and a write that fails halfway.
TEST_F(Form_OrcamentoTest, NothingApprovedIsRefusedWithoutAQuestionAndAFailureWritesNothing)
{
    const qint64 open1 = storedQuotation();
    // A line must be both approved and registered. Here one line is registered but open and the
    // other approved but free text, so each meets half of the condition and the export is refused
    // before any date is asked.
    storedLine(open1, m_item, u"Em Aberto"_s);
    storedLine(open1, 0, u"Aprovado"_s, u"Peça especial"_s);
    const qint64 ready = storedQuotation();
    // The status is written in two different cases, and both lines must count as approved. The
    // second one is also needed to reach the injected failure.
    storedLine(ready, m_item, u"APROVADO"_s);
    storedLine(ready, m_item, u"aprovado"_s);
    auto window = open();
    // Every button of the list that works on the chosen quotation, pressed with none chosen,
    // asks for one and does nothing else.
    for (const QString& button : { u"cmd_Exportar_PedVenda"_s, u"cmd_Status_Aprovado_Todos_Itens"_s,
             u"cmd_Status_Declinado_Todos_Itens"_s, u"cmd_Duplicar_Orcamento"_s, u"cmd_EXCLUIR"_s }) {
        const qsizetype before = messages().size();
        click(*window, button);
        // Comparing everything added since the click proves there was exactly one message: no
        // question came before it and no second message after.
        EXPECT_EQ(messages().mid(before), QStringList { u"Selecione um Orçamento."_s }) << button.toStdString();
        EXPECT_EQ(m_dialogs->messages().back().title, u"ERRO."_s) << button.toStdString();
    }
    EXPECT_TRUE(m_dialogs->inputs().empty());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PEDIDO_VENDA"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO"_s), 2);
    select(*window, open1);
    click(*window, u"cmd_Exportar_PedVenda"_s);
    EXPECT_EQ(messages().last(), u"Um ou mais Item(s) não está(ão) APROVADO(s) e/ou não está(ão) cadastrado(s) no Sistema."_s);
    EXPECT_TRUE(m_dialogs->inputs().empty());

    // Only the insert of order line number 2 fails, so the order is already partly written at that
    // moment. Finding no PEDIDO_VENDA row afterwards shows that the header was undone together
    // with its lines.
    testing_support::failWritesOf(db(), u"PEDIDO_VENDA_ITENS"_s, u"INSERT"_s, u"NEW.NUM_ITEM = 2"_s);
    select(*window, ready);
    m_dialogs->answerInput(u"03/06/2024"_s);
    click(*window, u"cmd_Exportar_PedVenda"_s);
    EXPECT_TRUE(messages().last().startsWith(u"O Pedido de Venda não foi gerado; nada foi gravado."_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PEDIDO_VENDA"_s), 0);
    EXPECT_EQ(quotation(ready)->text(u"Status"_s), u"Em Aberto"_s);
}

// The source has already become an order, and one of its lines is deleted. The copy must start
// afresh: open status, order number 0, a single live line, and that line open and not marked as
// carried to an order.
TEST_F(Form_OrcamentoTest, DuplicatingAMigratedQuotationListsAnOpenCopy)
{
    const qint64 q = storedQuotation();
    db().update(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s, q, { { u"Status"_s, u"Pedido Gerado"_s }, { u"N_Pedido_Venda"_s, 9 } });
    const qint64 carried = storedLine(q, m_item, u"Aprovado"_s);
    db().update(u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s, carried, { { u"Pedido_Gerado"_s, true } });
    storedLine(q, m_item, u"Aprovado"_s, {}, true);
    auto window = open();
    click(*window, u"cmd_Duplicar_Orcamento"_s); // nothing chosen: asked to choose, nothing copied
    EXPECT_EQ(messages(), QStringList { u"Selecione um Orçamento."_s });
    select(*window, q);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_Duplicar_Orcamento"_s);
    // Message 0 is the request to choose a quotation from the first click, so the question sits at
    // index 1 and the confirmation at the end.
    EXPECT_EQ(m_dialogs->messages().at(1).text, u"Deseja criar uma Cópia do Orçamento [%1] ?"_s.arg(q));
    EXPECT_EQ(m_dialogs->messages().back().text, u"Orçamento [%1] Duplicado com Exito."_s.arg(q));
    EXPECT_EQ(m_dialogs->messages().back().title, u"Duplicado."_s);
    ASSERT_EQ(list(*window)->rowCount(), 2);
    // The copy is expected at the top of the list, above the older quotation it was made from.
    const qint64 copy = list(*window)->key(0);
    EXPECT_GT(copy, q);
    EXPECT_EQ(list(*window)->listModel()->text(0, 7), u"Em Aberto"_s);
    EXPECT_EQ(list(*window)->listModel()->text(0, 8), u"0"_s);
    select(*window, copy);
    ASSERT_EQ(lines(*window)->rowCount(), 1);
    EXPECT_EQ(lines(*window)->listModel()->text(0, 7), u"Em Aberto"_s);
    EXPECT_EQ(lines(*window)->listModel()->text(0, 8), u"NÃO"_s);
}

// Counts the previews announced by the report launcher instead of looking for windows. Each print
// button must add exactly one, and the options panel must stay open or close as the table says.
TEST_F(Form_OrcamentoTest, PrintsPreviewTheSelectedQuotationAndTheCustomerStatusNeedsACustomer)
{
    ASSERT_TRUE(m_session.installReportDefinitions());
    const qint64 q = storedQuotation();
    storedLine(q, m_item, u"Aprovado"_s);
    auto window = open();
    // Guarded pointers become null when a preview is destroyed elsewhere, so the deletes at the
    // end are harmless for one that has already gone.
    QList<QPointer<platform::reports::ReportPreview>> previews;
    const QMetaObject::Connection connection = QObject::connect(&shell::ReportLauncher::instance(), &shell::ReportLauncher::previewShown,
        [&previews](platform::reports::ReportPreview* p) { previews << QPointer<platform::reports::ReportPreview>(p); });
    auto* options = find<QWidget>(*window, u"Frame_OptPrint"_s);
    click(*window, u"cmd_Imprimir"_s);
    click(*window, u"cmd_ORCompleta"_s); // nothing selected: asked to choose, the options close
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_EQ(messages(), QStringList { u"Selecione um Orçamento."_s });
    EXPECT_FALSE(options->isVisible());

    select(*window, q);
    const struct {
        const char* button;
        bool staysOpen;
    } prints[] = { { "cmd_Print_ORGerencial", true }, { "cmd_ORCompleta", false }, { "cmd_ORSimples", false }, { "Command4", false } };
    for (const auto& p : prints) {
        // The options are opened only when hidden, because the first button of the table leaves
        // them open for the next one.
        if (!options->isVisible())
            click(*window, u"cmd_Imprimir"_s);
        const qsizetype before = previews.size();
        click(*window, QString::fromLatin1(p.button));
        EXPECT_EQ(previews.size(), before + 1) << p.button;
        EXPECT_EQ(options->isVisible(), p.staysOpen) << p.button;
    }
    // The launcher is a shared instance and the lambda refers to a local list, so the connection
    // has to be cut before that list goes out of scope.
    QObject::disconnect(connection);
    for (const auto& preview : previews)
        delete preview.data();

    click(*window, u"cmd_NovoRegistro"_s);
    click(*window, u"cmd_Status_Cliente"_s);
    EXPECT_EQ(messages().last(), u"Para Gerar Consulta Financeira, Adicione um Participante Válido."_s);
}

// Deletion is a flag, not a removal: the list no longer shows the quotation, yet its row is still
// in the table with EXCLUIDO set.
TEST_F(Form_OrcamentoTest, DeletingAsksAndHidesTheQuotation)
{
    const qint64 q = storedQuotation();
    auto window = open();
    click(*window, u"cmd_EXCLUIR"_s); // nothing chosen: asked to choose, nothing asked
    EXPECT_EQ(messages(), QStringList { u"Selecione um Orçamento."_s });
    select(*window, q);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_EXCLUIR"_s);
    // The confirming question is still the last message, so a successful deletion announces
    // nothing further.
    EXPECT_EQ(messages().last(), u"Orçamento : %1\n\nAtenção!! Deseja realmente Excluir esse Orçamento?"_s.arg(q));
    EXPECT_EQ(list(*window)->rowCount(), 0);
    EXPECT_TRUE(quotation(q)->flag(u"EXCLUIDO"_s));
}

// Opens one quotation by double click and then asks for another by number without closing the
// first. The number, the open id and the total must all belong to the second. The variable names
// are only labels; the database assigns the ids.
TEST_F(Form_OrcamentoTest, OpeningByNumberShowsThatQuotationWhateverTheWindowHeld)
{
    const qint64 seven = storedQuotation();
    const qint64 nine = storedQuotation();
    auto window = open();
    select(*window, seven);
    testing_support::doubleClickRow(list(*window), testing_support::rowWith(list(*window), 0, QString::number(seven)));
    EXPECT_EQ(text(*window, u"txt_num_orcamento"_s), QString::number(seven));
    window->ABRIR_ORCAMENTO(nine);
    EXPECT_EQ(text(*window, u"txt_num_orcamento"_s), QString::number(nine));
    EXPECT_EQ(window->idOrcamentoAberto(), nine);
    EXPECT_EQ(text(*window, u"txt_total_orcamento"_s), u"R$ 316,00"_s);
}

// On the smallest screen the quotation, its line entry and the line's buttons can be used.
TEST_F(Form_OrcamentoTest, TheLineEntryIsUsableOnTheSmallScreen)
{
    const qint64 id = storedQuotation();
    auto window = open();
    window->setGeometry(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
    select(*window, id);
    testing_support::doubleClickRow(list(*window), testing_support::rowWith(list(*window), 0, QString::number(id)));
    testing_support::checkScreen(window.get(), u"Form_Orcamento-cabecalho"_s);
    find<QTabWidget>(*window, u"SSTab1"_s)->setCurrentIndex(0);
    click(*window, u"cmd_AdicionarItem"_s);
    // Lets pending layout and paint events run first, so the check sees the entry panel at its
    // final size.
    QApplication::processEvents();
    testing_support::checkScreen(window.get(), u"Form_Orcamento-item"_s);
    for (const char* name : { "cbo_Produtos", "txt_Quantidade", "txt_vl_Unitario_Original", "txt_ObsCotacaoItem", "cmd_SalvarItemCotacao",
             "cmd_FecharItem", "cmd_abrir_lista_precos" })
        EXPECT_TRUE(testing_support::usableOnScreen(window.get(), QString::fromLatin1(name)));
}

// Every panel the quotation window opens, opened as a user opens it, pictured at 1366×768
// with no control crushed below its text or off the screen.
TEST_F(Form_OrcamentoTest, EveryPanelIsUsableOnTheSmallScreen)
{
    const qint64 id = storedQuotation();
    // The structure panels are reached by double-clicking the first line of the quotation, so at
    // least one line must exist.
    storedLine(id, m_item, u"Em Aberto"_s);
    const struct {
        const char* picture;
        std::function<void(QWidget&)> opens;
    } panels[] = {
        { "Form_Orcamento-lista-precos", [this](QWidget& w) {
             testing_support::clickTab(&w, u"SSTab1"_s, u"Itens"_s);
             click(w, u"cmd_ImportarItens"_s);
         } },
        { "Form_Orcamento-estrutura", [](QWidget& w) {
             testing_support::clickTab(&w, u"SSTab1"_s, u"Itens"_s);
             testing_support::doubleClickRow(find<platform::ListView>(w, u"ListView_Itens"_s), 0);
             testing_support::clickTab(&w, u"SSTab_Itens"_s, u"Estrutura do Item"_s);
         } },
        { "Form_Orcamento-estrutura-componente", [this](QWidget& w) {
             testing_support::clickTab(&w, u"SSTab1"_s, u"Itens"_s);
             testing_support::doubleClickRow(find<platform::ListView>(w, u"ListView_Itens"_s), 0);
             testing_support::clickTab(&w, u"SSTab_Itens"_s, u"Estrutura do Item"_s);
             click(w, u"cmd_AddEstruturaOrcamento"_s);
         } },
        { "Form_Orcamento-followup", [this](QWidget& w) {
             testing_support::clickTab(&w, u"SSTab1"_s, u"Follow-Up"_s);
             click(w, u"cmd_AdicionarFollowup"_s);
         } },
    };
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.picture);
        // A new window for each panel keeps tabs and entry panels left open by one case from
        // affecting the next.
        auto window = open();
        window->setGeometry(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
        select(*window, id);
        testing_support::doubleClickRow(list(*window), testing_support::rowWith(list(*window), 0, QString::number(id)));
        panel.opens(*window);
        QApplication::processEvents();
        // A panel that opens properly raises no message. The record is shared by all passes of the
        // loop, so a message from one panel also fails the ones after it; the joined text shows
        // which it was.
        EXPECT_TRUE(messages().isEmpty()) << messages().join(u" | "_s).toStdString();
        testing_support::checkScreen(window.get(), QString::fromLatin1(panel.picture));
    }
}

// Esc over typed work asks first, No the default; No keeps the quotation and what was typed,
// Yes closes the window. After the work is stored, Esc closes without a question.
TEST_F(Form_OrcamentoTest, EscapeOverTypedWorkAsksBeforeClosing)
{
    const qint64 id = storedQuotation();
    auto window = open();
    select(*window, id);
    testing_support::doubleClickRow(list(*window), testing_support::rowWith(list(*window), 0, QString::number(id)));
    auto* box = find<QLineEdit>(*window, u"txt_desconto_Geral"_s);
    box->setFocus();
    // Real key presses go in at the cursor, as a user's would, so the box may also hold the loaded
    // discount; that is why only the end of its text is checked later.
    testing_support::typeKeys(box, u"7"_s);
    m_dialogs->answerMessage(DialogAnswer::No);
    QTest::keyClick(box, Qt::Key_Escape);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages().back(), u"Deseja sair sem salvar?"_s);
    // Button 2 is No, so pressing Enter without reading keeps the typed work.
    EXPECT_EQ(m_dialogs->messages().back().defaultButton, 2);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(box->text().endsWith(u"7"_s));

    m_dialogs->answerMessage(DialogAnswer::Yes);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

} // namespace

namespace {

// The general discount typed in the header reprices every line once the user agrees.
TEST_F(Form_OrcamentoTest, AChangedGeneralDiscountRepricesTheLinesWhenAnsweredYes)
{
    const qint64 q = storedQuotation();
    const auto exact = [](const char* text) { return *platform::Decimal::fromSql(QString::fromLatin1(text)); };
    // Stores a line priced at a 10% discount by the program's own calculation, so it starts out
    // consistent. For 100 × 3 with freight 5 and other charges 1, the unit price is 90 and the
    // total 270 + 6 = 276.
    const auto line = [&](const char* original, const char* quantity, const char* freight, const char* other) {
        const auto price = sales::QuotationLinePrice::of(exact(original), exact("10"), exact(quantity), exact(freight), {}, exact(other));
        return db().insert(u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s,
            { { u"ID_ORCAMENTO"_s, q }, { u"ID_ITEM"_s, m_item }, { u"Status"_s, u"Em Aberto"_s },
                { u"Valor_Unitario_Original"_s, orcamentoValue(original) }, { u"Aliq_Desconto"_s, orcamentoValue("10") }, { u"Quantidade"_s, orcamentoValue(quantity) },
                { u"Valor_Frete"_s, orcamentoValue(freight) }, { u"Valor_Outras"_s, orcamentoValue(other) }, { u"Valor_Unitario"_s, QVariant::fromValue(price.unit) },
                { u"Valor_SubTotal"_s, QVariant::fromValue(price.total) }, { u"EXCLUIDO"_s, false } });
    };
    const qint64 a = line("100", "3", "5", "1");
    const qint64 b = line("33.33", "3", "0", "0");
    const qint64 c = line("19.99", "7", "0", "0");
    const auto subTotal = [this](qint64 id) {
        return db().selectOne(u"SELECT Valor_SubTotal FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO_ITEM = ?"_s, { id })->decimal(u"Valor_SubTotal"_s);
    };
    auto window = open();
    window->ABRIR_ORCAMENTO(q);

    type(*window, u"txt_desconto_Geral"_s, u"7,5"_s);
    m_dialogs->answerMessage(DialogAnswer::No);
    click(*window, u"cmd_SalvarOrcamento"_s);
    EXPECT_EQ(subTotal(a), exact("276")) << "No changes no line";

    // Saving 7,6 in between makes the final 7,5 a change again from the save before it. That gives
    // the question a reason to appear a second time, now answered Yes.
    type(*window, u"txt_desconto_Geral"_s, u"7,6"_s);
    m_dialogs->answerMessage(DialogAnswer::No);
    click(*window, u"cmd_SalvarOrcamento"_s);
    type(*window, u"txt_desconto_Geral"_s, u"7,5"_s);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_SalvarOrcamento"_s);
    // At 7.5% the unit price is 92.50, so 3 × 92.50 = 277.50 plus the untouched charges of 6 gives
    // 283.50. The discount applies to the price and not to the freight.
    EXPECT_EQ(subTotal(a), exact("283.50"));
    EXPECT_EQ(subTotal(b), exact("92.49"));
    // This line shows where rounding happens. 19.99 less 7.5% is 18.49075, and seven of those make
    // 129.43525, rounded to 129.44. Rounding the unit price to 18.49 first would give 129.43.
    EXPECT_EQ(subTotal(c), exact("129.44"));
    // The header total is the sum of the repriced lines, 283.50 + 92.49 + 129.44, and replaces the
    // 316 stored at the start.
    EXPECT_EQ(quotation(q)->decimal(u"Valor_Total"_s), exact("505.43"));
    EXPECT_EQ(text(*window, u"txt_total_orcamento"_s), u"R$ 505,43"_s);
}

// Approves and then declines all lines in one click each. An already declined line and lines
// without a registered item change too, while a deleted line and another quotation's line must
// keep their status.
TEST_F(Form_OrcamentoTest, BulkStatusButtonsSetEveryLiveLineOfTheSelectedQuotation)
{
    const qint64 q = storedQuotation();
    const qint64 other = storedQuotation();
    const qint64 first = storedLine(q, 0, u"Em Aberto"_s, u"Peça A"_s);
    const qint64 second = storedLine(q, 0, u"Declinado"_s, u"Peça B"_s);
    const qint64 deleted = storedLine(q, 0, u"Em Aberto"_s, u"Peça C"_s, true);
    const qint64 elsewhere = storedLine(other, 0, u"Em Aberto"_s, u"Peça D"_s);
    auto window = open();
    const auto status = [this](qint64 line) {
        return db().scalar(u"SELECT Status FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO_ITEM = ?"_s, { line }).toString();
    };
    select(*window, q);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_Status_Aprovado_Todos_Itens"_s);
    EXPECT_EQ(status(first), u"Aprovado"_s);
    EXPECT_EQ(status(second), u"Aprovado"_s);
    EXPECT_EQ(status(deleted), u"Em Aberto"_s);
    EXPECT_EQ(status(elsewhere), u"Em Aberto"_s);
    // The row is not selected again: the quotation must still be the chosen one after the first
    // bulk change for this second click to reach its lines.
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_Status_Declinado_Todos_Itens"_s);
    EXPECT_EQ(status(first), u"Declinado"_s);
    EXPECT_EQ(status(second), u"Declinado"_s);
    EXPECT_EQ(status(elsewhere), u"Em Aberto"_s);
}

} // namespace
