#pragma once

#include "common/ui/RegisterFrame.h"

class QLineEdit;

namespace production {

// The production operations (OPERACOES) that routing steps name, shared by every company.
// Names may repeat and may be blanks; the delete also stamps the last change.
class Form_Operacoes : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit Form_Operacoes(QWidget* parent = nullptr);

protected:
    bool validate() override;
    void prepareNew() override;

private:
    QLineEdit* m_nome;
};

} // namespace production
