// The buyer's window driven as a user would, on both engines.
#include "ReceiptFixture.h"
#include "ScreenCheck.h"
#include "StoredRow.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "common/LoginAccess.h"
#include "common/SearchCallbackProtocol.h"
#include "platform/data/Database.h"
#include "platform/reports/ui/ReportPreview.h"
#include "platform/widgets/ListModel.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "purchasing/PurchaseOrderLines.h"
#include "purchasing/Requisitions.h"
#include "purchasing/ui/Form_Cotacao.h"
#include "purchasing/ui/Form_PedidoCompras.h"
#include "purchasing/ui/Form_RecebimentoMaterial.h"
#include "purchasing/ui/form_Requisicao.h"
#include "shell/ui/ReportLauncher.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::find;

namespace {

// Logs in a buyer who may approve offers up to 270.00 and adds one item and one supplier. The
// helpers then work the window by control name, while scripted dialogs collect the messages shown
// and give the answers queued by the test.
class Form_CotacaoTest : public ::testing::Test {
protected:
    // Rows are added in the order of their references: the owner before its company, the unit
    // before its item. The ids the tests need later are kept in members.
    Form_CotacaoTest()
    {
        common::Session& session = m_session.session();
        // A fixed server date makes the deadlines predictable: a requisition due on 15/02/2026 is
        // due today, one due on 20/02/2026 still has time. The red mark in the pending list is
        // tested against this.
        session.DATA_SERVIDOR = QDate(2026, 2, 15);
        session.login.USUARIO_LOGADO = u"compras"_s;
        const qint64 owner = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Quintara"_s } });
        m_empresa = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, owner } });
        // The company's id is known only after its insert. Requisitions made by the helper below
        // carry the same id, so they belong to the company logged in.
        session.login.ID_EMPRESA_LOGADA = m_empresa;
        // The limit is chosen to be met exactly: 3 units at 90,00 make 270,00, while 3 units at
        // 90,01 make 270,03 and go over it.
        m_user = db().insert(u"USUARIOS"_s, u"ID_USUARIO"_s,
            { { u"Usuario"_s, u"compras"_s }, { u"Aprovar_Cotacao"_s, true }, { u"Valor_Aprovado"_s, QVariant::fromValue(dec("270.00")) } });
        session.login.ID_USUARIO_LOGADO = m_user;
        common::setLoginKind(common::LoginKind::User);
        const qint64 unit = db().insert(u"UNIDADES"_s, u"ID_Unidade"_s, { { u"Unidade"_s, u"KG"_s } });
        m_item = db().insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"DESCRI_EXT_ITEM"_s, u"AREIA FINA"_s }, { u"ID_Unidade"_s, unit } });
        // The apostrophe is deliberate test data: it would end the literal early in a statement
        // that pasted the name in as text.
        m_supplier = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Areal D'Ávila"_s }, { u"Tipo_Fornecedor"_s, true } });
    }
    // The login kind is set through a free function and not kept in m_session, so it has to be put
    // back here, or a later test would start out logged in.
    ~Form_CotacaoTest() override { common::setLoginKind(common::LoginKind::None); }

    // The result is dereferenced without a check, so pass a valid literal written with a decimal
    // point, not the comma used in the window's boxes.
    static platform::Decimal dec(const char* text) { return *platform::Decimal::fromSql(QString::fromLatin1(text)); }
    platform::Database& db() { return m_session.db(); }
    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }

    // Rows a test expects in the lists are inserted before this call. The caller owns the window,
    // which closes as the pointer goes out of scope.
    std::unique_ptr<purchasing::Form_Cotacao> open()
    {
        auto window = std::make_unique<purchasing::Form_Cotacao>();
        window->show();
        return window;
    }
    // Adds a requisition for 3 units of the fixture's item. With aprovada false it shows up as
    // pending, with true it is already under quotation.
    qint64 requisition(bool aprovada, std::optional<qint64> id = {}, const QDate& prazo = QDate(2026, 2, 20))
    {
        // The note has two spaces on either side on purpose: the entry's label shows it trimmed,
        // while a requisition confirmed unchanged must keep them in the row.
        platform::ColumnValues values { { u"ID_EMPRESA"_s, m_empresa }, { u"ID_ITEM"_s, m_item }, { u"QUANTIDADE"_s, 3 },
            { u"PRAZO_REQUISICAO"_s, prazo }, { u"DATA_CADASTRO"_s, QDate(2026, 2, 2) }, { u"SOLICITANTE"_s, u"ana"_s },
            { u"OBS"_s, u"  peneirada  "_s }, { u"Referencia_Cliente"_s, u"OS 5"_s }, { u"APROVADA"_s, aprovada }, { u"REPROVADA"_s, false },
            { u"Pedido_Gerado"_s, false }, { u"EXCLUIDO"_s, false } };
        // The id is written only when a test asks for one, as the printing test does with 7 and
        // 12; otherwise the database numbers the row.
        if (id)
            values.emplace_back(u"ID_REQUISICAO"_s, *id);
        return db().insert(u"COMPRAS_REQUISICAO"_s, u"ID_REQUISICAO"_s, values);
    }
    platform::ListView* list(QWidget& window, const QString& name) { return find<platform::ListView>(window, name); }
    // Replaces the text of a box and then reports the box as left, which is when the window works
    // out its derived prices. A test that sets text without leaving the box calls setText() or
    // clear() itself.
    void type(QWidget& window, const QString& name, const QString& text)
    {
        auto* box = find<QLineEdit>(window, name);
        // A failed ASSERT ends this helper, not the test that called it, so the test goes on with
        // the box untouched and reports further failures.
        ASSERT_NE(box, nullptr);
        box->clear();
        box->insert(text);
        // The event is sent straight to the box, so it works without an active window and moves no
        // real focus. Tests that depend on where the focus is use mouse clicks instead.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    QString text(QWidget& window, const QString& name) { return find<QLineEdit>(window, name)->text(); }
    void click(QWidget& window, const QString& name) { testing_support::click(&window, name); }
    QStringList messages() { return testing_support::messageTexts(m_dialogs); }
    // Takes the place of the partner search: it names the quotation window as the opener and hands
    // over the id as if it had been chosen there. The tag is set before the delivery, and the
    // entry has to be open to receive the supplier.
    void pickSupplier(qint64 id)
    {
        auto& search = common::searchProtocol(common::SearchKind::Partner);
        search.setOpenerTag(u"Form_Cotacao"_s);
        ASSERT_EQ(search.deliver(id), common::SearchCallbackProtocol::Delivery::Delivered);
    }
    // Opens the entry for a new offer of the first requisition under quotation and types it.
    void enterOffer(QWidget& window, const QString& price, const QString& discount, const QString& quantity, bool fit)
    {
        // A plain click comes first, as in a real double click, so the row is selected before it
        // is opened.
        testing_support::clickRow(list(window, u"lstv_Cotacao"_s), 0);
        testing_support::doubleClickRow(list(window, u"lstv_Cotacao"_s), 0);
        pickSupplier(m_supplier);
        type(window, u"txt_vl_Unitario_Original"_s, price);
        type(window, u"txt_PercentualDesconto"_s, discount);
        // Overwrites the quantity proposed from the requisition. As type() leaves the box each
        // time, the unit price and subtotal are up to date when this helper returns.
        type(window, u"txt_Qtde"_s, quantity);
        type(window, u"txt_Prazo_Entrega"_s, u"10/03/2026"_s);
        find<QCheckBox>(window, u"chk_gerar_pedido"_s)->setChecked(fit);
    }

    // Declared before the dialogs and therefore destroyed after them; the constructor body relies
    // on it being ready.
    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    qint64 m_empresa = 0;
    qint64 m_user = 0;
    qint64 m_item = 0;
    qint64 m_supplier = 0;
};

