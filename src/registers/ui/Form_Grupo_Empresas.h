#pragma once

#include <QWidget>

namespace platform {
class ListView;
} // namespace platform

namespace registers {

class GroupCompaniesFrame;

// Which companies belong to each business group: the groups above and, below, the chosen
// group's companies with the panel that adds one. The chosen group follows the group list's
// current row (mouse or keys); coming back to this window from another child window reloads
// the groups and forgets the chosen one, unless a company is being added to it.
class Form_Grupo_Empresas : public QWidget {
    Q_OBJECT
public:
    explicit Form_Grupo_Empresas(QWidget* parent = nullptr);

    // The group chosen; 0 when none (also after the window became active again).
    [[nodiscard]] qint64 ID_GRUPO() const { return m_idGrupo; }

    void CARREGA_LISTVIEW_GRUPOS();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Activate();
    void lstv_GrupoEmpesarial_Click();
    [[nodiscard]] QString selectedGroupDescription() const;

    platform::ListView* m_groups;
    GroupCompaniesFrame* m_members;
    qint64 m_idGrupo = 0;
    bool m_placed = false;
};

} // namespace registers
