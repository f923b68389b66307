#include "registers/ui/Form_Grupo_Empresas.h"

#include "common/ui/ListAndComboRoutines.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/NulFreeText.h"
#include "registers/GrupoEmpresarialRegister.h"
#include "common/ui/WindowRoutines.h"
#include "registers/ui/GeneralRegisterWidgets.h"
#include "registers/ui/GroupCompaniesFrame.h"

#include "common/Session.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace registers {

using namespace Qt::StringLiterals;

Form_Grupo_Empresas::Form_Grupo_Empresas(QWidget* parent)
    : QWidget(parent)
    , m_groups(new platform::ListView(this))
    , m_members(new GroupCompaniesFrame([this] { return selectedGroupDescription(); }, this))
{
    setObjectName(u"Form_Grupo_Empresas"_s);
    setWindowTitle(u"Empresas do Grupo"_s);

    m_groups->setObjectName(u"lstv_GrupoEmpesarial"_s);
    m_groups->addColumn(u"ID"_s, 0);
    m_groups->setColumnHidden(0, true);
    m_groups->addColumn(u"Descrição do Grupo"_s, 300);
    // The chosen group follows the list's current row, however it moved.
    connect(m_groups->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &Form_Grupo_Empresas::lstv_GrupoEmpesarial_Click);
    connect(m_groups->selectionModel(), &QItemSelectionModel::selectionChanged, this, &Form_Grupo_Empresas::lstv_GrupoEmpesarial_Click);
    common::onClickBelowRows(m_groups, [this] {
        if (m_groups->currentRow() < 0)
            platform::tellError(u"Nada para Selecionar."_s);
    });
    // The groups wait while a company is being added to the chosen one.
    connect(m_members, &common::RegisterFrame::editingChanged, m_groups, [this](bool editing) { m_groups->setEnabled(!editing); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_groups, 1);
    layout->addWidget(m_members, 1);
    // No key preview here, but its boxes keep NUL out like every other window's.
    platform::dropNulCharactersBelow(this);
}

void Form_Grupo_Empresas::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    common::placeInMainWindow(this);
    Form_Activate();
    // Only coming back from another child window counts: a message box closing or the
    // program regaining the focus leaves the chosen group alone.
    common::onReactivation(this, [this] { Form_Activate(); });
}

// While a company is being added its group stays chosen, so the save has the group it shows.
void Form_Grupo_Empresas::Form_Activate()
{
    const bool adding = m_members->mode() != common::RegisterFrame::Mode::Browsing;
    const qint64 chosen = m_idGrupo;
    CARREGA_LISTVIEW_GRUPOS();
    m_idGrupo = adding ? chosen : 0;
    if (adding) {
        for (int row = 0; row < m_groups->rowCount(); ++row) {
            if (m_groups->key(row) == chosen)
                m_groups->scrollToAndSelect(row);
        }
    } else {
        m_members->setOwner(0);
    }
    m_members->loadCompanies();
}

void Form_Grupo_Empresas::CARREGA_LISTVIEW_GRUPOS()
{
    m_groups->clear();
    try {
        std::vector<platform::ListRow> rows;
        for (const GrupoEmpresarialRow& group : GrupoEmpresarialRegister(common::currentSession().database()).list())
            rows.push_back(platform::ListRow::of(group.id, { QString::number(group.id), group.descricao }));
        m_groups->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar os grupos."_s, error.userText());
    }
}

QString Form_Grupo_Empresas::selectedGroupDescription() const
{
    const int row = m_groups->currentRow();
    return row < 0 ? QString() : m_groups->listModel()->text(row, 1);
}

void Form_Grupo_Empresas::lstv_GrupoEmpesarial_Click()
{
    if (m_members->mode() != common::RegisterFrame::Mode::Browsing)
        return;
    const qint64 chosen = m_groups->currentRow() < 0 ? 0 : m_groups->currentKey();
    if (chosen == m_idGrupo && chosen == m_members->owner())
        return;
    m_idGrupo = chosen;
    m_members->setOwner(m_idGrupo);
    m_members->loadList();
}

} // namespace registers