TEST_F(Form_CotacaoTest, PendingRequisitionsAreSentForQuotation)
{
    // This one is added first but is due later, 20/02 against 15/02, so the order of the list
    // shows whether it goes by deadline or by entry.
    const qint64 first = requisition(false);
    const qint64 second = requisition(false, {}, QDate(2026, 2, 15));
    auto window = open();
    EXPECT_EQ(window->windowTitle(), u"Cotações de Preços"_s);
    auto* tabs = find<QTabWidget>(*window, u"SSTab_Cotacao"_s);
    EXPECT_EQ(tabs->currentIndex(), 0);
    // With no offer opened yet, the third tab cannot be entered.
    EXPECT_FALSE(tabs->isTabEnabled(2));
    tabs->setCurrentIndex(1);
    auto* pending = list(*window, u"ListV_ItensRequisicao"_s);
    ASSERT_EQ(pending->rowCount(), 2);
    // The requisition due on 15/02 comes before the one due on 20/02, although it was added
    // second.
    EXPECT_EQ(pending->key(0), second);
    // Column 6 is red for the requisition due on the session's date. The one due five days later
    // has no colour set at all, so the lookup gives an invalid colour.
    EXPECT_EQ(pending->listModel()->row(0).foreground.value(6), QColor(255, 0, 0));
    EXPECT_FALSE(pending->listModel()->row(1).foreground.value(6).isValid());

    // Pressed with nothing ticked, the button asks no question: the hint is the one message, and
    // both requisitions stay pending.
    click(*window, u"cmd_aprovar_Req"_s);
    EXPECT_EQ(messages(), QStringList { u"Selecione pelo menos uma Requisição para Aprovar."_s });
    pending->setChecked(0, true);
    pending->setChecked(1, true);
    // The answer is queued before the click, because the question comes up while the click is
    // still being handled.
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_aprovar_Req"_s);
    EXPECT_EQ(messages().back(), u"Requisição(ões) Enviada(s) com Sucesso."_s);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(pending->rowCount(), 0);
    // Both requisitions leave the pending list and appear under quotation, again with the earlier
    // deadline first. Column 1 holds the id.
    EXPECT_EQ(testing_support::column(list(*window, u"lstv_Cotacao"_s), 1),
        (QStringList { QString::number(second), QString::number(first) }));
}

