/*
 * Builds the setting for tests of the quotation lines frame and turns a user's moves into short
 * calls. The constructor fills a throwaway database with a company and an open quotation. Tests
 * may add items and structures, then call open(), which creates the frame inside m_host. The box,
 * list and button helpers work through m_frame, so they need open() first. The database helpers
 * work at any time, and stored() and count() read back what the frame saved.
 */
#include "Frame_ItemCotacaoTestSupport.h"

#include "QuotationTestValues.h"
#include "WindowDriver.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sales_test {

using namespace Qt::StringLiterals;

Frame_ItemCotacaoTest::Frame_ItemCotacaoTest()
{
    auto& session = m_session.session();
    session.DATA_SERVIDOR = QDate(2024, 3, 15);
    const qint64 partner = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Quintara Indústria Ltda"_s } });
    // EMPRESAS points to the ENTIDADE row by key, so the entity has to be inserted first.
    m_empresa = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, partner } });
    session.login.ID_EMPRESA_LOGADA = m_empresa;
    session.login.USUARIO_LOGADO = u"demo"_s;
    // quotation() writes m_empresa into the row, so this runs only after the company has its key.
    m_orcamento = quotation();
    m_host.resize(1300, 760);
    // The layout installs itself on m_host, which owns it; open() reaches it again through
    // layout().
    new QVBoxLayout(&m_host);
}

qint64 Frame_ItemCotacaoTest::quotation()
{
    return db().insert(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s,
        { { u"ID_EMPRESA"_s, m_empresa }, { u"Status"_s, u"Em Aberto"_s }, { u"EXCLUIDO"_s, false } });
}

// The external code is the first three characters of the description plus "-1", so "Eixo 20" gets
// "Eix-1". Descriptions that begin alike share a code.
qint64 Frame_ItemCotacaoTest::item(const QString& description, const char* venda)
{
    return db().insert(u"ITEM"_s, u"ID_ITEM"_s,
        { { u"DESCRI_EXT_ITEM"_s, description }, { u"COD_EXT_ITEM"_s, description.left(3) + u"-1"_s },
            { u"DESCRI_INT_ITEM"_s, description }, { u"VALOR_VENDA"_s, quotation_testing::decValue(venda) },
            { u"EXCLUIDO"_s, false } });
}

qint64 Frame_ItemCotacaoTest::addStructure(qint64 parent, qint64 child, const char* quantity)
{
    return db().insert(u"ITEM_ESTRUTURA"_s, u"ID_ITEM_ESTRUTURA"_s,
        { { u"ID_ITEM"_s, parent }, { u"ID_ITEM_PRODUTO"_s, child },
            { u"Quantidade"_s, quotation_testing::decValue(quantity) }, { u"EXCLUIDO"_s, false } });
}

void Frame_ItemCotacaoTest::open(qint64 idOrcamento)
{
    // addWidget() makes m_host the parent, and the host then deletes the frame; m_frame is only a
    // way to reach it.
    m_frame = new sales::Frame_ItemCotacao;
    m_host.layout()->addWidget(m_frame);
    // The spy is connected before setQuotation(), so a linesChanged sent while the quotation loads
    // is counted too.
    m_linesChanged = std::make_unique<QSignalSpy>(m_frame, &sales::Frame_ItemCotacao::linesChanged);
    m_frame->setQuotation(idOrcamento);
    m_host.show();
    QApplication::processEvents();
}

void Frame_ItemCotacaoTest::type(const QString& box, const QString& text)
{
    auto* edit = testing_support::find<QLineEdit>(m_frame, box);
    ASSERT_NE(edit, nullptr);
    edit->clear();
    // insert() goes through the box's validator, if it has one, as typed text does; setText()
    // would skip it.
    edit->insert(text);
}

void Frame_ItemCotacaoTest::enter(const QString& box, const QString& text)
{
    type(box, text);
    // The event is sent straight to the box, so its leaving code runs without the window being
    // active or the box having the focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(testing_support::find<QWidget>(m_frame, box), &out);
}

QString Frame_ItemCotacaoTest::text(const QString& box)
{
    // The combo is looked up first, so one name lookup serves both kinds of box.
    if (auto* combo = m_frame->findChild<platform::ComboBox*>(box))
        return combo->currentText();
    auto* edit = testing_support::find<QLineEdit>(m_frame, box);
    return edit ? edit->text() : QString();
}

void Frame_ItemCotacaoTest::click(const QString& button)
{
    testing_support::click(m_frame, button);
}

void Frame_ItemCotacaoTest::pick(const QString& combo, const QString& entry)
{
    testing_support::pick(testing_support::find<platform::ComboBox>(m_frame, combo), entry);
}

void Frame_ItemCotacaoTest::doubleClickRow(const QString& list, int row)
{
    testing_support::doubleClickRow(testing_support::find<platform::ListView>(m_frame, list), row);
}

void Frame_ItemCotacaoTest::clickRow(const QString& list, int row)
{
    testing_support::clickRow(testing_support::find<platform::ListView>(m_frame, list), row);
}

int Frame_ItemCotacaoTest::rows(const QString& list)
{
    return testing_support::find<platform::ListView>(m_frame, list)->rowCount();
}

QString Frame_ItemCotacaoTest::cell(const QString& list, int row, int column)
{
    return testing_support::find<platform::ListView>(m_frame, list)->listModel()->text(row, column);
}

QString Frame_ItemCotacaoTest::lastMessage()
{
    // back() on an empty list is undefined, hence the test for no messages.
    return m_dialogs->messages().empty() ? QString() : m_dialogs->messages().back().text;
}

platform::Decimal Frame_ItemCotacaoTest::stored(const QString& sql, const QVariantList& params)
{
    return platform::Decimal::fromVariant(db().scalar(sql, params)).value_or(platform::Decimal());
}

qint64 Frame_ItemCotacaoTest::count(const QString& sql, const QVariantList& params)
{
    return db().scalar(sql, params).toLongLong();
}

// The first four boxes are only typed into, and just the last one is left. Its focus-out therefore
// finds every box already filled. Freight and other costs left at their defaults clear their
// boxes.
qint64 Frame_ItemCotacaoTest::confirmLine(const QString& original, const QString& discount, const QString& quantity,
                                          const QString& freight, const QString& other, const QString& description)
{
    click(u"cmd_AdicionarItem"_s);
    // Without a description the combo keeps whatever the frame put there for a new line.
    if (!description.isEmpty())
        testing_support::find<platform::ComboBox>(m_frame, u"cbo_Produtos"_s)->setEditText(description);
    type(u"txt_vl_Unitario_Original"_s, original);
    type(u"txt_PercentualDesconto"_s, discount);
    type(u"txt_Quantidade"_s, quantity);
    type(u"txt_vl_Frete"_s, freight);
    enter(u"txt_Vl_Outras"_s, other);
    click(u"cmd_SalvarItemCotacao"_s);
    // The highest key is the new line only when the save added one. On an empty table MAX gives
    // NULL, which reads as 0.
    return db().scalar(u"SELECT MAX(ID_ORCAMENTO_ITEM) FROM ORCAMENTO_ITENS"_s).toLongLong();
}

} // namespace sales_test
