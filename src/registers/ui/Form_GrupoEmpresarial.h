#pragma once

#include "platform/widgets/FormBase.h"

class QFrame;
class QLineEdit;

namespace platform {
class ListView;
}

namespace registers {

// The business groups (GRUPOS_EMPRESAS). Laid out as the register windows, but a group keeps
// only its creation stamp and is deleted outright, which the database refuses while
// companies belong to it. The list is locked while a group is edited.
class Form_GrupoEmpresarial : public platform::FormBase {
    Q_OBJECT
public:
    explicit Form_GrupoEmpresarial(QWidget* parent = nullptr);

    // The group last clicked; 0 when none.
    [[nodiscard]] qint64 ID_GRUPO() const { return m_idGrupo; }

    void CARREGA_LISTVIEW_GRUPOS();

protected:
    void escapePressed() override;
    void showEvent(QShowEvent* event) override;

private:
    void lstv_GrupoEmpesarial_Click();
    void lstv_GrupoEmpesarial_DblClick();
    void cmd_AddGrupo_Click();
    void cmd_SalvarGrupo_Click();
    void cmd_fechar_registro_Click();
    void cmd_exlcuir_Grupo_Click();
    void openEditFrame();
    void closeEditFrame();
    void showError(const QString& what, const QString& detail);

    platform::ListView* m_list;
    QFrame* m_buttonBar;
    QFrame* m_editFrame;
    QLineEdit* m_descricao;
    qint64 m_idGrupo = 0;
    bool m_alterando = false;
    bool m_loaded = false;
};

} // namespace registers
