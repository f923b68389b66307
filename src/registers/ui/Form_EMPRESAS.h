#pragma once

#include "platform/widgets/FormBase.h"

class QPushButton;

namespace platform {
class ListView;
}

namespace registers {

class EmpresaAliquotasPanel;

// "Definição de Empresas Emitentes (Multi-Empresa)": the partners that can become issuing
// companies and the companies. A company is added from the chosen partner (a disabled pair
// for every user comes with it) and soft-deleted with a warning. A double-click on a company
// opens the panel of its tax rates and logo, which locks the company list until it closes.
class Form_EMPRESAS : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_EMPRESAS(QWidget* parent = nullptr);

    void CARREGA_LIST_VIEW_EMPRESA_ENTIDADE();
    void CARREGA_LIST_VIEW_EMPRESA();
    void cmd_BAIXAR_Click();
    void cmd_EXCLUIR_Click();
    // Opens the rates panel on the company chosen in the company list; none chosen: nothing.
    void lstv_empresa_DblClick();
    // Opens the rates panel on the logged company, for the invoice that found its ICMS
    // credit rate missing. The window must have been shown (its lists filled).
    void ADICIONADO_APROVEITAMENTO_DIRETO_DA_NOTA();

    [[nodiscard]] EmpresaAliquotasPanel* aliquotasPanel() const { return m_frameAliq; }
    // The size the window opens at: the lists' columns side by side, as it was drawn.
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showError(const QString& text);

    platform::ListView* m_lstvEntidade;
    platform::ListView* m_lstvEmpresa;
    QPushButton* m_cmdBaixar;
    QPushButton* m_cmdExcluir;
    EmpresaAliquotasPanel* m_frameAliq;
    bool m_loaded = false;
};

} // namespace registers
