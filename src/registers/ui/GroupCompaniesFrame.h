#pragma once

#include "common/ui/RegisterFrame.h"

#include <functional>

class QLabel;

namespace platform {
class ComboBox;
}

namespace registers {

// The companies of one business group (GRUPOS_EMPRESAS_EMPRESAS): a child register of the
// group chosen in Form_Grupo_Empresas. Rows are added and deleted, never changed; each
// company at most once per group.
class GroupCompaniesFrame : public common::RegisterFrame {
    Q_OBJECT
public:
    // groupDescription gives the chosen group's description for the captions.
    explicit GroupCompaniesFrame(std::function<QString()> groupDescription, QWidget* parent = nullptr);

    // Refills the company box with the live companies.
    void loadCompanies();
    void LIMPA_TEXT_EMPRESAS();

protected:
    std::vector<platform::ListRow> listRows() override;
    void prepareNew() override;
    bool validate() override;
    void saveRelated(platform::Database& db, qint64 key, bool inserted) override;
    QString deleteQuestion(qint64 key) const override;

private:
    std::function<QString()> m_groupDescription;
    QLabel* m_nomeGrupo;
    platform::ComboBox* m_empresa;
    qint64 m_idEmpresa = 0;
};

} // namespace registers
