#pragma once

#include "platform/widgets/FormBase.h"

class QPushButton;

namespace platform {
class ListView;
}

namespace registers {

// "Definição de Empresas Emitentes (Multi-Empresa)": the partners that can become issuing
// companies and the companies. A company is added from the chosen partner (a disabled pair
// for every user comes with it) and soft-deleted with a warning.
class Form_EMPRESAS : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_EMPRESAS(QWidget* parent = nullptr);

    void CARREGA_LIST_VIEW_EMPRESA_ENTIDADE();
    void CARREGA_LIST_VIEW_EMPRESA();
    void cmd_BAIXAR_Click();
    void cmd_EXCLUIR_Click();

protected:
    void escapePressed() override;
    void showEvent(QShowEvent* event) override;

private:
    void showError(const QString& text);

    platform::ListView* m_lstvEntidade;
    platform::ListView* m_lstvEmpresa;
    QPushButton* m_cmdBaixar;
    QPushButton* m_cmdExcluir;
    bool m_loaded = false;
};

} // namespace registers
