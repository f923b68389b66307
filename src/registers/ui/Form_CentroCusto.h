#pragma once

#include "common/ui/RegisterFrame.h"

class QLineEdit;

namespace registers {

// The cost centres (CCUSTO) that purchasing, receipts and titles refer to, by description.
class Form_CentroCusto : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit Form_CentroCusto(QWidget* parent = nullptr);

protected:
    bool validate() override;

private:
    QLineEdit* m_descricao;
};

} // namespace registers
