#pragma once

#include "common/ui/RegisterFrame.h"

class QLineEdit;

namespace fiscal {

// The fiscal terms and standard notes (TERMOS_FISCAIS): a name and a long text that the
// quotation, purchase-order and invoice windows offer by name. Shared by every company.
class Form_TermoFiscal : public common::RegisterFrame {
    Q_OBJECT
public:
    explicit Form_TermoFiscal(QWidget* parent = nullptr);

protected:
    bool validate() override;
    void prepareNew() override;

private:
    QLineEdit* m_nome;
};

} // namespace fiscal
