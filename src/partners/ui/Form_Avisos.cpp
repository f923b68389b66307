/*
 * Shows a partner's commercial note in a small window, which ABRIR_AVISO_CLIENTE creates once and
 * then reuses while it is open. The constructor builds the text box and reads the note at once, so
 * the window has its text, or the error text, before it is first shown.
 */
#include "partners/ui/Form_Avisos.h"

#include "partners/PartnerRepository.h"

#include "common/ui/WindowRoutines.h"
#include "platform/data/DatabaseError.h"
#include "common/Session.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace partners {

using namespace Qt::StringLiterals;

namespace {

// The window deletes itself on closing and the QPointer then turns null, so the next request
// builds a new one.
QPointer<Form_Avisos>& openNotice()
{
    static QPointer<Form_Avisos> window;
    return window;
}

} // namespace

Form_Avisos* Form_Avisos::ABRIR_AVISO_CLIENTE(qint64 ID_CLIENTE_AVISO, QWidget* owner)
{
    QPointer<Form_Avisos>& window = openNotice();
    if (!window)
        window = new Form_Avisos(ID_CLIENTE_AVISO, owner);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

Form_Avisos::Form_Avisos(qint64 ID_CLIENTE_AVISO, QWidget* parent)
    : platform::FormBase(parent)
    , m_idCliente(ID_CLIENTE_AVISO)
{
    setClosesOnEscape(true);
    setObjectName(u"Form_Avisos"_s);
    setWindowTitle(u"   Avisos"_s);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(594, 342);

    m_avisos = new QPlainTextEdit;
    m_avisos->setObjectName(u"txt_Avisos"_s);
    m_avisos->setReadOnly(true);
    m_avisos->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_avisos);

    // Comes last because it writes into m_avisos.
    CARREGA_AVISO_CLIENTE();
}

void Form_Avisos::CARREGA_AVISO_CLIENTE()
{
    m_avisos->clear();
    try {
        m_avisos->setPlainText(PartnerRepository(common::currentSession().database()).observacaoComercial(m_idCliente));
    } catch (const platform::DatabaseError& error) {
        // The failure is shown in place of the note, so it is not mistaken for a partner without
        // one.
        m_avisos->setPlainText(u"Não foi possível ler as observações comerciais.\n"_s + error.userText());
    }
}

void Form_Avisos::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    // Without an owner there is nothing to centre on.
    if (parentWidget())
        common::CENTRALIZA_FORM(parentWidget(), this);
}

} // namespace partners
