#pragma once

#include "platform/widgets/FormBase.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class ListView;
}

namespace desk {
class WindowRegistry;
}

namespace invoicing {

class InvoiceWindowHandle;

// The outgoing invoices of the logged company, highest number first, narrowed by the
// customer's name or the start of its CNPJ; a double-click opens the invoice in the invoice
// window, "EMITIR NOVA NOTA FISCAL" starts a new one there. The list is read when the window
// opens and on every change of the search.
class Form_Consulta_NFe : public platform::FormBase {
    Q_OBJECT
public:
    // The invoice window is opened through the registry (the program's when none is given),
    // in the MDI area this window is shown in.
    explicit Form_Consulta_NFe(QWidget* parent = nullptr, desk::WindowRegistry* registry = nullptr);

    void CARREGA_LISTVIEW_NOTASEMITIDAS();

    QSize sizeHint() const override;

private:
    void txt_pesquisa_Change();
    void lstv_NFe_Emitidas_DblClick();
    void cmd_Emitir_NFe_Click();
    // The invoice window, opened and in front; nullptr (the user told why) when it cannot be.
    InvoiceWindowHandle* invoiceWindow();

    desk::WindowRegistry& m_registry;
    QLineEdit* m_pesquisa;
    QRadioButton* m_optRazaoSocial;
    QRadioButton* m_optCnpj;
    QPushButton* m_emitir;
    platform::ListView* m_lista;
    QString m_pesquisaNFe;
};

} // namespace invoicing
