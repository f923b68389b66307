#pragma once

#include "platform/widgets/FormBase.h"

class QPlainTextEdit;

namespace partners {

// The customer notice: a partner's commercial note, read-only, in a window of its own. The
// note is read when the window opens; while it stays open, asking again for any customer
// only brings it to the front.
class Form_Avisos : public platform::FormBase {
    Q_OBJECT
public:
    // Shows the notice of the customer ID_CLIENTE_AVISO, or brings the open one to the front.
    static Form_Avisos* ABRIR_AVISO_CLIENTE(qint64 ID_CLIENTE_AVISO, QWidget* owner);

    explicit Form_Avisos(qint64 ID_CLIENTE_AVISO, QWidget* parent = nullptr);

    void CARREGA_AVISO_CLIENTE();

protected:
    void showEvent(QShowEvent* event) override;

private:
    qint64 m_idCliente;
    QPlainTextEdit* m_avisos;
};

} // namespace partners
