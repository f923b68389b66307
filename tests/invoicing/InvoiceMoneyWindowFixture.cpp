/*
 * Hosts one invoice frame in a bare 900 by 500 window, so that tests can find its boxes by name,
 * fill them with key events and read back the dialog texts. A frame has to be hosted before its
 * boxes are looked up, since the lookup starts from that window.
 */
#include "InvoiceMoneyWindowFixture.h"

#include "WindowDriver.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

namespace invoice_money {

using namespace Qt::StringLiterals;

InvoiceFrameTest::InvoiceFrameTest()
{
    common::Session& session = m_session.session();
    session.DATA_SERVIDOR = QDate(2024, 3, 15);
    session.login.USUARIO_LOGADO = u"faturista"_s;
    session.login.ID_EMPRESA_LOGADA = InvoiceMoneyData::kCompany;
    m_host = std::make_unique<QWidget>();
    new QVBoxLayout(m_host.get());
}

InvoiceFrameTest::~InvoiceFrameTest() = default;

void InvoiceFrameTest::host(QWidget* frame)
{
    frame->setParent(m_host.get());
    m_host->layout()->addWidget(frame);
    m_host->resize(900, 500);
    m_host->show();
    QApplication::processEvents();
}

QLineEdit* InvoiceFrameTest::box(const QString& name)
{
    return testing_support::find<QLineEdit>(m_host.get(), name);
}

void InvoiceFrameTest::type(const QString& name, const QString& text)
{
    QLineEdit* target = box(name);
    target->setFocus();
    target->selectAll();
    // Delete empties the selection by itself, so typing an empty text still clears the box.
    QTest::keyClick(target, Qt::Key_Delete);
    testing_support::typeKeys(target, text);
}

QStringList InvoiceFrameTest::messages()
{
    return testing_support::messageTexts(m_dialogs);
}

} // namespace invoice_money
