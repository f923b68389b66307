/*
 * Prepares a database with the rows a sales order needs, opens the order window on it and acts on
 * its controls as a user would. The constructor fills the session and the tables before it builds
 * the window. Tests then act through type, leave, pick and the click helpers, and read results
 * back from the controls, the recorded dialogs or the tables. saveNewOrder and addItem chain these
 * steps; addItem needs an order whose item controls are already usable.
 */
#include "Form_PedidoVendasTestSupport.h"

#include "WindowDriver.h"

#include "common/SearchCallbackProtocol.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace sales_test {

using namespace Qt::StringLiterals;

Form_PedidoVendasTest::Form_PedidoVendasTest()
{
    auto& session = m_session.session();
    // A fixed date keeps results that depend on the session's date the same on any day.
    session.DATA_SERVIDOR = QDate(2024, 3, 15);
    const qint64 companyPartner = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Quintara Indústria Ltda"_s } });
    m_empresa = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, companyPartner } });
    // Shares the partner row with the first company but is not the logged one, so tests can set up
    // rows of another company.
    m_otherEmpresa = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, companyPartner } });
    session.login.ID_EMPRESA_LOGADA = m_empresa;
    session.login.USUARIO_LOGADO = u"demo"_s;
    m_formaPgto = db().insert(u"FORMA_PGTO"_s, u"ID_FORMA_PGTO"_s, { { u"Descricao"_s, u"30 DIAS"_s } });
    m_customer = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        { { u"RazaoSocial"_s, u"Cliente Alfa S/A"_s }, { u"CNPJ"_s, u"12345678000199"_s }, { u"Tipo_Cliente"_s, true },
            { u"ID_FORMA_PGTO"_s, m_formaPgto } });
    const qint64 unit = db().insert(u"UNIDADES"_s, u"ID_Unidade"_s, { { u"Unidade"_s, u"PC"_s } });
    const qint64 ncm = db().insert(u"NCM"_s, u"ID_NCM"_s, { { u"NCM"_s, u"99887766"_s } });
    // The purpose row may already be in the database, so it is looked up first and inserted only
    // when the query finds none.
    QVariant purpose = db().scalar(u"SELECT ID_FINALIDADE_PROD FROM FINALIDADE_PRODUTO WHERE Finalidade_Produto = ?"_s, { u"VENDA"_s });
    if (purpose.isNull())
        purpose = db().insert(u"FINALIDADE_PRODUTO"_s, u"ID_FINALIDADE_PROD"_s, { { u"Finalidade_Produto"_s, u"VENDA"_s } });
    m_product = db().insert(u"ITEM"_s, u"ID_ITEM"_s,
        { { u"DESCRI_EXT_ITEM"_s, u"PARAFUSO M8"_s }, { u"COD_EXT_ITEM"_s, u"P-M8"_s }, { u"ID_Unidade"_s, unit }, { u"ID_NCM"_s, ncm },
            { u"ID_FINALIDADE_PROD"_s, purpose } });
    // Built last, so the window starts with the login, the date and all the rows in place.
    m_window = std::make_unique<sales::Form_PedidoVendas>();
    m_window->show();
}

void Form_PedidoVendasTest::type(const QString& box, const QString& text)
{
    auto* edit = find<QLineEdit>(box);
    // A fatal assertion returns from this helper only; the calling test goes on with the box
    // unchanged.
    ASSERT_NE(edit, nullptr);
    edit->clear();
    // insert() applies the box's validator and maximum length, as typing does. With an empty text
    // the box stays cleared.
    edit->insert(text);
}

void Form_PedidoVendasTest::leave(const QString& control)
{
    auto* widget = find<QWidget>(control);
    ASSERT_NE(widget, nullptr);
    // The event is sent straight to the widget and handled before sendEvent returns. Real focus
    // does not move, so the test does not depend on which window is active.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &out);
}

QString Form_PedidoVendasTest::text(const QString& box)
{
    // Looked up with findChild, since find would record a failure for each name that belongs to a
    // line edit. A name that matches neither kind fails the test and gives an empty text.
    if (auto* combo = m_window->findChild<platform::ComboBox*>(box))
        return combo->currentText();
    auto* edit = find<QLineEdit>(box);
    return edit ? edit->text() : QString();
}

void Form_PedidoVendasTest::click(const QString& button)
{
    auto* found = find<QPushButton>(button);
    ASSERT_NE(found, nullptr);
    // click() does nothing on a disabled button but still works on a hidden one, so both states
    // are checked here.
    EXPECT_TRUE(found->isVisible() && found->isEnabled()) << button.toStdString() << " can be clicked";
    found->click();
}

