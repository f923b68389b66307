#pragma once

#include "common/ui/RegisterFrame.h"

class QLineEdit;

namespace registers {

// The business groups (GRUPOS_EMPRESAS) of the installation, shared by every company. A
// group keeps only its creation stamp and is deleted outright, which the database refuses
// while companies belong to it. The list is locked while a group is added or edited.
class Form_GrupoEmpresarial : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit Form_GrupoEmpresarial(QWidget* parent = nullptr);

    // The group last clicked; 0 when none, and after "ADICIONAR".
    [[nodiscard]] qint64 ID_GRUPO() const { return currentRowId(); }

protected:
    bool validate() override;
    void prepareNew() override;
    void afterLoad(const platform::RowReader& row) override;
    bool explainFailedDelete(qint64 key, const platform::DatabaseError& error) override;

private:
    QLineEdit* m_descricao;
};

} // namespace registers
