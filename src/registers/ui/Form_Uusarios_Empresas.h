#pragma once

#include "platform/widgets/FormBase.h"
#include "registers/UsuariosEmpresasRegister.h"

#include <vector>

class QLabel;
class QPushButton;
class QWidget;

namespace platform {
class ListView;
}

namespace registers {

// "Mapeamento - Usuarios x Empresas": the live users; for the user double-clicked, the pairs
// with the live companies with a check box each. The update writes every check box back in
// one transaction and says which pairs could not be written.
class Form_Uusarios_Empresas : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_Uusarios_Empresas(QWidget* parent = nullptr);

    void CARREGA_LISTVIEW_USUARIOS();
    void CARREGA_LISTVIEW_EMPRESAS();
    // Whether every pair was written.
    [[nodiscard]] bool ATUALIZAR_EMPRESAS();
    void cmd_atualizar_Click();
    void cmd_FECHAR_Click();

    // The user last clicked; 0 when none.
    [[nodiscard]] qint64 selectedUser() const { return m_idUsuario; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void lstv_Usuarios_Empresas_Click();
    void lstv_Usuarios_Empresas_DblClick();
    void showError(const QString& text);

    platform::ListView* m_lstvUsuarios;
    QWidget* m_companyView;
    QLabel* m_lblNomeUser;
    platform::ListView* m_lstvEmpresas;
    QPushButton* m_cmdAtualizar;
    QPushButton* m_cmdFechar;
    qint64 m_idUsuario = 0;
    std::vector<UsuarioEmpresaPair> m_listedPairs; // the pairs as the list loaded them, for the update to compare
    bool m_loaded = false;
};

} // namespace registers