void Form_PedidoVendasTest::pick(const QString& combo, const QString& entry)
{
    testing_support::pick(find<platform::ComboBox>(combo), entry);
}

namespace {

// The centre of the row's first shown cell: the key column is hidden, as a user never sees it.
QPoint cellCentre(platform::ListView* list, int row)
{
    // Stops at the last column even if that is hidden too, so the index stays inside the model.
    // With only column 0 hidden, the result is column 1.
    int column = 0;
    while (column + 1 < list->model()->columnCount() && list->isColumnHidden(column))
        ++column;
    const QModelIndex index = list->model()->index(row, column);
    // visualRect is relative to the viewport, so a row further down must be scrolled into view
    // before its centre can be clicked.
    list->scrollTo(index);
    return list->visualRect(index).center();
}

} // namespace

void Form_PedidoVendasTest::clickRow(const QString& list, int row)
{
    auto* view = find<platform::ListView>(list);
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, row));
}

void Form_PedidoVendasTest::doubleClickRow(const QString& list, int row)
{
    auto* view = find<platform::ListView>(list);
    ASSERT_NE(view, nullptr);
    const QPoint centre = cellCentre(view, row);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    // The plain click comes first, as with a real mouse, so whatever the window does on a click
    // has happened before the double click arrives.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
}

// Gives the first row whose text matches exactly, or -1 when there is none or the list is missing.
// The column is the model's, hidden columns included.
int Form_PedidoVendasTest::rowWith(const QString& list, int column, const QString& text)
{
    auto* view = m_window->findChild<platform::ListView*>(list);
    for (int row = 0; view && row < view->rowCount(); ++row) {
        if (view->listModel()->text(row, column) == text)
            return row;
    }
    return -1;
}

QString Form_PedidoVendasTest::lastMessage()
{
    return m_dialogs->messages().empty() ? QString() : m_dialogs->messages().back().text;
}

QString Form_PedidoVendasTest::lastTitle()
{
    return m_dialogs->messages().empty() ? QString() : m_dialogs->messages().back().title;
}

QStringList Form_PedidoVendasTest::messageTexts()
{
    QStringList texts;
    for (const platform::MessageRequest& message : m_dialogs->messages())
        texts << message.text;
    return texts;
}

qint64 Form_PedidoVendasTest::saveNewOrder()
{
    click(u"cmd_NovoRegistro"_s);
    EXPECT_EQ(common::searchProtocol(common::SearchKind::Partner).hasReceiver(u"Form_PedidoVendas"_s), true);
    // Names the order window as the opener before the customer is delivered, standing in for a
    // search the user would have made.
    common::searchProtocol(common::SearchKind::Partner).setOpenerTag(u"Form_PedidoVendas"_s);
    (void)common::searchProtocol(common::SearchKind::Partner).deliver(m_customer);
    click(u"cmd_SalvarPedidoVendas"_s);
    // An empty or non-numeric box converts to 0.
    return text(u"txt_NumeroPedido"_s).toLongLong();
}

qint64 Form_PedidoVendasTest::addItem(const QString& quantity, const QString& unit, const QString& freight)
{
    pick(u"cbo_Produtos"_s, u"PARAFUSO M8"_s);
    type(u"txt_Quantidade"_s, quantity);
    type(u"txt_ValorUnitario"_s, unit);
    type(u"txt_vl_Frete"_s, freight);
    // Leaving the last box lets its focus-out handling run before the save.
    leave(u"txt_vl_Frete"_s);
    const QVariant before = db().scalar(u"SELECT MAX(ID_PEDIDO_VENDA_ITEM) FROM PEDIDO_VENDA_ITENS"_s);
    click(u"cmd_SalvarItem"_s);
    const QVariant after = db().scalar(u"SELECT MAX(ID_PEDIDO_VENDA_ITEM) FROM PEDIDO_VENDA_ITENS"_s);
    // On an empty table the key goes from null to the first one. If the save is refused, both
    // values are equal, the check fails and the returned key is that of an earlier item, or 0.
    EXPECT_NE(before, after) << "an item was added";
    return after.toLongLong();
}

std::optional<platform::Row> Form_PedidoVendasTest::item(qint64 key)
{
    return db().selectOne(u"SELECT * FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA_ITEM = ?"_s, { key });
}

std::optional<platform::Row> Form_PedidoVendasTest::order(qint64 id)
{
    return db().selectOne(u"SELECT * FROM PEDIDO_VENDA WHERE ID_PEDIDO_VENDA = ?"_s, { id });
}

} // namespace sales_test
