#pragma once

#include <QWidget>

class QFrame;
class QLabel;

namespace platform {
class ComboBox;
class ListView;
} // namespace platform

namespace registers {

// Which companies belong to each business group: the groups above, the clicked group's
// companies below, and a panel to add a company to the group. Each company at most once per
// group; a company is taken out of a group by deleting its row.
class Form_Grupo_Empresas : public QWidget {
    Q_OBJECT
public:
    explicit Form_Grupo_Empresas(QWidget* parent = nullptr);

    // The group clicked; 0 when none (also after the window became active again).
    [[nodiscard]] qint64 ID_GRUPO() const { return m_idGrupo; }

    void CARREGA_LISTVIEW_GRUPOS();
    void CARREGA_LISTVIEW_EMPRESAS_GRUPO(qint64 idGrupo);
    void LIMPA_TEXT_EMPRESAS();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Activate();
    void lstv_GrupoEmpesarial_Click();
    void List_EmpresasGrupo_Click();
    void cbo_Empresa_Click(int index);
    void cbo_Empresa_Change(const QString& text);
    void cmd_AddEmpresaGrupo_Click();
    void cmd_SalvarApontamento_Click();
    void cmd_FecharFrame_Click();
    void cmd_exlcuir_EmpresaGrupo_Click();
    void closePanel();
    [[nodiscard]] QString selectedGroupDescription() const;
    void showError(const QString& what, const QString& detail);

    platform::ListView* m_groups;
    platform::ListView* m_companies;
    QFrame* m_buttonBar;
    QWidget* m_panel;
    QLabel* m_nomeGrupo;
    platform::ComboBox* m_empresa;
    qint64 m_idGrupo = 0;
    qint64 m_idEmpresa = 0;
    qint64 m_idGrupoEmpresa = 0;
    bool m_placed = false;
};

} // namespace registers