// The ticked requisitions deleted or sent by another workstation after the tick: sending
// changes nothing and says so, never "com Sucesso".
TEST_F(Form_CotacaoTest, TickedRequisitionsGoneElsewhereAreToldNoneChanged)
{
    // A user name unlike the window's own login. Rows last changed by it were written by the other
    // workstation, so a write from this window would show as a different name.
    const common::AuditStamp theirs { QDate(2026, 2, 4), QTime(8, 15), u"wPz"_s };
    const qint64 deleted = requisition(false);
    const qint64 sent = requisition(false, {}, QDate(2026, 2, 15));
    auto window = open();
    find<QTabWidget>(*window, u"SSTab_Cotacao"_s)->setCurrentIndex(1);
    auto* pending = list(*window, u"ListV_ItensRequisicao"_s);
    ASSERT_EQ(pending->rowCount(), 2);
    pending->setChecked(0, true);
    pending->setChecked(1, true);
    {
        // A second connection plays the other workstation. It is closed at the end of the block,
        // before the window acts, while the window's list still shows both rows as they were.
        auto other = m_session.openAnother();
        purchasing::EXCLUIR_REQUISICAO(*other, theirs, m_empresa, deleted);
        // Returns how many requisitions it changed; 1 proves that this row was still pending when
        // the other workstation sent it.
        ASSERT_EQ(purchasing::APROVAR_REQUISICAO(*other, theirs, m_empresa, { sent }), 1);
    }
    // Counts the rows still carrying the other workstation's name: 2 before the click, and 2 after
    // it if the window wrote nothing.
    const auto state = [&] {
        return db().scalar(u"SELECT COUNT(*) FROM COMPRAS_REQUISICAO WHERE USUARIO_ULT_ALT = ? AND ID_REQUISICAO IN (?, ?)"_s,
                       { u"wPz"_s, deleted, sent })
            .toInt();
    };
    ASSERT_EQ(state(), 2);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_aprovar_Req"_s);
    // The clerk's Yes does not decide the message; the number of rows really changed does, and
    // here that is none.
    EXPECT_EQ(messages().back(), QString::fromUtf8(purchasing::kNoRequisitionChangedMessage));
    EXPECT_TRUE(messages().filter(u"com Sucesso"_s).isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(state(), 2) << "nothing written";
    // The requisition deleted elsewhere must stay deleted and not be revived by being sent.
    EXPECT_TRUE(db().selectOne(u"SELECT EXCLUIDO FROM COMPRAS_REQUISICAO WHERE ID_REQUISICAO = ?"_s, { deleted })->flag(u"EXCLUIDO"_s));
    EXPECT_EQ(pending->rowCount(), 0) << "the list shows what is stored";
}

TEST_F(Form_CotacaoTest, PrintingPassesTheTickedIdsAndDeletingNeedsATick)
{
    // The report definitions have to be in place before the print button is pressed, since a
    // preview is opened from them.
    ASSERT_TRUE(m_session.installReportDefinitions());
    (void)requisition(true, 7);
    (void)requisition(true, 12);
    auto window = open();
    auto* quoting = list(*window, u"lstv_Cotacao"_s);
    ASSERT_EQ(quoting->rowCount(), 2);
    quoting->setChecked(0, true);
    quoting->setChecked(1, true);
    // Guarded pointers turn null if a preview is destroyed on its own, which keeps the clean-up
    // below from deleting it twice.
    QList<QPointer<QWidget>> previews;
    // The launcher is a shared instance that outlives this test, and the lambda holds a reference
    // to a local list. The connection is therefore cut right after the click.
    const auto connection = QObject::connect(&shell::ReportLauncher::instance(), &shell::ReportLauncher::previewShown,
        [&previews](platform::reports::ReportPreview* p) { previews << QPointer<QWidget>(p); });
    click(*window, u"cmd_Itens_Cotar_Todos_Selecionados"_s);
    QObject::disconnect(connection);
    // The ids are passed as one text: a leading 0 and then the two ticked requisitions, 12 before
    // 7.
    EXPECT_EQ(window->requisitionIdText(), u"0,12,7"_s);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(previews.size(), 1);
    for (const auto& preview : previews)
        delete preview.data();

    // The ticks set for printing are taken off by hand, so that the deletion starts with nothing
    // ticked.
    for (int row = 0; row < 2; ++row)
        quoting->setChecked(row, false);
    click(*window, u"cmd_Excluir_Cotacao"_s);
    EXPECT_TRUE(messages().contains(u"Nenhuma requisição Selecionada."_s));
    quoting->setChecked(1, true);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_Excluir_Cotacao"_s);
    // Deleting marks the row and does not remove it: one of the two requisitions now has EXCLUIDO
    // set, and the list has dropped it.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM COMPRAS_REQUISICAO WHERE EXCLUIDO = ?"_s, { true }), 1);
    EXPECT_EQ(quoting->rowCount(), 1);

    // click() is used because it emits clicked() as a user's press does, which setChecked() does
    // not. Requisitions that already have an order are closed to ordering, marking, saving and
    // deleting.
    find<QRadioButton>(*window, u"opt_pedido_gerado"_s)->click();
    for (const char16_t* name : { u"cmd_Gerar_Ped", u"cmd_comprar_Item", u"cmd_SalvarItem", u"cmd_Excluir_Cotacao" })
        EXPECT_FALSE(find<QWidget>(*window, QString::fromUtf16(name))->isEnabled()) << QString::fromUtf16(name).toStdString();
    find<QRadioButton>(*window, u"opt_aprovadas"_s)->click();
    EXPECT_TRUE(find<QWidget>(*window, u"cmd_Gerar_Ped"_s)->isEnabled());
}

TEST_F(Form_CotacaoTest, AnOfferIsDerivedCheckedAndSavedWithinTheLimit)
{
    const qint64 req = requisition(true);
    auto window = open();
    testing_support::clickRow(list(*window, u"lstv_Cotacao"_s), 0);
    testing_support::doubleClickRow(list(*window, u"lstv_Cotacao"_s), 0);
    // The entry proposes the requisition's quantity, 3, so no quantity is typed in this first
    // offer.
    EXPECT_EQ(text(*window, u"txt_Qtde"_s), u"3,00"_s);
    // The label joins the item's name, the note and the customer's reference with CR LF. The
    // note's outer spaces are gone here, though they are stored.
    EXPECT_EQ(find<QLabel>(*window, u"lbl_nome_Produto"_s)->text(), u"AREIA FINA\r\nOBS: peneirada\r\nReferencia: OS 5"_s);
    type(*window, u"txt_vl_Unitario_Original"_s, u"100"_s);
    type(*window, u"txt_PercentualDesconto"_s, u"10"_s);
    // Freight is typed to show that it stays out of the subtotal: 100 less 10 % is 90,00, times 3
    // is 270,00, not 285,00.
    type(*window, u"txt_Valor_Frete"_s, u"15"_s);
    EXPECT_EQ(text(*window, u"txt_valor_unitario"_s), u"90,00"_s);
    EXPECT_EQ(text(*window, u"txt_subTotal"_s), u"270,00"_s);
    type(*window, u"txt_Prazo_Entrega"_s, u"10/03/2026"_s);
    click(*window, u"cmd_SalvarItem"_s);
    // Everything but the supplier is filled in, so the refusal can be put down to that alone. The
    // entry stays open for the next step.
    EXPECT_EQ(messages(), QStringList { u"Adicione um Fornecedor válido."_s });

    // Exactly the limit saves fit to buy.
    pickSupplier(m_supplier);
    find<QCheckBox>(*window, u"chk_gerar_pedido"_s)->setChecked(true);
    click(*window, u"cmd_SalvarItem"_s);
    // Still the one message from before: a save that succeeds says nothing, and the closed entry
    // and the new row in the list are the signs of it.
    EXPECT_EQ(messages().size(), 1);
    EXPECT_FALSE(find<QWidget>(*window, u"frame_AdicionarItens"_s)->isVisible());
    ASSERT_EQ(list(*window, u"ListV_Cotando"_s)->rowCount(), 1);
    const auto row = db().selectOne(u"SELECT * FROM COMPRAS_COTACAO WHERE ID_REQUISICAO = ?"_s, { req });
    EXPECT_TRUE(row->flag(u"Gerar_Pedido"_s));
    EXPECT_EQ(row->decimal(u"SubTotal"_s), dec("270"));
    EXPECT_EQ(row->int64(u"ID_ENTIDADE"_s), m_supplier);
    EXPECT_EQ(list(*window, u"ListV_Cotando"_s)->listModel()->text(0, 11), u"SIM"_s);

    // A cent over the limit is refused, also with a lower subtotal typed over it.
    enterOffer(*window, u"90,01"_s, {}, u"3"_s, true);
    // The subtotal is 3 × 90,01 = 270,03 against a limit of 270,00.
    click(*window, u"cmd_SalvarItem"_s);
    // setText() does not leave the box, so the 1,00 stays in it up to the save. The same refusal
    // again shows that the limit is not judged by the typed subtotal.
    find<QLineEdit>(*window, u"txt_subTotal"_s)->setText(u"1,00"_s);
    click(*window, u"cmd_SalvarItem"_s);
    EXPECT_EQ(messages().mid(1),
        (QStringList { u"Valor excede o máximo permitido para o Usuário."_s, u"Valor excede o máximo permitido para o Usuário."_s }));
    // The right is withdrawn in the database while the window is open. The next save must notice
    // it, so the permission cannot be one remembered from the login or from the opening.
    db().execute(u"UPDATE USUARIOS SET Aprovar_Cotacao = ? WHERE ID_USUARIO = ?"_s, { false, m_user });
    click(*window, u"cmd_SalvarItem"_s);
    EXPECT_EQ(messages().back(), u"Usuário sem permissão para Autorizar Cotação."_s);
    // Without the fit-to-buy mark neither right nor limit stands in the way, and the check of the
    // unit price is reached.
    find<QCheckBox>(*window, u"chk_gerar_pedido"_s)->setChecked(false);
    // Cleared without leaving the box, since leaving it would work the price out again and fill
    // it.
    find<QLineEdit>(*window, u"txt_valor_unitario"_s)->clear();
    click(*window, u"cmd_SalvarItem"_s);
    EXPECT_EQ(messages().back(), u"Adicione um Valor Unitário válido."_s);
    // The four refused saves above wrote nothing; the one row is the first offer.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM COMPRAS_COTACAO"_s), 1);

    // A price of nothing is still a price.
    type(*window, u"txt_vl_Unitario_Original"_s, u"0"_s);
    // A typed 0 gives 0,00 in both derived boxes, which differs from an empty box: the save
    // accepts the one and refused the other just now.
    EXPECT_EQ(text(*window, u"txt_valor_unitario"_s), u"0,00"_s);
    EXPECT_EQ(text(*window, u"txt_subTotal"_s), u"0,00"_s);
    // The number of messages is noted so that a silent, successful save can be told from one more
    // refusal.
    const qsizetype told = messages().size();
    click(*window, u"cmd_SalvarItem"_s);
    EXPECT_EQ(messages().size(), told);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM COMPRAS_COTACAO"_s), 2);
}

// A unit price typed over the one worked out from the price before discount is worked out again
// as the clerk leaves its box for another (no price before discount: 0,00). The entry's way out
// pressed is no leaving of the box: answered No, the clerk is back in it as typed; the box left
// for the next one then shows the worked-out price, and the save stores just what it shows.
TEST_F(Form_CotacaoTest, ATypedUnitPriceLeftAnsweredNoShowsWhatTheSaveStores)
{
    const qint64 req = requisition(true);
    auto window = open();
    // Real focus is the subject here, and Qt gives it only to an active window. The event sent by
    // type() would count as leaving the box and hide the difference being tested.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    testing_support::clickRow(list(*window, u"lstv_Cotacao"_s), 0);
    testing_support::doubleClickRow(list(*window, u"lstv_Cotacao"_s), 0);
    pickSupplier(m_supplier);
    auto* unitario = find<QLineEdit>(*window, u"txt_valor_unitario"_s);
    auto* contato = find<QLineEdit>(*window, u"txt_Contato"_s);
    QTest::mouseClick(contato, Qt::LeftButton);
    // A second box is filled as well, to show that answering No keeps the rest of the entry and
    // not just the price.
    QTest::keyClicks(contato, u"Rui"_s);
    QTest::mouseClick(unitario, Qt::LeftButton);
    // Typed key by key with the focus left in the box, so nothing has been worked out yet when the
    // close button is pressed.
    QTest::keyClicks(unitario, u"50"_s);
    m_dialogs->answerMessage(DialogAnswer::No);
    QTest::mouseClick(find<QPushButton>(*window, u"cmd_FecharAdicionaItens"_s), Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList { u"Deseja sair sem salvar?"_s });
    ASSERT_TRUE(find<QWidget>(*window, u"frame_AdicionarItens"_s)->isVisible()) << "No keeps the entry";
    // It would read 0,00 if pressing the close button had counted as leaving the box.
    EXPECT_EQ(unitario->text(), u"50"_s) << "No keeps what was typed";
    EXPECT_TRUE(unitario->hasFocus()) << "No puts the clerk back in the box";
    EXPECT_EQ(text(*window, u"txt_Contato"_s), u"Rui"_s);

    auto* prazo = find<QLineEdit>(*window, u"txt_Prazo_Entrega"_s);
    // A real click into the next box moves the focus, and this does count as leaving: with no
    // price before discount the typed 50 gives way to 0,00.
    QTest::mouseClick(prazo, Qt::LeftButton);
    EXPECT_EQ(unitario->text(), u"0,00"_s) << "left for the next box, the price is worked out";
    QTest::keyClicks(prazo, u"10/03/2026"_s);
    click(*window, u"cmd_SalvarItem"_s);
    // The question about leaving is still the only message, so the save went through without a
    // refusal.
    EXPECT_EQ(messages().size(), 1) << messages().join(u" | "_s).toStdString();
    const auto row = db().selectOne(u"SELECT * FROM COMPRAS_COTACAO WHERE ID_REQUISICAO = ?"_s, { req });
    ASSERT_TRUE(row);
    // The stored price is the 0,00 the box showed, not the 50 typed before it.
    EXPECT_EQ(row->decimal(u"Valor_Unitario"_s), dec("0"));
    EXPECT_EQ(row->text(u"Contato"_s), u"Rui"_s);
}

// The requisition lists and the offer entry, opened as a user opens them on the smallest
// screen: a picture of each, and every control shown reachable, readable and captioned.
TEST_F(Form_CotacaoTest, EveryPanelIsUsableAtTheSmallScreen)
{
    requisition(true);
    auto window = open();
    // The window is sized to the smallest supported screen before anything is checked, and the
    // pending events are processed so that the layout has settled by then.
    window->setGeometry(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
    QApplication::processEvents();
    testing_support::checkScreen(window.get(), u"Form_Cotacao-lista"_s);
    ASSERT_TRUE(testing_support::clickTab(window.get(), u"SSTab_Cotacao"_s, u"Requisições Adicionadas"_s));
    testing_support::checkScreen(window.get(), u"Form_Cotacao-requisicoes"_s);
    ASSERT_TRUE(testing_support::clickTab(window.get(), u"SSTab_Cotacao"_s, u"Cotações"_s));
    // The offer entry is reached by double-clicking a requisition, so the list has to be in front
    // again first.
    testing_support::clickRow(list(*window, u"lstv_Cotacao"_s), 0);
    testing_support::doubleClickRow(list(*window, u"lstv_Cotacao"_s), 0);
    QApplication::processEvents();
    testing_support::checkScreen(window.get(), u"Form_Cotacao-oferta"_s);
    EXPECT_TRUE(testing_support::showsNoInternalNames(window.get()));
    // These controls belong to the offer entry, open at this point, and are checked one by one
    // because an offer cannot be typed and saved without them.
    for (const char* name : { "txt_vl_Unitario_Original", "txt_Qtde", "txt_Prazo_Entrega", "chk_gerar_pedido", "cmd_SalvarItem" })
        EXPECT_TRUE(testing_support::usableOnScreen(window.get(), QString::fromLatin1(name)));
}

// "Gerar Pedido" turns the ticked requisition's fit offer into a purchase order of its supplier.
TEST_F(Form_CotacaoTest, GeneratingMakesTheOrderOfTheTickedRequisitionsFitOffer)
{
    const qint64 req = requisition(true);
    auto window = open();
    // Nothing is ticked and there is no offer yet; a single message covers both cases.
    click(*window, u"cmd_Gerar_Ped"_s);
    EXPECT_EQ(messages().back(), u"Nenhuma requisição Selecionada. Ou não encontrado Cotações aptas a gerar pedido."_s);

    testing_support::clickRow(list(*window, u"lstv_Cotacao"_s), 0);
    testing_support::doubleClickRow(list(*window, u"lstv_Cotacao"_s), 0);
    enterOffer(*window, u"90"_s, {}, u"3"_s, true);
    pickSupplier(m_supplier);
    click(*window, u"cmd_SalvarItem"_s);
    // The offer comes to 3 × 90 = 270, just within the user's limit, so it is saved with its mark.
    // The order below can be generated only from such an offer.
    ASSERT_EQ(count(u"SELECT COUNT(*) FROM COMPRAS_COTACAO WHERE Gerar_Pedido = ?"_s, { true }), 1);

    // The tick goes on the requisition, not on the offer; the generation finds the fit offer by
    // itself.
    list(*window, u"lstv_Cotacao"_s)->setChecked(0, true);
    click(*window, u"cmd_Gerar_Ped"_s);
    EXPECT_EQ(messages().back(), u"PEDIDOS GERADOS COM SUCESSO."_s);
    const auto order = db().selectOne(u"SELECT * FROM COMPRAS_PEDIDO WHERE ID_EMPRESA = ?"_s, { m_empresa });
    ASSERT_TRUE(order);
    // The order takes its supplier from the offer, since the requisition names none.
    EXPECT_EQ(order->int64(u"ID_ENTIDADE"_s), m_supplier);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA = ?"_s, { order->int64(u"ID_PEDIDO_COMPRA"_s) }), 1);
    // The requisition is marked as ordered along with the order's creation.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM COMPRAS_REQUISICAO WHERE ID_REQUISICAO = ? AND Pedido_Gerado = ?"_s, { req, true }), 1);
}

TEST_F(Form_CotacaoTest, MarkingFitToBuyAsksAndKeepsTheEditedQuotation)
{
    (void)requisition(true);
    auto window = open();
    // 10 less 33,333 % is 6,6667, rounded to 6,67. The subtotal is worked out from the rounded
    // price, 3 × 6,67 = 20,01; from the unrounded one it would be 20,00.
    enterOffer(*window, u"10"_s, u"33,333"_s, u"3"_s, false);
    EXPECT_EQ(text(*window, u"txt_valor_unitario"_s), u"6,67"_s);
    EXPECT_EQ(text(*window, u"txt_subTotal"_s), u"20,01"_s);
    click(*window, u"cmd_SalvarItem"_s);
    // A second offer for the same requisition is added beside the first and does not replace it.
    enterOffer(*window, u"20"_s, {}, u"1"_s, false);
    click(*window, u"cmd_SalvarItem"_s);
    auto* offers = list(*window, u"ListV_Cotando"_s);
    ASSERT_EQ(offers->rowCount(), 2);
    // The list shows the newest offer first, so row 1 is the one entered first.
    const qint64 newest = offers->key(0);
    const qint64 oldest = offers->key(1);
    EXPECT_GT(newest, oldest);

    testing_support::clickRow(offers, 1);
    // No is tried before Yes, to show that the question alone marks nothing.
    m_dialogs->answerMessage(DialogAnswer::No);
    click(*window, u"cmd_comprar_Item"_s);
    // The question names the id of the selected offer, so the clerk can see which of the two will
    // be marked.
    EXPECT_EQ(messages().back(), u"Cotação nº: %1 - Deseja marcar essa cotação apta para comprar?"_s.arg(oldest));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM COMPRAS_COTACAO WHERE Gerar_Pedido = ?"_s, { true }), 0);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_comprar_Item"_s);
    // The id is part of the condition: marking the other offer would also give a count of 1
    // without it.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM COMPRAS_COTACAO WHERE Gerar_Pedido = ? AND ID_COTACAO = ?"_s, { true, oldest }), 1);

    // The offer opened is the one saved, whatever is clicked meanwhile.
    testing_support::doubleClickRow(offers, 1);
    EXPECT_EQ(text(*window, u"txt_vl_Unitario_Original"_s), u"10,00"_s);
    // The selection moves to the newer offer while the older one is open for editing. The save
    // must follow the offer opened, not the row now selected.
    testing_support::clickRow(offers, 0);
    type(*window, u"txt_Contato"_s, u"Sr. D'Ávila"_s);
    click(*window, u"cmd_SalvarItem"_s);
    EXPECT_EQ(db().scalar(u"SELECT Contato FROM COMPRAS_COTACAO WHERE ID_COTACAO = ?"_s, { oldest }).toString(), u"Sr. D'Ávila"_s);
    // The offer merely clicked stays untouched: its contact is still null.
    EXPECT_TRUE(db().selectOne(u"SELECT Contato FROM COMPRAS_COTACAO WHERE ID_COTACAO = ?"_s, { newest })->isNull(u"Contato"_s));
}

TEST_F(Form_CotacaoTest, ALastPurchaseGivesItsSupplierAndPrice)
{
    (void)requisition(true);
    // An earlier order with one line, 2 × 10,50 = 21, supplies the purchase history of the item.
    const qint64 pedido = db().insert(u"COMPRAS_PEDIDO"_s, u"ID_PEDIDO_COMPRA"_s,
        { { u"ID_EMPRESA"_s, m_empresa }, { u"ID_ENTIDADE"_s, m_supplier }, { u"DATA_CADASTRO"_s, QDate(2026, 1, 5) } });
    db().insert(u"COMPRAS_PEDIDO_ITENS"_s, u"ID_PEDIDO_COMPRA_ITEM"_s,
        { { u"ID_PEDIDO_COMPRA"_s, pedido }, { u"NUM_ITEM"_s, 1 }, { u"ID_EMPRESA"_s, m_empresa }, { u"ID_ITEM"_s, m_item },
            { u"Quantidade"_s, 2 }, { u"Valor_Unitario"_s, QVariant::fromValue(dec("10.50")) }, { u"SubTotal"_s, QVariant::fromValue(dec("21")) } });
    auto window = open();
    testing_support::clickRow(list(*window, u"lstv_Cotacao"_s), 0);
    testing_support::doubleClickRow(list(*window, u"lstv_Cotacao"_s), 0);
    // The discount is typed before the old purchase is chosen, so taking over its price must also
    // apply a discount already in the entry.
    type(*window, u"txt_PercentualDesconto"_s, u"10"_s);
    auto* history = list(*window, u"ListV_UltimasCompras"_s);
    ASSERT_EQ(history->rowCount(), 1);
    EXPECT_EQ(history->listModel()->text(0, 7), u"R$ 10,50"_s);
    testing_support::doubleClickRow(history, 0);
    EXPECT_EQ(text(*window, u"cbo_fornecedor"_s), u"Areal D'Ávila"_s);
    EXPECT_EQ(text(*window, u"txt_vl_Unitario_Original"_s), u"10,50"_s);
    // 10,50 less 10 % is 9,45, and 3 × 9,45 = 28,35. The quantity comes from the requisition, not
    // from the 2 bought before.
    EXPECT_EQ(text(*window, u"txt_valor_unitario"_s), u"9,45"_s);
    EXPECT_EQ(text(*window, u"txt_subTotal"_s), u"28,35"_s);
}

// A stored offer opened and confirmed unchanged is written back column by column as it was,
// values of three and four places included.
class RoundTrip : public Form_CotacaoTest {
protected:
    // Every column the entry writes, and those it must leave alone.
    QStringList row(qint64 id)
    {
        // The columns are named one by one, not taken with *, so the comparison does not include
        // the last-change columns. A column the entry starts to write has to be added here to be
        // covered.
        const auto stored = db().selectOne(u"SELECT ID_REQUISICAO, ID_ITEM, ID_ENTIDADE, ID_MOEDA, ID_FORMA_PG0TO, ID_CCusto, ID_RASTREIO, "
                                           u"Contato, Telefone, Email, Data_Cambio, Valor_Cambial, Quantidade, Valor_Original, "
                                           u"Valor_Desconto, Valor_Unitario, IPI, ICMS, Valor_Frete, SubTotal, Prazo_Entrega, OBS, "
                                           u"Gerar_Pedido, Pedido_Gerado, EXCLUIDO, DATA_CADASTRO, USUARIO_CADASTRO "
                                           u"FROM COMPRAS_COTACAO WHERE ID_COTACAO = ?"_s,
            { id });
        QStringList values;
        // Null is spelled out, so that a null written back as an empty text shows up as a
        // difference.
        for (int i = 0; i < stored->columnCount(); ++i)
            values << (stored->isNullAt(i) ? u"null"_s : stored->valueAt(i).toString());
        return values;
    }
};

TEST_F(RoundTrip, ASupplierQuotationConfirmedUnchangedIsStoredAsItWas)
{
    (void)requisition(true);
    auto window = open();
    // Three places in discount and quantity, four in IPI and six in the exchange value: a box that
    // showed only two would lose some of them on the second save.
    enterOffer(*window, u"2,13"_s, u"2,125"_s, u"2,125"_s, false);
    type(*window, u"txt_IPI"_s, u"1,2345"_s);
    type(*window, u"txt_ICMS"_s, u"0,125"_s);
    type(*window, u"txt_valor_Cambio"_s, u"5,123456"_s);
    click(*window, u"cmd_SalvarItem"_s);
    auto* offers = list(*window, u"ListV_Cotando"_s);
    ASSERT_EQ(offers->rowCount(), 1) << messages().join(u'|').toStdString();
    const qint64 id = offers->key(0);
    const QStringList before = row(id);
    // Checked before the offer is opened again. Had the first save already rounded the quantity,
    // the comparison of before and after could pass without proving anything.
    EXPECT_EQ(platform::Decimal::fromVariant(db().scalar(u"SELECT Quantidade FROM COMPRAS_COTACAO WHERE ID_COTACAO = ?"_s, { id })),
        dec("2.125"));

    testing_support::clickRow(offers, 0);
    testing_support::doubleClickRow(offers, 0);
    // The boxes show the three stored places. With 2,13 shown, confirming would store 2,13.
    EXPECT_EQ(text(*window, u"txt_Qtde"_s), u"2,125"_s);
    EXPECT_EQ(text(*window, u"txt_PercentualDesconto"_s), u"2,125"_s);
    click(*window, u"cmd_SalvarItem"_s);
    EXPECT_EQ(row(id), before);
}

// A new offer proposes the requisition's quantity with every place it keeps: confirmed
// unchanged, the offer quotes all of it.
TEST_F(RoundTrip, ANewOfferQuotesTheRequisitionsWholeQuantity)
{
    const qint64 id = requisition(true);
    // Set directly in the database, as the helper writes a quantity of 3 and the fraction must be
    // there before the window opens.
    db().execute(u"UPDATE COMPRAS_REQUISICAO SET QUANTIDADE = ? WHERE ID_REQUISICAO = ?"_s, { QVariant::fromValue(dec("2.125")), id });
    auto window = open();
    testing_support::clickRow(list(*window, u"lstv_Cotacao"_s), 0);
    testing_support::doubleClickRow(list(*window, u"lstv_Cotacao"_s), 0);
    EXPECT_EQ(text(*window, u"txt_Qtde"_s), u"2,125"_s);
    pickSupplier(m_supplier);
    type(*window, u"txt_vl_Unitario_Original"_s, u"10"_s);
    type(*window, u"txt_Prazo_Entrega"_s, u"10/03/2026"_s);
    click(*window, u"cmd_SalvarItem"_s);
    ASSERT_EQ(count(u"SELECT COUNT(*) FROM COMPRAS_COTACAO"_s), 1) << messages().join(u'|').toStdString();
    EXPECT_EQ(platform::Decimal::fromVariant(db().scalar(u"SELECT Quantidade FROM COMPRAS_COTACAO"_s)), dec("2.125"));
    // 2,125 × 10 = 21,25. A quantity cut to two places would give 21,30 or 21,20, so the subtotal
    // shows the loss too.
    EXPECT_EQ(platform::Decimal::fromVariant(db().scalar(u"SELECT SubTotal FROM COMPRAS_COTACAO"_s)), dec("21.25"));
}

// The requisition window: a stored quantity of three or four places opened and confirmed
// unchanged is written back as it was, with the rest of the row.
TEST_F(RoundTrip, ARequisitionConfirmedUnchangedIsStoredAsItWas)
{
    // The purpose is looked up by its name, since its id is not fixed, and given to the item
    // before the requisition window opens.
    const qint64 compra
        = db().scalar(u"SELECT ID_FINALIDADE_PROD FROM FINALIDADE_PRODUTO WHERE Finalidade_Produto = ?"_s, { u"COMPRA"_s }).toLongLong();
    db().execute(u"UPDATE ITEM SET ID_FINALIDADE_PROD = ? WHERE ID_ITEM = ?"_s, { compra, m_item });
    // The same list serves both reads, so values are compared by position. QUANTIDADE must stay
    // third, because the check further down reads index 2.
    const auto columns = u"ID_EMPRESA, ID_ITEM, QUANTIDADE, PRAZO_REQUISICAO, SOLICITANTE, OBS, Referencia_Cliente, APROVADA, "
                         u"REPROVADA, Pedido_Gerado, EXCLUIDO, DATA_CADASTRO"_s;
    for (const char* quantity : { "2.125", "2.1256" }) {
        const qint64 id = requisition(false);
        db().execute(u"UPDATE COMPRAS_REQUISICAO SET QUANTIDADE = ? WHERE ID_REQUISICAO = ?"_s, { QVariant::fromValue(dec(quantity)), id });
        const auto before = db().selectOne(u"SELECT %1 FROM COMPRAS_REQUISICAO WHERE ID_REQUISICAO = ?"_s.arg(columns), { id });
        auto window = std::make_unique<purchasing::form_Requisicao>();
        window->show();
        auto* requisitions = list(*window, u"ListV_ItensRequisicao"_s);
        // One row in each round, because the requisition of the round before is marked deleted at
        // the end of the loop.
        ASSERT_EQ(requisitions->rowCount(), 1) << quantity;
        testing_support::clickRow(requisitions, 0);
        testing_support::doubleClickRow(requisitions, 0);
        EXPECT_EQ(text(*window, u"txt_Quantidade"_s), QString::fromLatin1(quantity).replace(u'.', u',')) << quantity;
        click(*window, u"cmd_SalvarItem"_s);
        const auto after = db().selectOne(u"SELECT %1 FROM COMPRAS_REQUISICAO WHERE ID_REQUISICAO = ?"_s.arg(columns), { id });
        for (int i = 0; i < before->columnCount(); ++i)
            EXPECT_EQ(after->valueAt(i).toString(), before->valueAt(i).toString()) << quantity << " column " << i;
        // Compared with the intended number as well, not just with the row read before, so a loss
        // before the window opened would not pass unseen.
        EXPECT_EQ(platform::Decimal::fromVariant(after->valueAt(2)), dec(quantity)) << messages().join(u'|').toStdString();
        // Takes the requisition out of the list, so that the next round again finds one row and
        // can open row 0.
        db().execute(u"UPDATE COMPRAS_REQUISICAO SET EXCLUIDO = ? WHERE ID_REQUISICAO = ?"_s, { true, id });
    }
}

// The purchase order window: a typed line stored with quantities and rates of three and four
// places, opened and confirmed unchanged, is written back column by column as it was.
TEST_F(RoundTrip, APurchaseOrderLineConfirmedUnchangedIsStoredAsItWas)
{
    // One order carries the lines of both rounds, so the order list has a single row throughout.
    const qint64 pedido = db().insert(u"COMPRAS_PEDIDO"_s, u"ID_PEDIDO_COMPRA"_s,
        { { u"ID_EMPRESA"_s, m_empresa }, { u"ID_ENTIDADE"_s, m_supplier }, { u"DATA_CADASTRO"_s, QDate(2026, 2, 10) } });
    const auto columns = u"ID_PEDIDO_COMPRA, NUM_ITEM, ID_EMPRESA, ID_COTACAO, ID_REQUISICAO, ID_ITEM, ID_ENTIDADE, ID_FORMA_PG0TO, "
                         u"ID_CCusto, ID_MOEDA, ID_RASTREIO, DATA_CADASTRO, USUARIO_CADASTRO, Quantidade, Valor_Unitario, IPI, ICMS, "
                         u"Valor_Frete, SubTotal, Prazo_Entrega, OBS, Contato, Telefone, Email, Data_Cambio, Valor_Cambial, RECEBIDO, "
                         u"EXCLUIDO"_s;
    const char* const quantities[] = { "2.125", "2.1256" };
    for (int n = 0; n < 2; ++n) {
        const platform::Decimal quantity = dec(quantities[n]);
        const platform::Decimal price = dec("10.55");
        // The line is inserted directly, bypassing the window, so the three and four places are
        // stored before the window has had a chance to round them.
        const qint64 id = db().insert(u"COMPRAS_PEDIDO_ITENS"_s, u"ID_PEDIDO_COMPRA_ITEM"_s,
            { { u"ID_PEDIDO_COMPRA"_s, pedido }, { u"NUM_ITEM"_s, n + 1 }, { u"ID_EMPRESA"_s, m_empresa }, { u"ID_ITEM"_s, m_item },
                { u"ID_ENTIDADE"_s, m_supplier }, { u"ID_FORMA_PG0TO"_s, 0 }, { u"ID_CCusto"_s, 0 }, { u"ID_MOEDA"_s, 1 },
                { u"ID_RASTREIO"_s, 0 }, { u"DATA_CADASTRO"_s, QDate(2026, 2, 10) }, { u"USUARIO_CADASTRO"_s, u"compras"_s },
                { u"Quantidade"_s, QVariant::fromValue(quantity) }, { u"Valor_Unitario"_s, QVariant::fromValue(price) },
                { u"IPI"_s, QVariant::fromValue(dec("1.2345")) }, { u"ICMS"_s, QVariant::fromValue(dec("0.125")) },
                { u"Valor_Frete"_s, QVariant::fromValue(dec("1.50")) },
                { u"SubTotal"_s, QVariant::fromValue(purchasing::CALCULA_VALOR_SUBTOTAL(quantity, price)) },
                { u"Prazo_Entrega"_s, QDate(2026, 3, 1) }, { u"OBS"_s, u"  cortada  "_s }, { u"RECEBIDO"_s, false },
                { u"EXCLUIDO"_s, false } });
        // Read from the database and not taken from the values inserted, so both sides of the
        // comparison have passed through the same columns.
        const auto before = db().selectOne(u"SELECT %1 FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA_ITEM = ?"_s.arg(columns), { id });
        auto window = std::make_unique<purchasing::Form_PedidoCompras>();
        window->show();
        auto* orders = list(*window, u"lstv_Pedidos_Compra"_s);
        ASSERT_EQ(orders->rowCount(), 1);
        testing_support::clickRow(orders, 0);
        auto* lines = list(*window, u"ListView_Pedido_Compra_Itens"_s);
        // In the second round the order has two lines, so the row is found by the id in column 0
        // and not by its position.
        const int row = testing_support::rowWith(lines, 0, QString::number(id));
        ASSERT_NE(row, -1) << quantities[n];
        testing_support::clickRow(lines, row);
        testing_support::doubleClickRow(lines, row);
        EXPECT_EQ(text(*window, u"txt_Qtde"_s), QString::fromLatin1(quantities[n]).replace(u'.', u',')) << quantities[n];
        EXPECT_EQ(text(*window, u"txt_IPI"_s), u"1,2345"_s);
        click(*window, u"cmd_salvar_Itens"_s);
        const auto after = db().selectOne(u"SELECT %1 FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA_ITEM = ?"_s.arg(columns), { id });
        for (int i = 0; i < before->columnCount(); ++i)
            EXPECT_EQ(after->valueAt(i).toString(), before->valueAt(i).toString())
                << quantities[n] << " column " << i << " " << messages().join(u'|').toStdString();
        // Index 13 is Quantidade in the column list above; it has to be moved if a column is put
        // in before it.
        EXPECT_EQ(platform::Decimal::fromVariant(after->valueAt(13)), quantity);
    }
}

// The goods-in window: a stored line of three and four places, opened from its invoice and
// confirmed unchanged, is written back column by column as it was, and its stock stays.
TEST_F(RoundTrip, AReceiptLineConfirmedUnchangedIsStoredAsItWas)
{
    receipt_fixture::ReceiptData data(db());
    const qint64 ncm = db().insert(u"NCM"_s, u"ID_NCM"_s, { { u"NCM"_s, u"84818099"_s } });
    const qint64 unit = db().insert(u"UNIDADES"_s, u"ID_Unidade"_s, { { u"Unidade"_s, u"PC"_s } });
    const qint64 product = data.product(u"P-1"_s, ncm, unit);
    const qint64 warehouse = data.warehouse(u"W"_s);
    // The CFOP as the reference list holds it: the window names it by its code.
    if (count(u"SELECT COUNT(*) FROM CFOP WHERE CFOP = ?"_s, { u"1102"_s }) == 0)
        (void)data.cfop(u"1102"_s, true);
    // count() serves here to read a number: the lowest id, should the reference list hold the code
    // more than once.
    const qint64 cfop = count(u"SELECT MIN(ID_CFOP) FROM CFOP WHERE CFOP = ?"_s, { u"1102"_s });
    const qint64 supplier = data.supplier(u"COMERCIAL SILVA"_s, u"11223344000155"_s);
    const qint64 invoice = data.invoice(supplier, u"512"_s, m_empresa, u"10/02/2026"_s);
    for (const char* quantity : { "2,125", "2,1256" }) {
        purchasing::ReceiptLineInput input;
        input.idNotaFiscalEntrada = invoice;
        input.choice = { cfop, product, unit, 0, warehouse, ncm };
        input.texts = { QString::fromLatin1(quantity), u"10,123456"_s, u"1,2345"_s, u"0,125"_s, u"1,50"_s, u"100,25"_s, u"18,05"_s };
        input.pedidoFornecedor = u"PF-77"_s;
        // The line is stored by the program's own save from texts with decimal commas, so it
        // starts out as a line the clerk could have entered.
        const qint64 id = purchasing::SALVAR_RECEBIMENTO_NOTA_ITEM(db(), receipt_fixture::ReceiptData::author(m_empresa), input);
        // Reads the row again at each call, so the same lambda gives the state before and after
        // the confirmation.
        const auto stored
            = [&] { return testing_support::storedRow(db(), u"NOTA_FISCAL_ENTRADA_ITENS"_s, u"ID_NOTA_FISCAL_ENTRADA_ITEM"_s, id); };
        const QStringList before = stored();
        // The last-change user is emptied after the first reading. If it is filled afterwards, the
        // confirmation really wrote the row; equal columns alone could also mean that nothing was
        // saved.
        db().execute(u"UPDATE NOTA_FISCAL_ENTRADA_ITENS SET USUARIO_ULT_ALT = NULL WHERE ID_NOTA_FISCAL_ENTRADA_ITEM = ?"_s, { id });
        // Taken after the line was stored, so it already holds what that save booked. Confirming
        // the line must not book its quantity a second time.
        const platform::Decimal stock = data.stock(warehouse, product);

        auto window = std::make_unique<purchasing::Form_RecebimentoMaterial>();
        window->setGeometry(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
        window->show();
        testing_support::doubleClickRow(list(*window, u"lstv_NFeRecebimento"_s), 0);
        // Makes sure that the invoice has been opened before its lines are searched.
        ASSERT_EQ(window->currentInvoice(), invoice);
        platform::ListView* lines = list(*window, u"Lstv_Produtos_NFe"_s);
        const int row = testing_support::rowWith(lines, 0, QString::number(id));
        ASSERT_GE(row, 0) << quantity;
        testing_support::clickRow(lines, row);
        testing_support::doubleClickRow(lines, row);
        // The quantity is written with a comma in the loop already, so it is compared with the box
        // as it stands.
        EXPECT_EQ(text(*window, u"txt_Quantidade"_s).toStdString(), quantity);
        m_dialogs->answerMessage(DialogAnswer::No); // the cost question
        click(*window, u"cmd_SalvarItem"_s);
        // An empty text means no difference between the two readings; otherwise the text says what
        // changed.
        EXPECT_EQ(testing_support::rowChanges(before, stored()), "") << quantity << " " << messages().join(u'|').toStdString();
        EXPECT_FALSE(
            db().scalar(u"SELECT USUARIO_ULT_ALT FROM NOTA_FISCAL_ENTRADA_ITENS WHERE ID_NOTA_FISCAL_ENTRADA_ITEM = ?"_s, { id }).isNull())
            << "the confirmation wrote the row";
        EXPECT_EQ(data.stock(warehouse, product), stock) << quantity;
    }
}

// The boxes of an offer are checked against their columns: a negative amount, a discount above
// 100 % or more places than a column keeps are refused naming the box, and nothing is written.
class TypedValues : public Form_CotacaoTest {};

TEST_F(TypedValues, ARefusedOfferBoxIsNamedAndNothingIsWritten)
{
    (void)requisition(true);
    auto window = open();
    // A case is a box, the text typed into it and the caption the message must contain. 2,12345
    // has one place more than the four that a stored quantity keeps elsewhere in these tests; 1e3
    // is a number in exponent form, not as a clerk writes an amount.
    const struct {
        const char* box;
        const char* typed;
        const char* caption;
    } cases[] = { { "txt_Qtde", "-5", "Qtde" }, { "txt_vl_Unitario_Original", "-1", "Valor Unit.Orig." },
        { "txt_PercentualDesconto", "100,5", "% Desconto" }, { "txt_Qtde", "2,12345", "Qtde" }, { "txt_Valor_Frete", "1e3", "Valor Frete" },
        { "txt_Prazo_Entrega", "01/01/0024", "Prazo Entrega" }, { "txt_Qtde", "1234567890123456789012345678901", "Qtde" } };
    for (const auto& c : cases) {
        // A valid offer of 1 unit at 10 is typed first, so the box changed next is the only one at
        // fault. It also refills the boxes spoiled by an earlier case, the refusals having saved
        // nothing.
        enterOffer(*window, u"10"_s, {}, u"1"_s, false);
        type(*window, QString::fromLatin1(c.box), QString::fromLatin1(c.typed));
        click(*window, u"cmd_SalvarItem"_s);
        ASSERT_FALSE(messages().isEmpty());
        // The last message is checked for the caption alone, which leaves the rest of its wording
        // free to change.
        EXPECT_TRUE(messages().back().contains(QString::fromUtf8(c.caption))) << c.typed << ": " << messages().back().toStdString();
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM COMPRAS_COTACAO"_s), 0) << c.typed;
        // Needed for boxes that enterOffer() does not fill: a 1e3 left in the freight box would be
        // refused again in the cases after it.
        type(*window, QString::fromLatin1(c.box), {});
    }
}

} // namespace
